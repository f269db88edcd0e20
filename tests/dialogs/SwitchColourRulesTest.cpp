// The switch dialog's colour editing without widgets: cell masks and what
// each view sees of a selection, colouring the block (the combined view's
// bar pattern), the edit values and the hue-saturation-value drags, the
// grid's keys and the palette.
#include <gtest/gtest.h>

#include "dialogs/SwitchColourRules.h"

namespace {

using namespace dialogs::switchcolours;
namespace sb = model::switchblock;

// Colours keep red in the lowest byte and blue in the highest, so 0x0000FF is pure red.
constexpr Colour kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Writes c into every one of the kTriples three-byte colour slots of a zeroed block; slot t starts
// at byte t*3.
Block Filled(Colour c) {
    Block b{};
    for (int t = 0; t < kTriples; ++t) PutColour(b, std::size_t(t) * 3, c);
    return b;
}

// Cells are (column, row): column 0 holds the row labels and columns 1 to 4 hold LEDs 0 to 3. Row
// 0 holds the buttons, petrol at column 2 and gas at column 4. Rows 1 to 5 are levels 4 down to 0.
// An LED cell's bit is 4*(5-row)+column-1, so (1, 1) is bit 16 and (4, 5) is bit 3. Rectangle
// (2,1)-(3,2) is then bits 17, 18, 13 and 14, which is 0x66000.
TEST(SwitchColourRules, CellMasks) {
    struct Row {
        const char* what;
        std::uint32_t mask, expected;
    } rows[] = {
        {"level 4 LED 0 is the top row", CellBit(1, 1), 1u << 16},
        {"reserve LED 3", CellBit(4, 5), 1u << 3},
        {"petrol cell", CellBit(2, 0), kPetrolBit},
        {"gas cell", CellBit(4, 0), kGasBit},
        {"odd button columns stand for nothing", CellBit(1, 0) | CellBit(3, 0), 0},
        {"label column", CellBit(0, 3), 0},
        {"rectangle in either corner order", RectangleMask(3, 2, 2, 1), RectangleMask(2, 1, 3, 2)},
        {"rectangle of two LEDs of levels 4 and 3", RectangleMask(2, 1, 3, 2), 0x66000},
        {"rectangle from the label column starts at LED 0", RectangleMask(0, 5, 2, 5), 0x3},
        {"the label column alone is empty", RectangleMask(0, 1, 0, 5), 0},
        {"rectangle past the grid is limited", RectangleMask(3, 4, 9, 9), RectangleMask(3, 4, 4, 5)},
        {"the whole grid", RectangleMask(1, 0, 4, 5), kAllCells},
        {"level 0 row", RowMask(5), 0xF},
        {"button row", RowMask(0), kPetrolBit | kGasBit},
    };
    for (const Row& r : rows) EXPECT_EQ(r.mask, r.expected) << r.what;
}

// A PictureView pairs a button (0 petrol, 1 gas, -1 none) with a level item: item 0 is the
// combined view and items 1 to 5 are the rows of levels 4 to 0, so item 2 is row 2, 0xF000. The
// grid tab shows every real cell whatever the view. A picture shows only the selected cells of its
// level's row and of its chosen button; in the combined view it shows the bar or reserve patterns
// instead.
TEST(SwitchColourRules, WhatEachViewSees) {
    const PictureView combinedGas{1, 0}, level3Petrol{0, 2}, noButton{-1, 5};
    struct Row {
        const char* what;
        std::uint32_t mask;
        int tab;
        PictureView view;
        Pattern expected;
    } rows[] = {
        {"grid: everything real", ~0u, kGridTab, {}, {kAllCells, 0}},
        {"single level: its row and the chosen button", ~0u, kPictureTab, level3Petrol, {0xF000 | kPetrolBit, 0}},
        {"single level: only what is selected", 0x1000 | kGasBit, kPictureTab, level3Petrol, {0x1000, 0}},
        {"combined: a level-2 cell lights the bar", 0x200 | kGasBit, kPictureTab, combinedGas,
         {kBarLit | kGasBit, kBarUnlit}},
        {"combined: a reserve cell lights its LED 0", 0x4, kPictureTab, combinedGas, {kReserveLit, kReserveUnlit}},
        {"no button chosen", kPetrolBit | kGasBit | 0x2, kPictureTab, noButton, {0x2, 0}},
    };
    for (const Row& r : rows) {
        const Pattern p = ViewPattern(r.mask, r.tab, r.view);
        EXPECT_EQ(p.lit, r.expected.lit) << r.what;
        EXPECT_EQ(p.unlit, r.expected.unlit) << r.what;
    }
}

// A drop on combined LED 3 gives LED k of each level L from 1 to 4 blue when k < L and makes it
// dark otherwise. The reserve (level 0) and the buttons keep their earlier colour, and the preview
// goes back to item 0.
TEST(SwitchColourRules, CombinedDropMakesTheBarAndLeavesTheReserve) {
    const PictureView view{0, 0};
    Block block = Filled(0x123456);
    ApplyPattern(block, ViewPattern(CombinedLedMask(3, view), kPictureTab, view), kBlue);
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < 4; ++led)
            EXPECT_EQ(ColourAt(block, sb::LevelColour(level, led)), led < level ? kBlue : 0u)
                << "level " << level << " LED " << led;
    for (int led = 0; led < 4; ++led) EXPECT_EQ(ColourAt(block, sb::LevelColour(0, led)), 0x123456u);
    EXPECT_EQ(ColourAt(block, sb::kButtonPetrol), 0x123456u);
    EXPECT_EQ(PreviewAfterPictureEdit(3, view), 0);

