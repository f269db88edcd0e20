#include "model/ObdCodeErasure.h"

#include <utility>

namespace model {

void CodeErasure::Sent(SettingsDevice device, Time now) {
    *this = CodeErasure{};
    state_ = State::Sent;
    device_ = device;
    since_ = now;
}

void CodeErasure::ReadAsked(Time now) {
    if (state_ == State::None) return;
    state_ = State::Reading;
    storedAnswered_ = false;
    since_ = now;
}

// An answer while no read is asked behind the erasure comes from one asked before it: the codes it erases.
void CodeErasure::StoredAnswered(Time now) {
    if (state_ != State::Reading) return;
    storedAnswered_ = confirmed_ = true;
    since_ = now;
}

void CodeErasure::PermanentAnswered() {
    if (state_ == State::Reading && storedAnswered_) state_ = State::None;
}

std::optional<UnconfirmedWrite> CodeErasure::LinkEnded() {
    if (state_ != State::Sent && state_ != State::Reading) return std::nullopt;
    state_ = State::Lost;
    if (confirmed_ || told_) return std::nullopt;
    told_ = true;
    return Erasure();
}

CodeErasure::Due CodeErasure::Check(Time now) {
    if ((state_ != State::Sent && state_ != State::Reading) || now < since_ + kListsWait) return Due::Nothing;
    if (readsAgain_ == kReadsAgain) return Due::GiveUp;
    ++readsAgain_;
    since_ = now;
    return Due::ReadAgain;
}

// Told unless told already, even if its stored codes came: the list is not the car's whole.
std::optional<UnconfirmedWrite> CodeErasure::GiveUp() {
    state_ = State::None;
    if (std::exchange(told_, true)) return std::nullopt;
    return Erasure();
}

}  // namespace model
