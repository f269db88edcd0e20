// The calibration page against the simulated controller and its idling
// engine, in process on virtual time: a start from the page (errors cleared,
// corrections confirmed) that runs to success with its stage captions and
// progress, every fault the engine can produce with its text, the questions
// and their answers, the stop, the multiplier slider reaching the
// controller's memory, and the page idle, running and finished compared with
// reference pictures.
#include "pages/CalibrationPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/Suwak.h"
#include "dialogs/FrmKalibracjaPomijanie.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/EventPump.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "sim/IdleEngine.h"
#include "ui/MessageBox.h"

namespace {

using gui_test::EnglishTexts;

// The page as the main window holds it: the model's calibration events reach
// it as the window's notification handler sends them.
struct CalibrationPageFixture : InProcessSession, EnglishTexts {
    sim::IdleEngine engine{bus.master()};
    QWidget window;
    QWidget sheet;
    TFrmKalibracjaStart startDialog{&window};
    TCalibrationPage page{window, model, language, startDialog};
    std::vector<std::string> questions;  // every Yes/No question, in order
    bool answer = true;
    bool errorsPresent = false;
    int corrections = 0;
    int mapTabShown = 0;
    std::vector<std::int32_t> workEvents;
    std::vector<std::string> stages;  // the stage captions, each change once
    std::vector<int> progress;        // the overall bar, each change once
    bool navigationEnabled = true, menusEnabled = true;

    CalibrationPageFixture() {
        sheet.resize(640, 360);
        page.Build(sheet);
        // The captions by Tag, as the window's translation gives them.
        language.TranslateForm(&sheet);
        language.TranslateForm(&startDialog);
        page.Translate();
        TCalibrationPageHooks& h = page.Hooks;
        h.CheckConnected = [this](QWidget*) { return model.IsLive(); };
        h.Ask = [this](QWidget*, const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        h.HasErrorsOrMessages = [this] { return errorsPresent; };
        // The window asks for calibration data in the live frames when it shows the page.
        h.ShowCalibrationTab = [this] { model.SetCalibrationDataRequest(true); };
        h.ShowMapTab = [this] { ++mapTabShown; };
        h.ShowWindow = [](QWidget& w) { w.show(); };
        h.AddWorkStateEvent = [this](std::int32_t type) { workEvents.push_back(type); };
        h.EnableNavigation = [this](bool on) { navigationEnabled = on; };
        h.EnableMenus = [this](bool on) { menusEnabled = on; };
        h.ActiveCorrections = [this] { return corrections; };
        h.SpeedText = [this] { return std::to_string(int(model.GetParameterValue(1))); };
        model.SetEventHandler(TControllerEventHandler(this, &CalibrationPageFixture::OnModelEvent));
        sheet.show();
    }
    ~CalibrationPageFixture() override { model.SetEventHandler({}); }

    // What the main window's notification handler does with the calibration events.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        switch (code) {
        case ceSettingsRead: page.SettingsRead(false); break;
        case ceWriteReachChanged: page.WriteReach(); break;
        case ceLiveFrame: page.ShowLiveFrame(); break;
        case ceCalibrationPanel: page.SetCalibrationRunning(true); break;
        case ceCalibrationStage: page.ShowCalibrationStage(); break;
        case ceCalibrationNotice: page.ShowCalibrationNoticeEvent(); break;
        case ceCalibrationFault:
            workEvents.push_back(wseCalibrationStop);
            page.ShowCalibrationFault();
            page.SetCalibrationRunning(false);
            break;
        case ceCalibrationSuccess:
            page.SetCalibrationRunning(false);
            workEvents.push_back(wseCalibrationSuccess);
            page.ShowCalibrationSuccess();
            break;
        default: return;
        }
        const std::string stage = Label("pnlNazwaEtapu")->text().toStdString();
        if (!stage.empty() && (stages.empty() || stages.back() != stage)) stages.push_back(stage);
        const int bar = Bar("pbarAutoKalibracja")->value();
        if (progress.empty() || progress.back() != bar) progress.push_back(bar);
    }