    // LED 1 of the combined view is the reserve: LED 0 coloured, the rest dark.
    ApplyPattern(block, ViewPattern(CombinedLedMask(1, view), kPictureTab, view), kRed);
    EXPECT_EQ(ColourAt(block, sb::LevelColour(0, 0)), kRed);
    EXPECT_EQ(ColourAt(block, sb::LevelColour(0, 1)), 0u);
    // After the reserve edit the preview shows item 4.
    EXPECT_EQ(PreviewAfterPictureEdit(1, view), 4);
}

// LED 0 is the view's chosen button in any view. In the combined view LED 1 is the reserve's LED 0
// and LED 4 is level 4's LED 3. In a single-level view LED n is LED n-1 of that level. With no
// button, no level item, or an LED past 4 there is no slot.
TEST(SwitchColourRules, PictureSlots) {
    struct Row {
        int led;
        PictureView view;
        std::optional<std::size_t> slot;
        std::optional<int> preview;
    } rows[] = {
        {0, {0, 0}, sb::kButtonPetrol, 5},
        {0, {1, 3}, sb::kButtonGas, 0},
        {0, {-1, 3}, std::nullopt, std::nullopt},
        {1, {0, 0}, sb::LevelColour(0, 0), 4},
        {4, {0, 0}, sb::LevelColour(4, 3), 0},
        {2, {0, 1}, sb::LevelColour(4, 1), std::nullopt},  // "4"
        {2, {0, 5}, sb::LevelColour(0, 1), std::nullopt},  // the reserve
        {3, {0, -1}, std::nullopt, std::nullopt},
        {5, {0, 2}, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PictureSlot(r.led, r.view), r.slot) << "LED " << r.led << " item " << r.view.levelItem;
        // Rows are checked only with an LED up to 4 that is either LED 0 or has a level item of 0
        // or more; a single-level LED edit gives no new preview.
        if (r.led <= 4 && (r.led == 0 || r.view.levelItem >= 0)) {
            EXPECT_EQ(PreviewAfterPictureEdit(r.led, r.view), r.preview) << "LED " << r.led;
        }
    }
}

// Triple t sits at byte t*3 and selection bit t picks it, except the gas button, triple 21, which
// bit 23 picks. Value is the largest channel and saturation is 255*(max-min)/max. Hue runs to 720
// with green at 240 and blue at 480, so 0x6400FF (red 255, blue 100) lands at 674.
TEST(SwitchColourRules, EditValues) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, Colour>> colours;  // triple, colour
        std::uint32_t selection;
        EditValues expected;
    } rows[] = {
        {"nothing selected: defaults, disabled", {}, 0, {200, 200, 0, false}},
        {"red", {{0, kRed}}, 1, {255, 255, 0, true}},
        {"green", {{0, kGreen}}, 1, {255, 255, 240, true}},
        {"blue", {{0, kBlue}}, 1, {255, 255, 480, true}},
        {"grey has no hue", {{0, 0x808080}}, 1, {128, 0, 0, true}},
        {"two hues make hue 0", {{0, kGreen}, {1, kBlue}}, 3, {255, 255, 0, true}},
        {"the same hue twice keeps it", {{0, kGreen}, {1, kGreen}}, 3, {255, 255, 240, true}},
        {"a red leaning to blue wraps", {{0, 0x6400FF}}, 1, {255, 255, 674, true}},
        {"the gas button is triple 21 (bit 23)", {{21, 0x000080}}, kGasBit, {128, 255, 0, true}},
        {"bit 22 selects nothing", {{21, 0x000080}}, 1u << 22, {200, 200, 0, false}},
    };
    for (const Row& r : rows) {
        Block block{};
        for (auto [t, c] : r.colours) PutColour(block, std::size_t(t) * 3, c);
        const EditValues v = ComputeEditValues(block, r.selection);
        EXPECT_EQ(std::tie(v.value, v.saturation, v.hue, v.enabled),
                  std::tie(r.expected.value, r.expected.saturation, r.expected.hue, r.expected.enabled))
            << r.what;
    }
}

