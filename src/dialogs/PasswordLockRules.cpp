/*
 * Checks the lock dialog's entries. When locked, the button is always enabled. When unlocked,
 * length is checked first, so a two-character password shows only "too short", never also
 * "mismatch".
 */
#include "dialogs/PasswordLockRules.h"

#include <cstddef>

TLockEntryCheck CheckLockEntries(bool locked, std::u16string_view password, std::u16string_view repeat) {
    TLockEntryCheck check;
    check.tooShort = !locked && password.size() < std::size_t(kMinLockPasswordLength);
    check.mismatch = !locked && !check.tooShort && password != repeat;
    check.buttonEnabled = locked || (!check.tooShort && !check.mismatch);
    return check;
}
