#pragma once
// Undoes the marking a terminal applies to its input under PARMRK: "\377\377"
// is one 0xFF byte, "\377\0\0" a break, "\377\0" c the byte c received with a
// parity or framing error. A marker split across two reads is carried over.
#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"

namespace platform {

class ParityMarkDecoder {
public:
    // Appends the data bytes of in[0..n) to out and returns the line errors
    // seen (CE_BREAK, and errorBit for a marked byte).
    DWORD decode(const unsigned char* in, std::size_t n, std::vector<unsigned char>& out, DWORD errorBit);
    void reset() { state_ = State::Data; }

private:
    enum class State { Data, Marker, MarkerZero };
    State state_ = State::Data;
};

}  // namespace platform
