#pragma once
// Which bytes a device's answer to a read of its settings may bring into the
// model. The link sends requests in the order they were asked for and the
// device answers them in that order, so an answer holds every byte written
// before its read was asked for, and may lack one written after: that byte
// keeps the value the model wrote. Reads may overlap (the saves and refreshes
// each ask for one); an answer is held against its own read, the oldest one
// still unanswered, never against a newer one. One per device: the
// controller's setting values and the OBD module's settings; and one per image
// of ImageReads, held as one byte.
#include <cstdint>
#include <deque>
#include <vector>

namespace model {

class SettingReadOrder {
public:
    static constexpr unsigned kBytes = 256;

    explicit SettingReadOrder(unsigned bytes = kBytes) : writtenAt_(bytes, 0) {}

    // A write of these bytes was queued.
    void Written(unsigned first, unsigned count);
    // A read was queued, behind every write queued so far.
    void ReadAsked();
    // An answer came: the oldest read unanswered is answered. One that comes with no read unanswered (a
    // repeated request answered twice) is held against the newest read asked.
    void Answered();
    // A second answer to a read the link sent again, its first answer taken already: the device answered it
    // before anything queued after that read, so it is held against the read answered last and answers no
    // newer read.
    void AnsweredAgain() {}
    // The answer that came last left the device before this byte's last write reached it.
    bool Keeps(unsigned id) const;
    // The oldest read unanswered went without an answer (its retries ran out): the next answer is held against
    // the read after it.
    void ReadLost();
    // The queue was dropped: no read asked so far will be answered.
    void Forget();

private:
    // Every order is a count of the writes queued before it.
    std::uint64_t writes_ = 0;
    std::vector<std::uint64_t> writtenAt_;  // each byte's last write
    std::deque<std::uint64_t> reads_;       // the reads unanswered, oldest first
    std::uint64_t newestRead_ = 0;
    std::uint64_t answered_ = 0;  // the read the last answer answered
};

}  // namespace model
