// The map chart's interaction beyond plain editing: double clicks (slider
// layout, following the controller's map cell), the live grid cursor, the
// repaint of column-burst frames, the hidden focus edit and the slow timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "controls/Wykres3D.h"
#include "gui_common/GuiEvents.h"
#include "model/Sterownik.h"
#include "platform/VirtualTime.h"
#include "ui/VclColor.h"

namespace {

constexpr int kW = 800, kH = 500;
const QColor kGridColour(160, 0, 0);  // the chart's default cursor colour

// Every rectangle the chart repaints on screen.
struct PaintSpy : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

int CountColour(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(model.images().settingValues), std::end(model.images().settingValues), 0);
        S(64) = 0, S(65) = 100, S(94) = 200, S(95) = 100;
        chart = std::make_unique<TWykres3D>();
        chart->Model = &model;
        chart->resize(kW, kH);
        chart->show();
    }
    std::uint8_t& S(int id) { return model.images().settingValues[id]; }
    // A live record as the model received it, after the model decoded it.
    void Feed(int speedWord, int load, int timeByte, int statusLength = 10, int cellColumn = 0, int cellRow = 0,
              int lambda = 0) {
        model.GetLiveParameter(1).rawValue = speedWord;
        model.GetLiveParameter(2).rawValue = load;
        model.GetLiveParameter(7).rawValue = lambda;
        record[7] = static_cast<std::uint8_t>(statusLength);
        record[15] = static_cast<std::uint8_t>(cellColumn);
        record[16] = static_cast<std::uint8_t>(cellRow);
        record[17] = static_cast<std::uint8_t>(timeByte);
        chart->FeedLiveFrame(record.data());
    }

    TSterownik model;
    std::unique_ptr<TWykres3D> chart;
    std::array<std::uint8_t, 512> record{};
};

TEST_F(InteractionTest, DoubleClickOnASliderCyclesTheirLayout) {
    S(63) = 1;
    S(56) = 128;
    S(118) = 8;  // the idle slider is available
    chart->SetViewMode(mvBars);
    const auto& m = chart->MultiplierSlider();
    const auto& idle = chart->IdleSlider();
    const auto& L = chart->CurrentLayout();
    struct Step {
        int mode, multiplierX, idleX, plotLeft, plotWidth;
    };
    const int plotHeight = static_cast<int>(kH - 62.5 - kH / 12);
    const Step steps[] = {
        {1, kW - 38, kW - 38, 143, kW - 178 - 68},                    // stacked at the right
        {2, 143 + (kW - 178) - 34, 143 + 36, 143, kW - 178},          // inside the plot
        {0, kW - 38, 152, 143 + 68, kW - 178 - 136},                  // both sides
    };
    EXPECT_EQ(chart->SliderLayout(), 0);
    for (const Step& s : steps) {
        gui_test::MouseDoubleClick(chart.get(), QPoint(idle.centerX + 30, idle.trackBottom - idle.trackLength / 2));
        EXPECT_EQ(chart->SliderLayout(), s.mode);
        EXPECT_EQ(m.centerX, s.multiplierX) << s.mode;
        EXPECT_EQ(idle.centerX, s.idleX) << s.mode;
        EXPECT_EQ(L.plotLeft, s.plotLeft) << s.mode;
        EXPECT_EQ(L.plotWidth, s.plotWidth) << s.mode;
        EXPECT_EQ(L.plotHeight, plotHeight);
    }
    // Beside the slider frame, or on the plot, a double click changes nothing.
    gui_test::MouseDoubleClick(chart.get(), QPoint(idle.centerX + 36, idle.trackBottom - 10));
    gui_test::MouseDoubleClick(chart.get(), QPoint(L.plotLeft + L.plotWidth / 2, L.baseline - 20));
    EXPECT_EQ(chart->SliderLayout(), 0);
}

