// The main window's work modes and their pages, the controller features hidden
// for an OBD module alone, the wizard's page steps, the side panel's toggle and
// the layout requests, offscreen, in a temporary home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "pages/ReadingsPanel.h"
#include "platform/OptionsFile.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Counts the layout passes that run.
class CountingFrmGui : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    // Set to zero by a test before it counts; each call adds one before the base class lays the
    // window out, so the count is of passes that ran, not of requests made.
    int passes = 0;
    void ScaleLayout() override {
        ++passes;
        TFrmGui::ScaleLayout();
    }
};

// Each test gets a folder under the temp directory named with the process id, so test processes
// running at once share no options or lock files; the window is built only by Start, so a test can
// destroy it and start again over the same folders.
struct WorkModesLayout : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("halvane-workmodes-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    // The hook in place before the fixture, put back in the destructor so later tests keep the
    // hook they had.
    ui::MessageBoxHook previous;
    std::unique_ptr<CountingFrmGui> window;

    // Leftovers of an earlier run with the same process id are removed first; of the three folders
    // only run is made in advance.
    WorkModesLayout() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        // No port is chosen: the start's "choose a port" notice is answered at once.
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
    }
    // The window goes first, while the hook that answers every box is still set, so any box it
    // shows on closing is answered; only then is the old hook restored and the folder removed.
    ~WorkModesLayout() override {
        window.reset();
        ui::SetMessageBoxHook(previous);
        fs::remove_all(root);
    }
    void Start() {
        window = std::make_unique<CountingFrmGui>(paths, "");
        // A fixed size gives each test the same starting geometry; the layout test later widens it
        // by 40 to ask for a pass.
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        QApplication::processEvents();  // the translation when the window shows asks for a layout pass
    }
    // Reads the integer under key "1" from the options file object itself, so it shows what was
    // written, not what TrybPracy holds.
    std::optional<std::int32_t> StoredMode() const { return TFrmGuiProbe(*window).Opcje().File()->ReadInteger("1"); }
    // The sheets whose tab is visible, in page order.
    Names VisibleSheets() const {
        // count() includes tabs that are hidden, so each index is checked for a visible tab before
        // its sheet's object name is kept.
        Names sheets;
        for (int i = 0; i < gui_test::Find<QTabWidget>(*window, "PageControlMain")->count(); ++i)
            if (gui_test::Find<QTabWidget>(*window, "PageControlMain")->isTabVisible(i))
                sheets.push_back(
                    gui_test::Find<QTabWidget>(*window, "PageControlMain")->widget(i)->objectName().toStdString());
        return sheets;
    }
    // The pages the start view offers, by sheet.
    Names StartButtons() const {
        // Maps each shown start-view button to a sheet by matching the button's text to a tab's
        // text, in button order; a button whose text matches no tab adds nothing.
        Names sheets;
        for (QToolButton* button : gui_test::StartViewButtons(*window))
            if (!button->isHidden())
                for (int i = 0; i < gui_test::Find<QTabWidget>(*window, "PageControlMain")->count(); ++i)
                    if (gui_test::Find<QTabWidget>(*window, "PageControlMain")->tabText(i) == button->text())
                        sheets.push_back(gui_test::Find<QTabWidget>(*window, "PageControlMain")
                                             ->widget(i)
                                             ->objectName()
                                             .toStdString());
        return sheets;
    }
    // Records a non-fatal failure naming the widget and returns null, so callers ASSERT_TRUE the
    // result before using it.
    template <typename T>
    T* Find(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// Compared whole with VisibleSheets and StartButtons, so both the order of the pages and any
// missing or extra page fail the check.
const Names kAdvancedPages = {SheetName(TPageId::Vehicle),        SheetName(TPageId::Settings),
                              SheetName(TPageId::Calibration),    SheetName(TPageId::Map),
                              SheetName(TPageId::Scope),          SheetName(TPageId::Errors),
                              SheetName(TPageId::ControllerInfo), SheetName(TPageId::Firmware)};
// The advanced list without the Settings sheet.
const Names kBasicPages = {SheetName(TPageId::Vehicle),  SheetName(TPageId::Calibration),
                           SheetName(TPageId::Map),      SheetName(TPageId::Scope),
                           SheetName(TPageId::Errors),   SheetName(TPageId::ControllerInfo),
                           SheetName(TPageId::Firmware)};

TEST_F(WorkModesLayout, EachWorkModeShowsItsPagesAndOnlyAChosenModeIsKept) {
    Start();
    ASSERT_EQ(window->TrybPracy, 1);  // a fresh start is advanced
    EXPECT_EQ(VisibleSheets(), kAdvancedPages);
    // Written before every row; the table's modes are 0, 1 and 2, so a row that still reads 7
    // proves the step wrote nothing.
    constexpr std::int32_t kUntouched = 7;
    struct Case {
        int mode;
        bool store;
        Names pages;
        bool basicChecked, advancedChecked;
        std::int32_t stored;
    };
    // Each row follows the one above it: the wizard mode keeps the pages and checks of the mode before.
    const Case cases[] = {
        {0, true, kBasicPages, true, false, 0},
        {1, false, kAdvancedPages, false, true, kUntouched},
        {1, true, kAdvancedPages, false, true, 1},
        {0, false, kBasicPages, true, false, kUntouched},
        {2, true, kBasicPages, true, false, kUntouched},
        {1, true, kAdvancedPages, false, true, 1},
        {2, false, kAdvancedPages, false, true, kUntouched},
    };
    // Rows run in order on one window, so each row starts from the mode the row above left.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.store ? " stored" : ""));
        TFrmGuiProbe(*window).Opcje().WriteInteger("1", kUntouched);
        // Kept to check that switching to mode 2 leaves the current page as it was.
        const int pageBefore = gui_test::Find<QTabWidget>(*window, "PageControlMain")->currentIndex();
        // A stored mode 2 goes through the wizard's menu handler, an unstored one through
        // SetWorkMode(2, false); both mode-2 rows expect 7 afterwards, so the wizard mode is never
        // written.
        if (c.mode == 2)
            c.store ? window->menuWizardClick() : window->SetWorkMode(2, false);
        else
            window->SetWorkMode(c.mode, c.store);
        EXPECT_EQ(window->TrybPracy, c.mode);
        EXPECT_EQ(VisibleSheets(), c.pages);
        EXPECT_EQ(StartButtons(), c.pages);
        EXPECT_EQ(gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->isChecked(), c.basicChecked);
        EXPECT_EQ(gui_test::Find<QAction>(*window, "menuTrybZaawansowany")->isChecked(), c.advancedChecked);
        // For example the row {0, true} expects 0 in the file, while {1, false} expects the 7
        // written before it.
        EXPECT_EQ(StoredMode(), c.stored);
        if (c.mode == 2) {
            EXPECT_EQ(gui_test::Find<QTabWidget>(*window, "PageControlMain")->currentIndex(), pageBefore);
        }
        EXPECT_TRUE(window->updatesEnabled());  // the freeze ends with the change
    }
    // Checked once after every row has run.
    EXPECT_FALSE(gui_test::Find<QAction>(*window, "menuWizard")->isVisible());
}

