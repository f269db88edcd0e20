#pragma once
// The class library's component base: an owner that frees what it owns, a
// name, a tag and the component state bits that the link components consult.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What a Notification reports about the component it names.
enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,
    csDesigning = 1u << 1,
    csDestroying = 1u << 2,
};

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    // Frees every component this one still owns, newest first.
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    unsigned ComponentState() const { return state_; }
    std::string Name;
    std::intptr_t Tag = 0;

    // Called once the component's stored properties are in place (form loading).
    virtual void Loaded() { state_ &= ~csLoading; }

    // AComponent gets Notification(this, opRemove) when this component is
    // destroyed, so that it can forget its pointer (the link works both ways:
    // whichever of the two goes first is taken off the other's list).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

protected:
    // Called when a component this one asked for free notification is being
    // destroyed. It runs from that component's base destructor, so only its
    // address may be used.
    virtual void Notification(TComponent* AComponent, TOperation Operation) {
        (void)AComponent;
        (void)Operation;
    }
    // Marks the component as being destroyed; derived destructors call it
    // first so that late callbacks can tell (the class library's Destroying).
    void Destroying() { state_ |= csDestroying; }
    void SetDesigning(bool on) { state_ = on ? (state_ | csDesigning) : (state_ & ~csDesigning); }
    // Marks the component as being loaded from a stored form (Loaded clears it).
    void SetLoading(bool on) { state_ = on ? (state_ | csLoading) : (state_ & ~csLoading); }
    bool Loading() const { return (state_ & csLoading) != 0; }

private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;
    std::vector<TComponent*> freeNotifies_;
    unsigned state_ = 0;
};

}  // namespace platform
