// The switch panel in the main window, end to end against the simulated
// controller and its RGB panel behind a pseudo-terminal: the tab shows the
// panel after the connection reads it, the status picture stands beside the
// readings, and the settings dialog on the gas level window's switch page
// reaches the panel; a write of it the panel never answers is told and undone.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <tuple>
#include <vector>

#include "MainWindowFixture.h"
#include "dialogs/RGBSwitchForm.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "model/Sterownik.h"
#include "model/SwitchPanelBlock.h"
#include "model/SwitchPanelInfo.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::MainWindowSession;

// Connected through the line, the RGB panel shown on its page: its settings dialog opened from the page, its
// controls on.
void OpenPanelSettings(MainWindowSession& session, TFrmGui& window, TRGBSwitchForm*& dialog) {
    ASSERT_NO_FATAL_FAILURE(session.ConnectThroughTheLine(window));
    QWidget* sheet = gui_test::Find<QTabWidget>(window, "PageControlMain")->widget(PageIndex(TPageId::SwitchPanel));
    auto* name = sheet->findChild<QLabel*>("infoCentralkiNazwa");
    ASSERT_TRUE(session.PumpUntil([&] { return name->text() == "RGB"; })) << name->text().toStdString();
    sheet->findChild<QPushButton*>("Button9")->click();
    dialog = window.findChild<TRGBSwitchForm*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(session.PumpUntil([&] { return dialog->isVisible() && dialog->isEnabled(); }));
}

TEST_F(MainWindowSession, TheSwitchPanelTabPictureAndDialogReachThePanel) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const int tab = PageIndex(TPageId::SwitchPanel);
    auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    QWidget* sheet = pages->widget(tab);
    auto* name = sheet->findChild<QLabel*>("infoCentralkiNazwa");
    ASSERT_NE(name, nullptr);
    // The connection's end reads the panel: the tab shows it.
    ASSERT_TRUE(PumpUntil([&] { return name->text() == "RGB"; })) << name->text().toStdString();
    EXPECT_TRUE(pages->isTabVisible(tab));
    auto* serial = sheet->findChild<QLabel*>("infoCentralkiNumerSeryjny");
    EXPECT_EQ(serial->text(), "SIM-PANEL-0042");
    // Each value stands beside its caption, in the window's language.
    for (const auto& [caption, text, value] :
         {std::tuple{"pnlInfoCentralkiNazwa", "Gas switch", "infoCentralkiNazwa"},
          std::tuple{"pnlInfoCentralkiWersja", "Software version", "infoCentralkiWersja"},
          std::tuple{"pnlInfoCentralkiSerial", "Serial number", "infoCentralkiNumerSeryjny"},
          std::tuple{"pnlInfoCentralkiStanProgramu", "Program state", "infoCentralkiStanProgramu"}}) {
        auto* row = sheet->findChild<QLabel*>(caption);
        ASSERT_NE(row, nullptr) << caption;
        EXPECT_EQ(row->text().toStdString(), text);
        EXPECT_TRUE(row->isAncestorOf(sheet->findChild<QLabel*>(value))) << value;
    }
    // Opening the page shows the serial number the model holds and reads the panel's information anew.
    serial->clear();
    const auto serialByte = [&] { return window.Sterownik->GetSwitchPanelInfo()[model::switchinfo::kSerial]; };
    window.ShowTab(tab, true);
    EXPECT_EQ(serial->text(), "SIM-PANEL-0042");
    EXPECT_EQ(serialByte(), 0) << "the information is read again";
    ASSERT_TRUE(PumpUntil([&] { return serialByte() == 'S'; }));
    // An RGB panel has no buzzer: the information page's buzzer test is off.
    window.ShowTab(PageIndex(TPageId::ControllerInfo), true);
    EXPECT_FALSE(gui_test::Find<QPushButton>(window, "btnDiagTestBuzzera")->isEnabled());
    auto* status = window.findChild<QWidget*>("pnlCentralkaStanPolaczenia");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isHidden()) << "shown while connected";
    // The controller menu's F3 item hides the picture and brings it back.
    auto* showHide = gui_test::Find<QAction>(window, "menuPokazUkryjCentralke");
    EXPECT_EQ(showHide->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(showHide->text(), "Show/hide switch panel");
    showHide->trigger();
    EXPECT_TRUE(status->isHidden());
    showHide->trigger();
    EXPECT_FALSE(status->isHidden());

    // The switch settings open the gas level window on its switch page, which activates the switch tab as
    // opening it does; a brightness step reaches the panel.
    window.ShowTab(PageIndex(TPageId::Settings), true);
    serial->clear();
    sheet->findChild<QPushButton*>("Button9")->click();
    EXPECT_EQ(serial->text(), "SIM-PANEL-0042");
    EXPECT_EQ(serialByte(), 0) << "the information is read again";
    ASSERT_TRUE(PumpUntil([&] { return serialByte() == 'S'; }));
    auto* dialog = window.findChild<TRGBSwitchForm*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->parentWidget()->objectName(), "Panel9");
    EXPECT_TRUE(dialog->isEnabled());
    const auto panelByte = [&] {
        return server->withBus([](sim::Bus& b) { return b.panel()->settings()[model::switchblock::kBrightness]; });
    };
    const std::uint8_t before = panelByte();
    EXPECT_EQ(dialog->WorkingBlock()[model::switchblock::kBrightness], before);
    gui_test::KeyPress(dialog->findChild<QScrollBar*>("ScrollBar1"), Qt::Key_Up);
    ASSERT_TRUE(PumpUntil([&] { return panelByte() == std::uint8_t(before + 1); }));
    EXPECT_EQ(window.Sterownik->images().switchRgb[model::switchblock::kBrightness], before + 1);

    // The settings files' dialogs open in the folder beside the program that holds the panel's files.
    std::vector<std::string> folders;
    ui::SetFileDialogHook([&](const ui::FileRequest& request) {
        folders.push_back(request.folder);
        return std::optional<std::string>();
    });
    dialog->findChild<QPushButton*>("Button4")->click();
    dialog->findChild<QPushButton*>("Button3")->click();
    ui::SetFileDialogHook(nullptr);
    const std::string beside = QCoreApplication::applicationDirPath().toStdString() + "/Settings_switch";
    EXPECT_EQ(folders, (std::vector<std::string>{beside, beside}));
    window.PotwierdzZamkniecie = false;
}

