// The menu items that close, show the firmware page and refresh the ports,
// from the offscreen window: each found by its component name with its Tag
// and text, and what it does when the installer picks it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "gui_common/WindowOpeners.h"
#include "model/Sterownik.h"
#include "platform/ComPortAliases.h"
#include "platform/PtyPair.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

struct MenuCommands : gui_test::TemporaryHome {
    MenuCommands() : TemporaryHome("menu-commands") {
        ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r);
            if (onBox) onBox();
            return r.buttons == ui::MessageButtons::YesNo ? answer : int(ui::idOk);
        });
    }
    std::vector<ui::MessageRequest> boxes;
    std::function<void()> onBox;  // runs as a box is asked, before it is answered
    int answer = ui::idNo;

    static QAction* Item(const TFrmGui& window, const char* name) { return gui_test::Find<QAction>(window, name); }
    // The installer picks the item; false when the window has none of that name.
    static bool Pick(const TFrmGui& window, const char* name) {
        QAction* item = Item(window, name);
        if (item) item->trigger();
        return item != nullptr;
    }
    static void ChooseLanguage(TFrmGui& window, int id) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == id) item->trigger();
    }
};

TEST_F(MenuCommands, EachItemCarriesItsTagAndReadsItsTextInTheLanguageChosen) {
    auto window = Start();
    const struct {
        const char* name;
        const char* menu;  // the menu that holds it
        std::int32_t tag;
        const char* english;
        const char* polish;
    } items[] = {
        {"ScanPorts1", "menuPolaczenie", -301000114, "Refresh port list", "Odśwież listę portów"},
        {"menuAktualizacjaFirmware", "menuSterownik", -600627400, "Firmware update", "Aktualizacja firmware"},
        {"Zamknijwszystkieotwarteokna1", "menuProgram", 96, "Close all open windows", "Zamknij wszystkie otwarte okna"},
        {"menuZakoncz", "menuProgram", 97, "Exit", "Zakończ"},
    };
    for (const auto& [language, polish] : {std::pair{ljEnglish, false}, std::pair{ljPolish, true}}) {
        ChooseLanguage(*window, language);
        boxes.clear();
        for (const auto& item : items) {
            SCOPED_TRACE(item.name);
            QAction* action = Item(*window, item.name);
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(gui_test::Find<QMenu>(*window, item.menu)->actions().contains(action));
            EXPECT_EQ(ui::Tag(action), item.tag);
            EXPECT_EQ(action->text().toStdString(), polish ? item.polish : item.english);
        }
    }
    // Exit is the Program menu's last item, "Close all open windows" the one before it (a separator between).
    const QList<QAction*> program = gui_test::Find<QMenu>(*window, "menuProgram")->actions();
    ASSERT_GE(program.size(), 3);
    EXPECT_EQ(program.back(), Item(*window, "menuZakoncz"));
    EXPECT_EQ(program[program.size() - 3], Item(*window, "Zamknijwszystkieotwarteokna1"));
}

// A serial adapter the installer named before is plugged in after the menu was built:
// the menu lists it only once the installer refreshes the list.
TEST_F(MenuCommands, RefreshPortListListsAPortThatAppearedSinceTheMenuWasBuilt) {
    auto window = Start();
    const std::filesystem::path link = root / "run" / "ttyLate";
    const unsigned number = platform::ComPortTable().Assign(link.string());
    ASSERT_GT(number, 0u);
    const QString portItem = QStringLiteral("portCOM%1").arg(number);
    window->BuildConnectionMenu();
    EXPECT_EQ(gui_test::FindOrNull<QAction>(*window, portItem), nullptr);  // nothing there yet

    testing_pty::PtyPair adapter;
    ASSERT_FALSE(adapter.path.empty());
    std::filesystem::create_symlink(adapter.path, link);
    EXPECT_EQ(gui_test::FindOrNull<QAction>(*window, portItem), nullptr);  // the menu as it was built

    ASSERT_TRUE(Pick(*window, "ScanPorts1"));
    QAction* listed = gui_test::FindOrNull<QAction>(*window, portItem);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(ui::Tag(listed), std::int32_t(number));
    EXPECT_TRUE(gui_test::Find<QMenu>(*window, "menuPolaczenie")->actions().contains(listed));
    // The item that refreshed is built again with the menu, as it was.
    QAction* refresh = Item(*window, "ScanPorts1");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text().toStdString(), "Refresh port list");
    EXPECT_EQ(ui::Tag(refresh), -301000114);
}