    QLabel* Label(const char* name) { return gui_test::Find<QLabel>(sheet, name); }
    QProgressBar* Bar(const char* name) { return gui_test::Find<QProgressBar>(sheet, name); }
    QPushButton* Button(const char* name) { return gui_test::Find<QPushButton>(sheet, name); }
    TFrmKalibracjaPomijanie& Notice() { return page.NoticeWindow(); }
    std::string NoticeText() { return Notice().Text(); }
    std::uint8_t ControllerSetting(int id) { return bus.master().memory().area(8)[std::size_t(id)]; }
    sim::EngineState& Engine() { return bus.master().engine(); }
    bool Released() { return Engine().calibrationMode == 0 && Engine().gasChannelMask == 0xFF; }
    bool Sent(const std::string& request) {
        const std::vector<std::string> log = RequestLog();
        return std::find(log.begin(), log.end(), request) != log.end();
    }

    bool FirstReadsDone() const {
        for (const sim::LoggedRequest& r : bus.log())
            if (r.text == "read area 11 page 0" && r.answered) return true;
        return false;
    }
    bool ConnectAndSettle() { return ConnectToLive() && RunUntil([&] { return FirstReadsDone(); }); }
    // The start as the installer makes it: the page's button, then the dialog's.
    void StartFromThePage(bool settingsTest = true, bool connectionTest = true) {
        Button("btnStartKalibracja")->click();
        startDialog.chbxSprawdzenieNastaw->setChecked(settingsTest);
        startDialog.chbxTestPodlaczenia->setChecked(connectionTest);
        startDialog.btnStartKalibracja->click();
    }
    bool RunToEnd(unsigned limitMs = 600000) {
        if (!RunUntil([&] { return !model.KalibracjaAktywna() && Released(); }, limitMs)) return false;
        Run(2000);
        return true;
    }
};

using CalibrationPage = CalibrationPageFixture;

TEST_F(CalibrationPage, AStartFromThePageRunsToSuccessAndShowsTheResult) {
    bus.master().memory().area(8)[63] = 0;  // the first control algorithm: the maps page follows
    ASSERT_TRUE(ConnectAndSettle());
    errorsPresent = true;
    corrections = 0x100;  // a non-default RPM correction
    Button("btnStartKalibracja")->click();
    // Errors first, then the start dialog with its instruction and the engine speed.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], language.GetText("11", "074"));
    ASSERT_TRUE(startDialog.isVisible());
    EXPECT_EQ(startDialog.Memo1->text().toStdString(), language.GetText("10", "012"));
    EXPECT_EQ(startDialog.edtObroty->text().toStdString(), "800");
    Run(500);
    EXPECT_TRUE(Sent("command 9 arg 0"));  // the errors cleared
    // The page asked for calibration data: the frames bring the detected injection type.
    EXPECT_TRUE(RunUntil([&] { return startDialog.pnlTypWtryskuWykryty->text() == "Sequential"; }, 5000));
    startDialog.btnStartKalibracja->click();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "Following corrections are not default:\n\n - RPM correction\n\n"
                            "Are you sure you want to continue (not recommended) ??");
    EXPECT_FALSE(startDialog.isVisible());
    ASSERT_TRUE(model.KalibracjaAktywna());
    // Running: the buttons and navigation locked, stop allowed.
    EXPECT_TRUE(page.Running());
    EXPECT_FALSE(Button("btnStartKalibracja")->isEnabled());
    EXPECT_TRUE(Button("btnStopKalibracja")->isEnabled());
    EXPECT_FALSE(gui_test::Find<QWidget>(sheet, "GridPanel20")->isEnabled());
    EXPECT_FALSE(navigationEnabled);
    EXPECT_FALSE(menusEnabled);

    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(stages, (std::vector<std::string>{"Settings checking", "Connection test", "Idle (1/10)", "Idle (2/10)",
                                                "Idle (3/10)", "Idle (4/10)", "Idle (5/10)", "Idle (6/10)",
                                                "Idle (7/10)", "Idle (8/10)", "Idle (9/10)", "Idle (10/10)"}));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
    EXPECT_GE(*std::max_element(progress.begin(), progress.end()), 150);
    // Finished: the result, the maps page, the page idle again, the controller released with its results.
    EXPECT_TRUE(Notice().isVisible());
    EXPECT_EQ(Notice().State(), cnsResult);
    EXPECT_EQ(NoticeText(), "Calibration finished successfully !");
    EXPECT_TRUE(Notice().btnZamknijOkno->isVisibleTo(&Notice()));
    EXPECT_FALSE(Notice().btnKontynuuj->isVisibleTo(&Notice()));
    EXPECT_EQ(mapTabShown, 1);
    EXPECT_EQ(workEvents, (std::vector<std::int32_t>{10, wseCalibrationSuccess}));
    EXPECT_EQ(ControllerSetting(61), 7);
    EXPECT_TRUE(Label("pnlNazwaEtapu")->text().isEmpty());
    EXPECT_EQ(Bar("pbarAutoKalibracja")->value(), 0);
    EXPECT_FALSE(page.Running());
    EXPECT_FALSE(Button("btnStopKalibracja")->isEnabled());
    EXPECT_TRUE(gui_test::PumpUntil([&] { return Button("btnStartKalibracja")->isEnabled(); }, 10000));
    EXPECT_TRUE(navigationEnabled);
    EXPECT_TRUE(menusEnabled);
    Notice().btnZamknijOkno->click();
    EXPECT_FALSE(Notice().isVisible());
}