// ApplyEdit reads the selected triples from one block and writes them to the other, shifted by the
// drag from start to position. Value scales every channel by position/start, so 200 to 100 turns
// 0x3264C8 into 0x193264; from 0 it sets every channel to position, and no channel goes past 255.
// Hue turns by position-start on the 720 scale.
TEST(SwitchColourRules, HueSaturationValueDrags) {
    struct Row {
        const char* what;
        Colour before;
        EditKind kind;
        int position, start;
        Colour after;
    } rows[] = {
        {"value 200 to 100 halves", 0x3264C8, EditKind::Value, 100, 200, 0x193264},
        {"value from 0 sets every channel", 0x000000, EditKind::Value, 40, 0, 0x282828},
        {"value never passes 255", 0x0000C8, EditKind::Value, 255, 100, 0x0000FF},
        {"saturation down to grey", 0x6464C8, EditKind::Saturation, 0, 128, 0xC8C8C8},
        {"saturation up to pure", 0x6464C8, EditKind::Saturation, 255, 128, 0x0000C8},
        {"grey gains saturation on red", 0x808080, EditKind::Saturation, 255, 0, 0x000080},
        {"hue: red turned a third is green", kRed, EditKind::Hue, 240, 0, kGreen},
        {"hue: two thirds is blue", kRed, EditKind::Hue, 480, 0, kBlue},
        {"hue wraps backwards", kGreen, EditKind::Hue, 0, 240, kRed},
        {"hue leaves grey grey", 0x808080, EditKind::Hue, 300, 0, 0x808080},
    };
    // Only triple 0 is selected (mask 1); the triple at byte 3 must come through unchanged.
    for (const Row& r : rows) {
        Block from{};
        PutColour(from, 0, r.before);
        PutColour(from, 3, 0x0A0B0C);  // not selected
        Block to = from;
        ApplyEdit(from, to, 1, r.kind, r.position, r.start);
        EXPECT_EQ(ColourAt(to, 0), r.after) << r.what;
        EXPECT_EQ(ColourAt(to, 3), 0x0A0B0Cu) << r.what;
    }
}

