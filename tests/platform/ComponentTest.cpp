/*
 * Tests the free-notification lists of TComponent. A watcher learns of a watched component's
 * destruction through Notification with opRemove. Asking twice registers it once,
 * RemoveFreeNotification takes it back off, and a watcher destroyed first leaves the watched
 * component's list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Component.h"

using namespace platform;

namespace {
// Records the components whose removal it was told about.
struct Watcher : TComponent {
    using TComponent::TComponent;
    // Only opRemove calls are kept, in arrival order, so comparing the whole vector also catches a
    // duplicate or a stray notification.
    std::vector<TComponent*> removed;
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove) removed.push_back(c);
    }
};
}  // namespace

TEST(ComponentFreeNotification, TheWatcherHearsOfTheDestructionOnceAndNotAfterRemovingItself) {
    Watcher watcher(nullptr);
    auto* a = new TComponent(nullptr);
    auto* b = new TComponent(nullptr);
    a->FreeNotification(&watcher);
    a->FreeNotification(&watcher);  // no duplicate
    b->FreeNotification(&watcher);
    // b is deleted below, so its absence from removed shows the removal took effect.
    b->RemoveFreeNotification(&watcher);
    delete a;
    delete b;
    EXPECT_EQ(watcher.removed, std::vector<TComponent*>{a});
}

TEST(ComponentFreeNotification, AWatcherDestroyedFirstLeavesNoDanglingEntry) {
    auto* watcher = new Watcher(nullptr);
    Watcher survivor(nullptr);
    auto* watched = new TComponent(nullptr);
    watched->FreeNotification(watcher);
    watched->FreeNotification(&survivor);
    delete watcher;  // must take itself off the watched component's list
    delete watched;
    EXPECT_EQ(survivor.removed, std::vector<TComponent*>{watched});
}

TEST(ComponentFreeNotification, AnOwnedChildThatIsWatchedNotifiesWhenItsOwnerFreesIt) {
    Watcher watcher(nullptr);
    auto* owner = new TComponent(nullptr);
    auto* child = new TComponent(owner);
    child->FreeNotification(&watcher);
    // Deleting the owner frees child as well; the watcher hears only of child, because owner was
    // never watched.
    delete owner;
    EXPECT_EQ(watcher.removed, std::vector<TComponent*>{child});
}