TEST_F(InteractionTest, ClickOnTheCurveInTheBoxSelectsItsPoint) {
    S(66) = 60, S(67) = 110;  // point 1
    S(68) = 120, S(69) = 95;  // point 2
    chart->SetViewMode(mv3DMap);
    struct Case {
        int turn;
        bool alongTime;  // turn 46 and above: time along the time axis, multiplier up the load axis
    };
    for (const Case c : {Case{25, false}, Case{60, true}}) {
        chart->SetRotation(80, c.turn);
        const auto at = [&](int x, int y) {
            const double T = chart->TimeRange();
            const auto& pr = chart->CurrentLayout().projection;
            const auto s = c.alongTime ? mapchart::Project(pr, x - T / 2, 0.4 * y - 50, -128)
                                       : mapchart::Project(pr, T * y / 255 - T / 2, 50 - 100 / T * x, -128);
            return QPoint(s.x, s.y);
        };
        gui_test::Click(chart.get(), at(120, 95) + QPoint(4, -5));
        EXPECT_EQ(chart->SelectedMultiplierPoint(), 2) << c.turn;
        gui_test::Click(chart.get(), at(60, 110) + QPoint(-3, 3));
        EXPECT_EQ(chart->SelectedMultiplierPoint(), 1) << c.turn;
        gui_test::Click(chart.get(), at(60, 110) + QPoint(7, 0));
        EXPECT_EQ(chart->SelectedMultiplierPoint(), -1) << c.turn;
    }
}

TEST_F(InteractionTest, DoubleClickInTheMapGridTogglesCursorFollowing) {
    chart->SetViewMode(mvTable);
    Feed(320, 50, 100);  // the cross at 3200 RPM, 50 % load
    const auto& L = chart->CurrentLayout();
    const QRect grid(L.gridLeft, L.gridBottom - 26 * L.cellHeight, 21 * L.cellWidth, 26 * L.cellHeight);
    ASSERT_GT(CountColour(chart->Frame(), grid, kGridColour), 0);
    struct Case {
        QPoint at;
        bool follows;
    };
    const Case cases[] = {
        {{L.gridLeft + 5 * L.cellWidth, L.gridBottom - 5 * L.cellHeight}, true},
        {{L.gridLeft + 5 * L.cellWidth, L.gridBottom - 5 * L.cellHeight}, false},
        {{L.gridLeft + L.cellWidth / 2, L.gridBottom - 5 * L.cellHeight}, false},       // row headings
        {{L.gridLeft + 5 * L.cellWidth, L.gridBottom - 25 * L.cellHeight - 2}, false},  // column headings
        {{L.gridLeft + 20 * L.cellWidth + 2, L.gridBottom - 2}, true},                  // the last cell
    };
    for (const Case& c : cases) {
        gui_test::MouseDoubleClick(chart.get(), c.at);
        EXPECT_EQ(chart->CursorFollow(), c.follows) << c.at.x() << "," << c.at.y();
    }
    // While following, the grid shows no cross.
    EXPECT_EQ(CountColour(chart->Frame(), grid, kGridColour), 0);
}

TEST_F(InteractionTest, FollowedCellComesFromTheLiveRecord) {
    chart->SetViewMode(mvCorrection);  // the RPM correction grid
    ASSERT_TRUE(chart->Series(TWykres3D::bRpmCorrection).state);
    chart->ToggleCursorFollow();
    struct Case {
        int pro, statusLength, column, row, timeByte;
        int expectColumn, expectRow, expectShown;
    };
    const Case cases[] = {
        {0, 10, 3, 7, 80, 3, 7, 10},   // Standard: the row shown is the time class / 8
        {1, 10, 4, 9, 80, 4, 9, 9},    // PRO: the controller's row itself
        {1, 8, 6, 6, 80, 4, 9, 9},     // a status block of 8 bytes holds no cell: kept
        {1, 9, 19, 24, 0, 19, 24, 24},
    };
    for (const Case& c : cases) {
        S(63) = static_cast<std::uint8_t>(c.pro);
        Feed(100, 20, c.timeByte, c.statusLength, c.column, c.row);
        const auto& g = chart->LiveGridCursor();
        EXPECT_EQ(g.column, c.expectColumn) << c.column;
        EXPECT_EQ(g.row, c.expectRow) << c.row;
        EXPECT_EQ(g.rowShown, c.expectShown) << c.row;
    }
    // The space key's sync puts the grid's selection on that cell (rows count from the top).
    chart->SyncGridCursor();
    EXPECT_EQ(chart->RpmSelection().left, 20);
    EXPECT_EQ(chart->RpmSelection().right, 20);
    EXPECT_EQ(chart->RpmSelection().top, 1);
    EXPECT_EQ(chart->RpmSelection().bottom, 1);
    // The followed cell is filled with the cursor colour (Table is on: the
    // grid takes the lower half).
    const int cw = (kW - 122) / 21, ch = (kH - 8) / 26 / 2, top = kH / 2 + 4;
    const QPoint corner(118 + 20 * cw + 2, top + 1 * ch + 2);
    EXPECT_EQ(chart->Frame().pixelColor(corner), kGridColour);
    // A cell outside the map is remembered but neither drawn nor synced.
    Feed(100, 20, 0, 10, 25, 3);
    EXPECT_EQ(chart->LiveGridCursor().column, 25);
    chart->SyncGridCursor();
    EXPECT_EQ(chart->RpmSelection().left, 20);
    EXPECT_NE(chart->Frame().pixelColor(corner), kGridColour);
}

