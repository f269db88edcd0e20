// The switch panel's pictures: the LED colour rule, the blend arithmetic on
// one-pixel layers, the hit test's rules (and its clamp at the picture's
// edge), and the composed and fixed panels at several levels and fuel states
// against reference pictures.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "gui_common/ReferenceImage.h"
#include "pages/SwitchPanelPicture.h"
#include "pages/SwitchPicture.h"
#include "shell/SwitchThemes.h"

namespace {

namespace sb = model::switchblock;
using pages::SwitchLayers;

// Integer arithmetic over fixed pictures: the only differences a machine may
// bring are none; a missing LED changes dozens of pixels.
constexpr gui_test::ImageTolerance kExact{4, 0};

QImage Gray(std::initializer_list<int> values, int width) {
    const int height = int(values.size()) / width;
    QImage image(width, height, QImage::Format_ARGB32);
    int i = 0;
    for (int v : values) image.setPixel(i % width, i / width, qRgb(v, v, v)), ++i;
    return image;
}

QImage Solid(QRgb colour) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, colour);
    return image;
}

// The picture over white, as the window shows it.
QImage OnWhite(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, picture);
    return out;
}

// Pictures side by side, rows top to bottom.
QImage Sheet(const std::vector<std::vector<QImage>>& rows) {
    const QSize cell = rows.front().front().size();
    QImage sheet(cell.width() * int(rows.front().size()), cell.height() * int(rows.size()), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            p.drawImage(int(c) * cell.width(), int(r) * cell.height(), OnWhite(rows[r][c]));
    return sheet;
}

sb::Block ThemeBlock(const char* name) {
    sb::Block block{};
    for (const auto& theme : SwitchPanelThemes())
        if (theme.Name == name) ApplyTheme(theme, block);
    return block;
}

TSwitchPanelLayout Layout(int panelKind) {
    TSwitchPanelLayout layout{1, {81, 81, 23, 24, 34, 34, 5, 9}, std::int16_t(panelKind)};
    return layout;
}

TEST(SwitchPicture, LedColourRule) {
    struct Row {
        std::uint32_t colour;  // red in the low byte
        pages::SwitchLedDrive drive;
    } rows[] = {
        {0x000000, {0, 0, 0, 0}},           // off: the panel shows through
        {0x000028, {255, 0, 0, 74}},        // dark red: full red, faint
        {0xFF0000, {0, 95, 255, 255}},      // pure blue: green raised by 3/8 of the difference
        {0xFFFFFF, {255, 255, 255, 255}},
        {0x1E140A, {85, 195, 255, 57}},     // (10, 20, 30): green 20 + 3 = 23, stretched by 255 / 30
        {0x00FF00, {0, 255, 0, 255}},       // green above blue is left alone
    };
    for (const Row& r : rows) {
        const auto d = pages::SwitchLedDriveOf(r.colour);
        EXPECT_EQ(std::tie(d.red, d.green, d.blue, d.opacity),
                  std::tie(r.drive.red, r.drive.green, r.drive.blue, r.drive.opacity))
            << std::hex << r.colour;
    }
}

TEST(SwitchPicture, BlendOfOnePixel) {
    // Base grey 100; the button mask full; a highlight mask on layer 6.
    const auto set = [](int ledMask, int highlightMask) {
        return SwitchLayers::FromImages({Solid(qRgba(100, 100, 100, 200)), Gray({ledMask}, 1), {}, {}, {}, {},
                                         Gray({highlightMask}, 1)});
    };
    sb::Block block{};
    block[sb::kButtonGas] = 40;  // dark red on gas
    struct Row {
        const char* what;
        int ledMask, highlightMask;
        const sb::Block* block;
        int fuelState;
        bool highlight;
        QRgb expected;
    } rows[] = {
        {"dark red at opacity 74", 255, 0, &block, 1, false, qRgba(144, 71, 71, 200)},
        {"the petrol colour is black: unchanged", 255, 0, &block, 0, false, qRgba(100, 100, 100, 200)},
        {"no block: green on gas", 255, 0, nullptr, 1, false, qRgba(0, 253, 0, 200)},
        {"highlight alone", 0, 255, &block, 0, true, qRgba(112, 146, 159, 200)},
        {"highlight list without a mark for the LED", 0, 255, &block, 0, false, qRgba(100, 100, 100, 200)},
    };
    for (const Row& r : rows) {
        pages::SwitchHighlights highlights{};
        if (r.highlight) highlights[0] = pages::kLedUnderMouseHighlight;
        const QImage picture =
            pages::ComposeSwitchPicture(set(r.ledMask, r.highlightMask), &highlights, r.block, 0, r.fuelState);
        EXPECT_EQ(picture.pixel(0, 0), r.expected) << r.what;
    }
    // A set without its panel composes nothing.
    EXPECT_TRUE(pages::ComposeSwitchPicture(SwitchLayers::FromImages({QImage(), Gray({255}, 1)}), nullptr, &block,
                                            1, 1)
                    .isNull());
}

TEST(SwitchPicture, HitTestRules) {
    // Four 2 x 1 highlight masks of LEDs 1-4 (layers 7-10).
    const auto set = [](std::initializer_list<int> a, std::initializer_list<int> b, std::initializer_list<int> c,
                        std::initializer_list<int> d) {
        return SwitchLayers::FromImages(
            {Solid(qRgb(0, 0, 0)), {}, {}, {}, {}, {}, {}, Gray(a, 2), Gray(b, 2), Gray(c, 2), Gray(d, 2)});
    };
    struct Row {
        const char* what;
        SwitchLayers layers;
        double x, y;
        int led;
    } rows[] = {
        {"the centre is the button", set({0, 0}, {0, 0}, {0, 0}, {0, 0}), 0.5, 0.5, 0},
        {"on the button's rim", set({0, 0}, {0, 0}, {0, 0}, {0, 0}), 0.5, 0.5 + 0.2529, 0},
        {"nothing under the point", set({0, 0}, {0, 0}, {0, 0}, {0, 0}), 0.5, 0.8, -1},
        {"outside the picture", set({9, 9}, {9, 9}, {9, 9}, {9, 9}), 1.2, 0.5, -1},
        {"a later LED wins a tie", set({0, 0}, {0, 80}, {0, 80}, {0, 0}), 0.9, 0.9, 3},
        {"a stronger earlier LED stays", set({0, 200}, {0, 100}, {0, 0}, {0, 0}), 0.9, 0.9, 1},
        {"an empty mask after a hit ends the search", set({0, 50}, {0, 0}, {0, 200}, {0, 0}), 0.9, 0.9, 1},
        {"an empty mask before a hit does not", set({0, 0}, {0, 0}, {0, 0}, {0, 30}), 0.9, 0.9, 4},
        {"x = 1.0 reads the last column", set({0, 0}, {0, 70}, {0, 0}, {0, 0}), 1.0, 0.1, 2},
        {"y = 1.0 reads the last row", set({0, 0}, {0, 0}, {60, 0}, {0, 0}), 0.1, 1.0, 3},
    };
    for (const Row& r : rows) EXPECT_EQ(pages::SwitchPictureHitTest(r.layers, r.x, r.y), r.led) << r.what;
}

TEST(SwitchPicture, HitTestOnTheArtwork) {
    const SwitchLayers& large = SwitchLayers::Large();
    ASSERT_EQ(large.layers.size(), 11u);
    // The level LEDs sit on an arc of radius 0.36 over the button, left to right.
    const double angles[] = {200, 240, 300, 340};
    for (int led = 1; led <= 4; ++led) {
        const double a = angles[led - 1] * M_PI / 180;
        EXPECT_EQ(pages::SwitchPictureHitTest(large, 0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a)), led);
    }
    EXPECT_EQ(pages::SwitchPictureHitTest(large, 0.5, 0.8), -1);
    EXPECT_EQ(pages::SwitchPictureHitTest(large, 1.0, 1.0), -1);
    EXPECT_EQ(pages::SwitchPictureHitTest(large, -0.01, 0.5), -1);
}

