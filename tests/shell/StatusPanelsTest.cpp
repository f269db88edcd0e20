// The status panels' looks, the status line's message history and its window,
// and how long a device's notice stays on the line among quiet live frames,
// over the real main window (offscreen) on virtual time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "pages/ReadingIds.h"
#include "platform/Time.h"
#include "platform/VirtualTime.h"
#include "shell/DateTimeValue.h"
#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/LiveFrameBookkeeping.h"
#include "shell/MessageHistoryModel.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/ElidedLabel.h"
#include "ui/FixedRowsView.h"
#include "ui/Hint.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Records the work-state events and reports a recorded oscilloscope length.
class StatusFrmGui : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    // Each work-state event type the window raises, in order; tests clear it before each step.
    std::vector<std::int32_t> events;
    // What the window reports as the oscilloscope's recorded length; tests set it before a message
    // to see it stored with that message.
    double scopeSeconds = 0;
    // Overridden so events are only recorded.
    void AddWorkStateEvent(std::int32_t type) override { events.push_back(type); }
    double ScopeRecordedSeconds() const override { return scopeSeconds; }
};

// Builds a real main window on virtual time in a per-process temporary tree, with every message
// box answered at once.
struct StatusPanels : ::testing::Test {
    // The process id keeps concurrent test runs out of each other's directories.
    fs::path root = fs::temp_directory_path() / ("halvane-status-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    platform::VirtualTime time;
    ui::MessageBoxHook previous;
    std::unique_ptr<StatusFrmGui> window;

    // The time source, locale and box hook are set before the window is made, so the window is
    // built under them.
    StatusPanels() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        // Until the destructor resets it, the program's clock reads this virtual time.
        platform::SetTimeSource(&time);
        // UK English makes the dates read day/month/year, as the date checks below expect.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Any box the window opens returns idOk at once instead of waiting for a click; the old
        // hook is kept to restore.
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
        window = std::make_unique<StatusFrmGui>(paths, "");
    }
    // The window goes first, while the hook, locale and time source it was made under are still in
    // place; then each is put back in reverse order.
    ~StatusPanels() override {
        window.reset();
        ui::SetMessageBoxHook(previous);
        QLocale::setDefault(QLocale::system());
        platform::SetTimeSource(nullptr);
        fs::remove_all(root);
    }
    // A panel's look is read from its palette: Window for the background, WindowText for the font.
    static QColor Background(QLabel* panel) { return panel->palette().color(QPalette::Window); }
    static QColor Font(QLabel* panel) { return panel->palette().color(QPalette::WindowText); }
    // The history grid, found by object name anywhere under the window.
    ui::FixedRowsView* Grid() const { return gui_test::Find<ui::FixedRowsView>(*window, "sgridHistoriaKomunikatow"); }
    int Rows() const { return Grid()->model()->rowCount(); }
    QString Cell(int row, int column) const { return Grid()->model()->index(row, column).data().toString(); }
};

// What one connection state must show: text, background, cursor, and whether it zeroes the switch
// counter.
struct ConnectionLook {
    std::int32_t state;
    const char* text;
    QColor background;
    Qt::CursorShape cursor;
    bool resetsSwitchCounter;
};

