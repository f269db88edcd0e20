// Every menu, menu item and tab of the main window against the rules of the
// work modes, the controller (a controller, or an OBD module alone), the file
// view and the busy locks: one row per item, its visibility and enabling
// as functions of the state, checked in every state in turn, so that a lock
// released or a mode left that does not give an item back is caught too.
// A page that brings items adds one row per item here.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/TemporaryHome.h"
#include "controls/Wykres3D.h"
#include "model/Sterownik.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageRegistry.h"
#include "ui/VclColor.h"

namespace {

// The controller firmware lock: a controller this program cannot serve until its firmware is replaced.
enum class Lock { None, Connecting, FirmwareUpdate, ControllerFirmware };

struct State {
    int mode;         // 0 basic, 1 advanced
    bool controller;  // false: an OBD module alone answers
    bool fileView;
    Lock lock;
};

std::string Describe(const State& s) {
    static const char* const locks[] = {"no lock", "connecting lock", "firmware-update lock", "controller firmware lock"};
    return std::string(s.mode ? "advanced" : "basic") + (s.controller ? ", controller" : ", OBD module alone") +
           (s.fileView ? ", file view, " : ", live, ") + locks[int(s.lock)];
}

using Rule = bool (*)(const State&);
bool Always(const State&) { return true; }
bool Never(const State&) { return false; }
bool Unlocked(const State& s) { return s.lock == Lock::None; }
bool NotConnecting(const State& s) { return s.lock != Lock::Connecting; }
bool WithController(const State& s) { return s.controller; }
// The OBD menu follows the OBD link (the OBD page's rule); here only: it is off while connecting.
bool FollowsTheObdLink(const State& s) { return NotConnecting(s); }

// A menu (by its menu's object name) or a menu item. A hidden item is never enabled.
struct MenuRow {
    const char* name;
    Rule visible;
    Rule enabled;
};

const MenuRow kMenus[] = {
    {"menuPolaczenie", Always, Always},
    {"menuPolaczRozlacz", Always, Always},
    {"ScanPorts1", Always, Always},
    {"menuDodajPort", Always, Always},
    {"menuTrybPracy", Always, Unlocked},
    {"menuTrybPodstawowy", Always, Always},
    {"menuTrybZaawansowany", Always, Always},
    {"menuWizard", Never, Always},
    {"menuWskazniki", WithController, Unlocked},
    {"menuProgram", Always, Unlocked},
    {"menuUstawieniaProgramu", Always, Always},
    {"Zamknijwszystkieotwarteokna1", Always, Always},
    {"menuZakoncz", Always, Always},
    {"menuPlikiUstawien", WithController, Unlocked},  // a submenu follows its menu
    {"menuOdczytajUstawienia", WithController, Always},
    {"menuZapiszUstawienia", WithController, Always},
    {"menuPlikiOscyloskopu", WithController, Unlocked},
    {"menuOdczytajOscyloskop", WithController, Always},
    {"menuZapiszOscyloskop", WithController, Always},
    {"menuSterownik", WithController, Unlocked},
    {"menuAktualizacjaFirmware", Always, Always},  // its own rule: nothing while a firmware lock is on
    {"menuKolorystyka", WithController, Unlocked},  // the map chart's colours
    {"menuWykresBenzyna", Always, Always},
    {"menuWykresGaz", Always, Always},
    {"menuWykresRoznicaGaz", Always, Always},
    {"menuKursor", Always, Always},
    {"Zaznaczeniekorektaobroty1", Always, Always},
    {"menuSzczegolyTabeli", WithController, Always},
    {"menuMasterSlave", Never, Unlocked},  // shown only for a master-slave pair
    {"menuObd", Always, FollowsTheObdLink},
    {"menuBiezaceWartosciOBD", Always, Always},
    {"menuWyslijZgloszenie", WithController, Always},
    {"menuAdministracja", Never, Always},  // shown once the administrator's password was given
    {"menuJezyk", Always, Always},
    {"menuPomoc", Always, Always},
};

// A tab of the page control (visibility only: tabs are never disabled).
struct TabRow {
    TPageId page;
    Rule visible;
};

const TabRow kTabs[] = {
    {TPageId::Vehicle, WithController},  {TPageId::Calibration, WithController},
    // The controller's identification shows the settings tab in both modes.
    {TPageId::Settings, WithController}, {TPageId::Wizard, Never},          {TPageId::Map, WithController},
    {TPageId::Scope, WithController},    {TPageId::Errors, WithController}, {TPageId::ControllerInfo, WithController},
    {TPageId::Firmware, WithController}, {TPageId::SwitchPanel, Never},  // shown for a digital switch panel only
};

struct WholeShell : gui_test::TemporaryHome {
    WholeShell() : TemporaryHome("whole-shell") {}

