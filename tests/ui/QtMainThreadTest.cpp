// The Qt-bound dispatcher and timers: work posted by worker threads and timer
// expiries arrive on the GUI thread through Qt's event loop alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Time.h"
#include "gui_common/EventPump.h"
#include "ui/QtMainThread.h"
#include "ui/QtTimeSource.h"

namespace {

// Runs the Qt event loop until done() or a generous deadline (a hang fails, never a slow machine).
template <typename Done>
bool RunEventLoopUntil(Done done) {
    return gui_test::PumpUntil(done, 10000);
}

TEST(QtMainThread, WorkerCallsRunOnTheGuiThreadInPostingOrder) {
    ui::QtMainThread mainThread;
    ASSERT_EQ(platform::MainDispatcher(), &mainThread.dispatcher());
    const auto gui = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> offThread{0};
    std::atomic<bool> synchronized{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            platform::Queue([&, i] {
                if (std::this_thread::get_id() != gui) ++offThread;
                order.push_back(i);
            });
        }
        // Blocks until the event loop ran it; the queued calls went first.
        platform::Synchronize([&] { synchronized = order.size() == 50; });
    });
    EXPECT_TRUE(RunEventLoopUntil([&] { return synchronized.load(); }));
    worker.join();
    EXPECT_EQ(offThread.load(), 0);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(QtMainThread, SynchronizeRethrowsToTheWorker) {
    ui::QtMainThread mainThread;
    std::atomic<bool> caught{false};
    std::thread worker([&] {
        try {
            platform::Synchronize([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    EXPECT_TRUE(RunEventLoopUntil([&] { return caught.load(); }));
    worker.join();
}

TEST(QtMainThread, UninstallsItselfWhenDestroyed) {
    { ui::QtMainThread mainThread; }
    EXPECT_EQ(platform::MainDispatcher(), nullptr);
}

TEST(QtTimeSource, OneShotFiresOncePeriodicUntilStopped) {
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    int oneShot = 0, periodic = 0;
    time.startTimer(1, false, [&] { ++oneShot; });
    platform::TimeSource::TimerId id = 0;
    id = time.startTimer(1, true, [&] {
        if (++periodic == 3) time.stopTimer(id);  // stopped from its own expiry
    });
    EXPECT_TRUE(RunEventLoopUntil([&] { return periodic >= 3 && oneShot >= 1; }));
    // A few more rounds of the loop: neither fires again.
    int rounds = 0;
    RunEventLoopUntil([&] { return ++rounds > 5; });
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(periodic, 3);
    time.stopTimer(id);    // already stopped
    time.stopTimer(999);   // never started
}

TEST(QtTimeSource, StoppedBeforeItsTimeNeverFires) {
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    bool fired = false, marker = false;
    const auto id = time.startTimer(5, false, [&] { fired = true; });
    time.stopTimer(id);
    time.startTimer(20, false, [&] { marker = true; });
    EXPECT_TRUE(RunEventLoopUntil([&] { return marker; }));
    EXPECT_FALSE(fired);
}

TEST(QtTimeSource, ClocksRunForward) {
    ui::QtTimeSource time;
    const auto a = time.monotonic100ns();
    const auto b = time.monotonic100ns();
    EXPECT_LE(a, b);
    EXPECT_GT(time.fileTimeUtc(), 116444736000000000ull);  // after 1970
}

}  // namespace
