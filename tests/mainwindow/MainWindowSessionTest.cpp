// The main window end to end, offscreen, against the simulated controller
// behind a pseudo-terminal added as a port, with a temporary home.
#include <QImage>
#include <algorithm>
#include <fstream>

#include "MainWindowFixture.h"
#include "common/EndOrder.h"
#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/ArchiveFixtures.h"
#include "model/MachineIdentity.h"
#include "model/Sterownik.h"
#include "pages/GaugeWindow.h"
#include "pages/LiveValue.h"
#include "pages/ReadingIds.h"
#include "platform/ComPortAliases.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::kFirmwareOptions;
using mainwindow_test::kSwitchedOff;
using mainwindow_test::MainWindowSession;

TEST_F(MainWindowSession, FirstStartAsksForAPortThenTheChoiceConnectsAndIsKept) {
    {
        TFrmGui window(paths, "");
        const unsigned number = window.AddPortPath(line.string());
        ASSERT_GT(number, 0u);
        const std::string name = "COM" + std::to_string(number);
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes[0].rfind("Connection according to previous parameters is not possible.", 0), 0u);

        QAction* item = PortItem(window, name);
        ASSERT_NE(item, nullptr);
        std::vector<std::string> states;
        item->trigger();
        ASSERT_TRUE(PumpUntil([&] {
            const std::string s = Panel(window);
            if (states.empty() || states.back() != s) states.push_back(s);
            return Connected(window);
        })) << Panel(window);
        EXPECT_EQ(gui_test::Find<QAction>(window, "menuPolaczRozlacz")->text().toStdString(), "Disconnect");
        EXPECT_NE(std::find(states.begin(), states.end(), "Connecting"), states.end());
        EXPECT_NE(std::find(states.begin(), states.end(), "Connected"), states.end());

        TOpcjeProgramuRejestr& options = TFrmGuiProbe(window).Opcje();
        EXPECT_EQ(options.ReadIntegerDef("1000", 0), ckComPort);
        EXPECT_EQ(options.ReadIntegerDef("1001", 0), std::int32_t(number));
        EXPECT_EQ(options.ReadStringDef("1002", ""), name);
        // The status panels of the connected window, on top of the side panel beside a page: work mode,
        // ignition, connection.
        window.resize(800, 600);
        window.RestoreTabSheets();
        window.ShowTab(PageIndex(TPageId::Settings), false);
        QApplication::processEvents();
        QWidget* statusPanels = gui_test::Find<QWidget>(window, "GridPanel21");
        EXPECT_MATCHES_REFERENCE(gui_test::Render(statusPanels), "connected-status-panels");
        auto* workModePanel = gui_test::Find<QLabel>(window, "pnlTrybPracy");
        const QString workMode = workModePanel->text();
        workModePanel->setText(QString());  // the work mode left out
        EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(statusPanels), "connected-status-panels");
        workModePanel->setText(workMode);

        // Disconnect brings the item back to Connect; Connect takes the same port again.
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil(
            [&] { return gui_test::Find<QAction>(window, "menuPolaczRozlacz")->text() == QStringLiteral("Connect"); }));
        EXPECT_EQ(Panel(window), "No connection");
        EXPECT_FALSE(window.PolaczenieGotowe);
        ASSERT_NE(PortItem(window, name), nullptr);
        EXPECT_TRUE(PortItem(window, name)->isChecked());
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
        window.PotwierdzZamkniecie = false;
        // The missing-key sweep: every text the window asked for is in the English file.
        for (const auto& [section, key] : window.ModulJezyka->KeysAskedButMissing())
            ADD_FAILURE() << "[" << section << "]" << key << " was asked for and has no English text";
    }
    // A restart connects to the stored port by itself.
    boxes.clear();
    TFrmGui again(paths, "");
    again.show();
    ASSERT_TRUE(PumpUntil([&] { return Connected(again); })) << Panel(again);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowSession, LiveReadingsArriveInTheSideColumnTheSettingsAndAGauge) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));

    // The engine speed item follows the model on every live frame.
    auto* rpm = gui_test::ReadingItems(window).front();
    ASSERT_EQ(rpm->ReadingId, 1);
    ASSERT_TRUE(PumpUntil([&] {
        return rpm->Caption() != QStringLiteral("0") &&
               rpm->Caption().toStdString() == FormatLiveValue(window.Sterownik->GetLiveParameter(1), window.Afr(), true);
    })) << rpm->Caption().toStdString();
    EXPECT_FALSE(rpm->isHidden());

    // The bottom readings panel stands under the pages and follows the same frames: its first reading row is
    // the engine speed, the injection grid has the simulated controller's cylinders.
    QWidget* bottom = gui_test::Find<QWidget>(window, "pnlReadings");
    ASSERT_TRUE(bottom->isVisible());
    QWidget* pages = gui_test::Find<QTabWidget>(
        window, "PageControlMain");  // or the navigation view that holds it in the window's column
    while (pages->parentWidget() != window.centralWidget()) pages = pages->parentWidget();
    const QRect pagesRect(pages->mapTo(&window, QPoint(0, 0)), pages->size());
    const QRect bottomRect(bottom->mapTo(&window, QPoint(0, 0)), bottom->size());
    EXPECT_GE(bottomRect.top(), pagesRect.bottom()) << "the bottom panel must sit under the pages";
    EXPECT_GT(pagesRect.height(), bottomRect.height());
    const gui_test::ReadingRow rpmRow = gui_test::BottomPanelRows(window, "GridPanel28").front();
    EXPECT_EQ(ui::Tag(rpmRow.names.front()), ReadingNameTag(1));
    const QLabel* rpmValue = rpmRow.values.front();
    ASSERT_TRUE(PumpUntil([&] {
        return rpmValue->text().toStdString() ==
               FormatLiveValue(window.Sterownik->GetLiveParameter(1), window.Afr(), false);
    })) << rpmValue->text().toStdString();
    int injectionRows = 0;
    for (const gui_test::ReadingRow& row : gui_test::BottomPanelRows(window, "GridPanel26"))
        injectionRows += row.row->isVisible() ? 1 : 0;
    EXPECT_EQ(injectionRows, window.Sterownik->GetSetting(1).value);

    // The settings controls show the controller's values.
    auto* cylinders = gui_test::SettingControl(window, 1, "grdpnlUstawieniaAuta");
    ASSERT_NE(cylinders, nullptr);
    EXPECT_EQ(cylinders->Value(), window.Sterownik->GetSetting(1).value);
    // The settings page as the installer sees it with this controller: every
    // control at its editor's height, none squeezed by the page's layout.
    QWidget* settingsColumn = window.findChild<QWidget*>(QStringLiteral("pnlTrybZaawansowany"));
    ASSERT_NE(settingsColumn, nullptr);
    window.resize(1000, 700);
    window.ShowTab(PageIndex(TPageId::Settings), false);
    // The layout pass refits the fonts; the nested layouts follow in rounds of posted events.
    for (int round = 0; round < 8; ++round) QApplication::processEvents();
    for (auto* control : settingsColumn->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>()) {
        if (!control->isVisible()) continue;
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << control->Caption().toStdString();
    }
    // The first rows are picture enough: their look is every row's.
    EXPECT_MATCHES_REFERENCE(gui_test::Render(settingsColumn).copy(0, 0, 640, 420), "settings-page");
    for (auto* control : settingsColumn->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>()) {
        if (!control->isVisible()) continue;
        const QString caption = control->Caption();
        control->SetCaption(QString());  // one caption left out
        EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(settingsColumn).copy(0, 0, 640, 420), "settings-page");
        control->SetCaption(caption);
        break;
    }

    // The gauges menu, filled after identification, opens the engine speed's gauge.
    QAction* gaugeItem = nullptr;
    for (QAction* a : gui_test::Find<QMenu>(window, "menuWskazniki")->actions())
        if (a->text() == QStringLiteral("RPM")) gaugeItem = a;
    ASSERT_NE(gaugeItem, nullptr);
    gaugeItem->trigger();
    TForm1* gauge = gui_test::GaugeWindow(window, 1);
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_TRUE(gaugeItem->isChecked());
    ASSERT_TRUE(PumpUntil([&] { return gauge->GetValue() > 0; }));
    window.CloseAllGaugeWindows();
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_FALSE(gaugeItem->isChecked());
    window.PotwierdzZamkniecie = false;
}

