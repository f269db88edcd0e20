#pragma once
// Sets one busy bit of the transport for a scope and restores it on every way
// out, exceptions included. A bit that was already set stays set, so a nested
// scope cannot clear the bit of the run around it.
#include "protocol/TIxenConnection.h"

class TIxenConnection::BusyScope {
public:
    BusyScope(unsigned char& bits, unsigned char bit) : bits_(bits), bit_(bit), wasSet_(bits & bit) { bits_ |= bit; }
    ~BusyScope() {
        if (!wasSet_) bits_ &= static_cast<unsigned char>(~bit_);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    unsigned char& bits_;
    const unsigned char bit_;
    const bool wasSet_;
};