TEST_F(StatusPanels, EachConnectionStateHasItsTextColourAndCursor) {
    // A state that leaves the background alone shows this colour, which the test sets itself
    // before each state.
    const QColor kept(1, 2, 3);  // a colour no state sets: the state leaves the colour alone
    const ConnectionLook looks[] = {
        {1, "No connection", QColor(255, 0, 0), Qt::PointingHandCursor, true},
        {2, "Connecting", QColor(192, 192, 192), Qt::PointingHandCursor, true},
        {3, "Connected", kept, Qt::PointingHandCursor, false},
        {4, "Firmware", QColor(255, 0, 255), Qt::ArrowCursor, false},
        {5, "Readout from file", QColor(189, 220, 253), Qt::PointingHandCursor, false},
        {6, "Controller searching", QColor(217, 216, 243), Qt::PointingHandCursor, true},
        {7, "OBD", QColor(255, 255, 0), Qt::PointingHandCursor, false},
        {8, "Checking...", QColor(192, 220, 192), Qt::PointingHandCursor, false},
        {9, "Switch over switch", QColor(192, 220, 192), Qt::PointingHandCursor, false},
    };
    QLabel* panel = gui_test::Find<QLabel>(*window, "pnlStanPolaczenia");
    for (const ConnectionLook& look : looks) {
        SCOPED_TRACE(look.text);
        // The panel is first put in a different state so the state under test is a real change.
        window->ShowConnectionState(look.state == 1 ? 9 : 1);  // from another state
        // The palette is dirtied before each state: a state that sets no background keeps the
        // planted colour, and every state must turn the red font black.
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, kept);
        palette.setColor(QPalette::WindowText, Qt::red);
        panel->setPalette(palette);
        // Set to 5 so the expectation shows which states zero it; only states 1, 2 and 6 do.
        window->LicznikPrzelacznika = 5;
        window->ShowConnectionState(look.state);
        EXPECT_EQ(panel->text().toStdString(), look.text);
        EXPECT_EQ(Background(panel), look.background);
        EXPECT_EQ(Font(panel), QColor(Qt::black));
        EXPECT_EQ(panel->cursor().shape(), look.cursor);
        EXPECT_EQ(window->LicznikPrzelacznika, look.resetsSwitchCounter ? 0u : 5u);
        // Every state is remembered as the last one shown.
        EXPECT_EQ(window->OstatniStanPolaczenia, look.state);
    }
}

// Hovered, the work-mode panel and the connection panel show their hints, in each language of the
// language menu, as that language's own file words them (no English standing in for a missing text).
TEST_F(StatusPanels, TheWorkModeAndConnectionPanelsShowTheirHintsOnHover) {
    // Shown so the panels are mapped on screen and the tool tip can be placed.
    window->show();
    // State 1 gives the connection panel its clickable look.
    window->ShowConnectionState(1);  // no connection: the panel invites a click
    const struct {
        const char* panel;
        const char* key;  // in section 10
    } hints[] = {{"pnlTrybPracy", "003"}, {"pnlStanPolaczenia", "004"}};
    // The language menu has one action per carried language, its tag being the language id.
    const QList<QAction*> languages = gui_test::Find<QMenu>(*window, "menuJezyk")->actions();
    ASSERT_EQ(languages.size(), 9);
    for (QAction* item : languages) {
        const int language = int(ui::Tag(item));
        SCOPED_TRACE(language);
        // Triggering the action switches the window's language before the hints are read.
        item->trigger();
        // This module gets a file only for the language under test and nothing for any other id,
        // so a text that language lacks cannot be supplied from another language's file.
        TModulJezyka own([language](int id) { return id == language ? CarriedLanguageFile(id) : std::nullopt; });
        ASSERT_TRUE(own.LoadLanguage(language));
        for (const auto& hint : hints) {
            SCOPED_TRACE(hint.panel);
            std::string expected;
            // The expected hint must exist in section 10 of that file and not be empty.
            ASSERT_TRUE(own.TryGetText("10", hint.key, expected));
            ASSERT_FALSE(expected.empty());
            QLabel* panel = gui_test::Find<QLabel>(*window, hint.panel);
            // A tool-tip event sent straight to the panel, as a hover would send it.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panel->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(panel, &help);
            EXPECT_EQ(QToolTip::text().toStdString(), expected);
            // Hidden so the next panel's check reads its own tool tip.
            QToolTip::hideText();
        }
        // One language is checked against fixed wording, so a hint taken from the wrong key in
        // every file would still fail.
        if (language == ljEnglish) {
            EXPECT_EQ(ui::Hint(gui_test::Find<QLabel>(*window, "pnlTrybPracy")).toStdString(),
                      "Click in order to change working mode");
        }
    }
}

// Each state is shown, the text spoiled, and the same state shown again; only firmware (4)
// restores its text.
TEST_F(StatusPanels, OnlyTheFirmwareStateIsRedrawnWhenShownAgain) {
    QLabel* panel = gui_test::Find<QLabel>(*window, "pnlStanPolaczenia");
    for (const auto& [state, redrawn] : std::vector<std::pair<std::int32_t, bool>>{{2, false}, {4, true}, {7, false}}) {
        window->ShowConnectionState(state);
        panel->setText(QStringLiteral("overwritten"));
        window->ShowConnectionState(state);
        EXPECT_EQ(panel->text() != QStringLiteral("overwritten"), redrawn) << state;
    }
}

