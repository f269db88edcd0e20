// The controller's records on the errors page, the freeze-frame window and
// the change history: the rows worked out from the model's records (tables
// of cases), the work-state log's rules and its model, and the page end to
// end against the simulated controller in process on virtual time (errors
// read with their colours and injector numbers, cleared after the question).
#include "pages/ErrorsPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <string>
#include <vector>

#include "dialogs/FrmRamkiZamrozone.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "pages/ChangeHistoryPanel.h"
#include "pages/RecordRows.h"
#include "pages/WorkStateLog.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/FixedRowsView.h"

namespace {

// Loads the English texts once, on the first call, and shares them among the tests. The check
// repeats on every call, so a failed load fails each test that asks for the module, not only the
// first.
TModulJezyka& English() {
    static TModulJezyka language;
    static const bool loaded = language.LoadLanguage(ljEnglish);
    EXPECT_TRUE(loaded);
    return language;
}

// The table shows how WorkStateTextKey picks a text. Types up to 253 use section 20 with the type
// as key. Types 1000 and 1001 use keys 9 and 54 of section 15. Switch-over causes also go to
// section 15, with the key being the cause plus 28: type 254 (cause 1) gives key 29, and type 283
// (cause 30) gives key 58.
TEST(WorkStateText, EachTypeNamesItsText) {
    struct Case {
        std::int32_t type;
        std::string section;
        int key;
    } cases[] = {
        {1, "20", 1}, {13, "20", 13}, {253, "20", 253},  // the event texts
        {1000, "15", 9}, {1001, "15", 54},               // the program's wait-state events
        {254, "15", 29}, {283, "15", 58},                // switch-over causes 1 and 30 (253 + cause)
    };
    for (const Case& c : cases) {
        const TWorkStateTextKey key = WorkStateTextKey(c.type);
        // Each failure names the type that broke.
        EXPECT_EQ(key.section, c.section) << c.type;
        EXPECT_EQ(key.key, c.key) << c.type;
    }
}

// The log's own events 8, 9 and 10 are logged when injector heating goes on and off and when a calibration
// starts: every language names them so, in the words its other texts use for the heating ([15]8) and the
// calibration (the log's calibration events).
TEST(WorkStateText, HeatingAndCalibrationStartInEveryLanguage) {
    // Each of the nine languages is loaded into a new module. SCOPED_TRACE tags any failure with
    // the language's id.
    for (const int id : {ljEnglish, ljPolish, ljRussian, ljSpanish, ljTurkish, ljSerbian, ljGreek, ljHungarian, ljCzech}) {
        SCOPED_TRACE(id);
        TModulJezyka language;
        ASSERT_TRUE(language.LoadLanguage(id));
        // Reads an event's text through the same section and key the log uses, so the test checks
        // what the page would show.
        const auto text = [&](TWorkStateEvent type) {
            const TWorkStateTextKey key = WorkStateTextKey(type);
            return language.GetText(key.section, std::to_string(key.key));
        };
        const std::string heating = language.GetText("15", "8");
        const std::string success = text(wseCalibrationSuccess);
        // The calibration word is the part of the success text before " - ". If a language had no
        // " - ", find returns npos and substr keeps the whole text.
        const std::string calibration = success.substr(0, success.find(" - "));
        ASSERT_FALSE(heating.empty());
        ASSERT_FALSE(calibration.empty());
        // rfind(prefix, 0) only tries position 0, so a result of 0 means the text starts with the
        // prefix.
        EXPECT_EQ(text(wseHeatingOn).rfind(heating, 0), 0u) << text(wseHeatingOn);
        EXPECT_EQ(text(wseHeatingOff).rfind(heating, 0), 0u) << text(wseHeatingOff);
        EXPECT_NE(text(wseHeatingOn), text(wseHeatingOff));
        EXPECT_EQ(text(wseCalibrationStart).rfind(calibration + " - ", 0), 0u) << text(wseCalibrationStart);
        EXPECT_NE(text(wseCalibrationStart), success);
        EXPECT_NE(text(wseCalibrationStart), text(wseCalibrationStop));
        // Only English is held to exact wording; the other languages are checked by shape alone.
        if (id == ljEnglish) {
            EXPECT_EQ(text(wseHeatingOn), "Injectors heating - on");
            EXPECT_EQ(text(wseHeatingOff), "Injectors heating - off");
            EXPECT_EQ(text(wseCalibrationStart), "Calibration - Start");
        }
    }
}

// Counters above 3 are shown 3 lower, while 0 to 3 are shown as they are: 4 shows 1, 5 shows 2 and
// 254 shows 251.
TEST(ErrorRows, CountersTextsAndColours) {
    struct Case {
        int counter, shown;
    } counters[] = {{0, 0}, {3, 3}, {4, 1}, {5, 2}, {254, 251}};
    for (const Case& c : counters) EXPECT_EQ(ShownErrorCounter(c.counter), c.shown) << c.counter;

    // The four records cover an error (mark 0), a message (mark 1) and a record that is neither
    // (mark 2). Codes 20 and 19 carry an injector number that the text appends.
    std::vector<TBladSterownika> errors(4);
    errors[0] = {.group = 4, .code = 20, .mark = 0, .injector = 3, .counter = 5};
    errors[1] = {.group = 2, .code = 12, .mark = 1, .counter = 3};
    errors[2] = {.group = 0, .code = 24, .mark = 2};
    errors[3] = {.group = 4, .code = 19, .mark = 0, .injector = 7};
    // With true the rows fill the counter column. The call at the end passes false and gets an
    // empty counter.
    const auto rows = ErrorRows(errors, true, English());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].group, "Gas injectors");
    EXPECT_EQ(rows[0].text, "Gas injector short circuit 3");
    EXPECT_EQ(rows[0].counter, "2");
    EXPECT_EQ(rows[0].background, kErrorBackground);
    EXPECT_EQ(rows[1].text, "Lambda sensor 1 error");  // no injector number outside codes 19-21
    EXPECT_EQ(rows[1].background, kMessageBackground);
    EXPECT_EQ(rows[1].counter, "3");
    EXPECT_FALSE(rows[2].background.has_value());  // neither error nor message: unchanged
    EXPECT_EQ(rows[3].text, "No gas injector 7");
    EXPECT_TRUE(ErrorRows(errors, false, English())[0].counter.empty());
}

