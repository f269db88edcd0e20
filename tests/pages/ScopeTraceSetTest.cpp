/*
 * Checks how a controller's identification facts (an identification word, four flags and a
 * cylinder count) choose the oscilloscope's traces, and where each trace reads its record.
 * MainScopeTraces and CalibrationScopeTraces give the chosen traces in drawing order. TraceOffset
 * places a trace against the block starts that LocateBlocks takes from a record's own length
 * bytes. Default looks, option names and the fuel-trim helpers are compared with fixed values.
 */
#include "pages/ScopeTraceSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "SimulatedController.h"
#include "sim/EngineState.h"

namespace {

using pages::TScopeControllerFacts;
using pages::TTraceAnchor;

// Keeps only the ids, in order, so a whole trace list compares with one EXPECT_EQ and a swapped
// pair fails.
std::vector<int> Ids(const std::vector<pages::TTraceSpec>& traces) {
    std::vector<int> ids;
    for (const auto& t : traces) ids.push_back(t.id);
    return ids;
}

TEST(ScopeTraceSet, TheIdentificationChoosesTheTraces) {
    const struct {
        const char* what;
        TScopeControllerFacts facts;
        // Injection times start at id 13, two per cylinder: 4 cylinders end at 20, 6 at 24, 8 at
        // 28. A count of 5 gets none. Words 1 and 3 give no traces at all.
        std::vector<int> main;
        std::vector<int> calibration;
    } cases[] = {
        {"word 0, 4 cylinders, plain controller",
         {0, true, true, false, false, 4},
         {-2, -1, 1, 2, 3, 4, 7, 8, 9, 5, 6, 10, 13, 14, 15, 16, 17, 18, 19, 20},
         {-2, -1, 1, 7, 8, 13}},
        {"word 2, 6 cylinders, rail emulator and controller temperature",
         {2, true, true, true, true, 6},
         {-2, -1, 1, 2, 3, 4, 7, 8, 9, 5, 6, 10, 12, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         {-2, -1, 1, 7, 8, 13}},
        {"model 41: no lambda traces",
         {0, false, false, false, false, 8},
         {-2, -1, 1, 2, 3, 4, 9, 5, 6, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28},
         {-2, -1, 1, 13}},
        {"model 42: no second lambda",
         {0, true, false, false, false, 5},  // a cylinder count without injection traces
         {-2, -1, 1, 2, 3, 4, 7, 9, 5, 6, 10},
         {-2, -1, 1, 7, 13}},
        {"word 1: a record the view cannot read", {1, true, true, true, true, 4}, {}, {}},
        {"word 3", {3, true, true, false, false, 4}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are checked for each case; the calibration list is a short subset that keeps
        // the first ids.
        EXPECT_EQ(Ids(pages::MainScopeTraces(c.facts)), c.main);
        EXPECT_EQ(Ids(pages::CalibrationScopeTraces(c.facts)), c.calibration);
    }
}

TEST(ScopeTraceSet, InjectionTimesAlternatePetrolAndGas) {
    const auto traces = pages::MainScopeTraces({0, true, true, false, false, 4});
    // Only the injection block's start, 50, matters for these offsets; 17 is the sensor block.
    const pages::TRecordBlocks blocks{17, 50};
    int petrol = 0, gas = 0;
    for (const auto& t : traces) {
        if (t.id < 13) continue;
        EXPECT_EQ(t.anchor, TTraceAnchor::InjectionBlock);
        // Each time is a two-byte word after the block's first byte, the count byte: id 13 lands
        // on 51, id 14 on 53, id 20 on 65.
        EXPECT_EQ(pages::TraceOffset(t, blocks), 51 + 2 * (t.id - 13)) << t.id;
        (t.type == 110 ? petrol : gas) += 1;
        // Ids 13, 15, 17 and 19 carry type 110 and count as petrol; ids 14, 16, 18 and 20 carry 11
        // and count as gas.
        EXPECT_EQ(t.type, (t.id - 13) % 2 ? 11 : 110) << t.id;
    }
    // Four cylinders give four times of each kind, so none is missing or doubled.
    EXPECT_EQ(petrol, 4);
    EXPECT_EQ(gas, 4);
}

// A live frame as the simulated controller sends it: its blocks are found from its own
// length bytes, and each trace lands on the byte of its reading.
TEST(ScopeTraceSet, TracesLandOnTheirReadingsInAKnownFrame) {
    sim::EngineState engine;
    engine.rpm = 2340;
    engine.load = 37;
    engine.map = 0.81;
    engine.gasPressure = 1.23;
    engine.reducerTemp = 71;
    const std::vector<std::uint8_t> record = pages_test::SimulatedRecord(engine, 128);

    const pages::TRecordBlocks blocks = pages::LocateBlocks(record);
    // The status block's length sits in byte 7, so the sensor block starts eight bytes in plus
    // that length.
    EXPECT_EQ(blocks.sensorBlock, 8 + record[7]);
    // Words are little-endian: low byte first.
    const auto word = [&](int at) { return record[std::size_t(at)] | record[std::size_t(at) + 1] << 8; };
    const auto offsetOf = [&](int id) {
        for (const auto& t : pages::MainScopeTraces({0, true, true, true, true, 4}))
            if (t.id == id) return pages::TraceOffset(t, blocks);
        return -1;
    };
    EXPECT_EQ(offsetOf(-1), 8);   // the mode byte
    EXPECT_EQ(offsetOf(1), 12);   // engine speed, the mode byte's position 4
    // Engine speed is stored in tens, so 2340 reads as 234.
    EXPECT_EQ(word(offsetOf(1)), 234);
    EXPECT_EQ(record[std::size_t(offsetOf(2))], 37);
    // Pressures are stored in hundredths: 0.81 reads as 81 and 1.23 as 123.
    EXPECT_EQ(word(offsetOf(3)), 81);
    EXPECT_EQ(word(offsetOf(4)), 123);
    // Temperatures carry an offset of 128, so 71 reads as 199.
    EXPECT_EQ(word(offsetOf(5)), 71 + 128);
    EXPECT_EQ(word(offsetOf(13)), 750);  // 3.0 ms at 0.004 ms a count
    // One status byte more moves every sensor and time, not the status block.
    std::vector<std::uint8_t> longer(record.begin(), record.begin() + 17);
    longer.push_back(0);
    longer.insert(longer.end(), record.begin() + 17, record.end());
    // The extra byte goes in at index 17, inside the status block, so its length byte must grow by
    // one to match.
    longer[7] += 1;
    const pages::TRecordBlocks moved = pages::LocateBlocks(longer);
    EXPECT_EQ(moved.sensorBlock, blocks.sensorBlock + 1);
    EXPECT_EQ(moved.injectionBlock, blocks.injectionBlock + 1);
    // A record cut short reads its missing length bytes as 0 instead of past its end.
    const std::vector<std::uint8_t> cut(record.begin(), record.begin() + 7);
    // With byte 7 read as 0, the sensor block starts at 8 and the injection block one byte later,
    // at 9.
    EXPECT_EQ(pages::LocateBlocks(cut), (pages::TRecordBlocks{8, 9}));
}

TEST(ScopeTraceSet, DefaultLooksAndTheirOptionNames) {
    EXPECT_EQ(pages::DefaultTraceStyle(1), (pages::TTraceLook{1, 0, 85, true}));
    EXPECT_EQ(pages::DefaultTraceStyle(5), (pages::TTraceLook{4, 128, 50, true}));
    EXPECT_EQ(pages::DefaultTraceStyle(14), (pages::TTraceLook{5, 16711680, 0, true}));
    EXPECT_EQ(pages::DefaultTraceStyle(20), (pages::TTraceLook{1, 0, 10, false}));
    EXPECT_EQ(pages::DefaultTraceStyle(263), (pages::TTraceLook{1, 0, 10, false}));
    // Ids past the table (29) and below it (-1) get a default-constructed look.
    EXPECT_EQ(pages::DefaultTraceStyle(29), (pages::TTraceLook{}));
    EXPECT_EQ(pages::DefaultTraceStyle(-1), (pages::TTraceLook{}));
    // A name is W, the id in three digits, then the item in two: id 7 with Colour gives W00703,
    // and id 263 with Visible gives W26304.
    EXPECT_EQ(pages::TraceOptionName(7, pages::TTraceLookItem::Colour), "W00703");
    EXPECT_EQ(pages::TraceOptionName(263, pages::TTraceLookItem::Visible), "W26304");
    EXPECT_TRUE(pages::IsFuelTrimReading(262));
    // Readings from 262 up count as fuel trims, even very large ones, but 266 does not.
    EXPECT_TRUE(pages::IsFuelTrimReading(999999));
    EXPECT_FALSE(pages::IsFuelTrimReading(266));
    const auto trims = pages::FuelTrimTraces();
    ASSERT_EQ(trims.size(), 4u);
    // Against the default blocks the fourth trim trace reads byte 3.
    EXPECT_EQ(pages::TraceOffset(trims[3], pages::DefaultBlocks()), 3);
}

}  // namespace