    // The item's action: a menu item's own, a menu's menu action.
    static QAction* Action(const QObject& window, const char* name) {
        if (auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name))) return menu->menuAction();
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }

    // In the order of a session: the stored work mode, then what answered the connection.
    void Enter(TFrmGui& window, const State& s) {
        window.SetWorkMode(s.mode, false);
        window.ApplyWorkModeVisibility(s.controller);
        window.SetFileViewMode(s.fileView);
        if (s.lock == Lock::Connecting) window.SetConnectingLock(true);
        if (s.lock == Lock::FirmwareUpdate) window.SetFirmwareUpdateLock(true);
        if (s.lock == Lock::ControllerFirmware) window.SetControllerFirmwareLock(true);
    }
    void Leave(TFrmGui& window, const State& s) {
        if (s.lock == Lock::Connecting) window.SetConnectingLock(false);
        if (s.lock == Lock::FirmwareUpdate) window.SetFirmwareUpdateLock(false);
        // Released, the controller firmware lock gives nothing back: the end of the next
        // connection set-up does.
        if (s.lock == Lock::ControllerFirmware) {
            window.SetControllerFirmwareLock(false);
            EXPECT_FALSE(Action(window, "menuProgram")->isEnabled());
            EXPECT_FALSE(Action(window, "menuSterownik")->isEnabled());
            window.SetConnectingLock(false);
        }
    }
};

TEST_F(WholeShell, EveryMenuAndTabFollowsTheModeTheControllerTheFileViewAndTheLocks) {
    auto window = Start();
    auto* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    ASSERT_TRUE(pages);
    for (int mode : {0, 1})
        for (bool controller : {true, false})
            for (bool fileView : {false, true})
                for (Lock lock : {Lock::None, Lock::Connecting, Lock::FirmwareUpdate, Lock::ControllerFirmware}) {
                    const State s{mode, controller, fileView, lock};
                    // Only a controller identified over a live link takes the controller firmware lock.
                    if (lock == Lock::ControllerFirmware && (!controller || fileView)) continue;
                    SCOPED_TRACE(Describe(s));
                    Enter(*window, s);
                    for (const MenuRow& row : kMenus) {
                        SCOPED_TRACE(row.name);
                        QAction* action = Action(*window, row.name);
                        ASSERT_TRUE(action);
                        EXPECT_EQ(action->isVisible(), row.visible(s));
                        if (row.enabled == FollowsTheObdLink) {
                            if (!FollowsTheObdLink(s)) {
                                EXPECT_FALSE(action->isEnabled());
                            }
                        } else {
                            EXPECT_EQ(action->isEnabled(), row.visible(s) && row.enabled(s));
                        }
                    }
                    for (const TabRow& row : kTabs) {
                        SCOPED_TRACE(SheetName(row.page));
                        EXPECT_EQ(pages->isTabVisible(PageIndex(row.page)), row.visible(s));
                    }
                    // The start view offers exactly the pages whose tabs show, in page order.
                    std::vector<QString> shownTabs, startButtons;
                    for (int page = 0; page < pages->count(); ++page)
                        if (pages->isTabVisible(page)) shownTabs.push_back(pages->tabText(page));
                    for (int i = 1; i <= 12; ++i)
                        if (auto* button = gui_test::Find<QWidget>(*window, QStringLiteral("btMenuOpt%1").arg(i, 2, 10, QLatin1Char('0')));
                            button && !button->isHidden())
                            startButtons.push_back(button->property("text").toString());
                    EXPECT_EQ(startButtons, shownTabs);
                    // The page control is away while a connection is set up; the firmware-update
                    // lock shows the firmware page alone.
                    if (s.lock == Lock::Connecting) {
                        EXPECT_FALSE(pages->isVisibleTo(window.get()));
                    }
                    if (s.lock == Lock::FirmwareUpdate && s.controller) {
                        EXPECT_TRUE(pages->isVisibleTo(window.get()));
                        EXPECT_EQ(pages->currentIndex(), PageIndex(TPageId::Firmware));
                    }
                    // The controller firmware lock shows the firmware page and keeps it: no page change.
                    if (s.lock == Lock::ControllerFirmware) {
                        EXPECT_TRUE(pages->isVisibleTo(window.get()));
                        EXPECT_EQ(pages->currentIndex(), PageIndex(TPageId::Firmware));
                        window->ShowTab(PageIndex(TPageId::Map), true);
                        EXPECT_EQ(pages->currentIndex(), PageIndex(TPageId::Firmware));
                        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->text().toStdString(),
                                  "Firmware");
                    }
                    Leave(*window, s);
                }
}

