/*
 * Exercises the time layer both under a virtual clock that tests advance by hand and under real
 * time. The virtual tests check firing order, periodic timers that stop themselves, and waitable
 * timers whose completion gets the expiry's file time. The real-time tests check that a
 * timerfd-backed waitable timer leaves its completion for an alertable wait of the arming thread.
 * They also check that re-arming or cancelling discards an expiry no wait has taken, and that
 * main-thread timers fire through the dispatcher. The file closes with calendar/file-time round
 * trips and the scripted and engine random sources.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/RealTime.h"
#include "platform/VirtualTime.h"
#include "platform/WaitableTimer.h"

using namespace platform;

// Timers are armed out of order: the 30 ms one first, then two of 10 ms. After 9 ms nothing is
// due. After 25 ms more the clock is at 34, so all three fire, the two 10 ms timers in the order
// they were armed.
TEST(VirtualTimeTest, TimersFireInDueOrderWithTiesInArmingOrder) {
    ScopedVirtualTime vt;
    std::vector<std::string> fired;
    vt.time.startTimer(30, false, [&] { fired.push_back("c30"); });
    vt.time.startTimer(10, false, [&] { fired.push_back("a10"); });
    vt.time.startTimer(10, false, [&] { fired.push_back("b10"); });
    vt.time.advanceMs(9);
    EXPECT_TRUE(fired.empty());
    vt.time.advanceMs(25);
    EXPECT_EQ(fired, (std::vector<std::string>{"a10", "b10", "c30"}));
    EXPECT_EQ(Time().tickCount(), 34u);
    EXPECT_EQ(vt.time.armedTimers(), 0u);
}

TEST(VirtualTimeTest, PeriodicTimersSeeTheirOwnDueTimeAndMayStopThemselves) {
    ScopedVirtualTime vt;
    std::vector<DWORD> at;
    TimeSource::TimerId id = 0;
    // Inside the callback the tick count is the timer's own due time (100, 200, 300), not the 1000
    // the clock is advanced to. Stopping the timer from inside its own callback must end the
    // series after the third call.
    id = vt.time.startTimer(100, true, [&] {
        at.push_back(Time().tickCount());
        if (at.size() == 3) Time().stopTimer(id);
    });
    vt.time.advanceMs(1000);
    EXPECT_EQ(at, (std::vector<DWORD>{100, 200, 300}));
}

TEST(VirtualTimeTest, WaitableTimerRunsItsCompletionWhenTimePassesAndStaysSignalled) {
    ScopedVirtualTime vt;
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    int runs = 0;
    std::uint64_t stamp = 0;
    // Negative means relative, in 100 ns units: 400000 × 100 ns = 40 ms, so the completion must
    // not run at 39 ms and must run at 40.
    const std::int64_t due = -400'000;  // 40 ms
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, [&](DWORD lo, DWORD hi) {
        ++runs;
        // The completion gets the expiry's file time split into low and high 32-bit halves.
        // Joined, it must equal the virtual clock's file time at expiry.
        stamp = (std::uint64_t{hi} << 32) | lo;
    }, FALSE));
    vt.time.advanceMs(39);
    EXPECT_EQ(runs, 0);
    vt.time.advanceMs(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stamp, Time().fileTimeUtc());
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);  // a synchronization timer
    CloseHandle(timer);
}

// The wait sees the signal, but the completion is not run by the timer thread. It is queued for
// the arming thread and runs only in that thread's alertable SleepEx, which then returns
// WAIT_IO_COMPLETION. A second SleepEx finds nothing and returns 0.
TEST(RealTimeTest, TimerfdTimerLeavesItsCompletionForTheArmingThreadsAlertableWait) {
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    int runs = 0;
    const std::int64_t due = -20'000;  // 2 ms
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, [&](DWORD, DWORD) { ++runs; }, FALSE));
    EXPECT_EQ(WaitForSingleObject(timer, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, [&](DWORD, DWORD) { ++runs; }, FALSE));
    ASSERT_TRUE(CancelWaitableTimer(timer));
    EXPECT_EQ(WaitForSingleObject(timer, 30), WAIT_TIMEOUT);
    EXPECT_EQ(SleepEx(0, TRUE), 0u) << "the cancelled arming's due time passed, and its completion ran";
    // Expiries taken while the last completion still waits leave that one call only.
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 2, [&](DWORD, DWORD) { ++runs; }, FALSE));
    // Three expiries of the 2 ms periodic timer are taken by waits before any alertable wait. Only
    // one completion may be pending, so runs rises from 1 to 2, not to 4.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(WaitForSingleObject(timer, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(CancelWaitableTimer(timer));
    EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
    CloseHandle(timer);
}

TEST(RealTimeTest, TimerfdTimerReArmingOrCancellingDropsAnUntakenExpiryAndCancelStopsAPeriodicTimer) {
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    const std::int64_t soon = -10'000, late = -100'000'000;  // 1 ms, 10 s
    auto none = [](DWORD, DWORD) {};
    // Arms a 1 ms one-shot and sleeps 20 ms, so the timer has expired but no wait has taken that
    // expiry yet.
    auto expireUntaken = [&] {
        ASSERT_TRUE(SetWaitableTimer(timer, &soon, 0, none, FALSE));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    expireUntaken();
    ASSERT_TRUE(SetWaitableTimer(timer, &late, 0, none, FALSE));
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT) << "re-armed, yet the earlier expiry signals";
    expireUntaken();
    ASSERT_TRUE(CancelWaitableTimer(timer));
    EXPECT_EQ(WaitForSingleObject(timer, 30), WAIT_TIMEOUT) << "cancelled, yet the earlier expiry signals";
    // A one-shot whose expiry a wait took is disarmed; arming it again works as the first time.
    ASSERT_TRUE(SetWaitableTimer(timer, &soon, 0, none, FALSE));
    ASSERT_EQ(WaitForSingleObject(timer, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(CancelWaitableTimer(timer));
    ASSERT_TRUE(SetWaitableTimer(timer, &soon, 0, none, FALSE));
    EXPECT_EQ(WaitForSingleObject(timer, 2000), WAIT_OBJECT_0);
    // A periodic timer stays armed after each taken expiry, until cancelled.
    ASSERT_TRUE(SetWaitableTimer(timer, &soon, 5, none, FALSE));
    ASSERT_EQ(WaitForSingleObject(timer, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(CancelWaitableTimer(timer));
    EXPECT_EQ(WaitForSingleObject(timer, 50), WAIT_TIMEOUT) << "cancelled, yet the periodic timer runs on";
    // Drains any completion still queued from these armings before the handle is closed.
    SleepEx(0, TRUE);
    CloseHandle(timer);
}

// With a dispatcher installed, a RealTime timer's callback runs on the thread that pumps
// WaitPumping, here the test's own thread, not on a timer thread.
TEST(RealTimeTest, MainThreadTimerExpiresThroughTheDispatcher) {
    InstalledDispatcher dispatcher;
    RealTime real;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread::id ranOn;
    real.startTimer(5, false, [&] {
        ranOn = std::this_thread::get_id();
        SetEvent(done);
    });
    EXPECT_EQ(WaitPumping(1, &done, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    CloseHandle(done);
}

TEST(TimeConversion, FileTimeAndCalendarFieldsRoundTrip) {
    // The fields are year, month, day of week, day, then the time. 1970-01-01 midnight is the
    // Windows file time of the Unix epoch. The second case passes 0 as the day of week and expects
    // the conversion back to compute it (6).
    EXPECT_EQ(FileTimeFromFields({1970, 1, 4, 1, 0, 0, 0, 0}), 116444736000000000ull);
    const SystemTimeFields f = FieldsFromFileTime(FileTimeFromFields({2026, 12, 0, 12, 18, 40, 17, 250}));
    EXPECT_EQ(f.year, 2026);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 12);
    EXPECT_EQ(f.dayOfWeek, 6);  // a Saturday
    EXPECT_EQ(f.hour, 18);
    EXPECT_EQ(f.minute, 40);
    EXPECT_EQ(f.second, 17);
    EXPECT_EQ(f.milliseconds, 250);
}

TEST(RandomTest, ScriptedSourceRepeatsItsLastValueAndStaysInRange) {
    // The scripted source returns its values in order and then repeats the last, reduced into
    // range. next(250) gives 7, then 300 % 250 = 50, next(1000) gives 300 whole, and next(0) gives
    // 0.
    ScriptedRandom scripted{7, 300};
    SetRandomSource(&scripted);
    EXPECT_EQ(Random().next(250), 7u);
    EXPECT_EQ(Random().next(250), 50u);
    EXPECT_EQ(Random().next(1000), 300u);
    EXPECT_EQ(Random().next(0), 0u);
    SetRandomSource(nullptr);
    EngineRandom engine(42);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(engine.next(250), 250u);
}
