// The maps tab against the simulated controller, in process on virtual time:
// which chart commands ask first and which need the link, the option that
// erases without asking, the algorithm question's three answers, the colour
// items, and an edit of the chart reaching the controller's memory.
#include "pages/MapsPage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QTabBar>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controls/Wykres3D.h"
#include "model/SettingsWriteLoss.h"
#include "model/Writers.h"
#include "pages/MapCommands.h"
#include "protocol/TxQueItem.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageControl.h"
#include "shell/SettingsWriteLossNotice.h"
#include "ui/MessageBox.h"

namespace {

using pages::TMapAction;

TEST(MapCommands, EachCommandHasItsOperationCheckAndQuestion) {
    const struct {
        int command;
        TMapAction action;
        bool connected;
        const char* question;
        bool option47, questionIcon;
    } cases[] = {
        {0, TMapAction::WriteSettings, false, nullptr, false, false},
        {1, TMapAction::ErasePetrolMap, true, "015", true, false},
        {2, TMapAction::EraseGasMap, true, "016", true, false},
        {3, TMapAction::WriteMultiplierTable, false, nullptr, false, false},
        {4, TMapAction::WriteCorrectionMap1, false, nullptr, false, false},
        {5, TMapAction::None, false, nullptr, false, false},  // the chart sends no map write
        {7, TMapAction::None, false, nullptr, false, false},
        {8, TMapAction::ChangeAlgorithm, false, nullptr, false, false},
        {9, TMapAction::None, false, nullptr, false, false},  // nor a multiplier erase
        {10, TMapAction::EraseRpmCorrection, true, "018", false, false},
        {11, TMapAction::StartCalibration, false, nullptr, false, false},
        {12, TMapAction::ReadCurvePage, false, nullptr, false, false},
        {13, TMapAction::WriteCurveTable, false, nullptr, false, false},
        {14, TMapAction::FillMultiplierTable, false, nullptr, false, false},
        {15, TMapAction::EraseGasMap, true, "019", false, false},
        {16, TMapAction::Adaptation, false, nullptr, false, false},
        {17, TMapAction::EraseObdPetrolMaps, true, "021", true, false},
        {18, TMapAction::EraseObdGasMaps, true, "022", true, false},
        {19, TMapAction::None, false, nullptr, false, false},
        {20, TMapAction::WriteCorrectionMap2, false, nullptr, false, false},
        {21, TMapAction::CopyBank1To2, true, "089", false, true},
        {22, TMapAction::CopyBank2To1, true, "090", false, true},
        {23, TMapAction::WriteCorrectionMaps, false, nullptr, false, false},
        {24, TMapAction::None, false, nullptr, false, false},
        {-1, TMapAction::None, false, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const pages::TMapCommandRule rule = pages::MapCommandRule(c.command);
        EXPECT_EQ(rule.action, c.action);
        EXPECT_EQ(rule.connected, c.connected);
        EXPECT_EQ(std::string(rule.question ? rule.question : ""), std::string(c.question ? c.question : ""));
        EXPECT_EQ(rule.unlessEraseWithoutAsking, c.option47);
        EXPECT_EQ(rule.questionIcon, c.questionIcon);
    }
}

struct MapsPageSession : InProcessSession {
    TModulJezyka language;
    TOpcjeProgramuRejestr options;
    QWidget window;
    QWidget sheet;
    TMapsPage page{window, model, language, options};
    std::vector<std::string> questions;
    bool answer = false;
    bool lock = false, eraseWithoutAsking = false, connected = true;
    TMapAnswer algorithmAnswer = TMapAnswer::Cancel;
    int refreshes = 0, saves = 0;
    std::optional<std::uint32_t> colour;
    std::vector<std::string> boxes;  // the boxes told over the window
    ui::MessageBoxHook previousHook;

    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("halvane-maps-" + std::to_string(::getpid()));

    MapsPageSession() {
        std::filesystem::remove_all(folder);
        options.SetRootKey(folder.string());
        options.OpenKey(TOpcjeProgramuRejestr::kProgramKey);
        language.LoadLanguage(ljEnglish);
        page.Build(sheet);
        page.Chart().OnCommand = TMapCommandEvent(&page, &TMapsPage::OnMapCommand);
        page.Hooks.ConnectingLock = [this] { return lock; };
        page.Hooks.EraseWithoutAsking = [this] { return eraseWithoutAsking; };
        page.Hooks.CheckConnected = [this] { return connected; };
        page.Hooks.Ask = [this](const std::string& text, bool) {
            questions.push_back(text);
            return answer;
        };
        page.Hooks.AskYesNoCancel = [this](const std::string& text) {
            questions.push_back(text);
            return algorithmAnswer;
        };
        page.Hooks.RefreshSettingControls = [this] { ++refreshes; };
        page.Hooks.SaveSettingsFile = [this] { ++saves; };
        page.Hooks.ChooseColour = [this](std::uint32_t) { return colour; };
        previousHook = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            EXPECT_EQ(r.owner, &window);
            boxes.push_back(r.text);
            return int(ui::idOk);
        });
        sheet.resize(900, 600);
        sheet.show();
    }
    ~MapsPageSession() override {
        ui::SetMessageBoxHook(previousHook);
        std::filesystem::remove_all(folder);
    }
    // Connected and live, the page told so as the window tells its pages.
    bool Live() {
        if (!ConnectToLive()) return false;
        page.WriteReach();
        return true;
    }
    std::string NotWritten() { return language.MessageText(197); }
    const sim::Bytes& Area(unsigned area) { return bus.master().memory().area(area); }
};

