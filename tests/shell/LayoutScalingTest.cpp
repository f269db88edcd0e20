// The main window's sizing rules with their exact constants, as tables, and
// the settings font search over a probe that measures text like a font does.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "shell/LayoutScaling.h"

namespace {

using namespace shell::layout;

TEST(LayoutScaling, SharesOfTheWindowTruncateOrRoundUpAsEachRuleSays) {
    const struct {
        int in, side, box, caption, margin, stage, info;
    } cases[] = {
        // side: w*100/353 truncated; box: ceil(h*20/39); caption: w*100/167 truncated;
        // margin: (w - w*100/167 + 15) truncated; stage: ceil(h*2/7) - 1; info: max((h/17)/3, 8)
        {0, 0, 0, 0, 15, -1, 8},
        {353, 100, 182, 211, 156, 100, 8},
        {1000, 283, 513, 598, 416, 285, 19},
        {1024, 290, 526, 613, 425, 292, 20},
        {39, 11, 21, 23, 30, 11, 8},         // the constant is a hair above 20/39: 20.000...04 rounds up
        {167, 47, 86, 100, 81, 47, 8},       // 100/167 a hair above 100: the margin 81.99... truncates
        {408, 115, 210, 244, 178, 116, 8},   // 408/17 = 24, a third is exactly 8
        {459, 130, 236, 274, 199, 131, 9},   // 27 / 3 = 9
        {509, 144, 262, 304, 219, 145, 9},   // 29 / 3 = 9.67, truncated
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidePanelWidth(c.in), c.side) << c.in;
        EXPECT_EQ(ReadingsBoxHeight(c.in), c.box) << c.in;
        EXPECT_EQ(VehicleCaptionWidth(c.in), c.caption) << c.in;
        EXPECT_EQ(VehicleEditMargin(c.in), c.margin) << c.in;
        EXPECT_EQ(StageCaptionFontSize(c.in), c.stage) << c.in;
        EXPECT_EQ(InfoPanelFontSize(c.in), c.info) << c.in;
    }
    EXPECT_EQ(kBootMemoFontSize, 10);
    EXPECT_EQ(PanelFontSize(10), 11);  // the vehicle and installer data: a point above the settings controls
}

TEST(LayoutScaling, TheReadingsBoxTakesItsShareOfWhatTheSidePanelsPartsLeave) {
    const struct {
        TSidePanelHeights heights;
        int readings, box;
    } cases[] = {
        // side panel - connection - ignition - injection header; box: ceil(h*20/39)
        {{420, 22, 22, 22}, 354, 182},
        {{600, 25, 25, 22}, 528, 271},
        {{105, 22, 22, 22}, 39, 21},      // 20/39 of 39: a hair above 20, rounded up
        {{66, 22, 22, 22}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heights.sidePanel);
        EXPECT_EQ(ReadingsHeight(c.heights), c.readings);
        EXPECT_EQ(ReadingsBoxHeight(ReadingsHeight(c.heights)), c.box);
    }
}

TEST(LayoutScaling, TheInformationRowsTakeTheirFontValueStartAndHeightFromTheMeasuredCaption) {
    // A page of 700: rows of 41, a font of 13; the caption measures 3 pixels a point.
    std::vector<int> measured;
    const auto textHeight = [&measured](int size) {
        measured.push_back(size);
        return size * 3;
    };
    const TInfoPanelScale scale = InfoPanelScale(700, 181, textHeight);
    EXPECT_EQ(scale.fontSize, 13);
    EXPECT_EQ(measured, std::vector<int>{13}) << "the caption is measured at the new font";
    EXPECT_EQ(scale.valueLeft, 90);
    EXPECT_EQ(scale.textHeight, 39);
    EXPECT_EQ(scale.valueHeight, 39 + 8) << "the text and the padding the margins leave around it";
}

TEST(LayoutScaling, TheSidePanelTakesItsShareWhereThePagesFitAndGivesWayWhereTheyDoNot) {
    const struct {
        int form, row, pages, panel, width;
    } cases[] = {
        {1024, 1006, 534, 176, 290},  // the default window: room for the whole share
        {1400, 1382, 534, 176, 396},
        {1024, 1006, 716, 176, 290},  // exactly the room the share needs
        {1024, 1006, 717, 176, 289},  // a pixel less: the panel gives the pixel
        {800, 782, 600, 176, 182},    // a narrow window: the room beside the pages
        {740, 722, 600, 176, 176},    // narrower still: never below the panel's own minimum
        {500, 482, 600, 176, 176},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedSidePanelWidth(c.form, c.row, c.pages, c.panel), c.width)
            << c.form << " " << c.row << " " << c.pages;
}