// A serial port's item reads its name, " - " and the description the port gives of itself: a Bluetooth
// port its device's name, a built-in port what kind of port it is, an adapter its product string (or its
// kind without one); a path the installer added, that path. A port that describes itself in no way goes
// by its name alone.
TEST_F(MenuCommands, ASerialPortItemReadsItsNameADashAndItsDescription) {
    auto window = Start();
    const auto port = [](const char* name, const char* kind, const char* product, const char* device, bool native) {
        TCommEnumerator::TCommPortInfo info(name);
        info.DeviceDesc = kind;
        info.BusDescription = product;
        info.BluetoothName = device;
        info.Native = native;
        info.FriendlyName = info.DeviceDesc + " (" + info.PortName + ")";
        return info;
    };
    const struct {
        TCommEnumerator::TCommPortInfo info;
        const char* caption;
    } cases[] = {
        {port("COM1", "Serial Port", "", "", true), "COM1 - Serial Port"},
        {port("COM3", "USB Serial Port", "FT232R USB UART", "", false), "COM3 - FT232R USB UART"},
        {port("COM4", "USB Serial Port", "", "", false), "COM4 - USB Serial Port"},
        {port("COM7", "Bluetooth serial port", "", "HALVANE-BT 0042", false), "COM7 - HALVANE-BT 0042"},
        {port("COM9", "", "", "", true), "COM9"},
    };
    window->PortyCom.Clear();
    for (const auto& c : cases) window->PortyCom.Add(c.info);
    window->BuildConnectionMenu();
    for (const auto& c : cases) {
        QAction* item = Item(*window, ("port" + c.info.PortName).c_str());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text().toStdString(), c.caption);
        EXPECT_EQ(item->toolTip().toStdString(), c.info.PortName);  // the hint: the port's name
    }

    testing_pty::PtyPair adapter;
    ASSERT_FALSE(adapter.path.empty());
    const unsigned number = window->AddPortPath(adapter.path);
    ASSERT_GT(number, 0u);
    QAction* added = Item(*window, QStringLiteral("portCOM%1").arg(number).toLatin1().constData());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text().toStdString(), "COM" + std::to_string(number) + " - " + adapter.path);
}

// The firmware item shows the firmware page and activates it; while controller firmware is
// written or the firmware-update view is locked in, it does nothing.
TEST_F(MenuCommands, FirmwareUpdateShowsTheFirmwarePageUnlessAFirmwareLockIsOn) {
    auto window = Start();
    window->ApplyWorkModeVisibility(true);
    auto* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    const struct {
        const char* what;
        bool writing, updateLocked;
        TPageId shown;
    } cases[] = {
        {"no lock", false, false, TPageId::Firmware},
        {"controller firmware written", true, false, TPageId::Map},
        {"firmware-update view locked in", false, true, TPageId::Map},
        {"both", true, true, TPageId::Map},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->BlokadaZapisuFirmware = window->BlokadaAktualizacjiFirmware = false;
        window->RestoreTabSheets();
        window->ShowTab(PageIndex(TPageId::Map), true);
        ASSERT_EQ(pages->currentIndex(), PageIndex(TPageId::Map));
        window->BlokadaZapisuFirmware = c.writing;
        window->BlokadaAktualizacjiFirmware = c.updateLocked;
        ASSERT_TRUE(Pick(*window, "menuAktualizacjaFirmware"));
        Settle();
        EXPECT_EQ(pages->currentIndex(), PageIndex(c.shown));
        EXPECT_TRUE(pages->isVisibleTo(window.get()));
    }
    window->BlokadaZapisuFirmware = window->BlokadaAktualizacjiFirmware = false;
}

