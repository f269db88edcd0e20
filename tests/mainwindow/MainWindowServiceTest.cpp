// The controller menu's service commands end to end against the simulated
// controller behind a pseudo-terminal: what each command puts on the wire
// (the simulator's request log), the questions that come first, the guard
// without a connection, the menu's enabling as it opens and the master or
// slave choice.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "MainWindowFixture.h"
#include "dialogs/SettingDialogForm.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;
using mainwindow_test::Stored;

// A request of the PC as the simulator logged it: class, message and data.
struct LoggedCommand {
    unsigned requestClass;
    unsigned message;
    std::vector<std::uint8_t> data;
    bool toSlave;
    bool operator==(const LoggedCommand&) const = default;
};

struct ServiceSession : MainWindowSession {
    std::vector<LoggedCommand> Sent4() {
        return server->withBus([](sim::Bus& b) {
            std::vector<LoggedCommand> out;
            for (const sim::LoggedRequest& r : b.log())
                if (r.request.format == 1 && r.request.context() == 4)
                    out.push_back({r.request.context(), r.request.message,
                                   std::vector<std::uint8_t>(r.request.data.begin(), r.request.data.end()),
                                   r.request.toSlave()});
            return out;
        });
    }
    void ClearLog() {
        server->withBus([](sim::Bus& b) { b.clearLog(); });
    }
    // Waits for a class-4 command with this message; its data byte, or -1 when none came.
    // The wait ends as soon as it comes: a loaded machine may take long to send it.
    int CommandSent(unsigned message, int waitMs = 60000) {
        int data = -1;
        PumpUntil(
            [&] {
                for (const LoggedCommand& s : Sent4())
                    if (s.message == message) {
                        data = s.data.empty() ? 256 : s.data.front();
                        return true;
                    }
                return false;
            },
            waitMs);
        return data;
    }
    // Waits for a class-4 command with this message and data byte: one sent before may still come again, as
    // its retry when a loaded machine held its answer back past the time-out.
    bool CommandSentWith(unsigned message, std::uint8_t data) {
        return PumpUntil([&] {
            const std::vector<LoggedCommand> sent = Sent4();
            return std::any_of(sent.begin(), sent.end(), [&](const LoggedCommand& s) {
                return s.message == message && s.data == std::vector<std::uint8_t>{data};
            });
        });
    }
    static QAction* Item(TFrmGui& window, const char* name) {
        auto* menu = gui_test::Find<QMenu>(window, "menuSterownik");
        return menu ? menu->findChild<QAction*>(name) : nullptr;
    }
    static void OpenMenu(TFrmGui& window) { Q_EMIT gui_test::Find<QMenu>(window, "menuSterownik")->aboutToShow(); }
};

constexpr unsigned kForceSwitch = 24, kFactorySettings = 3, kBeep = 17, kTightness = 20, kSwitchTest = 25;

TEST_F(ServiceSession, EachCommandReachesTheControllerWithItsBytes) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ClearLog();
    boxes.clear();

    // The switch-over asks first; No sends nothing, Yes sends command 24 with 1 (gas) or 0 (petrol).
    answer = ui::idNo;
    window.menuSzybkiGazClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Direct switch-over function"), std::string::npos);
    EXPECT_EQ(CommandSent(kForceSwitch, 600), -1) << "a No sends nothing";
    answer = ui::idYes;
    window.menuSzybkiGazClick();
    EXPECT_EQ(CommandSent(kForceSwitch), 1);
    ClearLog();
    window.menuSzybkaBenzynaClick();
    EXPECT_TRUE(CommandSentWith(kForceSwitch, 0));
    EXPECT_EQ(boxes.size(), 3u);

    // The buzzer test: the beep command with pattern 2; the switch test: command 25.
    window.menuTestBeeperaClick();
    EXPECT_EQ(CommandSent(kBeep), 2);
    window.menuTestCentralkiClick();
    EXPECT_EQ(CommandSent(kSwitchTest), 0);

    // The tightness test is refused with its warning while the engine runs, and starts once it stands.
    boxes.clear();
    window.menuTestSzczelnosciClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Tightness test"), std::string::npos);
    EXPECT_EQ(CommandSent(kTightness, 600), -1);
    server->withBus([](sim::Bus& b) { b.master().engine().rpm = 0; });
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetLiveParameter(1).value == 0; }));
    window.menuTestSzczelnosciClick();
    EXPECT_EQ(CommandSent(kTightness), 0);

    // Every request of this test went to the master as class-4 commands of one data byte.
    for (const LoggedCommand& s : Sent4()) {
        EXPECT_FALSE(s.toSlave);
        EXPECT_EQ(s.data.size(), 1u);
    }
    window.PotwierdzZamkniecie = false;
}