TEST_F(MapsPageSession, OptionFortySevenSkipsOnlyTheMapErasingQuestions) {
    const struct {
        int command;
        bool asksWithOption;
    } cases[] = {{1, false}, {2, false}, {17, false}, {18, false}, {10, true}, {15, true}, {21, true}, {22, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        for (const bool option : {false, true}) {
            eraseWithoutAsking = option;
            questions.clear();
            page.OnMapCommand(&page.Chart(), c.command, 0, 0);
            EXPECT_EQ(questions.size(), option && !c.asksWithOption ? 0u : 1u);
        }
        // Not connected: the check refuses before any question; the connecting lock refuses the command,
        // and says so.
        eraseWithoutAsking = false;
        questions.clear();
        connected = false;
        boxes.clear();
        page.OnMapCommand(&page.Chart(), c.command, 0, 0);
        EXPECT_TRUE(boxes.empty());
        connected = true;
        lock = true;
        page.OnMapCommand(&page.Chart(), c.command, 0, 0);
        lock = false;
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(boxes, std::vector<std::string>{NotWritten()});
    }
}

TEST_F(MapsPageSession, TheAlgorithmQuestionAnswers) {
    ASSERT_TRUE(Live());
    const int current = model.GetSetting(63).value;
    const int other = current == 0 ? 1 : 0;
    page.ChangeControlAlgorithm(current);  // the same value: nothing asked
    EXPECT_TRUE(questions.empty());
    algorithmAnswer = TMapAnswer::Cancel;
    page.OnMapCommand(&page.Chart(), mcSetAlgorithm, other, 0);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(model.GetSetting(63).value, current);
    EXPECT_EQ(refreshes, 1);  // the controls show the value kept
    algorithmAnswer = TMapAnswer::Yes;
    page.OnMapCommand(&page.Chart(), mcSetAlgorithm, other, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(model.GetSetting(63).value, other);
    // The injection-times page shows for PRO only.
    EXPECT_EQ(page.Tabs().isTabVisible(TMapsPage::kTimesPage), other == 1);
    algorithmAnswer = TMapAnswer::No;
    page.OnMapCommand(&page.Chart(), mcSetAlgorithm, current, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(model.GetSetting(63).value, current);
    EXPECT_TRUE(boxes.empty()) << "a cancel is no refusal";

    // The link gone while the question was open: the change is refused and said so, the controls and the
    // chart's algorithm buttons show the value the controller keeps.
    for (const TMapAnswer given : {TMapAnswer::Yes, TMapAnswer::No}) {
        SCOPED_TRACE(int(given));
        page.Hooks.AskYesNoCancel = [&](const std::string&) {
            model.Transport = nullptr;
            return given;
        };
        refreshes = 0;
        boxes.clear();
        page.OnMapCommand(&page.Chart(), mcSetAlgorithm, other, 0);
        model.Transport = &link;
        EXPECT_EQ(boxes, std::vector<std::string>{NotWritten()});
        EXPECT_EQ(model.GetSetting(63).value, current);
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(page.Chart().Series(current == 0 ? TWykres3D::bStandard : TWykres3D::bPro).state, true);
    }
    // A command that came while the link cannot carry it: refused before the question.
    model.Transport = nullptr;
    page.WriteReach();
    questions.clear(), boxes.clear();
    page.OnMapCommand(&page.Chart(), mcSetAlgorithm, other, 0);
    model.Transport = &link;
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(boxes, std::vector<std::string>{NotWritten()});
}

TEST_F(MapsPageSession, AColourChosenIsKeptAndACancelledOneWritesNothing) {
    colour.reset();
    page.ChooseChartColour(TMapColour::Gas);
    EXPECT_EQ(options.ReadIntegerDef("21", -1), std::int32_t(TWykres3D::kDefaultColorB)) << "the default, not a choice";
    colour = 0x123456;
    page.ChooseChartColour(TMapColour::Gas);
    EXPECT_EQ(options.ReadIntegerDef("21", -1), 0x123456);
    QWidget otherSheet;  // before the page: the sheet frees the chart the page lets go of when it goes
    TMapsPage again{window, model, language, options};
    again.Build(otherSheet);
    colour.reset();
    std::uint32_t offered = 0;
    again.Hooks.ChooseColour = [&](std::uint32_t initial) {
        offered = initial;
        return std::optional<std::uint32_t>{};
    };
    again.ChooseChartColour(TMapColour::Gas);
    EXPECT_EQ(offered, 0x123456u) << "the stored colour comes back";
}

// Before the link is live the chart takes no edit: a key that would change a cell is refused over the window,
// and the cell keeps the controller's value. Live, the edit reaches the controller's memory.
TEST_F(MapsPageSession, ARpmCorrectionEditReachesTheControllerOrIsRefusedVisibly) {
    auto& s = model.images().settingValues;
    s[63] = 0;
    s[118] = s[119] = 0;
    model.images().correctionMap1[3 * 32 + 5] = 100;
    page.pgctrlMapyZakladkiChange(mvCorrection);
    EXPECT_EQ(page.Chart().ViewMode(), mvCorrection);
    page.Chart().ClickButton(TWykres3D::bRpmCorrection);
    page.Chart().Render();
    page.Chart().SelectCells(4, 20, 20, 4);  // map column 3, load row 5
    sheet.activateWindow();
    QApplication::setActiveWindow(&sheet);
    page.Chart().FocusChart();
    int up = 38;  // Ctrl + Up
    EXPECT_FALSE(page.Chart().Series(TWykres3D::bErasePetrol).clickable) << "greyed";
    page.Chart().HandleKey(up, Qt::ControlModifier);
    EXPECT_EQ(boxes, std::vector<std::string>{NotWritten()});
    EXPECT_EQ(model.images().correctionMap1[3 * 32 + 5], 100);

    ASSERT_TRUE(Live());
    s[63] = 0;
    s[118] = s[119] = 0;
    page.Chart().Render();
    ASSERT_TRUE(page.Chart().Series(TWykres3D::bErasePetrol).clickable);
    const int before = model.images().correctionMap1[3 * 32 + 5];
    boxes.clear();
    page.Chart().HandleKey(up, Qt::ControlModifier);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(model.images().correctionMap1[3 * 32 + 5], before + 1);
    EXPECT_TRUE(RunUntil([&] { return Area(10).size() > 80 && Area(10)[3 * 25 + 5] == before + 1; }));
}

// A chart edit writes its setting bytes, then the table rebuilt from them. The link goes before the edit (the chart
// not yet told): refused once, and nothing of the table goes. It goes after the controller confirmed the setting
// bytes and before the table went: the box says what went and what did not. It goes after the controller took them
// but before their answer came: they may or may not have reached it, and the loss's notice (the window's) names the
// edit by the chart's control; the page adds no box saying they went. Each way the chart's table is the one the
// controller holds (the curve's point raised from 120 to 121, its table still at 120).
enum class TLinkGoes { BeforeTheEdit, AfterItsSettingsConfirmed, AfterItsSettingsTakenUnanswered };

struct TTableEditRow {
    const char* name;
    int algorithm;  // 0 Standard (the multiplier and correction curves), 1 PRO (the idle multiplier)
    int setting;    // the setting byte the edit raises from 120
    unsigned area;  // the table's area in the controller (page 0, 256 bytes)
    TLinkGoes linkGoes;
};

void PrintTo(const TTableEditRow& row, std::ostream* out) { *out << row.name; }

constexpr int kAlgorithm = 63, kFirmwareOptions = 118, kCurveOptions = 119, kIdleMultiplier = 56;
// A curve's points are (x, y) byte pairs: the multiplier's 16 from setting 64, the gas pressure correction's 8
// from setting 128.
constexpr int kMultiplierCurve = 64, kMultiplierCurveBytes = 32, kFirstMultiplierY = 65, kLastMultiplierX = 94,
              kLastMultiplierY = 95;
constexpr int kPressureCurve = 128, kPressureCurveBytes = 16, kPressureCurveShown = 8;
constexpr unsigned kCurveArea = 9, kMultiplierArea = 11, kSettingsArea = 8;
constexpr std::uint8_t kHeld = 120;
// The controller's write of setting values by offset (class 2, message area 8 x 16 + 15).
constexpr unsigned kWriteClass = 2;
constexpr std::uint8_t kSettingValuesWrite = 0x8F;
constexpr const char* kTablePartNotWritten =
    "Only part of the change has been written: its settings went to the controller, but its table did not, as the "
    "controller cannot be reached now. The chart shows the table the controller holds.";

struct MapsPageTableEdits : MapsPageSession, ::testing::WithParamInterface<TTableEditRow> {
    const TTableEditRow& row = GetParam();
    bool cutBetween = false;  // the link goes before the command after the setting bytes

    MapsPageTableEdits() {
        // The controller's curves: the multiplier's from (0, 120) to (200, 120), the gas pressure correction's
        // from (20, 120) to (200, 120), their tables flat at 120, the idle multiplier at 120.
        sim::Bytes& s = bus.master().memory().area(kSettingsArea);
        s[kAlgorithm] = std::uint8_t(row.algorithm);
        s[kFirmwareOptions] = 0;
        s[kCurveOptions] = kPressureCurveShown;
        std::fill_n(s.begin() + kMultiplierCurve, kMultiplierCurveBytes, 0);
        s[kFirstMultiplierY] = s[kLastMultiplierY] = kHeld;
        s[kLastMultiplierX] = 200;
        std::fill_n(s.begin() + kPressureCurve, kPressureCurveBytes, 0);
        s[kPressureCurve] = 20, s[kPressureCurve + 1] = kHeld;
        s[kPressureCurve + 2] = 200, s[kPressureCurve + 3] = kHeld;
        s[kIdleMultiplier] = kHeld;
        for (const unsigned table : {kMultiplierArea, kCurveArea}) {
            sim::Bytes& bytes = bus.master().memory().area(table);
            std::fill(bytes.begin(), bytes.begin() + 256, kHeld);
        }
        model.SetEventHandler(TControllerEventHandler(this, &MapsPageTableEdits::OnModelEvent));
    }
    // A loss's writes told to the page as the window tells its pages.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceWritesLost) page.WritesLost();
    }
    // The window's forward of the chart's commands; the link goes where the row says, as the window hears of it.
    bool OnCommand(TWykres3D* chart, int command, int first, int second) {
        if (std::exchange(cutBetween, false) && command != mcWriteSettings) {
            EXPECT_TRUE(RunUntil([&] { return Area(kSettingsArea)[unsigned(row.setting)] == kHeld + 1; }))
                << "the setting bytes reached the controller";
            if (row.linkGoes == TLinkGoes::AfterItsSettingsConfirmed) {
                EXPECT_TRUE(RunUntil([&] { return !WriteUnconfirmed(); })) << "their answer came";
            }
            LinkGoes();
            page.WriteReach();
        }
        if (command == mcWriteSettings && row.linkGoes != TLinkGoes::BeforeTheEdit) {
            cutBetween = true;
            // The controller takes the setting bytes and answers nothing more.
            if (row.linkGoes == TLinkGoes::AfterItsSettingsTakenUnanswered)
                bus.faults().silentFrom = [](const sim::Request& r) {
                    return r.context() == kWriteClass && r.message == kSettingValuesWrite;
                };
        }
        return page.OnMapCommand(chart, command, first, second);
    }
    // A write the link has queued or on the line unanswered.
    bool WriteUnconfirmed() const {
        const TTxQue& queue = model.Transport->GetTxQue();
        return (!model.Transport->GetCurTxItem().AwaitsNothing() &&
                model::UnconfirmedWriteOf(model.Transport->GetCurTxItem())) ||
               std::any_of(queue.begin(), queue.end(),
                           [](const TTxQueItem& item) { return model::UnconfirmedWriteOf(item).has_value(); });
    }
    void LinkGoes() {
        model.Disconnect();
        EXPECT_TRUE(RunUntil([&] { return !model.CanWriteController(); }));
    }
    std::uint8_t* Table() {
        return row.area == kMultiplierArea ? model.images().multiplierTable : model.images().curveWorkPage;
    }
    bool TableAgrees() { return std::equal(Table(), Table() + 256, Area(row.area).begin()); }
    // The chart's control that names the edit: the multiplier's chart, the corrections' view.
    model::TWriter Writer() const {
        return row.area == kMultiplierArea ? model::TWriter::MultiplierTable : model::TWriter::CurveTable;
    }
    std::string Control() {
        return row.area == kMultiplierArea ? language.GetText("19", "6") : language.GetText("6", "049800");
    }
};

TEST_P(MapsPageTableEdits, TheBoxTellsWhatWentAndTheChartShowsWhatTheControllerHolds) {
    TWykres3D& chart = page.Chart();
    chart.OnCommand = TMapCommandEvent(static_cast<MapsPageTableEdits*>(this), &MapsPageTableEdits::OnCommand);
    ASSERT_TRUE(Live());
    std::function<void()> edit;
    if (row.area == kCurveArea) {
        page.pgctrlMapyZakladkiChange(mvCorrection);
        chart.ClickButton(TWykres3D::bGasPressure);  // reads its table
        edit = [&] { chart.StepCorrectionPoint(0, 1); };
    } else {
        page.pgctrlMapyZakladkiChange(mvBars);
        edit = row.algorithm == 0 ? std::function<void()>([&] { chart.StepMultiplierPoint(0, 1); })
                                  : std::function<void()>([&] { chart.StepIdleMultiplier(1); });
    }
    chart.Render();
    ASSERT_TRUE(RunUntil([&] { return TableAgrees(); })) << "the chart starts from the controller's table";
    page.WriteReach();  // the curve's page read, as the window tells its pages
    ASSERT_EQ(model.images().settingValues[row.setting], kHeld);
    ASSERT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    if (row.linkGoes == TLinkGoes::BeforeTheEdit) LinkGoes();
    edit();
    Run(2000);
    switch (row.linkGoes) {
    case TLinkGoes::BeforeTheEdit:
        EXPECT_EQ(boxes, std::vector<std::string>{NotWritten()}) << "told once";
        EXPECT_EQ(Area(kSettingsArea)[unsigned(row.setting)], kHeld);
        break;
    case TLinkGoes::AfterItsSettingsConfirmed:
        EXPECT_EQ(boxes, std::vector<std::string>{kTablePartNotWritten});
        EXPECT_EQ(Count(ceWritesLost), 0) << "nothing unconfirmed to tell";
        break;
    case TLinkGoes::AfterItsSettingsTakenUnanswered: {
        EXPECT_TRUE(boxes.empty()) << "the page says its settings went: " << ::testing::PrintToString(boxes);
        EXPECT_EQ(Count(ceWritesLost), 1);
        const std::vector<model::UnconfirmedWrite>& lost = model.LostWrites();
        ASSERT_FALSE(lost.empty());
        for (const model::UnconfirmedWrite& write : lost)
            EXPECT_EQ(write.writer, Writer()) << "setting " << write.first;
        EXPECT_EQ(shell::NoticeOfLostWrites(lost, false, language).changes,
                  std::vector<std::string>{Control() + " (" + language.MessageText(195) + ")"})
            << "the loss's notice names the edit by the chart's control";
        break;
    }
    }
    if (row.linkGoes != TLinkGoes::BeforeTheEdit) {
        EXPECT_EQ(Area(kSettingsArea)[unsigned(row.setting)], kHeld + 1);
        EXPECT_EQ(model.images().settingValues[row.setting], kHeld + 1) << "the setting as the controller holds it";
    }
    EXPECT_TRUE(std::all_of(Area(row.area).begin(), Area(row.area).begin() + 256, [](std::uint8_t b) {
        return b == kHeld;
    })) << "the controller's table as it was";
    EXPECT_TRUE(TableAgrees()) << "the chart shows the controller's table";
}

const TTableEditRow kTableEditRows[] = {
    {"MultiplierCurveLinkGoesAfterItsSettingsConfirmed", 0, kFirstMultiplierY, kMultiplierArea,
     TLinkGoes::AfterItsSettingsConfirmed},
    {"MultiplierCurveLinkGoesAfterItsSettingsTaken", 0, kFirstMultiplierY, kMultiplierArea,
     TLinkGoes::AfterItsSettingsTakenUnanswered},
    {"MultiplierCurveLinkGoneBefore", 0, kFirstMultiplierY, kMultiplierArea, TLinkGoes::BeforeTheEdit},
    {"CorrectionCurveLinkGoesAfterItsSettingsConfirmed", 0, kPressureCurve + 1, kCurveArea,
     TLinkGoes::AfterItsSettingsConfirmed},
    {"CorrectionCurveLinkGoesAfterItsSettingsTaken", 0, kPressureCurve + 1, kCurveArea,
     TLinkGoes::AfterItsSettingsTakenUnanswered},
    {"CorrectionCurveLinkGoneBefore", 0, kPressureCurve + 1, kCurveArea, TLinkGoes::BeforeTheEdit},
    {"IdleMultiplierLinkGoesAfterItsSettingConfirmed", 1, kIdleMultiplier, kMultiplierArea,
     TLinkGoes::AfterItsSettingsConfirmed},
    {"IdleMultiplierLinkGoesAfterItsSettingTaken", 1, kIdleMultiplier, kMultiplierArea,
     TLinkGoes::AfterItsSettingsTakenUnanswered},
    {"IdleMultiplierLinkGoneBefore", 1, kIdleMultiplier, kMultiplierArea, TLinkGoes::BeforeTheEdit},
};
INSTANTIATE_TEST_SUITE_P(Edits, MapsPageTableEdits, ::testing::ValuesIn(kTableEditRows),
                         [](const ::testing::TestParamInfo<TTableEditRow>& param) { return param.param.name; });

}  // namespace