TEST_F(WorkModesLayout, TheMenuChangesTheModeAndTheNextStartOpensInTheStoredMode) {
    Start();
    QAction* basic = Find<QAction>("menuTrybPodstawowy");
    ASSERT_TRUE(basic);
    EXPECT_TRUE(gui_test::Find<QMenu>(*window, "menuTrybPracy")->actions().contains(basic));
    EXPECT_EQ(basic->text(), "Basic");
    EXPECT_EQ(gui_test::Find<QAction>(*window, "menuTrybZaawansowany")->text(), "Advanced");
    // Triggering the action writes the mode at once; the test checks the file before any restart.
    basic->trigger();
    EXPECT_EQ(StoredMode(), 0);
    // The next Start builds a new window over the same config folder, so it opens in the mode just
    // written.
    window.reset();

    Start();
    EXPECT_EQ(window->TrybPracy, 0);
    EXPECT_EQ(VisibleSheets(), kBasicPages);
    EXPECT_TRUE(gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->isChecked());
    EXPECT_FALSE(gui_test::Find<QAction>(*window, "menuTrybZaawansowany")->isChecked());
    // Clicking the checked mode again keeps it checked.
    gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->trigger();
    EXPECT_TRUE(gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->isChecked());
}

TEST_F(WorkModesLayout, AnObdModuleAloneHidesTheControllerFeaturesAndAControllerBringsThemBack) {
    Start();
    // Set first so the call below can be seen to clear it.
    window->SetConnectingLock(true);
    ASSERT_TRUE(window->BlokadaLaczenia);
    const std::vector<QWidget*> panels = {
        gui_test::Find<QLabel>(*window, "pnlTrybPracy"), gui_test::Find<QLabel>(*window, "pnlStanStacyjki"),
        gui_test::Find<QLabel>(*window, "pnlStanPolaczenia"), gui_test::Find<QWidget>(*window, "pnlCzasWtrysku")};

    // With false no sheet is visible and no start button is offered, yet the tab widget stays
    // shown, the panels are hidden and the OBD state is left pending.
    window->ApplyWorkModeVisibility(false);
    EXPECT_EQ(VisibleSheets(), Names{});  // the OBD page comes with the module's own news
    EXPECT_EQ(StartButtons(), Names{});
    EXPECT_FALSE(gui_test::Find<QMenu>(*window, "menuWskazniki")->menuAction()->isVisible());
    for (QWidget* panel : panels) EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
    EXPECT_FALSE(window->BlokadaLaczenia);
    EXPECT_FALSE(gui_test::Find<QTabWidget>(*window, "PageControlMain")->isHidden());
    EXPECT_TRUE(window->Sterownik->IsObdPending());
    EXPECT_TRUE(window->UkladDoPrzeliczenia);

    // With true the pages of the fresh start's advanced mode return, with the start buttons, the
    // menu and every panel.
    window->ApplyWorkModeVisibility(true);
    EXPECT_EQ(VisibleSheets(), kAdvancedPages);
    EXPECT_EQ(StartButtons(), kAdvancedPages);
    EXPECT_TRUE(gui_test::Find<QMenu>(*window, "menuWskazniki")->menuAction()->isVisible());
    for (QWidget* panel : panels) EXPECT_FALSE(panel->isHidden()) << panel->objectName().toStdString();
    EXPECT_TRUE(window->updatesEnabled());
}