// Counts the settings fits beside the layout passes that run one each.
struct FitCountingWindow : TFrmGui {
    using TFrmGui::TFrmGui;
    int fits = 0;
    void FitSettingControls() override {
        ++fits;
        TFrmGui::FitSettingControls();
    }
    int FitsOutsideLayoutPasses() const { return fits - LayoutPasses; }
};

TEST_F(ServiceSession, FactorySettingsAskOnceOrTwiceAndTheDefaultsMessageFollows) {
    FitCountingWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TNastawa& switchType = window.Sterownik->GetSetting(112);
    ClearLog();

    // The switch type at its default: one question.
    switchType.value = switchType.defaultValue;
    boxes.clear();
    answer = ui::idNo;
    window.btnNastawyFabryczneClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"Are you sure you want to restore default settings ?"});
    EXPECT_EQ(CommandSent(kFactorySettings, 600), -1);

    // Another switch type: the warning first; No there stops before the second question.
    switchType.value = switchType.defaultValue + 1;
    boxes.clear();
    window.btnNastawyFabryczneClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("affects switch type"), std::string::npos);

    answer = ui::idYes;
    boxes.clear();
    // The restored settings' grid is fitted before the installer is told, not by a later layout pass.
    constexpr std::string_view kRestored = "Default settings have been restored.";
    const int fitsBefore = window.FitsOutsideLayoutPasses();
    int fitsAtMessage = fitsBefore;
    ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        if (r.text == kRestored) fitsAtMessage = window.FitsOutsideLayoutPasses();
        return answer;
    });
    gui_test::Find<QPushButton>(window, "btnNastawyFabryczne")->click();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(CommandSent(kFactorySettings), 0);
    // The controller's answer re-reads the settings; the one-shot timer then tells the installer.
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && boxes.back() == kRestored; })) << boxes.back();
    EXPECT_EQ(fitsAtMessage, fitsBefore + 1);
    window.PotwierdzZamkniecie = false;
}

// A controller whose ignition switch wire is connected (model 41, version 20, error block byte 3
// bit 3) refuses the option that needs it off: the model takes setting 247 back and warns.
struct IgnitionWireSession : ServiceSession {
    static constexpr int kIgnitionOption = 247;
    void Configure(sim::BusConfig& config) override {
        config.master.modelType = 41;
        config.master.versionMajor = 20;
    }
};

