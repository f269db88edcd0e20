#include "util/BlockReserve.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "util/GrowingLog.h"

namespace {

using util::BlockReserve;
using namespace std::chrono_literals;
using util::GrowingLog;
constexpr std::size_t kLogBlock = util::kGrowingLogBlock;

constexpr std::size_t kBytes = 48 * 1024;  // the message history's blocks: twelve pages
constexpr long kIncidentalFaults = 2;      // of twelve pages: faults that are not the block's

// Waits (real time, with a wide margin for a loaded machine) until the
// worker has made `blocks` ready.
template <class ReadyCount>
bool WaitReady(const ReadyCount& ready, std::size_t blocks) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (ready() < blocks) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return ready() == blocks;
}
bool WaitReady(const BlockReserve& reserve, std::size_t blocks) {
    return WaitReady([&] { return reserve.Ready(); }, blocks);
}

long ThreadPageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Writes every byte of the block (a block too small, or freed, stops the
// sanitizers here) and frees it.
void UseAndFree(void* block, std::size_t bytes) {
    std::memset(block, 0x5a, bytes);
    ::operator delete(block);
}

TEST(BlockReserve, HandsOutBlocksWhosePagesAreAlreadyMappedAndRefills) {
    BlockReserve reserve(kBytes, 2);
    ASSERT_TRUE(WaitReady(reserve, 2));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* block = static_cast<unsigned char*>(reserve.Take());
        // The worker wrote every page: the taker's writes find them mapped. A
        // block left to the taker faults on each of its twelve pages; a fault
        // of the sanitizer's own bookkeeping or of the kernel moving a page
        // is no such block (ThreadSanitizer was seen taking one).
        const long faults = ThreadPageFaults();
        std::memset(block, 0x5a, kBytes);
        EXPECT_LE(ThreadPageFaults() - faults, kIncidentalFaults) << "pages touched first by the taker";
        ::operator delete(block);
        EXPECT_TRUE(WaitReady(reserve, 2)) << "the taken block was not replaced";
    }
}

TEST(BlockReserve, AllocatesItselfWhenNoBlockIsReady) {
    // Without a worker nothing is ever ready; with one, taking faster than it
    // refills empties the reserve. Every block is the caller's own either way.
    for (const std::size_t ready : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(testing::Message() << ready << " ready");
        BlockReserve reserve(kBytes, ready);
        if (ready == 0) {
            EXPECT_EQ(reserve.Ready(), 0u);
        }
        std::vector<void*> taken;
        for (int i = 0; i < 50; ++i)
            taken.push_back(reserve.Take());
        EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size()) << "a block handed out twice";
        for (void* block : taken)
            UseAndFree(block, kBytes);
    }
}

TEST(BlockReserve, ShutsDownWhileTheWorkerPreparesABlock) {
    // Blocks large enough that the worker is still writing one when the
    // reserve goes: its destructor waits for that block only.
    constexpr std::size_t kLarge = 16 << 20;
    for (int round = 0; round < 10; ++round) {
        BlockReserve reserve(kLarge, 2);
        if (round % 2) UseAndFree(reserve.Take(), kLarge);
    }
    // So does a full one, whose worker waits to be woken.
    BlockReserve full(kBytes, 1);
    ASSERT_TRUE(WaitReady(full, 1));
}

TEST(BlockReserve, TakenBlocksOutliveTheReserve) {
    std::vector<void*> taken;
    {
        BlockReserve reserve(kBytes, 2);
        ASSERT_TRUE(WaitReady(reserve, 2));
        for (int i = 0; i < 4; ++i)
            taken.push_back(reserve.Take());
    }
    for (void* block : taken)
        UseAndFree(block, kBytes);
}

// Under ThreadSanitizer every store also writes shadow memory, pages of
// which the worker's writes leave untouched: the log's appends are judged
// by their faults in the other builds.
constexpr bool kStoresWriteShadow =
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// A block of these is sixteen pages.
struct Wide {
    char bytes[64] = {};
};

TEST(BlockReserve, ALogMadeReadyAppendsWithoutTouchingFreshPages) {
    for (const bool atFront : {false, true}) {
        SCOPED_TRACE(atFront ? "front" : "back");
        GrowingLog<Wide> log;
        EXPECT_EQ(log.readyBlocks(), 0u) << "a log starts no thread before it is asked to or grows";
        log.makeBlocksReady();
        const auto ready = [&] { return log.readyBlocks(); };
        ASSERT_TRUE(WaitReady(ready, util::kGrowingLogReadyBlocks));
        // The first append takes a ready block and makes the ring; another block is made ready.
        log.push_back(Wide{});
        ASSERT_TRUE(WaitReady(ready, util::kGrowingLogReadyBlocks));
        const long faults = ThreadPageFaults();
        for (std::size_t i = 1; i < 2 * kLogBlock; ++i) atFront ? log.push_front(Wide{}) : log.push_back(Wide{});
        if (!kStoresWriteShadow) {
            EXPECT_EQ(ThreadPageFaults() - faults, 0) << "an append touched a fresh page";
        }
        EXPECT_EQ(log.size(), 2 * kLogBlock);
        // A cleared log keeps its reserve.
        log.clear();
        EXPECT_TRUE(WaitReady(ready, util::kGrowingLogReadyBlocks));
    }
}

TEST(BlockReserve, ALogOutlivesTheLogItWasMovedFromAndGoesWhileItsWorkerIsBusy) {
    for (int round = 0; round < 20; ++round) {
        GrowingLog<std::string> moved;
        {
            GrowingLog<std::string> first;
            for (int i = 0; i < int(kLogBlock) + round; ++i)
                first.push_back(std::to_string(i));
            moved = std::move(first);
            // The emptied log grows again with a reserve of its own.
            first.push_back("again");
            EXPECT_EQ(first.back(), "again");
        }
        for (int i = 0; i < int(kLogBlock); ++i)
            moved.push_front("front");
        ASSERT_EQ(moved.size(), 2 * kLogBlock + round);
        EXPECT_EQ(moved.back(), std::to_string(kLogBlock + round - 1));
        EXPECT_EQ(moved.front(), "front");
    }
}

}  // namespace
