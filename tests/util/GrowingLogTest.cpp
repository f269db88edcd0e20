/*
 * Checks util::GrowingLog entry by entry against a std::deque filled with the same pushes and
 * inserts. ExpectSame compares size, emptiness, indexing, iteration, front and back. The sizes sit
 * on both sides of a block's end and past the first ring, grown at the back, at the front or
 * alternately. Further tests check that entries keep their addresses while the log grows, that
 * copies and moves are independent, and, through Counted, that every entry is destroyed once and a
 * push whose move throws leaves the log as it was. Counted's counters are static and shared by
 * every test, so failMoves must be reset and every Counted destroyed.
 */
#include "util/GrowingLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using util::GrowingLog;
// Each size in the tables below is derived from the block length, so the cases follow it if it
// changes.
constexpr std::size_t kBlock = util::kGrowingLogBlock;
// Enough blocks to fill the first ring and make it double.
constexpr std::size_t kPastFirstRing = (util::kGrowingLogFirstRing + 1) * kBlock + 3;

// An entry that counts the live ones and refuses a move while `failMoves` is
// set: every entry built must be destroyed exactly once, and a failed append
// must leave the log as it was.
struct Counted {
    // Shared by every Counted; it must be back at zero once every log holding Counted entries is
    // gone.
    static inline int live = 0;
    static inline bool failMoves = false;
    int value;
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    // It throws before incrementing live, so a refused move adds nothing to the count. The source
    // is still destroyed by its owner, which keeps the count even.
    Counted(Counted&& other) : value(other.value) {
        if (failMoves) throw std::runtime_error("move refused");
        ++live;
    }
    // Assignment creates no entry, so it leaves live unchanged.
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted() { --live; }
};

// Compares both indexing and iteration, since each walks the blocks its own way. FAIL stops at the
// first difference so a broken log does not flood the output.
template <class T>
void ExpectSame(const GrowingLog<T>& log, const std::deque<T>& expected) {
    ASSERT_EQ(log.size(), expected.size());
    EXPECT_EQ(log.empty(), expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (log[i] != expected[i]) FAIL() << "entry " << i << ": " << log[i] << " instead of " << expected[i];
    std::size_t n = 0;
    for (const T& e : log)
        if (e != expected[n++]) FAIL() << "iteration differs at " << n - 1;
    // A log that iterates over fewer entries than its size reports is caught here.
    EXPECT_EQ(n, expected.size());
    if (!expected.empty()) {
        EXPECT_EQ(log.front(), expected.front());
        EXPECT_EQ(log.back(), expected.back());
    }
}

enum class Growth { Back, Front, Both };
struct SizeCase {
    std::size_t entries;
    Growth growth;
};

// Sizes on both sides of a block's end, at either end and in turn (the
// ring's first block then sits in its last slot), and past the first ring.
const SizeCase kSizes[] = {
    {0, Growth::Back},
    {1, Growth::Back},
    {kBlock - 1, Growth::Back},
    {kBlock, Growth::Back},
    {kBlock + 1, Growth::Back},
    {3 * kBlock, Growth::Back},
    {kPastFirstRing, Growth::Back},
    {1, Growth::Front},
    {kBlock - 1, Growth::Front},
    {kBlock, Growth::Front},
    {kBlock + 1, Growth::Front},
    {2 * kBlock + 2, Growth::Front},
    {kPastFirstRing, Growth::Front},
    {2, Growth::Both},
    {2 * kBlock - 1, Growth::Both},
    {2 * kBlock + 1, Growth::Both},
    {4 * kBlock + 7, Growth::Both},
    {2 * kPastFirstRing, Growth::Both},
};

TEST(GrowingLog, KeepsOrderAtEveryBlockBoundaryGrowingAtEitherEnd) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, growth " << int(c.growth));
        GrowingLog<int> log;
        std::deque<int> expected;
        for (int i = 0; i < int(c.entries); ++i) {
            // Both pushes even indices at the back and odd ones at the front. Four entries give 3,
            // 1, 0, 2: 0 at the back, 1 in front, 2 at the back, 3 in front.
            const bool back = c.growth == Growth::Back || (c.growth == Growth::Both && i % 2 == 0);
            if (back) {
                log.push_back(i);
                expected.push_back(i);
            } else {
                log.push_front(i);
                expected.push_front(i);
            }
        }
        ExpectSame(log, expected);
        // A cleared log grows again from nothing.
        log.clear();
        ExpectSame(log, {});
        log.push_front(7);
        log.push_back(8);
        ExpectSame(log, {7, 8});
    }
}

TEST(GrowingLog, EntriesKeepTheirAddressesWhileItGrows) {
    GrowingLog<int> log;
    std::vector<const int*> addresses;
    std::vector<int> values;
    // Front and back in turn wrap the ring around before it doubles.
    for (int i = 0; i < int(2 * kPastFirstRing); ++i) {
        if (i % 3 == 0) {
            log.push_front(i);
            addresses.push_back(&log.front());
        } else {
            log.push_back(i);
            addresses.push_back(&log.back());
        }
        values.push_back(i);
    }
    for (std::size_t i = 0; i < addresses.size(); ++i)
        if (*addresses[i] != values[i]) FAIL() << "entry " << i << " moved or changed";
}