// The records the program writes into the controller's change history: the
// first connection's and the day's setting change, as the simulator keeps them.
TEST_F(MainWindowSession, ChangeHistoryRecordsCarryThisPcsIdentityAndTheSoftwareIdentity) {
    const std::string identity = model::ProgramMachineIdentity();
    if (identity.empty()) GTEST_SKIP() << "this system has no machine id";
    std::vector<std::uint8_t> identityBytes;
    for (std::size_t i = 0; i + 1 < identity.size(); i += 2)
        identityBytes.push_back(std::uint8_t(std::stoi(identity.substr(i, 2), nullptr, 16)));
    constexpr std::size_t kSlot = 32, kSoftwareByte = 6, kKinds = 4, kIdentityFirst = 8;
    const auto history = [&] { return server->withBus([](sim::Bus& b) { return b.master().memory().area(5); }); };

    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // An empty history (erased: 0xFF) gets the first-connection record in slot 0.
    ASSERT_TRUE(PumpUntil([&] { return history()[0] != 0xFF; }));
    sim::Bytes h = history();
    EXPECT_EQ(sim::Bytes(h.begin() + kIdentityFirst, h.begin() + kIdentityFirst + 16), identityBytes);
    EXPECT_NE(h[kSoftwareByte], 0) << "computed from the logo the window gives the model";
    EXPECT_EQ(h[kSoftwareByte], window.Sterownik->SoftwareIdentity());

    // A setting the installer changes: the day's record of setting changes.
    auto* switchOver = gui_test::SettingControl(window, 36, "grdpnlPrzelaczenieGaz");
    ASSERT_NE(switchOver, nullptr);
    const TNastawa& s = window.Sterownik->GetSetting(36);
    int position = s.value < s.maximum ? s.value + 1 : s.value - 1;
    switchOver->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
    const auto changeSlot = [&](const sim::Bytes& bytes) -> int {
        for (std::size_t slot = 1; slot < 16; ++slot)
            if (bytes[slot * kSlot] != 0xFF && (bytes[slot * kSlot + kKinds] & 2)) return int(slot);
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return changeSlot(history()) > 0; }));
    h = history();
    const std::size_t at = std::size_t(changeSlot(h)) * kSlot;
    EXPECT_EQ(sim::Bytes(h.begin() + std::ptrdiff_t(at + kIdentityFirst), h.begin() + std::ptrdiff_t(at + kIdentityFirst + 16)),
              identityBytes);
    window.PotwierdzZamkniecie = false;
}

