#pragma once
// The LAN module's texts: announcements, the command texts and the replies
// to them. Pure functions over bytes, shared by the client and its fuzz test.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ports/IxenConnectRecords.h"

namespace ports {

// A module announces itself with exactly these two bytes.
inline constexpr std::string_view kAnnouncement = "IP";
bool IsAnnouncement(const std::uint8_t* data, std::size_t size);

// Commands: six letters and a carriage return.
inline constexpr std::string_view CMD_chk = "APOKKK\r";
inline constexpr std::string_view CMD_dsc = "TCDISC\r";
inline constexpr std::string_view CMD_cfg = "TCCONF\r";
inline constexpr std::string_view CMD_apl = "APLIST\r";
inline constexpr std::string_view CMD_apn = "NEWAPN\r";
TByteString CommandBytes(std::string_view command);
// "NEWAPN,a,b\r".
TByteString AccessPointCommand(const AnsiString& a, const AnsiString& b);

enum class ReplyKind {
    Ignored,      // shorter than six bytes
    Accepted,     // "APOKKK" or "ALCONN"
    Refused,      // "CONREJ"
    Closed,       // "TCDISC"
    Other,        // six bytes of anything else ("NEWAPN" among them)
    Config,       // "TCCONF" and fields
    NetworkList,  // "APLIST" and items
    Unknown,      // longer than six bytes and neither of the two above
};
// The reply's length for parsing: one trailing NUL does not count.
std::size_t ReplyLength(const std::uint8_t* data, std::size_t size);
ReplyKind ClassifyReply(const std::uint8_t* data, std::size_t size);

// The fields of a configuration reply: up to eight, comma-separated from the
// byte after the separator; a ninth and what follows are ignored.
struct ConfigFields {
    static constexpr std::size_t kMax = 8;
    std::array<AnsiString, kMax> field;
    std::size_t count = 0;
};
ConfigFields SplitConfigReply(const std::uint8_t* data, std::size_t size);
// Copies the fields present into the configuration; true when Text1 or
// Text2 changed.
bool ApplyConfigFields(const ConfigFields& fields, TIxenConnectConfig& config);
// The networks of a network-list reply, in order.
TWLANList ParseNetworkList(const std::uint8_t* data, std::size_t size);

// Whether a reply read so far is whole: a six-byte short reply, a reply
// ending in NUL, CR or LF, or one as long as a reply may be.
inline constexpr std::size_t kLongestReply = 4096;
bool ReplyComplete(const std::uint8_t* data, std::size_t size);

}  // namespace ports
