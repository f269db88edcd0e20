// The gas injectors window's rules: pictures and icons by channel count, the
// mouse's hit test and cursor, the click, and the bank panels.
#include "dialogs/InjectorPictureRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace injectors;

TEST(InjectorPictureRules, PictureAndDrawOrderByCount) {
    EXPECT_EQ(PictureOfCount(4), 0);
    EXPECT_EQ(PictureOfCount(6), 1);
    EXPECT_EQ(PictureOfCount(8), 2);
    EXPECT_FALSE(PictureOfCount(5).has_value());
    EXPECT_FALSE(PictureOfCount(0).has_value());
    EXPECT_EQ(DrawOrder(8), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(DrawOrder(6), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(DrawOrder(4), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(DrawOrder(3).empty());
    EXPECT_EQ(PictureWidth(4), 165);
    EXPECT_EQ(PictureWidth(6), 339);
}

TEST(InjectorPictureRules, SwitchedOffWinsOverTheChannelMask) {
    const struct {
        int index;
        std::uint32_t switchedOff, mask;
        TIcon icon;
    } cases[] = {
        {0, 0x00, 0x00, iconIdle},        {0, 0x00, 0x01, iconMarked},
        {0, 0x01, 0x01, iconSwitchedOff}, {2, 0x04, 0x00, iconSwitchedOff},
        {2, 0x03, 0xFB, iconIdle},        {7, 0x00, 0x80, iconMarked},
    };
    for (const auto& c : cases) EXPECT_EQ(IconOf(c.index, c.switchedOff, c.mask), c.icon) << c.index;
}

TEST(InjectorPictureRules, HitTestOverACentredPicture) {
    constexpr int w = 28, h = 40;
    // A control wider and taller than the picture: the picture sits in its middle.
    const TPicturePoint p = ToPicture(8, 100, 50, 439, 129);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(ToPicture(4, 0, 0, 166, 90).x, 0);  // (165 - 166) / 2 truncates to 0
    const struct {
        int x, y, injector;
    } cases[] = {
        {33, 10, 0},   // on the left edge: outside
        {34, 10, 1},   {58, 10, 1},  // up to x + w - 3
        {59, 10, 0},   {65, 0, 2},   {280, 37, 8},
        {280, 38, 0},  // the last two rows are margin
        {160, 10, 0},  // between the banks
        {300, 10, 8},  {306, 10, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InjectorAt({c.x, c.y}, w, h), c.injector) << c.x << "," << c.y;
}

TEST(InjectorPictureRules, HandAndClick) {
    // Six channels: 7 and 8 show the hand, but a click there does nothing.
    EXPECT_TRUE(ShowsHand(true, 7, 6));
    EXPECT_FALSE(ClickSwitches(true, false, true, 7, true, 6));
    EXPECT_TRUE(ClickSwitches(true, false, true, 6, true, 6));
    EXPECT_FALSE(ShowsHand(true, 5, 4));
    EXPECT_FALSE(ShowsHand(false, 1, 4));
    EXPECT_FALSE(ShowsHand(true, 0, 8));
    EXPECT_FALSE(ClickSwitches(false, false, true, 1, true, 4));
    EXPECT_FALSE(ClickSwitches(true, true, true, 1, true, 4));    // calibration running
    EXPECT_FALSE(ClickSwitches(true, false, false, 1, true, 4));  // right button
    EXPECT_FALSE(ClickSwitches(true, false, true, 1, false, 4));  // arrow cursor
}

TEST(InjectorPictureRules, BankPanels) {
    EXPECT_FALSE(BankPanelsOfCount(4)->fiveAndSix);
    EXPECT_FALSE(BankPanelsOfCount(4)->sevenAndEight);
    EXPECT_TRUE(BankPanelsOfCount(6)->fiveAndSix);
    EXPECT_FALSE(BankPanelsOfCount(6)->sevenAndEight);
    EXPECT_TRUE(BankPanelsOfCount(8)->sevenAndEight);
    EXPECT_FALSE(BankPanelsOfCount(7).has_value());
    EXPECT_EQ(BankCellOfTag(11).index, 0);
    EXPECT_EQ(BankCellOfTag(11).bank, 1);
    EXPECT_EQ(BankCellOfTag(18).index, 7);
    EXPECT_EQ(BankCellOfTag(23).index, 2);
    EXPECT_EQ(BankCellOfTag(23).bank, 2);
    // Every cell's Tag leads back to that cell; the two banks' Tags never meet.
    std::set<int> tags;
    for (const int bank : {1, 2})
        for (int index = 0; index < kMaxInjectors; ++index) {
            const int tag = BankCellTag({index, bank});
            EXPECT_EQ(BankCellOfTag(tag).index, index) << tag;
            EXPECT_EQ(BankCellOfTag(tag).bank, bank) << tag;
            tags.insert(tag);
        }
    EXPECT_EQ(tags.size(), 2u * kMaxInjectors);
    EXPECT_EQ(BankCellTag({0, 1}), 11);
    EXPECT_EQ(BankCellTag({7, 2}), 28);
}

}  // namespace
