// Every writer's change (WriterCases.h) that a loss ends before its device confirmed it, against the simulated
// controller, its OBD module, switch panel and car in process on virtual time: the line falls silent as the write
// reaches the device (which takes it; its answer never comes), the installer disconnects, or the controller is
// reset, right behind the change. The change is told, once, by the lost-writes notice naming its writer (the
// upload by its own failure); and once the link is back the model holds what the device holds, whichever of the
// two that is: nothing is shown as done that the device lacks.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/Writers.h"
#include "protocol/Obdiag.h"
#include "session/WriterCases.h"
#include "sim/ObdVehicle.h"

// Named: the unity build puts this file beside others with cases of their own.
namespace every_writer {

// CutBeforeTheWrite: the line dies as the write is sent, so that no device hears it. None: the line works.
enum class Loss { SilentLine, Disconnect, Reset, CutBeforeTheWrite, None };

const char* Name(Loss loss) {
    switch (loss) {
    case Loss::SilentLine: return "SilentLine";
    case Loss::Disconnect: return "Disconnect";
    case Loss::Reset: return "Reset";
    case Loss::CutBeforeTheWrite: return "CutBeforeTheWrite";
    case Loss::None: return "None";
    }
    return "";
}

// The last lost-writes notice names the writer.
bool NamedLost(const TSterownik& model, TWriter writer) {
    const std::vector<model::UnconfirmedWrite>& lost = model.LostWrites();
    return std::any_of(lost.begin(), lost.end(), [&](const model::UnconfirmedWrite& w) { return w.writer == writer; });
}

struct LostWriterChange : WriterSession, ::testing::WithParamInterface<std::tuple<Source, Loss>> {
    const Loss loss = std::get<1>(GetParam());

    LostWriterChange() : WriterSession(std::get<0>(GetParam())) {}

    // What the line does to the next write, set before it is made.
    void Arm() {
        if (loss == Loss::SilentLine) bus.faults().silentFrom = [](const sim::Request& r) { return IsWrite(r); };
        if (loss == Loss::CutBeforeTheWrite) bus.faults().controllersGone = bus.faults().obdModuleGone = true;
    }
    // The loss, right behind the change.
    void Lose() {
        switch (loss) {
        case Loss::SilentLine: {
            ASSERT_TRUE(RunUntil([&] { return bus.faults().silent; })) << "the write never went out";
            const int started = Count(ceConnectStarted);
            ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }));
            Run(3000);  // further rounds of the connect procedure on the silent line
            bus.faults().silentFrom = nullptr;
            bus.faults().silent = false;
            break;
        }
        case Loss::CutBeforeTheWrite: {
            const int started = Count(ceConnectStarted);
            ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }));
            Run(3000);
            bus.faults().controllersGone = bus.faults().obdModuleGone = false;
            break;
        }
        case Loss::None: break;
        case Loss::Disconnect:
            model.Disconnect();
            Run(500);
            model.Connect();
            break;
        case Loss::Reset:
            // The controller's loader answers the identification behind the reset; it is started again into its
            // program as a power cycle does, and connected anew. (Right behind a switch panel's exchange the
            // controller's program answers it: the link goes on.)
            model.ResetController();
            if (RunUntil([&] { return model.GetControllerInfo().bootloader != 0; }, 5000)) {
                model.Disconnect();
                bus.master().restartInLoader(false);
                Run(500);
                model.Connect();
            }
            break;
        }
    }
    // The link back as the window has it: live, the OBD source's own settings read, the pages' images read again.
    void Return() {
        ASSERT_TRUE(
            RunUntil([&] { return model.GetLinkStage() == lsLive && !model.GetControllerInfo().bootloader; }, 30000));
        if (source == Source::Module) model.ObdRefresh();
        ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited() && model.ObdSource() != osNone; }));
        ASSERT_TRUE(ReadThePagesImages());
        Run(2000);
    }
    bool Names(TWriter writer) const { return NamedLost(model, writer); }
};

TEST_P(LostWriterChange, IsToldAndTheDevicesValueShownAfterTheLinkIsBack) {
    ASSERT_TRUE(ToLive());
    SaveOtherCar();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        c.control(*this);
        const Bytes before = c.kept(*this);
        const int told = Count(ceWritesLost), failed = Count(ceUploadFailed);
        Arm();
        ASSERT_TRUE(c.write(*this)) << "refused on a live link";
        Lose();
        if (HasFatalFailure()) return;
        Return();
        if (HasFatalFailure()) return;

        // Written: the device holds the change (all of it, as the model has it); else told.
        const Bytes kept = c.kept(*this), held = c.held(*this);
        const bool written = kept != before && (held.empty() || kept == held);
        if (c.writer == TWriter::SettingsUpload) {
            EXPECT_TRUE(written || Count(ceUploadFailed) == failed + 1) << "the upload lost and not told failed";
            EXPECT_EQ(Count(ceWritesLost), told) << "the upload told as a change too";
        } else {
            EXPECT_LE(Count(ceWritesLost), told + 1) << "told more than once";
            EXPECT_TRUE(written || (Count(ceWritesLost) == told + 1 && Names(c.writer)))
                << "lost without a word naming it";
        }
        // The curve pages are written from the chart's curves, which the settings read again give; no control
        // shows their image.
        if (!held.empty() && c.writer != TWriter::CurveTable) {
            EXPECT_EQ(held, kept) << "shown otherwise than the device holds it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, LostWriterChange,
                         ::testing::Combine(::testing::Values(Source::Controller, Source::Module),
                                            ::testing::Values(Loss::SilentLine, Loss::Disconnect, Loss::Reset)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param) == Source::Module ? "Module"
                                                                                           : "ControllerObd") +
                                    Name(std::get<1>(param.param));
                         });

