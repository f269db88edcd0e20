/*
 * Keeps an owner tree and two-way free-notification links between components. The constructor adds
 * the component to its owner's list. The destructor first tells each linked partner, then deletes
 * its owned children, then takes itself off its owner's list.
 */
#include "platform/Component.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->owned_.push_back(this);
}

namespace {
void Unlink(std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

TComponent::~TComponent() {
    // Set first, so that Notification callbacks and child destructors that run below see
    // csDestroying.
    state_ |= csDestroying;
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // The partner's link back is removed before it is notified, so nothing in the partner's
        // list refers to this component once it is gone.
        Unlink(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    while (!owned_.empty()) delete owned_.back();  // each child's destructor takes itself off the list
    if (owner_) Unlink(owner_->owned_, this);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Null and self are ignored. Both lists are checked for duplicates, so repeated calls keep a
    // single entry on each side.
    if (!AComponent || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
        AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    Unlink(freeNotifies_, AComponent);
    Unlink(AComponent->freeNotifies_, this);
}

}  // namespace platform
