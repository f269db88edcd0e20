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

TEST(ReadingsPanelGeometry, ItemSizeSharesTheBoxAndSurvivesNoVisibleReading) {
    const auto size = ComputeReadingItemSize(400, 12, 200);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->itemHeight, 33);
    EXPECT_EQ(size->barSize, 200 / 7 - 3);  // the caption width limits it
    const auto narrow = ComputeReadingItemSize(120, 12, 700);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->barSize, 7);  // the item height limits it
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

}  // namespace