// "Erase codes" is confirmed by the codes read after it, with a car holding codes of every kind, the erasure
// leaving the permanent one: on a working line the list shows the car's codes after it, nothing told; a loss
// before their read's answer (the line cut before the erasure reaches the OBD source, cut once the car took it,
// the installer's Disconnect, a reset) tells it once as not confirmed, and the list after the link is back is the
// car's, whether or not the car took it.
// The car's codes as the model lists them: kind and code.
std::vector<std::string> CarsCodes(const sim::ObdVehicle& car) {
    std::vector<std::string> codes;
    for (const auto& [kind, list] :
         {std::pair{okStored, &car.stored}, std::pair{okPending, &car.pending}, std::pair{okPermanent, &car.permanent}})
        for (const sim::ObdVehicle::Code& c : *list)
            codes.push_back(std::to_string(kind) + " " + obdiag::TroubleCodeToText(std::uint16_t(c[0] | c[1] << 8)));
    return codes;
}

struct CodeErasure : LostWriterChange {
    std::vector<std::string> CarsCodes() { return every_writer::CarsCodes(bus.obdVehicle()); }
};

TEST_P(CodeErasure, TheListAfterTheLinkIsBackIsTheCarsAndAnErasureNotConfirmedIsTold) {
    bus.obdVehicle().pending = {{0x04, 0x20}};
    bus.obdVehicle().permanent = {{0xC1, 0x00}};
    ASSERT_TRUE(ToLive());
    ASSERT_TRUE(model.ObdReadCurrentErrors());
    ASSERT_TRUE(RunUntil([&] { return Codes(model).size() == 3; }));
    ASSERT_EQ(Codes(model), CarsCodes());
    const int told = Count(ceWritesLost);
    Arm();
    ASSERT_TRUE(model.ObdClearErrors());
    Lose();
    if (HasFatalFailure()) return;
    Return();
    if (HasFatalFailure()) return;

    if (loss == Loss::CutBeforeTheWrite) {
        EXPECT_EQ(bus.obdVehicle().erasures, 0u) << "the cut line carried it";
    } else if (loss == Loss::SilentLine || loss == Loss::None) {
        EXPECT_GE(bus.obdVehicle().erasures, 1u) << "the car never took it";
    }
    RunUntil([&] { return Codes(model) == CarsCodes(); }, 5000);
    EXPECT_EQ(Codes(model), CarsCodes()) << "the list after the link is back is not the car's";
    if (loss == Loss::None) {
        EXPECT_EQ(Count(ceWritesLost), told) << "a confirmed erasure told as lost";
    } else {
        EXPECT_EQ(Count(ceWritesLost), told + 1) << "not told once";
        EXPECT_TRUE(Names(TWriter::ObdCodeErase)) << "the erasure not named";
    }
}

INSTANTIATE_TEST_SUITE_P(ObdCodes, CodeErasure,
                         ::testing::Combine(::testing::Values(Source::Controller, Source::Module),
                                            ::testing::Values(Loss::CutBeforeTheWrite, Loss::SilentLine, Loss::None,
                                                              Loss::Disconnect, Loss::Reset)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param) == Source::Module ? "Module"
                                                                                           : "ControllerObd") +
                                    Name(std::get<1>(param.param));
                         });

// The line gone for half a second to a second right after "Erase codes", the link going on: the car took the
// erasure; the line dies before its acknowledgement, or before the codes read behind it are answered (the code
// lists are asked without awaiting an answer). The codes are read again, so that the list is the car's, nothing
// told: never the erased codes, or none, without a word. And with the car's code lists never answered after it,
// the erasure is told once as not confirmed; "Read codes" shows the car's once they are answered again.
enum class GoneFrom { TheErasure, TheCodesRead };

// The car with codes of every kind, the erasure leaving the permanent one.
struct ErasedCodesSession : WriterSession {
    const unsigned obdClass = source == Source::Module ? 6 : 5;

