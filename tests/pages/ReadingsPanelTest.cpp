// The readings panel against the simulated controller in process: live frames
// arrive, every reading item and the bottom panel show the model's values in
// their units, and the panel's clicks reach gauges and injectors.
#include "pages/ReadingsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "controls/Afr.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "pages/LiveValue.h"
#include "pages/ReadingIds.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

using gui_test::EnglishTexts;

struct ReadingsPage : InProcessSession, EnglishTexts {
    TAfr afr;
    TReadingsPanel panel{model, language, afr};
    std::vector<int> gauges;
    std::vector<int> switchOffs;
    int frames = 0;

    ReadingsPage() {
        model.SetEventHandler(TControllerEventHandler(this, &ReadingsPage::OnModelEvent));
        panel.Hooks.ToggleGauge = [this](int id) { gauges.push_back(id); };
        panel.Hooks.ToggleInjectorSwitchOff = [this](int index) {
            switchOffs.push_back(index);
            return true;
        };
        panel.SideColumn()->resize(260, 640);
        panel.BottomPanel()->resize(760, 300);
        panel.CreateFixedItems();
    }
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceLiveFrame) {
            ++frames;
            panel.RefreshReadings();
        }
        if (code == ceSettingsRead || code == ceSettingChanged) panel.LayoutReadingsPanel(false);
        if (code == ceWriteReachChanged) panel.WriteReach();
    }
    // The unit names, as the window's language pass gives them to the model.
    void NameUnits() {
        for (int unit = 1; unit < TSterownik::kUnitSlots; ++unit)
            if (model.GetUnit(unit).id != 0) model.SetUnitName(unit, language.UnitText(unit));
        model.ApplyUnitNames();
        panel.RefreshParameterCaptions();
    }
    bool Live() {
        if (!ConnectToLive()) return false;
        NameUnits();
        const int seen = frames;
        return RunUntil([&] { return frames >= seen + 3; }, 5000);
    }
    TReadingsPanel::TKontrolkaPB* Item(int id) {
        for (auto* item : panel.Readings())
            if (item->ReadingId == id) return item;
        ADD_FAILURE() << "no item " << id;
        return nullptr;
    }
    int UsedRows(const std::vector<TReadingRow>& grid) {
        int n = 0;
        for (const TReadingRow& row : grid) n += !row.row->isHidden();
        return n;
    }
};

TEST_F(ReadingsPage, TwelveReadingsAndEightCylinderPairsInOneList) {
    ASSERT_EQ(panel.InjectionItems().size(), 8u);
    ASSERT_EQ(panel.Readings().size(), 12u + 16u);
    EXPECT_EQ(panel.Readings()[0]->Name(), "RPM");
    EXPECT_EQ(ui::Tag(panel.Readings()[0]->NameLabel()), 1);
    const auto* fourth = panel.InjectionItems()[3];
    EXPECT_EQ(fourth->Cylinder, 4);
    EXPECT_EQ(fourth->First()->ReadingId, 19);
    EXPECT_EQ(fourth->Second()->ReadingId, 20);
    EXPECT_EQ(ui::Tag(fourth->First()), -2);
    EXPECT_EQ(ui::Tag(fourth->Second()), 4);
    EXPECT_EQ(ui::Tag(fourth->CheckBox()), 4);
}

TEST_F(ReadingsPage, EveryLiveFrameWritesTheModelsValuesInTheirUnits) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    Run(3000);
    for (int id : {1, 2, 3, 4, 5, 9, 10, 14}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Item(id)->Caption().toStdString(), FormatLiveValue(model.GetLiveParameter(id), afr, true));
    }
    EXPECT_NE(Item(1)->Caption(), "0");  // the simulated engine runs

    // The bottom panel shows the same values, their units in cells of their own.
    const TReadingCell& rpm = panel.ReadingRows()[0].cells[0];
    EXPECT_EQ(rpm.id, 1);
    EXPECT_EQ(rpm.value->text().toStdString(), FormatLiveValue(model.GetLiveParameter(1), afr, false));
    EXPECT_EQ(ui::Tag(rpm.name), -500800100);
    const struct {
        int id;
        const char* unit;
    } units[] = {{3, "bar"}, {4, "bar"}, {5, "\u00B0C"}, {6, "\u00B0C"}, {9, "V"}, {10, "V"}};
    for (const auto& u : units) {
        const auto row = std::find_if(panel.ReadingRows().begin(), panel.ReadingRows().end(),
                                      [&](const TReadingRow& r) { return r.cells[0].id == u.id; });
        ASSERT_NE(row, panel.ReadingRows().end()) << u.id;
        EXPECT_EQ(row->cells[0].unit->text(), QString::fromUtf8(u.unit)) << u.id;
        EXPECT_EQ(Item(u.id)->Caption().toStdString(), row->cells[0].value->text().toStdString() + " " + u.unit + " ");
    }

    // Unchanged text is not written again.
    const int changes = Item(10)->CaptionChanges();
    panel.RefreshReadings();
    EXPECT_EQ(Item(10)->CaptionChanges(), changes);
}

