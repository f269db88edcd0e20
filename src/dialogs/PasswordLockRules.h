#pragma once
// The working-time lock dialog's entry check. Widget-free.
#include <string_view>

// "Too short" below three characters while unlocked, "Mismatching" when the
// repeat differs (and the password is not too short); the button works when
// locked (the password alone unlocks) or when neither shows.
struct TLockEntryCheck {
    bool tooShort = false;
    bool mismatch = false;
    bool buttonEnabled = false;
    bool operator==(const TLockEntryCheck&) const = default;
};
inline constexpr int kMinLockPasswordLength = 3;
// Lengths in characters (not bytes): the installer counts what was typed.
TLockEntryCheck CheckLockEntries(bool locked, std::u16string_view password, std::u16string_view repeat);
