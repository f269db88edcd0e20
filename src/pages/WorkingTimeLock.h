#pragma once
// The working-time lock's code: an MD5 digest over the password (as code page
// 1250 bytes) followed by a 32-byte value built from the lock constants: the
// stored bytes decoded with the format-2 decoder under the stored key byte,
// then encoded with the format-2 encoder under the password's byte sum. The
// controller gets only bytes derived from the digest, never the password.
// The constants are a setting (option "WorkingTimeLockKey", 66 hexadecimal
// digits: key byte, then the 32 bytes) whose default is the built-in value;
// the program never writes it. Widget-free.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kWorkingTimeLockKeyOption = "WorkingTimeLockKey";

struct TLockConstants {
    std::uint8_t key = 0;
    std::array<std::uint8_t, 32> bytes{};
};

// The built-in constants (the option's default).
const TLockConstants& BuiltInLockConstants();
// The option's text as constants; nothing when it is not 66 hexadecimal digits.
std::optional<TLockConstants> ParseLockConstants(std::string_view hex);

using TLockDigest = std::array<std::uint8_t, 16>;
// password: UTF-8 as typed.
TLockDigest WorkingTimeLockDigest(const std::string& password, const TLockConstants& constants);

// The lock marker in setting 252; settings 253-255 then hold the digest's first three bytes.
inline constexpr int kLockMarkerSetting = 252;
inline constexpr int kLockMarker = 0xAA;