TEST(SwitchPicture, ComposedPanelAtLevelsAndFuelStates) {
    const sb::Block block = ThemeBlock("Cool");
    std::vector<std::vector<QImage>> rows(2);
    for (int state = 0; state <= 1; ++state)
        for (int level : {0, 1, 2, 3, 5, 6})
            rows[std::size_t(state)].push_back(
                pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, level, state));
    EXPECT_TRUE(gui_test::MatchesReference(Sheet(rows), "switch_rgb_levels", gui_test::TestReferenceFolders(), kExact));
}

TEST(SwitchPicture, LargePreviewWithHighlights) {
    const sb::Block block = ThemeBlock("Battery Theme");
    std::vector<QImage> row;
    for (int marked : {-1, 0, 3}) {
        pages::SwitchHighlights highlights{};
        if (marked >= 0) highlights[std::size_t(marked)] = pages::kLedUnderMouseHighlight;
        row.push_back(pages::ComposeSwitchPicture(SwitchLayers::Large(), &highlights, &block, 4, 1));
    }
    EXPECT_TRUE(
        gui_test::MatchesReference(Sheet({row}), "switch_rgb_large", gui_test::TestReferenceFolders(), kExact));
}

TEST(SwitchPicture, PanelPictureByKind) {
    const sb::Block block = ThemeBlock("Classic");
    std::vector<std::vector<QImage>> rows(2);
    for (int state = 0; state <= 1; ++state)
        for (int level : {0, 1, 2, 3, 4, 5, 9})
            rows[std::size_t(state)].push_back(pages::DrawSwitchPanelPicture(Layout(0), &block, level, state));
    EXPECT_TRUE(
        gui_test::MatchesReference(Sheet(rows), "switch_classic_levels", gui_test::TestReferenceFolders(), kExact));

    // Not reported yet: the fixed pictures too. RGB: the composed picture with the block.
    EXPECT_EQ(pages::DrawSwitchPanelPicture(Layout(-1), &block, 3, 1), rows[1][3]);
    EXPECT_EQ(pages::DrawSwitchPanelPicture(Layout(1), &block, 3, 1),
              pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, 3, 1));
}

