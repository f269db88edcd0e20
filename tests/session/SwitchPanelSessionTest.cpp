// The switch panel through the real model and transport against the
// simulated panel, in process on virtual time: information, the settings
// block read whole or in pieces and written in chunks, the tests, and the
// repair of lost requests and of lost writes.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "model/PacketLayout.h"
#include "model/SettingsWriteLoss.h"
#include "model/SwitchPanelInfo.h"
#include "model/Writers.h"
#include "session/InProcessFixture.h"

namespace {

using sim::Bytes;

struct PanelRequest {
    std::uint8_t message;
    Bytes data;
};

struct SwitchPanelSession : InProcessSession {
    // Connects, with the controller reporting this model type (41: no packet
    // limit on the panel's link; others: 80 bytes).
    bool Connect(std::uint8_t modelType = 7) {
        bus.master().identity().modelType = modelType;
        if (!ConnectToLive()) return false;
        Run(3000);  // the first reads
        from = bus.log().size();
        events.clear();
        return true;
    }
    // The panel's requests since Connect (or the last call).
    std::vector<PanelRequest> PanelRequests() {
        std::vector<PanelRequest> out;
        for (; from < bus.log().size(); ++from) {
            const sim::Request& r = bus.log()[from].request;
            if (r.format == 2 && r.destination == sim::SwitchPanel::kDevice) out.push_back({r.message, r.data});
        }
        return out;
    }
    Bytes Rgb() { return Bytes(model.images().switchRgb, model.images().switchRgb + 229); }
    std::size_t from = 0;
};

Bytes Le(unsigned v) { return Bytes{std::uint8_t(v), std::uint8_t(v >> 8)}; }

TEST_F(SwitchPanelSession, InformationThenFirmwareIdentificationThenSettings) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    EXPECT_EQ(model.GetSwitchPanelInfo()[53], 255) << "cleared until the reply";
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    sim::SwitchPanel& panel = *bus.panel();
    EXPECT_TRUE(std::equal(panel.information().begin(), panel.information().end(), model.GetSwitchPanelInfo()));
    EXPECT_TRUE(std::equal(panel.firmwareId().begin(), panel.firmwareId().end(), model.GetSwitchPanelFirmwareId()));
    EXPECT_EQ(model.GetSwitchPanelLayout().panelKind, 1);
    EXPECT_EQ(Rgb(), panel.settings());
    EXPECT_EQ(Count(ceSwitchInfo), 1);  // the information asks for the identification, which raises it
    const std::vector<PanelRequest> asked = PanelRequests();
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0].message, 5);
    EXPECT_EQ(asked[1].message, 6);
    EXPECT_EQ(asked[2].message, 8);
}

// Through a link of 80-byte packets the block comes in pieces of 68 bytes.
void ReadSettings(SwitchPanelSession& t, std::uint8_t modelType, const std::vector<Bytes>& expectedReads) {
    ASSERT_TRUE(t.Connect(modelType));
    ASSERT_TRUE(t.model.ReadSwitchPanelInfo());
    ASSERT_TRUE(t.RunUntil([&] { return t.Count(ceSwitchSettings) > 0; }));
    t.bus.panel()->settings()[200] = 0x5A;  // changed since: the next read must bring it
    t.PanelRequests();
    t.events.clear();
    ASSERT_TRUE(t.model.SwitchPanelReadSettings());
    ASSERT_TRUE(t.RunUntil([&] { return t.Count(ceSwitchSettings) > 0; }));
    t.Run(200);
    EXPECT_EQ(t.Count(ceSwitchSettings), 1);
    EXPECT_EQ(t.Rgb(), t.bus.panel()->settings());
    std::vector<Bytes> reads;
    for (const PanelRequest& r : t.PanelRequests())
        if (r.message == 8) reads.push_back(r.data);
    EXPECT_EQ(reads, expectedReads);
}

TEST_F(SwitchPanelSession, SettingsReadInPiecesThroughA80ByteLink) {
    ReadSettings(*this, 7, {Le(0), Le(68), Le(136), Le(204)});
    EXPECT_EQ(model.SwitchPanelReadLimit(), 80);
}

