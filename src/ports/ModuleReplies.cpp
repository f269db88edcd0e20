/*
 * Builds the module's command bytes and reads its replies without keeping any state. A reply is
 * sorted by its six-letter head and by whether it is exactly six bytes long. Configuration and
 * network-list replies are split at commas starting from byte 7. ReplyLength drops one trailing
 * NUL before classifying or splitting, and ReplyComplete decides when the bytes read so far make
 * up a whole reply.
 */
#include "ports/ModuleReplies.h"

#include <algorithm>
#include <cstring>

#include "util/DelphiParse.h"

namespace ports {

namespace {

constexpr std::size_t kReplyHead = 6;       // the six letters that name a reply
constexpr std::size_t kFieldsStart = 7;     // after the head and one separator
constexpr std::uint8_t kFieldSeparator = ',';

// Compares exactly six bytes, so callers must make sure at least six are there; ClassifyReply and
// ReplyComplete do this before calling it.
bool HeadIs(const std::uint8_t* data, std::string_view head) {
    return std::memcmp(data, head.data(), kReplyHead) == 0;
}

// Splits [from, size) at commas, calling add(text) for each piece until it returns false.
template <class Add>
void SplitFields(const std::uint8_t* data, std::size_t size, Add add) {
    // Byte 6 is skipped without checking that it is a comma.
    if (size <= kFieldsStart) return;
    std::size_t start = kFieldsStart;
    // The loop runs up to i equal to size so the last piece, which has no comma after it, is still
    // added. For example, "TCCONF,a,,b" gives "a", "" and "b".
    for (std::size_t i = kFieldsStart; i <= size; ++i) {
        if (i < size && data[i] != kFieldSeparator) continue;
        if (!add(AnsiString(reinterpret_cast<const char*>(data) + start, i - start))) return;
        start = i + 1;
    }
}

}  // namespace

bool IsAnnouncement(const std::uint8_t* data, std::size_t size) {
    // Only the exact two bytes match; "IPx" is not an announcement.
    return size == kAnnouncement.size() && std::memcmp(data, kAnnouncement.data(), size) == 0;
}

TByteString CommandBytes(std::string_view command) { return TByteString(command.begin(), command.end()); }

TByteString AccessPointCommand(const AnsiString& a, const AnsiString& b) {
    // The command's CR is left off here and put back after the fields. For example, a "net" and b
    // "pw" give "NEWAPN,net,pw\r".
    TByteString bytes(CMD_apn.begin(), CMD_apn.end() - 1);
    bytes.push_back(kFieldSeparator);
    bytes.insert(bytes.end(), a.begin(), a.end());
    bytes.push_back(kFieldSeparator);
    bytes.insert(bytes.end(), b.begin(), b.end());
    bytes.push_back('\r');
    return bytes;
}

std::size_t ReplyLength(const std::uint8_t* data, std::size_t size) {
    // Only one NUL is removed, so a reply ending in two NULs keeps one of them.
    return size > 0 && data[size - 1] == 0 ? size - 1 : size;
}

ReplyKind ClassifyReply(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = ReplyLength(data, size);
    if (n < kReplyHead) return ReplyKind::Ignored;
    // A reply of exactly six bytes is sorted by its head. A longer one is judged only by the two
    // field-carrying heads, so "APOKKKx" comes out Unknown.
    if (n == kReplyHead) {
        if (HeadIs(data, "APOKKK") || HeadIs(data, "ALCONN")) return ReplyKind::Accepted;
        if (HeadIs(data, "CONREJ")) return ReplyKind::Refused;
        if (HeadIs(data, "TCDISC")) return ReplyKind::Closed;
        return ReplyKind::Other;
    }
    if (HeadIs(data, "TCCONF")) return ReplyKind::Config;
    if (HeadIs(data, "APLIST")) return ReplyKind::NetworkList;
    return ReplyKind::Unknown;
}

ConfigFields SplitConfigReply(const std::uint8_t* data, std::size_t size) {
    ConfigFields fields;
    SplitFields(data, ReplyLength(data, size), [&](AnsiString text) {
        fields.field[fields.count++] = std::move(text);
        // Stops after the eighth field, so the array is never overrun and the rest of the reply is
        // never split.
        return fields.count < ConfigFields::kMax;
    });
    return fields;
}

bool ApplyConfigFields(const ConfigFields& fields, TIxenConnectConfig& config) {
    const auto flag = [](const AnsiString& text) { return util::StrToIntDef(text, 0) != 0; };
    bool changed = false;
    for (std::size_t i = 0; i < fields.count; ++i) {
        const AnsiString& text = fields.field[i];
        switch (i) {
            // The comparison runs before the assignment, so changed reflects the old value; fields
            // past count keep their old values.
            case 0: changed |= config.Text1 != text, config.Text1 = text; break;
            case 1: changed |= config.Text2 != text, config.Text2 = text; break;
            // The key, the flags and the number never count toward the changed result.
            case 2: config.Key.Text1 = text; break;
            case 3: config.Key.Text2 = text; break;
            case 4: config.Key.Text3 = text; break;
            // Any nonzero number sets a flag, while text that is not a number clears it.
            case 5: config.Flag1 = flag(text); break;
            case 6: config.Flag2 = flag(text); break;
            case 7: config.Number = util::StrToIntDef(text, 0); break;
        }
    }
    return changed;
}

TWLANList ParseNetworkList(const std::uint8_t* data, std::size_t size) {
    TWLANList list;
    TWLANItem item;
    bool haveName = false;
    // Pieces alternate between name and strength, and a network is added only when its strength
    // arrives. So "APLIST,home,-40,x" yields only home at -40, and the name x is dropped.
    SplitFields(data, ReplyLength(data, size), [&](AnsiString text) {
        if (!haveName) {
            item.Name = std::move(text);
        } else {
            item.Value = util::StrToIntDef(text, TWLANItem::NoValue);
            list.push_back(item);
        }
        haveName = !haveName;
        return true;
    });
    return list;
}

bool ReplyComplete(const std::uint8_t* data, std::size_t size) {
    // At the maximum length the reply counts as whole whatever it ends with; an empty read is
    // never whole.
    if (size >= kLongestReply) return true;
    if (size == 0) return false;
    const std::uint8_t last = data[size - 1];
    if (last == 0 || last == '\r' || last == '\n') return true;
    // The short replies are whole at six bytes; "TCCONF" and "APLIST" go on.
    return size == kReplyHead && (ClassifyReply(data, size) != ReplyKind::Other || HeadIs(data, "NEWAPN"));
}

}  // namespace ports