TEST_F(StatusPanels, IgnitionChangesLogTheirEventOnceAndOtherValuesOnlyChangeTheText) {
    // The ignition panel: event 1 is logged when ignition comes on, event 2 when it goes off.
    QLabel* panel = gui_test::Find<QLabel>(*window, "pnlStanStacyjki");
    struct Step {
        std::int32_t state;
        std::vector<std::int32_t> events;  // work-state events appended by this step
        const char* text;
        QColor background;
    };
    const QColor silver(192, 192, 192), lime(0, 255, 0);
    // A repeated value logs nothing, and an unknown value (3) logs nothing and keeps the previous
    // background; its text is left unchecked.
    const Step steps[] = {
        {2, {1}, "Ignition", lime},         // signal appears
        {2, {}, "Ignition", lime},          // same value: nothing
        {1, {2}, "Ignition off", silver},
        {1, {}, "Ignition off", silver},
        {3, {}, nullptr, silver},           // unknown value: the text only
        {2, {1}, "Ignition", lime},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        // Cleared so each step sees only its own events.
        window->events.clear();
        window->ShowIgnitionState(step.state);
        EXPECT_EQ(window->events, step.events);
        if (step.text) {
            EXPECT_EQ(panel->text().toStdString(), step.text);
        }
        EXPECT_EQ(Background(panel), step.background);
    }
}

// The oscilloscope's cursor over a recording shows the recorded ignition on the panel, but the car did
// nothing: only the live state's own changes are logged, whatever the cursor showed in between.
TEST_F(StatusPanels, ARecordedIgnitionUnderTheCursorIsShownButNeverLogged) {
    // The scope's cursor report drives the same ignition panel as the live state.
    QLabel* panel = gui_test::Find<QLabel>(*window, "pnlStanStacyjki");
    TScope* scope = gui_test::Find<TScope>(*window, "Scope");
    // The window must have hooked the scope's cursor report, or the cursor steps would test
    // nothing.
    ASSERT_TRUE(scope->OnCursorReport);
    const auto cursor = [&](bool ignition) {
        TScopeCursorReport report;
        report.traceId = -1;
        // The report carries ignition as 1 or 0.
        report.ignition = ignition ? 1 : 0;
        scope->OnCursorReport(report);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::int32_t> events;
        const char* text;
    } steps[] = {
        {"live on", [&] { window->ShowIgnitionState(2); }, {1}, "Ignition"},
        {"cursor off", [&] { cursor(false); }, {}, "Ignition off"},
        {"cursor on", [&] { cursor(true); }, {}, "Ignition"},
        {"cursor off again", [&] { cursor(false); }, {}, "Ignition off"},
        {"live on again", [&] { window->ShowIgnitionState(2); }, {}, "Ignition"},
        {"live off", [&] { window->ShowIgnitionState(1); }, {2}, "Ignition off"},
        {"cursor on", [&] { cursor(true); }, {}, "Ignition"},
        {"live off again", [&] { window->ShowIgnitionState(1); }, {}, "Ignition off"},
    };
    // Each step checks the events it raised and the panel's text after it.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        window->events.clear();
        step.act();
        EXPECT_EQ(window->events, step.events);
        EXPECT_EQ(panel->text().toStdString(), step.text);
    }
}

TEST_F(StatusPanels, WorkModesColourThePanelAndFirmwareModesKeepTheColour) {
    // The work-mode panel; the list order matters because some modes keep the background of the
    // mode shown before them.
    QLabel* panel = gui_test::Find<QLabel>(*window, "pnlTrybPracy");
    struct Look {
        std::int32_t mode;
        const char* text;
        QColor background, font;
    };
    const QColor orange(242, 121, 0), purple(128, 0, 128);
    // Firmware (5) keeps Waiting's purple and OBD firmware (7) keeps Gas's cyan, each with a black
    // font; moving them would change what they must keep.
    const Look looks[] = {
        {1, "Petrol", orange, Qt::black},
        {3, "Waiting", purple, Qt::white},
        {5, "Firmware", purple, Qt::black},  // keeps the colour, the font turns black
        {2, "Gas", QColor(0, 255, 255), Qt::black},
        {7, "OBD firmware", QColor(0, 255, 255), Qt::black},
        {4, "Switching over", QColor(255, 0, 255), Qt::black},
        {6, "Dual fuel", QColor(252, 209, 131), Qt::black},
        {8, "Petrol adding", orange, Qt::black},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.text);
        window->ShowWorkMode(look.mode);
        EXPECT_EQ(panel->text().toStdString(), look.text);
        EXPECT_EQ(Background(panel), look.background);
        EXPECT_EQ(Font(panel), look.font);
    }
    // Mode 8 shown a second time does not redraw the panel.
    panel->setText(QStringLiteral("overwritten"));
    window->ShowWorkMode(8);
    EXPECT_EQ(panel->text(), QStringLiteral("overwritten"));
}

