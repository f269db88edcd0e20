// What the link can carry, in the whole main window against the simulated controller behind its line: every
// control that writes to a device (the OBD protocol dialog's PID and address Saves and its protocol, a control of
// the settings page, one of a setting dialog) in each state of the link (disconnected, before the
// identification, the settings read but the link not live, right after the OBD source was changed in the
// administration window, without any OBD source, a settings file's upload running, live). A control is off while the link cannot carry its write;
// a change made anyway (a click that came before the control heard of it) is refused visibly: told over the
// control's window, the control showing the device's value again, and nothing written then or later. Otherwise
// the change is written, and the device holds it. Never taken and lost. A MAF source change made while the link
// is set up, the chosen source's own settings already come, is refused whole: neither device gets a byte of it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/MyComboBox.h"
#include "controls/Spinner.h"
#include "controls/Suwak.h"
#include "dialogs/FrmProtokolOBD.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/WndPasswordLock.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::MainWindowSession;
using Vcl::Ixenctrls::TKontrolkaNastaw;
using Bytes = std::vector<std::uint8_t>;

// The control takes an edit: its spinner or its list is on.
bool Enabled(const TKontrolkaNastaw* c) {
    return c->IsEditable() ? c->Spinner()->isEnabled() : c->ComboBox()->isEnabled();
}

constexpr int kMafSource = 20, kObdProtocol = 192, kUserEcu = 199, kEcuAddress = 200, kFirstUserPid = 208;
// A numeric setting of the settings page and one of the switch-over delay dialog, each edited by a step.
constexpr int kPageSetting = 32, kDialogSetting = 38;
constexpr const char* kPageContainer = "grdpnlPrzelaczenieGaz";
using gui_test::kNotWritten;

// Both devices' own OBD settings: protocol 4 with an ECU address the installer gives.
const Bytes kControllerEcu{0x5A, 0, 0, 0}, kControllerPids{0x11, 0x22, 0x33, 0x44};
const Bytes kModuleEcu{0x6B, 0, 0, 0}, kModulePids{0x55, 0x66, 0x77, 0x88};

enum class TLink {
    Disconnected,
    BeforeIdentification,
    SettingsReadNotLive,
    AfterAdministrationSwitch,
    NoObdSource,
    UploadRunning,
    Live
};

struct TReachRow {
    const char* name;
    TLink link;
};

void PrintTo(const TReachRow& row, std::ostream* out) { *out << row.name; }