TEST_F(WorkModesLayout, WizardStepsMoveThePageAndTheNavigationPanelWithinTheEnds) {
    Start();
    EXPECT_EQ(VisibleSheets(), kAdvancedPages);  // the wizard's page is not offered
    QStackedWidget* pages = gui_test::Find<QStackedWidget>(*window, "pageControlWizard");
    // The wizard has six pages and the sixth is the end page.
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->widget(5)->objectName(), SubSheetName(TSubSheetId::WizardEnd));
    // The page the navigation panel sits on, found from its parent; it gives -1 if that parent is
    // not one of the pages.
    const auto navigationOn = [&] {
        return pages->indexOf(gui_test::Find<QWidget>(*window, "grdpnlWNawigacja")->parentWidget());
    };
    ASSERT_EQ(pages->currentIndex(), 0);
    ASSERT_EQ(navigationOn(), 1);

    // Indexed by each row's step: 0 starts the configuration, 1 ends, 2 moves on, 3 goes back.
    const char* buttons[] = {"btnWRozpocznijKonfiguracje", "btnWKoniec", "btnWDalej", "btnWWroc"};
    struct Case {
        int step;
        int page, navigation;
    };
    const Case cases[] = {
        {3, 0, 1},                                            // back on the first page
        {0, 1, 1}, {2, 2, 2}, {2, 3, 3}, {2, 4, 4},           // start, then on
        {2, 5, 4},                                            // onto the last page: the panel stays
        {2, 5, 4},                                            // next on the last page
        {3, 4, 4}, {3, 3, 3}, {1, 0, 3},                      // the end goes to the first page
        {0, 1, 1}, {3, 0, 1},                                 // back onto the first page: the panel stays
    };
    // Numbered in the trace so a failing row can be found in the table.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row++ << " step " << c.step);
        QPushButton* button = Find<QPushButton>(buttons[c.step]);
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(pages->currentIndex(), c.page);
        EXPECT_EQ(window->StronaKreatora, c.page);
        // For example from page 4 the next step shows page 5 while the panel stays on 4, and the
        // end step from page 3 shows page 0 with the panel still on 3.
        EXPECT_EQ(navigationOn(), c.navigation);
    }
    // The last page's own button ends the wizard too.
    window->ShowWizardPage(0);
    // ShowWizardPage takes the buttons' step numbers: step 0 lands on page 1 and four further
    // steps bring it to 5, as the assert checks.
    for (int i = 0; i < 4; ++i) window->ShowWizardPage(2);
    ASSERT_EQ(window->StronaKreatora, 5);
    Find<QPushButton>("btnWKoniecPracy")->click();
    EXPECT_EQ(window->StronaKreatora, 0);
}