// Without a packet limit the block comes whole in one 241-byte reply; the
// request goes behind a gap frame while live frames run.
TEST_F(SwitchPanelSession, SettingsReadWholeWithoutALimit) { ReadSettings(*this, 41, {{}}); }

TEST_F(SwitchPanelSession, WritesGoInChunksAndTestsCarryTheirBytes) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    PanelRequests();

    model.images().switchRgb[67] &= 0x7F;
    ASSERT_TRUE(model.SwitchPanelSetIntro(true));
    Run(500);
    std::vector<PanelRequest> got = PanelRequests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, (Bytes{67, 0, model.images().switchRgb[67]}));
    EXPECT_EQ(bus.panel()->settings()[67] & 0x80, 0x80);

    for (int i = 0; i < 229; ++i) model.images().switchRgb[i] = std::uint8_t(255 - i);
    ASSERT_TRUE(model.SwitchPanelWriteSettings());
    Run(2000);
    got = PanelRequests();
    ASSERT_EQ(got.size(), 4u);
    const unsigned offsets[] = {0, 68, 136, 204}, sizes[] = {68, 68, 68, 25};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].message, 8);
        EXPECT_EQ(got[i].data.size(), sizes[i] + 2);
        EXPECT_EQ(Bytes(got[i].data.begin(), got[i].data.begin() + 2), Le(offsets[i]));
    }
    EXPECT_EQ(bus.panel()->settings(), Rgb());

    ASSERT_TRUE(model.SwitchPanelTest());
    ASSERT_TRUE(model.SwitchPanelSoundTest(9));
    ASSERT_TRUE(model.SwitchPanelLedTest(3, 1, 0x27));
    Run(1500);
    got = PanelRequests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, 127);
    EXPECT_EQ(got[0].data, (Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x01, 0x00}));
    EXPECT_EQ(got[1].message, 128);
    EXPECT_EQ(got[1].data, Bytes{9});
    EXPECT_EQ(got[2].message, 129);
    EXPECT_EQ(got[2].data, (Bytes{3, 0x04, 0x07}));
    EXPECT_EQ(bus.panel()->lastTest(), 129u);
}

TEST_F(SwitchPanelSession, WithoutADigitalPanelNothingIsSent) {
    ASSERT_TRUE(Connect());
    // The controller's switch type says classic (2).
    model.images().settingsTable[112 * 4 + 1] = 0;
    model.images().settingsTable[112 * 4] = 2;
    EXPECT_FALSE(model.SwitchPanelSetIntro(true));
    EXPECT_FALSE(model.SwitchPanelWriteSettings());
    EXPECT_FALSE(model.SwitchPanelTest());
    EXPECT_FALSE(model.SwitchPanelSoundTest(1));
    EXPECT_FALSE(model.SwitchPanelLedTest(1, 0, 0));
    Run(500);
    EXPECT_TRUE(PanelRequests().empty());
}

TEST_F(SwitchPanelSession, LostRequestsAreRepaired) {
    // A lost information request (and its retry) lets the page stop waiting.
    ASSERT_TRUE(Connect());
    bus.faults().dropAnswers = 2;
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    EXPECT_EQ(Count(ceSwitchInfo), 0);

    // A lost read without offset is asked again from offset 0, in pieces.
    bus.panel()->settings()[10] = 0x77;
    PanelRequests();
    events.clear();
    bus.faults().dropAnswers = 2;
    ASSERT_TRUE(model.SwitchPanelReadBlock(false));
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    EXPECT_EQ(Rgb(), bus.panel()->settings());
    std::vector<PanelRequest> got = PanelRequests();
    ASSERT_GE(got.size(), 3u);
    EXPECT_TRUE(got[0].data.empty());
    EXPECT_EQ(got[2].data, Le(0));
}