struct MainWindowLinkReach : MainWindowSession {
    // The devices on the bus: the controller's own OBD unless none is wanted, the module when asked for.
    bool module = false, controllerObd = true;
    void Configure(sim::BusConfig& config) override {
        config.obdModule = module;
        if (!controllerObd) config.master.variant &= ~2;
    }
    void SetUpSources() {
        server->withBus([&](sim::Bus& onBus) {
            onBus.obdVehicle().pluggedToController = controllerObd;
            const auto own = [](std::uint8_t* settings, const Bytes& ecu, const Bytes& pids) {
                settings[kObdProtocol] = 4;
                settings[kUserEcu] = 1;
                std::copy(ecu.begin(), ecu.end(), settings + kEcuAddress);
                std::copy(pids.begin(), pids.end(), settings + kFirstUserPid);
            };
            own(onBus.master().memory().area(8).data(), kControllerEcu, kControllerPids);
            if (onBus.obdModule()) own(onBus.obdModule()->settings.data(), kModuleEcu, kModulePids);
            onBus.master().memory().area(8)[kMafSource] = 1;
        });
    }
    std::uint8_t Byte(bool onModule, int setting) {
        return server->withBus([&](sim::Bus& onBus) {
            return onModule ? onBus.obdModule()->settings[std::size_t(setting)]
                            : onBus.master().memory().area(8)[std::size_t(setting)];
        });
    }
    Bytes Field(bool onModule, int first) {
        Bytes out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Byte(onModule, first + i));
        return out;
    }
    // A write of the device's settings that covers the setting, since the log was cleared.
    bool Wrote(bool onModule, int setting) {
        return server->withBus([&](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log()) {
                const sim::Request& q = r.request;
                const bool write =
                    onModule ? q.context() == 6 && q.message == 140 : q.context() == 2 && q.message == 0x8F;
                if (q.format != 1 || q.toSlave() || !write || q.data.size() < 4) continue;
                const int first = q.data[0] | q.data[1] << 8, count = q.data[2] | q.data[3] << 8;
                if (setting >= first && setting < first + count) return true;
            }
            return false;
        });
    }
    void ClearLog() {
        server->withBus([](sim::Bus& onBus) { onBus.clearLog(); });
    }
    void SetSilent(bool on) {
        server->withBus([on](sim::Bus& onBus) { onBus.faults().silent = on; });
    }
    // The line falls silent as the connect procedure goes on from the settings to the vehicle data: the
    // settings read, the link not live, until Speak.
    void SilenceFromTheVehicleData() {
        server->withBus([](sim::Bus& onBus) {
            onBus.setObserver([&onBus](const sim::LoggedRequest& r) {
                if (r.request.format == 1 && r.request.context() == 1 && r.request.message == 0x70)
                    onBus.faults().silent = true;
            });
        });
    }
    void Speak() {
        server->withBus([](sim::Bus& onBus) { onBus.setObserver(nullptr); });
        SetSilent(false);
    }
    void Reconnect(TFrmGui& window) {
        auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
        connect->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        connect->trigger();
    }
    // The handling check settled on the source, the chooser answered with it when both answered.
    void AwaitTheSource(TFrmGui& window, int source) {
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        ASSERT_TRUE(PumpUntil([&] {
            if (chooser->isVisible())
                (source == osModule ? chooser->btnWyborModul : chooser->btnWyborSterownik)->click();
            return window.Sterownik->ObdSource() == source && !window.Sterownik->ObdSettingsAwaited() &&
                   !chooser->isVisible();
        })) << window.Sterownik->ObdSource();
    }
    // Settings writes the window told as lost, in its message history.
    static int LossesTold(const TFrmGui& window) {
        const std::string lost = window.ModulJezyka->MessageText(191);
        return int(std::count_if(window.ZdarzeniaPG.begin(), window.ZdarzeniaPG.end(),
                                 [&](const auto& record) { return record.Tekst.rfind(lost, 0) == 0; }));
    }
    static QComboBox* OpenTheSourceChoice(TFrmGui& window) {
        window.ShowAdminFeatures();
        gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
        return gui_test::Find<QComboBox>(window, "cbxObslugaObd");
    }
};

struct MainWindowLinkReachRows : MainWindowLinkReach, ::testing::WithParamInterface<TReachRow> {
    void Configure(sim::BusConfig& config) override {
        module = GetParam().link == TLink::AfterAdministrationSwitch;
        controllerObd = GetParam().link != TLink::NoObdSource;
        MainWindowLinkReach::Configure(config);
    }
};

// One control the installer changes: whether it is on, the change made (as a click that came before the control
// was greyed, when it is off), the device's bytes it writes, and what the control shows of them.
struct TControlCase {
    const char* name;
    QWidget* box;  // the window a refusal is told over
    std::function<bool()> on;
    std::function<void()> change;
    bool obd;   // written to the OBD source, else to the controller
    int first;  // the settings it writes
    int count;
    Bytes written;  // what the device holds once written
    std::function<Bytes()> shown;
};