// Both frames hold 16 injection times, from 3.00 to 6.75 ms in steps of 0.25. The second frame
// copies the first and changes only its code and engine speed, so the two columns can be told
// apart.
std::vector<TRamkaZamrozona> TwoFrames() {
    std::vector<TRamkaZamrozona> frames(2);
    frames[0].code = 10;
    frames[0].date = "2026-03-14";
    frames[0].engineSpeed = 2150.4;
    frames[0].manifoldPressure = 0.456;
    frames[0].gasPressure = 1.2;
    frames[0].lambda1 = 0.75;
    frames[0].lambda2 = 0.12;
    frames[0].reducerTemperature = 62;
    frames[0].gasTemperature = 31;
    frames[0].engineLoad = 44;
    for (int i = 0; i < 16; ++i) frames[0].injectionTimes[i] = 3.0 + i * 0.25;
    frames[1] = frames[0];
    frames[1].code = 16;
    frames[1].engineSpeed = 980;
    return frames;
}

TEST(FreezeFrameTable, CaptionsValuesAndMissingCylinders) {
    // Column 0 holds the parameter names and columns 1 and 2 hold the frames. Values are rounded
    // per unit: 2150.4 shows as "2150 [RPM]" and 0.456 as "0.46 [bar]". Rows 11 to 26 hold the 16
    // injection times, the last being 3.0 + 15 × 0.25 = 6.75.
    const auto table = FreezeFrameTable(TwoFrames(), 8, English());
    ASSERT_EQ(table.size(), std::size_t(kFreezeFrameRows));
    ASSERT_EQ(table[0].size(), 3u);
    EXPECT_EQ(table[0][0], "Parameter name");
    EXPECT_EQ(table[0][2], "Frame: 2");
    EXPECT_EQ(table[1][1], "10");
    EXPECT_EQ(table[2][1], "2026-03-14");
    EXPECT_EQ(table[3][1], "2150 [RPM]");
    EXPECT_EQ(table[4][1], "0.46 [bar]");
    EXPECT_EQ(table[6][1], "0.75 [V]");
    EXPECT_EQ(table[8][1], "62 [°C]");
    EXPECT_EQ(table[10][1], "44 [%]");
    EXPECT_EQ(table[11][1], "3.00 [ms]");
    EXPECT_EQ(table[26][1], "6.75 [ms]");

    // Cylinders past the channel count show "-". With 4 or 5 channels, rows 11 to 18 hold values;
    // with 6 or 7, rows 11 to 22; with 8, no row before 27 is dashed.
    struct Case {
        int channels;
        int firstDash;  // rows from here on show "-"
    } cases[] = {{4, 19}, {5, 19}, {6, 23}, {7, 23}, {8, 27}};
    for (const Case& c : cases) {
        const auto t = FreezeFrameTable(TwoFrames(), c.channels, English());
        for (int row = 11; row < kFreezeFrameRows; ++row)
            for (int column = 1; column <= 2; ++column)
                EXPECT_EQ(t[std::size_t(row)][std::size_t(column)] == "-", row >= c.firstDash)
                    << c.channels << " channels, row " << row;
    }
}

