// The main window's start view, single-page view and page-change rule, offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/ControllerEvent.h"
#include "model/Sterownik.h"
#include "pages/ReadingsPanel.h"
#include "shell/ComponentTagKey.h"
#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Clicks the centre of the widget's own rect, so the press lands inside whatever size the layout
// gave the button.
void Click(QWidget* button) { gui_test::Click(button, button->rect().center()); }

// Each test builds a fresh main window over its own temporary folder tree, so no test sees files
// or window state left by another.
struct Navigation : ::testing::Test {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // or deleting each other's files.
    fs::path root = fs::temp_directory_path() / ("halvane-navigation-" + std::to_string(::getpid()));
    // All three paths lie under root, but the constructor creates only the run folder, so config
    // and documents start out absent.
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    ui::MessageBoxHook previous;
    std::unique_ptr<TFrmGui> window;

    // The order matters: the old tree is cleared, the message box hook is installed before the
    // window is built, so any dialog raised while it is constructed or shown returns idOk at once
    // instead of waiting, and only then is the window shown and sized.
    Navigation() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        // The hook it replaces is kept so the destructor can put it back.
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
        window = std::make_unique<TFrmGui>(paths, "");
        window->show();
        window->resize(800, 500);  // after the first show, which fits the window inside the screen
        // Lets the pending show, resize and layout events run, so every test starts from a
        // laid-out window.
        QApplication::processEvents();
    }
    ~Navigation() override {
        // The window is destroyed while the auto-OK hook is still installed, so a dialog raised on
        // close cannot block; only after that is the old hook restored and the tree removed.
        window.reset();
        ui::SetMessageBoxHook(previous);
        fs::remove_all(root);
    }
    // Reads the tab text at any index, hidden tabs included.
    QString Caption(int page) const { return gui_test::Find<QTabWidget>(*window, "PageControlMain")->tabText(page); }
    // Hidden start buttons are skipped, so the result holds only the captions the start view
    // offers, in button order.
    std::vector<QString> StartButtons() const {
        std::vector<QString> shown;
        for (QToolButton* button : gui_test::StartViewButtons(*window))
            if (!button->isHidden()) shown.push_back(button->text());
        return shown;
    }
    // The indices of the pages offered, in page order: start button i opens page Visible()[i].
    std::vector<int> Visible() const {
        std::vector<int> pages;
        for (int i = 0; i < gui_test::Find<QTabWidget>(*window, "PageControlMain")->count(); ++i)
            if (gui_test::Find<QTabWidget>(*window, "PageControlMain")->isTabVisible(i)) pages.push_back(i);
        return pages;
    }
    // Captions of the visible tabs, in page order; comparing StartButtons() with this checks one
    // shown button per visible page, in the same order.
    std::vector<QString> Pages() const {
        std::vector<QString> pages;
        for (int i = 0; i < gui_test::Find<QTabWidget>(*window, "PageControlMain")->count(); ++i)
            if (gui_test::Find<QTabWidget>(*window, "PageControlMain")->isTabVisible(i)) pages.push_back(Caption(i));
        return pages;
    }
};

// For every kPages entry, the tab at PageIndex(entry.id) must be the widget named entry.sheet, its
// tab text must be entry.caption, and looking that sheet up by name must lead back to the same
// index.
TEST_F(Navigation, EveryRegisteredPageIsTheSheetAtItsIndexWithItsCaption) {
    // count() includes hidden tabs, so every registered page must exist as a tab whether or not it
    // is offered.
    ASSERT_EQ(gui_test::Find<QTabWidget>(*window, "PageControlMain")->count(), kPageCount);
    for (const TPageEntry& entry : kPages) {
        const int index = PageIndex(entry.id);
        EXPECT_EQ(gui_test::Find<QTabWidget>(*window, "PageControlMain")->widget(index)->objectName(),
                  QString::fromLatin1(entry.sheet));
        EXPECT_EQ(Caption(index), QString::fromLatin1(entry.caption));
        EXPECT_EQ(gui_test::Find<QTabWidget>(*window, "PageControlMain")
                      ->indexOf(gui_test::Find<QWidget>(*window, entry.sheet)),
                  index);
        // The sheet's Tag names its caption in the language texts.
        const TTagKey key = DecodeComponentTag(entry.captionTag);
        // The streamed sheet name identifies which entry failed.
        EXPECT_EQ(window->ModulJezyka->GetText(key.Section(), key.Key()), entry.caption) << entry.sheet;
    }
}