TEST_F(CalibrationPage, DeclinedQuestionsLeaveEverythingAsItWas) {
    ASSERT_TRUE(ConnectAndSettle());
    errorsPresent = true;
    corrections = 0x1 | 0x800;
    answer = false;
    Button("btnStartKalibracja")->click();
    ASSERT_TRUE(startDialog.isVisible());
    startDialog.btnStartKalibracja->click();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].find(" - Injection parameters correction\n - Gas temp.corr.\n"), std::string::npos);
    EXPECT_FALSE(startDialog.isVisible());
    EXPECT_FALSE(model.KalibracjaAktywna());
    Run(500);
    EXPECT_FALSE(Sent("command 9 arg 0"));
    EXPECT_FALSE(Sent("command 11 arg 160"));
    EXPECT_TRUE(Button("btnStartKalibracja")->isEnabled());
    EXPECT_TRUE(workEvents.empty());
}

TEST_F(CalibrationPage, WithoutAConnectionTheStartDoesNothing) {
    Button("btnStartKalibracja")->click();
    ASSERT_TRUE(startDialog.isVisible());
    EXPECT_TRUE(questions.empty());  // no link: the errors are not asked about
    startDialog.btnStartKalibracja->click();
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_TRUE(startDialog.isVisible());
}

// Each ending the engine can bring about: the fault's text in the red notice,
// the page idle again and the controller released.
struct FaultCase {
    const char* name;
    bool settingsTest, connectionTest;
    std::function<void(CalibrationPageFixture&)> setUp;
    const char* text;
};

struct CalibrationPageFault : CalibrationPageFixture, ::testing::WithParamInterface<FaultCase> {};

TEST_P(CalibrationPageFault, ShowsItsTextAndEndsTheRun) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(ConnectAndSettle());
    c.setUp(*this);
    StartFromThePage(c.settingsTest, c.connectionTest);
    ASSERT_TRUE(model.KalibracjaAktywna());
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Notice().isVisible());
    EXPECT_EQ(Notice().State(), cnsFault);
    EXPECT_EQ(NoticeText(), c.text);
    EXPECT_TRUE(Label("pnlNazwaEtapu")->text().isEmpty());
    EXPECT_EQ(workEvents, (std::vector<std::int32_t>{10, wseCalibrationStop}));
    EXPECT_FALSE(page.Running());
    EXPECT_EQ(mapTabShown, 0);
}

const FaultCase kFaults[] = {
    {"LowGasPressure", true, true, [](CalibrationPageFixture& t) { t.Engine().gasPressureLow = true; },
     "Minimum gas pressure error"},
    {"EngineStopped", true, true,
     [](CalibrationPageFixture& t) {
         t.engine.model().idleRpm = 0;
         t.Engine().engineStopped = true;
     },
     "No RPM"},
    {"IgnitionOff", true, true, [](CalibrationPageFixture& t) { t.Engine().ignition = false; }, "No ignition"},
    {"ControllerErrors", true, true, [](CalibrationPageFixture& t) { t.Engine().errors = true; },
     "Please open errors tab and erase errors."},
    {"WrongCylinderCount", true, false, [](CalibrationPageFixture& t) { t.engine.model().cylinders = 3; },
     "Setting error - Number of cylinders"},
    {"IdleTooFastForTheCoilSetting", true, false, [](CalibrationPageFixture& t) { t.engine.model().idleRpm = 1100; },
     "Setting error - Cylinders per coil"},
    {"WrongPetrolInjectionType", true, false, [](CalibrationPageFixture& t) { t.engine.model().injectionType = 1; },
     "Setting error - petrol injection type"},
    {"UnstablePetrolTime", true, false, [](CalibrationPageFixture& t) { t.engine.model().petrolWobble[2] = 0.15; },
     "No injection time or incorrect injection time on cylinder no. : 3"},
    {"DeadGasInjector", false, true, [](CalibrationPageFixture& t) { t.engine.model().gasFlow[1] = 0; },
     "Check connection of injector no.: : 2"},
    {"CrossedGasInjectors", false, true,
     [](CalibrationPageFixture& t) { t.engine.model().gasCylinder = {1, 0, 2, 3, 4, 5, 6, 7}; },
     "Check connection of injector no.: : 1, 2"},
    {"MultiplierBelowItsRange", false, false,
     [](CalibrationPageFixture& t) { t.engine.model().matchingMultiplier = 40; },
     "Multiplier error - minimum value. Apply nozzles with smaller diameter or decrease gas pressure."},
    {"MultiplierAboveItsRange", false, false,
     [](CalibrationPageFixture& t) { t.engine.model().matchingMultiplier = 300; },
     "Multiplier error - maximum value. Apply nozzles with bigger diameter or increase gas pressure."},
};

