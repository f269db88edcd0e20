#include "sim/RequestReader.h"

#include <algorithm>
#include <string_view>

#include "sim/Coding.h"

namespace sim {

namespace {
// Requests are never longer than these: format 1 up to 521 bytes, format 2 up
// to 1024, so an incomplete candidate never holds the line for long.
constexpr unsigned kMaxRequest1 = 521;
constexpr unsigned kMaxRequest2 = 1024;
constexpr std::string_view kGapMark = "IXEN";
}  // namespace

void RequestReader::feed(ByteView bytes, Micros now) {
    if (bytes.empty()) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    lastByteAt_ = now;
}

void RequestReader::drop(std::size_t n) {
    n = std::min(n, buffer_.size());
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
}

RequestReader::Candidate RequestReader::examine(std::size_t at) const {
    if (buffer_[at] != f1::kStart) return Candidate::None;
    const ByteView b = ByteView(buffer_).subspan(at);
    const std::size_t avail = b.size();
    if (avail < f1::kHeader) return Candidate::Incomplete;
    bool waiting = false;
    const unsigned p1 = f1::packetLength(b);
    if (p1 <= kMaxRequest1) {
        if (avail >= p1) {
            if (byteSum(b.first(p1)) == 0) return Candidate::Frame1;
        } else {
            waiting = true;
        }
    }
    if (avail < f2::kHeader) return Candidate::Incomplete;
    const unsigned p2 = le16(b, 4);
    if (p2 >= f2::kHeader && p2 <= kMaxRequest2) {
        if (avail >= p2) {
            if (byteSum(b.first(p2)) == 0) return Candidate::Frame2;
        } else {
            waiting = true;
        }
    }
    return waiting ? Candidate::Incomplete : Candidate::None;
}

std::optional<RawFrame> RequestReader::next() {
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), f1::kStart);
        const auto garbage = static_cast<std::size_t>(start - buffer_.begin());
        dropped_ += garbage;
        drop(garbage);
        if (buffer_.empty()) return std::nullopt;
        switch (examine(0)) {
        case Candidate::Incomplete: {
            // A start byte in noise can look like the header of a long frame;
            // a whole good frame further on shows that it was noise.
            std::size_t at = 1;
            while (at < buffer_.size() && examine(at) != Candidate::Frame1 && examine(at) != Candidate::Frame2)
                ++at;
            if (at == buffer_.size()) return std::nullopt;
            dropped_ += at;
            drop(at);
            continue;
        }
        case Candidate::None:
            ++dropped_;
            drop(1);
            continue;
        case Candidate::Frame1: {
            const unsigned n = f1::packetLength(buffer_);
            RawFrame frame{1, Bytes(buffer_.begin(), buffer_.begin() + n)};
            drop(n);
            // The silence request travels with a 4-byte mark behind it.
            if (frame.bytes[5] == 0xF0 && f1::contextOf(frame.bytes[4]) == 1) {
                std::size_t k = 0;
                while (k < kGapMark.size() && k < buffer_.size() &&
                       buffer_[k] == static_cast<std::uint8_t>(kGapMark[k]))
                    ++k;
                drop(k);
            }
            return frame;
        }
        case Candidate::Frame2: {
            const unsigned n = le16(buffer_, 4);
            RawFrame frame{2, Bytes(buffer_.begin(), buffer_.begin() + n)};
            drop(n);
            return frame;
        }
        }
    }
}

void RequestReader::expire(Micros now) {
    if (buffer_.empty() || now - lastByteAt_ < staleAfter_) return;
    // The line went quiet in the middle of a candidate: it was noise or a cut
    // frame. Skip its start byte and look again for whole frames behind it.
    ++dropped_;
    drop(1);
}

std::optional<Micros> RequestReader::nextExpiry() const {
    if (buffer_.empty()) return std::nullopt;
    return lastByteAt_ + staleAfter_;
}

}  // namespace sim
