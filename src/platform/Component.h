#pragma once
// The class library's component base: an owner that frees what it owns, a
// name, a tag and the component state bits that the link components consult.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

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

protected:
    // Marks the component as being destroyed; derived destructors call it
    // first so that late callbacks can tell (the class library's Destroying).
    void Destroying() { state_ |= csDestroying; }
    void SetDesigning(bool on) { state_ = on ? (state_ | csDesigning) : (state_ & ~csDesigning); }

private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;
    unsigned state_ = 0;
};

}  // namespace platform