INSTANTIATE_TEST_SUITE_P(Endings, CalibrationPageFault, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalibrationPage, AQuestionIsAnsweredOncePerClickAndTheRunGoesOn) {
    engine.model().idleRpm = 1300;
    ASSERT_TRUE(ConnectAndSettle());
    StartFromThePage(false, false);
    Run(2000);
    ASSERT_TRUE(Notice().isVisible());
    EXPECT_EQ(Notice().State(), cnsQuestion);
    EXPECT_EQ(NoticeText(), "RPM too high. Do you want to continue ?");
    EXPECT_FALSE(Notice().btnZamknijOkno->isVisibleTo(&Notice()));
    EXPECT_TRUE(Notice().btnKontynuuj->isVisibleTo(&Notice()));
    EXPECT_EQ(model.GetTransmission().calibration.stage, 0);
    // The same question on every frame: the window stays, its text is not written again.
    const int revision = Notice().rchedtKomunikat->document()->revision();
    Run(500);
    EXPECT_EQ(Notice().rchedtKomunikat->document()->revision(), revision);
    // Continue: both buttons rest for the pause, a second click inside it does nothing.
    Notice().btnKontynuuj->click();
    EXPECT_FALSE(Notice().btnKontynuuj->isEnabled());
    EXPECT_FALSE(Notice().btnPrzerwijKalibracje->isEnabled());
    Notice().btnKontynuuj->click();
    EXPECT_TRUE(gui_test::PumpUntil([&] { return Notice().btnKontynuuj->isEnabled(); }, 10000));
    EXPECT_TRUE(Notice().btnPrzerwijKalibracje->isEnabled());
    // The answer lets the machine go on; the good operating point closes the window.
    ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().calibration.stage >= 3; }, 5000));
    EXPECT_FALSE(Notice().isVisible());
    EXPECT_TRUE(model.KalibracjaAktywna());
}

TEST_F(CalibrationPage, EndingFromAQuestionAsksFirstAndReleasesTheController) {
    Engine().reducerTemp = 30;
    ASSERT_TRUE(ConnectAndSettle());
    StartFromThePage(false, false);
    Run(2000);
    ASSERT_TRUE(Notice().isVisible());
    EXPECT_EQ(NoticeText(),
              "Reducer temperature too low. Temperature higher than 50°C is recommended. Do you want to continue ?");
    answer = false;
    Notice().btnPrzerwijKalibracje->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Are you sure you want to stop calibration ?");
    EXPECT_TRUE(model.KalibracjaAktywna());
    answer = true;
    Notice().btnPrzerwijKalibracje->click();
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_FALSE(Notice().isVisible());
    EXPECT_EQ(workEvents, (std::vector<std::int32_t>{10, wseCalibrationStop}));
    ASSERT_TRUE(RunUntil([&] { return Released(); }, 5000));
}

TEST_F(CalibrationPage, ThePageStopButtonAsksAndStopsARunningCalibration) {
    ASSERT_TRUE(ConnectAndSettle());
    StartFromThePage(false, false);
    ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().calibration.stage == 7; }, 60000));
    EXPECT_FALSE(Label("pnlNazwaEtapu")->text().isEmpty());
    Button("btnStopKalibracja")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_TRUE(Label("pnlNazwaEtapu")->text().isEmpty());
    EXPECT_FALSE(Button("btnStopKalibracja")->isEnabled());
    ASSERT_TRUE(RunUntil([&] { return Released(); }, 5000));
    EXPECT_EQ(ControllerSetting(61) & 4, 0);  // the idle calibration is not marked done
}

