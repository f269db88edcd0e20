#pragma once
// The administration password: kept in the options as a salted, stretched
// SHA-256 record (option "AdminPasswordHash", "salt:hash" in hex), whose
// default is the record of the program's built-in password; the typed text
// is compared only through it and never kept, logged or shown. Each wrong
// entry locks the comparison for a growing time (1 s, doubling, at most
// 64 s): an entry during that time is refused like a wrong one, silently.
// Time comes from the platform's time source, virtual in tests.
#include <cstdint>
#include <string>

class TOpcjeProgramuRejestr;

inline constexpr const char* kAdminPasswordOption = "AdminPasswordHash";

// The option's record of a password with the given salt (bytes): "salt:hash" in lower-case hex.
std::string AdminPasswordRecord(const std::string& password, const std::string& salt);

class TAdminAccess {
public:
    explicit TAdminAccess(TOpcjeProgramuRejestr& options) : options_(options) {}
    // The typed text (8-bit) against the stored record; false while a wrong entry's delay runs.
    bool Accept(const std::string& typed);
    // How long entries are refused now, in milliseconds (0: the next entry is compared).
    std::uint64_t LockedForMs() const;

private:
    TOpcjeProgramuRejestr& options_;
    int wrongEntries_ = 0;
    std::uint64_t lockedUntil100ns_ = 0;
};