// The first-connection record always goes in the last row with its own background. The other
// records are sorted by time, newest first, not by their order in the list: D4 (45005.0) comes
// after B2 (45010.0) although D4 is listed later. The ordinary rows stay white.
TEST(ChangeHistoryRows, NewestFirstAndTheFirstRecordLast) {
    EXPECT_TRUE(ChangeHistoryRows({}, English()).empty());
    const TRekordZmiana first{0, 45000.0, hkFirstConnection, "A1"};
    auto one = ChangeHistoryRows({first}, English());
    ASSERT_EQ(one.size(), 1u);  // an empty sorted part, the record in the last row
    EXPECT_EQ(one[0].text, "A1");
    EXPECT_EQ(one[0].background, kFirstRecordBackground);
    auto rows = ChangeHistoryRows({first, {1, 45010.0, hkSettingsChanged, "B2"}, {2, 45020.5, hkErrorsErased, "C3"},
                                   {3, 45005.0, hkVehicleData, "D4"}},
                                  English());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "C3");
    EXPECT_EQ(rows[0].kind, "Errors erased");
    EXPECT_EQ(rows[1].text, "B2");
    EXPECT_EQ(rows[2].text, "D4");
    EXPECT_EQ(rows[2].background, ui::clWhite);
    EXPECT_EQ(rows[3].text, "A1");
    EXPECT_EQ(rows[3].background, kFirstRecordBackground);
}

