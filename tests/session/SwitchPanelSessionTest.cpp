// The switch panel through the real model and transport against the
// simulated panel, in process on virtual time: information, the settings
// block read whole or in pieces and written in chunks, the tests, and the
// repair of lost requests.
#include <algorithm>
#include <cstring>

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

TEST_F(SwitchPanelSession, ALostLongWriteIsRepeatedInChunks) {
    ASSERT_TRUE(Connect(41));  // no limit: the block goes in one packet
    ASSERT_TRUE(model.ReadSwitchPanelInfo());
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
    PanelRequests();
    for (int i = 0; i < 229; ++i) model.images().switchRgb[i] = std::uint8_t(i * 3);
    bus.faults().dropAnswers = 1;
    ASSERT_TRUE(model.SwitchPanelWriteSettings());
    Run(3000);
    const std::vector<PanelRequest> got = PanelRequests();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].data.size(), 231u);
    const unsigned offsets[] = {0, 68, 136, 204}, sizes[] = {68, 68, 68, 25};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i + 1].data.size(), sizes[i] + 2);
        EXPECT_EQ(Bytes(got[i + 1].data.begin(), got[i + 1].data.begin() + 2), Le(offsets[i]));
    }
    EXPECT_EQ(bus.panel()->settings(), Rgb());
}

}  // namespace