TEST_P(MainWindowLinkReachRows, EveryControlThatWritesToADeviceIsOffOrWritesWhatTheLinkCarries) {
    const TLink link = GetParam().link;
    SetUpSources();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    if (link != TLink::NoObdSource) {
        ASSERT_NO_FATAL_FAILURE(AwaitTheSource(window, osController));
    }
    TSterownik& model = *window.Sterownik;

    // The state the row is about.
    bool restoreLine = false;
    switch (link) {
    case TLink::Disconnected:
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        break;
    case TLink::BeforeIdentification:
        SetSilent(true);
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Checking..."; })) << Panel(window);
        break;
    case TLink::SettingsReadNotLive:
        SilenceFromTheVehicleData();
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return model.GetLinkStage() == lsSettingValues; }));
        break;
    case TLink::AfterAdministrationSwitch: {
        QComboBox* sources = OpenTheSourceChoice(window);
        Q_EMIT sources->activated(sources->findText(QStringLiteral("Moduł")));
        ASSERT_EQ(model.ObdSource(), osModule);
        break;
    }
    case TLink::NoObdSource: ASSERT_EQ(model.ObdSource(), osNone); break;
    case TLink::UploadRunning: {
        // A file of the controller's own bytes, uploaded as quick load sends it (every section but the vehicle
        // block); the changes below come while its progress shows.
        const std::string own = (root / "documents" / "own.wSet").string();
        model.SaveArchive(akSettings, own);
        auto& chosen = model.ArchiveState().uploadSections;
        chosen.fill(1);
        chosen[model::usVehicleBlock] = 0;
        model.LoadArchive(akSettings, own, true);
        ASSERT_TRUE(model.IsUploadRunning());
        ASSERT_TRUE(gui_test::Find<QWidget>(window, "TFrmWgrywanieUstawienPostep")->isVisible());
        break;
    }
    case TLink::Live: break;
    }
    const bool controllerReached =
        link == TLink::AfterAdministrationSwitch || link == TLink::NoObdSource || link == TLink::Live;
    const bool sourceReached = link == TLink::Live;  // after the switch: the module's own may still be awaited
    const bool obdOnModule = link == TLink::AfterAdministrationSwitch;

    auto* dialog = static_cast<TFrmProtokolOBD*>(gui_test::Find<QWidget>(window, "TFrmProtokolOBD"));
    dialog->show();
    auto* pid0 = gui_test::Find<QLineEdit>(*dialog, "edtUserPid0");
    auto* address = gui_test::Find<QLineEdit>(*dialog, "edtAdresECU");
    auto* savePids = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
    auto* saveAddress = gui_test::Find<QPushButton>(*dialog, "spdbtnZapiszAdresECU");
    TKontrolkaNastaw* protocol = gui_test::SettingControl(*dialog, kObdProtocol, "grdpnlProtokolObd");
    TKontrolkaNastaw* pageControl = gui_test::SettingControl(window, kPageSetting, kPageContainer);
    auto* delays = gui_test::Find<QWidget>(window, "TFrmOpoznieniePrzelaczenia");
    TKontrolkaNastaw* dialogControl = gui_test::SettingControl(*delays, kDialogSetting, "grdpnl");
    ASSERT_TRUE(protocol && pageControl && dialogControl);
    const auto step = [&](int setting) {
        const int value = model.GetSetting(setting).value;
        return value < model.GetSetting(setting).maximum ? value + 1 : value - 1;
    };
    const int pageValue = step(kPageSetting), dialogValue = step(kDialogSetting);
    const auto scroll = [](TKontrolkaNastaw* c, int value) { c->OnScroll(c, Vcl::Ixenctrls::scEndScroll, value); };
    const auto hex = [](QLineEdit* edit) { return Bytes{std::uint8_t(edit->text().toUInt(nullptr, 16))}; };
    const TControlCase controls[] = {
        {"PID Save",
         dialog,
         [&] { return savePids->isEnabled(); },
         [&] {
             pid0->setText("1F");
             dialog->OnSaveUserPids();
         },
         true,
         kFirstUserPid,
         1,
         {0x1F},
         [&] { return hex(pid0); }},
        {"address Save",
         dialog,
         [&] { return saveAddress->isEnabled(); },
         [&] {
             address->setText("7E9");
             dialog->OnSaveEcuAddress();
         },
         true,
         kEcuAddress,
         2,
         {0xE9, 0x07},
         [&] {
             const unsigned a = address->text().toUInt(nullptr, 16);
             return Bytes{std::uint8_t(a), std::uint8_t(a >> 8)};
         }},
        {"protocol",
         dialog,
         [&] { return Enabled(protocol); },
         [&] { scroll(protocol, 6); },
         true,
         kObdProtocol,
         1,
         {6},
         [&] { return Bytes{std::uint8_t(protocol->Value())}; }},
        {"settings page",
         &window,
         [&] { return Enabled(pageControl); },
         [&] { scroll(pageControl, pageValue); },
         false,
         kPageSetting,
         1,
         {std::uint8_t(pageValue)},
         [&] { return Bytes{std::uint8_t(pageControl->Value())}; }},
        {"setting dialog",
         delays,
         [&] { return Enabled(dialogControl); },
         [&] { scroll(dialogControl, dialogValue); },
         false,
         kDialogSetting,
         1,
         {std::uint8_t(dialogValue)},
         [&] { return Bytes{std::uint8_t(dialogControl->Value())}; }},
    };

    struct Before {
        Bytes controller, module;
    };
    std::vector<Before> before;
    const auto bytes = [&](bool onModule, const TControlCase& c) {
        Bytes out;
        for (int i = 0; i < c.count; ++i)
            out.push_back(Byte(onModule, c.first + i));
        return out;
    };
    for (const TControlCase& c : controls)
        before.push_back({bytes(false, c), module ? bytes(true, c) : Bytes{}});
    ClearLog();
    const int toldBefore = LossesTold(window);
    std::vector<bool> refused;
    for (const TControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        const bool reached = c.obd ? sourceReached : controllerReached;
        if (!(c.obd && obdOnModule)) {
            EXPECT_EQ(c.on(), reached) << "on exactly while the link carries its write";
        }
        boxes.clear(), owners.clear();
        c.change();
        const bool told = boxes == std::vector<std::string>{kNotWritten};
        refused.push_back(!reached && !(c.obd && obdOnModule));
        if (refused.back()) {
            EXPECT_TRUE(told) << ::testing::PrintToString(boxes);
            EXPECT_EQ(owners, std::vector<QWidget*>{c.box}) << "over the control's window";
            // The device's value, as the model holds it, again.
            EXPECT_EQ(c.shown(), bytes(false, c));
        } else {
            EXPECT_FALSE(told) << ::testing::PrintToString(boxes);
        }
    }

    // The link live again: what was refused is not sent now either.
    if (restoreLine) Speak();
    if (link == TLink::Disconnected) gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
    if (link == TLink::UploadRunning) {
        boxes.clear();
        ASSERT_TRUE(PumpUntil([&] { return !model.IsUploadRunning(); }, 60000));
        EXPECT_TRUE(boxes.empty()) << boxes.front();  // the upload done, not failed
    }
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const TControlCase& c = controls[i];
        SCOPED_TRACE(c.name);
        const bool onModule = c.obd && obdOnModule;
        if (refused[i]) {
            PumpUntil([] { return false; }, 1500);
            EXPECT_EQ(bytes(false, c), before[i].controller);
            // The upload writes the controller's own settings: its bytes tell.
            if (link != TLink::UploadRunning) {
                EXPECT_FALSE(Wrote(false, c.first)) << "nothing held to be sent later";
            }
            if (module) {
                EXPECT_EQ(bytes(true, c), before[i].module);
                EXPECT_FALSE(Wrote(true, c.first));
            }
            continue;
        }
        if (onModule) {
            // Written to the module once its own settings came, or refused while they were awaited: whichever,
            // what the model shows is what the module holds, and the controller keeps its own.
            ASSERT_TRUE(PumpUntil([&] {
                return !model.ObdSettingsAwaited() && model.GetSetting(c.first).value == Byte(true, c.first);
            })) << c.first;
            EXPECT_EQ(bytes(false, c), before[i].controller);
            continue;
        }
        // A loaded machine can hold the line's bytes back past the reply time-outs, so that a write is lost
        // (with the others still queued): told as lost, it is made again on the link back, as the installer would.
        for (int told = toldBefore;; told = LossesTold(window)) {
            ASSERT_TRUE(PumpUntil([&] { return bytes(false, c) == c.written || LossesTold(window) > told; }))
                << ::testing::PrintToString(bytes(false, c));
            if (bytes(false, c) == c.written) break;
            ASSERT_LT(told - toldBefore, 3) << "lost again and again";
            ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
            ASSERT_TRUE(PumpUntil(c.on));
            c.change();
        }
        EXPECT_EQ(c.shown(), c.written);
    }
    dialog->close();
    window.PotwierdzZamkniecie = false;
}