TEST_F(CalibrationPage, TheNoPressureControlChoiceFollowsTheEngineType) {
    model.GetSetting(0).value = 2;
    page.SyncCalibrationPressureCheck();
    EXPECT_TRUE(startDialog.chbxBezKontroliCisnienia->isChecked());
    EXPECT_FALSE(startDialog.chbxBezKontroliCisnienia->isEnabled());
    model.GetSetting(0).value = 0;
    page.SyncCalibrationPressureCheck();
    EXPECT_FALSE(startDialog.chbxBezKontroliCisnienia->isChecked());
    EXPECT_TRUE(startDialog.chbxBezKontroliCisnienia->isEnabled());
}

// The slider writes setting 55 as its base plus its position, within 70..200,
// and the written value reaches the controller.
TEST_F(CalibrationPage, TheSliderWritesTheMultiplierWithinItsLimits) {
    ASSERT_TRUE(ConnectAndSettle());
    const struct {
        int base, position, written;
    } cases[] = {
        {190, 50, 200}, {100, -50, 70}, {120, 0, 120}, {120, 15, 135}, {150, -20, 130}, {75, -10, 70}, {199, 2, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " + " + std::to_string(c.position));
        model.SetSettingValue(55, c.base);
        ASSERT_TRUE(RunUntil([&] { return ControllerSetting(55) == c.base; }, 3000));
        page.SettingsRead(false);
        EXPECT_EQ(page.SliderBase(), c.base);
        page.Slider().SetPosition(c.position);
        EXPECT_EQ(model.GetSetting(55).value, c.written);
        ASSERT_TRUE(RunUntil([&] { return ControllerSetting(55) == c.written; }, 3000));
        page.Slider().SetPosition(0);
    }
}

TEST_F(CalibrationPage, AfterASettingsReadTheSliderCountsFromTheControllersValue) {
    ASSERT_TRUE(ConnectAndSettle());
    model.SetSettingValue(55, 120);
    page.SettingsRead(false);
    page.Slider().SetPosition(20);
    ASSERT_TRUE(RunUntil([&] { return ControllerSetting(55) == 140; }, 3000));
    const int reads = Count(ceSettingsRead);
    model.ReadSettingValues();
    ASSERT_TRUE(RunUntil([&] { return Count(ceSettingsRead) > reads; }, 5000));
    EXPECT_EQ(page.SliderBase(), 140);
    EXPECT_EQ(page.Slider().Position(), 0);
    page.Slider().SetPosition(10);
    ASSERT_TRUE(RunUntil([&] { return ControllerSetting(55) == 150; }, 3000));  // not 170
}

// After a run the slider writes setting 55 while the link carries it, and is greyed otherwise, whatever the
// calibration left; a move that came before it was greyed is refused over the window, the knob showing the
// controller's value again, and nothing is written then or on the next link.
TEST_F(CalibrationPage, TheSliderMovesOnlyWhileTheLinkCarriesItsWrite) {
    std::vector<std::string> boxes;
    std::vector<QWidget*> owners;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        owners.push_back(r.owner);
        return ui::idOk;
    });
    Vcl::Ixenctrls::TSuwak& slider = page.Slider();
    // The idle stage showed the slider, and the run ended.
    const auto afterARun = [&] {
        model.GetTransmission().calibration.sliderVisible = 1;
        page.ShowCalibrationStage();
        page.SetCalibrationRunning(false);
        ASSERT_TRUE(slider.isVisible());
    };
    bus.master().memory().area(8)[55] = 100;
    ASSERT_NO_FATAL_FAILURE(afterARun());
    EXPECT_FALSE(slider.Enabled()) << "no link";
    ASSERT_TRUE(ConnectAndSettle());
    ASSERT_NO_FATAL_FAILURE(afterARun());
    EXPECT_TRUE(slider.Enabled());
    const int base = page.SliderBase();
    ASSERT_EQ(base, 100);
    slider.SetPosition(10);
    ASSERT_TRUE(RunUntil([&] { return ControllerSetting(55) == base + 10; }, 3000));
    EXPECT_TRUE(boxes.empty());

    model.Disconnect();
    Run(500);
    EXPECT_FALSE(slider.Enabled());
    bus.clearLog();
    slider.SetPosition(20);  // a move made before the slider was greyed
    EXPECT_EQ(boxes, std::vector<std::string>{language.MessageText(197)});
    EXPECT_EQ(owners, std::vector<QWidget*>{&window});
    EXPECT_EQ(slider.Position(), 10) << "the controller's value shown again";
    EXPECT_EQ(model.GetSetting(55).value, base + 10);
    EXPECT_FALSE(slider.Enabled());
    ASSERT_TRUE(ConnectAndSettle());
    Run(1500);
    EXPECT_EQ(ControllerSetting(55), base + 10);
    for (const std::string& request : RequestLog())
        EXPECT_NE(request.rfind("write area 8", 0), 0u) << request;
    ui::SetMessageBoxHook(previous);
}