TEST_F(StatusPanels, TheConnectingLockTakesTheWindowOverOnceAndAlwaysGivesItBack) {
    window->show();
    // The history window is opened first so the test can see the lock hide it.
    window->btnHistoriaKomunikatowClick();
    window->SetConnectingLock(true);
    EXPECT_TRUE(window->BlokadaLaczenia);
    EXPECT_TRUE(gui_test::Find<QTabWidget>(*window, "PageControlMain")->isHidden());
    EXPECT_TRUE(gui_test::Find<QProgressBar>(*window, "pbarPolaczenie")->isVisible());
    EXPECT_FALSE(gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"))->isVisible());
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->text(),
              QStringLiteral("Connecting with controller in progress. Please wait..."));
    // Taking the lock logs one message, its status text.
    ASSERT_EQ(window->ZdarzeniaPG.size(), 1u);
    window->SetConnectingLock(true);  // already on: nothing more
    EXPECT_EQ(window->ZdarzeniaPG.size(), 1u);

    // The bar shows the fraction as a whole percentage rounded half up: 0.3 gives 30, 0.555 gives
    // 56, 1.0 gives 100.
    for (const double fraction : {0.3, 0.555, 1.0}) {
        window->SetConnectProgress(fraction);
        EXPECT_EQ(gui_test::Find<QProgressBar>(*window, "pbarPolaczenie")->value(), int(fraction * 100 + 0.5))
            << fraction;
    }
    // The line is dirtied each round so both releases are seen to clear it.
    for (int round = 0; round < 2; ++round) {  // the second release finds the lock off and still clears
        gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->setText(QStringLiteral("left over"));
        window->SetConnectingLock(false);
        EXPECT_FALSE(window->BlokadaLaczenia);
        EXPECT_FALSE(gui_test::Find<QTabWidget>(*window, "PageControlMain")->isHidden());
        EXPECT_FALSE(gui_test::Find<QProgressBar>(*window, "pbarPolaczenie")->isVisible());
        EXPECT_TRUE(gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->text().isEmpty());
    }
}

TEST_F(StatusPanels, TheFirmwareUpdateLockShowsTheFirmwareStateAndTheConnectingLockReleasesIt) {
    // The window must be shown for the bar's visibility to mean anything.
    window->show();
    window->SetFirmwareUpdateLock(true);
    EXPECT_TRUE(window->BlokadaAktualizacjiFirmware);
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->text(), QStringLiteral("Firmware"));
    EXPECT_FALSE(gui_test::Find<QProgressBar>(*window, "pbarPolaczenie")->isVisible());
    // Taking the connecting lock turns the firmware lock off and brings the progress bar up.
    window->SetConnectingLock(true);
    EXPECT_FALSE(window->BlokadaAktualizacjiFirmware);
    EXPECT_TRUE(gui_test::Find<QProgressBar>(*window, "pbarPolaczenie")->isVisible());
}

// What a lock must keep from the installer's hands, and what it gives back.
struct LockedControls {
    // A lock must turn each of these off; a release must turn them back on.
    bool gaugesMenu, foldButtons, injectorChecks;
};
// The injector checks count as enabled only if every injection item's box and every row box of
// GridPanel26 is enabled; the fold buttons only if both are.
static LockedControls Enabled(TFrmGui& window) {
    bool checks = true;
    for (auto* item : gui_test::InjectionItems(window))
        checks = checks && item->CheckBox()->isEnabled();
    for (const auto& row : gui_test::BottomPanelRows(window, "GridPanel26"))
        checks = checks && row.check->isEnabled();
    return {gui_test::Find<QMenu>(window, "menuWskazniki")->menuAction()->isEnabled(),
            gui_test::Find<QPushButton>(window, "btnSchowajWtr")->isEnabled() &&
                gui_test::Find<QPushButton>(window, "btnPokazWtr")->isEnabled(),
            checks};
}