// A brightness step whose write the panel never answers (every try garbled on the way): once its retries are spent
// the window tells it at once, naming the panel's settings, on the link that goes on; the dialog shows again what
// the panel holds.
TEST_F(MainWindowSession, ASwitchPanelWriteNeverAnsweredIsToldAndThePanelsValueShown) {
    TFrmGui window(paths, "");
    TRGBSwitchForm* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPanelSettings(*this, window, dialog));
    const auto panelByte = [&] {
        return server->withBus([](sim::Bus& b) { return b.panel()->settings()[model::switchblock::kBrightness]; });
    };
    const std::uint8_t before = panelByte();
    ASSERT_EQ(dialog->WorkingBlock()[model::switchblock::kBrightness], before);
    server->withBus([](sim::Bus& b) {
        b.faults().garbled = [](const sim::Request& r) {
            return r.format == 2 && r.destination == sim::SwitchPanel::kDevice && r.message == 8 && r.data.size() > 2;
        };
    });
    boxes.clear();
    gui_test::KeyPress(dialog->findChild<QScrollBar*>("ScrollBar1"), Qt::Key_Up);
    ASSERT_EQ(window.Sterownik->images().switchRgb[model::switchblock::kBrightness], before + 1);

    const std::string lead = window.ModulJezyka->MessageText(213);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind(lead, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("Gas switch settings"), std::string::npos) << boxes[0];
    EXPECT_TRUE(window.Sterownik->IsLive());
    EXPECT_TRUE(PumpUntil([&] { return dialog->WorkingBlock()[model::switchblock::kBrightness] == before; }))
        << "the dialog shows what the panel holds";
    EXPECT_EQ(window.Sterownik->images().switchRgb[model::switchblock::kBrightness], before);
    EXPECT_EQ(panelByte(), before);
    server->withBus([](sim::Bus& b) { b.faults().garbled = nullptr; });
    window.PotwierdzZamkniecie = false;
}

// The panel's block read again as a reconnection asks for it, and a brightness step made while that read is on the
// line: its answer leaves the panel before the step's write reaches it, and must not put the old value back. The
// dialog shows the step for good, and the panel holds it.
TEST_F(MainWindowSession, ABrightnessStepWhileThePanelsBlockIsReadStaysInTheDialogAndThePanel) {
    TFrmGui window(paths, "");
    TRGBSwitchForm* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenPanelSettings(*this, window, dialog));
    const auto panel = [&] { return server->withBus([](sim::Bus& b) { return b.panel()->settings(); }); };
    PumpUntil([] { return false; }, 2000);  // the reads that opening the dialog asked for, answered
    const std::uint8_t before = panel()[model::switchblock::kBrightness];
    ASSERT_EQ(dialog->WorkingBlock()[model::switchblock::kBrightness], before);

    const std::size_t mark = server->withBus([](sim::Bus& b) { return b.log().size(); });
    const auto blockReadTaken = [&] {
        return server->withBus([&](sim::Bus& b) {
            for (std::size_t i = mark; i < b.log().size(); ++i) {
                const sim::Request& r = b.log()[i].request;
                if (r.format == 2 && r.destination == sim::SwitchPanel::kDevice && r.message == 8 && r.data.size() <= 2)
                    return true;
            }
            return false;
        });
    };
    // The answers held back a while, so that the step surely comes before the read's answer.
    server->withBus([](sim::Bus& b) { b.faults().delay = 300'000; });
    ASSERT_TRUE(window.Sterownik->SwitchPanelReadSettings());
    ASSERT_TRUE(PumpUntil(blockReadTaken));
    gui_test::KeyPress(dialog->findChild<QScrollBar*>("ScrollBar1"), Qt::Key_Up);
    server->withBus([](sim::Bus& b) { b.faults().delay = 0; });
    ASSERT_EQ(window.Sterownik->images().switchRgb[model::switchblock::kBrightness], before + 1);
    ASSERT_TRUE(PumpUntil([&] { return panel()[model::switchblock::kBrightness] == std::uint8_t(before + 1); }));
    PumpUntil([] { return false; }, 1500);  // the read's answer, and whatever follows it
    EXPECT_EQ(dialog->WorkingBlock()[model::switchblock::kBrightness], before + 1);
    const std::vector<std::uint8_t> held = panel();
    EXPECT_TRUE(std::equal(held.begin(), held.end(), window.Sterownik->images().switchRgb));
    window.PotwierdzZamkniecie = false;
}

}  // namespace
