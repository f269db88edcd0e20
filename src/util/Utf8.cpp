/*
 * Encodes code points as UTF-8 and reads them back one at a time; NextUtf8 undoes AppendUtf8 for
 * well-formed sequences, and Utf8 wraps AppendUtf8 for a single character.
 */
#include "util/Utf8.h"

namespace util {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 11 bits: U+00A0 gives 0xC0 | 2 = C2 and 0x80 | 0x20 = A0.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

char32_t NextUtf8(std::string_view text, std::size_t& i) {
    // The caller must keep i below text.size(); a stray continuation byte or a lead from F8 up
    // counts as having no following bytes and is returned as is.
    const auto lead = static_cast<unsigned char>(text[i++]);
    int more = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0xF8) more = 0;
    if (more == 0 || i + more > text.size()) return lead;
    // The mask keeps the lead's payload bits: 0x1F for two-byte, 0x0F for three-byte and 0x07 for
    // four-byte sequences.
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return lead;
        c = (c << 6) | (b & 0x3F);
    }
    i += more;
    return c;
}

}  // namespace util
