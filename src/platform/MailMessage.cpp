// Composing a mail: addresses, header words, line ends and base64.
#include "platform/MailMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// Indexed by a 6-bit group (0..63) of the input; every three input bytes become four of these
// characters.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// RFC 2045: encoded lines at most 76 characters.
constexpr std::size_t kBase64LineChars = 76;
// RFC 2047: an encoded word is at most 75 characters; "=?utf-8?B?" and "?="
// take 12 of them, leaving 63, of which 60 are whole base64 quanta: 45 bytes.
constexpr std::size_t kEncodedWordBytes = 45;
// RFC 5321: an address is at most 254 characters in a path.
constexpr std::size_t kMaxAddress = 254;

// Printable ASCII from 0x20 to 0x7E; control bytes, DEL and every byte of a multi-byte UTF-8
// sequence fall outside.
bool PlainHeaderChar(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// Characters a quoted display name or parameter could not hold as they are.
bool NeedsEncoding(const std::string& text) {
    // Any byte outside that range, or a quote or backslash, which would end or escape the quoted
    // form, calls for encoding.
    for (unsigned char c : text)
        if (!PlainHeaderChar(c) || c == '"' || c == '\\') return true;
    return false;
}

// Encoded words never split a UTF-8 sequence: each word must decode on its own.
std::size_t Utf8ChunkEnd(const std::string& text, std::size_t start, std::size_t maxBytes) {
    std::size_t end = std::min(text.size(), start + maxBytes);
    if (end == text.size()) return end;
    // end is the byte after the chunk. Example: 50 bytes from start 0 with maxBytes 45 give end
    // 45; if text[45] is a continuation byte (10xxxxxx), back steps down to its sequence's lead
    // byte and the chunk ends just before it. When no lead byte lies after start, the full chunk
    // is kept.
    std::size_t back = end;
    while (back > start && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
    return back > start ? back : end;
}

std::string Base64(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    // Whole 3-byte groups; the loop stops with 0, 1 or 2 bytes left, so for 4 bytes it runs once
    // and leaves i at 3.
    for (; i + 2 < size; i += 3) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // A tail of one byte yields two characters and "=="; a tail of two bytes yields three
    // characters and one "=". So the output length is a multiple of four.
    if (i < size) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < size) v |= std::uint32_t(bytes[i + 1]) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < size ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Line breaks are dropped, not turned into spaces: "a\nb" becomes "ab".
std::string RemoveLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// A parameter value (file name): quoted when plain, else RFC 2231 percent-encoded UTF-8.
std::string Parameter(const char* name, const std::string& value) {
    if (!NeedsEncoding(value)) return std::string(name) + "=\"" + value + "\"";
    // In the RFC 2231 form, alphanumerics and the listed marks stay and every other byte becomes
    // %XX in upper-case hex, so UTF-8 "é" becomes "%C3%A9" and a space "%20".
    std::string out = std::string(name) + "*=utf-8''";
    for (unsigned char c : value) {
        if (std::isalnum(c) || std::strchr("!#$&+-.^_`|~", c)) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// RFC 5322 date in English whatever the locale, with the local offset.
std::string MailDate(std::time_t date) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&date, &t);
    // tm_gmtoff is in seconds east of UTC. In minutes it splits into hours and minutes: -19800 s
    // gives -330, printed "-0530".
    const long offset = t.tm_gmtoff / 60;
    const long absolute = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[t.tm_wday], t.tm_mday,
                  kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                  absolute / 60, absolute % 60);
    return text;
}

std::string DomainOf(const std::string& address) {
    const std::size_t at = address.rfind('@');
    // The part after the last '@'; an address without one gives "localhost".
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

}  // namespace

bool IsMailAddress(const std::string& address) {
    // At most 254 characters, with exactly one '@' that is neither first nor last, so "@b", "a@"
    // and "a@b@c" all fail.
    if (address.empty() || address.size() > kMaxAddress) return false;
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    // Every byte must be printable ASCII other than space and the listed specials, so CR, LF, '<'
    // and '>' are refused.
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F || std::strchr("<>()[]\\,;:\"", c)) return false;
    return true;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF counts as one line end, and a lone CR or LF as one each: "a\r\r\nb" becomes
        // "a\r\n\r\nb".
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeHeaderText(const std::string& text) {
    const std::string line = RemoveLineBreaks(text);
    std::string out;
    // Empty text gives an empty value. Each chunk of at most 45 bytes becomes one word, so 100
    // bytes give words of 45, 45 and 10 bytes.
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = Utf8ChunkEnd(line, start, kEncodedWordBytes);
        // Later words go on continuation lines starting with a space, which keeps them in the same
        // header.
        if (!out.empty()) out += "\r\n ";
        out += "=?utf-8?B?" + Base64(reinterpret_cast<const std::uint8_t*>(line.data()) + start, end - start) + "?=";
        start = end;
    }
    return out;
}

std::string Base64Lines(const std::uint8_t* bytes, std::size_t size) {
    const std::string flat = Base64(bytes, size);
    std::string out;
    out.reserve(flat.size() + flat.size() / kBase64LineChars * 2 + 2);
    // 76 characters per line carry 57 bytes; the last line may be shorter, and empty input gives
    // no line.
    for (std::size_t i = 0; i < flat.size(); i += kBase64LineChars) {
        out.append(flat, i, kBase64LineChars);
        out += "\r\n";
    }
    return out;
}

std::string FormatMail(const MailMessage& message, const std::vector<std::uint8_t>& attachment, std::time_t date,
                       const std::string& token) {
    // No base64 line can equal a boundary line, because '_' is not among kBase64's characters.
    const std::string boundary = "=_halvane_" + token;
    const std::string name = RemoveLineBreaks(message.fromName);
    // A plain name is quoted; one with a quote, a backslash or a non-ASCII byte becomes encoded
    // words without quotes.
    const std::string from = NeedsEncoding(name) ? EncodeHeaderText(name) : "\"" + name + "\"";
    const std::string body = WithCrLf(message.body);
    // The attachment part depends on the path, not on the name or the byte count; an empty file
    // gives a part with no data lines.
    const bool attached = !message.attachmentPath.empty();

    std::string out;
    out.reserve(body.size() * 4 / 3 + attachment.size() * 4 / 3 + attachment.size() / 38 + 2048);
    out += "Date: " + MailDate(date) + "\r\n";
    out += "From: " + from + " <" + message.fromAddress + ">\r\n";
    out += "To: <" + message.toAddress + ">\r\n";
    out += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    out += "Message-ID: <" + token + "@" + DomainOf(message.fromAddress) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    if (attached) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; " + Parameter("name", message.attachmentName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + Parameter("filename", message.attachmentName) + "\r\n\r\n";
        out += Base64Lines(attachment.data(), attachment.size());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace platform