TEST_F(InteractionTest, ColumnBurstFramesRepaintOnlyTheLambdaStrip) {
    PaintSpy spy;
    chart->installEventFilter(&spy);
    chart->SetViewMode(mv2DMap);
    const int S = kH / 12;
    const QRect strip(0, kH - S, kW, S);
    const auto paintedAfter = [&](auto feed) {
        QApplication::processEvents();
        spy.rects.clear();
        feed();
        QApplication::processEvents();
        QRect all;
        for (const QRect& r : spy.rects) all |= r;
        return all;
    };
    // Sensor block of 32 bytes at 18, injection times of 16 at 51, OBD of 5 at 68: the map-row block at 74.
    record[18] = 32, record[51] = 16, record[68] = 5;
    const auto feedRowBlock = [&](int length, int lambda) {
        record[74] = static_cast<std::uint8_t>(length);
        Feed(200, 40, 90, 10, 0, 0, lambda);
    };
    EXPECT_EQ(paintedAfter([&] { feedRowBlock(0, 100); }), chart->rect());  // the cursor moved
    const QImage before = chart->Frame();
    EXPECT_EQ(paintedAfter([&] { feedRowBlock(27, 180); }), strip);
    const QImage after = chart->Frame();
    EXPECT_EQ(before.copy(0, 0, kW, kH - S), after.copy(0, 0, kW, kH - S));
    EXPECT_NE(before.copy(strip), after.copy(strip));
    EXPECT_EQ(paintedAfter([&] { feedRowBlock(26, 180); }), chart->rect());
    // A column-burst frame that also moves the cursor repaints everything.
    record[74] = 27;
    EXPECT_EQ(paintedAfter([&] { Feed(300, 40, 90, 10, 0, 0, 180); }), chart->rect());
    // Lengths that run past the record: an ordinary frame, no read beyond it.
    record[7] = 255, record[263] = 255;
    EXPECT_EQ(paintedAfter([&] { chart->FeedLiveFrame(record.data()); }), chart->rect());
}

// Rows of an area in which the cursor colour runs across more than half of
// it: the horizontal lines of the live crosses.
int CrossRows(const QImage& image, QRect area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        rows += CountColour(image, QRect(area.left(), y, area.width(), 1), kGridColour) > area.width() / 2;
    return rows;
}

// The RPM correction grid shows one live cross, where the last frame puts
// it (the time class in Standard), and none while it follows the
// controller's cell; the table and OBD grids mark the followed cell.
TEST_F(InteractionTest, OneLiveCrossAndTheFollowedCellInEveryGrid) {
    chart->SetViewMode(mvCorrection);  // Table on: the RPM grid takes the lower half
    const int cw = (kW - 122) / 21, ch = (kH - 8) / 26 / 2, top = kH / 2 + 4;
    const QRect rpmGrid(118 + cw, top + ch, 20 * cw, 25 * ch);
    for (const auto& [load, time] : {std::pair{80, 40}, std::pair{30, 160}, std::pair{30, 120}}) {
        SCOPED_TRACE(time);
        Feed(300, load, time);
        EXPECT_EQ(CrossRows(chart->Frame(), rpmGrid), 2);  // one line, 2 pixels wide
        const int row = time / 8;                           // the time class of the row
        const int y = top + 26 * ch - std::clamp(row * 4, 1, 99) * ch * 25 / 100;
        EXPECT_EQ(CountColour(chart->Frame(), QRect(rpmGrid.left(), y, rpmGrid.width(), 1), kGridColour), rpmGrid.width());
    }
    chart->ToggleCursorFollow();
    Feed(300, 30, 120, 10, 3, 7);
    EXPECT_EQ(CrossRows(chart->Frame(), rpmGrid), 0);

    S(63) = 1;  // PRO: the row shown is the controller's row
    for (const int view : {mvTable, mvObd}) {
        SCOPED_TRACE(view);
        chart->SetViewMode(view);
        Feed(300, 30, 120, 10, 5, 12);
        ASSERT_TRUE(chart->CursorFollow());
        const auto& L = chart->CurrentLayout();
        const QRect cell(L.gridLeft + L.cellWidth * 6 + 1, L.gridBottom - L.cellHeight * 13 + 1, L.cellWidth - 2, L.cellHeight - 2);
        EXPECT_EQ(CountColour(chart->Frame(), cell, kGridColour), cell.width() * cell.height());
        const QRect other = cell.translated(L.cellWidth, 0);
        EXPECT_EQ(CountColour(chart->Frame(), other, kGridColour), 0);
    }
}