TEST_F(Navigation, TheProgramStartsOnTheStartViewWithAButtonPerVisiblePage) {
    EXPECT_TRUE(window->StartViewShowing());
    EXPECT_EQ(StartButtons(), Pages());
    // Twelve start buttons exist in all, hidden ones counted, while the comparison just before
    // counts only the shown ones.
    EXPECT_EQ(gui_test::StartViewButtons(*window).size(), 12u);
    // The render must match the stored "start-view" image; blanking one caption and then expecting
    // a mismatch shows the comparison is fine enough to catch a single missing label.
    EXPECT_MATCHES_REFERENCE(gui_test::Render(window->centralWidget()), "start-view");
    gui_test::StartViewButtons(*window)[1]->setText("");  // one button's caption left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window->centralWidget()), "start-view");
}

TEST_F(Navigation, AStartButtonShowsItsPageAloneWithItsNeighboursAndBackReturns) {
    const std::vector<int> v = Visible();
    ASSERT_GE(v.size(), 4u);
    // Position in v of the last visible page, which is also the last shown start button.
    const std::size_t last = v.size() - 1;
    struct Case {
        std::size_t button;
        int previous, next;  // page indices; -1: that button is hidden
    };
    // Three cases: a middle button (2, with neighbours v[1] and v[3]), the first (no "<<") and the
    // last (no ">>").
    for (const Case& c : {Case{2, v[1], v[3]}, Case{0, -1, v[1]}, Case{last, v[last - 1], -1}}) {
        const int page = v[c.button];
        SCOPED_TRACE(page);
        // Going back to the start view before each click makes every case start from the same
        // view.
        window->btMenuB02Click();
        Click(gui_test::StartViewButtons(*window)[c.button]);
        EXPECT_TRUE(window->SinglePageViewShowing());
        EXPECT_TRUE(window->IsTabShowing(page));
        // In the single-page view the tab strip is hidden and Panel134 carries the page's caption
        // as the heading.
        EXPECT_TRUE(gui_test::Find<QTabWidget>(*window, "PageControlMain")->tabBar()->isHidden());
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "Panel134")->text(), Caption(page));
        EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB01")->isHidden(), c.previous < 0);
        EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB03")->isHidden(), c.next < 0);
        if (c.previous >= 0) {
            EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB01")->text(), Caption(c.previous));
        }
        if (c.next >= 0) {
            EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB03")->text(), Caption(c.next));
        }
    }
    // ">>" and "<<" walk the pages; "Back" returns to the start view.
    window->btMenuB02Click();
    Click(gui_test::StartViewButtons(*window)[1]);
    // From v[1], one ">>" turns to v[2].
    Click(gui_test::Find<QPushButton>(*window, "btMenuB03"));
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "Panel134")->text(), Caption(v[2]));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(window->centralWidget()), "single-page-view");
    gui_test::Find<QLabel>(*window, "Panel134")->setText("");  // the page's caption left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window->centralWidget()), "single-page-view");
    // Two "<<" presses walk v[2] to v[1], then v[1] to v[0].
    Click(gui_test::Find<QPushButton>(*window, "btMenuB01"));
    Click(gui_test::Find<QPushButton>(*window, "btMenuB01"));
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "Panel134")->text(), Caption(v[0]));
    // btMenuB02 acts as Back while a page is shown alone.
    Click(gui_test::Find<QPushButton>(*window, "btMenuB02"));
    EXPECT_TRUE(window->StartViewShowing());
}

