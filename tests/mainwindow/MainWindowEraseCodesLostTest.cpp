// "Erase codes" on a line that dies before the car's codes are erased, in the whole main window against the
// simulated controller with its own OBD and a car with two codes: the list shown is the car's, before the link goes
// and after it is back. It changes only with the codes read after the controller confirmed the erasure, which
// never came.
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "gui_common/FindWidget.h"
#include "model/Sterownik.h"
#include "pages/ObdCodePanel.h"
#include "sim/ObdVehicle.h"

// Named: the unity batch holds other window tests with fixtures of their own.
namespace erase_codes_lost {
namespace {

using mainwindow_test::MainWindowSession;
using Codes = std::vector<std::string>;

constexpr int kObdProtocol = 192;

struct MainWindowEraseCodesLost : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
    void SetUp() override {
        MainWindowSession::SetUp();
        server->withBus([](sim::Bus& onBus) {
            sim::ObdVehicle& car = onBus.obdVehicle();
            car.pluggedToController = true;
            car.stored = {{0x03, 0x01}, {0x12, 0x34}};
            onBus.master().memory().area(8)[kObdProtocol] = 1;  // automatic
        });
    }
    static Codes Listed(TFrmGui& window) {
        Codes codes;
        for (TFrmKontrolkaBleduObd* item :
             gui_test::Find<QWidget>(window, "sboxBledyOBD")->findChildren<TFrmKontrolkaBleduObd*>())
            codes.push_back(item->Code());
        return codes;
    }
    std::size_t CarsCodes() {
        return server->withBus([](sim::Bus& onBus) { return onBus.obdVehicle().stored.size(); });
    }
};

TEST_F(MainWindowEraseCodesLost, TheListAfterTheLinkIsBackIsTheCarsCodes) {
    const Codes cars{"P0301", "P1234"};
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    auto* erase = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
    auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
    ASSERT_TRUE(PumpUntil([&] { return model.ObdSource() == osController && erase->isEnabled(); }));
    // A read asked again until its answer stands (a busy machine may lose it).
    ASSERT_TRUE(PumpUntil([&] {
        if (Listed(window) == cars) return true;
        read->click();
        return PumpUntil([&] { return Listed(window) == cars; }, 3000);
    }));

    // The line dies as the installer erases the codes: the controller hears nothing more.
    server->withBus([](sim::Bus& onBus) { onBus.faults().controllersGone = true; });
    answer = ui::idYes;
    erase->click();
    EXPECT_EQ(Listed(window), cars) << "shown erased before the controller confirmed it";
    ASSERT_TRUE(PumpUntil([&] { return !Connected(window); })) << "the link never went";
    server->withBus([](sim::Bus& onBus) { onBus.faults().controllersGone = false; });
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    ASSERT_TRUE(PumpUntil([&] { return model.ObdSource() == osController && erase->isEnabled(); }));
    PumpUntil([] { return false; }, 2000);  // whatever the window reads after the link came back

    EXPECT_EQ(CarsCodes(), cars.size()) << "the erasure reached the car";
    EXPECT_EQ(Listed(window), cars) << "the list after the link is back is not the car's";
}

}  // namespace
}  // namespace erase_codes_lost