// The calls take a cell or a step, then the Shift and join flags. The anchor is where Shift
// rectangles start, and Move returns whether the cursor moved.
TEST(SwitchColourRules, GridKeys) {
    CellSelection s;
    s.ClickCell(2, 2, false, false);  // level 3, LED 1
    EXPECT_EQ(s.mask, CellBit(2, 2));

    // A move without Shift takes the selection along; with join it leaves it.
    s.Move(1, 0, false, false);
    EXPECT_EQ(s.mask, CellBit(3, 2));
    s.Move(0, 1, false, true);
    EXPECT_EQ(s.mask, CellBit(3, 2));
    // Space with join adds or removes the cursor cell, here (3, 3) after the joined move down.
    s.Space(false, true);
    EXPECT_EQ(s.mask, CellBit(3, 2) | CellBit(3, 3));
    s.Space(false, true);
    EXPECT_EQ(s.mask, CellBit(3, 2)) << "Space with join toggles";

    // Shift from a selected anchor selects the rectangle and drops the rest.
    s.ClickCell(1, 1, false, false);
    s.Move(1, 0, true, false);
    s.Move(0, 1, true, false);
    EXPECT_EQ(s.mask, RectangleMask(1, 1, 2, 2));
    // From an unselected anchor, with join, Shift clears the rectangle only.
    s.mask = kAllCells;
    // Anchor and cursor both sit on the reserve's LED 3, which is then unselected, so the Shift
    // move starts from an unselected anchor.
    s.anchorColumn = 4, s.anchorRow = 5, s.cursorColumn = 4, s.cursorRow = 5;
    s.mask &= ~CellBit(4, 5);
    s.Move(-1, 0, true, true);
    EXPECT_EQ(s.mask, kAllCells & ~RectangleMask(3, 5, 4, 5));

    // The button row: the cursor goes to the even column unless Shift is held.
    s.cursorColumn = 1, s.cursorRow = 1;
    // Up from (1, 1) lands on column 2, the petrol button, and selects only it. A plain move right
    // then skips column 3 to the gas button; with Shift the cursor stops on column 3.
    s.Move(0, -1, false, false);
    EXPECT_EQ(s.cursorColumn, 2);
    EXPECT_EQ(s.mask, kPetrolBit);
    s.Move(1, 0, false, false);
    EXPECT_EQ(s.cursorColumn, 4);
    EXPECT_EQ(s.mask, kGasBit);
    s.Move(-1, 0, true, false);
    EXPECT_EQ(s.cursorColumn, 3);

    // Limits, and the label column moves the preview.
    s.cursorColumn = 1, s.cursorRow = 5;
    // Row 5 is the last: moving down returns false and keeps the cursor.
    EXPECT_FALSE(s.Move(0, 1, false, false));
    EXPECT_EQ(s.cursorRow, 5);
    EXPECT_TRUE(s.Move(-1, 0, false, false));
    EXPECT_TRUE(s.Move(-1, 0, false, false));
    EXPECT_EQ(s.cursorColumn, 0);
    // Row 5's label gives preview item 4, row 1 gives 0 and the button row gives 5.
    EXPECT_EQ(PreviewItemOfRow(s.cursorRow), 4);
    EXPECT_EQ(PreviewItemOfRow(0), 5);
    EXPECT_EQ(PreviewItemOfRow(1), 0);
    EXPECT_TRUE(s.Space(false, false));
    EXPECT_EQ(s.mask, RowMask(5)) << "Space on a label selects the row";
}

// A row label click without join replaces the selection with the row. With join it adds the row,
// removes it when it is already full, and completes it when it is only partly selected.
TEST(SwitchColourRules, RowLabelsAndSelectionButtons) {
    CellSelection s;
    s.ClickRowLabel(2, false);
    EXPECT_EQ(s.mask, RowMask(2));
    s.ClickRowLabel(0, true);
    EXPECT_EQ(s.mask, RowMask(2) | kPetrolBit | kGasBit);
    s.ClickRowLabel(2, true);
    EXPECT_EQ(s.mask, kPetrolBit | kGasBit) << "a full row toggles off";
    s.mask |= CellBit(1, 2);
    s.ClickRowLabel(2, true);
    EXPECT_EQ(s.mask & RowMask(2), RowMask(2)) << "a partial row is completed";

    // Invert flips bits outside the grid too, so only the kAllCells bits are compared.
    s.SelectNone();
    s.Invert();
    EXPECT_EQ(s.mask & kAllCells, kAllCells);
    s.Invert();
    EXPECT_EQ(s.mask & kAllCells, 0u);
    s.SelectAll();
    EXPECT_EQ(ViewPattern(s.mask, kGridTab, {}).lit, kAllCells);
}

// The cursor starts on white at cell 17, the far corner; MoveCursor limits each step to the grid,
// so (5, 5) stays at 17 and (-9, -9) reaches 0.
TEST(SwitchColourRules, Palette) {
    Palette p;
    EXPECT_EQ(p.cursor(), 17);
    EXPECT_EQ(p.colours[17], 0xFFFFFFu);
    EXPECT_EQ(p.colours[16], 0u);
    EXPECT_EQ(p.colours[1], 0x8000FFu);  // (255, 0, 128)
    EXPECT_EQ(p.colours[15], 0xFFFF5Au);  // (90, 255, 255)
    p.MoveCursor(5, 5);
    EXPECT_EQ(p.cursor(), 17);
    p.MoveCursor(-9, -9);
    EXPECT_EQ(p.cursor(), 0);

    // Drop with a source cell swaps the two cells: cell 0's red goes to cell 4 and cell 4's blue
    // comes back to 0. Without a source it only overwrites, and the kOff cell stays 0 whatever is
    // dropped.
    p.Drop(4, p.colours[0], 0);
    EXPECT_EQ(p.colours[4], kRed);
    EXPECT_EQ(p.colours[0], kBlue) << "two palette cells swap";
    p.Drop(3, 0x123456, std::nullopt);
    EXPECT_EQ(p.colours[3], 0x123456u);
    p.Drop(Palette::kOff, kRed, std::nullopt);
    EXPECT_EQ(p.colours[Palette::kOff], 0u) << "the off cell never changes";
}

}  // namespace
