// The main-thread rule as debug builds check it: with a dispatcher installed,
// a transport entry point called from another thread stops the program before
// it touches the queue or the port. Without a dispatcher (one thread) nothing
// is checked; release builds leave the check out.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Dispatcher.h"
#include "platform/MainThreadCheck.h"
#include "protocol/TIxenConnection.h"

TEST(MainThreadRule, OnlyTheDispatchersThreadIsTheMainThreadAndWithoutOneEveryThreadIs) {
    auto onWorker = [] {
        bool result = false;
        std::thread([&] { result = platform::OnMainThread(); }).join();
        return result;
    };
    EXPECT_TRUE(onWorker());
    {
        platform::Dispatcher dispatcher;
        platform::SetMainDispatcher(&dispatcher);
        EXPECT_TRUE(platform::OnMainThread());
        EXPECT_FALSE(onWorker());
        platform::SetMainDispatcher(nullptr);
    }
    EXPECT_TRUE(onWorker());
}

TEST(MainThreadRuleDeathTest, ATransportEntryPointCalledFromAWorkerStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::Dispatcher dispatcher;
    platform::SetMainDispatcher(&dispatcher);
    TIxenConnection conn(nullptr);
    EXPECT_DEBUG_DEATH(std::thread([&] { conn.ClearTxQue(); }).join(), "main-thread-only");
    platform::SetMainDispatcher(nullptr);
}
