/*
 * Tests the main-thread dispatcher together with TThread. A worker's synchronised calls run on the
 * main thread while that thread waits for the worker. Queued calls wait for a pump and run in the
 * order they were posted. An exception thrown in a synchronised call reaches the worker. The wake
 * hook and wake descriptor report posted work. With no dispatcher installed, a worker's calls are
 * dropped and the main thread's calls run at once.
 */
#include <poll.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/MainThreadCalls.h"
#include "platform/Thread.h"

using namespace platform;

namespace {

// Each fixture test installs a dispatcher for its own length; the DispatcherAbsent tests run
// without one.
struct DispatcherFixture : ::testing::Test {
    InstalledDispatcher dispatcher;
};

class LambdaThread : public TThread {
public:
    explicit LambdaThread(std::function<void(LambdaThread&)> body) : TThread(true), body_(std::move(body)) {}
    // Waiting in the destructor keeps the thread from outliving the locals its body captures by
    // reference.
    ~LambdaThread() override { WaitFor(); }
    using TThread::Queue;
    using TThread::Synchronize;

protected:
    // Runs body_ on the worker with the thread itself as argument, so the body can reach Queue and
    // Synchronize, made public above.
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaThread&)> body_;
};

}  // namespace

TEST_F(DispatcherFixture, SynchronizeFromAWorkerWhileTheMainThreadWaitsForItDoesNotDeadlock) {
    std::vector<int> order;
    LambdaThread worker([&](LambdaThread& self) {
        self.Synchronize([&] { order.push_back(1); });
        self.Synchronize([&] { order.push_back(2); });
        self.ReturnValue = 7;
    });
    std::thread::id ranOn;
    // Records the thread OnTerminate runs on, to check below that it is the test's thread and not
    // the worker's.
    worker.OnTerminate = [&](TThread*) { ranOn = std::this_thread::get_id(); };
    worker.Start();
    EXPECT_EQ(worker.WaitFor(), 7u);  // pumps the two synchronised calls and OnTerminate
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DispatcherFixture, SynchronizeOnTheMainThreadRunsInlineAndQueuedCallsWaitForAPump) {
    int calls = 0;
    Synchronize([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Queue([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // pump returns the number of calls it ran: here one, the queued increment.
    EXPECT_EQ(dispatcher.pump(), 1u);
    EXPECT_EQ(calls, 2);
}

TEST_F(DispatcherFixture, QueuedCallsRunInOrderAndAnExceptionReachesTheSynchronizingWorker) {
    std::vector<int> order;
    std::atomic<bool> caught{false};
    LambdaThread worker([&](LambdaThread& self) {
        // Each call copies i, so order reads 0 to 4 only if the calls run in the order they were
        // queued.
        for (int i = 0; i < 5; ++i) self.Queue([&order, i] { order.push_back(i); });
        try {
            self.Synchronize([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(caught);
}

TEST_F(DispatcherFixture, WakeHookAndWakeDescriptorSignalPendingWork) {
    std::atomic<int> hooks{0};
    dispatcher.setWakeHook([&] { ++hooks; });
    // The queue comes from another thread, so the hook fires once and the wake descriptor turns
    // readable; after a pump, a zero-timeout poll finds it clear.
    std::thread([&] { dispatcher.queue([] {}); }).join();
    EXPECT_EQ(hooks, 1);
    pollfd fd{dispatcher.wakeFd(), POLLIN, 0};
    EXPECT_EQ(::poll(&fd, 1, 0), 1);
    dispatcher.pump();
    EXPECT_EQ(::poll(&fd, 1, 0), 0);
}

TEST_F(DispatcherFixture, FreeOnTerminateSetOnAFinishedThreadFreesIt) {
    static std::atomic<int> destroyed;
    destroyed = 0;  // the test may run repeatedly in one process
    struct Counted : LambdaThread {
        using LambdaThread::LambdaThread;
        ~Counted() override { ++destroyed; }
    };
    auto* thread = new Counted([](LambdaThread&) {});
    thread->Start();
    thread->WaitFor();
    // The thread has already finished, so setting the flag frees it at once, which the destructor
    // count shows.
    thread->SetFreeOnTerminate(true);
    EXPECT_EQ(destroyed, 1);
}

TEST(DispatcherAbsent, AWorkersCallsAreDroppedAndTheMainThreadsRunAtOnce) {
    ASSERT_EQ(MainDispatcher(), nullptr);
    std::vector<std::thread::id> ranOn;
    const auto record = [&] { ranOn.push_back(std::this_thread::get_id()); };
    // Each starts true, so a false afterwards proves that call reported failure.
    bool queued = true, synchronized = true, called = true;
    std::thread([&] {
        queued = Queue(record);
        synchronized = Synchronize(record);
        MainThreadCalls calls;
        called = calls.Run(record);  // returns at once: no main thread would ever take it
    }).join();
    EXPECT_FALSE(queued);
    EXPECT_FALSE(synchronized);
    EXPECT_FALSE(called);
    EXPECT_TRUE(ranOn.empty());
    EXPECT_TRUE(Queue(record));
    EXPECT_TRUE(Synchronize(record));
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST(DispatcherAbsent, ASynchronizeStillWaitingWhenTheDispatcherGoesReturnsWithoutItsCall) {
    // optional lets the dispatcher be destroyed while the worker still waits inside Synchronize.
    std::optional<InstalledDispatcher> dispatcher(std::in_place);
    std::atomic<int> result{-1};
    std::atomic<bool> ran{false};
    std::thread worker([&] { result = Synchronize([&] { ran = true; }); });
    pollfd wake{dispatcher->wakeFd(), POLLIN, 0};
    // A readable wake descriptor shows the worker's call was posted before the reset; Synchronize
    // then returns 0 without running it.
    const bool posted = ::poll(&wake, 1, 5000) == 1;
    dispatcher.reset();
    worker.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainDispatcher(), nullptr);
}
