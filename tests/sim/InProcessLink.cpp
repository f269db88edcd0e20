/*
 * Drives the bus on a virtual clock that only moves when asked. Written bytes enter the bus at the
 * current time, and advancing steps through each scheduled bus event up to the target. At each
 * stop, deliver hands what is due to the receiver or buffers it, and checkHangUp reports a hang-up
 * once.
 */
#include "sim/InProcessLink.h"

namespace sim {

bool InProcessLink::write(ByteView bytes) {
    // After a hang-up, nothing more reaches the bus.
    if (bus_.hungUp()) return false;
    bus_.receive(bytes, now_);
    checkHangUp();
    deliver(now_);
    return true;
}

void InProcessLink::advanceTo(Micros t) {
    // Stopping at each event in turn makes every byte arrive with its own time, not all at the
    // target time.
    while (auto next = bus_.nextEvent()) {
        if (*next > t) break;
        now_ = std::max(now_, *next);
        deliver(now_);
    }
    // Time never goes backwards: a target earlier than now only delivers what is due now.
    now_ = std::max(now_, t);
    deliver(now_);
}

void InProcessLink::runUntilIdle(Micros limit) {
    while (auto next = bus_.nextEvent()) {
        if (*next > limit) break;
        advanceTo(*next);
    }
}

void InProcessLink::deliver(Micros at) {
    Bytes bytes = bus_.take(at);
    checkHangUp();
    if (bytes.empty()) return;
    if (receiver_)
        receiver_(bytes, at);
    else
        received_.insert(received_.end(), bytes.begin(), bytes.end());
}

Bytes InProcessLink::takeReceived() {
    Bytes out;
    out.swap(received_);
    return out;
}

void InProcessLink::checkHangUp() {
    // The handler runs once, at the first write or delivery that finds the bus hung up.
    if (bus_.hungUp() && !hangUpReported_) {
        hangUpReported_ = true;
        if (onHangUp_) onHangUp_();
    }
}

}  // namespace sim