TEST_F(WorkModesLayout, TheSidePanelCollapsesToItsToggleAndComesBackButNotWhileConnecting) {
    Start();
    EXPECT_TRUE(gui_test::Find<QWidget>(*window, "pnlBoczny")->isHidden());  // the start view has none
    // Leaves the start view, which has no side panel, for a page that has one.
    window->RestoreTabSheets();
    window->ShowTab(2, false);
    QApplication::processEvents();
    ASSERT_FALSE(gui_test::Find<QWidget>(*window, "pnlBoczny")->isHidden());
    QLabel* toggle = gui_test::Find<QLabel>(*window, "pnlPokazUkryjPanelBoczny");
    // The panel's width when expanded; collapsed it is the toggle's width plus 2.
    const int expanded = window->SzerokoscPaneluBocznego;
    EXPECT_GT(expanded, toggle->width() + 2);
    EXPECT_EQ(toggle->text(), ">");

    struct Case {
        bool connecting;
        bool collapsed;
        int width;
        const char* caption;
    };
    // Each row follows the one above: a click while connecting changes nothing, whichever way the
    // panel stands.
    const Case cases[] = {
        {false, true, toggle->width() + 2, "<"},
        {true, true, toggle->width() + 2, "<"},  // refused while connecting
        {false, false, expanded, ">"},
        {true, false, expanded, ">"},
        {false, true, toggle->width() + 2, "<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.caption << (c.connecting ? " connecting" : ""));
        // Set before every click so each row tests the lock on its own.
        window->BlokadaLaczenia = c.connecting;
        window->UkladDoPrzeliczenia = false;
        gui_test::Click(toggle, toggle->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(window->PanelBocznyUkryty, c.collapsed);
        EXPECT_EQ(gui_test::Find<QWidget>(*window, "pnlBoczny")->width(), c.width);
        EXPECT_EQ(toggle->text(), c.caption);
        EXPECT_TRUE(window->updatesEnabled());
    }
    window->BlokadaLaczenia = false;
    // Back to the start view, which hides the side panel again.
    window->btMenuB02Click();
    EXPECT_TRUE(gui_test::Find<QWidget>(*window, "pnlBoczny")->isHidden());
}

TEST_F(WorkModesLayout, RequestsBeforeTheEventLoopIsIdleMakeOneLayoutPass) {
    Start();
    // Start's own passes are not counted.
    window->passes = 0;
    EXPECT_FALSE(window->UkladDoPrzeliczenia);
    // Four requests in a row, none of them handled yet, must end in one pass once the event loop
    // runs.
    window->RequestLayout();
    window->ShowTab(3, true);          // the single-page view
    window->btMenuB02Click();          // back to the start view
    window->SetWorkMode(0, false);     // a new set of pages
    EXPECT_TRUE(window->UkladDoPrzeliczenia);
    EXPECT_EQ(window->passes, 0);
    QApplication::processEvents();
    EXPECT_FALSE(window->UkladDoPrzeliczenia);
    EXPECT_EQ(window->passes, 1);
    // A later change asks again, and so does a new size of the window.
    window->ShowWizardPage(0);
    EXPECT_TRUE(window->UkladDoPrzeliczenia);
    QApplication::processEvents();
    EXPECT_EQ(window->passes, 2);
    // A wider window asks for a layout by itself; after two rounds of events exactly one more pass
    // has run.
    window->resize(window->width() + 40, window->height());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window->UkladDoPrzeliczenia);
    EXPECT_EQ(window->passes, 3);
}

}  // namespace
