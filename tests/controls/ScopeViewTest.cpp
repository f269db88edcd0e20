// The oscilloscope view on screen: pictures, keys, the mouse and export.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <tuple>

#include "controls/Afr.h"
#include "controls/Scope.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/GuiHarness.h"
#include "gui_common/ReferenceImage.h"

namespace {

// Size of every record in this file. 600 such records fill 300 plot columns at the loaded zoom of
// 2.
constexpr int kViewRecord = 512;
constexpr int kRecords = 600;

// With displayFactor 0.01, the cursor reports a raw 500 as 5.00. The format "0.00" gives the
// labels two decimals.
wykres trace(int id, const char* name, int type, int offset, ui::TColor colour, const char* unit = "V") {
    wykres t;
    t.id = id;
    t.name = name;
    t.unit = unit;
    t.type = type;
    t.offset = offset;
    t.colour = colour;
    t.format = "0.00";
    t.displayFactor = 0.01;
    return t;
}

// A recording whose record k carries a slow wave at byte 20, a ramp word at
// 30-31 and the work mode in the mode byte.
std::vector<std::uint8_t> recording() {
    std::vector<std::uint8_t> bytes(std::size_t(kRecords) * kViewRecord, 0);
    for (int k = 0; k < kRecords; ++k) {
        std::uint8_t* r = &bytes[std::size_t(k) * kViewRecord];
        // The mode byte switches from 0 to 1 at record 300. The state band changes colour halfway,
        // and the cursor reports mode 1 for record 500.
        r[8] = std::uint8_t(k < 300 ? 0 : 1);
        // The wave stays within 28 to 228, so it fits in one byte without wrapping.
        r[20] = std::uint8_t(128 + 100 * std::sin(k / 40.0));
        const int word = k * 1;
        // The ramp word is stored low byte first at 30. Values up to 599 need the high byte at 31.
        r[30] = std::uint8_t(word);
        r[31] = std::uint8_t(word >> 8);
    }
    return bytes;
}

// The view is 640 x 320 and uses the harness font, so reference pictures render the same each
// time. The state band is trace index 0, so cursor reports 1 and 2 belong to Wave and Ramp.
struct ScopeFixture : ::testing::Test {
    void SetUp() override {
        scope.reset(new TScope);
        scope->setFont(gui_test::HarnessFont());
        scope->resize(640, 320);
        scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{kViewRecord});
        scope->AddTrace(trace(-1, "", -1, 8, ui::clBlack));
        scope->AddTrace(trace(1, "Wave", 10, 20, ui::Rgb(0, 0, 200)));
        scope->AddTrace(trace(2, "Ramp", 11, 30, ui::Rgb(200, 0, 0), "bar"));
    }
    // An ASSERT inside this helper ends only the helper, and the calling test goes on after a
    // failed load.
    void load() { ASSERT_TRUE(scope->LoadData(recording())); }
    // Plot column 0 is widget x 10. The plot is 490 columns wide, as the scrolling test shows.
    QPoint plot(int column, int y = 150) const { return QPoint(10 + column, y); }
    std::unique_ptr<TScope> scope;
};

// The mouse moves after each Redraw so that the cursor and its labels are part of the rendered
// picture. Removing marker B must change the picture, which shows that the reference contains both
// markers.
TEST_F(ScopeFixture, ALoadedRecordingWithMarkersAndCursor) {
    load();
    scope->MarkerA = 100;
    scope->MarkerB = 300;
    scope->Redraw();
    gui_test::MouseMove(scope.get(), plot(200), Qt::NoButton);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(scope.get()), "scope-loaded");
    scope->MarkerB = -1;  // one marker left out
    scope->Redraw();
    gui_test::MouseMove(scope.get(), plot(200), Qt::NoButton);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(scope.get()), "scope-loaded");
}

TEST_F(ScopeFixture, ALiveRecordingShowsItsNewestValuesInTheLabels) {
    const auto bytes = recording();
    // 200 live samples fill fewer columns than the view has, so nothing scrolls.
    for (int k = 0; k < 200; ++k) scope->AddSample(&bytes[std::size_t(k) * kViewRecord], false);
    scope->Redraw();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(scope.get()), "scope-live");
    // FindTrace returns a pointer the test can change. Hiding trace 1 must change the picture, so
    // the reference includes that trace.
    scope->FindTrace(1)->visible = false;  // one trace left out
    scope->Redraw();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(scope.get()), "scope-live");
}