// The model works on the entries it is given, not on a copy. An empty register shows one blank
// row. The first Append fills that row instead of inserting one, and no append resets the model.
TEST(WorkStateLogModel, AppendsInsertRowsAndNeverResets) {
    TWorkStateLogModel::Entries entries;
    TWorkStateLogModel log(English(), entries);
    int inserted = 0, reset = 0;
    QObject::connect(&log, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&log, &QAbstractItemModel::modelReset, [&] { ++reset; });
    EXPECT_EQ(log.rowCount(), 1);  // an empty log shows one empty row
    EXPECT_EQ(log.CellText(0, 1), "");
    log.Append({wseConnected, 0.0});
    log.Append({wseIgnitionOn, 12.5});
    // Type 254 is switch-over cause 1 and takes its text from section 15.
    log.Append({254, 13.0});
    EXPECT_EQ(log.rowCount(), 3);
    EXPECT_EQ(inserted, 2);  // the first entry takes the empty row
    EXPECT_EQ(reset, 0);
    EXPECT_EQ(log.CellText(0, 0), "1");
    EXPECT_EQ(log.CellText(0, 1), "Controller connected");
    // A time of zero shows as "-", not as "0 [s]".
    EXPECT_EQ(log.CellText(0, 2), "-");
    EXPECT_EQ(log.CellText(1, 2), "12.5 [s]");
    EXPECT_EQ(log.CellText(2, 1), "Switched to petrol by the switch");

    // An older file's rows replace the log's until it changes again.
    log.ShowOld({{"10", "20"}, {"11", "21"}});
    EXPECT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.CellText(1, 1), "11");
    EXPECT_EQ(log.CellText(1, 2), "21");
    log.Append({wseRpmAppeared, 0});
    EXPECT_FALSE(log.ShowingOld());
    EXPECT_EQ(log.rowCount(), 4);
    EXPECT_EQ(entries.size(), 4u);  // the rows are the register's entries, not a copy
    // Clear empties the shared register as well, and the view falls back to its one blank row.
    log.Clear();
    EXPECT_EQ(log.rowCount(), 1);
    EXPECT_TRUE(entries.empty());
}

// When the register is swapped from outside, Reload resets the model exactly once. It also leaves
// the old-file view. Times lose trailing zeros: 2.0 shows as "2 [s]", while 12.5 keeps its
// decimal.
TEST(WorkStateLogModel, AReplacedRegisterIsShownOnReload) {
    TWorkStateLogModel::Entries entries{{wseConnected, 0.0}};
    TWorkStateLogModel log(English(), entries);
    log.ShowOld({{"10", "20"}});
    int reset = 0;
    QObject::connect(&log, &QAbstractItemModel::modelReset, [&] { ++reset; });
    // As a file's load replaces it.
    entries = {{wseIgnitionOn, 1.5}, {wseIgnitionOff, 2.0}, {wseConnected, 0.0}};
    log.Reload();
    EXPECT_EQ(reset, 1);
    EXPECT_FALSE(log.ShowingOld());
    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.CellText(1, 2), "2 [s]");
    EXPECT_EQ(log.CellText(2, 2), "-");
}

// The page on a sheet of its own, its hooks recording what it asks of the window.
struct RecordsPage : InProcessSession {
    QWidget window;
    QWidget sheet{&window};
    QWidget infoSheet{&window};
    TModulJezyka language;
    TErrorsPage page{window, model, language};
    TChangeHistoryPanel history{window, model, language};
    std::vector<std::string> questions, warnings;
    bool answer = true;
    double scopeTime = 0;
    int lastType = 0;
    QWidget* shown = nullptr;
    int errorsCounted = -1, messagesCounted = -1;

    // The hooks are set before Build, and Build runs before TranslateForm so the controls exist to
    // be given their texts. The event handler is set last, so that reading errors or history
    // refills the grids.
    RecordsPage() {
        language.LoadLanguage(ljEnglish);
        page.Hooks.CheckConnected = [this] { return model.IsLive(); };
        page.Hooks.AskYesNo = [this](const std::string& text, bool) {
            questions.push_back(text);
            return answer;
        };
        page.Hooks.Warn = [this](const std::string& text) { warnings.push_back(text); };
        page.Hooks.ShowWindow = [this](QWidget& w) { shown = &w; };
        page.Hooks.ScopeTime = [this] { return scopeTime; };
        page.Hooks.CountsChanged = [this](int e, int m) {
            errorsCounted = e;
            messagesCounted = m;
        };
        history.Hooks.ShowWindow = page.Hooks.ShowWindow;
        page.Build(sheet);
        history.Build(infoSheet);
        language.TranslateForm(&window);  // the controls' texts by Tag, as the window's language pass gives them
        model.SetEventHandler(TControllerEventHandler(this, &RecordsPage::OnModelEvent));
        sheet.resize(640, 560);
    }
    // The session's own handling runs first, and only then are the grids refilled from the model.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceErrorsRead) page.FillErrorGrids();
        if (code == ceHistoryRead) history.FillChangeHistoryGrid();
    }
    QTableWidget* Grid(const char* name) { return sheet.findChild<QTableWidget*>(name); }
    std::string Cell(const char* name, int row, int column) {
        QTableWidgetItem* item = Grid(name)->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    // The count is taken before the request, so a read that finished earlier cannot end the wait.
    // The result is false if RunUntil gives up.
    bool ReadErrors() {
        const int before = Count(ceErrorsRead);
        model.ReadErrorBlock();
        return RunUntil([&] { return Count(ceErrorsRead) > before; });
    }
};

