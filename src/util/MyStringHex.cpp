/*
 * Turns bytes into hexadecimal text and back. Bin2HexA and ByteString2HexA walk the buffer through
 * ByteAt, which can read it from the last byte to the first, and AppendByte, which writes two
 * digits per byte. Hex2Bin cuts the text into blank-separated groups and packs each group starting
 * from its last digit.
 */
#include "util/MyString.h"

#include "util/MyMath.h"

namespace MyString {

namespace {

void AppendByte(std::string& out, unsigned char byte, bool upper) {
    // Both nibbles lie in 0-15, so the default '0' never applies; 0x3A gives "3A" (or "3a").
    out += MyMath::IntToHexCharDef(byte >> 4, '0', upper);
    out += MyMath::IntToHexCharDef(byte & 0x0F, '0', upper);
}

unsigned char ByteAt(const void* data, unsigned length, unsigned k, bool reverse) {
    return static_cast<const unsigned char*>(data)[reverse ? length - 1 - k : k];
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// No digit value reaches 0xFF, so this value marks a character that is not a hexadecimal digit.
constexpr unsigned char kNotHex = 0xFF;

}  // namespace

std::string Bin2HexA(const void* data, unsigned length, bool reverse, bool upper) {
    std::string out;
    out.reserve(2 * static_cast<std::size_t>(length));
    for (unsigned k = 0; k < length; ++k) AppendByte(out, ByteAt(data, length, k, reverse), upper);
    return out;
}

std::string ByteString2HexA(const void* data, unsigned length, char separator, bool reverse, bool upper) {
    std::string out;
    out.reserve(3 * static_cast<std::size_t>(length));
    for (unsigned k = 0; k < length; ++k) {
        if (k != 0) out += separator;
        AppendByte(out, ByteAt(data, length, k, reverse), upper);
    }
    return out;
}

int Hex2Bin(std::string_view hex, std::vector<std::uint8_t>& out) {
    // A group of d digits takes ceil(d / 2) bytes and groups are apart by at least
    // one blank, so (length + 1) / 2 bytes always hold the result.
    out.assign((hex.size() + 1) / 2, 0);
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < hex.size()) {
        if (IsBlank(hex[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < hex.size() && MyMath::HexCharToIntDef(hex[i], kNotHex) != kNotHex) ++i;
        // A group must end at a blank or at the end of the text, so "12G" returns 2 with out still
        // at its full size.
        if (i < hex.size() && !IsBlank(hex[i])) return static_cast<int>(i);
        // The group's digits from the last: two per byte, least significant first.
        for (std::size_t end = i; end > start;) {
            // "ABC" gives 0xBC and then 0x0A: digits pair up from the end, and a lone leading
            // digit fills a byte by itself.
            unsigned char byte = MyMath::HexCharToIntDef(hex[--end], 0);
            if (end > start) byte |= MyMath::HexCharToIntDef(hex[--end], 0) << 4;
            out[written++] = byte;
        }
    }
    out.resize(written);
    return -1;
}

}  // namespace MyString
