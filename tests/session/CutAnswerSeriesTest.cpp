// A device whose answers to one read are never whole: the controller with one page always one byte short, the OBD
// module alone with its settings or its information cut, the module beside the live controller with its
// information cut; the switch panel behind the live controller with its settings block cut. The link keeps trying
// (set up again, the module or the panel asked again), and the installer is told once for the whole series, which
// device it is, however many procedures it takes; once the device answers that read whole the series is over: the
// link goes its way, and a later series is told again. In process on virtual time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/ImageReads.h"
#include "model/Obd.h"
#include "model/Writers.h"
#include "session/InProcessFixture.h"
#include "sim/ObdModule.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace cut_answer_series {

// The master's page answers (device type 1, context 1) and the vehicle block's page (area 7, page 0).
constexpr std::uint8_t kMasterPage = 0x22, kVehiclePage = 0x70, kModuleSettings = 139;
constexpr std::size_t kVehicleBlockBytes = 256, kModuleSettingsBytes = 255, kModuleInformationBytes = 64;
constexpr unsigned kEveryAnswer = 1'000'000;
constexpr unsigned kSeriesMs = 40'000;
// Tries the link makes in that time, at the least: procedures set up again, or the module asked again.
constexpr int kTries = 3;

enum class Link { SetUpAgain, ControllerLive };

