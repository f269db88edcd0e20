// Writes into the memory areas: applied to the simulator's bytes and
// acknowledged in the form the program expects, or refused without an answer.
#include <gtest/gtest.h>

#include "SimClient.h"

namespace {

using namespace simtest;

// Bytes start, start + 3, start + 6 and so on, wrapping modulo 256, so misplaced or shifted bytes
// show up.
Bytes pattern(std::size_t n, std::uint8_t start) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i * 3);
    return b;
}

TEST(MemoryWrites, OffsetFormIsAppliedAndAcknowledgedWithItsAddress) {
    struct Case {
        unsigned area, offset, length;
    } cases[] = {{8, 20, 10}, {8, 252, 4}, {10, 480, 20}, {4, 0, 500}, {11, 100, 156}, {5, 480, 32}};
    for (const auto& c : cases) {
        Client client(quietBus());
        const Bytes data = pattern(c.length, static_cast<std::uint8_t>(c.area));
        const Frame ack = client.ask(writeRequest(c.area, c.offset, data));
        EXPECT_EQ(ack.device(), 0x24) << c.area;
        // The acknowledgement uses message area x 16 + 15 and echoes offset and length as
        // little-endian words: offset 480 gives 0xE0, 0x01; 4 data bytes plus framing make 10
        // bytes.
        EXPECT_EQ(ack.message(), c.area * 16 + 15);
        EXPECT_EQ(ack.size(), 10u);
        EXPECT_EQ(ack.data, (Bytes{static_cast<std::uint8_t>(c.offset), static_cast<std::uint8_t>(c.offset >> 8),
                                   static_cast<std::uint8_t>(c.length), static_cast<std::uint8_t>(c.length >> 8)}));
        const Bytes& area = client.bus.master().memory().area(c.area);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), area.begin() + c.offset)) << "area " << c.area;
    }
}

TEST(MemoryWrites, WholePagesAreAppliedAndAcknowledgedWithoutData) {
    struct Case {
        unsigned area, page, pageSize;
    } cases[] = {{12, 0, 500}, {13, 0, 500}, {3, 2, 500}, {9, 1, 256}, {7, 0, 256}, {8, 0, 256}, {11, 0, 256},
                 {11, 1, 256}};
    for (const auto& c : cases) {
        Client client(quietBus());
        const Bytes data = pattern(c.pageSize, static_cast<std::uint8_t>(c.page + 1));
        const Frame ack = client.ask(writePageRequest(c.area, c.page, data));
        EXPECT_EQ(ack.message(), c.area * 16 + c.page);
        EXPECT_EQ(ack.size(), 6u);
        const Bytes& area = client.bus.master().memory().area(c.area);
        // Page p of an area begins at p x pageSize: page 2 of area 3 starts at byte 1000.
        EXPECT_TRUE(std::equal(data.begin(), data.end(), area.begin() + c.page * c.pageSize)) << "area " << c.area;
        // What is read back is what was written; the multiplier table is read whole.
        const bool whole = c.area == 11;
        const Frame read = client.ask(readRequest(c.area, whole ? 0 : c.page));
        const std::size_t at = whole ? c.page * c.pageSize : 0;
        ASSERT_GE(read.data.size(), at + data.size()) << "area " << c.area;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), read.data.begin() + std::ptrdiff_t(at))) << "area " << c.area;
    }
}

TEST(MemoryWrites, RefusedWritesChangeNothingAndGetNoAnswer) {
    struct Case {
        const char* what;
        Bytes request;
    } cases[] = {
        {"past the end of area 8", writeRequest(8, 250, Bytes(10, 1))},
        {"history slot of the wrong size", writeRequest(5, 0, Bytes(16, 1))},
        {"history slot off the grid", writeRequest(5, 8, Bytes(32, 1))},
        {"length word without its data", request1(2, 0x8F, Bytes{0, 0, 4, 0})},
        {"page of the wrong size", writePageRequest(12, 0, Bytes(256, 1))},
        {"page that does not exist", writePageRequest(12, 1, Bytes(500, 1))},
        {"area without writes", writePageRequest(1, 0, Bytes(256, 1))},
    };
    for (const auto& c : cases) {
        Client client(quietBus());
        // A copy of the whole memory, taken before the request, so every area can be compared
        // afterwards.
        const sim::Memory before = client.bus.master().memory();
        EXPECT_TRUE(client.exchange(c.request).empty()) << c.what;
        for (unsigned a = 0; a < sim::Memory::kAreas; ++a)
            EXPECT_EQ(client.bus.master().memory().area(a), before.area(a)) << c.what << ", area " << a;
        // The refused request is still logged, as the only entry, and marked as not answered.
        ASSERT_EQ(client.bus.log().size(), 1u);
        EXPECT_FALSE(client.bus.log()[0].answered) << c.what;
    }
}

TEST(MemoryReads, PagesThatCannotBeReadGetNoAnswer) {
    Client client(quietBus());
    EXPECT_TRUE(client.exchange(readRequest(0, 0)).empty());
    EXPECT_TRUE(client.exchange(readRequest(12, 1)).empty());
    EXPECT_TRUE(client.exchange(readRequest(6, 4)).empty());
    // Reads that are answered have fixed sizes: 262 bytes for area 1, 81 for area 2 and 506 for
    // area 3.
    EXPECT_EQ(client.ask(readRequest(1, 7)).size(), 262u);
    EXPECT_EQ(client.ask(readRequest(2, 0)).size(), 81u);
    EXPECT_EQ(client.ask(readRequest(3, 3)).size(), 506u);
}

TEST(MemoryWrites, TheSlaveKeepsItsOwnMemory) {
    sim::BusConfig config = quietBus();
    // The slave starts with the same settings as the master but gets a memory of its own.
    config.slave = config.master;
    Client client(config);
    const Bytes data{9, 8, 7};
    // A hand-built offset-form write to area 8 (message 0x8F = 8 x 16 + 15) for device context 2
    // with the first flag set: offset 30, length 3, then the three bytes.
    const Bytes request = sim::f1::build(sim::f1::deviceByte(0, true, 2), 0x8F,
                                         Bytes{30, 0, 3, 0, 9, 8, 7}, 5);
    const Frame ack = client.ask(request);
    EXPECT_EQ(ack.device(), 0x45);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), client.bus.slave()->memory().area(8).begin() + 30));
    // The master's byte 30 does not hold the 9 written to the slave, so the write reached only the
    // slave.
    EXPECT_NE(client.bus.master().memory().area(8)[30], 9);
}

}  // namespace
