// "Erase codes" in the whole main window against the simulated controller with its own OBD, or its OBD module, and a
// car with codes of every kind, the erasure leaving the permanent one. The list changes only with the codes read
// after the erasure: on a working line it shows the car's codes after it; on a line that dies as the installer
// erases (before the OBD source hears the erasure, or once the car took it) the erasure is told as not confirmed,
// and the list after the link is back is the car's. A read asked twice lists each code once.
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "gui_common/FindWidget.h"
#include "model/Sterownik.h"
#include "pages/ObdCodePanel.h"
#include "protocol/Obdiag.h"
#include "sim/ObdVehicle.h"
#include "sim/Request.h"

// Named: the unity batch holds other window tests with fixtures of their own.
namespace erase_codes_lost {
namespace {

using mainwindow_test::MainWindowSession;
using Codes = std::vector<std::string>;

constexpr int kObdProtocol = 192;
// The lost-writes notice's line for the erasure: its button's caption, and the device.
constexpr const char* kErasureLine = "Erase errors (";

enum class Source { Controller, Module };
// Where the line dies: before the OBD source hears the erasure, once the car took it, or not at all.
enum class Cut { BeforeTheErasure, AfterTheCarTookIt, None };

struct MainWindowEraseCodes : MainWindowSession, ::testing::WithParamInterface<std::pair<Source, Cut>> {
    const Source source = GetParam().first;
    const Cut cut = GetParam().second;

