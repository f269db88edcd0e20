#pragma once
// Test-only view of the transport's inner steps: its timers and busy state, the
// awaited set, the raw line-time arithmetic and the receive buffer's error
// ranges. Callers never touch these; the tests of the transport's own rules
// (and the benchmarks that time single steps) look at them here.
#include <cstdint>
#include <vector>

#include "protocol/TIxenConnection.h"

class TIxenConnectionProbe {
public:
    explicit TIxenConnectionProbe(TIxenConnection& c) : c_(c) {}

    bool IsTxTimerEnabled() const { return c_.IsTxTimerEnabled(); }
    bool IsRxTimerEnabled() const { return c_.IsRxTimerEnabled(); }
    bool GetTxBufferBusy() const { return c_.GetTxBufferBusy(); }
    bool GetRxBusy() const { return c_.GetRxBusy(); }
    void SetTxTimeOut(std::int64_t due) { c_.SetTxTimeOut(due); }
    void StopRxTimer() { c_.StopRxTimer(); }
    const TIxenPacketsMsg& GetPendingSet() const { return c_.GetPendingSet(); }

    DWORD CalculateTime(unsigned n) const { return c_.CalculateTime(n); }
    DWORD CalculateTimeOut(unsigned n) const { return c_.CalculateTimeOut(n); }
    DWORD CalculateTimeOut(std::uint64_t& t, unsigned n) const { return c_.CalculateTimeOut(t, n); }

    struct ErrorRange {
        std::uint32_t pos, length;
        TCommErrorFlags errors;
    };
    void AddPacketErrors(TCommErrorFlags errors, unsigned pos, unsigned length) {
        c_.AddPacketErrors(errors, pos, length);
    }
    void RemovePacketErrors(unsigned consumed, unsigned rest) { c_.RemovePacketErrors(consumed, rest); }
    TCommErrorFlags GetPacketErrors(unsigned pos, unsigned length) const { return c_.GetPacketErrors(pos, length); }
    std::vector<ErrorRange> GetPacketErrorItems() const {
        std::vector<ErrorRange> out;
        for (const auto& r : c_.GetPacketErrorItems()) out.push_back({r.Pos, r.Length, r.Errors});
        return out;
    }

    // The recognition of one packet of any enabled format, as reception runs it.
    static unsigned RetreivePacket(const void* buffer, unsigned size, TIxenConnection::TPacketTypes types,
                                   unsigned& pos, unsigned& length, unsigned& end, TIxenPacketState& state,
                                   TIxenPacketsMsg& msg, TIxenMsgStatusFlags mask) {
        return TIxenConnection::RetreivePacket(buffer, size, types, pos, length, end, state, msg, mask);
    }

private:
    TIxenConnection& c_;
};
