/*
 * Tests TPrecTimer in two settings. Under a scoped virtual clock, advancing the clock runs each
 * due expiry, so ticks and stamps can be checked exactly. Under an installed dispatcher with real
 * time, expiries come through a waiting thread to the main thread, and thread counts show that
 * thread is shared and ends with the last timer. The file also checks that TSystemCounter and
 * TTimeScale turn counter readings into 100 ns units, both normally and when no performance
 * counter is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "link/PrecTimer.h"
#include "link/SystemCounter.h"
#include "platform/Dispatcher.h"
#include "platform/Event.h"
#include "platform/VirtualTime.h"

using namespace platform;
using Vcl::Ixenctrls::TPrecTimer;
using Vcl::Ixenctrls::TTimeEvent;

namespace {

struct TimerRecorder {
    std::vector<DWORD> ticks;
    std::vector<std::uint64_t> stamps;
    // Stores the virtual millisecond tick at which the handler ran and the time value the timer
    // passed in.
    void OnTimer(TComponent*, std::uint64_t time) {
        ticks.push_back(Time().tickCount());
        stamps.push_back(time);
    }
};

struct VirtualTimerFixture : ::testing::Test {
    ScopedVirtualTime vt;
    TimerRecorder rec;
    TPrecTimer timer{nullptr, false};
    // The handler is set before any test enables the timer.
    VirtualTimerFixture() { timer.OnTimer = TTimeEvent(&rec, &TimerRecorder::OnTimer); }
};

}  // namespace

TEST_F(VirtualTimerFixture, OneShotFiresOnceAfterItsRelativeDueTimeThenReadsDisabled) {
    timer.Periodic = false;
    timer.Interval = 0;
    // A negative Time is a relative due time in 100 ns units: 400'000 is 40 ms, so the one expiry
    // lands at tick 40.
    timer.Time = -400'000;
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.GetEnabled());
    vt.time.advanceMs(1000);
    EXPECT_EQ(rec.ticks, (std::vector<DWORD>{40}));
    // The stamp equals the clock at the expiry: after advancing to 1000 ms, that is 960 ms
    // earlier, or 9'600'000 units back.
    EXPECT_EQ(rec.stamps, (std::vector<std::uint64_t>{Time().fileTimeUtc() - 960 * 10'000}));
    EXPECT_FALSE(timer.GetEnabled());
}

TEST_F(VirtualTimerFixture, PeriodicTimerFiresEveryIntervalAndStaysEnabled) {
    timer.Interval = 100;
    timer.SetEnabled(true);
    vt.time.advanceMs(350);
    // With a 100 ms interval, expiries fall at 100, 200 and 300; the next one, at 400, lies past
    // 350.
    EXPECT_EQ(rec.ticks, (std::vector<DWORD>{100, 200, 300}));
    EXPECT_TRUE(timer.GetEnabled());
}

TEST_F(VirtualTimerFixture, DisablingCancelsAndReEnablingStartsTheDueTimeAfresh) {
    timer.Interval = 100;
    timer.SetEnabled(true);
    // Disabled at 60, before the first expiry due at 100, so nothing fires during the next 100 ms.
    vt.time.advanceMs(60);
    timer.SetEnabled(false);
    vt.time.advanceMs(100);
    EXPECT_TRUE(rec.ticks.empty());
    timer.SetEnabled(true);  // at 160
    vt.time.advanceMs(150);
    // Re-arming at 160 counts a full interval from that moment, giving 260 rather than 200; the
    // next expiry, at 360, lies past 310.
    EXPECT_EQ(rec.ticks, (std::vector<DWORD>{260}));
}

TEST_F(VirtualTimerFixture, AHandlerThatDestroysAnotherTimerOrReArmsItselfIsSafe) {
    auto* other = new TPrecTimer(nullptr, false);
    other->Interval = 10;
    other->SetEnabled(true);
    struct Killer {
        TPrecTimer** victim;
        TPrecTimer* self;
        int calls = 0;
        void OnTimer(TComponent*, std::uint64_t) {
            ++calls;
            // On the second call *victim is already null, and deleting a null pointer does
            // nothing.
            delete *victim;
            *victim = nullptr;
            self->SetEnabled(true);  // re-arm from inside the expiry
        }
    } killer{&other, &timer, 0};
    timer.Interval = 0;
    timer.Periodic = false;
    // This is 5 ms. The first expiry at 5 deletes other before its own 10 ms expiry and re-arms
    // for 10, which fires; the next one, at 15, lies past 12, so there are exactly two calls.
    timer.Time = -50'000;
    timer.OnTimer = TTimeEvent(&killer, &Killer::OnTimer);
    timer.SetEnabled(true);
    vt.time.advanceMs(12);
    EXPECT_EQ(killer.calls, 2);
}

TEST(PrecTimerStatic, PeriodToTimeIsANegativeRelativeDueTime) {
    // 10'000 units of 100 ns per millisecond, negated to mark a relative due time; 0 stays 0.
    EXPECT_EQ(TPrecTimer::PeriodToTime(250), -2'500'000);
    EXPECT_EQ(TPrecTimer::PeriodToTime(0), 0);
}

TEST(PrecTimerReal, ExpiriesReachTheMainThreadThroughTheWaitThread) {
    InstalledDispatcher dispatcher;
    HANDLE fired = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    struct Handler {
        HANDLE fired;
        std::thread::id thread;
        int calls = 0;
        void OnTimer(TComponent*, std::uint64_t) {
            ++calls;
            // The recorded thread id is later compared with the test thread to show the handler
            // ran on the main thread.
            thread = std::this_thread::get_id();
            SetEvent(fired);
        }
    } handler{fired, {}};
    {
        TPrecTimer timer(nullptr, false);
        EXPECT_FALSE(timer.GetCustomWait());  // the waiting thread watches it
        timer.OnTimer = TTimeEvent(&handler, &Handler::OnTimer);
        timer.Interval = 5;
        timer.SetEnabled(true);
        // Three expiries in a row must each arrive within 2 s at a 5 ms interval.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(WaitPumping(1, &fired, 2000), WAIT_OBJECT_0);
        EXPECT_TRUE(timer.GetEnabled());
        EXPECT_EQ(handler.thread, std::this_thread::get_id());

        timer.SetEnabled(false);
        // One pump after disabling settles anything posted before the disable, so the count taken
        // next is a stable baseline.
        dispatcher.pump();
        const int before = handler.calls;
        EXPECT_EQ(WaitPumping(1, &fired, 30), WAIT_TIMEOUT);
        EXPECT_EQ(handler.calls, before);

        timer.SetCustomWait(true);
        EXPECT_TRUE(timer.GetCustomWait());
        timer.Periodic = false;
        timer.Interval = 0;
        timer.Time = -10'000;
        // Enabling clears the custom-wait flag that was just set. This one-shot is due 1 ms later.
        timer.SetEnabled(true);  // watched again
        EXPECT_FALSE(timer.GetCustomWait());
        ASSERT_EQ(WaitPumping(1, &fired, 2000), WAIT_OBJECT_0);
        EXPECT_FALSE(timer.GetEnabled());

        // A one-shot disabled before its due time never fires, though the wait thread may see it expire.
        const int fires = handler.calls;
        timer.SetEnabled(true);
        // Disabled right after arming for 1 ms, so the 30 ms wait must pass with no call.
        timer.SetEnabled(false);
        EXPECT_EQ(WaitPumping(1, &fired, 30), WAIT_TIMEOUT);
        EXPECT_EQ(handler.calls, fires);
    }
    CloseHandle(fired);
}

namespace {
std::size_t ThreadCount() {
    std::size_t n = 0;
    // Linux lists one entry under /proc/self/task per thread of the process.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}
}  // namespace

TEST(PrecTimerReal, TimersShareOneWaitThreadThatEndsWithTheLastTimer) {
    InstalledDispatcher dispatcher;
    HANDLE fired = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    struct Handler {
        HANDLE fired;
        std::vector<int> calls = std::vector<int>(4, 0);
        void OnTimer(TComponent* sender, std::uint64_t) {
            ++calls[std::size_t(sender->Tag)];
            SetEvent(fired);
        }
    } handler{fired};
    // Counted from the first timer on: a sanitizer's runtime starts a thread of
    // its own beside the first one the program starts, and keeps it.
    std::size_t withOne = 0;
    {
        std::vector<std::unique_ptr<TPrecTimer>> timers;
        for (int i = 0; i < 4; ++i) {
            timers.push_back(std::make_unique<TPrecTimer>(nullptr, false));
            timers.back()->Tag = i;
            timers.back()->OnTimer = TTimeEvent(&handler, &Handler::OnTimer);
            // Intervals of 3 to 6 ms; Tag indexes the handler's per-timer counters.
            timers.back()->Interval = DWORD(3 + i);
            timers.back()->SetEnabled(true);
            if (i == 0) withOne = ThreadCount();
        }
        // Three more timers added no thread, so all four share the thread the first one brought.
        EXPECT_EQ(ThreadCount(), withOne);
        auto allFired = [&] {
            return std::all_of(handler.calls.begin(), handler.calls.end(), [](int n) { return n >= 2; });
        };
        // Up to 200 waits of 100 ms, until every timer has fired at least twice.
        for (int i = 0; i < 200 && !allFired(); ++i) WaitPumping(1, &fired, 100);
        EXPECT_TRUE(allFired());
        timers.clear();
        dispatcher.pump();  // expiries taken before the timers went find them gone
    }
    // One thread fewer than with one timer: destroying the last timer ended the shared thread.
    EXPECT_EQ(ThreadCount(), withOne - 1);
    CloseHandle(fired);
}

TEST(SystemCounterTest, SystemTimeIsIn100nsUnitsAndTheTickFallbackStepsBy10000PerMs) {
    ScopedVirtualTime vt;
    TSystemCounter counter;
    // A 10 MHz counter ticks once per 100 ns, so 1234 units of advance read back as 1234.
    EXPECT_EQ(counter.Frequency, 10'000'000u);
    TTimeScale scale;
    scale.SetFrom(counter);
    const auto t0 = scale.ToUnits(counter.ReadCounter());
    vt.time.advance100ns(1234);
    EXPECT_EQ(scale.ToUnits(counter.ReadCounter()) - t0, 1234);

    struct NoPerformanceCounter : TSystemCounter {
        std::uint64_t QueryFrequency() override { return 0; }
    } fallback;
    // Recalibrate reads the frequency again through the override. When it reports 0, the counter
    // uses 1000 ticks a second.
    fallback.Recalibrate();
    EXPECT_EQ(fallback.Frequency, 1000u);
    scale.SetFrom(fallback);
    EXPECT_EQ(scale.Factor, 10'000.0L);
    const auto f0 = scale.ToUnits(fallback.ReadCounter());
    vt.time.advanceMs(3);
    // 3 ms at 1000 Hz is 3 ticks, and times the factor of 10'000 gives 30'000 units.
    EXPECT_EQ(scale.ToUnits(fallback.ReadCounter()) - f0, 30'000);
}