// A control whose editor grows with the font and whose texts are as wide as their size times a width per point.
struct FakeControl {
    int width = 400, height = 30;
    int captionPerPoint = 10, listPerPoint = 8;
    int size = 0, captionWidth = 0;
    std::vector<int> sizesTried;
    TSettingFitProbe Probe() {
        TSettingFitProbe p;
        p.Apply = [this](int s, int caption) {
            size = s;
            captionWidth = caption;
            sizesTried.push_back(s);
        };
        p.Width = [this] { return width; };
        p.Height = [this] { return height; };
        p.EditorWidth = [this] { return width - captionWidth; };
        p.EditorHeight = [this] { return size * 3 / 2 + 4; };
        p.CaptionTextWidth = [this](int s) { return s * captionPerPoint; };
        p.ListTextWidth = [this](int s) { return s * listPerPoint; };
        return p;
    }
};

TEST(LayoutScaling, TheSettingsFontIsTheLargestAtWhichTheLongestTextsFit) {
    const struct {
        int width, height, captionPerPoint, listPerPoint;
        int size, captionWidth;
    } cases[] = {
        {400, 40, 20, 8, 13, 260},   // 13: 260 + 124 <= 400 and the editor (140) holds 124; 14: 280 + 132 > 400
        {400, 40, 10, 8, 20, 200},   // everything fits at the start size
        {400, 20, 5, 4, 11, 55},     // the editor's height decides: 11 * 1.5 + 4 = 20 <= 20
        {300, 40, 20, 20, 7, 140},   // 140 + min(160, 150) = 290 <= 300: the minimum itself fits
        {200, 40, 30, 10, 7, 120},   // fits at 4 (120 + 60 <= 200): the size goes up to 7, the width stays 4's
        {100, 40, 200, 10, 7, 200},  // nothing fits at all: the search ends at 1, the size at 7
    };
    for (const auto& c : cases) {
        FakeControl control;
        control.width = c.width;
        control.height = c.height;
        control.captionPerPoint = c.captionPerPoint;
        control.listPerPoint = c.listPerPoint;
        const TSettingFit fit = FitSettingFont(control.Probe());
        EXPECT_EQ(fit.fontSize, c.size) << c.width << " " << c.captionPerPoint;
        EXPECT_EQ(fit.captionWidth, c.captionWidth) << c.width << " " << c.captionPerPoint;
        ASSERT_FALSE(control.sizesTried.empty());
        EXPECT_EQ(control.sizesTried.front(), kSettingFontProbe);  // the probe size first
    }
}

TEST(LayoutScaling, EachGroupTakesItsOwnCaptionWidth) {
    EXPECT_EQ(SettingGroupFit(0, 100)->captionWidth, 105);
    EXPECT_EQ(SettingGroupFit(2, 100)->captionWidth, 105);
    EXPECT_EQ(SettingGroupFit(5, 100)->captionWidth, 120);
    for (int fixed : {1, 3, 4}) EXPECT_FALSE(SettingGroupFit(fixed, 100)) << fixed;
}

TEST(LayoutScaling, ATabButtonTakesTheLargestIconThatFitsAndAFontFromItsSize) {
    std::vector<TImageList> lists;
    for (int size : kTabIconSizes) lists.push_back({size, 12});
    lists[9].count = 3;  // the 256-pixel list holds fewer images
    const struct {
        bool button;
        int width, height, index;
        std::optional<int> list;
    } cases[] = {
        {true, 206, 106, 0, 6},              // limit min(200 / 2, 100): 96
        {true, 600, 300, 0, 9},              // limit 294: 256
        {true, 600, 300, 5, 8},              // the 256 list lacks image 5: 192
        {true, 22, 100, 0, 0},               // limit 8: the 8-pixel icon
        {true, 21, 100, 0, std::nullopt},    // limit 7: too small for any icon
        {false, 500, 50, 2, 4},              // a picture: its height alone, 48
        {true, 206, 106, -1, std::nullopt},  // no image
        {true, 206, 106, 12, std::nullopt},  // no list holds image 12
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabButtonIconList(c.button, c.width, c.height, c.index, lists), c.list)
            << c.width << "x" << c.height << " #" << c.index;
    const struct {
        int height, width;
        bool grid;
        int font;
    } fonts[] = {
        {200, 300, true, 50},   // min(300 * 2 / 9 = 66, 200 / 4 = 50)
        {200, 90, true, 20},    // min(20, 50)
        {40, 300, true, 12},    // 10: never below 12
        {47, 300, true, 12},    // 11: still below
        {52, 300, true, 13},    // 13
        {70, 300, false, 40},   // min(66, 70 * 4 / 7 = 40)
        {10, 10, false, 12},
    };
    for (const auto& f : fonts)
        EXPECT_EQ(TabButtonFontHeight(f.height, f.width, f.grid), f.font) << f.height << " " << f.width;
}