// A settings write the panel leaves unanswered (its request garbled on the way, or its answer lost), for each
// change of the panel's settings and each kind of the controller's link to it (80-byte packets: the block goes in
// four writes; no limit: in one): asked again as the controller's writes are. One such fault, the change is
// written and nothing is told, then or at a later loss of the link. A fault at every try: once the retries are
// spent the installer is told at once, naming the panel's settings, the link goes on, and the panel's settings
// are read again, so that the model holds what the panel holds (the change, part of it or none). Never shown as
// written and untold.
enum class PanelFault { OneGarbledRequest, OneLostAnswer, EveryRequestGarbled, EveryAnswerLost };

struct PanelChange {
    const char* name;
    std::function<bool(TSterownik&, const Bytes& panel)> write;
};

const PanelChange kPanelChanges[] = {
    {"Intro", [](TSterownik& m, const Bytes& panel) { return m.SwitchPanelSetIntro(!(panel[67] & 0x80)); }},
    {"Colour",
     [](TSterownik& m, const Bytes& panel) {
         const std::uint8_t colour = std::uint8_t(panel[10] + 1);
         return m.SwitchPanelUpdateSettings(10, &colour, 1);
     }},
    {"WholeBlock",
     [](TSterownik& m, const Bytes& panel) {
         for (int i = 0; i < 229; ++i)
             m.images().switchRgb[i] = std::uint8_t(panel[std::size_t(i)] ^ 0x5A);
         return m.SwitchPanelWriteSettings();
     }},
};

bool IsPanelWrite(const sim::Request& r) {
    return r.format == 2 && r.destination == sim::SwitchPanel::kDevice && r.message == 8 && r.data.size() > 2;
}

using PanelWriteParam = std::tuple<int, PanelFault, std::uint8_t>;

struct PanelWriteLoss : SwitchPanelSession, ::testing::WithParamInterface<PanelWriteParam> {
    const PanelChange& change = kPanelChanges[std::get<0>(GetParam())];
    const PanelFault fault = std::get<1>(GetParam());
    int faulted = 0;  // the panel writes the fault hit

    // The fault on the panel's settings writes: the first one only, or every one.
    std::function<bool(const sim::Request&)> Picker() {
        const bool every = fault == PanelFault::EveryRequestGarbled || fault == PanelFault::EveryAnswerLost;
        return [this, every](const sim::Request& r) {
            if (!IsPanelWrite(r) || (!every && faulted > 0)) return false;
            ++faulted;
            return true;
        };
    }
    bool Named() const {
        const std::vector<model::UnconfirmedWrite>& lost = model.LostWrites();
        return std::any_of(lost.begin(), lost.end(), [](const model::UnconfirmedWrite& w) {
            return w.writer == model::TWriter::SwitchPanelSettings;
        });
    }
};

