/*
 * Exercises EventList, a list of closures that Call invokes in order. Add keeps one entry per
 * object and member-function pair and rejects an empty closure. Remove reports whether the pair
 * was present, and re-adding an entry moves it to the end. A Call walk goes on when a handler
 * removes itself, and skips entries an earlier handler removed. Subscriber writes each call to a
 * shared log, so the tests check both the order and the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Closure.h"
#include "link/EventList.h"

namespace {

using TTestEvent = Closure<void(int& Result)>;

// HandleAndLeave needs list set, because it removes the very closure that is being called.
struct Subscriber {
    std::string name;
    std::vector<std::string>* log;
    EventList<TTestEvent>* list = nullptr;
    void Handle(int& result) {
        log->push_back(name);
        ++result;
    }
    void HandleAndLeave(int& result) {
        Handle(result);
        list->Remove(TTestEvent(this, &Subscriber::HandleAndLeave));
    }
    void Other(int&) {}
};

}  // namespace

TEST(EventListTest, AddKeepsOneEntryPerClosureAndRefusesUnassigned) {
    std::vector<std::string> log;
    Subscriber a{"a", &log}, b{"b", &log};
    EventList<TTestEvent> list;
    EXPECT_TRUE(list.Add(TTestEvent(&a, &Subscriber::Handle)));
    // A duplicate Add still reports true but adds no second entry, as the Count of 3 below shows.
    EXPECT_TRUE(list.Add(TTestEvent(&a, &Subscriber::Handle)));
    EXPECT_FALSE(list.Add(TTestEvent()));
    EXPECT_TRUE(list.Add(TTestEvent(&a, &Subscriber::Other)));  // same object, other function
    EXPECT_TRUE(list.Add(TTestEvent(&b, &Subscriber::Handle)));  // same function, other object
    EXPECT_EQ(list.Count(), 3u);
    int calls = 0;
    list.Call(calls);
    // Three entries are called, but Other neither logs nor counts, so the result is 2.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(EventListTest, RemoveReportsWhetherSubscribedAndReAddMovesToTheEnd) {
    std::vector<std::string> log;
    Subscriber a{"a", &log}, b{"b", &log}, c{"c", &log};
    EventList<TTestEvent> list;
    list += TTestEvent(&a, &Subscriber::Handle);
    list += TTestEvent(&b, &Subscriber::Handle);
    list += TTestEvent(&c, &Subscriber::Handle);
    EXPECT_FALSE(list.Remove(TTestEvent(&a, &Subscriber::Other)));
    EXPECT_TRUE(list.Remove(TTestEvent(&a, &Subscriber::Handle)));
    EXPECT_FALSE(list.Remove(TTestEvent(&a, &Subscriber::Handle)));
    // Re-adding after the removal puts a in last place, behind b and c.
    list += TTestEvent(&a, &Subscriber::Handle);
    int calls = 0;
    list.Call(calls);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(EventListTest, AHandlerRemovingItselfDuringTheWalkLetsTheWalkGoOn) {
    std::vector<std::string> log;
    EventList<TTestEvent> list;
    Subscriber a{"a", &log}, leaver{"leaver", &log, &list}, c{"c", &log};
    list += TTestEvent(&a, &Subscriber::Handle);
    list += TTestEvent(&leaver, &Subscriber::HandleAndLeave);
    list += TTestEvent(&c, &Subscriber::Handle);
    int calls = 0;
    list.Call(calls);
    // The second walk skips the leaver, which stays removed, so only a and c are logged again.
    list.Call(calls);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "leaver", "c", "a", "c"}));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(EventListTest, AnEntryRemovedByAnEarlierHandlerIsNotCalled) {
    std::vector<std::string> log;
    EventList<TTestEvent> list;
    Subscriber b{"b", &log};
    struct Remover {
        EventList<TTestEvent>* list;
        Subscriber* victim;
        void Handle(int&) { list->Remove(TTestEvent(victim, &Subscriber::Handle)); }
    } remover{&list, &b};
    list += TTestEvent(&remover, &Remover::Handle);
    list += TTestEvent(&b, &Subscriber::Handle);
    int calls = 0;
    list.Call(calls);
    EXPECT_TRUE(log.empty());
}