// The windows the main window holds beside itself, its menus aside.
std::vector<QWidget*> OwnWindows(const TFrmGui& window) {
    std::vector<QWidget*> windows;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->windowType() != Qt::Popup) windows.push_back(child);
    return windows;
}

// Every window the installer can have open beside the main one, each brought up as he brings it up, and
// the menus' three modal windows open over them, the last one when he picks the item: only the main
// window is left, and nothing is asked.
TEST_F(MenuCommands, CloseAllOpenWindowsLeavesOnlyTheMainWindow) {
    using namespace gui_test;
    auto window = Start();
    window->ShowAdminFeatures();  // the administration menu
    const Opener modeless[] = {
        // the setting dialogs, each by its setting's detail button
        DetailOf(3), DetailOf(4), DetailOf(184), DetailOf(34), DetailOf(177), DetailOf(0), DetailOf(37), DetailOf(57),
        DetailOf(248), DetailOf(39), DetailOf(192), DetailOf(9), Through("spdbtnLicznikAwaryjnyWiecej"),
        // the menus' windows
        Through("MenuNozzleCalc"), Through("BTDevWizard"), Through("menuAdministracja"),
        Through("menuHistoriaZmianSterownikaNoweOkno"),
        // the pages' windows
        ShownOverAFile(0), Through("btnHistoriaKomunikatow"), Through("btRejestrStanuPracyNoweOkno"),
        Through("spdbtnOscyloskopNoweOkno"), SubWindow("FrmUstawieniaWykresu"), SubWindow("FrmWartosciOBD"),
        SubWindow("FrmSposobObslugiObd"), SubWindow("TWndPasswordLock"), SubWindow("TFrmOdczytWgrywanieUstawien"),
        SubWindow("TFrmWgrywanieUstawienPostep"), SubWindow("TFrmKalibracjaStart"),
        SubWindow("FrmKalibracjaPomijanie"), SubWindow("TFrmNastawaPomoc"),
        [](TFrmGui& w, const std::function<void()>& check) {
            w.ShowReportWindow();
            check();
        },
        // one freeze frame read, its window open
        [](TFrmGui& w, const std::function<void()>& check) {
            constexpr int kFreezeFrameBytes = 64;
            std::uint8_t* frame = w.Sterownik->images().freezeFrames;
            frame[0] = 5;  // its error code
            std::fill(frame + kFreezeFrameBytes, frame + 8 * kFreezeFrameBytes, std::uint8_t{0});
            w.Sterownik->BuildFreezeFrames();
            w.FillFrozenFramesGrid(false);
            check();
        },
    };
    for (const Opener& open : modeless) open(*window, [] {});
    const auto expectOnlyTheMainWindow = [&] {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown != window.get() && shown->isVisible())
                ADD_FAILURE() << "left open: " << shown->objectName().toStdString() << " ("
                              << shown->metaObject()->className() << ")";
        EXPECT_TRUE(window->isVisible());
    };
    bool picked = false;
    Modal("menuUstawieniaProgramu", "TFrmUstawieniaProgramu")(*window, [&] {
        Modal("menuOProgramie", "TFrmAbout")(*window, [&] {
            Modal("menuUstawieniaAVR", "FrmUstawieniaAFR")(*window, [&] {
                Settle();
                // Each window the main window has made is open: none is left out of the test.
                for (QWidget* own : OwnWindows(*window)) EXPECT_TRUE(own->isVisible()) << own->objectName().toStdString();
                boxes.clear();
                picked = Pick(*window, "Zamknijwszystkieotwarteokna1");
                expectOnlyTheMainWindow();  // the modal windows too, before their openers end
            });
        });
    });
    ASSERT_TRUE(picked);
    Settle();
    expectOnlyTheMainWindow();
    EXPECT_TRUE(boxes.empty());  // no question: only the windows close
}

