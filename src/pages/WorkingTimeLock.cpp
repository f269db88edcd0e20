/*
 * Parses the lock-constants option text and turns a typed password into the 16-byte working-time
 * lock digest. Each call is independent and keeps no state. The constants come either from
 * ParseLockConstants or from the built-in set.
 */
#include "pages/WorkingTimeLock.h"

#include <vector>

#include "protocol/IxenPacketHeader2.h"
#include "util/ByteSums.h"
#include "util/CodePage1250.h"
#include "util/MessageDigest5.h"

namespace {

constexpr TLockConstants kBuiltIn{
    0x5C,
    {0x3E, 0x91, 0x07, 0xD4, 0x6A, 0xB2, 0x18, 0xF3, 0x4C, 0x85, 0x2D, 0xE0, 0x79, 0x13, 0xCB, 0x56,
     0xA8, 0x0F, 0x64, 0x9D, 0x37, 0xE2, 0x1B, 0xC6, 0x70, 0x4E, 0xB9, 0x25, 0xDA, 0x83, 0x5F, 0x0C}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const TLockConstants& BuiltInLockConstants() { return kBuiltIn; }

std::optional<TLockConstants> ParseLockConstants(std::string_view hex) {
    constexpr std::size_t kBytes = 1 + 32;
    // Exactly 66 digits are accepted: 64 or 67 digits are refused, as is any non-hexadecimal
    // character.
    if (hex.size() != 2 * kBytes) return std::nullopt;
    std::array<std::uint8_t, kBytes> bytes{};
    for (std::size_t i = 0; i < kBytes; ++i) {
        const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the high nibble: "A7" gives 10 << 4 | 7 = 167.
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    TLockConstants constants;
    constants.key = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), constants.bytes.begin());
    return constants;
}

TLockDigest WorkingTimeLockDigest(const std::string& password, const TLockConstants& constants) {
    const std::string ansi = util::Utf8ToCp1250(password);
    const auto* text = reinterpret_cast<const unsigned char*>(ansi.data());
    // The sum is taken over the code page 1250 bytes, not the UTF-8 ones, so a password with
    // accents changes both the hash input and this key.
    const std::uint8_t sum = ByteSum(text, text + ansi.size(), 0);
    std::array<std::uint8_t, 32> value = constants.bytes;
    // Decoding under the stored key comes first, then the value is re-encoded in place under the
    // password's sum.
    IxenPacketHeader2_t_::Decode(value.data(), value.data(), unsigned(value.size()), constants.key);
    IxenPacketHeader2_t_::Encode(value.data(), value.data(), unsigned(value.size()), sum);
    TMessageDigest5 md5;
    md5.AddData(ansi.data(), unsigned(ansi.size()));
    md5.AddData(value.data(), unsigned(value.size()));
    TLockDigest digest{};
    md5.FinalDigest(digest.data());
    return digest;
}