TEST_F(IgnitionWireSession, TheWarningStandsOverTheSettingsTransferWindowAndTheOptionGoesOff) {
    server->withBus([](sim::Bus& b) {
        b.master().memory().errorBlock()[3] = 0x08;
        b.master().memory().area(8)[kIgnitionOption] = 1;
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    constexpr std::string_view kWarning = "Attention! Ignition switch wire is connected";
    std::size_t at = 0;
    ASSERT_TRUE(PumpUntil([&] {
        for (at = 0; at < boxes.size(); ++at)
            if (boxes[at].starts_with(kWarning)) return true;
        return false;
    }));
    auto* transfer = gui_test::Find<QWidget>(window, "TFrmOdczytWgrywanieUstawien");
    ASSERT_NE(transfer, nullptr);
    // The owners stand beside every box since the start; the texts since the connection.
    EXPECT_EQ(owners[owners.size() - boxes.size() + at], transfer);
    EXPECT_TRUE(PumpUntil([&] { return Stored(*server, kIgnitionOption) == 0; }));
    window.PotwierdzZamkniecie = false;
}

TEST_F(ServiceSession, WithoutAConnectionNothingIsQueued) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    const auto commands = {&TFrmGui::menuSzybkiGazClick,     &TFrmGui::menuSzybkaBenzynaClick,
                           &TFrmGui::menuTestBeeperaClick,   &TFrmGui::menuTestCentralkiClick,
                           &TFrmGui::menuTestSzczelnosciClick, &TFrmGui::btnNastawyFabryczneClick};
    for (auto command : commands) {
        boxes.clear();
        (window.*command)();
        EXPECT_EQ(boxes, std::vector<std::string>{"No connection with controller"});
    }
    // The switch panel's picture is not shown or hidden without a controller either.
    boxes.clear();
    Item(window, "menuPokazUkryjCentralke")->trigger();
    EXPECT_EQ(boxes, std::vector<std::string>{"No connection with controller"});
    EXPECT_TRUE(gui_test::Find<QWidget>(window, "pnlCentralkaStanPolaczenia")->isHidden());
    window.PotwierdzZamkniecie = false;
}

TEST_F(ServiceSession, TheMenuEnablesItsItemsForTheControllerAsItOpens) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // The simulated controller: firmware 83, model 7, a digital (RGB) switch panel.
    OpenMenu(window);
    EXPECT_TRUE(Item(window, "menuSzybkiGaz")->isEnabled());
    EXPECT_TRUE(Item(window, "menuSzybkaBenzyna")->isEnabled());
    EXPECT_FALSE(Item(window, "menuTestCentralki")->isEnabled()) << "no classic switch panel";
    EXPECT_FALSE(Item(window, "menuTestBeepera")->isEnabled());
    EXPECT_TRUE(Item(window, "menuTestSzczelnosci")->isEnabled());
    EXPECT_TRUE(Item(window, "menuRejestrOstatniegoTankowania")->isEnabled());
    EXPECT_TRUE(Item(window, "menuInformacjeSterownik")->isEnabled());

    // In file view the switch-over and the tests go, the refuelling register stays.
    window.TrybPodgladuPliku = true;
    OpenMenu(window);
    EXPECT_FALSE(Item(window, "menuSzybkiGaz")->isEnabled());
    EXPECT_FALSE(Item(window, "menuTestSzczelnosci")->isEnabled());
    EXPECT_TRUE(Item(window, "menuRejestrOstatniegoTankowania")->isEnabled());
    window.TrybPodgladuPliku = false;

    // The menu's look, opened for this controller.
    OpenMenu(window);
    auto* menu = gui_test::Find<QMenu>(window, "menuSterownik");
    menu->adjustSize();
    const QImage picture = gui_test::Render(menu);
    EXPECT_MATCHES_REFERENCE(picture, "service-menu");
    // One item's state changed is seen.
    Item(window, "menuSzybkiGaz")->setEnabled(false);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(menu), "service-menu");
    window.PotwierdzZamkniecie = false;
}

// The switch-over sound window's buzzer test: offered for a classic switch panel only, and the same command as
// the menu's.
struct ClassicPanelSession : ServiceSession {
    // No digital panel on the bus: the controller's switch type stays a classic one.
    void Configure(sim::BusConfig& config) override { config.panel.reset(); }
};

