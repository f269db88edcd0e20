#include "pages/ReadingsPanelGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingsPanelGeometry, InjectionPanelModeStaysInRangeAndSetsTheHeight) {
    int mode = 0;
    for (int i = 0; i < 5; ++i) mode = FoldInjectionPanel(mode);
    EXPECT_EQ(mode, 2);
    for (int i = 0; i < 5; ++i) mode = UnfoldInjectionPanel(mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(InjectionPanelHeight(0, 20, 4, 19), 21 + 4 * 19);
    EXPECT_EQ(InjectionPanelHeight(1, 20, 4, 19), 21 + 19);
    EXPECT_EQ(InjectionPanelHeight(2, 20, 4, 19), 21);
}

// The box shared by the readings, the bar limited by the item and the
// caption; neither goes below a readable caption (a low box scrolls instead).
TEST(ReadingsPanelGeometry, ItemSizeSharesTheBoxStaysReadableAndSurvivesNoVisibleReading) {
    const struct {
        int box, readings, caption;
        TReadingItemSize size;
    } cases[] = {
        {400, 12, 200, {33, 200 / 7 - 3}},  // the caption width limits the bar
        {200, 12, 700, {16, 13}},           // the item height limits it
        {120, 12, 700, {13, 10}},           // 10 a reading: held at the smallest readable item
        {100, 13, 700, {13, 10}},           // 7 a reading (the first start's 5 px text): the same
        {400, 12, 70, {33, 10}},            // a narrow caption: the bar no smaller either
    };
    for (const auto& c : cases) {
        const auto size = ComputeReadingItemSize(c.box, c.readings, c.caption);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->itemHeight, c.size.itemHeight) << c.box << " / " << c.readings;
        EXPECT_EQ(size->barSize, c.size.barSize) << c.box << " / " << c.readings;
    }
    EXPECT_FALSE(ComputeReadingItemSize(400, 0, 200));
}

TEST(ReadingsPanelGeometry, CellFontsShrinkToFitButNotBelowTen) {
    const struct {
        int height, width, length, value, name;
    } cases[] = {
        {30, 300, 4, 30, 30},  // room enough: the cell height
        // value: a = min(30, 61 / 3) = 20, d = (20 * 8 * 5 + 4) / 9 = 89 -> 20 * 60 / 89 = 13;
        // name: c = (30 * 8 * 4 + 4) / 9 = 107 -> 30 * 60 / 107 = 16
        {30, 60, 8, 13, 16},
        {30, 20, 12, 10, 10},  // tiny cells stay readable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ValueCellFontHeight(c.height, c.width, c.length), c.value);
        EXPECT_EQ(NameCellFontHeight(c.height, c.width, c.length), c.name);
    }
}

TEST(ReadingsPanelGeometry, BottomRowsNeverCutTheirTextOrCheckBoxes) {
    EXPECT_EQ(BottomRowMinimumHeight(0), 10 + 2);   // the floor font's line in the row's margins
    EXPECT_EQ(BottomRowMinimumHeight(8), 10 + 2);   // a small indicator fits the line
    EXPECT_EQ(BottomRowMinimumHeight(13), 13 + 2);  // a larger one sets the row
    const struct {
        int header, injectionRows, readingRows, expected;
    } cases[] = {
        {17, 8, 11, 4 + 17 + 8 * 15},  // the injection column is the taller
        {17, 4, 11, 4 + 11 * 12},      // four cylinders: the readings set it
        {17, 0, 0, 4 + 17},            // the header alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.injectionRows);
        EXPECT_EQ(BottomPanelMinimumHeight(4, c.header, c.injectionRows, 15, c.readingRows, 12), c.expected);
    }
}

// The bottom panel takes what its rows need, not a share of the window: its
// smallest height in a small window, a fifth of the window's column in a
// larger one, never more than its rows at their full height.
TEST(ReadingsPanelGeometry, TheBottomPanelTakesOnlyWhatItsRowsNeed) {
    const int smallest = BottomPanelMinimumHeight(4, 17, 4, 15, 11, 12);  // 136: eleven readings at 12
    const int full = BottomPanelMinimumHeight(4, 17, 4, kBottomRowFullHeight, 11, kBottomRowFullHeight);
    const struct {
        int column, expected;
    } cases[] = {
        {550, smallest},       // 800 x 600: a fifth (110) is less than the rows need
        {650, smallest},       // 1024 x 700: a fifth (130) still is
        {750, 750 / 5},        // a taller window: a fifth of it
        {1030, 1030 / 5},      // 1080 lines: 206, the rows 18 each
        {1400, full},          // the rows at their full height and no more (246)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(BottomPanelHeight(c.column, smallest, full), c.expected);
        EXPECT_LT(BottomPanelHeight(c.column, smallest, full), c.column / 3 + 1) << "the old third of the window";
    }
    EXPECT_EQ(full, 4 + 11 * kBottomRowFullHeight);
}

}  // namespace
