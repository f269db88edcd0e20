#pragma once
// "Erase codes" until the car's codes read after it are answered: only that read shows what the car holds, so only
// its answer confirms the erasure. The erasure's acknowledgement may never come (the controller's own OBD awaits
// none), or come with the line dying behind it; the code lists are asked without awaiting an answer, so a line
// gone for a moment loses them without a word. An erasure a link ends before the stored codes of that read are
// answered is told once as not confirmed; one it ends before the read's last list (the permanent codes) has its
// codes read again on the link back, so that the list is the car's whole. On a link that goes on, a read whose
// lists do not all come within a wait is asked again, a few times, before an erasure still unconfirmed is told.
#include <cstdint>
#include <optional>

#include "model/SettingsWriteLoss.h"

namespace model {

class CodeErasure {
public:
    // Times in the model's clock units (100 ns).
    using Time = std::uint64_t;
    // How long the read's lists take to come: each is the car's answer through the OBD source.
    static constexpr Time kListsWait = 4000 * 10'000ull;
    // The reads asked again on a link that goes on before the wait ends for good.
    static constexpr unsigned kReadsAgain = 3;

    // The erasure queued to the OBD source's device.
    void Sent(SettingsDevice device, Time now);
    // A read of the car's codes queued: behind the erasure on the line, its answers are the car's after it.
    void ReadAsked(Time now);
    // The stored codes answered, the first list of a read; the permanent codes, its last.
    void StoredAnswered(Time now);
    void PermanentAnswered();
    // The link ended (its queue dropped), or cannot carry a read to the OBD source for now: the erasure to tell, if
    // one is unconfirmed and not told yet. The codes are read once the link carries a read again.
    std::optional<UnconfirmedWrite> LinkEnded();
    // The erasure's request was told lost (the OBD module's loss beside a live controller): told once.
    void Told() { told_ = true; }
    bool ReadOwed() const { return state_ == State::Lost; }

    // What the wait for the read's lists calls for now.
    enum class Due { Nothing, ReadAgain, GiveUp };
    Due Check(Time now);
    // The wait ended for good: the erasure to tell, if it is not told yet.
    std::optional<UnconfirmedWrite> GiveUp();

private:
    enum class State : unsigned char {
        None,
        Sent,     // no read asked behind it yet
        Reading,  // a read behind it, its lists not all answered
        Lost,     // a link ended (or could not carry the read) first: a read owed to the link back
    };
    UnconfirmedWrite Erasure() const { return UnconfirmedWrite{device_, 0, 0, TWriter::ObdCodeErase}; }

    State state_ = State::None;
    SettingsDevice device_ = SettingsDevice::Controller;
    bool storedAnswered_ = false;  // the stored codes of the read asked last
    bool confirmed_ = false;       // the stored codes of a read behind it answered
    bool told_ = false;
    unsigned readsAgain_ = 0;
    Time since_ = 0;  // the wait's start: the erasure, the read asked, or its stored codes answered
};

}  // namespace model
