#pragma once
// "Erase codes" until the car's codes read after it are answered: only that read shows what the car holds, so only
// its answer confirms the erasure. The erasure's acknowledgement may never come (the controller's own OBD awaits
// none), or come with the line dying behind it. An erasure a link ends before the stored codes of that read are
// answered is told once as not confirmed; one it ends before the read's last list (the permanent codes) has its
// codes read again on the link back, so that the list is the car's whole.
#include <optional>

#include "model/SettingsWriteLoss.h"

namespace model {

class CodeErasure {
public:
    // The erasure queued to the OBD source's device.
    void Sent(SettingsDevice device);
    // A read of the car's codes queued: behind the erasure on the line, its answers are the car's after it.
    void ReadAsked();
    // The stored codes answered, the first list of a read; the permanent codes, its last.
    void StoredAnswered();
    void PermanentAnswered();
    // The link ended (its queue dropped): the erasure to tell, if one is unconfirmed and not told yet.
    std::optional<UnconfirmedWrite> LinkEnded();
    // The codes are to be read once the link carries a read to the OBD source again.
    bool ReadOwed() const { return state_ == State::Lost; }

private:
    enum class State : unsigned char {
        None,
        Sent,       // no read asked behind it yet
        ReadAsked,  // a read behind it, its stored codes not answered
        Confirmed,  // the stored codes answered, the read's last list not yet
        Lost,       // a link ended first: a read owed to the link back
        ReadAgain,  // that read asked, its stored codes not answered
    };
    State state_ = State::None;
    SettingsDevice device_ = SettingsDevice::Controller;
};

}  // namespace model
