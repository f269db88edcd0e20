// The connect procedure's questions answered short or not at all, on a new link and on a line that comes back
// right behind a procedure's question to the OBD module after it went quiet, in process on virtual time. A short
// answer ends the procedure's wait for it as a lost one does, so the link goes live on the controller within the
// procedure's usual time; none leaves the procedure waiting.
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "session/InProcessFixture.h"
#include "sim/ObdModule.h"

namespace {

enum class Question { ObdModule, Master };
enum class Reply { Short, None };
enum class Road { NewLink, AfterAQuietLine };

struct Case {
    Question question;
    Reply reply;
    Road road;
    // From the connect (or from the line's return) to live data. A plain connection takes 3.0 s of the line's
    // time and a lost answer of the module one more time-out; a lost identification of the master leaves the link
    // to the module's alone until the module's word of a controller (after a second of quiet line) sets it up
    // again, or, behind a quiet line where nothing else answered, the procedure starts again at once.
    unsigned withinMs;
};

std::string RoadName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return std::string(c.question == Question::ObdModule ? "ObdModule" : "Master") +
           (c.reply == Reply::Short ? "Short" : "Unanswered") +
           (c.road == Road::NewLink ? "OnANewLink" : "AfterAQuietLine");
}

void PrintTo(const Case& c, std::ostream* out) { *out << RoadName(::testing::TestParamInfo<Case>(c, 0)); }

// The frames the questions are answered with: the module's information, the master's identification.
constexpr std::uint8_t kMasterIdentification = 0x20;  // device type 1, context 0
constexpr std::uint8_t kIdentify = 0;
// Short: 20 data bytes, which end before either answer's serial number does.
constexpr std::size_t kShortData = 20;

bool IsModuleQuestion(const sim::Request& r) {
    return r.target == sim::Target::ObdModule && r.message == sim::ObdModule::kInformation;
}
bool IsMastersIdentification(const sim::Request& r) {
    return r.target == sim::Target::Master && r.context() == 0 && r.message == kIdentify;
}

struct ShortAnswer : InProcessSession, ::testing::WithParamInterface<Case> {
    // The fault that answers the question short, for the next answer of its kind.
    void AnswerShort() {
        const bool module = GetParam().question == Question::ObdModule;
        bus.faults().shortFrames = {module ? sim::ObdModule::kDeviceByte : kMasterIdentification,
                                    module ? sim::ObdModule::kInformation : kIdentify, kShortData, 1};
    }
};

TEST_P(ShortAnswer, TheLinkGoesLiveOnTheControllerInTheProceduresUsualTime) {
    const Case c = GetParam();
    const bool module = c.question == Question::ObdModule;
    // An answer withheld once: the procedures after it are answered in full.
    auto asked = std::make_shared<bool>(false);
    if (c.road == Road::NewLink) {
        // The module is asked first: its answer is the line's first, the master's comes next (no slave answers).
        if (c.reply == Reply::Short) {
            AnswerShort();
        } else if (module) {
            bus.faults().dropAnswers = 1;
        } else {
            bus.setObserver([this, asked](const sim::LoggedRequest& r) {
                if (IsModuleQuestion(r.request) && !std::exchange(*asked, true)) bus.faults().dropAnswers = 1;
            });
        }
        model.Connect();
    } else {
        ASSERT_TRUE(ConnectToLive());
        Run(3000);
        // The line falls silent, the link is lost; it comes back right behind a procedure's question to the
        // module, which the silent line took: the controllers are answered, then the module is asked again.
        bus.faults().silent = true;
        auto back = std::make_shared<bool>(false), moduleAskedSilent = std::make_shared<bool>(false);
        bus.setObserver([this, c, module, asked, back, moduleAskedSilent](const sim::LoggedRequest& r) {
            if (!*back) {
                if (IsModuleQuestion(r.request)) {
                    *moduleAskedSilent = true;
                } else if (*moduleAskedSilent) {
                    *back = true;
                    bus.faults().silent = false;
                    // The next answer of the question's kind: the master's identification (the slave's question
                    // answers nothing), or the module's information to the question asked again.
                    if (c.reply == Reply::Short) {
                        AnswerShort();
                    } else if (!module) {
                        bus.faults().dropAnswers = 1;
                    }
                }
                return;
            }
            // The master's identification answered: the next answer is that of the module's question asked again.
            if (c.reply == Reply::None && module && IsMastersIdentification(r.request) && !std::exchange(*asked, true))
                bus.faults().dropAnswers = 1;
        });
        ASSERT_TRUE(RunUntil([&] { return *back; }, 20000)) << "the link lost and the line back";
    }
    const sim::Micros from = Now();
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }, 30000)) << "the procedure waits";
    EXPECT_LE(Now() - from, sim::Micros(c.withinMs) * 1000);
    EXPECT_FALSE(model.IsObdModuleOnly());
    EXPECT_EQ(model.GetControllerInfo().serial, "SIM-0000-0001");
    if (module) {
        // Taken for absent, as a module that did not answer: the controller's own OBD is the source.
        EXPECT_FALSE(model.Presence(6));
        EXPECT_EQ(model.ObdSource(), osController);
    }
    bus.setObserver(nullptr);
    Run(2000);
    EXPECT_EQ(model.GetLinkStage(), lsLive) << "the link stays";
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ShortAnswer,
                         ::testing::Values(Case{Question::ObdModule, Reply::Short, Road::NewLink, 4000},
                                           Case{Question::ObdModule, Reply::None, Road::NewLink, 4000},
                                           Case{Question::ObdModule, Reply::Short, Road::AfterAQuietLine, 4000},
                                           Case{Question::ObdModule, Reply::None, Road::AfterAQuietLine, 4000},
                                           Case{Question::Master, Reply::Short, Road::NewLink, 5000},
                                           Case{Question::Master, Reply::None, Road::NewLink, 5000},
                                           Case{Question::Master, Reply::Short, Road::AfterAQuietLine, 5000},
                                           Case{Question::Master, Reply::None, Road::AfterAQuietLine, 5000}),
                         RoadName);

}  // namespace
