// Every writer's change (WriterCases.h) that a loss ends before its device confirmed it, against the simulated
// controller, its OBD module, switch panel and car in process on virtual time: the line falls silent as the write
// reaches the device (which takes it; its answer never comes), the installer disconnects, or the controller is
// reset, right behind the change. The change is told, once, by the lost-writes notice naming its writer (the
// upload by its own failure); and once the link is back the model holds what the device holds, whichever of the
// two that is: nothing is shown as done that the device lacks.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/Writers.h"
#include "session/WriterCases.h"

// Named: the unity build puts this file beside others with cases of their own.
namespace every_writer {

enum class Loss { SilentLine, Disconnect, Reset };

const char* Name(Loss loss) {
    switch (loss) {
    case Loss::SilentLine: return "SilentLine";
    case Loss::Disconnect: return "Disconnect";
    case Loss::Reset: return "Reset";
    }
    return "";
}

struct LostWriterChange : WriterSession, ::testing::WithParamInterface<std::tuple<Source, Loss>> {
    const Loss loss = std::get<1>(GetParam());

    LostWriterChange() : WriterSession(std::get<0>(GetParam())) {}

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
    bool Names(TWriter writer) const {
        const std::vector<model::UnconfirmedWrite>& lost = model.LostWrites();
        return std::any_of(lost.begin(), lost.end(),
                           [&](const model::UnconfirmedWrite& w) { return w.writer == writer; });
    }
};

TEST_P(LostWriterChange, IsToldAndTheDevicesValueShownAfterTheLinkIsBack) {
    ASSERT_TRUE(ToLive());
    SaveOtherCar();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        c.control(*this);
        const Bytes before = c.kept(*this);
        const int told = Count(ceWritesLost), failed = Count(ceUploadFailed);
        if (loss == Loss::SilentLine) bus.faults().silentFrom = [](const sim::Request& r) { return IsWrite(r); };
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

}  // namespace every_writer