// Pixels of the gauge needle's colour in a rendering of a gauge window.
int NeedlePixels(TForm1& gauge) {
    const QImage picture = gauge.grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == QColor(Qt::darkRed);
    return count;
}

TEST_F(MainWindowSession, WhenTheLinkEndsNothingShowsLiveUntilTheFirstLiveFrameComesBack) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* ignition = gui_test::Find<QLabel>(window, "pnlStanStacyjki");
    auto* workMode = gui_test::Find<QLabel>(window, "pnlTrybPracy");
    auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    auto* rpm = gui_test::ReadingItems(window).front();
    ASSERT_EQ(rpm->ReadingId, 1);
    const QLabel* rpmValue = gui_test::BottomPanelRows(window, "GridPanel28").front().values.front();
    const QLabel* petrolTime = gui_test::BottomPanelRows(window, "GridPanel26").front().values.front();
    QAction* gaugeItem = nullptr;
    for (QAction* a : gui_test::Find<QMenu>(window, "menuWskazniki")->actions())
        if (a->text() == QStringLiteral("RPM")) gaugeItem = a;
    ASSERT_NE(gaugeItem, nullptr);
    gaugeItem->trigger();
    TForm1* gauge = gui_test::GaugeWindow(window, 1);
    ASSERT_NE(gauge, nullptr);
    auto live = [&] {
        return rpm->Caption() != QStringLiteral("-") && rpmValue->text() != QStringLiteral("-") &&
               petrolTime->text() != QStringLiteral("-") && gauge->Live() && !ignition->text().isEmpty() &&
               !workMode->text().isEmpty();
    };
    auto notLive = [&] {
        return rpm->Caption() == QStringLiteral("-") && rpmValue->text() == QStringLiteral("-") &&
               petrolTime->text() == QStringLiteral("-") && !gauge->Live() && ignition->text().isEmpty() &&
               workMode->text().isEmpty() && !ignition->autoFillBackground() && !workMode->autoFillBackground();
    };
    ASSERT_TRUE(PumpUntil(live));
    EXPECT_GT(NeedlePixels(*gauge), 0);
    EXPECT_TRUE(gui_test::GaugeShowsValue(*gauge));

    // Disconnect: not live, no value in the gauge's digits either; Connect: live again with the first frame.
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "No connection"; }));
    EXPECT_TRUE(notLive()) << rpm->Caption().toStdString() << " " << rpmValue->text().toStdString() << " "
                           << ignition->text().toStdString();
    EXPECT_EQ(NeedlePixels(*gauge), 0);
    EXPECT_FALSE(gui_test::GaugeShowsValue(*gauge));
    connect->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window) && live(); })) << Panel(window);
    EXPECT_GT(NeedlePixels(*gauge), 0);
    EXPECT_TRUE(gui_test::GaugeShowsValue(*gauge));

    // The simulator dies while connected: the link is lost, nothing stays live.
    server->stop();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) != "Connected"; }));
    ASSERT_TRUE(PumpUntil(notLive)) << rpm->Caption().toStdString() << " " << rpmValue->text().toStdString() << " "
                                    << workMode->text().toStdString();
    EXPECT_EQ(NeedlePixels(*gauge), 0);
    EXPECT_FALSE(gui_test::GaugeShowsValue(*gauge));
    window.PotwierdzZamkniecie = false;
}