TEST(SwitchPicture, StatusPictureRedrawsWhatChanged) {
    const sb::Block block = ThemeBlock("Classic");
    pages::TSwitchStatusPicture status;
    EXPECT_TRUE(status.Update(Layout(0), block, 0, 2));
    EXPECT_FALSE(status.Update(Layout(0), block, 0, 2));
    EXPECT_TRUE(status.Update(Layout(0), block, 1, 2)) << "the fuel-state mark changed";
    EXPECT_TRUE(status.Update(Layout(0), block, 1, 3));
    status.ForceRedraw();
    EXPECT_TRUE(status.Update(Layout(0), block, 1, 3));
    // An RGB picture follows every block change, and only a change.
    EXPECT_TRUE(status.Update(Layout(1), block, 1, 3)) << "another layout";
    EXPECT_FALSE(status.Update(Layout(1), block, 1, 3));
    sb::Block changed = block;
    changed[sb::LevelColour(4, 2) + 1] ^= 0xFF;
    EXPECT_TRUE(status.Update(Layout(1), changed, 1, 3)) << "one LED's colour changed";
    EXPECT_FALSE(status.Update(Layout(1), changed, 1, 3));
    // A fixed picture does not show the block.
    EXPECT_TRUE(status.Update(Layout(0), changed, 1, 3));
    EXPECT_FALSE(status.Update(Layout(0), block, 1, 3));
}

// The exact comparison catches one LED that is not drawn.
TEST(SwitchPicture, ComparisonFailsForAMissingLed) {
    if (const char* v = std::getenv("HALVANE_UPDATE_REFERENCES"); v && *v && *v != '0')
        GTEST_SKIP() << "references are being written";
    QTemporaryDir dir;
    const gui_test::ReferenceFolders folders{dir.path().toStdString(), dir.path().toStdString()};
    sb::Block block = ThemeBlock("Classic");
    ASSERT_TRUE(OnWhite(pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, 5, 1))
                    .save(dir.path() + "/full.png"));
    EXPECT_TRUE(gui_test::MatchesReference(
        OnWhite(pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, 5, 1)), "full", folders, kExact));
    block[sb::LevelColour(4, 2) + 1] = 0;  // level 4, LED 3 off
    EXPECT_FALSE(gui_test::MatchesReference(
        OnWhite(pages::ComposeSwitchPicture(SwitchLayers::Small(), nullptr, &block, 5, 1)), "full", folders, kExact));
}

}  // namespace