// A loaded recording starts at zoom 2. Seven doublings reach 2 x 2^7 = 256, an eighth does
// nothing, and ten halvings stop at 1.
TEST_F(ScopeFixture, ZoomKeysDoubleAndHalveWithinTheirLimits) {
    load();
    EXPECT_EQ(scope->Zoom(), 2);
    for (int i = 0; i < 7; ++i) scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(scope->Zoom(), 256);
    scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(scope->Zoom(), 256);
    for (int i = 0; i < 10; ++i) scope->KeyCommand(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(scope->Zoom(), 1);
}

// Scroll counts columns back from the newest data. Each Left key adds 10, up to 600 records - 490
// columns = 110. At zoom 2 the 300 columns of data fit in the view, so Left does nothing.
TEST_F(ScopeFixture, ScrollingKeysMoveOnlyThroughARecordingLongerThanTheView) {
    load();  // 600 records, 490 columns
    scope->KeyCommand(Qt::Key_Down, Qt::NoModifier);  // zoom 1: the recording is longer than the view
    scope->KeyCommand(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(scope->Scroll, 10);
    for (int i = 0; i < 20; ++i) scope->KeyCommand(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(scope->Scroll, 600 - 490);  // no further back than the oldest record
    for (int i = 0; i < 20; ++i) scope->KeyCommand(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(scope->Scroll, 0);
    scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);  // zoom 2: 300 columns of data in 490
    scope->KeyCommand(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(scope->Scroll, 0);
}

// F6 and F7 set MarkerA and MarkerB to the cursor's widget x. For example, plot(470) lies at x
// 480, and MarkerA becomes 480.
TEST_F(ScopeFixture, MarkersSitAtTheCursorAndShowItsTime) {
    load();
    scope->KeyCommand(Qt::Key_Up, Qt::NoModifier);  // zoom 4
    std::vector<TScopeCursorReport> reports;
    gui_test::MouseMove(scope.get(), plot(470), Qt::NoButton);
    scope->KeyCommand(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(scope->MarkerA, 480);
    gui_test::MouseMove(scope.get(), plot(480), Qt::NoButton);
    scope->KeyCommand(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(scope->MarkerB, 490);
    // F7 redraws the view, and the cursor is put back where it was.
    EXPECT_EQ(scope->CursorPosition(), plot(480));  // the cursor comes back after the redraw
    // F8 clears both markers to -1, the same value the loaded-recording test uses for a marker
    // left out.
    scope->KeyCommand(Qt::Key_F8, Qt::NoModifier);
    EXPECT_EQ(scope->MarkerA, -1);
    EXPECT_EQ(scope->MarkerB, -1);
}

TEST_F(ScopeFixture, TheCursorReportsEveryTraceOfTheRecordUnderIt) {
    load();
    std::vector<TScopeCursorReport> reports;
    std::vector<int> records;
    scope->OnCursorReport = [&](const TScopeCursorReport& r) { reports.push_back(r); };
    scope->OnRecordReport = [&](int index, int size) {
        records.push_back(index);
        EXPECT_EQ(size, kViewRecord);
    };
    // 600 records at zoom 2 fill the last 300 of 490 columns: column c shows records (c - 190) x 2.
    gui_test::MouseMove(scope.get(), plot(190 + 250), Qt::NoButton);
    // Each move gives one report per trace, band included, plus one record report with the
    // record's index.
    ASSERT_EQ(reports.size(), 3u);
    ASSERT_EQ(records, std::vector<int>{500});
    EXPECT_EQ(reports[1].traceId, 1);
    // The reported value is the stored byte, truncated when the record was built, times the
    // display factor 0.01.
    EXPECT_NEAR(reports[1].value, int(128 + 100 * std::sin(500 / 40.0)) * 0.01, 1e-9);
    // The ramp word at record 500 is 500, which reports as 5.00. The mode is 1 because 500 >= 300.
    EXPECT_NEAR(reports[2].value, 500 * 0.01, 1e-9);
    EXPECT_EQ(reports[2].mode, 1);
    reports.clear();
    gui_test::MouseMove(scope.get(), plot(190), Qt::NoButton);  // record 0: every value 0
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& r : reports) EXPECT_EQ(r.value, 0) << r.traceId;
}

// The cursor label of the first combined trace shows the sum (the absolute
// gas pressure) in the label's unit, converted like every other label.
TEST_F(ScopeFixture, TheCombinedPressureLabelIsConvertedLikeTheOthers) {
    std::vector<std::uint8_t> bytes(std::size_t(kRecords) * kViewRecord, 0);
    for (int k = 0; k < kRecords; ++k) {
        // Both words are the same in every record, so any column inside the data gives the same
        // labels.
        bytes[std::size_t(k) * kViewRecord + 40] = 150;  // gas pressure 1.50 bar over the manifold
        bytes[std::size_t(k) * kViewRecord + 42] = 60;   // manifold 0.60 bar
    }
    scope->ClearTraces();
    for (const auto& [id, name, offset] : {std::tuple{3, "Pgas", 40}, std::tuple{4, "MAP", 42}}) {
        wykres t = trace(id, name, 11, offset, ui::Rgb(0, 0, 200), "psi");
        t.unitConversion = 27;
        scope->AddTrace(t);
    }
    // The first trace's label shows the sum of its word and the second trace's word, converted
    // like the other labels.
    scope->SetCombinedTraces(3, 4, true);
    ASSERT_TRUE(scope->LoadData(bytes));
    gui_test::MouseMove(scope.get(), plot(400), Qt::NoButton);
    // 2.10 bar = 30.46 psi; 0.60 bar = 8.70 psi.
    EXPECT_EQ(scope->CursorLabelTexts(), (std::vector<std::string>{"Pgas ABS = 30.46 [psi]", "MAP=8.70psi" + std::string(9, ' ')}));
}

// The record under the cursor goes to the owner for a loaded recording only,
// not for a paused live one.
TEST_F(ScopeFixture, TheRecordReportComesOnlyFromALoadedRecording) {
    std::vector<int> records;
    scope->OnRecordReport = [&](int index, int) { records.push_back(index); };
    const auto bytes = recording();
    for (int k = 0; k < kRecords; ++k) scope->AddSample(&bytes[std::size_t(k) * kViewRecord], false);
    scope->Paused = true;
    scope->Redraw();
    // The paused live recording is browsed without reports. After loading, the same kind of move
    // reports exactly once.
    gui_test::MouseMove(scope.get(), plot(300), Qt::NoButton);
    EXPECT_FALSE(scope->CursorLabelTexts().empty());  // the paused recording is browsed ...
    EXPECT_TRUE(records.empty());                     // ... but not reported
    load();
    gui_test::MouseMove(scope.get(), plot(300), Qt::NoButton);
    EXPECT_EQ(records.size(), 1u);
}

// At zoom 1, dragging 10 columns left scrolls 10 back. Dragging back to 5 columns from the press
// returns Scroll to 0. Presses at y 12 hit the strip, and the x position picks the scroll
// directly.
TEST_F(ScopeFixture, DraggingScrollsTenColumnsAtATimeAndTheStripJumps) {
    load();
    scope->KeyCommand(Qt::Key_Down, Qt::NoModifier);  // zoom 1
    gui_test::MousePress(scope.get(), plot(300), Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseMove(scope.get(), plot(290), Qt::LeftButton);
    EXPECT_EQ(scope->Scroll, 10);
    gui_test::MouseMove(scope.get(), plot(295), Qt::LeftButton);
    EXPECT_EQ(scope->Scroll, 0);
    gui_test::MouseRelease(scope.get(), plot(295), Qt::LeftButton, Qt::NoButton);
    gui_test::MousePress(scope.get(), QPoint(11, 12), Qt::LeftButton, Qt::LeftButton);  // the strip's left end
    EXPECT_EQ(scope->Scroll, 109);  // (1 - 1 / 490) x (600 - 490): the oldest data
    gui_test::MouseMove(scope.get(), QPoint(255, 12), Qt::LeftButton);
    // Widget x 255 is about half of the strip, giving half of 110.
    EXPECT_EQ(scope->Scroll, 55);  // half way
    gui_test::MouseRelease(scope.get(), QPoint(255, 12), Qt::LeftButton, Qt::NoButton);

    // While recording live the strip does nothing.
    auto live = std::make_unique<TScope>();
    live->resize(640, 320);
    live->StartRecording(TSamplePeriodMs{100}, TRecordSize{kViewRecord});
    const auto bytes = recording();
    for (int k = 0; k < kRecords; ++k) live->AddSample(&bytes[std::size_t(k) * kViewRecord], false);
    gui_test::MousePress(live.get(), QPoint(100, 12), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(live->Scroll, 0);
}

TEST_F(ScopeFixture, TheRightButtonMeasuresATimeSpanUntilTheNextRedraw) {
    load();
    // The right button measures the span between the press and the release. The mark is drawn only
    // on the rendered widget, and the next Redraw removes it.
    gui_test::MousePress(scope.get(), plot(300, 200), Qt::RightButton, Qt::RightButton);
    gui_test::MouseRelease(scope.get(), plot(350, 200), Qt::RightButton, Qt::NoButton);
    QImage picture = gui_test::Render(scope.get());
    EXPECT_EQ(picture.pixelColor(plot(325, 200)), QColor(0, 255, 0));  // 50 columns x 2 records x 0.1 s = 10 s
    scope->Redraw();
    picture = gui_test::Render(scope.get());
    EXPECT_NE(picture.pixelColor(plot(325, 200)), QColor(0, 255, 0));
}

TEST_F(ScopeFixture, AViewNarrowerThanItsFixedPartsDrawsNothing) {
    load();
    // None of these sizes leaves room for the plot. Redraw, mouse and keys must all run without
    // drawing, and pixel (0, 0) stays white.
    for (const QSize size : {QSize(150, 300), QSize(100, 50), QSize(640, 80), QSize(1, 1)}) {
        scope->resize(size);
        scope->Redraw();
        gui_test::MouseMove(scope.get(), QPoint(5, 5), Qt::NoButton);
        scope->KeyCommand(Qt::Key_Left, Qt::NoModifier);
        const QImage picture = gui_test::Render(scope.get());
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white)) << size.width() << "x" << size.height();
    }
}

TEST_F(ScopeFixture, PicturesAreSavedByTheirExtension) {
    load();
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* format;
    };
    // The file format comes from the extension, in any letter case: .JPG and .PNG are accepted.
    const Case saved[] = {{"a.bmp", "bmp"}, {"b.png", "png"}, {"c.jpeg", "jpeg"}, {"d.JPG", "jpeg"}, {"e.PNG", "png"}};
    for (const auto& c : saved) {
        const QString path = dir.filePath(c.name);
        std::string error;
        ASSERT_TRUE(scope->SavePicture(path.toStdString(), &error)) << c.name << ": " << error;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.read().size(), scope->Picture().size()) << c.name;
    }
    // JPEG at quality 90: the same bytes as the picture written at that quality.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QImageWriter writer(&expected, "JPEG");
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(scope->Picture()));
    QFile file(dir.filePath("c.jpeg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected.data());

    std::string error;
    // An unknown extension is refused with an error that lists .png as accepted, and no file is
    // written. A name without an extension is refused too.
    EXPECT_FALSE(scope->SavePicture(dir.filePath("f.gif").toStdString(), &error));
    EXPECT_NE(error.find(".png"), std::string::npos);
    EXPECT_FALSE(QFile::exists(dir.filePath("f.gif")));
    EXPECT_FALSE(scope->SavePicture(dir.filePath("nothing").toStdString(), &error));
}

// The default line runs from 7.35 at 0 V to 22.39 at 5 V, a slope of 3.008 per volt.
// RestoreDefaults brings back Voltage2 = 5 after the test changed it.
TEST(Afr, TwoPointsMakeTheLine) {
    TAfr afr;
    EXPECT_NEAR(afr.ToAfr(0), 7.35, 1e-12);
    EXPECT_NEAR(afr.ToAfr(5), 22.39, 1e-12);
    EXPECT_EQ(afr.Describe(), "0.01 [V] -> 0.03 [AFR]");
    afr.Voltage1 = afr.Voltage2 = 2;  // no voltage span: counted as 1, no division by zero
    EXPECT_TRUE(std::isfinite(afr.ToAfr(1)));
    afr.RestoreDefaults();
    EXPECT_EQ(afr.Voltage2, 5.0);
}

}  // namespace