    explicit ErasedCodesSession(Source onTheBus) : WriterSession(onTheBus) {
        bus.obdVehicle().pending = {{0x04, 0x20}};
        bus.obdVehicle().permanent = {{0xC1, 0x00}};
    }
    // Live, the list the car's codes before the erasure.
    bool ToLiveWithTheCodes() {
        return ToLive() && model.ObdReadCurrentErrors() && RunUntil([&] { return Codes(model).size() == 3; });
    }
    bool ListIsTheCars() { return Codes(model) == CarsCodes(bus.obdVehicle()); }
};

struct ErasureDropout : ErasedCodesSession, ::testing::WithParamInterface<std::tuple<Source, GoneFrom, unsigned>> {
    const GoneFrom from = std::get<1>(GetParam());
    const unsigned goneMs = std::get<2>(GetParam());

    ErasureDropout() : ErasedCodesSession(std::get<0>(GetParam())) {}
};

struct ErasedCodesNeverAnswered : ErasedCodesSession, ::testing::WithParamInterface<Source> {
    ErasedCodesNeverAnswered() : ErasedCodesSession(GetParam()) {}
};

// Within the waits for the lists, a few of them asked again, and less than the 26 s the list stayed wrong.
constexpr unsigned kAnsweredOrToldWithinMs = 26000;

TEST_P(ErasureDropout, TheCodesAreReadAgainUntilTheyAreAnswered) {
    ASSERT_TRUE(ToLiveWithTheCodes());
    const std::vector<std::string> before = Codes(model);
    const int told = Count(ceWritesLost), started = Count(ceConnectStarted);
    bus.faults().silentFrom = [&](const sim::Request& r) {
        return r.context() == obdClass && r.message == (from == GoneFrom::TheErasure ? 4 : 3);
    };
    ASSERT_TRUE(model.ObdClearErrors());
    ASSERT_TRUE(RunUntil([&] { return bus.faults().silent; })) << "the line never went";
    Run(goneMs);
    bus.faults().silentFrom = nullptr;
    bus.faults().silent = false;
    ASSERT_GE(bus.obdVehicle().erasures, 1u) << "the car never took it";
    ASSERT_NE(CarsCodes(bus.obdVehicle()), before);

    EXPECT_TRUE(RunUntil([&] { return ListIsTheCars(); }, kAnsweredOrToldWithinMs))
        << "the list is not the car's after the erasure";
    Run(20000);
    EXPECT_TRUE(ListIsTheCars());
    EXPECT_EQ(Count(ceWritesLost), told) << "an erasure its codes confirmed told as lost";
    EXPECT_EQ(Count(ceConnectStarted), started) << "the link did not go on";
}

TEST_P(ErasedCodesNeverAnswered, TheErasureIsToldOnce) {
    ASSERT_TRUE(ToLiveWithTheCodes());
    const int told = Count(ceWritesLost), started = Count(ceConnectStarted);
    bus.faults().answerLost = [&](const sim::Request& r) {
        return r.context() == obdClass && (r.message == 3 || r.message == 7 || r.message == 10);
    };
    ASSERT_TRUE(model.ObdClearErrors());
    EXPECT_TRUE(RunUntil([&] { return Count(ceWritesLost) > told; }, kAnsweredOrToldWithinMs)) << "never told";
    EXPECT_TRUE(NamedLost(model, TWriter::ObdCodeErase));
    Run(20000);
    EXPECT_EQ(Count(ceWritesLost), told + 1) << "not told once";
    EXPECT_EQ(Count(ceConnectStarted), started) << "the link did not go on";

    bus.faults().answerLost = nullptr;
    ASSERT_TRUE(model.ObdReadCurrentErrors()) << "\"Read codes\" refused";
    EXPECT_TRUE(RunUntil([&] { return ListIsTheCars(); }, 5000));
    Run(20000);
    EXPECT_EQ(Count(ceWritesLost), told + 1);
}
std::string ErasureCaseName(const ::testing::TestParamInfo<std::tuple<Source, GoneFrom, unsigned>>& param) {
    const auto& [source, from, goneMs] = param.param;
    return std::string(source == Source::Module ? "Module" : "ControllerObd") +
           (from == GoneFrom::TheErasure ? "FromTheErasure" : "FromTheCodesRead") + std::to_string(goneMs) + "ms";
}

INSTANTIATE_TEST_SUITE_P(ObdCodes, ErasureDropout,
                         ::testing::Combine(::testing::Values(Source::Controller, Source::Module),
                                            ::testing::Values(GoneFrom::TheErasure, GoneFrom::TheCodesRead),
                                            ::testing::Values(500u, 750u, 1000u)),
                         ErasureCaseName);

INSTANTIATE_TEST_SUITE_P(ObdCodes, ErasedCodesNeverAnswered, ::testing::Values(Source::Controller, Source::Module),
                         [](const auto& param) {
                             return std::string(param.param == Source::Module ? "Module" : "ControllerObd");
                         });

}  // namespace every_writer
