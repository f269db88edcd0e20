#pragma once
// A port whose far end is the simulated controller in process, on virtual
// time: writes go to the bus, and Step() hands the transport every byte that
// is on the line by then, reporting the receive speed as a serial port does
// (up while bytes come, 0 when the line falls quiet).
#include <vector>

#include "common/FakeLinePort.h"
#include "sim/InProcessLink.h"

class SimLinePort : public FakeLinePort {
public:
    explicit SimLinePort(sim::InProcessLink& line) : line_(line) {
        keepWrites = false;
        line_.setReceiver([this](sim::ByteView bytes, sim::Micros) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); });
    }
    ~SimLinePort() override {
        Close();
        line_.setReceiver(nullptr);
    }

    // Moves the line to 'now' (microseconds) and delivers what arrived.
    void Step(sim::Micros now) {
        Line(now);
        Deliver();
    }
    // The two halves of a step, for a caller that times only the second: the
    // held writes go to the bus and the line moves to 'now' ...
    void Line(sim::Micros now) {
        if (!held_.empty()) line_.write(sim::ByteView(held_.data(), held_.size()));
        held_.clear();
        line_.advanceTo(now);
    }
    // ... and what arrived goes to the transport.
    void Deliver() {
        if (!IsValid()) {
            incoming_.clear();
            return;
        }
        if (!incoming_.empty()) {
            received_.swap(incoming_);
            incoming_.clear();
            Arrive(received_);
            quiet_ = false;
        } else if (!quiet_) {
            quiet_ = true;
            Quiet();
        }
    }

    // Writes wait for the next Line() instead of going to the bus at once
    // (keeps the simulator's work out of what a benchmark times).
    bool holdWrites = false;

protected:
    void Sent(const unsigned char* bytes, DWORD size) override {
        if (holdWrites) held_.insert(held_.end(), bytes, bytes + size);
        else line_.write(sim::ByteView(bytes, size));
    }

private:
    sim::InProcessLink& line_;
    bool quiet_ = true;
    std::vector<unsigned char> incoming_, received_, held_;
};
