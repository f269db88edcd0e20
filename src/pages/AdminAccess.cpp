/*
 * Checks a typed administration password against a "salt:hash" hex record from the options, or
 * against the built-in record when none is stored, and builds such records. Accept stretches the
 * typed text with the record's salt and compares the two digests. A mismatch sets a monotonic lock
 * time that LockedForMs reports. The lock time and the wrong-entry count carry over between calls.
 */
#include "pages/AdminAccess.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>

#include "platform/Time.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

// The record of the built-in password.
constexpr const char* kBuiltInRecord =
    "5a3c91e07f2b4d68a1c0e93d7b21f546:cfa96d3e24382c39d61c7e7e1054e40054f1a095d0b11a0d11a92da3f5a62b0d";
// Stretching: each guess costs this many hashes.
constexpr int kHashRounds = 20000;
// The lock after the first wrong entry, doubled by each further one up to the last step.
constexpr std::uint64_t kFirstDelayMs = 1000;
constexpr int kLastDoubling = 6;  // 64 s
constexpr std::uint64_t k100nsPerMs = 10'000;

// kHashRounds SHA-256 hashes in all: the first is over salt + password, and each further one is
// over the previous digest followed by salt + password.
QByteArray stretched(const QByteArray& salt, const QByteArray& password) {
    const QByteArray salted = salt + password;
    QByteArray h = QCryptographicHash::hash(salted, QCryptographicHash::Sha256);
    for (int i = 1; i < kHashRounds; ++i) h = QCryptographicHash::hash(h + salted, QCryptographicHash::Sha256);
    return h;
}

// Equal lengths compared without an early end.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

std::string AdminPasswordRecord(const std::string& password, const std::string& salt) {
    const QByteArray s = QByteArray::fromStdString(salt);
    return (s.toHex() + ':' + stretched(s, QByteArray::fromStdString(password)).toHex()).toStdString();
}

bool TAdminAccess::Accept(const std::string& typed) {
    const std::uint64_t now = platform::Time().monotonic100ns();
    // A call during the lock is refused without counting as a wrong entry and without extending
    // the lock.
    if (now < lockedUntil100ns_) return false;
    const QByteArray record = QByteArray::fromStdString(options_.ReadStringDef(kAdminPasswordOption, kBuiltInRecord));
    // A record with no colon gives -1 and a leading colon gives 0; both fail the colon > 0 test
    // below and count as a wrong entry.
    const qsizetype colon = record.indexOf(':');
    const QByteArray salt = QByteArray::fromHex(record.left(colon));
    const QByteArray hash = QByteArray::fromHex(record.mid(colon + 1));
    if (colon > 0 && sameBytes(stretched(salt, QByteArray::fromStdString(typed)), hash)) {
        wrongEntries_ = 0;
        return true;
    }
    // The count before this entry picks the delay: the first wrong entry gives 1000 ms, the third
    // 1000 << 2 = 4000 ms, and the seventh and later 1000 << 6 = 64000 ms.
    const int doublings = std::min(wrongEntries_++, kLastDoubling);
    lockedUntil100ns_ = now + (kFirstDelayMs << doublings) * k100nsPerMs;
    return false;
}

std::uint64_t TAdminAccess::LockedForMs() const {
    const std::uint64_t now = platform::Time().monotonic100ns();
    // Rounded up to whole milliseconds: 15,000 units left give (15,000 + 9,999) / 10,000 = 2 ms,
    // so a running lock never reports 0.
    return now < lockedUntil100ns_ ? (lockedUntil100ns_ - now + k100nsPerMs - 1) / k100nsPerMs : 0;
}
