#pragma once
// A port with no device behind it: the test plays the line. Writes are kept
// and completed at once (or refused, or left pending, as the test asks);
// received bytes, receive speed and close come from the test. Runs the real
// port component's event dispatch, so the transport is driven exactly as a
// serial port drives it.
#include <cstdint>
#include <string>
#include <vector>

#include "link/CommPort.h"

class FakeLinePort : public TCommPort {
public:
    enum class WriteMode { Complete, Refuse, Pending };

    explicit FakeLinePort(platform::TComponent* owner = nullptr) : TCommPort(owner) {}
    ~FakeLinePort() override { Close(); }

    bool Open(const std::string& PortName, DWORD, TSerialParity, unsigned char, TSerialStopBits) override {
        ++opens;
        DoOnOpening(PortName, 0);
        if (refuseOpen) {
            DoOnOpen(PortName, 2);
            return false;
        }
        open_ = true;
        name_ = PortName;
        DoOnOpen(PortName, 0);
        DoOnOpened(PortName, 0);
        return true;
    }
    bool Close() override {
        if (!open_) return false;
        DoOnClosing(name_, 0, ccReasonClose);
        open_ = false;
        pending_ = nullptr;
        DoOnClosed(name_, 0, ccReasonClose);
        return true;
    }
    bool IsValid() const override { return open_; }
    bool GetWritePending() const override { return pending_ != nullptr; }
    const void* GetBufferWriting() const override { return pending_; }

    DWORD Write(const void* Buffer, DWORD Size, TCommErrorFlags*) override {
        if (!open_ || !Buffer || !Size) return 0;
        ++writeCalls;
        if (mode == WriteMode::Refuse) return 0;
        auto* p = static_cast<const unsigned char*>(Buffer);
        if (keepWrites) writes.emplace_back(p, p + Size);
        Sent(p, Size);
        if (mode == WriteMode::Pending) {
            pending_ = Buffer;
            pendingSize_ = Size;
            return 0;
        }
        DoOnWrite(Buffer, Size, Size, 0, 0);
        return Size;
    }
    // Completes the write left pending.
    void CompleteWrite() {
        const void* buffer = pending_;
        pending_ = nullptr;
        DoOnWrite(buffer, pendingSize_, pendingSize_, 0, 0);
    }

    // Bytes from the peer: the receive speed goes up, then the read is reported.
    void Arrive(const std::vector<unsigned char>& bytes, TCommErrorFlags errors = 0) {
        DoOnRxSpeed(19200, std::uint64_t(SystemTime()));
        DoOnRead(bytes.data(), DWORD(bytes.size()), DWORD(bytes.size()), errors, 0);
    }
    // The line falls quiet: the port reports a receive speed of 0.
    void Quiet() { DoOnRxSpeed(0, std::uint64_t(SystemTime())); }

    // The bytes of every write, and the bytes written so far as one stream.
    std::vector<std::vector<unsigned char>> writes;
    int writeCalls = 0;
    bool keepWrites = true;  // off in benchmarks: keeping them allocates
    WriteMode mode = WriteMode::Complete;
    int opens = 0;
    bool refuseOpen = false;

protected:
    // The bytes of a write the port took, for a port with a far end to pass on.
    virtual void Sent(const unsigned char*, DWORD) {}

private:
    bool open_ = false;
    std::string name_ = "COM7";
    const void* pending_ = nullptr;
    DWORD pendingSize_ = 0;
};
