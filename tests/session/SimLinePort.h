#pragma once
// A port whose far end is the simulated controller in process, on virtual
// time: writes go to the bus at once, and Step() hands the transport every
// byte that is on the line by then, reporting the receive speed as a serial
// port does (up while bytes come, 0 when the line falls quiet).
#include <string>
#include <vector>

#include "link/CommPort.h"
#include "sim/InProcessLink.h"

class SimLinePort : public TCommPort {
public:
    explicit SimLinePort(sim::InProcessLink& line) : TCommPort(nullptr), line_(line) {
        line_.setReceiver([this](sim::ByteView bytes, sim::Micros) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); });
    }
    ~SimLinePort() override {
        Close();
        line_.setReceiver(nullptr);
    }

    bool Open(const std::string& Name, DWORD, TSerialParity, unsigned char, TSerialStopBits) override {
        ++opens;
        DoOnOpening(Name, 0);
        if (refuseOpen) {
            DoOnOpen(Name, 2);
            return false;
        }
        open_ = true;
        name_ = Name;
        DoOnOpen(Name, 0);
        DoOnOpened(Name, 0);
        return true;
    }
    bool Close() override {
        if (!open_) return false;
        DoOnClosing(name_, 0, ccReasonClose);
        open_ = false;
        DoOnClosed(name_, 0, ccReasonClose);
        return true;
    }
    bool IsValid() const override { return open_; }

    DWORD Write(const void* Buffer, DWORD Size, TCommErrorFlags*) override {
        if (!open_ || !Buffer || !Size) return 0;
        auto* p = static_cast<const unsigned char*>(Buffer);
        line_.write(sim::ByteView(p, Size));
        DoOnWrite(Buffer, Size, Size, 0, 0);
        return Size;
    }

    // Moves the line to 'now' (microseconds) and delivers what arrived.
    void Step(sim::Micros now) {
        line_.advanceTo(now);
        if (!open_) {
            incoming_.clear();
            return;
        }
        if (!incoming_.empty()) {
            received_.swap(incoming_);
            incoming_.clear();
            DoOnRxSpeed(19200, std::uint64_t(SystemTime()));
            DoOnRead(received_.data(), DWORD(received_.size()), DWORD(received_.size()), 0, 0);
            quiet_ = false;
        } else if (!quiet_) {
            quiet_ = true;
            DoOnRxSpeed(0, std::uint64_t(SystemTime()));
        }
    }

    int opens = 0;
    bool refuseOpen = false;

private:
    sim::InProcessLink& line_;
    bool open_ = false;
    bool quiet_ = true;
    std::string name_;
    std::vector<unsigned char> incoming_, received_;
};