TEST_F(StatusPanels, LocksDisableTheMenusAndInjectorControlsAndBlankTheControllerReadings) {
    window->show();
    // Selects OBD reading 12, so the readings include one that comes from the OBD module.
    window->SetObdReading(12, true);
    const std::vector<Vcl::Ixenctrls::TKontrolkaPB*> readings = gui_test::ReadingItems(*window);
    Vcl::Ixenctrls::TKontrolkaPB* obd = nullptr;
    for (auto* item : readings)
        if (item->ReadingId == ObdReadingId(12)) obd = item;
    ASSERT_NE(obd, nullptr);
    // Every caption is set so the test can tell which ones a lock blanks.
    for (auto* item : readings)
        item->SetCaption(QStringLiteral("1234"));

    // Controller readings read "-" (nothing stale is shown), the OBD module's stay.
    const auto expectBlanked = [&](const char* lock) {
        for (auto* item : readings)
            EXPECT_EQ(item->Caption(), item == obd ? QStringLiteral("1234") : QStringLiteral("-"))
                << lock << " reading " << item->ReadingId;
    };
    // The injector boxes a lock gives back follow what the link carries (here no link: still off).
    const auto expectEnabled = [&](bool on, const char* step) {
        const LockedControls now = Enabled(*window);
        EXPECT_EQ(now.gaugesMenu, on) << step;
        // A release turns the injector boxes back on only if the controller can be written, which
        // it cannot with no link.
        EXPECT_EQ(now.injectorChecks, on && window->Sterownik->CanWriteController()) << step;
    };

    window->SetConnectingLock(true);
    expectBlanked("connecting");
    expectEnabled(false, "connecting on");
    // The connecting lock also disables the fold buttons; the firmware lock below does not.
    EXPECT_FALSE(Enabled(*window).foldButtons);
    window->SetConnectingLock(false);
    expectEnabled(true, "connecting off");
    EXPECT_TRUE(Enabled(*window).foldButtons);

    // The captions are set again, since the first lock left them blanked.
    for (auto* item : readings)
        item->SetCaption(QStringLiteral("1234"));
    window->SetFirmwareUpdateLock(true);
    expectBlanked("firmware");
    expectEnabled(false, "firmware on");
    EXPECT_TRUE(Enabled(*window).foldButtons);  // the firmware lock leaves the injection panel's size alone
    window->SetFirmwareUpdateLock(false);
    expectEnabled(true, "firmware off");
}

TEST_F(StatusPanels, DateTimeValuesReadAsTimeDateOrBoth) {
    // The integer part is the date and the fraction the time of day: 0.0 shows only a time, a
    // whole number only a date, both parts both. 0.999999 of a day still reads 23:59:59, so the
    // seconds never round up into the next day.
    const std::pair<double, const char*> values[] = {
        {0.5, "12:00:00"},
        {0.0, "00:00:00"},
        {46000.0, "09/12/2025"},
        {46000.25, "09/12/2025 06:00:00"},
        {46000.999999, "09/12/2025 23:59:59"},
    };
    for (const auto& [value, text] : values) EXPECT_EQ(shell::DateTimeText(value).toStdString(), text) << value;
}

TEST(MessageHistoryModel, EachMessageInsertsOneRowNewestFirstAndNothingIsRefilled) {
    // The model works on this vector: after the adds its front is the newest message.
    TMessageHistoryModel::Entries entries;
    TMessageHistoryModel history(entries, nullptr);
    int inserted = 0, reset = 0;
    QObject::connect(&history, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&history, &QAbstractItemModel::modelReset, [&] { ++reset; });
    // An empty history still has one row, whose text cell holds no value.
    EXPECT_EQ(history.rowCount(), 1);  // an empty history shows one empty row
    EXPECT_FALSE(history.index(0, 2).data().isValid());
    history.Add({46000.0, "a", 0});
    history.Add({46000.5, "b", 0});
    // Rows are kept newest time first; a message with the same time as one already kept goes above
    // it.
    history.Add({46000.25, "c", 0});  // an older time goes below the newer ones
    history.Add({46000.5, "d", 0});   // the same time: above the one kept
    ASSERT_EQ(history.rowCount(), 4);
    // Only three insertions are signalled: the first message fills the placeholder row instead of
    // adding one.
    EXPECT_EQ(inserted, 3);  // the first message takes the empty row
    EXPECT_EQ(reset, 0);
    // Column 0 numbers messages in the order they arrived, not by time: "d" came fourth and reads
    // 4.
    const std::pair<const char*, const char*> rows[] = {{"4", "d"}, {"3", "b"}, {"2", "c"}, {"1", "a"}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(history.index(row, 0).data().toString().toStdString(), rows[row].first) << row;
        EXPECT_EQ(history.index(row, 2).data().toString().toStdString(), rows[row].second) << row;
    }
    EXPECT_EQ(entries.front().Tekst, "d");
}

