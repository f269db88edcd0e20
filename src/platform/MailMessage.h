#pragma once
// A mail as it travels over SMTP: RFC 5322 headers and a MIME body, every
// line ending in CR LF. Header texts are UTF-8 encoded as RFC 2047 words, so
// no typed text can add a header line; the text part and the attachment are
// base64, so no line of them can be too long or look like the end of the data.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

struct MailMessage {
    std::string fromName;     // display name of the sender
    std::string fromAddress;  // also the envelope sender
    std::string toAddress;    // also the envelope recipient
    std::string subject;      // CR and LF are dropped
    std::string body;         // UTF-8; any line ends become CR LF
    std::string attachmentPath;  // empty: none; read when the mail is sent
    std::string attachmentName;  // the name the receiver sees
};

// True for one plain address (local@domain, printable ASCII) with nothing
// that could end a header, the envelope command or the address itself.
bool IsMailAddress(const std::string& address);

// The text with every line end (CR LF, LF or CR alone) as CR LF.
std::string WithCrLf(const std::string& text);

// The text as a header value of RFC 2047 "B" words of UTF-8, each at most 75
// characters, folded onto continuation lines (so no typed text, whatever it
// holds, can end the header or be read as a word of its own). CR and LF are
// removed first.
std::string EncodeHeaderText(const std::string& text);

// Base64 in lines of 76 characters, each ending in CR LF.
std::string Base64Lines(const std::uint8_t* bytes, std::size_t size);

// The whole mail, ready for the DATA command. attachment: the attachment's
// bytes (ignored without an attachment name); date: the Date header's time
// (local time with its offset); token: makes the Message-ID and the MIME
// boundary unique.
std::string FormatMail(const MailMessage& message, const std::vector<std::uint8_t>& attachment, std::time_t date,
                       const std::string& token);

}  // namespace platform