// The single-page view has no side panel, so its status line starts with the connection state, in the
// connection panel's own text and colour: over the settings page, whose controls are all off, before a
// connection, at "Checking..." and with a settings file shown. It goes with the view.
TEST_F(Navigation, TheSinglePageViewShowsTheConnectionStateOnItsStatusLine) {
    // The status line must copy this panel's text and colour.
    auto* panel = gui_test::Find<QLabel>(*window, "pnlStanPolaczenia");
    // The labels in sight that show a text.
    const auto inSight = [this](const QString& text) {
        std::vector<QLabel*> found;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && !label->visibleRegion().isEmpty() && label->text() == text)
                found.push_back(label);
        return found;
    };
    const std::vector<int> v = Visible();
    // The settings page's position among the visible pages is also the index of its start button.
    const auto settings = std::find(v.begin(), v.end(), PageIndex(TPageId::Settings));
    ASSERT_NE(settings, v.end());
    Click(gui_test::StartViewButtons(*window)[std::size_t(settings - v.begin())]);
    ASSERT_TRUE(window->SinglePageViewShowing());
    ASSERT_TRUE(window->IsTabShowing(PageIndex(TPageId::Settings)));
    struct StateRow {
        const char* when;
        std::function<void()> bring;
        const char* text;
    };
    // The rows run in order and each builds on the one before: the connect-started event follows
    // the no-connection state, and file view is set last.
    const StateRow rows[] = {
        {"before a connection", [] {}, "No connection"},
        {"the link being set up", [this] { window->OnControllerEvent(ceConnectStarted, nullptr, 0); }, "Checking..."},
        {"a settings file shown", [this] { window->SetFileViewMode(true); }, "Readout from file"},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.when);
        row.bring();
        QApplication::processEvents();
        // pnlBoczny must stay hidden in all three states.
        EXPECT_FALSE(gui_test::Find<QWidget>(*window, "pnlBoczny")->isVisible());
        EXPECT_EQ(panel->text(), row.text);
        const std::vector<QLabel*> shown = inSight(row.text);
        ASSERT_EQ(shown.size(), 1u);
        // The matching label must share the panel's Window colour, be at least as wide as its size
        // hint so no text is cut, and lie wholly inside the window.
        EXPECT_EQ(shown[0]->palette().color(QPalette::Window), panel->palette().color(QPalette::Window));
        EXPECT_GE(shown[0]->width(), shown[0]->sizeHint().width()) << "the whole text";
        EXPECT_TRUE(window->rect().contains(QRect(shown[0]->mapTo(window.get(), QPoint()), shown[0]->size())));
    }
    Click(gui_test::Find<QPushButton>(*window, "btMenuB02"));
    // After Back the file readout text is in sight nowhere, so the copy on the status line leaves
    // with the single-page view.
    EXPECT_TRUE(inSight(QStringLiteral("Readout from file")).empty()) << "the start view again";
}

TEST_F(Navigation, AHiddenPageLeavesTheStartViewAndIsSkippedByItsNeighbours) {
    const std::vector<int> v = Visible();
    ASSERT_GE(v.size(), 4u);
    // Hiding v[2] through the window, not the tab widget, must also drop its start button.
    window->SetTabVisible(v[2], false);
    const std::vector<QString> buttons = StartButtons();
    EXPECT_EQ(buttons, Pages());
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), Caption(v[2])), 0);
    // With v[1] shown alone, ">>" must skip the hidden v[2] and name v[3]; from v[3], "<<" must
    // name v[1].
    window->ShowTab(v[1], true);
    EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB03")->text(), Caption(v[3]));
    window->ShowTab(v[3], true);
    EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB01")->text(), Caption(v[1]));
    // Showing v[2] again brings back exactly one button with its caption.
    window->SetTabVisible(v[2], true);
    const std::vector<QString> restored = StartButtons();
    EXPECT_EQ(restored, Pages());
    EXPECT_EQ(std::count(restored.begin(), restored.end(), Caption(v[2])), 1);
}