// Code 16 with counter 6 shows 3. Injector error 20 with counter 5 shows 2. The lambda message
// (code 12) is current only, so the current grid has three rows and the registered grid two.
// Errors count 2 + 2 = 4, and messages 1.
TEST_F(RecordsPage, ErrorsFromTheControllerWithColoursAndInjectorsAndClearedAfterTheQuestion) {
    sim::Controller& controller = bus.master();
    controller.setError(12, true, 0);             // lambda 1: a message, current only
    controller.setError(16, true, 6);             // gas pressure too high: current and registered
    controller.setInjectorError(20, 3, true, 5);  // short circuit of injector 3
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(ReadErrors());

    QTableWidget* current = Grid("advsgridBledyBiezace");
    ASSERT_EQ(current->rowCount(), 3);
    std::vector<std::string> texts;
    // The order of the current rows is not checked, so the texts are searched for.
    for (int r = 0; r < 3; ++r) texts.push_back(Cell("advsgridBledyBiezace", r, 2));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Gas injector short circuit 3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Lambda sensor 1 error"), texts.end());
    for (int r = 0; r < 3; ++r) {
        const QColor expected = ui::ToQColor(texts[std::size_t(r)] == "Lambda sensor 1 error" ? kMessageBackground
                                                                                               : kErrorBackground);
        EXPECT_EQ(current->item(r, 2)->background().color(), expected) << texts[std::size_t(r)];
        EXPECT_EQ(current->item(r, 2)->toolTip(), current->item(r, 2)->text());
    }
    QTableWidget* registered = Grid("advsgridBledyZarejestrowane");
    ASSERT_EQ(registered->rowCount(), 2);
    EXPECT_EQ(Cell("advsgridBledyZarejestrowane", 0, 2), "Gas pressure too high");
    EXPECT_EQ(Cell("advsgridBledyZarejestrowane", 0, 3), "3");  // counter 6 shows 3
    EXPECT_EQ(Cell("advsgridBledyZarejestrowane", 1, 3), "2");
    EXPECT_EQ(errorsCounted, 4);  // two current and two registered errors
    EXPECT_EQ(messagesCounted, 1);

    // "No" keeps the errors; "Yes" clears them in the controller.
    answer = false;
    sheet.findChild<QPushButton*>("btnKasujBledy")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Are you sure you want to erase errors?");
    Run(500);
    ASSERT_TRUE(ReadErrors());
    EXPECT_EQ(current->rowCount(), 3);
    answer = true;
    sheet.findChild<QPushButton*>("btnKasujBledy")->click();
    // Waits until the simulated controller's error block has those bytes at zero, which shows that
    // the erase reached the controller.
    ASSERT_TRUE(RunUntil([&] {
        const auto& block = bus.master().memory().errorBlock();
        return block[3] == 0 && block[4] == 0 && block[5] == 0 && block[7] == 0;
    }));
    ASSERT_TRUE(ReadErrors());
    EXPECT_EQ(current->rowCount(), 1);  // an empty list shows one empty row
    EXPECT_EQ(Cell("advsgridBledyBiezace", 0, 2), "");
    EXPECT_EQ(registered->rowCount(), 1);
    EXPECT_EQ(errorsCounted, 0);
}