TEST_P(PanelWriteLoss, IsWrittenOrToldWithinItsRetriesAndThePanelShown) {
    ASSERT_TRUE(Connect(std::get<2>(GetParam())));
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    const Bytes before = bus.panel()->settings();
    PanelRequests();
    events.clear();
    if (fault == PanelFault::OneGarbledRequest || fault == PanelFault::EveryRequestGarbled)
        bus.faults().garbled = Picker();
    else
        bus.faults().answerLost = Picker();

    ASSERT_TRUE(change.write(model, before));
    const Bytes changed = Rgb();
    ASSERT_NE(changed, before);
    // Twelve tries (the first and its retries), each answered well within a second on this line.
    constexpr unsigned kRetriesTime = (model::packet::kWriteRetries + 1) * 1000;
    const bool told = RunUntil([&] { return Count(ceWritesLost) > 0; }, kRetriesTime);
    const int triesWhenTold = faulted;
    Run(3000);  // the panel read again, or the rest of the change written
    EXPECT_TRUE(model.IsLive());
    EXPECT_EQ(Count(ceConnectStarted), 0) << "the link set up again";

    if (fault == PanelFault::OneGarbledRequest || fault == PanelFault::OneLostAnswer) {
        EXPECT_FALSE(told) << "told though the panel took it";
        EXPECT_EQ(bus.panel()->settings(), changed) << "not written";
        EXPECT_EQ(Rgb(), changed);
        // The write hit asked again as it was; nothing else written.
        EXPECT_EQ(faulted, 1);
        std::vector<Bytes> writes;
        for (const PanelRequest& r : PanelRequests())
            if (r.message == 8 && r.data.size() > 2) writes.push_back(r.data);
        const bool inPieces = std::string(change.name) == "WholeBlock" && std::get<2>(GetParam()) != 41;
        const std::size_t pieces = inPieces ? 4 : 1;
        if (fault == PanelFault::OneLostAnswer) {
            ASSERT_EQ(writes.size(), pieces + 1);
            EXPECT_EQ(writes[1], writes[0]);
        } else {
            EXPECT_EQ(writes.size(), pieces);
        }
        model.Disconnect();
        Run(500);
        EXPECT_FALSE(Count(ceWritesLost) > 0 && Named()) << "told lost at a later loss of the link";
        return;
    }
    ASSERT_TRUE(told) << "not told within the retries' time";
    EXPECT_EQ(Count(ceWritesLost), 1) << "told more than once";
    EXPECT_TRUE(Named()) << "told without naming the panel's settings";
    EXPECT_TRUE(model.LostWritesLinkGoesOn()) << "told as a link that ended";
    EXPECT_EQ(triesWhenTold, int(model::packet::kWriteRetries) + 1) << "told before its retries were spent";
    EXPECT_EQ(faulted, triesWhenTold) << "the change went on after it was told lost";
    // Shown as the panel holds it: what reached it (a garbled request: nothing).
    EXPECT_EQ(Rgb(), bus.panel()->settings()) << "shown otherwise than the panel holds it";
    if (fault == PanelFault::EveryRequestGarbled)
        EXPECT_EQ(Rgb(), before);
    else
        EXPECT_NE(Rgb(), before);
}

// Another panel behind the live controller, the block read from the first: an information that names another panel
// (another serial, another kind) leaves the block unread, so that a whole block written as the page shows the new
// panel (a settings file applied) is refused, until the new panel's block is read; the same panel asked again keeps
// it. The new panel's block reads are lost at first, to hold the page in between.
enum class PanelSwap { AnotherSerial, AnotherKind, TheSamePanel };

struct PanelSwapped : SwitchPanelSession, ::testing::WithParamInterface<PanelSwap> {
    bool BlockHeld() const {
        return model.CanWrite(model::TWriter::SwitchPanelSettings, model::TImage::SwitchPanelBlock);
    }
    // What a settings file applied writes: the whole block of the panel's kind, as the model holds it.
    bool WriteWholeBlock() {
        if (model.GetSwitchPanelLayout().panelKind == 0)
            return model.SwitchPanelWriteAt(0, model.images().switchClassic, 2);
        return model.SwitchPanelWriteSettings();
    }
    Bytes Image() {
        return model.GetSwitchPanelLayout().panelKind == 0
                   ? Bytes(model.images().switchClassic, model.images().switchClassic + 2)
                   : Rgb();
    }
    bool InformationRead() {
        return model.ReadSwitchPanelInfo() &&
               RunUntil([&] { return model.GetSwitchPanelInfo()[model::switchinfo::kProgramState] != 255; });
    }
};