// The single-page view's heading and its "<<" and ">>" always name the page whose body shows. The
// oscilloscope shown alone and moved into its own window leaves its place to the page the view turns
// to, named as that page; docked back (its window closed, or its button again) it shows alone as
// before. A work mode that hides the page shown alone does the same.
TEST_F(Navigation, TheSinglePageViewNamesThePageItShowsWhenThatPageGoesAway) {
    auto* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    // Checks whatever page is current: it is a visible tab whose body shows, Panel134 names it,
    // and "<<" and ">>" name its neighbours among the visible pages. `at` is its position in
    // Visible(), so "<<" is hidden at 0 and ">>" at the last position.
    const auto expectHeadingOfTheShownPage = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(window->SinglePageViewShowing());
        const int shown = pages->currentIndex();
        ASSERT_TRUE(pages->isTabVisible(shown));
        EXPECT_TRUE(pages->currentWidget()->isVisible());
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "Panel134")->text().toStdString(), Caption(shown).toStdString());
        const std::vector<int> v = Visible();
        const auto at = std::size_t(std::find(v.begin(), v.end(), shown) - v.begin());
        auto* before = gui_test::Find<QPushButton>(*window, "btMenuB01");
        auto* after = gui_test::Find<QPushButton>(*window, "btMenuB03");
        EXPECT_EQ(before->isHidden(), at == 0);
        EXPECT_EQ(after->isHidden(), at + 1 == v.size());
        if (at > 0) {
            EXPECT_EQ(before->text().toStdString(), Caption(v[at - 1]).toStdString());
        }
        if (at + 1 < v.size()) {
            EXPECT_EQ(after->text().toStdString(), Caption(v[at + 1]).toStdString());
        }
    };
    // On top of the general check, the scope must be the current page, with "Maps" before it and
    // "Errors" after it in this page order.
    const auto expectTheOscilloscopeAlone = [&](const char* when) {
        expectHeadingOfTheShownPage(when);
        EXPECT_EQ(pages->currentIndex(), PageIndex(TPageId::Scope)) << when;
        EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB01")->text().toStdString(), "Maps") << when;
        EXPECT_EQ(gui_test::Find<QPushButton>(*window, "btMenuB03")->text().toStdString(), "Errors") << when;
    };
    const std::vector<int> v = Visible();
    // v is taken once, before anything is hidden, so each lookup uses the start buttons' first
    // order.
    const auto startButton = [&](TPageId page) {
        return gui_test::StartViewButtons(*window)[std::size_t(std::find(v.begin(), v.end(), PageIndex(page)) - v.begin())];
    };
    // The scope's own window and the button that moves the scope into it and back.
    auto* own = gui_test::Find<QWidget>(*window, "FrmOscyloskop");
    auto* detach = gui_test::Find<QWidget>(*window, "spdbtnOscyloskopNoweOkno");

    Click(startButton(TPageId::Scope));
    expectTheOscilloscopeAlone("shown alone");
    // Moving the scope out takes its place away, so the view must turn to another page and name
    // that page.
    Click(detach);
    ASSERT_TRUE(own->isVisible());
    expectHeadingOfTheShownPage("in its own window");
    EXPECT_NE(pages->currentIndex(), PageIndex(TPageId::Scope));
    own->close();  // the installer closes its window
    expectTheOscilloscopeAlone("its window closed");
    Click(detach);
    expectHeadingOfTheShownPage("in its own window again");
    Click(detach);  // its button, in its window
    EXPECT_FALSE(own->isVisible());
    expectTheOscilloscopeAlone("docked by its button");

    // The settings page shown alone, then the basic mode, which has no settings page.
    ASSERT_TRUE(pages->isTabVisible(PageIndex(TPageId::Settings)));
    // Back first, so the settings page is opened from the start view.
    window->btMenuB02Click();
    Click(startButton(TPageId::Settings));
    expectHeadingOfTheShownPage("settings alone");
    // The basic mode hides the settings tab while it is shown alone; the view must still name
    // whichever page is now current.
    gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->trigger();
    ASSERT_FALSE(pages->isTabVisible(PageIndex(TPageId::Settings)));
    expectHeadingOfTheShownPage("in the basic mode");
    // Switches back so the settings tab is visible again.
    gui_test::Find<QAction>(*window, "menuTrybZaawansowany")->trigger();
}