// A caption measured as a font of half its height per character would: one
// line at the rule's height where it fits, smaller ones down to the least,
// then two lines broken at the space that leaves the wider one narrowest.
TEST(LayoutScaling, AStartViewCaptionShrinksOnOneLineThenBreaksWhereItsWiderLineIsNarrowest) {
    const struct {
        const char* caption;
        int rule, room;
        TCaptionFit fit;
    } cases[] = {
        {"Maps", 30, 100, {30, kOneLine}},                        // 60 wide at the rule's height
        {"Oscilloscope", 30, 100, {16, kOneLine}},                // 6 px a pixel of height: 16 is the largest
        {"Vehicle data", 30, 60, {17, 0}},                        // one line only at 10; "Vehicle" 3.5 px a pixel
        {"Datos del vehiculo", 30, 70, {15, 1}},                  // "Datos del" / "vehiculo" beats "Datos" / "del vehiculo"
        {"Ylikologismiko", 30, 60, {kTabButtonMinFont, kOneLine}},  // one word: it cannot break
        {"abcdefghijklmnop qrstuvwxyzabcdef", 30, 60, {kTabButtonMinFont, 0}},  // too wide on two lines too
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::istringstream in(c.caption);
        for (std::string word; in >> word;) words.push_back(word);
        const auto length = [&](std::size_t from, std::size_t to) {
            std::size_t chars = to - from - 1;  // the spaces between
            for (std::size_t i = from; i < to; ++i) chars += words[i].size();
            return int(chars);
        };
        const auto widest = [&](int pixels, int lineBreak) {
            if (lineBreak == kOneLine) return length(0, words.size()) * pixels / 2;
            const std::size_t second = std::size_t(lineBreak) + 1;
            return std::max(length(0, second), length(second, words.size())) * pixels / 2;
        };
        const TCaptionFit fit = FitTabButtonCaption(c.rule, c.room, int(words.size()) - 1, widest);
        EXPECT_EQ(fit.pixels, c.fit.pixels) << c.caption;
        EXPECT_EQ(fit.lineBreak, c.fit.lineBreak) << c.caption;
    }
}

// The picture beside a start-view caption (measured as above) gives way, size
// by size, to a caption that would not fit beside it even at the smallest
// height on one line or two.
TEST(LayoutScaling, AStartViewPictureGivesWayToACaptionThatWouldNotFitBesideIt) {
    const struct {
        const char* caption;
        int largest, width, icon;
    } cases[] = {
        {"Maps", 96, 200, 96},               // 24 wide at 12 px: room enough beside the largest
        {"Ylikologismiko", 64, 181, 64},     // 84 wide in a room of 105
        {"Ylikologismiko", 64, 150, 48},     // a room of 74 beside 64, 90 beside 48
        {"Vehicle data", 48, 100, 32},       // "Vehicle" (42) in 40 beside 48, in 56 beside 32
        {"Abcdefghijklmnopqrstuvwxyz", 96, 100, 0},  // too wide whatever the picture: none
        {"Maps", 0, 20, 0},                  // no picture fits the button
    };
    for (const auto& c : cases) {
        const QStringList words = QString::fromLatin1(c.caption).split(QLatin1Char(' '));
        const auto widest = [&](int pixels, int lineBreak) {
            if (lineBreak == kOneLine) return int(words.join(QLatin1Char(' ')).size()) * pixels / 2;
            return int(std::max(words.mid(0, lineBreak + 1).join(QLatin1Char(' ')).size(),
                                words.mid(lineBreak + 1).join(QLatin1Char(' ')).size())) * pixels / 2;
        };
        EXPECT_EQ(StartViewIconSize(c.largest, c.width, int(words.size()) - 1, widest), c.icon)
            << c.caption << " " << c.width;
    }
}

TEST(LayoutScaling, TheLockButtonKeepsTheLastIconThatFitsAndStopsAtTheFirstThatDoesNot) {
    const struct {
        int height, width, top, bottom, icon;
    } cases[] = {
        {30, 100, 2, 2, 24},   // 32 + 4 > 30
        {40, 100, 2, 2, 32},   // a = 55: 48 + 4 > 40
        {70, 200, 2, 2, 64},   // a = 96: 64 + 96 <= 200
        {70, 150, 2, 2, 48},   // 64 + 96 > 150; 48 + 96 <= 150
        {70, 120, 2, 2, 24},   // 32 + 96 > 120: the search stops there
        {100, 140, 2, 2, 24},  // a = 138: nothing larger fits beside it
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockButtonIconSize(c.height, c.width, c.top, c.bottom), c.icon) << c.height << "x" << c.width;
}

}  // namespace
