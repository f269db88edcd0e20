// Every writer of the list (model/Writers.h) in every state of the link, against the simulated controller, its
// OBD module, switch panel and car in process on virtual time: what the link carries to its device reaches the
// device's memory; what it cannot carry is refused whole (false, nothing stored in the model, nothing sent, nor
// anything held to be sent on the link back). A settings file's upload holds the link from its start until the
// link is live again after it: every writer is refused while it runs, and taken and written after it.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/Writers.h"
#include "session/WriterCases.h"

// Named: the unity build puts this file beside others with cases and states of their own.
namespace every_writer {

enum class State {
    Disconnected,
    SetUpBeforeIdentification,
    SettingsReadNotLive,
    Live,
    ControllerInLoader,
    ResetNotYetAnswered,
    ModuleInLoader,
    ModuleBootOnNotYetAnswered,
    UploadRunning50ms,
    UploadRunning400ms
};

const char* Name(State state) {
    switch (state) {
    case State::Disconnected: return "Disconnected";
    case State::SetUpBeforeIdentification: return "SetUpBeforeIdentification";
    case State::SettingsReadNotLive: return "SettingsReadNotLive";
    case State::Live: return "Live";
    case State::ControllerInLoader: return "ControllerInLoader";
    case State::ResetNotYetAnswered: return "ResetNotYetAnswered";
    case State::ModuleInLoader: return "ModuleInLoader";
    case State::ModuleBootOnNotYetAnswered: return "ModuleBootOnNotYetAnswered";
    case State::UploadRunning50ms: return "UploadRunning50ms";
    case State::UploadRunning400ms: return "UploadRunning400ms";
    }
    return "";
}

struct EveryWriter : WriterSession, ::testing::WithParamInterface<std::tuple<Source, State>> {
    const State state = std::get<1>(GetParam());
    const bool upload = state == State::UploadRunning50ms || state == State::UploadRunning400ms;
    static constexpr sim::Micros kSlowAnswer = 80'000;
    // The file the running upload writes: the controller's own bytes, so that what a case finds on the device
    // after it is the case's doing alone.
    const std::string ownFile = (dir / "own.wSet").string();

    EveryWriter() : WriterSession(std::get<0>(GetParam())) {
        model.SetEventHandler(TControllerEventHandler(this, &EveryWriter::OnUploadEvent));
    }
    // As the window takes an upload's progress: at its count the upload is done, and the link set up again.
    void OnUploadEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceUploadStep && model.GetUploadStepsDone() == model.GetUploadStepCount())
            model.FinishSettingsUpload();
    }

    void Enter() {
        switch (state) {
        case State::Live: return;
        case State::Disconnected: model.Disconnect(); break;
        case State::SetUpBeforeIdentification:
            model.Disconnect();
            bus.faults().silent = true;
            model.Connect();
            break;
        case State::SettingsReadNotLive:
            // The line falls quiet at the last read before live (the multiplier table).
            model.Disconnect();
            bus.faults().silentFrom = [](const sim::Request& r) { return r.context() == 1 && r.message == 11 * 16; };
            model.Connect();
            ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() >= lsSettingValues && bus.faults().silent; }));
            break;
        case State::ControllerInLoader:
            // A controller reset: the identification asked behind it finds the controller's loader.
            model.ResetController();
            ASSERT_TRUE(RunUntil([&] { return model.GetControllerInfo().bootloader; }));
            break;
        case State::ResetNotYetAnswered:
            // The reset sent, the link still live: the identification asked behind it is answered by the
            // controller's loader only some time later.
            ASSERT_TRUE(model.ResetController());
            Run(100);
            ASSERT_TRUE(model.IsLive());
            ASSERT_FALSE(model.GetControllerInfo().bootloader) << "the loader answered already";
            return;
        case State::ModuleInLoader:
            ASSERT_TRUE(model.ObdModuleBootOn());
            ASSERT_TRUE(RunUntil([&] { return model.GetObdModuleInfo().bootloader != 0; }));
            break;
        case State::ModuleBootOnNotYetAnswered:
            // The module's loader switched on, the module's writers tried at once: the loader answers the
            // information asked behind it only some time later.
            ASSERT_TRUE(model.ObdModuleBootOn());
            ASSERT_FALSE(model.GetObdModuleInfo().bootloader) << "the loader answered already";
            return;
        case State::UploadRunning50ms:
        case State::UploadRunning400ms: {
            // As quick load sends it: every section but the vehicle block. The simulated controller takes a write
            // at once; answered as late as a controller writing its memory, the upload is still on the line at
            // 400 ms.
            model.SaveArchive(akSettings, ownFile);
            bus.faults().delay = kSlowAnswer;
            auto& chosen = model.ArchiveState().uploadSections;
            chosen.fill(1);
            chosen[model::usVehicleBlock] = 0;
            model.LoadArchive(akSettings, ownFile, true);
            ASSERT_EQ(Count(ceUploadStarted), 1);
            Run(state == State::UploadRunning50ms ? 50 : 400);
            ASSERT_TRUE(model.IsUploadRunning());
            ASSERT_LT(model.GetUploadStepsDone(), model.GetUploadStepCount()) << "not into the upload";
            return;
        }
        }
        Run(300);
    }
    // What the link carries in this state: everything live; while the controller restarts or is in its loader
    // the module alone; from the module's loader switched on the controller alone.
    bool Reaches(To to) const {
        switch (state) {
        case State::Live: return true;
        case State::ControllerInLoader:
        case State::ResetNotYetAnswered: return to == To::ObdSource && source == Source::Module;
        case State::ModuleInLoader:
        case State::ModuleBootOnNotYetAnswered: return to == To::Controller;
        default: return false;
        }
    }
    // The link back, as far as it goes: the procedure again after a quiet line, or a new connection, or the
    // upload done, with the link set up again.
    void Return() {
        bus.faults().silent = false;
        bus.faults().delay = 0;
        if (state == State::Disconnected) model.Connect();
        // Done, the writers wait for the link live again.
        bool writableBeforeLive = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                const bool live = model.GetLinkStage() == lsLive;
                writableBeforeLive |= !live && model.CanWrite(TWriter::Setting);
                return live && !model.IsUploadRunning();
            },
            30000));
        EXPECT_FALSE(writableBeforeLive);
        if (upload) {
            EXPECT_EQ(Count(ceUploadFailed), 0);
        }
        Run(2000);
    }
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Source, State>>& info) {
    return std::string(std::get<0>(info.param) == Source::Module ? "Module" : "ControllerObd") +
           Name(std::get<1>(info.param));
}