// The window with its work-state log recorded.
class RecordingWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    std::vector<std::int32_t> events;
    void AddWorkStateEvent(std::int32_t type) override { events.push_back(type); }
};

TEST_F(MainWindowSession, InjectorHeatingReportedByTheControllerMarksTheGasCaptionsAndIsLoggedOncePerChange) {
    RecordingWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const auto gasCaptionsHeated = [&](bool heated) {
        int shown = 0;
        for (auto* item : gui_test::InjectionItems(window)) {
            if (item->isHidden()) continue;
            ++shown;
            const QLabel* caption = item->Second()->NameLabel();
            const QColor ink = caption->palette().color(QPalette::WindowText);
            const bool marked = caption->font().bold() && ink.red() > 200 && ink.green() < 100;
            if (marked != heated) return false;
        }
        return shown > 0;
    };
    const auto count = [&](std::int32_t event) { return std::count(window.events.begin(), window.events.end(), event); };
    ASSERT_TRUE(gasCaptionsHeated(false));

    server->withBus([](sim::Bus& onBus) { onBus.master().engine().fifthFlag = true; });
    ASSERT_TRUE(PumpUntil([&] { return gasCaptionsHeated(true); }));
    PumpUntil([] { return false; }, 300);  // more frames with the flag set log nothing more
    EXPECT_EQ(count(8), 1);
    EXPECT_EQ(count(9), 0);

    server->withBus([](sim::Bus& onBus) { onBus.master().engine().fifthFlag = false; });
    ASSERT_TRUE(PumpUntil([&] { return gasCaptionsHeated(false); }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(count(8), 1);
    EXPECT_EQ(count(9), 1);
    window.PotwierdzZamkniecie = false;
}

// A calibration holds the injectors as they are: the permanent switch-off
// waits for its end. The connecting lock's window sweep takes the gauges too.
TEST_F(MainWindowSession, TheInjectorSwitchOffWaitsForTheCalibrationAndTheGaugesCloseWithTheAuxiliaryWindows) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    model.StoreSettingValue(118, 0x01);  // the firmware knows the permanent switch-off
    const std::size_t boxesBefore = boxes.size();

    model.StartCalibration(false, false, false, true);
    EXPECT_FALSE(window.ToggleInjectorSwitchOff(0));
    EXPECT_EQ(model.GetSetting(179).value & 1, 0);
    model.StopCalibration();
    EXPECT_TRUE(window.ToggleInjectorSwitchOff(0));
    EXPECT_EQ(model.GetSetting(179).value & 1, 1);
    EXPECT_EQ(boxes.size(), boxesBefore) << "refused without a word, then done";

    window.ToggleGaugeWindow(1);
    TForm1* gauge = gui_test::GaugeWindow(window, 1);
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->isVisible());
    window.CloseAuxiliaryWindows();
    EXPECT_FALSE(gauge->isVisible());
    window.PotwierdzZamkniecie = false;
}

