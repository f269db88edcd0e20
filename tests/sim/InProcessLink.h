#pragma once
// The simulator attached in process, on virtual time: the test (or a fake comm
// interface under a port object) pushes the PC's bytes in with write(), moves
// the clock with advanceTo(), and gets the device's bytes through the receiver
// callback, or from received() when no callback is set.
#include <functional>

#include "sim/Bus.h"

namespace sim {

class InProcessLink {
public:
    using Receiver = std::function<void(ByteView bytes, Micros at)>;
    using HangUpHandler = std::function<void()>;

    explicit InProcessLink(Bus& bus) : bus_(bus) {}

    // The PC writes bytes; they reach the device at the current virtual time.
    // False once the line has hung up.
    bool write(ByteView bytes);
    // Moves virtual time forward, handing out every byte due on the way at
    // the time it is on the line.
    void advanceTo(Micros t);
    void advanceBy(Micros dt) { advanceTo(now_ + dt); }
    // Advances until the device has nothing more scheduled (or until 'limit').
    void runUntilIdle(Micros limit);
    Micros now() const { return now_; }
    // When the next byte is due, so a harness with its own clock can wake then.
    std::optional<Micros> nextEvent() const { return bus_.nextEvent(); }

    void setReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
    void setHangUpHandler(HangUpHandler handler) { onHangUp_ = std::move(handler); }
    // Bytes received so far while no receiver is set; takes them out.
    Bytes takeReceived();
    bool hungUp() const { return bus_.hungUp(); }

private:
    void deliver(Micros at);
    void checkHangUp();

    Bus& bus_;
    Micros now_ = 0;
    Receiver receiver_;
    HangUpHandler onHangUp_;
    Bytes received_;
    bool hangUpReported_ = false;
};

}  // namespace sim
