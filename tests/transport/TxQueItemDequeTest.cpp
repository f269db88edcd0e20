/*
 * Runs the ring deque and std::deque through the same fixed cycle of pushes, pops, inserts, erases
 * and clears, comparing them after every step. It then checks that pushing a transmit item into
 * the queue shares its bytes with the caller's copy until the caller edits them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "protocol/TxQueItemDeque.h"

namespace {

// Every operation, wrapping round the ring and growing it, against std::deque.
TEST(TxQueItemDeque, BehavesAsADoubleEndedQueueAcrossWrapAndGrowth) {
    TRingDeque<int> ring;
    std::deque<int> model;
    int next = 0;
    const auto same = [&] { return std::equal(ring.begin(), ring.end(), model.begin(), model.end()); };
    // Per seven rounds the ring grows by four, and round 34 of every 35 clears it, so it empties
    // and refills five times. The last clear is at round 174, leaving rounds 175 to 199 to refill
    // it before the final checks.
    for (int round = 0; round < 200; ++round) {
        switch (round % 7) {
        case 0: case 3: ring.push_back(next), model.push_back(next++); break;
        case 1: ring.push_front(next), model.push_front(next++); break;
        case 2: ring.push_back(next), model.push_back(next++); ring.pop_front(), model.pop_front(); break;
        case 4: ring.insert(ring.begin() + ring.size() / 2, next), model.insert(model.begin() + model.size() / 2, next++); break;
        case 5: if (!model.empty()) ring.erase(ring.begin() + ring.size() / 3), model.erase(model.begin() + model.size() / 3); break;
        case 6: if (round % 35 == 34) ring.clear(), model.clear(); else ring.push_front(next), model.push_front(next++); break;
        }
        ASSERT_EQ(ring.size(), model.size());
        ASSERT_TRUE(same()) << round;
    }
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(ring.front(), model.front());
    EXPECT_EQ(ring.back(), model.back());
    EXPECT_TRUE(std::equal(ring.rbegin(), ring.rend(), model.rbegin(), model.rend()));
}

TEST(TxQueItemDeque, ItemsKeepTheirSharedBytesAndEditingOneCopyLeavesTheOther) {
    TTxQue que;
    TTxQueItem item;
    item.Bytes = TTxBytes(std::vector<unsigned char>{1, 2, 3});
    que.push_back(item);
    EXPECT_TRUE(item.Bytes.Shared());
    // Equal data pointers show that the push copied no bytes.
    EXPECT_EQ(que.front().Bytes.data(), item.Bytes.data());
    item.Bytes.Edit()[0] = 9;  // the caller's later change does not reach the queued copy
    EXPECT_EQ(que.front().Bytes[0], 1);
    que.pop_front();
    EXPECT_TRUE(que.empty());
}

}  // namespace