// The side column shows the controller's gas injectors as it has them: the
// channel mask ticks the check boxes, setting 179 marks the injectors switched
// off for good, and a right click switches such an injector back on.
TEST_F(MainWindowSession, TheSideColumnLoadsTheInjectorsFromTheControllerAndASwitchedOffOneGoesBackOn) {
    server->withBus([](sim::Bus& b) {
        b.master().identity().gasChannelMask = 0x0D;      // injector 2 not chosen
        b.master().memory().area(8)[kSwitchedOff] = 0x04;   // injector 3 switched off
        b.master().memory().area(8)[kFirmwareOptions] = 0x01;  // the firmware knows the switch-off
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const auto item = [&](int cylinder) { return gui_test::InjectionItem(window, cylinder); };
    ASSERT_NE(item(4), nullptr);
    EXPECT_TRUE(item(1)->Checked());
    EXPECT_FALSE(item(2)->Checked());
    EXPECT_TRUE(item(4)->Checked());
    EXPECT_FALSE(item(1)->Alarm());
    EXPECT_TRUE(item(3)->Alarm());

    EXPECT_TRUE(window.ToggleInjectorSwitchOff(2));
    EXPECT_FALSE(item(3)->Alarm());
    ASSERT_TRUE(PumpUntil([&] {
        return server->withBus([](sim::Bus& b) { return b.master().memory().area(8)[kSwitchedOff]; }) == 0;
    })) << "switched back on in the controller";
    window.PotwierdzZamkniecie = false;
}

// "Yes" to the control-algorithm question saves the settings through the
// save dialog before the change; a save that fails says why.
TEST_F(MainWindowSession, YesToTheAlgorithmQuestionSavesTheSettingsFileFirst) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    auto* algorithm = gui_test::SettingControl(window, 63, "grdpnlKonfiguracjaInstalacji");
    ASSERT_NE(algorithm, nullptr);

    std::vector<ui::FileRequest> asked;
    std::filesystem::path answerPath;
    const auto previousDialogHook = ui::SetFileDialogHook([&](const ui::FileRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return answerPath.string();
    });
    const struct {
        const char* what;
        std::filesystem::path chosen;
        std::filesystem::path written;  // empty: nothing can be written there
    } cases[] = {
        {"a name without its extension", root / "documents" / "before-pro", root / "documents" / "before-pro.wSet"},
        {"a folder that is not there", root / "gone" / "before-standard.wSet", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        boxes.clear();
        answerPath = c.chosen;
        const int other = model.GetSetting(63).value == 0 ? 1 : 0;
        int position = other;
        algorithm->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].save);
        EXPECT_EQ(asked[0].filter, "Settings files (*.wSet)|*.wSet");
        EXPECT_EQ(model.GetSetting(63).value, other) << "the change follows the save";
        if (!c.written.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(c.written));
            EXPECT_GT(std::filesystem::file_size(c.written), 0u);
            EXPECT_EQ(boxes.size(), 1u) << "the question only";
        } else {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].rfind("The file could not be saved.", 0), 0u) << boxes[1];
        }
    }
    ui::SetFileDialogHook(previousDialogHook);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, AFileOnTheCommandLineOpensInsteadOfConnecting) {
    test_common::ScratchDir dir;
    const std::string file = model_test::PackWithSevenZip(
        dir, "car.WSET", TSterownik().ArchivePassword(),
        {{"header", model_test::HeaderEntry(6)}, {"set", model_test::FileSections(6).Set(6)}});
    TFrmGui window(paths, file);
    window.AddPortPath(line.string());
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Readout from file"; }, 5000)) << Panel(window);
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(boxes.empty());  // no port question: nothing connects
    EXPECT_EQ(gui_test::Find<QAction>(window, "menuPolaczRozlacz")->text().toStdString(), "Connect");

    // The window is in file view: its title names the file, and a language
    // change leaves the file's settings read-only.
    EXPECT_TRUE(window.TrybPodgladuPliku);
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString(" [" + file + "]")))
        << window.windowTitle().toStdString();
    window.ApplyLanguage(&window);
    ASSERT_FALSE(gui_test::SettingControls(window).empty());
    for (auto* c : gui_test::SettingControls(window)) {
        EXPECT_FALSE(c->Spinner()->isEnabled()) << c->SettingId;
        EXPECT_FALSE(c->ComboBox()->isEnabled()) << c->SettingId;
    }
}