// The position control of the 3-D view: a press aims the turn and tilt, and
// so does the mouse moved with the left button held inside it.
TEST_F(InteractionTest, DraggingInThePositionControlTurnsAndTiltsTheBox) {
    chart->SetViewMode(mv3DMap);
    chart->SetRotation(60, 70);
    gui_test::MousePress(chart.get(), QPoint(kW - 30, 31), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(chart->TiltTarget(), 112 - 2 * 31);
    EXPECT_EQ(chart->TurnTarget(), 2 * -30 + 110);
    gui_test::MouseMove(chart.get(), QPoint(kW - 50, 15), Qt::LeftButton);
    EXPECT_EQ(chart->TiltTarget(), 82);
    EXPECT_EQ(chart->TurnTarget(), 10);
    gui_test::MouseMove(chart.get(), QPoint(kW - 34, 40), Qt::LeftButton);  // turn 42: just beside the side view
    EXPECT_EQ(chart->TiltTarget(), 32);
    EXPECT_EQ(chart->TurnTarget(), 39);
    gui_test::MouseMove(chart.get(), QPoint(kW - 100, 30), Qt::LeftButton);  // outside the control
    EXPECT_EQ(chart->TurnTarget(), 39);
    gui_test::MouseRelease(chart.get(), QPoint(kW - 100, 30), Qt::LeftButton, Qt::NoButton);
    gui_test::MouseMove(chart.get(), QPoint(kW - 10, 50), Qt::NoButton);  // no button held
    EXPECT_EQ(chart->TiltTarget(), 32);
    EXPECT_EQ(chart->TurnTarget(), 39);
}

// A chart on a window, as on the main window's map tab: it takes the keys
// through its hidden focus edit, created by the slow timer or a click.
// The RPM correction grid's own arrow keys: Shift grows the selection from
// where it started (also past the start, to the other side), a plain arrow
// collapses it onto the moved corner, the edges hold, and the edit keys
// then act on exactly the cells so selected.
TEST_F(InteractionTest, ShiftArrowsExtendTheRpmGridSelection) {
    chart->SetViewMode(mvCorrection);
    ASSERT_TRUE(chart->Series(TWykres3D::bRpmCorrection).state);
    constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {kRight, shift, 5, 10, 6, 10},
        {kDown, shift, 5, 10, 6, 11},
        {kLeft, shift, 5, 10, 5, 11},
        {kLeft, shift, 4, 10, 5, 11},  // past the start: grows to the left
        {kUp, shift, 4, 10, 5, 10},
        {kUp, shift, 4, 9, 5, 10},
        {kLeft, Qt::ControlModifier, 4, 9, 5, 10},  // not a grid key
        {kRight, Qt::NoModifier, 5, 9, 5, 9},       // collapses onto the moved corner
        {kDown, shift, 5, 9, 5, 10},
    };
    std::fill(std::begin(model.images().correctionMap1), std::end(model.images().correctionMap1), 100);
    chart->SelectCells(5, 10, 10, 5);
    for (const Case& c : cases) {
        int key = c.key;
        chart->HandleKey(key, c.mods);
        const auto& g = chart->RpmSelection();
        EXPECT_EQ((std::array{g.left, g.top, g.right, g.bottom}), (std::array{c.left, c.top, c.right, c.bottom}))
            << &c - cases;
    }
    // Ctrl + Up raises the two selected cells only: column 5, rows 9 and 10
    // (map column 4, load rows 16 and 15).
    int key = kUp;
    chart->HandleKey(key, Qt::ControlModifier);
    const std::uint8_t* map = model.images().correctionMap1;
    int raised = 0;
    for (int i = 0; i < 20 * 32; ++i) raised += map[i] != 100;
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(map[4 * mapchart::kMapStride + 16], 101);
    EXPECT_EQ(map[4 * mapchart::kMapStride + 15], 101);
    // The corners stay inside the grid.
    chart->SelectCells(20, 1, 1, 20);
    for (int k : {kRight, kUp}) {
        key = k;
        chart->HandleKey(key, shift);
    }
    const auto& g = chart->RpmSelection();
    EXPECT_EQ((std::array{g.left, g.top, g.right, g.bottom}), (std::array{20, 1, 20, 1}));
}

class FocusedChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::fill(std::begin(model.images().settingValues), std::end(model.images().settingValues), 0);
        S(64) = 0, S(65) = 100, S(94) = 200, S(95) = 100;
        window.resize(kW + 100, kH);
        other = new QLineEdit(&window);
        other->setGeometry(kW, 0, 100, 20);
        chart = new TWykres3D(&window);
        chart->Model = &model;
        chart->setGeometry(0, 0, kW, kH);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    std::uint8_t& S(int id) { return model.images().settingValues[id]; }
    QLineEdit* FocusEdit() { return window.findChild<QLineEdit*>("mapChartFocus"); }
    void Key(int key) { chart->HandleKey(key, Qt::NoModifier); }

    platform::ScopedVirtualTime vt;  // before the chart: its slow timer runs on it
    TSterownik model;
    QWidget window;
    QLineEdit* other = nullptr;
    TWykres3D* chart = nullptr;
};

TEST_F(FocusedChartTest, SlowTimerAnalysesEveryThirdTick) {
    chart->SetViewMode(mvBars);
    auto& petrol = model.images().petrolMap;
    petrol[5 * 32 + 0] = 60;  // row 0 holds no time above 5 ms: the analysis clears it
    EXPECT_EQ(FocusEdit(), nullptr);
    vt.time.advanceMs(2999);  // ticks at 2.0 s and 2.5 s
    EXPECT_EQ(petrol[5 * 32 + 0], 60);
    EXPECT_EQ(FocusEdit(), nullptr);
    vt.time.advanceMs(1);
    EXPECT_EQ(petrol[5 * 32 + 0], 0);
    ASSERT_NE(FocusEdit(), nullptr);
    EXPECT_EQ(FocusEdit()->size(), QSize(1, 1));
    petrol[5 * 32 + 0] = 70;
    vt.time.advanceMs(1499);
    EXPECT_EQ(petrol[5 * 32 + 0], 70);
    vt.time.advanceMs(1);
    EXPECT_EQ(petrol[5 * 32 + 0], 0);
}

TEST_F(FocusedChartTest, KeysCountOnlyWhileTheFocusEditHasTheFocus) {
    chart->SetViewMode(mvBars);
    const auto& L = chart->CurrentLayout();
    gui_test::Click(chart, QPoint(L.plotLeft + 10, L.baseline - 10));
    ASSERT_NE(FocusEdit(), nullptr);
    EXPECT_TRUE(FocusEdit()->hasFocus());
    EXPECT_TRUE(chart->CanFocusChart());
    other->setFocus();
    ASSERT_FALSE(FocusEdit()->hasFocus());
    Key(45);  // Insert
    EXPECT_EQ(S(66), 0);
    chart->FocusChart();
    EXPECT_TRUE(FocusEdit()->hasFocus());
    Key(45);
    EXPECT_EQ(S(66), 100);
    // A hidden chart takes no keys.
    chart->hide();
    S(67) = 90;
    Key(38);
    EXPECT_EQ(S(67), 90);
}

