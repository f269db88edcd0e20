// The map chart against the simulated controller: edits made with forwarded
// keys and mouse clicks reach the controller's memory through the model,
// the way the main window's command handler writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <QColor>

#include "controls/Wykres3D.h"
#include "gui_common/GuiEvents.h"
#include "model/ImageReads.h"
#include "model/Writers.h"
#include "session/InProcessFixture.h"
#include "sim/Controller.h"

namespace {

struct ChartSession : InProcessSession {
    std::unique_ptr<TWykres3D> chart{new TWykres3D};

    ChartSession() {
        chart->Model = &model;
        chart->OnCommand = TMapCommandEvent(this, &ChartSession::OnCommand);
        chart->resize(800, 500);
        chart->show();
    }
    // The writes the main window makes for the chart's commands.
    bool OnCommand(TWykres3D*, int command, int p1, int p2) {
        switch (command) {
        case mcWriteSettings: return model.WriteSettings(p1, p2);
        case mcWriteMultiplierTable: return model.WriteMultiplierTable();
        case mcWriteCurveTable: return model.WriteCurvePage(p1);
        case mcCurveSelected: return model.ReadArea9Page(p1);
        case mcWriteRpmCorrection1: return model.WriteCorrectionMap1(unsigned(p1), unsigned(p2));
        default: return true;
        }
    }
    const sim::Bytes& Area(unsigned area) { return bus.master().memory().area(area); }
    void Key(int key, Qt::KeyboardModifiers shift = Qt::NoModifier) { chart->HandleKey(key, shift); }
};

TEST_F(ChartSession, EditsReachTheControllerMemory) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(RunUntil([&] { return model.IsLive(); }));
    auto& s = model.images().settingValues;

    // Multiplier curve (Standard): Insert adds point 1 halfway between the ends.
    s[63] = 0;
    s[118] = s[119] = 0;
    chart->SetViewMode(mvBars);
    Key(45);
    const int x1 = s[66], y1 = s[67];
    ASSERT_EQ(x1, 100);
    ASSERT_TRUE(RunUntil([&] { return Area(8)[66] == x1 && Area(8)[67] == y1; }));
    EXPECT_TRUE(RunUntil([&] { return std::equal(Area(11).begin(), Area(11).begin() + 256, model.images().multiplierTable); }));

    // Gas pressure correction: a right click adds a point, Up raises it.
    s[117] = 20;
    s[119] = 8;
    chart->SetViewMode(mvCorrection);
    chart->ClickButton(TWykres3D::bGasPressure);
    // Its page read, as the maps page asks for the curve selected: the page the edit writes back.
    ASSERT_TRUE(RunUntil([&] {
        return Area(8)[129] == 128 && Area(8)[143] == 128 &&
               model.CanWrite(model::TWriter::CurveTable, model::CurvePage(0));
    }));
    chart->Render();
    const TWykres3D::Layout& L = chart->CurrentLayout();
    gui_test::MousePress(chart.get(), QPoint(L.plotLeft + L.plotWidth / 2, L.baseline - L.plotHeight / 2), Qt::RightButton,
                         Qt::RightButton);
    ASSERT_EQ(chart->SelectedCorrectionPoint(), 1);
    Key(38);
    const int cx = s[130], cy = s[131];
    EXPECT_EQ(cy, 129);
    EXPECT_TRUE(RunUntil([&] { return Area(8)[130] == cx && Area(8)[131] == cy; }));
    // The gas pressure curve's table is page 0 of the curve tables, rebuilt from the raised point.
    const std::uint8_t* table = model.images().curveWorkPage;
    ASSERT_EQ(table[cx], cy);
    EXPECT_TRUE(RunUntil([&] { return Area(9).size() >= 256 && std::equal(table, table + 256, Area(9).begin()); }));

    // RPM correction map: Ctrl + Up on one selected cell.
    chart->ClickButton(TWykres3D::bRpmCorrection);
    chart->SelectCells(4, 20, 20, 4);  // map column 3, load row 5
    Key(38, Qt::ControlModifier);
    ASSERT_EQ(model.images().correctionMap1[3 * 32 + 5], 101);
    EXPECT_TRUE(RunUntil([&] { return Area(10).size() > 80 && Area(10)[3 * 25 + 5] == 101; }));
}

// Live frames as the main window hands them on: the map columns the
// controller sends in them (a collected petrol column, an OBD column) reach
// the chart's pictures at the frames that follow, without any input.
struct LiveChartSession : ChartSession {
    LiveChartSession() { model.SetEventHandler(TControllerEventHandler(this, &LiveChartSession::OnModelEvent)); }
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceLiveFrame && length >= 512) chart->FeedLiveFrame(static_cast<const std::uint8_t*>(data));
    }
    // Pixels of a grid cell that are not white: its status hatch.
    int Marked(int column, int row) {
        const TWykres3D::Layout& L = chart->CurrentLayout();
        const QRect cell(L.gridLeft + L.cellWidth * (column + 1) + 1, L.gridBottom - L.cellHeight * (row + 1) + 1,
                         L.cellWidth - 2, L.cellHeight - 2);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) n += chart->Frame().pixelColor(x, y) != QColor(Qt::white);
        return n;
    }
    // One burst of a map column: kind, column, 25 cells.
    void SendColumn(std::uint8_t kind, std::uint8_t column, std::uint8_t value) {
        sim::Bytes block{kind, column};
        block.insert(block.end(), 25, value);
        bus.master().engine().mapRowBlock = block;
        Run(300);
        bus.master().engine().mapRowBlock.clear();
    }
};

TEST_F(LiveChartSession, ColumnsSentInLiveFramesReachThePictures) {
    ASSERT_TRUE(ConnectToLive());
    auto& s = model.images().settingValues;
    s[63] = 0;
    chart->SetBankCount(1);
    chart->SetViewMode(mvTable);
    Run(300);
    ASSERT_EQ(model.images().petrolMap[6 * 32 + 10], 0);
    ASSERT_EQ(Marked(6, 10), 0);
    SendColumn(2, 6, 80);  // petrol map, column 6
    ASSERT_EQ(model.images().petrolMap[6 * 32 + 10], 80);
    Run(2000);  // the next analysis, and frames after it
    EXPECT_GT(Marked(6, 10), 0);

    chart->SetViewMode(mvObd);
    Run(300);
    ASSERT_EQ(Marked(9, 4), 0);
    SendColumn(12, 9, 140);  // OBD petrol map of bank 1, column 9
    ASSERT_EQ(model.images().obdMaps[0][9 * 32 + 4], 140);
    Run(300);
    EXPECT_GT(Marked(9, 4), 0);
}

}  // namespace