QPushButton* OpenSoundWindow(TFrmGui& window) {
    auto* main = gui_test::SettingControl(window, 39, "grdpnlKonfiguracjaInstalacji");
    if (!main || !main->Button()) return nullptr;
    main->Button()->click();
    auto* dialog = window.findChild<TSettingDialogForm*>(QStringLiteral("TFrmDzwiekPrzelaczenia"));
    return dialog && dialog->isVisible() ? dialog->findChild<QPushButton*>(QStringLiteral("btnTestBuzzera")) : nullptr;
}

TEST_F(ServiceSession, TheSwitchOverSoundWindowOffersNoBuzzerTestForAnRgbPanel) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    QPushButton* test = OpenSoundWindow(window);
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(test->isEnabled());
    window.PotwierdzZamkniecie = false;
}

TEST_F(ClassicPanelSession, TheSwitchOverSoundWindowsBuzzerTestBeepsAndItsRefusalStandsOverIt) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // A classic panel has the buzzer: the information page offers its test when it opens.
    auto* pageButton = gui_test::Find<QPushButton>(window, "btnDiagTestBuzzera");
    pageButton->setEnabled(false);
    window.ShowTab(PageIndex(TPageId::ControllerInfo), true);
    EXPECT_TRUE(pageButton->isEnabled());
    QPushButton* test = OpenSoundWindow(window);
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isEnabled());
    EXPECT_EQ(test->text(), "Buzzer test");
    ClearLog();
    test->click();
    EXPECT_EQ(CommandSent(kBeep), 2);

    // Without the link the no-connection message is the sound window's, not the main window's.
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return !window.Sterownik->IsLive(); }));
    boxes.clear();
    owners.clear();
    test->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"No connection with controller"});
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0], test->window());
    window.PotwierdzZamkniecie = false;
}

struct OldFirmwareSession : ServiceSession {
    void Configure(sim::BusConfig& config) override { config.master.firmwareBuild = 53; }
};

TEST_F(OldFirmwareSession, Build53GetsTheFirmwareNoticeAndNoQuestion) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ClearLog();
    boxes.clear();
    window.menuSzybkiGazClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"This function require firmware in version at least 54"});
    EXPECT_EQ(CommandSent(kForceSwitch, 600), -1);
    // Old firmware leaves the tests' items as they were.
    Item(window, "menuTestSzczelnosci")->setEnabled(false);
    OpenMenu(window);
    EXPECT_FALSE(Item(window, "menuSzybkiGaz")->isEnabled());
    EXPECT_FALSE(Item(window, "menuTestSzczelnosci")->isEnabled());
    window.PotwierdzZamkniecie = false;
}

struct MasterSlaveSession : ServiceSession {
    void Configure(sim::BusConfig& config) override {
        sim::Identity slave;
        slave.serial = "SIM-0000-0002";
        config.slave = slave;
    }
};

TEST_F(MasterSlaveSession, TheSlaveChoiceTurnsTheRequestsToTheSlave) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* sub = gui_test::Find<QMenu>(window, "menuMasterSlave");
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return sub->menuAction()->isVisible(); })) << "shown once a slave answers";
    Q_EMIT sub->aboutToShow();
    EXPECT_TRUE(sub->findChild<QAction*>("menuMaster")->isChecked());
    EXPECT_FALSE(sub->findChild<QAction*>("menuSlave")->isChecked());

    ClearLog();
    sub->findChild<QAction*>("menuSlave")->trigger();
    EXPECT_TRUE(sub->findChild<QAction*>("menuSlave")->isChecked());
    EXPECT_FALSE(sub->findChild<QAction*>("menuMaster")->isChecked());
    // The connect procedure starts again and settles on the slave.
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->TargetDevice() == 2 && Connected(window); }));
    boxes.clear();
    answer = ui::idYes;
    window.menuSzybkiGazClick();
    ASSERT_EQ(CommandSent(kForceSwitch), 1);
    for (const LoggedCommand& s : Sent4()) {
        if (s.message == kForceSwitch) {
            EXPECT_TRUE(s.toSlave);
        }
    }
    window.PotwierdzZamkniecie = false;
}

}  // namespace