// Without a link, no question is asked and the page adds no warning of its own: the only warning
// is the one from the hook.
TEST_F(RecordsPage, ClearingErrorsNeedsTheLink) {
    page.Hooks.CheckConnected = [this] {
        warnings.push_back("not connected");
        return false;
    };
    sheet.findChild<QPushButton*>("btnKasujBledy")->click();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(warnings, std::vector<std::string>{"not connected"});
}

// lastType holds back a type equal to the last one logged, except for wseInjectorsChosen, which is
// logged each time. Without a live link only wseConnecting is accepted, so the first wseIgnitionOn
// is dropped and the second wseConnecting is a repeat. Setting lastType to 0 lets wseIgnitionOn be
// logged again. The entry for wseConnected takes the scope time of 4.25.
TEST_F(RecordsPage, WorkStateEventsAreLoggedOnceAndOnlyConnectingWithoutALink) {
    TWorkStateLogModel& log = page.WorkStateLog();
    page.AddWorkStateEvent(wseIgnitionOn, lastType);  // no live link: not logged
    page.AddWorkStateEvent(wseConnecting, lastType);
    page.AddWorkStateEvent(wseConnecting, lastType);  // the same again: once
    ASSERT_TRUE(ConnectToLive());
    scopeTime = 4.25;
    page.AddWorkStateEvent(wseConnected, lastType);
    page.AddWorkStateEvent(wseInjectorsChosen, lastType);
    page.AddWorkStateEvent(wseInjectorsChosen, lastType);  // event 13 each time
    page.AddWorkStateEvent(wseIgnitionOn, lastType);
    lastType = 0;  // the controller's end of an event: the same type is logged again
    page.AddWorkStateEvent(wseIgnitionOn, lastType);
    std::vector<std::int32_t> types;
    for (const auto& e : model.ArchiveState().workLog) types.push_back(e.code);
    EXPECT_EQ(types, (std::vector<std::int32_t>{wseConnecting, wseConnected, wseInjectorsChosen, wseInjectorsChosen,
                                                wseIgnitionOn, wseIgnitionOn}));
    EXPECT_EQ(log.CellText(1, 2), "4.25 [s]");
    // The rows are the model's register, which the files store.
    ASSERT_EQ(log.EntryRows(), int(types.size()));
    EXPECT_EQ(model.ArchiveState().workLog[1].time, 4.25);
    // The last row is selected.
    auto* grid = sheet.findChild<ui::FixedRowsView*>("advsgridRejestrStanuPracy");
    // The selection of the last row (row 5, the sixth entry) shows only after pending events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 5);

    // Clearing asks first and empties the log, the register with it.
    answer = false;
    sheet.findChild<QPushButton*>("btnKasujRejestrPracy")->click();
    EXPECT_EQ(log.EntryRows(), int(types.size()));
    answer = true;
    sheet.findChild<QPushButton*>("btnKasujRejestrPracy")->click();
    EXPECT_EQ(questions.back(), "Are you sure you want to clear log ?");
    EXPECT_EQ(log.EntryRows(), 0);
    EXPECT_TRUE(model.ArchiveState().workLog.empty());
}

// After a file's register replaces the log, FillWorkStateGrid shows it, and the next live event is
// appended to the replaced register, giving two entries.
TEST_F(RecordsPage, AFilesRegisterReplacesTheLogAndLiveEventsFollowIt) {
    ASSERT_TRUE(ConnectToLive());
    page.AddWorkStateEvent(wseConnected, lastType);
    page.AddWorkStateEvent(wseIgnitionOn, lastType);
    // A file's load replaces the model's register, then the window refills the grid.
    model.ArchiveState().workLog = {{wseRpmAppeared, 3.0}};
    page.FillWorkStateGrid();
    const TWorkStateLogModel& log = page.WorkStateLog();
    ASSERT_EQ(log.EntryRows(), 1);
    EXPECT_EQ(log.CellText(0, 2), "3 [s]");
    page.AddWorkStateEvent(wseIgnitionOff, lastType);
    ASSERT_EQ(log.EntryRows(), 2);
    ASSERT_EQ(model.ArchiveState().workLog.size(), 2u);
    EXPECT_EQ(model.ArchiveState().workLog[1].code, wseIgnitionOff);
}

