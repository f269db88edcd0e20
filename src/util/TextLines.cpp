/*
 * Turns the bytes of a text file into UTF-8 lines and back. DecodeTextLines chooses the encoding
 * from a leading byte-order mark, converts UTF-16 of either byte order through utf16ToUtf8 and
 * passes the result to splitLines. EncodeUtf16LeLines splits UTF-8 text the same way and writes
 * each line as UTF-16LE. Utf16Length counts code units with the encoder's surrogate-pair rule.
 */
#include "util/TextLines.h"

#include "util/Utf8.h"

namespace util {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
template <class Unit>
std::string utf16ToUtf8(std::span<const std::uint8_t> bytes, Unit unitAt) {
    std::string out;
    const std::size_t units = bytes.size() / 2;  // a last odd byte is no code unit
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unitAt(i);
        // A high surrogate pairs only with a low one right after it; e.g. D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR directly followed by LF is one break, while LF then CR is two and leaves an empty
        // line between them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a terminator is kept, but a trailing break adds no empty line, so empty
    // text yields no lines at all.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace

std::vector<std::string> DecodeTextLines(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        const auto body = bytes.subspan(2);
        // The lambda reads unit i low byte first; body stays alive for the whole call that uses
        // it.
        return splitLines(utf16ToUtf8(body, [&](std::size_t i) { return char32_t(body[2 * i] | body[2 * i + 1] << 8); }));
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        const auto body = bytes.subspan(2);
        return splitLines(utf16ToUtf8(body, [&](std::size_t i) { return char32_t(body[2 * i] << 8 | body[2 * i + 1]); }));
    }
    // Without a UTF-16 mark the bytes are taken as UTF-8 unchecked, and a UTF-8 mark is dropped
    // first.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return splitLines(text);
}

std::vector<std::uint8_t> EncodeUtf16LeLines(std::string_view utf8Text) {
    std::vector<std::uint8_t> out{0xFF, 0xFE};
    out.reserve(2 + 2 * utf8Text.size() + 64);
    const auto unit = [&](char32_t u) {
        out.push_back(std::uint8_t(u & 0xFF));
        out.push_back(std::uint8_t(u >> 8));
    };
    for (const auto& line : splitLines(utf8Text)) {
        for (std::size_t i = 0; i < line.size();) {
            const char32_t c = NextUtf8(line, i);
            if (c >= 0x10000) {
                // Above the basic plane a character becomes a pair, e.g. 0x1F600 gives D83D then
                // DE00.
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        }
        // Every line, the last one included, ends with CR LF, so text with no lines yields the
        // mark alone.
        unit('\r');
        unit('\n');
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8Text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8Text.size();) units += NextUtf8(utf8Text, i) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace util