TEST_P(PanelSwapped, AnotherPanelsInformationLeavesTheBlockUnreadUntilItsOwnIsRead) {
    const PanelSwap swap = GetParam();
    ASSERT_TRUE(Connect());
    Bytes first(229);
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = std::uint8_t(i * 3);
    bus.panel()->settings() = first;
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return BlockHeld(); }));
    ASSERT_EQ(Rgb(), first);

    if (swap == PanelSwap::AnotherSerial) {
        sim::SwitchPanel& second = bus.replacePanel(sim::PanelKind::Rgb);
        second.setSerial("SIM-PANEL-0099");
        for (std::size_t i = 0; i < second.settings().size(); ++i)
            second.settings()[i] = std::uint8_t(200 - i);
    } else if (swap == PanelSwap::AnotherKind) {
        bus.replacePanel(sim::PanelKind::Classic).settings() = {3, 9};
    }
    const Bytes own = bus.panel()->settings();
    bus.faults().answerLost = [](const sim::Request& r) {
        return r.format == 2 && r.destination == sim::SwitchPanel::kDevice && r.message == 8 && r.data.size() <= 2;
    };
    ASSERT_TRUE(InformationRead());
    Run(3000);  // its block's reads lost
    const bool same = swap == PanelSwap::TheSamePanel;
    EXPECT_EQ(BlockHeld(), same);
    EXPECT_EQ(WriteWholeBlock(), same) << "the whole block written";
    Run(2000);
    EXPECT_EQ(bus.panel()->settings(), own) << "another panel's bytes written into this one";

    // Its own block read: the image is this panel's, and a whole write carries only its bytes.
    bus.faults().answerLost = {};
    ASSERT_TRUE(InformationRead());
    ASSERT_TRUE(RunUntil([&] { return BlockHeld(); }, 5000));
    EXPECT_EQ(Image(), own);
    EXPECT_TRUE(WriteWholeBlock());
    Run(2000);
    EXPECT_EQ(bus.panel()->settings(), own);
}

// The same panel's information read anew while its block's read is on the line (the gas level window opened twice
// in a row): the block answered in between is still this panel's, and stays read through the information's answer.
TEST_F(PanelSwapped, TheSamePanelsInformationReadAnewBehindItsBlockReadKeepsTheBlock) {
    ASSERT_TRUE(Connect(41));  // the block in one answer
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return BlockHeld(); }));
    Run(1000);
    const Bytes own = bus.panel()->settings();
    events.clear();
    ASSERT_TRUE(model.SwitchPanelReadSettings());
    const std::size_t asked = bus.log().size();
    ASSERT_TRUE(RunUntil([&] {
        return std::any_of(bus.log().begin() + std::ptrdiff_t(asked), bus.log().end(),
                           [](const sim::LoggedRequest& r) { return r.text == "device 4 message 8 read"; });
    }));
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    Run(3000);
    EXPECT_EQ(Count(ceWriteReachChanged), 0) << "the block unread by its own panel's information";
    EXPECT_TRUE(BlockHeld());
    EXPECT_EQ(model.GetSwitchPanelInfo()[model::switchinfo::kProgramState], 1);
    EXPECT_EQ(Image(), own);
}

std::string PanelSwapName(const ::testing::TestParamInfo<PanelSwap>& swap) {
    static const char* const kSwaps[] = {"AnotherSerial", "AnotherKind", "TheSamePanel"};
    return kSwaps[int(swap.param)];
}

INSTANTIATE_TEST_SUITE_P(BehindTheLiveController, PanelSwapped,
                         ::testing::Values(PanelSwap::AnotherSerial, PanelSwap::AnotherKind, PanelSwap::TheSamePanel),
                         PanelSwapName);

std::string PanelWriteName(const ::testing::TestParamInfo<PanelWriteParam>& param) {
    static const char* const kFaults[] = {"OneGarbledRequest", "OneLostAnswer", "EveryRequestGarbled",
                                          "EveryAnswerLost"};
    return std::string(kPanelChanges[std::get<0>(param.param)].name) + kFaults[int(std::get<1>(param.param))] +
           (std::get<2>(param.param) == 41 ? "OnePacket" : "In80BytePackets");
}

INSTANTIATE_TEST_SUITE_P(Changes, PanelWriteLoss,
                         ::testing::Combine(::testing::Range(0, int(std::size(kPanelChanges))),
                                            ::testing::Values(PanelFault::OneGarbledRequest, PanelFault::OneLostAnswer,
                                                              PanelFault::EveryRequestGarbled,
                                                              PanelFault::EveryAnswerLost),
                                            ::testing::Values(std::uint8_t(7), std::uint8_t(41))),
                         PanelWriteName);

}  // namespace
