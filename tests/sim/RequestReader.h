#pragma once
// Finds the PC's frames in the bytes that arrive on the line, as the controller
// does: format-1 frames (with the "IXEN" mark after a silence request skipped),
// format-2 frames for the devices behind the controller, garbage dropped.
// A few short frames read as either format; the line's mode decides: format 2
// from a silence request until the next talk request.
#include <optional>

#include "sim/Bytes.h"

namespace sim {

struct RawFrame {
    int format = 1;  // 1 or 2
    Bytes bytes;     // the whole frame as received
};

class RequestReader {
public:
    // A partial frame older than this is given up byte by byte.
    explicit RequestReader(Micros staleAfter = 50'000) : staleAfter_(staleAfter) {}

    void feed(ByteView bytes, Micros now);
    // The next complete frame, if one is there.
    std::optional<RawFrame> next();
    // Gives up partial frames that have waited too long.
    void expire(Micros now);
    // When expire() next has something to do; nothing while the buffer is empty.
    std::optional<Micros> nextExpiry() const;
    std::size_t pending() const { return buffer_.size(); }
    std::size_t droppedBytes() const { return dropped_; }
    bool format2Mode() const { return format2Mode_; }

private:
    enum class Candidate { Frame1, Frame2, Undecided, Incomplete, None };
    Candidate examine(std::size_t at) const;
    void drop(std::size_t n);

    Bytes buffer_;
    Micros lastByteAt_ = 0;
    Micros staleAfter_;
    std::size_t dropped_ = 0;
    bool format2Mode_ = false;
    bool quiet_ = false;  // no byte for the quiet time: decide undecided frames
};

}  // namespace sim