TEST_F(ReadingsPage, UnitSystemAndAfrChangeTheShownTexts) {
    ASSERT_TRUE(Live());
    TParametrBiezacy& temperature = model.GetLiveParameter(5);
    TParametrBiezacy& pressure = model.GetLiveParameter(4);
    temperature.value = 100;
    temperature.unit = kUnitFahrenheit;
    temperature.unitText = "F";
    temperature.unitSuffix = 1;
    temperature.format = "0";
    pressure.value = 1;
    pressure.unit = kUnitPsi;
    pressure.unitText = "psi";
    pressure.unitSuffix = 0;
    pressure.format = "0.0";
    model.SetLambdaDisplayMode(true, 1);
    model.GetLiveParameter(7).value = 2.5;
    panel.RefreshReadings();
    EXPECT_EQ(Item(5)->Caption(), "212 F ");
    EXPECT_EQ(Item(4)->Caption(), "14.5 ");
    EXPECT_EQ(Item(7)->Caption().toStdString(), FormatLiveValue(model.GetLiveParameter(7), afr, true));
    panel.RefreshParameterCaptions();
    EXPECT_EQ(Item(7)->Name(), "AFR");
    model.SetAbsolutePressure(true);
    panel.RefreshParameterCaptions();
    EXPECT_EQ(Item(4)->Name(), "Gas pres. ABS");
}

TEST_F(ReadingsPage, InjectionGridTakesTheControllersCylindersOnly) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    const int cylinders = model.ChannelCount();
    ASSERT_GT(cylinders, 0);
    ASSERT_LT(cylinders, 8);
    EXPECT_EQ(UsedRows(panel.InjectionRows()), cylinders);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const TReadingRow& row = panel.InjectionRows()[i];
        if (i < cylinders) {
            EXPECT_EQ(row.cells[0].id, PetrolTimeReading(i + 1));
            EXPECT_EQ(row.cells[1].id, GasTimeReading(i + 1));
            EXPECT_EQ(row.check->isChecked(), model.IsChannelEnabled(i));
        } else {
            EXPECT_TRUE(row.row->isHidden());
            EXPECT_EQ(ui::Tag(row.cells[0].name), 0);
        }
    }
    // The readings grid holds the visible readings below 13, none of the times.
    for (const TReadingRow& row : panel.ReadingRows()) {
        if (!row.row->isHidden()) {
            EXPECT_LT(row.cells[0].id, 13);
        }
    }
}

TEST_F(ReadingsPage, ClicksOpenGaugesAndRightClicksSwitchInjectorsOff) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    using namespace gui_test;
    const TReadingRow& second = panel.InjectionRows()[1];
    Click(panel.ReadingRows()[2].cells[0].name, {3, 3});
    MouseDoubleClick(panel.ReadingRows()[0].cells[0].value, {3, 3});
    MouseDoubleClick(Item(9)->NameLabel(), {3, 3});
    MouseDoubleClick(panel.ReadingRows()[3].cells[0].unit, {3, 3});
    EXPECT_EQ(gauges, (std::vector<int>{3, 1, 9, 4}));

    // Right press and release on the gas name of cylinder 2: injector index 1.
    Click(second.cells[1].name, {3, 3}, Qt::RightButton);
    // Released over another cell: nothing.
    MousePress(second.cells[1].name, {3, 3}, Qt::RightButton, Qt::RightButton);
    MouseRelease(second.cells[0].name, {3, 3}, Qt::RightButton, Qt::NoButton);
    // Petrol names switch nothing off.
    Click(second.cells[0].name, {3, 3}, Qt::RightButton);
    // The side column's gas part of cylinder 3.
    Click(panel.InjectionItems()[2]->Second()->NameLabel(), {3, 3}, Qt::RightButton);
    EXPECT_EQ(switchOffs, (std::vector<int>{1, 2}));
}