    void Configure(sim::BusConfig& config) override {
        if (source == Source::Controller)
            config.obdModule = false;
        else
            config.master.variant &= ~2;  // no built-in OBD: the module's
    }
    void SetUp() override {
        MainWindowSession::SetUp();
        server->withBus([](sim::Bus& onBus) {
            sim::ObdVehicle& car = onBus.obdVehicle();
            car.pluggedToController = true;
            car.stored = {{0x03, 0x01}, {0x12, 0x34}};
            car.pending = {{0x04, 0x20}};
            car.permanent = {{0xC1, 0x00}};
            onBus.master().memory().area(8)[kObdProtocol] = 1;  // automatic
            if (onBus.obdModule()) onBus.obdModule()->settings[kObdProtocol] = 1;
        });
    }
    static Codes Listed(TFrmGui& window) {
        Codes codes;
        for (TFrmKontrolkaBleduObd* item :
             gui_test::Find<QWidget>(window, "sboxBledyOBD")->findChildren<TFrmKontrolkaBleduObd*>())
            codes.push_back(item->Code());
        return codes;
    }
    // The car's codes as the page lists them: stored, pending, permanent.
    Codes CarsCodes() {
        return server->withBus([](sim::Bus& onBus) {
            Codes codes;
            const sim::ObdVehicle& car = onBus.obdVehicle();
            for (const auto* list : {&car.stored, &car.pending, &car.permanent})
                for (const sim::ObdVehicle::Code& c : *list)
                    codes.push_back(obdiag::TroubleCodeToText(std::uint16_t(c[0] | c[1] << 8)));
            return codes;
        });
    }
    std::size_t Erasures() {
        return server->withBus([](sim::Bus& onBus) { return onBus.obdVehicle().erasures; });
    }
    int ErasuresTold() const {
        int told = 0;
        for (const std::string& box : boxes)
            told += box.find(kErasureLine) != std::string::npos;
        return told;
    }
    // What the line does from the erasure on, set before it is sent.
    void Arm() {
        server->withBus([this](sim::Bus& onBus) {
            if (cut == Cut::BeforeTheErasure) onBus.faults().controllersGone = onBus.faults().obdModuleGone = true;
            if (cut == Cut::AfterTheCarTookIt)
                onBus.faults().silentFrom = [](const sim::Request& r) {
                    return (r.context() == 5 || r.context() == 6) && r.message == 4;
                };
        });
    }
    void Mend() {
        server->withBus([](sim::Bus& onBus) {
            onBus.faults().controllersGone = onBus.faults().obdModuleGone = false;
            onBus.faults().silentFrom = nullptr;
            onBus.faults().silent = false;
        });
    }
    bool Ready(TFrmGui& window, QPushButton* erase) const {
        const std::int32_t obd = source == Source::Module ? osModule : osController;
        return window.Sterownik->ObdSource() == obd && erase->isEnabled();
    }
    // A read asked again until its answer stands (a busy machine may lose it).
    void ReadUntilListed(TFrmGui& window, const Codes& codes) {
        auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
        ASSERT_TRUE(PumpUntil([&] {
            if (Listed(window) == codes) return true;
            read->click();
            return PumpUntil([&] { return Listed(window) == codes; }, 3000);
        }));
    }
};

TEST_P(MainWindowEraseCodes, TheListAfterTheLinkIsBackIsTheCarsAndAnErasureNotConfirmedIsTold) {
    const Codes before = CarsCodes();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* erase = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
    ASSERT_TRUE(PumpUntil([&] { return Ready(window, erase); }))
        << "OBD source " << window.Sterownik->ObdSource() << ", erasing " << erase->isEnabled();
    ASSERT_NO_FATAL_FAILURE(ReadUntilListed(window, before));

    Arm();
    answer = ui::idYes;
    erase->click();
    EXPECT_EQ(Listed(window), before) << "shown erased before the codes were read after it";
    if (cut != Cut::None) {
        ASSERT_TRUE(PumpUntil([&] { return !Connected(window); })) << "the link never went";
        Mend();
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        ASSERT_TRUE(PumpUntil([&] { return Ready(window, erase); }));
    }
    if (cut == Cut::None) PumpUntil([&] { return Erasures() > 0; }, 10000);
    PumpUntil([&] { return Listed(window) == CarsCodes(); }, 10000);

    if (cut == Cut::BeforeTheErasure) {
        EXPECT_EQ(Erasures(), 0u) << "the cut line carried it";
    } else {
        EXPECT_GE(Erasures(), 1u) << "the car never took it";
    }
    EXPECT_EQ(Listed(window), CarsCodes()) << "the list after the link is back is not the car's";
    EXPECT_EQ(ErasuresTold(), cut == Cut::None ? 0 : 1) << "an erasure not confirmed told otherwise than once";
}

std::string RowName(const ::testing::TestParamInfo<std::pair<Source, Cut>>& info) {
    const char* cuts[] = {"CutBeforeTheErasure", "CutAfterTheCarTookIt", "WorkingLine"};
    return std::string(info.param.first == Source::Module ? "Module" : "ControllerObd") + cuts[int(info.param.second)];
}

INSTANTIATE_TEST_SUITE_P(EraseCodes, MainWindowEraseCodes,
                         ::testing::Values(std::pair{Source::Controller, Cut::BeforeTheErasure},
                                           std::pair{Source::Controller, Cut::AfterTheCarTookIt},
                                           std::pair{Source::Controller, Cut::None},
                                           std::pair{Source::Module, Cut::BeforeTheErasure},
                                           std::pair{Source::Module, Cut::AfterTheCarTookIt},
                                           std::pair{Source::Module, Cut::None}),
                         RowName);

// Two reads asked at once: each list answered twice, every code listed once.
using MainWindowCodesReadTwice = MainWindowEraseCodes;

TEST_P(MainWindowCodesReadTwice, ListsEachCodeOnce) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* erase = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
    ASSERT_TRUE(PumpUntil([&] { return Ready(window, erase); }));
    auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
    const std::size_t asked = server->withBus([](sim::Bus& onBus) { return onBus.log().size(); });
    read->click();
    read->click();
    const auto permanentAnswers = [&] {
        return server->withBus([asked](sim::Bus& onBus) {
            int n = 0;
            for (std::size_t i = asked; i < onBus.log().size(); ++i) {
                const sim::LoggedRequest& r = onBus.log()[i];
                n += (r.request.context() == 5 || r.request.context() == 6) && r.request.message == 10 && r.answered;
            }
            return n;
        });
    };
    ASSERT_TRUE(PumpUntil([&] { return permanentAnswers() >= 2; })) << "the lists were not answered twice";
    PumpUntil([] { return false; }, 1000);  // the last answers shown
    EXPECT_EQ(Listed(window), CarsCodes());
}

INSTANTIATE_TEST_SUITE_P(EraseCodes, MainWindowCodesReadTwice,
                         ::testing::Values(std::pair{Source::Controller, Cut::None},
                                           std::pair{Source::Module, Cut::None}),
                         RowName);

}  // namespace
}  // namespace erase_codes_lost
