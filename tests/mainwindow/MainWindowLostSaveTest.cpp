// A save the link loses, in the whole main window against the simulated controller behind its line: a user PID
// typed in the OBD protocol dialog and saved, the line silenced at the click. The installer is told once, in a
// box and in the message history, that the change did not reach the device as far as it confirmed, and the
// window connects again by itself.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "MainWindowFixture.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;

// The controller's own OBD the only source: it comes with the identification, which a connection cannot lack.
struct LostSaveWindow : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
};

TEST_F(LostSaveWindow, APidSaveTheSilencedLineTookIsToldOnceAndTheWindowConnectsAgain) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ObdSource() == osController; }));
    auto* dialog = gui_test::Find<QWidget>(window, "TFrmProtokolOBD");
    dialog->show();
    auto* pid = gui_test::Find<QLineEdit>(*dialog, "edtUserPid0");
    auto* save = gui_test::Find<QPushButton>(*dialog, "btnZapisz");
    ASSERT_TRUE(PumpUntil([&] { return save->isEnabled(); })) << "the source's settings read";
    pid->clear();
    gui_test::TypeText(pid, "1f");
    boxes.clear();
    server->withBus([](sim::Bus& b) { b.faults().silent = true; });
    save->click();

    const std::string lead =
        "The link ended before the device confirmed these changes, so they may not have reached "
        "it. The device's values are read again on the next connection:";
    const std::string box = lead + "\nOBD protocol: user PIDs (controller)";
    const auto told = [&] { return int(std::count(boxes.begin(), boxes.end(), box)); };
    ASSERT_TRUE(PumpUntil([&] { return told() > 0; })) << "no notice";
    EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text().toStdString(),
              lead + " OBD protocol: user PIDs (controller)");
    EXPECT_EQ(window.ZdarzeniaPG.front().Tekst, lead + " OBD protocol: user PIDs (controller)")
        << "the message history keeps it";

    server->withBus([](sim::Bus& b) { b.faults().silent = false; });
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    PumpUntil([] { return false; }, 2000);  // a second notice would have come by now
    EXPECT_EQ(told(), 1);
    dialog->close();
    window.PotwierdzZamkniecie = false;
}

}  // namespace