TEST(GrowingLog, InsertsBetweenEntriesAtEveryPlace) {
    // Sizes around one block's end, inserted at the start, second place, middle, last place and
    // end. For size 1 these positions collapse to 0 and 1.
    for (const std::size_t size : {std::size_t{1}, std::size_t{5}, kBlock - 1, kBlock, kBlock + 2}) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, size / 2, size - 1, size}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", at " << at);
            GrowingLog<int> log;
            std::deque<int> expected;
            for (int i = 0; i < int(size); ++i) {
                log.push_back(i);
                expected.push_back(i);
            }
            // insert(at, v) places v before index at, and at == size appends, as the comparison
            // with deque::insert shows.
            log.insert(at, -1);
            expected.insert(expected.begin() + std::ptrdiff_t(at), -1);
            ExpectSame(log, expected);
        }
    }
    // Inserting at 0 into an empty log needs no entry to insert before.
    GrowingLog<std::string> empty;
    empty.insert(0, "first");
    ExpectSame(empty, {"first"});
}

TEST(GrowingLog, ClearsAssignsAndCopiesIncludingANeverFilledLog) {
    GrowingLog<std::string> never;
    never.clear();
    // Assigning a log its own empty range must leave it empty.
    never.assign(never.begin(), never.end());
    ExpectSame(never, {});
    GrowingLog<std::string> copyOfNever(never);
    copyOfNever = never;
    ExpectSame(copyOfNever, {});

    const std::vector<std::string> texts{"a", "b", "c"};
    // The initializer-list constructor's "old" entry must be dropped by assign.
    GrowingLog<std::string> log{"old"};
    log.assign(texts.begin(), texts.end());
    ExpectSame(log, {"a", "b", "c"});
    log = {};
    ExpectSame(log, {});

    // Copies are the entries of their own: growing one leaves the other.
    GrowingLog<std::string> original;
    // Front pushes leave the newest string in front, so the front is the string of kBlock + 1 and
    // the back is "0".
    for (int i = 0; i < int(kBlock) + 2; ++i) original.push_front(std::to_string(i));
    GrowingLog<std::string> copy(original);
    copy.push_back("copy");
    original.push_front("original");
    // kBlock + 2 copied entries plus "copy" makes kBlock + 3, and original's later push_front does
    // not reach the copy.
    EXPECT_EQ(copy.size(), kBlock + 3);
    EXPECT_EQ(copy.front(), std::to_string(kBlock + 1));
    EXPECT_EQ(copy.back(), "copy");
    EXPECT_EQ(original.front(), "original");
    EXPECT_EQ(original.back(), "0");
    // Copy assignment replaces the copy's entries with original's, whose back is still "0".
    copy = original;
    EXPECT_EQ(copy.size(), original.size());
    EXPECT_EQ(copy.back(), "0");

    GrowingLog<std::string> moved(std::move(original));
    EXPECT_EQ(moved.size(), kBlock + 3);
    EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move): a moved-from log is empty and usable
    original.push_back("again");
    ExpectSame(original, {"again"});
}

TEST(GrowingLog, DestroysEveryEntryOnceAndAFailedAppendChangesNothing) {
    {
        GrowingLog<Counted> log;
        // kBlock + 1 entries at the back, 3 at the front and 1 insert make the kBlock + 5 live
        // entries checked next.
        for (int i = 0; i < int(kBlock) + 1; ++i) log.push_back(Counted(i));
        for (int i = 0; i < 3; ++i) log.push_front(Counted(-i));
        log.insert(2, Counted(100));
        EXPECT_EQ(Counted::live, int(kBlock) + 5);
        GrowingLog<Counted> copy(log);
        EXPECT_EQ(Counted::live, 2 * (int(kBlock) + 5));
        copy.clear();
        EXPECT_EQ(Counted::live, int(kBlock) + 5);

        // The front is full and the back's block too: each append needs a new block.
        GrowingLog<Counted> full;
        // Exactly kBlock entries fill one block, so the next push at either end cannot go into the
        // block already held.
        for (int i = 0; i < int(kBlock); ++i) full.push_back(Counted(i));
        // With failMoves set, each temporary Counted(-1) is built, its move into the log throws,
        // and the temporary is destroyed. live should then equal before only if the log created
        // and kept nothing.
        Counted::failMoves = true;
        const int before = Counted::live;
        EXPECT_THROW(full.push_back(Counted(-1)), std::runtime_error);
        EXPECT_THROW(full.push_front(Counted(-1)), std::runtime_error);
        Counted::failMoves = false;
        EXPECT_EQ(Counted::live, before);
        ASSERT_EQ(full.size(), kBlock);
        EXPECT_EQ(full.front().value, 0);
        EXPECT_EQ(full.back().value, int(kBlock) - 1);
        // Once moves are allowed again, the same log takes a new entry normally.
        full.push_back(Counted(int(kBlock)));
        EXPECT_EQ(full.back().value, int(kBlock));
    }
    // Every entry built in the block above, in logs and temporaries, is gone once the block ends.
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