TEST(EveryWriterList, EachWriterHasItsCase) {
    std::set<TWriter> covered;
    for (const Case& c : Cases())
        covered.insert(c.writer);
    for (int w = 0; w < model::kWriterCount; ++w)
        EXPECT_TRUE(covered.count(TWriter(w))) << model::WriterRow(TWriter(w)).entries;
}

TEST_P(EveryWriter, ReachesItsDeviceOrIsRefusedWhole) {
    ASSERT_TRUE(ToLive());
    SaveOtherCar();
    Enter();
    if (HasFatalFailure()) return;
    const std::vector<Case> cases = Cases();

    // The refused ones first, one after another with no time between: the link stays in this state.
    const std::size_t logged = bus.log().size();
    std::vector<Bytes> keptBefore;
    for (const Case& c : cases) {
        if (Reaches(c.to)) continue;
        SCOPED_TRACE(c.what);
        c.control(*this);
        const Bytes held = c.held(*this);
        keptBefore.push_back(c.kept(*this));
        EXPECT_FALSE(c.write(*this));
        EXPECT_EQ(c.held(*this), held) << "stored though refused";
    }
    Run(1000);
    // The upload's own writes aside: what the devices keep after it tells.
    for (std::size_t i = logged; i < bus.log().size() && !upload; ++i)
        EXPECT_FALSE(IsWrite(bus.log()[i].request)) << "sent though refused: " << bus.log()[i].text;

    // Then the ones the link carries (every one, live), each to its device's memory.
    const auto writeEach = [&](bool live) {
        for (const Case& c : cases) {
            if (!live && !Reaches(c.to)) continue;
            SCOPED_TRACE(c.what);
            // Behind the upload case: once the link is live again after it.
            EXPECT_TRUE(RunUntil([&] { return model.CanWrite(c.writer); }, 30000));
            c.control(*this);
            const Bytes before = c.kept(*this);
            EXPECT_TRUE(c.write(*this));
            EXPECT_TRUE(RunUntil(
                [&] {
                    const Bytes kept = c.kept(*this), held = c.held(*this);
                    return kept != before && (held.empty() || kept == held);
                },
                5000))
                << "not on the device";
        }
    };
    writeEach(false);

    // Nothing refused was held to be sent later: the link back carries none of it.
    if (state != State::Disconnected && state != State::SetUpBeforeIdentification &&
        state != State::SettingsReadNotLive && !upload)
        return;
    Return();
    if (HasFatalFailure()) return;
    std::size_t k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.kept(*this), keptBefore[k++]) << "on the device after the link came back";
    }
    for (std::size_t i = logged; i < bus.log().size() && !upload; ++i)
        EXPECT_FALSE(IsWrite(bus.log()[i].request)) << "sent on the link back: " << bus.log()[i].text;
    if (!upload) return;

    // After the upload every writer is taken again and written, the OBD source's settings and the pages' images
    // read on the new link.
    if (source == Source::Module) model.ObdRefresh();
    ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited() && model.ObdSource() != osNone; }));
    ASSERT_TRUE(ReadThePagesImages());
    writeEach(true);
}

// The car's codes read while the link is in this state: a read the link cannot carry to the source's program is
// refused and the list keeps what the last read found; one it carries replaces the list with the car's codes.
TEST_P(EveryWriter, TheCodeListStaysUntilAReadsAnswerReplacesIt) {
    ASSERT_TRUE(ToLive());
    ASSERT_TRUE(model.ObdReadCurrentErrors());
    const std::vector<std::string> first{std::to_string(okStored) + " P0300"};
    ASSERT_TRUE(RunUntil([&] { return Codes(model) == first; }));
    bus.obdVehicle().stored = {{0x04, 0x20}};
    Enter();
    if (HasFatalFailure()) return;
    const bool carried = Reaches(To::ObdSource);
    EXPECT_EQ(model.ObdReadCurrentErrors(), carried);
    EXPECT_EQ(Codes(model), first) << "cleared before an answer";
    Run(3000);
    EXPECT_EQ(Codes(model), carried ? std::vector<std::string>{std::to_string(okStored) + " P0420"} : first);
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter,
                         ::testing::Combine(::testing::Values(Source::Controller, Source::Module),
                                            ::testing::Values(State::Disconnected, State::SetUpBeforeIdentification,
                                                              State::SettingsReadNotLive, State::Live,
                                                              State::ControllerInLoader, State::ResetNotYetAnswered,
                                                              State::UploadRunning50ms, State::UploadRunning400ms)),
                         CaseName);
// The module's loader: only where the module is the OBD source.
INSTANTIATE_TEST_SUITE_P(ModuleLoader, EveryWriter,
                         ::testing::Combine(::testing::Values(Source::Module),
                                            ::testing::Values(State::ModuleInLoader,
                                                              State::ModuleBootOnNotYetAnswered)),
                         CaseName);

}  // namespace every_writer
