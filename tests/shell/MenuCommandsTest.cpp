// The menu items that close, show the firmware page and refresh the ports,
// from the offscreen window: each found by its component name with its Tag
// and text, and what it does when the installer picks it.
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <filesystem>
#include <vector>

#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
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

TEST_F(MenuCommands, CloseAllOpenWindowsClosesTheAuxiliaryWindowsAndLeavesTheProgramOpen) {
    auto window = Start();
    window->FillMessageHistory();  // the message history window is made with its first filling
    std::vector<QWidget*> open;
    // The message history, two setting dialogs (by their form classes) and the pages' windows.
    for (const char* name : {"FrmPGKomunikaty", "TFrmFiltrObrotow", "TFrmTypSilnika", "FrmWskaznikPoziomuGazu",
                             "FrmWtryskiwaczGazowy", "FrmWartosciOBD", "FrmUstawieniaWykresu"}) {
        QWidget* form = gui_test::Find<QWidget>(*window, name);
        ASSERT_NE(form, nullptr);
        window->ShowSubWindow(form, true, TFrmGui::TPlacement::OwnerCentre, false);
        ASSERT_TRUE(form->isVisible()) << name;
        open.push_back(form);
    }
    boxes.clear();
    ASSERT_TRUE(Pick(*window, "Zamknijwszystkieotwarteokna1"));
    for (QWidget* form : open) EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.empty());  // no question: only the windows close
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