// A language chosen keeps the state the connection panel shows and gives its text in that language: while
// connected, while the connection is set up (the link stage's progress with it) and with settings read from a
// file. The texts expected come from the language files.
TEST_F(MainWindowSession, ALanguageChosenShowsTheConnectionPanelsStateInThatLanguage) {
    const auto choose = [](TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) window.SelectLanguage(item);
    };
    // The panel shows the English text of `state` (and what follows it, a stage's progress); each language
    // chosen shows its own text of that state with the same progress, and the state stays.
    const auto inEachLanguage = [&](TFrmGui& window, int state) {
        TModulJezyka english;
        english.LoadLanguage(ljEnglish);
        const std::string shown = Panel(window);
        const std::string text = english.ConnectionStateText(state);
        ASSERT_EQ(shown.rfind(text, 0), 0u) << shown;
        const std::string progress = shown.substr(text.size());
        for (const int language : {ljPolish, ljRussian}) {
            SCOPED_TRACE(language);
            choose(window, language);
            TModulJezyka texts;
            ASSERT_TRUE(texts.LoadLanguage(language));
            ASSERT_NE(texts.ConnectionStateText(state), text);
            EXPECT_EQ(Panel(window), texts.ConnectionStateText(state) + progress);
            EXPECT_EQ(window.OstatniStanPolaczenia, state);
        }
        choose(window, ljEnglish);
        EXPECT_EQ(Panel(window), shown);
    };
    {
        SCOPED_TRACE("settings read from a file");
        test_common::ScratchDir dir;
        const std::string file = model_test::PackWithSevenZip(
            dir, "car.WSET", TSterownik().ArchivePassword(),
            {{"header", model_test::HeaderEntry(6)}, {"set", model_test::FileSections(6).Set(6)}});
        TFrmGui window(paths, file);
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return window.OstatniStanPolaczenia == csFileReadout; }, 5000)) << Panel(window);
        ASSERT_NO_FATAL_FAILURE(inEachLanguage(window, csFileReadout));
    }
    TFrmGui window(paths, "");
    portName = "COM" + std::to_string(window.AddPortPath(line.string()));
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    ASSERT_NO_FATAL_FAILURE(ChoosePort(window, portName));
    {
        SCOPED_TRACE("a connection being set up");
        ASSERT_TRUE(PumpUntil([&] { return Panel(window).ends_with("\\10)"); })) << Panel(window);
        ASSERT_NO_FATAL_FAILURE(inEachLanguage(window, csConnecting));
    }
    {
        SCOPED_TRACE("connected");
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        ASSERT_NO_FATAL_FAILURE(inEachLanguage(window, csConnected));
    }
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, AMissingOrUnreadableFileOnTheCommandLineIsReportedAsSuchAndNothingConnects) {
    {
        std::ofstream garbage(root / "garbage.wSet", std::ios::binary);
        garbage << "not an archive";
    }
    const std::pair<const char*, std::string> cases[] = {
        {"missing.wScope", (root / "missing.wScope").string() + ": file not found."},
        {"garbage.wSet", "File opening error."},
    };
    for (const auto& [file, said] : cases) {
        boxes.clear();
        TFrmGui window(paths, (root / file).string());
        window.AddPortPath(line.string());
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }, 5000)) << file;
        PumpUntil([] { return false; }, 300);
        ASSERT_EQ(boxes.size(), 1u) << file;
        EXPECT_EQ(boxes[0].rfind(said, 0), 0u) << boxes[0];
        EXPECT_EQ(Panel(window), "No connection");
        window.PotwierdzZamkniecie = false;
    }
}