const TReachRow kReachRows[] = {
    {"Disconnected", TLink::Disconnected},
    {"BeforeTheIdentification", TLink::BeforeIdentification},
    {"SettingsReadNotLive", TLink::SettingsReadNotLive},
    {"RightAfterAnAdministrationSwitch", TLink::AfterAdministrationSwitch},
    {"NoObdSource", TLink::NoObdSource},
    {"UploadRunning", TLink::UploadRunning},
    {"Live", TLink::Live},
};
INSTANTIATE_TEST_SUITE_P(Links, MainWindowLinkReachRows, ::testing::ValuesIn(kReachRows),
                         [](const ::testing::TestParamInfo<TReachRow>& param) { return param.param.name; });

struct MainWindowMafDuringSetUp : MainWindowLinkReach, ::testing::WithParamInterface<int> {
    void Configure(sim::BusConfig& config) override {
        module = true;
        MainWindowLinkReach::Configure(config);
    }
};

// Both sources answer; the window connects again with slow answers, and while it sets the link up the installer
// picks a source in the administration window, whose own settings come before the link is live. The MAF source,
// whose change writes the controller's setting and the source's fourth user PID, is off then; a change made
// anyway is refused visibly, and neither device gets a byte of it, then or later. Live, it is written whole.
TEST_P(MainWindowMafDuringSetUp, AMafSourceChangeTheLinkCannotCarryWholeIsRefusedWhole) {
    const int source = GetParam();
    const bool onModule = source == osModule;
    SetUpSources();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(AwaitTheSource(window, osController));
    TSterownik& model = *window.Sterownik;
    TKontrolkaNastaw* maf = nullptr;
    for (TKontrolkaNastaw* c : gui_test::SettingControls(window))
        if (c->SettingId == kMafSource) maf = c;
    ASSERT_NE(maf, nullptr);
    QComboBox* sources = OpenTheSourceChoice(window);

    server->withBus([](sim::Bus& onBus) { onBus.faults().delay = 100'000; });  // a longer set-up
    ASSERT_NO_FATAL_FAILURE(Reconnect(window));
    ASSERT_TRUE(PumpUntil([&] { return model.GetLinkStage() >= lsIdentified; }));
    Q_EMIT sources->activated(sources->findText(QString::fromUtf8(onModule ? "Moduł" : "Sterownik")));
    ASSERT_EQ(model.ObdSource(), source);
    ASSERT_TRUE(PumpUntil([&] { return !model.ObdSettingsAwaited(); })) << "the source's own settings came";
    ASSERT_FALSE(model.IsLive()) << "still set up";
    ClearLog();
    boxes.clear(), owners.clear();
    EXPECT_FALSE(Enabled(maf));
    int position = 4;  // the MAF read from the car
    maf->OnScroll(maf, Vcl::Ixenctrls::scEndScroll, position);
    EXPECT_EQ(boxes, std::vector<std::string>{kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{maf->window()});
    EXPECT_EQ(maf->Value(), 1) << "the controller's value shown again";
    EXPECT_EQ(model.GetSetting(kMafSource).value, 1);

    server->withBus([](sim::Bus& onBus) { onBus.faults().delay = 0; });
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    ASSERT_NO_FATAL_FAILURE(AwaitTheSource(window, source));
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(Byte(false, kMafSource), 1);
    EXPECT_FALSE(Wrote(false, kMafSource));
    EXPECT_EQ(Field(false, kFirstUserPid), kControllerPids);
    EXPECT_EQ(Field(true, kFirstUserPid), kModulePids);
    EXPECT_FALSE(Wrote(true, kFirstUserPid + 3));
    EXPECT_FALSE(Wrote(false, kFirstUserPid + 3));

    // Live, with the source's own settings: written whole, to both devices.
    ASSERT_TRUE(Enabled(maf));
    boxes.clear();
    position = 4;
    maf->OnScroll(maf, Vcl::Ixenctrls::scEndScroll, position);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    Bytes pids = onModule ? kModulePids : kControllerPids;
    pids[3] = 0x04;
    ASSERT_TRUE(PumpUntil([&] { return Byte(false, kMafSource) == 4 && Field(onModule, kFirstUserPid) == pids; }))
        << ::testing::PrintToString(Field(onModule, kFirstUserPid));
    EXPECT_EQ(Field(!onModule, kFirstUserPid), onModule ? kControllerPids : kModulePids);
    window.PotwierdzZamkniecie = false;
}

INSTANTIATE_TEST_SUITE_P(Sources, MainWindowMafDuringSetUp, ::testing::Values(int(osModule), int(osController)),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == osModule ? "Module" : "Controller";
                         });

// The window's own controls that write to the controller beside its settings controls, in each state of the
// link (disconnected, before the identification, the settings read but the link not live, a controller in its
// loader after a reset, the reset sent and not yet answered, a settings file shown, live): the side column's permanent switch-off (setting 179), the
// side column's and the bottom panel's injector check boxes (the gas channel mask), the administration window's
// OBD monitor and pressure options, the calibration slider after a run (setting 55) and the working-time lock's
// button; the switch panel page's settings button with them. Each is off while the link cannot carry its write; a change made anyway is refused over the control's
// window, the control showing what the controller holds, and nothing is written then or on the link back. Live,
// the controller holds the change.
enum class TWindowLink {
    Disconnected,
    BeforeIdentification,
    SettingsReadNotLive,
    InLoader,
    ResetNotYetAnswered,
    SettingsFile,
    Live
};

struct TWindowReachRow {
    const char* name;
    TWindowLink link;
};

void PrintTo(const TWindowReachRow& row, std::ostream* out) { *out << row.name; }

struct MainWindowOwnControlsReach : MainWindowLinkReach, ::testing::WithParamInterface<TWindowReachRow> {
    static constexpr int kPressureOptions = 31, kObdMonitor = 193, kMultiplier = 55, kLockMarker = 252;
    static constexpr int kInspectionOn = 120, kInspectionDue = 121;
    static constexpr int kMultiplierBase = 100;
    ui::FileDialogHook previousDialogs;
    std::string chosen;

    // A controller that takes the working-time lock.
    void Configure(sim::BusConfig& config) override {
        config.master.modelType = 42;
        config.master.firmwareBuild = 90;
    }
    void SetUp() override {
        MainWindowLinkReach::SetUp();
        previousDialogs = ui::SetFileDialogHook([this](const ui::FileRequest&) { return std::optional(chosen); });
        server->withBus([](sim::Bus& onBus) {
            onBus.obdVehicle().pluggedToController = true;
            sim::Bytes& settings = onBus.master().memory().area(8);
            settings[kInspectionOn] = 1;  // a service interval the lock needs
            settings[kInspectionDue] = 100;
            settings[kMultiplier] = kMultiplierBase;
            settings[mainwindow_test::kFirmwareOptions] |= 1;  // the firmware knows the permanent switch-off
        });
    }
    void TearDown() override { ui::SetFileDialogHook(previousDialogs); }
    int Setting(int id) { return Byte(false, id); }
    int GasChannel(int injector) {
        return server->withBus([&](sim::Bus& onBus) { return onBus.master().engine().gasChannelMask >> injector & 1; });
    }
    // A request of the PC since the log was cleared, as the simulator describes it.
    bool SentAs(const std::string& start) {
        return server->withBus([&](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log())
                if (r.text.rfind(start, 0) == 0) return true;
            return false;
        });
    }
    // A click: the installer's while the box is on, else one that came before it was greyed.
    static void Click(QCheckBox* box) {
        if (box->isEnabled()) return box->click();
        box->setChecked(!box->isChecked());
        Q_EMIT box->clicked(box->isChecked());
    }
};

// One control: its window, whether it is on (none for a label, which is never greyed), the change, what the
// controller holds of it and what the control shows (in the same terms), whether a write of it went out, and what
// the controller holds once it is written.
struct TOwnControl {
    const char* name;
    QWidget* over;
    std::function<bool()> on;
    std::function<void()> change;
    std::function<int()> held;
    std::function<int()> shown;
    std::function<bool()> sent;
    int written;
};

TEST_P(MainWindowOwnControlsReach, EachOwnControlThatWritesToTheControllerIsOffOrWritesWhatTheLinkCarries) {
    const TWindowLink link = GetParam().link;
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(AwaitTheSource(window, osController));
    TSterownik& model = *window.Sterownik;

    // Live, each control as the installer has it ready: the lock window open with a password typed twice, the
    // calibration slider shown after a run, the administration window open.
    auto* lockButton = gui_test::Find<QPushButton>(window, "Button10");
    ASSERT_TRUE(PumpUntil([&] { return lockButton->isEnabled(); }));
    lockButton->click();
    auto* lock = static_cast<TWndPasswordLock*>(gui_test::Find<QDialog>(window, "TWndPasswordLock"));
    ASSERT_TRUE(lock && lock->isVisible());
    gui_test::TypeText(gui_test::Find<QLineEdit>(*lock, "Edit1"), QStringLiteral("abc12"));
    gui_test::TypeText(gui_test::Find<QLineEdit>(*lock, "Edit2"), QStringLiteral("abc12"));
    auto* lockDone = gui_test::Find<QPushButton>(*lock, "Button1");
    window.ShowTab(PageIndex(TPageId::Calibration), true);
    model.GetTransmission().calibration.sliderVisible = 1;
    window.ShowCalibrationStage();
    window.SetCalibrationRunning(false);
    auto* slider = gui_test::Find<Vcl::Ixenctrls::TSuwak>(window, "Suwak");
    ASSERT_TRUE(slider->isVisible());
    OpenTheSourceChoice(window);
    auto* admin = gui_test::Find<QWidget>(window, "FrmAdministracja");
    QCheckBox* side = gui_test::InjectionItem(window, 2)->CheckBox();
    const std::vector<gui_test::ReadingRow> rows = gui_test::BottomPanelRows(window, "GridPanel26");
    ASSERT_GE(rows.size(), 3u);
    ASSERT_FALSE(rows[2].row->isHidden()) << "cylinder 3's row";
    QCheckBox* bottom = rows[2].check;
    const auto box = [&](const char* name) { return gui_test::Find<QCheckBox>(*admin, name); };
    const auto settingBit = [&](int id, int bit) { return [=, this] { return Setting(id) >> bit & 1; }; };
    const int pressureOptions = Setting(kPressureOptions);
    Vcl::Ixenctrls::TKontrolkaCW* fourth = gui_test::InjectionItem(window, 4);
    const TOwnControl controls[] = {
        {"side column injector box", &window, [&] { return side->isEnabled(); }, [&] { Click(side); },
         [&] { return GasChannel(1); }, [&] { return int(side->isChecked()); }, [&] { return SentAs("command 2 "); },
         0},
        {"bottom panel injector box", &window, [&] { return bottom->isEnabled(); }, [&] { Click(bottom); },
         [&] { return GasChannel(2); }, [&] { return int(bottom->isChecked()); }, [&] { return SentAs("command 2 "); },
         0},
        {"OBD monitor", admin, [&] { return box("chbxMonitorOBD")->isEnabled(); },
         [&] { Click(box("chbxMonitorOBD")); }, [&] { return Setting(kObdMonitor); },
         [&] { return int(box("chbxMonitorOBD")->isChecked()); }, [&] { return Wrote(false, kObdMonitor); }, 1},
        {"5 bar correction", admin, [&] { return box("cbxKorekta5Bar")->isEnabled(); },
         [&] { Click(box("cbxKorekta5Bar")); }, settingBit(kPressureOptions, 2),
         [&] { return int(box("cbxKorekta5Bar")->isChecked()); }, [&] { return Wrote(false, kPressureOptions); },
         (pressureOptions >> 2 & 1) ^ 1},
        {"pressure table", admin, [&] { return box("chbxTabelkaOdCisnienia")->isEnabled(); },
         [&] { Click(box("chbxTabelkaOdCisnienia")); }, settingBit(kPressureOptions, 1),
         [&] { return int(box("chbxTabelkaOdCisnienia")->isChecked()); },
         [&] { return Wrote(false, kPressureOptions); }, (pressureOptions >> 1 & 1) ^ 1},
        {"calibration slider", &window, [&] { return slider->Enabled(); },
         [&] { slider->SetPosition(slider->Position() + 10); }, [&] { return Setting(kMultiplier); },
         [&] { return kMultiplierBase + slider->Position(); }, [&] { return Wrote(false, kMultiplier); },
         kMultiplierBase + 10},
        {"working-time lock", lock, [&] { return lockDone->isEnabled(); },
         [&] {
             if (lockDone->isEnabled()) return lockDone->click();
             Q_EMIT lockDone->clicked();
         },
         [&] { return int(Setting(kLockMarker) == 0xAA); }, [&] { return int(lock->Locked()); },
         [&] { return Wrote(false, kLockMarker) || SentAs("lock code"); }, 1},
        // Last: a switch-off written puts every channel back on gas.
        {"side column switch-off (a right click on the gas time)", &window, nullptr,
         [&] {
             gui_test::Click(fourth->Second()->NameLabel(), {2, 2}, Qt::RightButton);
         },
         settingBit(mainwindow_test::kSwitchedOff, 3), [&] { return int(fourth->Alarm()); },
         [&] { return Wrote(false, mainwindow_test::kSwitchedOff); }, 1},
    };
    for (const TOwnControl& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(!c.on || c.on()) << "live";
        ASSERT_EQ(c.shown(), c.held());
    }
    // The switch panel page's settings button opens the panel's settings, greyed with the rest.
    QPushButton* panelSettings = gui_test::Find<QTabWidget>(window, "PageControlMain")
                                     ->widget(PageIndex(TPageId::SwitchPanel))
                                     ->findChild<QPushButton*>("Button9");
    ASSERT_NE(panelSettings, nullptr);
    ASSERT_TRUE(panelSettings->isEnabled()) << "live";

    // The state the row is about.
    bool restoreLine = false;
    switch (link) {
    case TWindowLink::Disconnected:
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        break;
    case TWindowLink::BeforeIdentification:
        SetSilent(true);
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Checking..."; })) << Panel(window);
        break;
    case TWindowLink::SettingsReadNotLive:
        SilenceFromTheVehicleData();
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return model.GetLinkStage() == lsSettingValues; }));
        break;
    case TWindowLink::InLoader:
        // The administration window's reset: the controller restarts in its loader, which answers the
        // identification, and the link is live to the loader.
        gui_test::Find<QPushButton>(*admin, "btnBootOn")->click();
        ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader && model.IsLive(); }));
        break;
    case TWindowLink::ResetNotYetAnswered:
        // The same reset, the window's controls tried at once: the loader answers the identification asked
        // behind the reset only some time later, the link live all along.
        gui_test::Find<QPushButton>(*admin, "btnBootOn")->click();
        ASSERT_TRUE(model.IsLive());
        ASSERT_FALSE(model.GetControllerInfo().bootloader);
        break;
    case TWindowLink::SettingsFile:
        // The controller's settings saved, then opened without a link.
        chosen = (root / "documents" / "saved").string();
        gui_test::Find<QAction>(window, "menuZapiszUstawienia")->trigger();
        chosen += ".wSet";
        ASSERT_TRUE(std::filesystem::is_regular_file(chosen));
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        PressNextWhenTheSelectionShows();
        gui_test::Find<QAction>(window, "menuOdczytajUstawienia")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Readout from file"; })) << Panel(window);
        break;
    case TWindowLink::Live: break;
    }
    const bool reached = link == TWindowLink::Live;
    EXPECT_EQ(panelSettings->isEnabled(), reached) << "the switch panel page's settings button";

    std::vector<int> before;
    for (const TOwnControl& c : controls)
        before.push_back(c.held());
    ClearLog();
    for (const TOwnControl& c : controls) {
        SCOPED_TRACE(c.name);
        if (c.on) {
            EXPECT_EQ(c.on(), reached) << "on exactly while the link carries its write";
        }
        boxes.clear(), owners.clear();
        c.change();
        if (reached) {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            // Written before the next change. A loaded machine can hold the line's bytes back past the reply
            // time-outs, so that a write is lost and the link set up again: the change is made again on the link
            // back, as the installer would.
            for (int tries = 1;; ++tries) {
                const int told = LossesTold(window);
                ASSERT_TRUE(
                    PumpUntil([&] { return c.held() == c.written || LossesTold(window) > told || !model.IsLive(); }));
                if (c.held() == c.written) break;
                ASSERT_LT(tries, 3) << "lost again and again";
                ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
                if (c.on) {
                    ASSERT_TRUE(PumpUntil(c.on));
                }
                if (c.shown() != c.written) c.change();
            }
            EXPECT_TRUE(PumpUntil([&] { return c.shown() == c.written; })) << "shown as the controller holds it";
            continue;
        }
        EXPECT_EQ(boxes, std::vector<std::string>{kNotWritten});
        EXPECT_EQ(owners, std::vector<QWidget*>{c.over}) << "over the control's window";
        EXPECT_EQ(c.shown(), c.held()) << "what the controller holds, shown again";
        if (c.on) {
            EXPECT_FALSE(c.on());
        }
    }

    // The link live again: what was refused is not sent now either.
    if (!reached) {
        if (restoreLine) Speak();
        if (link == TWindowLink::ResetNotYetAnswered) {
            ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader && model.IsLive(); }));
        }
        if (link == TWindowLink::InLoader || link == TWindowLink::ResetNotYetAnswered) {
            server->withBus([](sim::Bus& onBus) { onBus.master().restartInLoader(false); });
            ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        }
        if (link == TWindowLink::Disconnected || link == TWindowLink::SettingsFile)
            gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        EXPECT_TRUE(PumpUntil([&] { return panelSettings->isEnabled(); })) << "the switch panel page's settings button";
        PumpUntil([] { return false; }, 1500);
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            const TOwnControl& c = controls[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.held(), before[i]);
            EXPECT_FALSE(c.sent()) << "nothing held to be sent later";
        }
    }
    lock->close();
    window.PotwierdzZamkniecie = false;
}

const TWindowReachRow kWindowReachRows[] = {
    {"Disconnected", TWindowLink::Disconnected},
    {"BeforeTheIdentification", TWindowLink::BeforeIdentification},
    {"SettingsReadNotLive", TWindowLink::SettingsReadNotLive},
    {"ControllerInItsLoader", TWindowLink::InLoader},
    {"RightAfterTheResetIntoItsLoader", TWindowLink::ResetNotYetAnswered},
    {"SettingsFileShown", TWindowLink::SettingsFile},
    {"Live", TWindowLink::Live},
};
INSTANTIATE_TEST_SUITE_P(Links, MainWindowOwnControlsReach, ::testing::ValuesIn(kWindowReachRows),
                         [](const ::testing::TestParamInfo<TWindowReachRow>& param) { return param.param.name; });

}  // namespace
