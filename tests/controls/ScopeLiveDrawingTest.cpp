// The live oscilloscope draws per sample only what the sample changes; its
// picture must stay, after every sample, the picture a full redraw of the
// same state gives, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/Scope.h"
#include "gui_common/GuiHarness.h"
#include "gui_common/ReferenceImage.h"

namespace {

constexpr int kRecordSize = 64;
constexpr int kModeByte = 8, kStateByte = 12;  // the two state bands' bytes
constexpr int kWaveA = 20, kWaveB = 21, kSteady = 22, kSigned = 23;

wykres liveTrace(int id, int type, int offset, ui::TColor colour, double gain = 1, int position = 0) {
    wykres t;
    t.id = id;
    t.name = id < 0 ? "" : "T" + std::to_string(id);
    t.unit = "V";
    t.type = type;
    t.offset = offset;
    t.colour = colour;
    t.gain = gain;
    t.verticalPosition = position;
    t.format = "0.0";
    return t;
}

// Record k: two fast waves that cross each other and the other traces' zero
// lines, a value that holds for a while (labels that do not change), a signed
// swing below the zero line, and both bands changing colour now and then.
std::vector<std::uint8_t> record(int k) {
    std::vector<std::uint8_t> r(kRecordSize, 0);
    r[kModeByte] = std::uint8_t((k / 37) % 4 | ((k / 53) % 2 ? 0x80 : 0));
    r[kStateByte] = std::uint8_t((k / 29) % 2 ? 0x20 : 0);
    r[kWaveA] = std::uint8_t(128 + 127 * std::sin(k / 6.0));
    r[kWaveB] = std::uint8_t(128 + 127 * std::sin(k / 4.0 + 2));
    r[kSteady] = std::uint8_t(40 + 20 * ((k / 45) % 3));
    r[kSigned] = std::uint8_t(128 + 100 * std::sin(k / 9.0));
    return r;
}

// The differing pixels of two pictures of one size: how many, and the first few.
std::string differences(const QImage& actual, const QImage& expected) {
    std::string text;
    int count = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && ++count <= 8)
                text += " (" + std::to_string(x) + "," + std::to_string(y) + " " + QString::number(actual.pixel(x, y), 16).toStdString() + " not " + QString::number(expected.pixel(x, y), 16).toStdString() + ")";
    return " " + std::to_string(count) + " pixels differ, at" + text;
}

struct LiveCase {
    const char* name;
    TScopeLayout layout;
    int zoom;
    bool zeroLines;
    bool bands;
    int samples;
};

struct ScopeLiveDrawing : ::testing::TestWithParam<LiveCase> {};

std::unique_ptr<TScope> liveScope(const LiveCase& c, bool drawWhole) {
    auto scope = std::make_unique<TScope>();
    scope->DrawWhole = drawWhole;
    scope->setFont(gui_test::HarnessFont());
    scope->resize(420, 260);  // 270 columns: the recording runs past the view's width
    scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecordSize});
    if (c.bands) {
        scope->AddTrace(liveTrace(-1, -1, kModeByte, ui::clBlack));
        scope->AddTrace(liveTrace(-2, -2, kStateByte, ui::clBlack));
    }
    scope->AddTrace(liveTrace(1, 10, kWaveA, ui::Rgb(0, 0, 200), 2, 30));
    scope->AddTrace(liveTrace(2, 10, kWaveB, ui::Rgb(200, 0, 0), 2, 45));
    scope->AddTrace(liveTrace(3, 10, kSteady, ui::Rgb(0, 150, 0), 1, 45));  // in the manual layout on the zero line before
    scope->AddTrace(liveTrace(4, -3, kSigned, ui::Rgb(150, 0, 150), 3, 70));
    switch (c.layout) {
        case TScopeLayout::Manual: scope->SetLayoutManual(); break;
        case TScopeLayout::Automatic: scope->SetLayoutAuto(); break;
        case TScopeLayout::AllInOne: scope->SetLayoutAllInOne(); break;
    }
    scope->SetZeroLines(c.zeroLines);
    while (scope->Zoom() < c.zoom) scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);
    return scope;
}

// Two views get the same calls; one draws every redraw whole. (The full
// redraw's picture depends on what was decoded before it: the columns before
// the first record take the band colour decoded last; so the reference is a
// view with the same history, not a fresh one.)
TEST_P(ScopeLiveDrawing, EverySampleLeavesTheFullRedrawsPicture) {
    const LiveCase& c = GetParam();
    const auto scope = liveScope(c, false);
    const auto whole = liveScope(c, true);
    ASSERT_EQ(scope->Zoom(), c.zoom);
    int mismatches = 0;
    for (int k = 0; k < c.samples && mismatches < 3; ++k) {
        scope->AddSample(record(k).data(), true);
        whole->AddSample(record(k).data(), true);
        if (scope->Picture() != whole->Picture()) {
            ++mismatches;
            ADD_FAILURE() << c.name << ": the picture after sample " << k << " is not the full redraw's:"
                          << differences(scope->Picture(), whole->Picture());
        }
    }
    EXPECT_TRUE(gui_test::Render(scope.get()) == gui_test::Render(whole.get())) << c.name << ": the widget shows its picture";
    // Nearly every redraw (one per zoom samples) drew only what changed.
    EXPECT_GT(scope->PartialRedraws(), c.samples / c.zoom * 3 / 4) << c.name;
    EXPECT_EQ(whole->PartialRedraws(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutsZoomsAndTraces, ScopeLiveDrawing,
    ::testing::Values(LiveCase{"automatic", TScopeLayout::Automatic, 1, true, true, 420},
                      LiveCase{"automaticZoom2", TScopeLayout::Automatic, 2, true, true, 700},
                      LiveCase{"automaticZoom4", TScopeLayout::Automatic, 4, true, true, 1240},
                      LiveCase{"manual", TScopeLayout::Manual, 1, true, true, 420},
                      LiveCase{"manualZoom2", TScopeLayout::Manual, 2, true, false, 700},
                      LiveCase{"allInOne", TScopeLayout::AllInOne, 1, true, true, 420},
                      LiveCase{"noZeroLines", TScopeLayout::Automatic, 1, false, true, 420}),
    [](const ::testing::TestParamInfo<LiveCase>& param) { return std::string(param.param.name); });

}  // namespace