TEST_F(StatusPanels, TheHistoryKeepsEveryTextNewestFirstNumberedFromTheOldest) {
    window->btnHistoriaKomunikatowClick();
    // Clicking the button creates the history window, which the window then finds by name.
    ASSERT_NE(gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty")), nullptr);
    EXPECT_TRUE(gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"))->isVisible());
    EXPECT_EQ(gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"))->windowTitle(),
              QStringLiteral("Messages history"));
    // The window is made after the language pass: its columns still have their headers.
    const char* headers[] = {"No.", "Date", "Message", "Oscilloscope time"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(Grid()->model()->headerData(column, Qt::Horizontal).toString().toStdString(), headers[column])
            << column;
    }
    // Empty: the header and one empty row.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 0), QString());

    const char* texts[] = {"first", "second", "third"};
    // The scope length is 0, 1.5 and 3.0 seconds for the three texts, with the clock one second
    // later each time.
    for (int i = 0; i < 3; ++i) {
        window->scopeSeconds = 1.5 * i;
        window->ShowStatusMessage(texts[i]);
        time.advanceMs(1000);
    }
    // The status line holds only the latest text.
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->text(), QStringLiteral("third"));
    // The open window followed every text at once.
    ASSERT_EQ(Rows(), 3);
    const std::pair<const char*, const char*> rows[] = {{"3", "third"}, {"2", "second"}, {"1", "first"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(row, 0).toStdString(), rows[row].first);
        EXPECT_EQ(Cell(row, 2).toStdString(), rows[row].second);
        // The oscilloscope column reads "-" for every row here, although a scope position is
        // stored with each message.
        EXPECT_EQ(Cell(row, 3), QStringLiteral("-"));
    }
    // Virtual time starts at 2026-01-01 08:00:00 (local = UTC).
    EXPECT_EQ(Cell(0, 1), QStringLiteral("01/01/2026 08:00:02"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("01/01/2026 08:00:00"));
    // The window's own list is newest first too, its first entry having the last scope length.
    ASSERT_EQ(window->ZdarzeniaPG.size(), 3u);
    EXPECT_DOUBLE_EQ(window->ZdarzeniaPG[0].PozycjaOscyloskopu, 3.0);
    EXPECT_DOUBLE_EQ(window->ZdarzeniaPG[2].PozycjaOscyloskopu, 0.0);

    // Two texts in one clock tick are both kept and numbered.
    window->ShowStatusMessage("fourth");
    window->ShowStatusMessage("fifth");
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("5"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("third"));

    // A closed window's grid follows too: it shows every text when it is opened.
    gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"))->close();
    window->ShowStatusMessage("sixth");
    window->btnHistoriaKomunikatowClick();
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("sixth"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("first"));
}

TEST_F(StatusPanels, TheHistoryWindowClosesOnEscAndGivesTheTextColumnTheRoomLeft) {
    window->btnHistoriaKomunikatowClick();
    TFrmPGKomunikaty* form = gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"));
    // At both widths the number, date and scope columns keep 40, 120 and 100 pixels, and the text
    // column takes the rest less 25.
    for (const int width : {700, 900}) {
        form->resize(width, 300);
        QApplication::processEvents();
        ui::FixedRowsView* grid = form->sgridHistoriaKomunikatow;
        EXPECT_EQ(grid->columnWidth(0), 40);
        EXPECT_EQ(grid->columnWidth(1), 120);
        EXPECT_EQ(grid->columnWidth(3), 100);
        EXPECT_EQ(grid->columnWidth(2), grid->width() - 40 - 120 - 100 - 25);
    }
    // Any other key leaves the window open.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(form, &other);
    EXPECT_TRUE(form->isVisible());
    // Esc, with its character 27, closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(form, &esc);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StatusPanels, TheHistorySelectsWholeRowsAndSeveralAtOnce) {
    // Messages are added before the window opens; it shows them on opening.
    for (const char* text : {"first", "second", "third"}) window->ShowStatusMessage(text);
    window->btnHistoriaKomunikatowClick();
    ui::FixedRowsView* grid = Grid();
    QApplication::processEvents();
    // Presses and releases the left button at the centre of a row's text cell, on the grid's
    // viewport where the view takes mouse events.
    const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) {
        const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
        const QPointF global = grid->viewport()->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(grid->viewport(), &release);
    };
    click(0, Qt::NoModifier);
    // Ctrl adds row 2 to the selection instead of replacing row 0.
    click(2, Qt::ControlModifier);
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 2);
    // selectedRows lists only wholly selected rows, and 0 and 2 are the only distinct rows that
    // sum to 2.
    EXPECT_EQ(rows[0].row() + rows[1].row(), 2) << "rows 0 and 2, each whole";
}