// The keys typed while the chart's focus edit has the focus are the chart's: the
// curve and grid keys edit (nothing while read-only), other keys go on to the edit.
TEST_F(FocusedChartTest, KeysTypedIntoTheFocusEditReachTheChart) {
    chart->SetViewMode(mvBars);
    const auto& L = chart->CurrentLayout();
    gui_test::Click(chart, QPoint(L.plotLeft + 10, L.baseline - 10));
    ASSERT_TRUE(FocusEdit()->hasFocus());
    chart->SetReadOnly(true);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Insert);
    EXPECT_EQ(S(66), 0);
    chart->SetReadOnly(false);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Insert);
    EXPECT_EQ(S(66), 100);
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 1);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Up);
    EXPECT_EQ(S(67), 101);
    gui_test::KeyPress(FocusEdit(), Qt::Key_PageUp);
    EXPECT_EQ(chart->SelectedMultiplierPoint(), 0);

    // The grid: Ctrl + Up raises the selected cell.
    chart->SetViewMode(mvCorrection);
    std::fill(std::begin(model.images().correctionMap1), std::end(model.images().correctionMap1), 100);
    chart->SelectCells(3, 25, 25, 3);  // map column 2, load row 0
    chart->FocusChart();
    chart->SetReadOnly(true);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(model.images().correctionMap1[2 * 32 + 0], 100);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Left);  // moving the selection is looking
    EXPECT_EQ(chart->RpmSelection().left, 2);
    chart->SetReadOnly(false);
    gui_test::KeyPress(FocusEdit(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(model.images().correctionMap1[1 * 32 + 0], 101);
}

TEST_F(FocusedChartTest, ASelectionLeftOnAnEmptyPointMovesToAPointThatIsThere) {
    // Otherwise Up would make the empty point anew at x 0 and write a
    // multiplier table that starts far too low.
    struct Case {
        const char* name;
        int algorithm;  // setting 63
        int settled;
    } cases[] = {{"Standard", 0, 0}, {"PRO", 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S(63) = 0;
        S(70) = 50, S(71) = 120;  // point 3
        chart->SetViewMode(mvBars);
        const auto& L = chart->CurrentLayout();
        gui_test::Click(chart, QPoint(L.plotLeft + 10, L.baseline - 10));
        for (int i = 0; i < 3 && chart->SelectedMultiplierPoint() != 3; ++i) Key(34);  // Page Down
        ASSERT_EQ(chart->SelectedMultiplierPoint(), 3);
        // The settings are read again: point 3 is gone.
        S(70) = 0, S(71) = 0;
        S(63) = std::uint8_t(c.algorithm);
        chart->Render();
        EXPECT_EQ(chart->SelectedMultiplierPoint(), c.settled);
        if (c.algorithm == 0) {
            Key(38);  // Up
            EXPECT_EQ(S(71), 0);
            EXPECT_EQ(S(65), 101);
        }
    }
}

// The same with the key coming before any frame is drawn: the chart reads the curve as it is.
TEST_F(FocusedChartTest, AKeyBeforeTheNextFrameActsOnAPointThatIsThere) {
    struct Case {
        const char* name;
        int key;
        int selected;               // the selection after the key
        std::pair<int, int> first;  // point 0 after the key
        bool writes;                // the key writes the curve and its table
    } cases[] = {
        {"Up raises point 0", Qt::Key_Up, 0, {0, 101}, true},
        {"Down lowers point 0", Qt::Key_Down, 0, {0, 99}, true},
        {"Page Down selects the end point", Qt::Key_PageDown, 15, {0, 100}, false},
        {"Insert adds the point halfway", Qt::Key_Insert, 1, {0, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S(63) = 0;
        S(64) = 0, S(65) = 100;  // point 0
        S(66) = 0, S(67) = 0;    // point 1 not set
        S(70) = 50, S(71) = 120;  // point 3
        chart->SetViewMode(mvBars);
        chart->Render();
        const auto& L = chart->CurrentLayout();
        gui_test::Click(chart, QPoint(L.plotLeft + 10, L.baseline - 10));
        for (int i = 0; i < 3 && chart->SelectedMultiplierPoint() != 3; ++i) Key(34);  // Page Down
        ASSERT_EQ(chart->SelectedMultiplierPoint(), 3);
        // The settings are read again and the key comes before the chart draws: point 3 is gone.
        S(70) = 0, S(71) = 0;
        gui_test::KeyPress(FocusEdit(), c.key);
        EXPECT_EQ(chart->SelectedMultiplierPoint(), c.selected);
        EXPECT_EQ(std::make_pair(int(S(64)), int(S(65))), c.first);
        EXPECT_EQ(S(71), 0) << "the empty point is not made anew";
        // The table starts where the curve does, not at 1.
        if (c.writes) {
            EXPECT_EQ(model.images().multiplierTable[0], S(65));
        }
    }
}

}  // namespace