TEST_F(ReadingsPage, InjectorCheckBoxSwitchesTheChannel) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    Run(1000);
    QCheckBox* box = panel.InjectionRows()[0].check;
    ASSERT_TRUE(model.IsChannelEnabled(0));
    box->click();
    EXPECT_FALSE(model.IsChannelEnabled(0));
    EXPECT_FALSE(box->isChecked());
    ASSERT_TRUE(RunUntil([&] { return (bus.master().engine().gasChannelMask & 1) == 0; }, 3000));
    box->click();
    EXPECT_TRUE(model.IsChannelEnabled(0));
    panel.EnableInjectorCheckBoxes(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(panel.InjectionItem(1)->CheckBox()->isEnabled());
}

// The injector check boxes of both panels send the gas channel mask to the controller: off while the link cannot
// carry it (whatever the window's locks leave on), and a click that came before they were greyed is refused over
// the window, each box showing the controller's channel again, nothing sent then or on the next link.
TEST_F(ReadingsPage, InjectorCheckBoxesFollowWhatTheLinkCarries) {
    std::vector<std::string> boxes;
    std::vector<QWidget*> owners;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        owners.push_back(r.owner);
        return ui::idOk;
    });
    panel.ShowReadingsPanel(true);
    QCheckBox* bottom = panel.InjectionRows()[1].check;
    QCheckBox* side = panel.InjectionItem(2)->CheckBox();
    panel.EnableInjectorCheckBoxes(true);  // as the window's locks leave them
    EXPECT_FALSE(side->isEnabled()) << "no link";
    EXPECT_FALSE(bottom->isEnabled());
    ASSERT_TRUE(Live());
    Run(1000);
    EXPECT_TRUE(side->isEnabled());
    EXPECT_TRUE(bottom->isEnabled());
    ASSERT_TRUE(side->isChecked());
    ASSERT_TRUE(bottom->isChecked());

    model.Disconnect();
    Run(500);
    EXPECT_FALSE(side->isEnabled());
    EXPECT_FALSE(bottom->isEnabled());
    bus.clearLog();
    // Clicks that came before the boxes were greyed: ticked off, then clicked.
    for (QCheckBox* box : {side, bottom}) {
        SCOPED_TRACE(box == side ? "side column" : "bottom panel");
        boxes.clear(), owners.clear();
        box->setChecked(false);
        Q_EMIT box->clicked(false);
        EXPECT_EQ(boxes, std::vector<std::string>{language.MessageText(197)});
        EXPECT_EQ(owners, std::vector<QWidget*>{box == side ? panel.SideColumn() : panel.BottomPanel()})
            << "over the box's window";
        EXPECT_TRUE(model.IsChannelEnabled(1));
        EXPECT_TRUE(side->isChecked()) << "the controller's channel shown again";
        EXPECT_TRUE(bottom->isChecked());
        EXPECT_FALSE(box->isEnabled());
    }
    ASSERT_TRUE(Live());
    Run(1500);
    EXPECT_EQ(bus.master().engine().gasChannelMask & 2, 2);
    for (const std::string& request : RequestLog())
        EXPECT_NE(request.rfind("command 2 ", 0), 0u) << request;
    ui::SetMessageBoxHook(previous);
}

// Each fold or unfold changes the column's rows: the rows shown share the
// column's height anew, so a folded panel leaves no empty space below.
TEST_F(ReadingsPage, InjectionPanelFoldsWithinItsThreeModes) {
    ASSERT_TRUE(Live());
    const int header = panel.InjectionPanel()->findChild<QWidget*>(QStringLiteral("pnlCzasWtryskuNaglowek"))->height();
    const int cylinders = model.ChannelCount();
    struct Step {
        QPushButton* button;
        int mode;
        int injectionRows;
    };
    const Step steps[] = {
        {panel.FoldButton(), 1, 1},   {panel.FoldButton(), 2, 0},   {panel.FoldButton(), 2, 0},
        {panel.UnfoldButton(), 1, 1}, {panel.UnfoldButton(), 0, cylinders}, {panel.UnfoldButton(), 0, cylinders},
    };
    const int column = panel.SideColumn()->height();
    for (const Step& s : steps) {
        s.button->click();
        EXPECT_EQ(panel.InjectionPanelMode(), s.mode);
        const int item = panel.ItemHeight();
        EXPECT_EQ(panel.InjectionPanel()->height(), header + 1 + s.injectionRows * item);
        const int rows = s.injectionRows + model.CountVisibleParameters();
        EXPECT_GT(header + 1 + rows * (item + 1), column) << "mode " << s.mode << ": the rows leave room below";
    }
    panel.SetInjectionPanelMode(7);
    EXPECT_EQ(panel.InjectionPanelMode(), 2);
}