TEST_F(MainWindowSession, APortThatCannotBeOpenedSaysItsNameDevicePathAndCauseInTheStatusLine) {
    TFrmGui window(paths, "");
    ConnectThroughTheLine(window);
    const unsigned number = platform::ComPortTable().NumberOf(line.string());
    ASSERT_GT(number, 0u);
    const std::string name = "COM" + std::to_string(number);
    auto status = [&] { return gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(); };
    auto history = [&] {
        std::string all;
        for (const auto& record : window.ZdarzeniaPG)
            all += record.Tekst + " | ";
        return all;
    };
    // The controller's line goes away, its device node with it (a pseudo-terminal's number is
    // soon another program's): the window tries to open the port again and again.
    server->stop();
    std::filesystem::remove(line);
    const std::vector<std::vector<std::string>> said = {
        {name + ": ", line.string() + ": ", "gone"},            // the device path that is gone
        {name + ": ", "no device path is known by this name"},  // the name kept for no device at all
    };
    for (const std::vector<std::string>& parts : said) {
        if (&parts == &said.back()) platform::ComPortTable().Remove(number);
        // Wide: the lost link is noticed by its time-outs, and a loaded machine stretches them.
        ASSERT_TRUE(PumpUntil([&] { return status().find(parts.back()) != std::string::npos; }, 60000))
            << status() << " / history: " << history();
        for (const std::string& part : parts)
            EXPECT_NE(status().find(part), std::string::npos) << status();
        EXPECT_EQ(status().find(R"(\\.\)"), std::string::npos) << status();
        // It stays there while the window tries again, not only in the history.
        PumpUntil([] { return false; }, 1500);
        EXPECT_NE(status().find(parts.back()), std::string::npos) << status();
    }
    window.PotwierdzZamkniecie = false;
}