// The first click hands the window to ShowWindow. Its grid uses the page's own model object. Once
// the window is visible, a second click hides it without calling the hook again.
TEST_F(RecordsPage, TheLogWindowSharesTheLogAndTheButtonToggles) {
    ASSERT_TRUE(ConnectToLive());
    page.AddWorkStateEvent(wseConnected, lastType);
    auto* button = sheet.findChild<QPushButton*>("btRejestrStanuPracyNoweOkno");
    button->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "TFrmRejestrStanuPracy");
    auto* windowGrid = shown->findChild<ui::FixedRowsView*>("advsgridRejestrStanuPracy");
    EXPECT_EQ(windowGrid->model(), &page.WorkStateLog());
    shown->show();
    shown = nullptr;
    button->click();  // visible: closed
    EXPECT_EQ(shown, nullptr);
    EXPECT_FALSE(window.findChild<QWidget*>("TFrmRejestrStanuPracy")->isVisible());
}

// Connecting writes a record, so the grid shows one row per record, with the first record's
// background in the last row. The window's table must match the page's row count.
TEST_F(RecordsPage, AChangeHistoryFromTheControllerAndANewControllersEmptyOne) {
    ASSERT_TRUE(ConnectToLive());
    auto* grid = infoSheet.findChild<QTableWidget*>("sgridHistoriaZmian");
    ASSERT_NE(grid, nullptr);
    const int rows = grid->rowCount();
    ASSERT_GE(rows, 1);
    ASSERT_FALSE(model.GetChangeHistory().empty()) << "the connection writes the day's record";
    EXPECT_EQ(grid->rowCount(), int(model.GetChangeHistory().size()));
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 0)->background().color(), ui::ToQColor(kFirstRecordBackground));
    // The window shows the same rows.
    QTableWidget* shownInWindow = window.findChild<QWidget*>("TFrmHistoriaZmianSterownik")->findChild<QTableWidget*>();
    ASSERT_NE(shownInWindow, nullptr);
    EXPECT_EQ(shownInWindow->rowCount(), grid->rowCount());
    // A controller without a history: the old rows go.
    auto& area = bus.master().memory().area(5);
    std::fill(area.begin(), area.end(), std::uint8_t(0xFF));
    const int before = Count(ceHistoryRead);
    model.ReadHistory();
    ASSERT_TRUE(RunUntil([&] { return Count(ceHistoryRead) > before; }));
    // (The link may have written the day's record again.) The window shows what the page shows:
    // never the other controller's changes.
    EXPECT_EQ(shownInWindow->rowCount(), grid->rowCount());
    // The link may write its record again, so an empty grid is checked only when the history came
    // back empty. In that case both grids show one row with no item in it.
    if (model.GetChangeHistory().empty()) {
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0), nullptr);
        EXPECT_EQ(shownInWindow->item(0, 0), nullptr);
    }
}