// In the window the layout pass gives the readings box its height: the stacked readings share it, the
// injection rows take their height, and a fold keeps their size (the box takes the rows folded away).
TEST_F(ReadingsPage, TheLayoutPassesBoxHeightSizesTheReadingsThroughAFold) {
    ASSERT_TRUE(Live());
    const int header = panel.InjectionHeaderHeight();
    const int cylinders = model.ChannelCount();
    const auto stacked = [this] {
        int shown = 0;
        for (const auto* item : panel.ReadingsBox()->findChildren<TReadingsPanel::TKontrolkaPB*>(Qt::FindDirectChildrenOnly))
            shown += !item->isHidden();
        return shown;
    };
    for (const int box : {240, 300}) {
        SCOPED_TRACE(box);
        panel.SetInjectionPanelMode(0);
        panel.SetReadingsBoxHeight(box);
        ASSERT_GT(stacked(), 0);
        const int item = box / stacked();
        EXPECT_EQ(panel.ItemHeight(), item);
        EXPECT_EQ(Item(1)->height(), item);
        for (const auto& [mode, rows] : {std::pair{0, cylinders}, std::pair{1, 1}, std::pair{2, 0}}) {
            panel.SetInjectionPanelMode(mode);
            EXPECT_EQ(panel.ItemHeight(), item) << "mode " << mode;
            EXPECT_EQ(panel.InjectionPanel()->height(), header + 1 + rows * item) << "mode " << mode;
        }
    }
}

// Hidden while only an OBD module answers, the controller's readings leave both panels; shown again, every
// one of them is back as the controller has them (as its identification showed them).
TEST_F(ReadingsPage, HiddenReadingsLeaveTheSideColumnAndTheGridAndAllComeBack) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    // The readings shown, then the ids in the rows of the injection grid and of the readings grid.
    const auto shown = [this] {
        std::vector<int> ids;
        for (const auto* item : panel.Readings())
            if (!item->isHidden()) ids.push_back(item->ReadingId);
        for (const auto* grid : {&panel.InjectionRows(), &panel.ReadingRows()}) {
            ids.push_back(0);
            for (const TReadingRow& row : *grid)
                if (!row.row->isHidden())
                    for (const TReadingCell& cell : row.cells) ids.push_back(cell.id);
        }
        return ids;
    };
    panel.UpdateReadingsVisibility(true);
    const std::vector<int> identified = shown();
    EXPECT_EQ(Item(12)->isHidden(), !model.HasRailPressure());
    EXPECT_EQ(Item(11)->isHidden(), !model.HasControllerTemperature());
    EXPECT_FALSE(Item(1)->isHidden());
    EXPECT_EQ(UsedRows(panel.InjectionRows()), model.ChannelCount());

    panel.UpdateReadingsVisibility(false);
    EXPECT_EQ(UsedRows(panel.ReadingRows()), 0);
    EXPECT_EQ(UsedRows(panel.InjectionRows()), 0);
    panel.UpdateReadingsVisibility(true);
    EXPECT_EQ(shown(), identified);
}

TEST_F(ReadingsPage, InjectorHeatingMarksTheGasCaptionsOnce) {
    ASSERT_TRUE(Live());
    EXPECT_TRUE(panel.ShowInjectorHeating(true));
    EXPECT_FALSE(panel.ShowInjectorHeating(true));
    EXPECT_TRUE(panel.InjectionItems()[0]->Second()->NameLabel()->font().bold());
    EXPECT_TRUE(panel.ShowInjectorHeating(false));
    EXPECT_FALSE(panel.InjectionItems()[0]->Second()->NameLabel()->font().bold());
}

TEST_F(ReadingsPage, BottomPanelPicture) {
    panel.ShowReadingsPanel(true);
    ASSERT_TRUE(Live());
    Run(2000);
    panel.BottomPanel()->resize(640, 260);
    panel.LayoutReadingsPanel(false);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(panel.BottomPanel()), "readings_panel");
    for (QLabel* label : panel.BottomPanel()->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) {
            label->setText(QString());  // one text left out
            break;
        }
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel.BottomPanel()), "readings_panel");
}

}  // namespace
