#include "model/ObdCodeErasure.h"

namespace model {

void CodeErasure::Sent(SettingsDevice device) {
    state_ = State::Sent;
    device_ = device;
}

void CodeErasure::ReadAsked() {
    if (state_ == State::Sent)
        state_ = State::ReadAsked;
    else if (state_ == State::Lost)
        state_ = State::ReadAgain;
}

// An answer while no read is asked behind the erasure comes from one asked before it: the codes it erases.
void CodeErasure::StoredAnswered() {
    if (state_ == State::ReadAsked || state_ == State::ReadAgain) state_ = State::Confirmed;
}

void CodeErasure::PermanentAnswered() {
    if (state_ == State::Confirmed) state_ = State::None;
}

std::optional<UnconfirmedWrite> CodeErasure::LinkEnded() {
    switch (state_) {
    case State::Sent:
    case State::ReadAsked: state_ = State::Lost; return UnconfirmedWrite{device_, 0, 0, TWriter::ObdCodeErase};
    case State::Confirmed:
    case State::ReadAgain: state_ = State::Lost; return std::nullopt;
    case State::None:
    case State::Lost: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace model