TEST_F(StatusPanels, ALongStatusTextIsCutShortInItsLineAndTheWindowKeepsItsSize) {
    // The window is shown at a fixed size, and that size is kept to compare after the long text.
    window->resize(1024, 700);
    window->show();
    QApplication::processEvents();
    const QSize size = window->size();
    std::string text = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0: permission denied;";
    // The text is grown to at least 600 characters, far wider than the line.
    while (text.size() < 600)
        text += " the device belongs to the group dialout, which this user is not in;";
    window->ShowStatusMessage(text);
    // Several passes let layout react to the new text before the size is checked.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(window->size(), size);
    // The connection state stays in the window.
    const QRect panel(gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->mapTo(window.get(), QPoint(0, 0)),
                      gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->size());
    // The connection panel, to the right of the line, must still lie wholly inside the window.
    EXPECT_TRUE(window->rect().contains(panel)) << panel.x() << "+" << panel.width();
    // The line shows the start and "…", keeps the whole text, and gives it as its tool tip and in the history.
    auto* line = dynamic_cast<ui::ElidedLabel*>(gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), text);
    // The line keeps the whole text but paints a shortened one.
    const QString shown = line->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // What is painted, less the trailing ellipsis, is the start of the text, and it fits the
    // label's width.
    EXPECT_TRUE(QString::fromStdString(text).startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), text);
    QToolTip::hideText();
    // The history keeps the full text, not the shortened one.
    ASSERT_FALSE(window->ZdarzeniaPG.empty());
    EXPECT_EQ(window->ZdarzeniaPG.front().Tekst, text);
    // A short text is shown whole.
    window->ShowStatusMessage("Controller found");
    // A text that fits is painted unchanged, with no ellipsis.
    EXPECT_EQ(line->shownText(), QStringLiteral("Controller found"));
}

TEST_F(StatusPanels, TheHistoryWindowLooksAsDesigned) {
    for (const char* text : {"Connecting with controller in progress. Please wait...", "Controller found",
                             "Connection closed"}) {
        window->ShowStatusMessage(text);
        // 61 seconds between messages, so each row shows a different minute in the image.
        time.advanceMs(61000);
    }
    window->btnHistoriaKomunikatowClick();
    // A fixed size, so the render can be compared with the stored reference image.
    gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"))->resize(560, 150);
    QApplication::processEvents();
    auto* history = gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(history), "message-history");
    // The first message is wider than its column: it reads from its start, and its hint gives it whole.
    const QModelIndex first = history->History().index(2, TMessageHistoryModel::colText);
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), QStringLiteral("Connecting with controller in progress. Please wait..."));
    // Selecting a row must change the render, so the reference comparison would catch a change in
    // selection drawing.
    history->sgridHistoriaKomunikatow->selectRow(1);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(history), "message-history");
}

}  // namespace

// On a live link a frame comes every 100 ms, and once the line has been quiet for a while every quiet frame
// empties it: a device's notice stays its time on the line all the same, an ordinary text goes with the next
// frame as ever, and a newer text ends the notice's hold.
struct DeviceNoticeOnTheLine : StatusPanels {
    // The live frame period on the virtual clock.
    static constexpr std::uint32_t kFrameMs = 100;
    // The payload given with every live frame.
    std::array<std::uint8_t, 512> frame{};
    QString Line() const { return gui_test::Find<QLabel>(*window, "edtpnlDolnyInfo")->text(); }
    // Moves the clock one frame on and delivers a live frame with no wait reasons set, so the
    // frame has nothing of its own to show.
    void QuietFrame() {
        time.advanceMs(kFrameMs);
        window->Sterownik->GetTransmission().waitReasons.clear();
        window->OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
    }
};

