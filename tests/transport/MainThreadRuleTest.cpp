// The main-thread rule as debug builds check it: a transport entry point
// called from any thread but the main one (the installed dispatcher's, or
// without one the process's) stops the program before it touches the queue or
// the port. Release builds leave the check out.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Dispatcher.h"
#include "platform/MainThreadCheck.h"
#include "protocol/TIxenConnection.h"

TEST(MainThreadRule, TheMainThreadIsTheDispatchersAndWithoutOneTheProcesss) {
    auto onWorker = [] {
        bool result = true;
        std::thread([&] { result = platform::OnMainThread(); }).join();
        return result;
    };
    EXPECT_TRUE(platform::OnMainThread());
    EXPECT_FALSE(onWorker());
    {
        platform::InstalledDispatcher dispatcher;
        EXPECT_TRUE(platform::OnMainThread());
        EXPECT_FALSE(onWorker());
    }
    EXPECT_TRUE(platform::OnMainThread());
    EXPECT_FALSE(onWorker());
}

TEST(MainThreadRuleDeathTest, ATransportEntryPointCalledFromAWorkerStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TIxenConnection conn(nullptr);
    EXPECT_DEBUG_DEATH(std::thread([&] { conn.ClearTxQue(); }).join(), "main-thread-only");
    platform::InstalledDispatcher dispatcher;
    EXPECT_DEBUG_DEATH(std::thread([&] { conn.ClearTxQue(); }).join(), "main-thread-only");
}
