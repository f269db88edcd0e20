#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/CpuClock.h"
#include "platform/Event.h"
#include "platform/VirtualTime.h"
#include "platform/WinError.h"

using namespace platform;

TEST(EventWait, AutoResetReleasesOneWaitAndManualResetStaysSet) {
    HANDLE autoEvent = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    HANDLE manualEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    ResetEvent(manualEvent);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_TIMEOUT);
    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
}

TEST(EventWait, WaitAnyReportsTheLowestSignalledIndex) {
    HANDLE h[3] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, TRUE, nullptr),
                   CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_OBJECT_0 + 1);
    for (HANDLE x : h) CloseHandle(x);
}

TEST(EventWait, SignalFromAnotherThreadWakesAnInfiniteWait) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread setter([event] { SetEvent(event); });
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    setter.join();
    CloseHandle(event);
}

// An event's descriptor is only made readable for a waiter asleep on it: a set
// that comes between a waiter's look and its sleep must still wake it, and a
// reset must leave no readable descriptor behind (a later wait would spin).
TEST(EventWait, SetsAroundSleepingWaitersLoseNoWakeUpAndResetsLeaveNoSpinningWait) {
    for (const BOOL manual : {FALSE, TRUE}) {
        SCOPED_TRACE(manual ? "manual reset" : "auto reset");
        HANDLE ping = CreateEventW(nullptr, manual, FALSE, nullptr);
        HANDLE pong = CreateEventW(nullptr, manual, FALSE, nullptr);
        HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // the partner sleeps on two events
        constexpr int kRounds = 1000;
        std::atomic<int> answered{0};
        std::thread partner([&] {
            const HANDLE both[2] = {never, ping};
            for (int i = 0; i < kRounds; ++i) {
                if (WaitForMultipleObjects(2, both, FALSE, 5000) != WAIT_OBJECT_0 + 1) return;
                if (manual) ResetEvent(ping);
                ++answered;
                SetEvent(pong);
            }
        });
        int rounds = 0;
        for (; rounds < kRounds; ++rounds) {
            SetEvent(ping);
            if (WaitForSingleObject(pong, 5000) != WAIT_OBJECT_0) break;
            if (manual) ResetEvent(pong);
        }
        partner.join();
        EXPECT_EQ(rounds, kRounds);
        EXPECT_EQ(answered.load(), kRounds);

        // Set while this thread sleeps on it, taken, reset: a wait then sleeps its time out.
        std::thread setter([pong] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            SetEvent(pong);
        });
        EXPECT_EQ(WaitForSingleObject(pong, 5000), WAIT_OBJECT_0);
        setter.join();
        ResetEvent(pong);
        const double before = test_common::ThreadCpuSeconds();
        EXPECT_EQ(WaitForSingleObject(pong, 100), WAIT_TIMEOUT);
        EXPECT_LT(test_common::ThreadCpuSeconds() - before, 0.025) << "the wait spun on a stale descriptor";
        for (HANDLE h : {ping, pong, never}) CloseHandle(h);
    }
}

// A set writes the descriptor after letting go of the event's lock, so a reset
// or take on another thread can come between: the readiness the write leaves
// then must not keep a later wait spinning, nor may a set be lost.
TEST(EventWait, SetsRacingResetsAndTakesOnOtherThreadsLeaveNoSpinningWait) {
    for (const BOOL manual : {FALSE, TRUE}) {
        SCOPED_TRACE(manual ? "manual reset" : "auto reset");
        HANDLE event = CreateEventW(nullptr, manual, FALSE, nullptr);
        constexpr int kSets = 20000;
        std::atomic<bool> setting{true};
        std::atomic<int> wakeUps{0};
        std::thread sleeper([&] {  // keeps a waiter asleep on the event, so sets write its descriptor
            while (setting.load())
                if (WaitForSingleObject(event, 2) == WAIT_OBJECT_0) ++wakeUps;
        });
        std::thread clearer([&] {  // resets (manual) or takes (auto) it as it comes
            while (setting.load()) {
                if (manual) ResetEvent(event);
                else WaitForSingleObject(event, 0);
            }
        });
        // On a busy machine the clearer can take every one of the first sets
        // before the sleeper runs: go on setting until the sleeper had one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < kSets || (wakeUps.load() == 0 && std::chrono::steady_clock::now() < deadline); ++i) {
            SetEvent(event);
            if (i % 64 == 0) std::this_thread::yield();
        }
        setting = false;
        sleeper.join();
        clearer.join();
        EXPECT_GT(wakeUps.load(), 0);

        ResetEvent(event);
        WaitForSingleObject(event, 0);  // a take, as the clearer's, of what it left set
        const double before = test_common::ThreadCpuSeconds();
        EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
        EXPECT_LT(test_common::ThreadCpuSeconds() - before, 0.025) << "the wait spun on a stale descriptor";
        std::thread setter([event] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            SetEvent(event);
        });
        EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0) << "a set after the race was lost";
        setter.join();
        CloseHandle(event);
    }
}

TEST(EventWait, ClosedAndBogusHandlesFailWithError6) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WinError, ErrnoValuesMapToTheWindowsCodesThePortsReport) {
    struct Case {
        int err;
        DWORD code;
    } cases[] = {{ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {EIO, ERROR_ACCESS_DENIED},
                 {EBADF, ERROR_INVALID_HANDLE},  {EINVAL, ERROR_INVALID_PARAMETER}, {ETIMEDOUT, ERROR_TIMEOUT},
                 {ECANCELED, ERROR_OPERATION_ABORTED}, {ECONNREFUSED, ERROR_OPEN_FAILED}, {0, ERROR_SUCCESS}};
    for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.code) << c.err;
    SetLastError(ERROR_NOT_READY);
    std::thread([] { EXPECT_EQ(GetLastError(), ERROR_SUCCESS); }).join();  // per thread
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_FALSE(ErrorToStr(ERROR_OPERATION_ABORTED).empty());
    EXPECT_EQ(ErrorToStr(424242), "Error 424242.");
}

TEST(EventWait, UnderVirtualTimeATimeOutEndsWhenTheClockIsAdvancedPastIt) {
    ScopedVirtualTime vt;
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<DWORD> result{0xFFFF};
    std::thread waiter([&] { result = WaitForSingleObject(event, 5000); });
    while (vt.time.armedTimers() == 0) std::this_thread::yield();  // the waiter's time-out is armed
    vt.time.advanceMs(4999);
    EXPECT_EQ(result.load(), 0xFFFFu);
    vt.time.advanceMs(1);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    EXPECT_EQ(vt.time.armedTimers(), 0u);
    CloseHandle(event);
}