TEST_F(Navigation, NoPageChangesWhileControllerFirmwareIsWritten) {
    const std::vector<int> v = Visible();
    // At least five visible pages are needed because v[4] is used.
    ASSERT_GE(v.size(), 5u);
    // From the tab view: the page and the tab strip click are both refused.
    window->ShowTab(v[1], true);
    // Back to the tab view, so the tab strip can be clicked.
    window->RestoreTabSheets();
    ASSERT_TRUE(window->IsTabShowing(v[1]));
    // While BlokadaZapisuFirmware is set, neither ShowTab nor a click on the tab strip may move
    // off v[1].
    window->BlokadaZapisuFirmware = true;
    window->ShowTab(v[3], true);
    EXPECT_TRUE(window->IsTabShowing(v[1]));
    QTabBar* bar = gui_test::Find<QTabWidget>(*window, "PageControlMain")->tabBar();
    gui_test::Click(bar, bar->tabRect(v[4]).center());
    EXPECT_TRUE(window->IsTabShowing(v[1]));
    // From the start view: the buttons change nothing either.
    window->btMenuB02Click();
    // Start button 4 belongs to v[4]; with the flag set, the start view stays.
    Click(gui_test::StartViewButtons(*window)[4]);
    EXPECT_TRUE(window->StartViewShowing());

    // Once the flag is cleared, the button route and the tab strip route both change the page
    // again.
    window->BlokadaZapisuFirmware = false;
    Click(gui_test::StartViewButtons(*window)[4]);
    EXPECT_TRUE(window->IsTabShowing(v[4]));
    window->RestoreTabSheets();
    gui_test::Click(bar, bar->tabRect(v[2]).center());
    EXPECT_TRUE(window->IsTabShowing(v[2]));
}

TEST_F(Navigation, FullScreenComesBackToTheStateItLeft) {
    EXPECT_EQ(gui_test::Find<QAction>(*window, "menuFullScreenView")->shortcut(), QKeySequence(Qt::Key_F11));
    // Both starting states are tried, so leaving full screen is shown to restore the state it
    // left, maximized or normal, not one fixed state.
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        SCOPED_TRACE(int(before));
        window->setWindowState(before);
        // Each state change is given time to apply before it is read back.
        QApplication::processEvents();
        gui_test::Find<QAction>(*window, "menuFullScreenView")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_TRUE(gui_test::Find<QAction>(*window, "menuFullScreenView")->isChecked());
        gui_test::Find<QAction>(*window, "menuFullScreenView")->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_EQ(window->isMaximized(), before == Qt::WindowMaximized);
    }
}

TEST_F(Navigation, TheTitleNamesTheProgramAndItsVersion) {
    // The argument picks what UpdateTitle returns: 1 gives an empty string, -1 the title starting
    // with the program name and version, 0 a text containing " [RC 2]"; the window title must
    // equal the -1 form.
    EXPECT_EQ(window->UpdateTitle(1), "");
    EXPECT_EQ(window->UpdateTitle(-1).rfind("HALVANE System ver. ", 0), 0u);
    EXPECT_NE(window->UpdateTitle(0).find(" [RC 2]"), std::string::npos);
    EXPECT_EQ(window->windowTitle().toStdString(), window->UpdateTitle(-1));
}

}  // namespace