// The controller goes away while connected and stays away (its device node with it: a pseudo-
// terminal's number is soon another program's): however often the window tries its port again, the
// status line names the stored device path and that it is gone, never that no path is known; the
// same menu item connects again once the controller is back.
TEST_F(MainWindowSession, AfterALostLinkTheStatusLineNamesTheStoredPathAndWhatHappenedToIt) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const unsigned number = platform::ComPortTable().NumberOf(line.string());
    ASSERT_GT(number, 0u);
    const std::string name = "COM" + std::to_string(number);
    auto status = [&] { return gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(); };
    const std::size_t before = window.ZdarzeniaPG.size();
    server->stop();
    std::filesystem::remove(line);
    const std::string gone = name + ": " + line.string() + ": the device is gone";
    ASSERT_TRUE(PumpUntil([&] { return status().rfind(gone, 0) == 0; }, 60000)) << status();
    // Each failed open is followed by another (one a second at most, each retrying for five seconds):
    // several of them later it still says so, and nothing else was said meanwhile.
    PumpUntil([] { return false; }, 12000);
    EXPECT_EQ(status().rfind(gone, 0), 0u) << status();
    ASSERT_GT(window.ZdarzeniaPG.size(), before);
    for (std::size_t k = 0; k < window.ZdarzeniaPG.size() - before; ++k)  // the newest first
        EXPECT_EQ(window.ZdarzeniaPG[k].Tekst.rfind(gone, 0), 0u) << window.ZdarzeniaPG[k].Tekst;
    EXPECT_EQ(platform::ComPortTable().PathOf(number), line.string());

    // The controller back on a new line under the same path: the same item connects. A rescan while
    // the path was gone may have taken the item from the menu; adding the path again, as the installer
    // does for a terminal no device event announces, gives it back under its stored number.
    server = std::make_unique<sim::PtyServer>(*bus);
    ASSERT_TRUE(server->start());
    std::filesystem::create_symlink(server->path(), line);
    ASSERT_EQ(window.AddPortPath(line.string()), number);
    QAction* item = PortItem(window, name);
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window) << " " << status();
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, AddingAPathThatNamesNoDeviceSaysSoAndKeepsNoAlias) {
    TFrmGui window(paths, "");
    const std::size_t before = platform::ComPortTable().All().size();
    const std::string missing = (root / "ttyNOWHERE").string();
    boxes.clear();
    EXPECT_EQ(window.AddPortPath(missing), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind(missing + ": no such device", 0), 0u) << boxes[0];
    EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(), boxes[0]);
    EXPECT_EQ(platform::ComPortTable().All().size(), before);
    // A path that is there becomes an item of the menu at once.
    const unsigned number = window.AddPortPath(line.string());
    ASSERT_GT(number, 0u);
    EXPECT_NE(PortItem(window, "COM" + std::to_string(number)), nullptr);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, ASecondCopyIsRefusedUnlessOptionThirtyThreeAllowsIt) {
    TFrmGui first(paths, "");
    EXPECT_FALSE(first.DrugaKopiaProgramu());
    {
        TFrmGui second(paths, "");
        EXPECT_TRUE(second.DrugaKopiaProgramu());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Application has already been started!");
    }
    TFrmGuiProbe(first).Opcje().WriteBool("33", true);
    boxes.clear();
    TFrmGui allowed(paths, "");
    EXPECT_FALSE(allowed.DrugaKopiaProgramu());
    EXPECT_TRUE(boxes.empty());
}

// The program's end: main() closes the window before it removes its
// dispatcher, and the window's end ends every port, socket worker and timer
// thread it started, so none of them reports to a dispatcher that is gone.
TEST_F(MainWindowSession, ClosingTheWindowWithTheLinkLiveEndsEveryThreadItStarted) {
    // Qt's pooled threads (its image conversions, for one) carry none of the
    // program's work and idle on for a while, and QtDBus keeps its connection
    // thread until the application ends: not counted.
    const auto Threads = [] {
        const std::vector<std::string> names = test_common::ThreadNames();
        return std::size_t(std::count_if(names.begin(), names.end(), [](const std::string& name) {
            return name != "Thread (pooled)" && name != "QDBusConnection";
        }));
    };
    const std::size_t before = Threads();
    {
        TFrmGui window(paths, "");
        ConnectThroughTheLine(window);
        EXPECT_GT(test_common::ThreadCount(), before);
        window.PotwierdzZamkniecie = false;
    }
    EXPECT_EQ(Threads(), before);
}

}  // namespace
