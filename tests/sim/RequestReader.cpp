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
    quiet_ = false;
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
    // Six bytes give both readings' lengths.
    const unsigned p1 = f1::packetLength(b), p2 = le16(b, 4);
    const bool plausible1 = p1 <= kMaxRequest1;
    const bool plausible2 = p2 >= f2::kHeader && p2 <= kMaxRequest2;
    const bool frame1 = plausible1 && avail >= p1 && byteSum(b.first(p1)) == 0;
    const bool frame2 = plausible2 && avail >= p2 && byteSum(b.first(p2)) == 0;
    const bool pending1 = plausible1 && avail < p1, pending2 = plausible2 && avail < p2;
    if (frame1 && frame2) return format2Mode_ ? Candidate::Frame2 : Candidate::Frame1;
    // A whole frame of one reading while the line's own format is still incomplete.
    // Once the line has gone quiet the incomplete reading was the wrong one.
    if (frame1) return format2Mode_ && pending2 && !quiet_ ? Candidate::Undecided : Candidate::Frame1;
    if (frame2) return !format2Mode_ && pending1 && !quiet_ ? Candidate::Undecided : Candidate::Frame2;
    return pending1 || pending2 ? Candidate::Incomplete : Candidate::None;
}

std::optional<RawFrame> RequestReader::next() {
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), f1::kStart);
        const auto garbage = static_cast<std::size_t>(start - buffer_.begin());
        dropped_ += garbage;
        drop(garbage);
        if (buffer_.empty()) return std::nullopt;
        switch (examine(0)) {
        case Candidate::Undecided:
            return std::nullopt;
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
            if (frame.bytes[5] == 0xF1 && f1::contextOf(frame.bytes[4]) == 1) format2Mode_ = false;
            // The silence request travels with a 4-byte mark behind it.
            if (frame.bytes[5] == 0xF0 && f1::contextOf(frame.bytes[4]) == 1) {
                format2Mode_ = true;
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
    if (!quiet_) {
        quiet_ = true;
        const Candidate head = examine(0);
        if (head == Candidate::Frame1 || head == Candidate::Frame2) return;  // next() takes it
    }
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