// A connection being set up closes the auxiliary windows, the emergency-start dialog with the other setting
// dialogs; the service, Bluetooth and nozzle windows stay, as they stay over the close question: only the
// item closes those.
TEST_F(MenuCommands, AConnectionBeingSetUpClosesTheAuxiliaryWindowsAndLeavesTheOthers) {
    using namespace gui_test;
    auto window = Start();
    window->ShowAdminFeatures();
    const struct {
        Opener open;
        const char* name;
        bool closed;
    } windows[] = {
        {DetailOf(3), "TFrmFiltrObrotow", true},
        {Through("spdbtnLicznikAwaryjnyWiecej"), "TFrmStartyAwaryjne", true},
        {Through("btnHistoriaKomunikatow"), "FrmPGKomunikaty", true},
        {Through("MenuNozzleCalc"), "WndNozzleCalc", false},
        {Through("BTDevWizard"), "TFrmBluetoothDevices", false},
        {Through("menuAdministracja"), "FrmAdministracja", false},
    };
    for (const auto& w : windows) w.open(*window, [] {});
    for (const auto& w : windows) ASSERT_TRUE(Find<QWidget>(*window, w.name)->isVisible()) << w.name;
    window->SetConnectingLock(true);
    for (const auto& w : windows) EXPECT_EQ(Find<QWidget>(*window, w.name)->isVisible(), !w.closed) << w.name;
    window->SetConnectingLock(false);
}

// Exit closes as the close box does: the OBD source chooser first, then the window through
// the close question of option "4", which closes the auxiliary windows before it asks.
TEST_F(MenuCommands, ExitClosesTheObdChooserFirstThenAsksTheCloseQuestion) {
    auto window = Start();
    ASSERT_TRUE(window->PotwierdzZamkniecie);
    auto* chooser = gui_test::Find<TFrmSposobObslugiObd>(*window, "FrmSposobObslugiObd");
    QWidget* speedFilter = gui_test::Find<QWidget>(*window, "TFrmFiltrObrotow");
    bool chooserOpenAtTheQuestion = true, filterOpenAtTheQuestion = true;
    onBox = [&] {
        chooserOpenAtTheQuestion = chooser->isVisible();
        filterOpenAtTheQuestion = speedFilter->isVisible();
    };

    // No: the program stays, with the chooser and the auxiliary windows closed.
    chooser->open();
    window->ShowSubWindow(speedFilter, true, TFrmGui::TPlacement::OwnerCentre, false);
    boxes.clear();
    answer = ui::idNo;
    ASSERT_TRUE(Pick(*window, "menuZakoncz"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, window->ModulJezyka->GetText("11", "028"));
    EXPECT_EQ(boxes[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_FALSE(chooserOpenAtTheQuestion);
    EXPECT_FALSE(filterOpenAtTheQuestion);
    EXPECT_TRUE(window->isVisible());

    // A chooser that waits for the installer's choice still waits: only a choice closes it.
    chooser->SetCloseRefused(true);
    chooser->open();
    boxes.clear();
    ASSERT_TRUE(Pick(*window, "menuZakoncz"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(window->isVisible());
    chooser->SetCloseRefused(false);

    // Yes: the window closes.
    boxes.clear();
    answer = ui::idYes;
    ASSERT_TRUE(Pick(*window, "menuZakoncz"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(window->isVisible());
}

// Without the close question (option "4" off) Exit closes at once, asking nothing.
TEST_F(MenuCommands, ExitWithoutTheCloseQuestionClosesAtOnce) {
    auto window = Start();
    window->PotwierdzZamkniecie = false;
    boxes.clear();
    ASSERT_TRUE(Pick(*window, "menuZakoncz"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
