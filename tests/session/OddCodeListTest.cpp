// A trouble code list (stored, pending, permanent) answered at an odd length by either OBD source, the controller's
// built-in OBD or the module: two bytes a code, so its last code lost a byte. It is asked again and never taken:
// the lists show the car's codes whole. In process on virtual time.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Obd.h"
#include "session/InProcessFixture.h"
#include "sim/ObdModule.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace odd_code_list {

constexpr std::uint8_t kMasterObd = 0x2A;  // the controller's built-in OBD (type 1, context 5)
constexpr unsigned kControllerObdContext = 5, kModuleContext = 6;
constexpr std::uint8_t kStored = 3, kPending = 7, kPermanent = 10;
constexpr std::size_t kCodeAndAHalf = 3;
constexpr unsigned kEveryAnswer = 1'000'000;
constexpr int kAsks = 12;  // a request and its eleven retries
const std::vector<std::string> kCarsCodes = {"P0301", "P0302", "P0420", "P0171", "U0100", "P0172"};

struct Row {
    bool module;  // the module is the source, or the controller's built-in OBD
    std::uint8_t message;
};

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    const Row& r = info.param;
    return std::string(r.module ? "Module" : "Controller") + (r.message == kStored    ? "Stored"
                                                              : r.message == kPending ? "Pending"
                                                                                      : "Permanent");
}

struct OddCodeList : InProcessSession, ::testing::WithParamInterface<Row> {
    OddCodeList() : InProcessSession(Config(GetParam().module)) {}
    static sim::BusConfig Config(bool module) {
        sim::BusConfig config = InProcessSession::Config();
        if (module)
            config.master.variant = 0;  // no built-in OBD
        else
            config.obdModule = false;
        return config;
    }
    // Two codes of each kind, so that one and a half of them is a cut list.
    void GiveCodes() {
        sim::ObdVehicle& car = bus.obdVehicle();
        car.stored = {{0x03, 0x01}, {0x03, 0x02}};
        car.pending = {{0x04, 0x20}, {0x01, 0x71}};
        car.permanent = {{0xC1, 0x00}, {0x01, 0x72}};
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const TBladObd& c : model.GetObdErrors())
            codes.push_back(c.code);
        return codes;
    }
    int Asks(std::uint8_t message) const {
        const unsigned context = GetParam().module ? kModuleContext : kControllerObdContext;
        int asks = 0;
        for (const sim::LoggedRequest& r : bus.log())
            asks += r.request.format == 1 && r.request.context() == context && r.request.message == message;
        return asks;
    }
};

TEST_P(OddCodeList, IsAskedAgainAndTheListsShowTheCarsCodesWhole) {
    const Row& row = GetParam();
    GiveCodes();
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    ASSERT_EQ(model.ObdSource(), row.module ? osModule : osController);
    // What the main window does once the link is set up: the source's settings, which its code reads wait for.
    ASSERT_TRUE(model.ObdRefresh());
    ASSERT_TRUE(RunUntil([&] { return model.CanWriteObdSource(); }));

    bus.clearLog();
    bus.faults().shortFrames = {row.module ? sim::ObdModule::kDeviceByte : kMasterObd, row.message, kCodeAndAHalf, 1};
    ASSERT_TRUE(model.ObdReadCurrentErrors());
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdPermanentCodes) > 0; }));
    Run(1000);

    EXPECT_EQ(bus.faults().shortFrames.count, 0u) << "the cut answer went out";
    EXPECT_EQ(Asks(row.message), 2) << "the cut answer asked again";
    EXPECT_EQ(Codes(), kCarsCodes);
}

// A source that cuts that list every time: asked again as a request is tried, never taken (the lists before it
// shown, none from it on), and told once, the controller's link going on.
TEST_P(OddCodeList, CutEveryTimeIsNeverTakenAndToldOnce) {
    const Row& row = GetParam();
    GiveCodes();
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    ASSERT_TRUE(model.ObdRefresh());
    ASSERT_TRUE(RunUntil([&] { return model.CanWriteObdSource(); }));

    bus.clearLog();
    events.clear();
    bus.faults().shortFrames = {row.module ? sim::ObdModule::kDeviceByte : kMasterObd, row.message, kCodeAndAHalf,
                                kEveryAnswer};
    ASSERT_TRUE(model.ObdReadCurrentErrors());
    Run(20000);

    EXPECT_EQ(Asks(row.message), kAsks) << "asked as a request is tried";
    const TControllerEvent told = row.module ? ceObdModuleAnswersCut : ceControllerAnswersCut;
    EXPECT_EQ(Count(told), 1) << "told once";
    EXPECT_EQ(Count(ceConnectStarted), 0) << "the link goes on";
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    const std::vector<std::string> all = kCarsCodes;
    const std::size_t before = row.message == kStored ? 0 : row.message == kPending ? 2 : 4;
    EXPECT_EQ(Codes(), std::vector<std::string>(all.begin(), all.begin() + std::ptrdiff_t(before)))
        << "the lists before it, none from it on";
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (bool module : {false, true})
        for (std::uint8_t message : {kStored, kPending, kPermanent})
            rows.push_back({module, message});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(BothSources, OddCodeList, ::testing::ValuesIn(Rows()), RowName);

}  // namespace odd_code_list