// The slider the idle stage shows stands as tall as its panel, however the
// page's height changes, without holding the page at the height it had when it
// showed; once another page has shown, it stays hidden on its page until a
// stage shows it again.
TEST_F(CalibrationPage, TheSliderFollowsItsPanelsHeightAndAnotherPageHidesIt) {
    model.GetTransmission().calibration.sliderVisible = 1;
    const auto settle = [] {
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
    };
    const auto panelHeight = [&] { return page.ScopePanel().height(); };
    page.ShowCalibrationStage();
    settle();
    ASSERT_TRUE(page.Slider().isVisible());
    for (const int height : {360, 220, 480}) {
        SCOPED_TRACE(height);
        sheet.resize(640, height);
        settle();
        EXPECT_EQ(sheet.height(), height);
        EXPECT_EQ(page.Slider().width(), TCalibrationPage::kSliderWidth);
        EXPECT_EQ(page.Slider().height(), panelHeight());
        EXPECT_LE(sheet.minimumSizeHint().height(), 220);
    }

    // Another page shows: the calibration page is out of sight before it is told.
    sheet.hide();
    page.Activate(TPageId::Settings);
    sheet.show();
    settle();
    EXPECT_FALSE(page.Slider().isVisible());
    page.ShowCalibrationStage();
    EXPECT_TRUE(page.Slider().isVisible());
}

// The idle stage under the second control algorithm shows the slider with the
// multiplier as its base; the result says it can be adjusted, and the maps
// page is not shown. The page idle, running and finished is compared with its pictures.
TEST_F(CalibrationPage, TheSecondAlgorithmShowsTheSliderAndThePicturesMatch) {
    bus.master().memory().area(8)[63] = 1;
    ASSERT_TRUE(ConnectAndSettle());
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), "calibration_page_idle");
    // Without the start button's caption the picture is another one.
    const QString startCaption = Button("btnStartKalibracja")->text();
    Button("btnStartKalibracja")->setText(QString());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "calibration_page_idle");
    Button("btnStartKalibracja")->setText(startCaption);
    StartFromThePage(false, false);
    EXPECT_FALSE(page.Slider().isVisible());
    ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().calibration.stage == 10; }, 120000));
    ASSERT_TRUE(page.Slider().isVisible());
    EXPECT_FALSE(page.Slider().Enabled());  // shown, not movable while the calibration runs
    EXPECT_EQ(page.Slider().width(), TCalibrationPage::kSliderWidth);
    EXPECT_EQ(page.SliderBase(), model.GetSetting(55).value);
    const QImage running = gui_test::Render(&sheet);
    EXPECT_MATCHES_REFERENCE(running, "calibration_page_running");
    // Without the stage caption the picture is another one.
    const QString stage = Label("pnlNazwaEtapu")->text();
    Label("pnlNazwaEtapu")->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "calibration_page_running");
    Label("pnlNazwaEtapu")->setText(stage);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Notice().State(), cnsResult);
    EXPECT_EQ(NoticeText(), "Calibration finished successfully. Calibration parameters can be adjusted by the slider !!");
    EXPECT_EQ(mapTabShown, 0);
    EXPECT_TRUE(page.Slider().isVisible());
    EXPECT_TRUE(page.Slider().Enabled());  // now the installer adjusts the result
    EXPECT_TRUE(gui_test::PumpUntil([&] { return Button("btnStartKalibracja")->isEnabled(); }, 10000));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), "calibration_page_finished");
    // Without the slider, or the notice without its button's caption, the pictures are other ones.
    page.Slider().hide();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "calibration_page_finished");
    page.Slider().show();
    Notice().resize(460, 220);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&Notice()), "calibration_notice_result");
    Notice().btnZamknijOkno->setText(QString());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&Notice()), "calibration_notice_result");
}

}  // namespace