// The change history's columns, on the page and in its window: the date, the change and the PC that made
// it (the record's text), in each language as its own file words them.
TEST_F(RecordsPage, TheChangeHistoryColumnsAreTheDateTheChangeAndThePcId) {
    QTableWidget* onPage = infoSheet.findChild<QTableWidget*>("sgridHistoriaZmian");
    QTableWidget* inWindow = window.findChild<QWidget*>("TFrmHistoriaZmianSterownik")->findChild<QTableWidget*>();
    ASSERT_NE(onPage, nullptr);
    ASSERT_NE(inWindow, nullptr);
    const auto headings = [](const QTableWidget& grid) {
        std::vector<std::string> texts;
        for (int c = 0; c < grid.columnCount(); ++c)
            texts.push_back(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text().toStdString() : "");
        return texts;
    };
    // The page's module is loaded with each language and the grids are refilled. The expected
    // headings come from a second module whose loader supplies the carried file for that id alone.
    // Keys 013, 014 and 015 of section 10 name the three columns.
    for (const int id : {ljEnglish, ljPolish, ljRussian, ljSpanish, ljTurkish, ljSerbian, ljGreek, ljHungarian, ljCzech}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(language.LoadLanguage(id));
        history.FillChangeHistoryGrid();
        TModulJezyka own([id](int wanted) { return wanted == id ? CarriedLanguageFile(id) : std::nullopt; });
        ASSERT_TRUE(own.LoadLanguage(id));
        std::vector<std::string> expected;
        for (const char* key : {"013", "014", "015"}) {
            std::string text;
            ASSERT_TRUE(own.TryGetText("10", key, text)) << key;
            expected.push_back(text);
        }
        EXPECT_EQ(headings(*onPage), expected);
        EXPECT_EQ(headings(*inWindow), expected);
        if (id == ljEnglish) {
            EXPECT_EQ(expected, (std::vector<std::string>{"Date", "Change", "Pc ID"}));
        }
    }
}

// With false, no warning is raised at once. Calling the timer's handler directly fires the
// one-shot timer, and only then is "No freeze frames" given.
TEST_F(RecordsPage, FreezeFramesWindowAndItsCaption) {
    // None: the warning comes from the one-shot timer, not at once.
    page.FillFrozenFramesGrid(false);
    EXPECT_TRUE(warnings.empty());
    page.tmrBrakRamekZamrozonychTimer();
    EXPECT_EQ(warnings, std::vector<std::string>{"No freeze frames"});
}

// Row 3 holds the engine speed. Choosing a cell in column 2 reports the second frame's code (16),
// and choosing one in column 1 reports the first frame's code (10).
TEST(FreezeFrameWindow, RendersTheFramesAndNamesTheChosenCode) {
    QWidget owner;
    TFrmRamkiZamrozone window(&owner);
    int chosen = -1;
    window.OnFrameChosen = [&](int code) { chosen = code; };
    window.Fill(FreezeFrameTable(TwoFrames(), 6, English()));
    window.SetCaption(English().WaitStateText(10));
    window.resize(520, 620);
    window.Grid()->setCurrentCell(3, 2);
    EXPECT_EQ(chosen, 16);
    window.Grid()->setCurrentCell(3, 1);
    EXPECT_EQ(chosen, 10);
    const QImage picture = gui_test::Render(&window);
    EXPECT_MATCHES_REFERENCE(picture, "freeze-frames");
    // One value left out must show.
    window.Grid()->item(5, 2)->setText(QString());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&window), "freeze-frames");
}

// The log is cleared and lastType reset so that only the three entries set here appear. scopeTime
// 0 shows "-" for the first entry and 12.5 shows "12.5 [s]" for the rest. Removing one error's
// colour must change the rendered page.
TEST_F(RecordsPage, ThePagePictureWithKnownErrorsAndLog) {
    sim::Controller& controller = bus.master();
    controller.setError(12, true, 0);
    controller.setError(16, true, 6);
    controller.setInjectorError(20, 3, true, 5);
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(ReadErrors());
    page.ClearWorkStateLog();
    lastType = 0;
    scopeTime = 0;
    page.AddWorkStateEvent(wseConnected, lastType);
    scopeTime = 12.5;
    page.AddWorkStateEvent(wseIgnitionOn, lastType);
    page.AddWorkStateEvent(254, lastType);
    sheet.resize(640, 600);
    QCoreApplication::processEvents();  // the last row selected
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), "errors-page");
    // One error's colour left out must show.
    Grid("advsgridBledyBiezace")->item(0, 2)->setBackground(QBrush());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "errors-page");
}

}  // namespace