// The page the installer opens decides: reading bars beside the oscilloscope, automatic
// error reading while the errors page is open, never calibration data outside calibration;
// a recording being viewed leaves the controller alone.
TEST_F(Navigation, OpeningAPageStartsAndStopsItsWork) {
    const int kScope = PageIndex(TPageId::Scope), kErrors = PageIndex(TPageId::Errors), kMaps = PageIndex(TPageId::Map);
    const std::vector<int> v = Visible();
    // Maps a page index to its start button's position among the visible pages.
    const auto button = [&](int page) { return std::size_t(std::find(v.begin(), v.end(), page) - v.begin()); };
    // The first reading item's bar stands for every reading bar.
    const auto barsShown = [this] { return !gui_test::ReadingItems(*window).front()->Bar()->isHidden(); };
    struct Case {
        int page;
        bool byTabStrip, fileView;
        bool bars, autoRead;
    };
    // For example, the errors page opened by button must turn automatic reading on and leave the
    // bars hidden; the scope shows the bars with automatic reading off; the errors page while a
    // file is viewed keeps automatic reading off.
    const Case cases[] = {
        {kErrors, false, false, false, true}, {kScope, false, false, true, false},
        {kErrors, true, false, false, true},  {kMaps, true, false, false, false},
        {kScope, true, false, true, false},   {kErrors, true, true, false, false},
    };
    ASSERT_FALSE(gui_test::ReadingItems(*window).empty());
    for (const Case& c : cases) {
        // Each case resets the state first: file view as the case says, automatic reading off and
        // the calibration data request on, so the page opened must set each one itself.
        window->TrybPodgladuPliku = c.fileView;
        window->Sterownik->SetAutoRead(false);
        window->Sterownik->SetCalibrationDataRequest(true);
        if (c.byTabStrip) {
            // Another page is shown first without its work (false), so the tab click is a real
            // change of page; the maps case starts from the scope because maps is its target.
            window->ShowTab(kMaps == c.page ? kScope : kMaps, false);  // another page first, without its work
            window->RestoreTabSheets();
            QTabBar* bar = gui_test::Find<QTabWidget>(*window, "PageControlMain")->tabBar();
            gui_test::Click(bar, bar->tabRect(c.page).center());
            QApplication::processEvents();
        } else {
            window->btMenuB02Click();
            Click(gui_test::StartViewButtons(*window)[button(c.page)]);
        }
        const auto where = ::testing::Message() << "page " << c.page << (c.byTabStrip ? " by tab" : " by button")
                                                << (c.fileView ? " viewing a file" : "");
        ASSERT_TRUE(window->IsTabShowing(c.page)) << where;
        EXPECT_EQ(barsShown(), c.bars) << where;
        EXPECT_EQ(window->Sterownik->AutoRead(), c.autoRead) << where;
        // Bit 5 of LiveRequestCode must be set exactly in the file-view case, whatever page is
        // open.
        EXPECT_EQ((window->Sterownik->LiveRequestCode() & (1u << 5)) != 0, c.fileView) << where;
    }
}

// The oscilloscope takes the keys when it is opened; the plot-line window stays over the pages
// that keep it (the oscilloscope, the information, maps and switch panel pages) and closes for
// any other.
TEST_F(Navigation, TheOscilloscopeTakesTheKeysAndOtherPagesCloseThePlotLineWindow) {
    // Activating the window and running events lets the focus checks find a focus widget in this
    // window.
    window->activateWindow();
    QApplication::processEvents();
    // The view takes the keys through its key edit, made when the plot is first clicked.
    auto* scope = gui_test::Find<TScope>(*window, "Scope");
    window->ShowTab(PageIndex(TPageId::Scope), true);
    // The widget that gets focus here is remembered, so reopening the scope can be checked against
    // it.
    scope->FocusScope();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    window->ShowTab(PageIndex(TPageId::Errors), true);
    // Moving focus to btMenuB02 while another page shows proves the later focus comes from
    // reopening the scope.
    gui_test::Find<QWidget>(*window, "btMenuB02")->setFocus();
    ASSERT_NE(QApplication::focusWidget(), keys);
    window->ShowTab(PageIndex(TPageId::Scope), true);
    EXPECT_EQ(QApplication::focusWidget(), keys);

    auto* plotLine = gui_test::Find<QWidget>(*window, "FrmUstawieniaWykresu");
    ASSERT_NE(plotLine, nullptr);
    const struct {
        TPageId page;
        bool kept;
    } cases[] = {{TPageId::Scope, true},       {TPageId::Map, true},      {TPageId::ControllerInfo, true},
                 {TPageId::SwitchPanel, true}, {TPageId::Errors, false},  {TPageId::Vehicle, false},
                 {TPageId::Calibration, false}};
    for (const auto& c : cases) {
        // The window is shown again in each case, so each result depends only on the page that
        // case opens.
        plotLine->show();
        // The tab is made visible first, so ShowTab can reach pages that the current mode may
        // hide.
        window->SetTabVisible(PageIndex(c.page), true);
        window->ShowTab(PageIndex(c.page), true);
        // SheetName labels the failing page.
        EXPECT_EQ(plotLine->isVisible(), c.kept) << SheetName(c.page);
    }
}