// Each colour item opens the colour dialog over the maps tab with the colour kept in its
// option, and keeps the colour chosen; a cancelled dialog keeps nothing. The table details
// item switches the chart's cell values and shows their state.
TEST_F(WholeShell, TheColourItemsKeepTheColourChosenAndTheTableDetailsSwitchTheChart) {
    auto window = Start();
    window->ApplyWorkModeVisibility(true);
    auto* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    // The colour dialog answered with `chosen` (or cancelled), after noting what it offered.
    std::optional<QColor> offered;
    const auto answer = [&](std::optional<QColor> chosen) {
        QTimer::singleShot(0, window.get(), [&offered, chosen] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            offered = dialog->currentColor();
            if (!chosen) return dialog->reject();
            dialog->setCurrentColor(*chosen);
            dialog->accept();
        });
    };
    const struct {
        const char* item;
        const char* option;
        ui::TColor initial;
    } items[] = {
        {"menuWykresBenzyna", "20", TWykres3D::kDefaultColorA},
        {"menuWykresGaz", "21", TWykres3D::kDefaultColorB},
        {"menuWykresRoznicaGaz", "22", TWykres3D::kDefaultColorC},
        {"menuKursor", "23", TWykres3D::kDefaultGridColor},
        {"Zaznaczeniekorektaobroty1", "41", TWykres3D::kDefaultRpmCorrectionMarkColor},
    };
    int n = 0;
    for (const auto& row : items) {
        SCOPED_TRACE(row.item);
        pages->setCurrentIndex(PageIndex(TPageId::Errors));
        auto* item = gui_test::Find<QAction>(*window, row.item);
        ASSERT_TRUE(item);
        answer(std::nullopt);
        item->trigger();
        EXPECT_EQ(offered, ui::ToQColor(row.initial));
        EXPECT_EQ(pages->currentIndex(), PageIndex(TPageId::Map)) << "the chart shows under the dialog";
        EXPECT_EQ(TFrmGuiProbe(*window).Opcje().ReadIntegerDef(row.option, -1), std::int32_t(row.initial));
        const QColor chosen(10 + n, 20 + n, 30 + n);
        ++n;
        answer(chosen);
        item->trigger();
        EXPECT_EQ(TFrmGuiProbe(*window).Opcje().ReadIntegerDef(row.option, -1), std::int32_t(ui::FromQColor(chosen)));
        answer(std::nullopt);
        item->trigger();
        EXPECT_EQ(offered, chosen) << "the colour kept is offered next";
    }

    auto* details = gui_test::Find<QAction>(*window, "menuSzczegolyTabeli");
    auto* chart = gui_test::Find<TWykres3D>(*window, "Wykres3D");
    ASSERT_TRUE(details && chart);
    const bool before = chart->CellValuesShown();
    EXPECT_EQ(details->isChecked(), before);
    details->trigger();
    EXPECT_NE(chart->CellValuesShown(), before);
    EXPECT_EQ(details->isChecked(), chart->CellValuesShown());
    details->trigger();
    EXPECT_EQ(chart->CellValuesShown(), before);
    EXPECT_EQ(details->isChecked(), before);

    // A running calibration takes the colour menu with the controller's.
    window->SetCalibrationRunning(true);
    EXPECT_FALSE(gui_test::Find<QMenu>(*window, "menuKolorystyka")->isEnabled());
    EXPECT_FALSE(gui_test::Find<QMenu>(*window, "menuSterownik")->isEnabled());
    window->SetCalibrationRunning(false);
    EXPECT_TRUE(gui_test::Find<QMenu>(*window, "menuKolorystyka")->isEnabled());
}

// The model's file-view flag is the window's after every change (the map chart reads the model's).
TEST_F(WholeShell, TheModelsFileViewFlagFollowsTheWindowAtOnce) {
    auto window = Start();
    for (bool on : {true, false, true, true, false}) {
        SCOPED_TRACE(on);
        window->SetFileViewMode(on);
        EXPECT_EQ(window->TrybPodgladuPliku, on);
        EXPECT_EQ(window->Sterownik->FileView(), on);
    }
    window->PotwierdzZamkniecie = false;
}

}  // namespace
