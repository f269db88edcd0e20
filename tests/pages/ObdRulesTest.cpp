// The OBD page's rules without widgets: PID row texts and marks, the
// ten-PID selection rule, the auto-erase slots, the state and protocol texts.
#include <gtest/gtest.h>

#include <map>

#include "pages/ObdEraseSlots.h"
#include "pages/ObdPidRows.h"
#include "pages/ObdStateText.h"

namespace {

using namespace pages;

TEST(ObdPidRows, TextsKeysAndParsing) {
    EXPECT_EQ(ObdPidText(0x0C), "0x0C");
    EXPECT_EQ(ObdPidText(0xA6), "0xA6");
    EXPECT_EQ(ObdPidNameKey(0x0C), "010C");
    const struct {
        const char* text;
        int pid;
    } cases[] = {{"0x0C", 12}, {"0xff", 255}, {"0X1c", 28}, {"0x", 0}, {"0C", 0}, {"0x0G", 0}, {"0x100", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseObdPidText(c.text), c.pid) << c.text;
}

TEST(ObdPidRows, MarksColoursAndEditability) {
    const struct {
        bool supported, required;
        TObdPidMark mark;
        std::uint32_t colour;
        bool editable;
    } cases[] = {
        {true, true, TObdPidMark::Required, 0x00FFFF, false},
        {false, true, TObdPidMark::Required, 0x00FFFF, false},  // the source reads it whatever the car says
        {true, false, TObdPidMark::Supported, 8454079, true},
        {false, false, TObdPidMark::Unsupported, 14737632, false},
    };
    for (const auto& c : cases) {
        TPidObd pid;
        pid.supported = c.supported;
        pid.required = c.required;
        EXPECT_EQ(ObdPidMark(pid), c.mark);
        EXPECT_EQ(ObdPidRowColour(ObdPidMark(pid)), c.colour);
        EXPECT_EQ(ObdPidEditable(pid), c.editable);
    }
}

TEST(ObdPidRows, TenPidsAreSentAnEleventhNothing) {
    std::vector<TObdPidCheck> rows{{0x0C, true, true}, {0x03, false, false}};
    for (int pid = 0x04; pid < 0x04 + 9; ++pid) rows.push_back({pid, true, false});
    // Ten checked, the required one included: the nine chosen ones go, in row order, after an empty first list.
    const auto ten = ObdPidSelection(rows);
    ASSERT_TRUE(ten);
    EXPECT_EQ(*ten, (std::vector<std::uint8_t>{0, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    rows[1].checked = true;
    EXPECT_FALSE(ObdPidSelection(rows)) << "an eleventh box";
    // Unchecking sends what is left at once; nothing checked sends an empty list.
    for (auto& row : rows) row.checked = false;
    EXPECT_EQ(*ObdPidSelection(rows), std::vector<std::uint8_t>{0});
}

// Stored bytes of settings 216 onward as the source keeps them: the code's second byte, then its first.
std::function<std::uint8_t(int)> Stored(std::vector<std::uint8_t> bytes) {
    return [bytes](int id) -> std::uint8_t {
        const std::size_t at = std::size_t(id - kFirstObdEraseSetting);
        return at < bytes.size() ? bytes[at] : 0;
    };
}

// Eight empty pairs, then P0301.
std::vector<std::uint8_t> NinthPair() {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[16] = 0x01;
    bytes[17] = 0x03;
    return bytes;
}

TEST(ObdEraseSlots, SlotNumbersForEightAndSixteen) {
    EXPECT_EQ(ObdEraseSlotNumbers(8), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(ObdEraseSlotNumbers(16).size(), 16u);
    EXPECT_EQ(ObdEraseSlotNumbers(16).front(), 16);
    EXPECT_EQ(ObdEraseSlotNumbers(16).back(), 1);
    EXPECT_EQ(ObdEraseSlotNumbers(0).size(), 8u);
}

TEST(ObdEraseSlots, StoredPairsReadBack) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int slots;
        bool eraseAll;
        std::vector<std::uint16_t> codes;
    } cases[] = {
        {"empty", {}, 8, false, {}},
        // P0301 is 03 01: stored 01 03; P0420 stored 20 04.
        {"two codes", {0x01, 0x03, 0x20, 0x04}, 8, false, {0x0103, 0x2004}},
        {"erase-all first", {0xFF, 0xFF, 0x01, 0x03}, 8, true, {0x0103}},
        {"gaps skipped", {0x01, 0x03, 0, 0, 0x20, 0x04}, 8, false, {0x0103, 0x2004}},
        // An eighth pair counts with 8 slots; a ninth only with 16.
        {"ninth pair with 8", NinthPair(), 8, false, {}},
        {"ninth pair with 16", NinthPair(), 16, false, {0x0103}},
    };
    for (const auto& c : cases) {
        const TObdEraseList list = ReadObdEraseList(Stored(c.bytes), c.slots);
        EXPECT_EQ(list.eraseAll, c.eraseAll) << c.name;
        EXPECT_EQ(list.codes, c.codes) << c.name;
    }
}

TEST(ObdEraseSlots, WhatATypedCodeMeans) {
    const struct {
        std::vector<std::string> slots;
        std::size_t changed;
        TObdSlotEntry entry;
    } cases[] = {
        {{"", "", ""}, 1, TObdSlotEntry::Empty},
        {{"", "P030", ""}, 1, TObdSlotEntry::Incomplete},
        {{"", "P03011", ""}, 1, TObdSlotEntry::Incomplete},
        {{"", "X0301", ""}, 1, TObdSlotEntry::Invalid},
        {{"", "P03G1", ""}, 1, TObdSlotEntry::Invalid},
        {{"P0300", "", "P0300"}, 2, TObdSlotEntry::Duplicate},
        {{"p0300", "", "P0300"}, 2, TObdSlotEntry::Duplicate},  // either case is the same code
        {{"", "", "U3FFF"}, 2, TObdSlotEntry::EraseAll},
        {{"P0300", "", "P0301"}, 2, TObdSlotEntry::Valid},
        {{"P0301"}, 0, TObdSlotEntry::Valid},  // a slot is no duplicate of itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyObdSlot(c.slots, c.changed), c.entry) << testing::PrintToString(c.slots) << " @" << c.changed;
}

TEST(ObdEraseSlots, MovesTakeTheHighestFreeSlotAndSavesCollectValidCodes) {
    // List order: slot 8 first, slot 1 last.
    std::vector<std::string> slots(8);
    EXPECT_EQ(FirstEmptyObdSlot(slots), 0u) << "slot 8";
    slots[0] = "P0300";
    slots[1] = "P0301";
    EXPECT_EQ(FirstEmptyObdSlot(slots), 2u) << "slot 6";
    EXPECT_TRUE(IsOnObdEraseList("P0301", slots));
    EXPECT_FALSE(IsOnObdEraseList("P0301", slots, 1));
    EXPECT_FALSE(IsOnObdEraseList("P030", slots));
    for (auto& s : slots) s = "C0035";
    EXPECT_FALSE(FirstEmptyObdSlot(slots)) << "full";

    // Slots 4 down to 1 in; the codes from slot 1 on out, the order the source holds them and reads them back.
    const TObdSlotSave good = CollectObdSlotCodes({"", "P0301", "", "U0100"});
    EXPECT_FALSE(good.fault);
    EXPECT_EQ(good.codes, (std::vector<std::string>{"U0100", "P0301"}));
    EXPECT_TRUE(CollectObdSlotCodes({"P0301", "P03"}).fault);
    EXPECT_TRUE(CollectObdSlotCodes({"Q0301"}).fault);
}

TEST(ObdStateText, StatesTheirTextsAndColours) {
    const std::map<int, std::string> connection{{1, "No connection"}, {2, "Connecting"}, {3, "Connected"}, {4, "Firmware"}};
    const auto text = [&](int n) { return connection.at(n); };
    const struct {
        int state, error;
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {-1, 0, "No connection", 255},   {0, 0, "Connecting", 12632256}, {12, 0, "Connected", 65280},
        {14, 3, "3 INIT_ERROR", 33023},  {14, 6, "6 MCP_ERROR", 33023},  {14, 7, "7 ", 33023},
        {14, 0, "0 ", 33023},            {15, 0, "Firmware", 16711935},
    };
    for (const auto& c : cases) {
        const auto look = ObdStateLook(c.state, c.error, text);
        ASSERT_TRUE(look) << c.state;
        EXPECT_EQ(look->text, c.text);
        EXPECT_EQ(look->colour, c.colour);
    }
    for (int state : {1, 11, 13, 16}) EXPECT_FALSE(ObdStateLook(state, 0, text)) << state;
    EXPECT_EQ(ObdErrorCodeText(1), "1 BUS_ERROR");
    EXPECT_EQ(ObdProtocolText(-1, [](int) { return std::string("x"); }), "-");
    EXPECT_EQ(ObdProtocolText(2, [](int v) { return "list " + std::to_string(v); }), "list 2");
}

}  // namespace