struct Row {
    const char* name;
    bool controllersGone;                    // the module alone on the line
    std::uint8_t deviceByte, message;        // the answer cut
    std::size_t dataBytes;                   // what it keeps
    TControllerEvent told, notTold;          // the device named, and the other
    Link link;                               // how the link keeps trying
    std::function<bool(TSterownik&)> whole;  // the link once the answer is whole
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

bool ControllerLive(TSterownik& m) { return m.GetLinkStage() == lsLive && !m.IsObdModuleOnly(); }
bool ModuleAloneWritable(TSterownik& m) {
    return m.IsObdModuleOnly() && !m.ObdSettingsAwaited() && m.CanWriteObdModule();
}

const Row kRows[] = {
    {"ControllerPageOneByteShort", false, kMasterPage, kVehiclePage, kVehicleBlockBytes - 1, ceControllerAnswersCut,
     ceObdModuleAnswersCut, Link::SetUpAgain, ControllerLive},
    {"ModuleAloneSettingsCut", true, sim::ObdModule::kDeviceByte, kModuleSettings, kModuleSettingsBytes / 2,
     ceObdModuleAnswersCut, ceControllerAnswersCut, Link::SetUpAgain, ModuleAloneWritable},
    {"ModuleAloneInformationCut", true, sim::ObdModule::kDeviceByte, sim::ObdModule::kInformation,
     kModuleInformationBytes - 1, ceObdModuleAnswersCut, ceControllerAnswersCut, Link::SetUpAgain, ModuleAloneWritable},
    {"ModuleBesideTheControllerInformationCut", false, sim::ObdModule::kDeviceByte, sim::ObdModule::kInformation,
     kModuleInformationBytes - 1, ceObdModuleAnswersCut, ceControllerAnswersCut, Link::ControllerLive,
     [](TSterownik& m) { return ControllerLive(m) && m.ObdSource() == osModule; }},
};

struct CutAnswerSeries : InProcessSession, ::testing::WithParamInterface<Row> {
    CutAnswerSeries() : InProcessSession(Config()) {}
    static sim::BusConfig Config() {
        sim::BusConfig config = InProcessSession::Config();
        config.master.variant = 0;  // no OBD of its own: a module found is the OBD source
        return config;
    }
    void CutEvery() {
        const Row& row = GetParam();
        bus.faults().shortFrames = {row.deviceByte, row.message, row.dataBytes, kEveryAnswer};
    }
    int Asks() const {
        const Row& row = GetParam();
        const bool module = row.deviceByte == sim::ObdModule::kDeviceByte;
        int asks = 0;
        for (const sim::LoggedRequest& r : bus.log())
            asks += r.request.target == (module ? sim::Target::ObdModule : sim::Target::Master) &&
                    r.request.message == row.message && (module || r.request.context() == 1);
        return asks;
    }
};

TEST_P(CutAnswerSeries, IsToldOnceWhileTheLinkKeepsTryingAndEndsWithAWholeAnswer) {
    const Row& row = GetParam();
    bus.faults().controllersGone = row.controllersGone;
    CutEvery();
    model.Connect();
    Run(kSeriesMs);
    const int procedures = Count(ceConnectStarted);
    if (row.link == Link::SetUpAgain) {
        EXPECT_GE(procedures, kTries) << "the link is set up again";
        EXPECT_FALSE(row.whole(model));
    } else {
        EXPECT_EQ(procedures, 1) << "the controller's link goes on";
        EXPECT_TRUE(ControllerLive(model));
        EXPECT_EQ(model.ObdSource(), osNone) << "the module not taken for present";
        EXPECT_GE(Asks(), kTries) << "the module is asked again";
    }
    EXPECT_EQ(Count(row.told), 1) << "told once for the series, over " << procedures << " procedures";
    EXPECT_EQ(Count(row.notTold), 0) << "the other device answers whole";

    // The device answers whole: the series is over, and the link goes its way.
    bus.faults().shortFrames.count = 0;
    EXPECT_TRUE(RunUntil([&] { return row.whole(model); }, kSeriesMs));
    EXPECT_EQ(Count(row.told), 1);

    // A later series, on a new link, is told again.
    model.Disconnect();
    Run(500);
    CutEvery();
    model.Connect();
    EXPECT_TRUE(RunUntil([&] { return Count(row.told) == 2; }, kSeriesMs)) << "a new series told";
    Run(kSeriesMs);
    EXPECT_EQ(Count(row.told), 2);
    EXPECT_EQ(Count(row.notTold), 0);
}

INSTANTIATE_TEST_SUITE_P(EachDevice, CutAnswerSeries, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// The switch panel behind the live controller with its settings block never whole, as its page reads it again and
// again (whole, then in pieces): told once for the series, the controller's link going on and the block refused to
// writers; once the block comes whole the series is over, and a later one is told again.
constexpr std::uint8_t kPanelSettings = 8;
constexpr std::size_t kPanelBlockCut = 40;

struct PanelCutAnswers : InProcessSession {
    void CutEvery() {
        bus.faults().shortFrames = {sim::SwitchPanel::kDevice, kPanelSettings, kPanelBlockCut, kEveryAnswer, 2};
    }
    bool BlockHeld() const {
        return model.CanWrite(model::TWriter::SwitchPanelSettings, model::TImage::SwitchPanelBlock);
    }
    // The page asks for the panel's information, which reads the block behind it.
    void PageReads(int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(model.ReadSwitchPanelInfo());
            Run(5000);
        }
    }
};

TEST_F(PanelCutAnswers, AreToldOnceASeriesWhileTheControllersLinkGoesOn) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    events.clear();
    CutEvery();
    ASSERT_NO_FATAL_FAILURE(PageReads(kTries));
    EXPECT_GE(kEveryAnswer - bus.faults().shortFrames.count, unsigned(kTries)) << "the block cut at every read";
    EXPECT_EQ(Count(ceSwitchPanelAnswersCut), 1) << "told once for the series";
    EXPECT_EQ(Count(ceControllerAnswersCut), 0);
    EXPECT_EQ(Count(ceConnectStarted), 0) << "the controller's link goes on";
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    EXPECT_FALSE(BlockHeld());

    // Whole again: the series is over.
    bus.faults().shortFrames.count = 0;
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    EXPECT_TRUE(RunUntil([&] { return BlockHeld(); }, 5000));
    EXPECT_EQ(sim::Bytes(model.images().switchRgb, model.images().switchRgb + 229), bus.panel()->settings());
    EXPECT_EQ(Count(ceSwitchPanelAnswersCut), 1);

    // A later series is told again.
    CutEvery();
    ASSERT_NO_FATAL_FAILURE(PageReads(kTries));
    EXPECT_EQ(Count(ceSwitchPanelAnswersCut), 2);
}

}  // namespace cut_answer_series
