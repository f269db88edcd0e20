#pragma once
// The main window end to end, offscreen, in process: the fixture the session
// tests share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_common/EventPump.h"
#include "gui_common/FindWidget.h"
#include "model/Sterownik.h"
#include "platform/Time.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "sim/Bus.h"
#include "sim/ObdModule.h"
#include "sim/PtyServer.h"
#include "sim/Request.h"
#include "ui/MessageBox.h"
#include "ui/QtMainThread.h"
#include "ui/QtTimeSource.h"

namespace mainwindow_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Settings the tests set or read in the simulated controller's memory.
constexpr int kFirmwareOptions = 118;  // bit 0: the firmware knows the permanent switch-off
constexpr int kSwitchedOff = 179;      // bit n: injector n + 1 switched off for good

// A byte of the simulated controller's settings, read under the line server's lock.
inline std::uint8_t Stored(sim::PtyServer& server, int setting) {
    return server.withBus([&](sim::Bus& bus) { return bus.master().memory().area(8)[unsigned(setting)]; });
}

// A temporary home (options, runtime and documents folders), the simulated
// controller behind a pseudo-terminal at root/ttyCONTROLLER, message boxes
// recorded and answered by `answer`, and the LAN module client on loopback.
struct MainWindowSession : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("halvane-mainwindow-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    fs::path line = root / "ttyCONTROLLER";
    std::string portName;  // the line's item in the Connection menu, once chosen
    ui::QtMainThread mainThread;
    ui::QtTimeSource time;
    std::unique_ptr<sim::Bus> bus;
    std::unique_ptr<sim::PtyServer> server;
    std::vector<std::string> boxes;
    std::vector<QWidget*> owners;  // each box's owner, beside its text
    int answer = ui::idYes;
    ui::MessageBoxHook previous;

    MainWindowSession() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        paths.LanListenAddress = "127.0.0.1";
        paths.LanUdpPort = 0;
        platform::SetTimeSource(&time);
        previous = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            owners.push_back(r.owner);
            return answer;
        });
    }
    ~MainWindowSession() override {
        if (server) server->stop();
        ui::SetMessageBoxHook(previous);
        platform::SetTimeSource(nullptr);
        fs::remove_all(root);
    }
    // The simulated devices a test wants (called before the bus is made).
    virtual void Configure(sim::BusConfig& /*config*/) {}
    void SetUp() override {
        sim::BusConfig config;
        config.bytePeriod = sim::kBytePeriod19200;
        Configure(config);
        bus = std::make_unique<sim::Bus>(config);
        server = std::make_unique<sim::PtyServer>(*bus);
        ASSERT_TRUE(server->start());
        fs::create_symlink(server->path(), line);
    }

    // The window shown, the simulated controller's line chosen in the
    // Connection menu (the first start's notice dropped), the link live.
    void ConnectThroughTheLine(TFrmGui& window) {
        portName = "COM" + std::to_string(window.AddPortPath(line.string()));
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(ChoosePort(window, portName));
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    }
    // The link live, after the port was chosen or the window set the link up again itself.
    // A loaded machine can hold the line's bytes back past the reply
    // time-outs until the controller's identification is lost: the window
    // then takes the link for the OBD module's alone, until the module's own
    // live values say that a controller is connected to it and the window
    // sets the link up again by itself.
    void AwaitTheLink(TFrmGui& window) {
        ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    }
    // The controllers fall quiet right after the first connection's question to the OBD module, so its
    // identification is lost and the window takes the link for the module's alone; they stay quiet (the
    // module sees none) until AwaitTheControllerFoundAgain saw that, so that no wait of a loaded machine
    // lets the window find them again before. Gives the count of those questions, kept on the line's
    // thread under the bus's lock.
    std::shared_ptr<int> LoseTheFirstIdentification() {
        auto procedures = std::make_shared<int>(0);
        server->withBus([procedures](sim::Bus& onBus) {
            onBus.setObserver([procedures, &onBus](const sim::LoggedRequest& r) {
                if (r.request.target != sim::Target::ObdModule || r.request.message != sim::ObdModule::kInformation)
                    return;
                if (++*procedures == 1) onBus.faults().controllersGone = true;
            });
        });
        return procedures;
    }
    // The window taking the link for the OBD module's alone, then, the controllers back, connected to them
    // again by itself once the module's live values say that a controller is connected to it.
    void AwaitTheControllerFoundAgain(TFrmGui& window) {
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->IsObdModuleOnly(); })) << Panel(window);
        server->withBus([](sim::Bus& onBus) { onBus.faults().controllersGone = false; });
        ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    }
    void ChoosePort(TFrmGui& window, const std::string& name) {
        QAction* item = PortItem(window, name);  // a closed link rebuilds the menu
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // The selection dialog the model shows after the open dialog of a settings file, once it shows: Next, as it
    // is (a readout of the file).
    static void PressNextWhenTheSelectionShows() {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QStringLiteral("TFrmOdczytWgrywanieUstawien") || !top->isVisible()) continue;
                gui_test::Find<QPushButton>(*top, "btnDalej")->click();
                poll->deleteLater();
            }
        });
        poll->start(20);
    }

    static bool PumpUntil(const std::function<bool()>& done, int limitMs = 60000) {
        return gui_test::PumpUntil(done, limitMs);
    }
    static QAction* PortItem(TFrmGui& window, const std::string& name) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuPolaczenie")->actions())
            if (item->data().toString().toStdString() == name) return item;
        return nullptr;
    }
    static std::string Panel(TFrmGui& window) {
        return gui_test::Find<QLabel>(window, "pnlStanPolaczenia")->text().toStdString();
    }
    static bool Connected(TFrmGui& window) {
        return window.PolaczenieGotowe && Panel(window) == "Connected";
    }
};

}  // namespace mainwindow_test