TEST_F(DeviceNoticeOnTheLine, ADeviceNoticeOutlivesTheQuietFramesForItsTime) {
    const struct {
        const char* name;
        std::function<void(StatusFrmGui&)> tell;
        const char* text;
    } notices[] = {
        {"the OBD module does not answer", [](StatusFrmGui& w) { w.OnControllerEvent(ceObdModuleUnanswered, nullptr, 0); },
         "The OBD module does not answer: nothing is written to it until it answers again. The controller stays "
         "connected."},
        {"the controller's answers cut", [](StatusFrmGui& w) { w.OnControllerEvent(ceControllerAnswersCut, nullptr, 0); },
         "The controller's answers arrive incomplete; it is asked again. Check the cable, its plugs and the "
         "interface."},
        {"the OBD module's answers cut", [](StatusFrmGui& w) { w.OnControllerEvent(ceObdModuleAnswersCut, nullptr, 0); },
         "The OBD module's answers arrive incomplete; it is asked again. Check its cable and plugs."},
        {"an upload's write lost", [](StatusFrmGui& w) { w.OnControllerEvent(ceUploadFailed, nullptr, 0); },
         "Upload error"},
        // Its text names the changes lost: whatever it says.
        {"changes a loss took", [](StatusFrmGui& w) { w.OnControllerEvent(ceWritesLost, nullptr, 0); }, nullptr},
    };
    // Enough quiet frames first that each later quiet frame empties the line.
    for (int i = 0; i < kQuietFramesToClearInfo; ++i)
        QuietFrame();
    for (const auto& notice : notices) {
        SCOPED_TRACE(notice.name);
        notice.tell(*window);
        // Events are processed so the notices that also open a box have opened it before the line
        // is read.
        QApplication::processEvents();  // the box of those that have one
        // For lost writes the expected text is whatever the line shows, which must not be empty.
        const std::string text = notice.text ? notice.text : Line().toStdString();
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(Line().toStdString(), text);
        std::uint32_t shownFor = 0;
        // Frames go on only while the next one still falls inside the hold; the loop stops early
        // if the text goes.
        while (shownFor + kFrameMs < kDeviceNoticeHoldMs) {
            QuietFrame();
            shownFor += kFrameMs;
            if (Line().toStdString() != text) break;
        }
        EXPECT_EQ(Line().toStdString(), text) << "gone " << shownFor << " ms after it was shown";
        // This frame takes the notice past its hold, and the line empties.
        QuietFrame();  // its time is up
        EXPECT_TRUE(Line().isEmpty());
    }
}

TEST_F(DeviceNoticeOnTheLine, OtherTextsGoWithTheNextQuietFrame) {
    const struct {
        const char* name;
        std::function<void(StatusFrmGui&)> show;
    } texts[] = {
        {"an ordinary text", [](StatusFrmGui& w) { w.ShowStatusMessage("a note"); }},
        {"a text shown after a device notice",
         [this](StatusFrmGui& w) {
             // A device notice, one frame, then an ordinary text: the newer text ends the hold, so
             // the next frame clears the line.
             w.OnControllerEvent(ceObdModuleUnanswered, nullptr, 0);
             QuietFrame();
             w.ShowStatusMessage("a note");
         }},
        {"a device notice's text put there again by another",
         [this](StatusFrmGui& w) {
             // The upload notice's own wording, put back by ShowStatusMessage after another text,
             // is an ordinary text and gets no hold.
             w.OnControllerEvent(ceUploadFailed, nullptr, 0);
             QuietFrame();
             w.ShowStatusMessage("a note");
             w.ShowStatusMessage("Upload error");
         }},
    };
    // As in the test above, the line is first brought to where every quiet frame empties it.
    for (int i = 0; i < kQuietFramesToClearInfo; ++i)
        QuietFrame();
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        text.show(*window);
        QApplication::processEvents();
        // Each text must be on the line before the frame that should take it away.
        ASSERT_FALSE(Line().isEmpty());
        QuietFrame();
        EXPECT_TRUE(Line().isEmpty()) << Line().toStdString();
    }
}
