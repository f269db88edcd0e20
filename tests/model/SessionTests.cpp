// The session over a fake transport queue: the connect procedure's requests,
// the senders' places and in-place refreshes, the poll on virtual time, and
// the dispatcher's road from identification to live data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelFakes.h"
#include "model/PacketLayout.h"
#include "platform/Random.h"
#include "platform/VirtualTime.h"
#include "protocol/IxenPacketHeader1.h"

namespace {

using model_test::CodedReply;
using model_test::DecodeRequest;
using model_test::EventRecorder;
using model_test::FakeLink;
using model_test::Request;


// The 94-byte identification block of a normal master controller.
std::vector<std::uint8_t> IdentBlock(std::uint8_t role = 1) {
    std::vector<std::uint8_t> b(94, 0);
    b[1] = 7, b[3] = 2, b[4] = 4, b[5] = 3;
    std::memcpy(b.data() + 9, "SN-0001", 7);
    b[42] = role, b[47] = 60, b[48] = 19, b[49] = 3, b[50] = 7;
    b[57] = 80, b[66] = 15, b[72] = 3, b[78] = 25, b[82] = 4, b[83] = 100;
    return b;
}

struct Session : ::testing::Test {
    Session() {
        platform::SetTimeSource(&clock);
        platform::SetRandomSource(&random);
        model.Transport = &link;
        model.SetEventHandler(events.handler());
        events.codes.clear();
        link.hold = true;
    }
    ~Session() override {
        model.Transport = nullptr;
        platform::SetRandomSource(nullptr);
        platform::SetTimeSource(nullptr);
    }
    void Deliver(const std::vector<std::uint8_t>& frame) {
        bool canTransmit = true;
        const IxenPacketReplyMsg_t_ none = IxenPacketReplyMsg_t_::Make(0xFFFF, 0xFFFF);
        model.OnConnectionPacketReceived(frame.data(), frame.size(), frame.size(), ptIxenPacket1, 0,
                                         TIxenPacketState{0, 0}, none, canTransmit);
    }
    std::vector<Request> Queued() {
        std::vector<Request> out;
        for (const TTxQueItem& item : link.que) out.push_back(DecodeRequest(item));
        return out;
    }
    bool HasEvent(std::int32_t code) const {
        return std::find(events.codes.begin(), events.codes.end(), code) != events.codes.end();
    }

    platform::VirtualTime clock;
    platform::ScriptedRandom random{0x59, 0x10, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25};
    FakeLink link;
    EventRecorder events;
    TSterownik model;
};

TEST_F(Session, TheConnectProcedureAsksTheModuleTheSlaveAndThenTheMasterBehindATalkRequest) {
    model.OnConnectionOpen("COM1", 0);
    EXPECT_EQ(model.SessionByte(), 0x5A);
    EXPECT_EQ(model.PollTimerTag(), 1);
    EXPECT_EQ(model.GetLinkStage(), lsIdle);
    EXPECT_EQ(link.clears, 1);
    ASSERT_EQ(link.que.size(), 3u);
    const Request module = DecodeRequest(link.que[0]);
    EXPECT_EQ(module.requestClass, 6);
    EXPECT_EQ(module.code, 241);
    EXPECT_EQ(module.retries, 0u);
    const Request slave = DecodeRequest(link.que[1]);
    EXPECT_EQ(slave.requestClass, 0);
    EXPECT_TRUE(slave.slave);
    EXPECT_EQ(slave.data, std::vector<std::uint8_t>{0x5A});
    // The master's request follows a talk request in the same write.
    const TTxQueItem& master = link.que[2];
    EXPECT_EQ(master.Bytes.size(), 13u);
    EXPECT_EQ(master.ReplyPos, 0u);
    EXPECT_TRUE(TSterownik::IsTalkRequest(TTxQueItem{TTxBytes(master.Bytes.data(), 6)}));
    const Request identify = DecodeRequest(TTxQueItem{TTxBytes(master.Bytes.data() + 6, 7)});
    EXPECT_FALSE(identify.slave);
    EXPECT_EQ(identify.data, std::vector<std::uint8_t>{0x5A});
    EXPECT_EQ(events.codes.back(), ceConnectStarted);
}

TEST_F(Session, OpenResultsOtherThanSuccessNeverRestartAndReopenOnlyABackgroundPort) {
    struct Case {
        std::uint32_t result;
        bool background, named;
        std::vector<std::string> log;
    } cases[] = {
        {995, true, true, {}},
        {2, true, true, {"reopen"}},
        {2, false, true, {}},
        {2, true, false, {}},
    };
    for (const Case& c : cases) {
        link.log.clear();
        link.background = c.background;
        link.named = c.named;
        model.OnConnectionOpen("COM1", c.result);
        EXPECT_EQ(link.log, c.log) << c.result;
        EXPECT_TRUE(link.que.empty());
    }
}

TEST_F(Session, OpensThatFailAtOnceAreReopenedAtMostOnceASecond) {
    link.open = false;
    for (int i = 0; i < 5; ++i) model.OnConnectionOpen("COM1", 2);
    EXPECT_EQ(link.log, std::vector<std::string>{"reopen"});
    clock.advanceMs(1100);
    EXPECT_EQ(link.log.size(), 2u);  // the one re-open that was put off
    model.OnConnectionOpen("COM1", 2);
    model.Disconnect();  // cancels the re-open that waits
    clock.advanceMs(5000);
    EXPECT_EQ(std::count(link.log.begin(), link.log.end(), "reopen"), 2);
}

TEST_F(Session, TheTalkRequestGoesBehindTheNewestItemThatAwaitsNoFormat1ReplyAndNeverTwiceInARow) {
    model.ReadPage(8, 0);
    model.ReadPage(7, 0);
    EXPECT_TRUE(model.ControllerTalk());
    ASSERT_EQ(link.que.size(), 3u);
    EXPECT_TRUE(TSterownik::IsTalkRequest(link.que[0]));  // every item awaits a format-1 reply
    EXPECT_TRUE(model.ControllerTalk());
    EXPECT_EQ(link.que.size(), 3u);  // one talk request already leads
    model.SendControlCommand(12, 1, 0, 0);  // awaits nothing
    model.ReadPage(5, 0);
    EXPECT_TRUE(model.ControllerTalk());
    ASSERT_EQ(link.que.size(), 6u);
    EXPECT_TRUE(TSterownik::IsTalkRequest(link.que[4]));
    EXPECT_EQ(DecodeRequest(link.que[5]).code, 0x50);
}

TEST_F(Session, WaitingWritesAndShortCommandsAreRefreshedInPlaceWithANewKey) {
    model.GetTransmission().liveData = 1;
    model.WriteSetting(5, 1);
    const std::uint8_t firstKey = link.que[0].Bytes[1];
    std::uint8_t lastKey = firstKey;
    bool keyChanged = false;
    for (int v = 2; v <= 6; ++v) {
        model.WriteSetting(5, v);
        keyChanged = keyChanged || link.que[0].Bytes[1] != lastKey;
        lastKey = link.que[0].Bytes[1];
    }
    model.WriteSetting(6, 9);  // another place: its own item
    ASSERT_EQ(link.que.size(), 2u);
    EXPECT_TRUE(keyChanged);
    EXPECT_EQ(DecodeRequest(link.que[0]).data, std::vector<std::uint8_t>{6});
    EXPECT_EQ(DecodeRequest(link.que[0]).offset, 5u);

    model.SendControlCommand(2, 0x0F);
    model.SendControlCommand(2, 0x03);
    model.SendControlCommand(1, 0);  // switching to petrol is always sent anew
    model.SendControlCommand(1, 0);
    ASSERT_EQ(link.que.size(), 5u);
    EXPECT_EQ(DecodeRequest(link.que[2]).data, std::vector<std::uint8_t>{0x03});
    // Every refreshed frame is still a valid frame.
    for (const TTxQueItem& item : link.que) {
        const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(item.Bytes.data());
        EXPECT_TRUE(h->IsCheckSumValid(unsigned(item.Bytes.size())));
    }
}

TEST_F(Session, WriteAddressForms) {
    const std::uint8_t page[256] = {1, 2, 3};
    model.WriteBlock(2, 0xCF, 3 * 256, 256, 256, 1024, page);  // a whole page
    model.WriteBlock(2, 0x8F, 20, 10, 256, 256, page);         // offset and length
    model.WriteBlock(2, 255, 2 * 256, 256, 256, 700 * 256, page);  // firmware, 16-bit page index
    model.SetTargetDevice(2);
    model.WriteBlock(2, 255, 256, 256, 256, 200 * 256, page);  // 8-bit page index, never the slave flag
    ASSERT_EQ(link.que.size(), 4u);
    EXPECT_EQ(link.que[0].Bytes.size(), 6u + 256);
    EXPECT_EQ(link.que[0].Bytes[5], 0xC3);
    EXPECT_EQ(link.que[1].Bytes.size(), 10u + 10);
    EXPECT_EQ(link.que[2].Bytes.size(), 8u + 256);
    EXPECT_EQ(link.que[3].Bytes.size(), 7u + 256);
    EXPECT_FALSE(DecodeRequest(link.que[3]).slave);
    EXPECT_FALSE(model.WriteBlock(2, 0x8F, 250, 10, 256, 256, page));  // past the area's end
}

TEST_F(Session, APollTickRefreshesTheWaitingLiveRequestInsteadOfQueueingAnother) {
    model.OnConnectionOpen("COM1", 0);
    link.que.clear();
    EXPECT_TRUE(model.PollStep());
    EXPECT_EQ(model.PollTimerTag(), 3);
    clock.advanceMs(1000);  // ten ticks while the request waits
    ASSERT_EQ(link.que.size(), 1u);
    EXPECT_EQ(DecodeRequest(link.que[0]).code, 10);
    model.SetLiveRequestCode(10 | 0x20);
    clock.advanceMs(100);
    ASSERT_EQ(link.que.size(), 1u);
    EXPECT_EQ(DecodeRequest(link.que[0]).code, 0x2A);
    EXPECT_EQ(link.que[0].Awaited.Reply.Slot(0) >> 8, 0x2A);
}

TEST_F(Session, WithAutomaticErrorReadingEveryTwentiethTickAsksForTheErrorBlock) {
    model.OnConnectionOpen("COM1", 0);
    link.hold = false;
    link.SendAll();
    link.requests.clear();
    model.PollStep();
    model.SetAutoRead(true);
    link.requests.clear();
    clock.advanceMs(6000);
    int errorReads = 0, liveReads = 0;
    for (const Request& r : link.requests) {
        errorReads += r.requestClass == 0 && r.code == 2;
        liveReads += r.requestClass == 3;
    }
    EXPECT_EQ(errorReads, 3);
    EXPECT_EQ(liveReads, 60);
    model.SetAutoRead(false);
    link.requests.clear();
    model.ControllerSilent();
    link.requests.clear();
    clock.advanceMs(1000);
    EXPECT_TRUE(link.requests.empty());  // silent: no live requests
}

TEST_F(Session, FromIdentificationToLiveData) {
    model.OnConnectionOpen("COM1", 0);
    link.que.clear();
    const std::uint8_t session = std::uint8_t(model.SessionByte());

    std::vector<std::uint8_t> ident = IdentBlock();
    Deliver(CodedReply(1, 0, 0, ident));
    EXPECT_TRUE(model.Presence(2));
    EXPECT_EQ(model.GetLinkStage(), lsIdentified);
    EXPECT_EQ(model.PollTimerTag(), 2);
    EXPECT_EQ(model.GetControllerInfo().displayText, "Halvane Pro 7   2.4.60 MASTER");
    EXPECT_EQ(model.GetControllerInfo().productionDate, "2019-03-07");
    EXPECT_EQ(model.GetTransmission().channelMask, 15u);
    EXPECT_TRUE(HasEvent(ceIdentified));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].code, 0x60);  // settings table, page 0
    link.que.clear();

    Deliver(CodedReply(1, 1, 0x60, std::vector<std::uint8_t>(256, 1)));
    EXPECT_EQ(model.GetLinkStage(), lsSettingsTable);
    std::vector<int> codes;
    for (const Request& r : Queued()) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int>{0x61, 0x62, 0x80}));  // three pages, then the values
    link.que.clear();

    std::vector<std::uint8_t> values(256, 0);
    values[5] = 1;
    Deliver(CodedReply(1, 1, 0x80, values));
    codes.clear();
    for (const Request& r : Queued()) codes.push_back(r.requestClass * 256 + r.code);
    EXPECT_EQ(codes, (std::vector<int>{2, 0x170, 0x150, 0x1C0, 0x1D0, 0x1A0, 0x1B0, 0x30A, 0x196}));
    EXPECT_EQ(model.GetLinkStage(), lsSettingValues);
    EXPECT_EQ(model.GetSetting(5).value, 1);
    EXPECT_EQ(model.PollTimerTag(), 3);
    link.que.clear();

    std::vector<std::uint8_t> live(120, 0);
    live[0] = session;
    Deliver(CodedReply(1, 3, 10, live));
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    EXPECT_EQ(events.codes.back(), ceLiveFrame);
    EXPECT_TRUE(model.IsLive());

    // A second reading of the values after live data queues none of the first
    // reads: only the refuelling register's first page (area 9 page 6).
    link.que.clear();
    Deliver(CodedReply(1, 1, 0x80, values));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].requestClass, 1);
    EXPECT_EQ(Queued()[0].code, 0x96);
}

TEST_F(Session, ALiveFrameOfAnotherSessionIsDroppedAndRestartsTheConnection) {
    model.OnConnectionOpen("COM1", 0);
    link.que.clear();
    events.codes.clear();
    std::vector<std::uint8_t> live(120, 0);
    live[0] = std::uint8_t(model.SessionByte() + 1);
    Deliver(CodedReply(1, 3, 10, live));
    EXPECT_FALSE(HasEvent(ceLiveFrame));
    EXPECT_TRUE(HasEvent(ceConnectStarted));
    EXPECT_EQ(link.que.size(), 3u);  // the identification requests again
    EXPECT_FALSE(model.IsLive());
}

TEST_F(Session, AStaleLiveFrameRestartsTheConnectionOnlyOutsideTheBootloader) {
    struct Case {
        bool bootloader;
        bool restarts;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.bootloader ? "bootloader" : "normal work");
        model.OnConnectionOpen("COM1", 0);
        model.ControllerInfo().bootloader = c.bootloader;
        link.que.clear();
        events.codes.clear();
        std::vector<std::uint8_t> live(120, 0);
        live[0] = std::uint8_t(model.SessionByte() + 1);  // from before the reset
        Deliver(CodedReply(1, 3, 10, live));
        EXPECT_FALSE(HasEvent(ceLiveFrame));
        EXPECT_EQ(HasEvent(ceConnectStarted), c.restarts);
        EXPECT_EQ(link.que.size(), c.restarts ? 3u : 0u);  // the identification requests again
        EXPECT_EQ(model.GetTransmission().liveData, c.restarts ? 0 : 1);
    }
}

TEST_F(Session, AReceivedPacketIsLoggedWithThreeWideByteCounts) {
    std::vector<std::string> lines;
    struct Sink {
        std::vector<std::string>* lines;
        void OnLog(const std::string& text, std::uint32_t) { lines->push_back(text); }
    } sink{&lines};
    model.SetLogHandler(TControllerLogHandler(&sink, &Sink::OnLog));
    Deliver(CodedReply(1, 1, 0x70, std::vector<std::uint8_t>(9, 0x41)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\tR1 ( 15 Bytes): "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "            \tDat(  9 Bytes):                   41 41 41 41 41 41 41 41 41");
    model.SetLogHandler(TControllerLogHandler());
}

TEST_F(Session, FinalReplyLossesOfTheOptionalDevicesAreSilentAndOfTheMasterEvaluate) {
    model.OnConnectionOpen("COM1", 0);
    TTxQueItem module = link.que[0], slave = link.que[1], master = link.que[2];
    link.que.clear();
    events.codes.clear();
    model.OnConnectionReplyLoss(module, "ptrRxTimeOut");
    model.OnConnectionReplyLoss(slave, "ptrRxTimeOut");
    EXPECT_TRUE(events.codes.empty());
    EXPECT_TRUE(link.que.empty());
    // Nothing answered: the procedure starts again, paced by these time-outs.
    model.OnConnectionReplyLoss(master, "ptrRxTimeOut");
    EXPECT_TRUE(HasEvent(ceConnectStarted));
    EXPECT_EQ(link.que.size(), 3u);
}

// A procedure that follows a quiet line may have asked the OBD module before the line came back: once a
// controller answers, the module is asked again and the evaluation waits for that answer or its loss, so the
// sources come out as on a live line. A new connection asks the module once, and a procedure whose module
// answered asks nothing more.
TEST_F(Session, AfterAQuietLineTheModuleUnansweredIsAskedAgainBeforeTheEvaluation) {
    enum Road { NewConnection, ReadLost, NothingAnswered };
    struct Case {
        const char* name;
        Road road;
        bool moduleFirst;  // the procedure's own question to the module is answered
        bool asksAgain;
        bool moduleAgain;  // the question asked again is answered
        std::int32_t source;
    };
    const Case cases[] = {
        {"a new connection asks once", NewConnection, false, false, false, osController},
        {"a read lost, the module answers again", ReadLost, false, true, true, osBoth},
        {"a read lost, the module lost again", ReadLost, false, true, false, osController},
        {"nothing answered, the module answers again", NothingAnswered, false, true, true, osBoth},
        {"a read lost, the module answered at once", ReadLost, true, false, false, osBoth},
    };
    std::vector<std::uint8_t> withObd = IdentBlock(0);
    withObd[2] = 2;  // the controller's built-in OBD
    const std::vector<std::uint8_t> moduleInformation(64, 0);
    const auto isModuleQuestion = [](const TTxQueItem& item) {
        const Request r = DecodeRequest(item);
        return r.requestClass == 6 && r.code == 241;
    };
    const auto lose = [&](std::size_t at) {
        TTxQueItem item = link.que[at];
        model.OnConnectionReplyLoss(item, "ptrRxTimeOut");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.OnConnectionOpen("COM1", 0);
        if (c.road == ReadLost) {
            link.que.clear();
            model.ReadPage(8, 0);
            TTxQueItem read = link.que.back();
            read.Retries = 0;
            link.que.clear();
            model.OnConnectionReplyLoss(read, "ptrRxTimeOut");
        } else if (c.road == NothingAnswered) {
            TTxQueItem master = link.que[2];
            link.que.clear();
            model.OnConnectionReplyLoss(master, "ptrRxTimeOut");
        }
        // The procedure's three questions: the module, the slave, the master.
        ASSERT_EQ(link.que.size(), 3u);
        ASSERT_TRUE(isModuleQuestion(link.que[0]));
        if (c.moduleFirst) Deliver(CodedReply(4, 6, 241, moduleInformation));
        else lose(0);
        lose(1);
        link.que.clear();
        events.codes.clear();
        Deliver(CodedReply(1, 0, 0, withObd));
        if (c.asksAgain) {
            EXPECT_FALSE(HasEvent(ceIdentified));
            ASSERT_EQ(link.que.size(), 1u);
            ASSERT_TRUE(isModuleQuestion(link.que[0]));
            if (c.moduleAgain) Deliver(CodedReply(4, 6, 241, moduleInformation));
            else lose(0);
        } else {
            EXPECT_TRUE(link.que.empty() || !isModuleQuestion(link.que[0]));
        }
        EXPECT_TRUE(HasEvent(ceIdentified));
        EXPECT_EQ(model.ObdSource(), c.source);
        EXPECT_EQ(model.PollTimerTag(), 2);
    }
}

// After a quiet line, a controller answered and the module's question asked again cannot go out (the port went
// away meanwhile): nothing is on its way to end a wait for it, so the evaluation runs at once.
TEST_F(Session, AfterAQuietLineAModuleQuestionThatCannotGoOutHoldsNoEvaluationBack) {
    model.OnConnectionOpen("COM1", 0);
    TTxQueItem master = link.que[2];
    link.que.clear();
    model.OnConnectionReplyLoss(master, "ptrRxTimeOut");  // nothing answered: the line was quiet
    link.que.clear();
    events.codes.clear();
    link.open = false;
    Deliver(CodedReply(1, 0, 0, IdentBlock(0)));
    EXPECT_TRUE(HasEvent(ceIdentified));
    EXPECT_EQ(model.PollTimerTag(), 2);
}

// Answers shorter than the packet table gives them, to the questions the connect procedure waits for, are handed
// back to the transport as lost (it asks again or reports the loss, which ends the wait); whole answers are taken,
// a loader's at its own length (its first data byte says it is one).
TEST_F(Session, ShortAnswersToTheProceduresQuestionsAreRejectedAsLost) {
    struct Case {
        const char* name;
        int deviceType, requestClass, message;
        std::size_t dataBytes;
        bool rejected;
        bool loader = false;
    };
    const Case cases[] = {
        {"the module's information, 20 bytes", 4, 6, 241, 20, true},
        {"the module's information, 43 bytes", 4, 6, 241, 43, true},
        {"the module's information, 50 bytes", 4, 6, 241, 50, true},
        {"the module's information, 63 bytes", 4, 6, 241, 63, true},
        {"the module's information whole", 4, 6, 241, 64, false},
        {"the module loader's information whole", 4, 6, 241, 50, false, true},
        {"the module loader's information, 44 bytes", 4, 6, 241, 44, true, true},
        {"the master's identification, 20 bytes", 1, 0, 0, 20, true},
        {"the master's identification, 43 bytes", 1, 0, 0, 43, true},
        {"the master's identification, 78 bytes", 1, 0, 0, 78, true},
        {"the master's identification, 93 bytes", 1, 0, 0, 93, false},
        {"the slave's identification, 20 bytes", 2, 0, 0, 20, true},
        {"the master's identification whole", 1, 0, 0, 94, false},
        {"the master loader's identification whole", 1, 0, 0, 44, false, true},
        {"the master loader's identification, 43 bytes", 1, 0, 0, 43, false, true},
        {"the master loader's identification, 42 bytes", 1, 0, 0, 42, true, true},
        {"the master loader's identification, 94 bytes", 1, 0, 0, 94, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.OnConnectionOpen("COM1", 0);
        events.codes.clear();
        link.rejected = 0;
        std::vector<std::uint8_t> data = c.message == 0 ? IdentBlock() : std::vector<std::uint8_t>(64, 0);
        data.resize(c.dataBytes);
        data[0] = c.loader ? 1 : 0;
        Deliver(CodedReply(c.deviceType, c.requestClass, c.message, data));
        EXPECT_EQ(link.rejected, c.rejected ? 1 : 0);
        if (c.rejected) {
            EXPECT_FALSE(HasEvent(ceIdentified) || HasEvent(ceObdModuleInfo));
            EXPECT_EQ(model.GetLinkStage(), lsIdle);
            EXPECT_FALSE(model.Presence(2) || model.Presence(4) || model.Presence(6));
        }
    }
}

TEST_F(Session, ARetriedRequestToTheMasterGoesBehindOneTalkRequest) {
    model.ReadPage(12, 0);
    TTxQueItem item = link.que[0];
    model.OnConnectionReplyLoss(item, "ptrRxTimeOut");
    ASSERT_EQ(item.Bytes.size(), 12u);
    EXPECT_EQ(item.ReplyPos, 6u);
    EXPECT_TRUE(TSterownik::IsTalkRequest(TTxQueItem{TTxBytes(item.Bytes.data(), 6)}));
    model.OnConnectionReplyLoss(item, "ptrRxTimeOut");
    EXPECT_EQ(item.Bytes.size(), 12u);  // not prefixed twice
}

TEST_F(Session, ADeviceRequestGetsAGapFrameInFrontAndATalkRequestBehind) {
    model.ReadPage(8, 0);
    EXPECT_TRUE(model.SendDeviceCommandShort(4, 5, 0, 0, true));
    ASSERT_EQ(link.que.size(), 3u);
    const TTxQueItem& device = link.que[1];
    EXPECT_EQ(device.Tag, 3);
    EXPECT_EQ(device.Bytes.size(), 20u);
    EXPECT_EQ(device.Bytes[5], 240);  // the gap frame's message
    EXPECT_EQ(device.ReplyPos, 0u);
    EXPECT_EQ(device.Awaited.Format, ptIxenPacket2);
    EXPECT_TRUE(TSterownik::IsTalkRequest(link.que[2]));
    EXPECT_EQ(link.que[2].Tag, 2);
    // A second one goes behind the first, before its talk request, without a gap.
    EXPECT_TRUE(model.SendDeviceCommandShort(4, 6, 0, 0, true));
    ASSERT_EQ(link.que.size(), 4u);
    EXPECT_EQ(link.que[2].Tag, 1);
    EXPECT_EQ(link.que[2].Bytes.size(), 10u);
    EXPECT_TRUE(TSterownik::IsTalkRequest(link.que[3]));

    // The information request, finally lost, lets the panel page stop waiting.
    TTxQueItem lost = link.que[1];
    events.codes.clear();
    model.OnConnectionReplyLoss(lost, "ptrRxTimeOut");
    EXPECT_EQ(events.codes, std::vector<std::int32_t>{ceSwitchSettings});
}

TEST_F(Session, TheLockCodeAndTheReadBehindItGoOutInOneWriteAwaitingTheValues) {
    const std::uint8_t code[3] = {1, 2, 3};
    model.GetTransmission().liveData = 1;  // the lock goes only over a live link
    ASSERT_TRUE(model.SetAccessLock(false, code));
    ASSERT_EQ(link.que.size(), 1u);
    const TTxQueItem& item = link.que[0];
    ASSERT_EQ(item.Bytes.size(), 15u);
    EXPECT_EQ(item.ReplyPos, 0u);
    EXPECT_EQ(item.Bytes[5], 243);
    EXPECT_EQ(item.Retries, 11u);
    const Request read = DecodeRequest(TTxQueItem{TTxBytes(item.Bytes.data() + 9, 6)});
    EXPECT_EQ(read.requestClass, 1);
    EXPECT_EQ(read.code, 0x80);
    IxenPacketMsg1_t_ awaited;
    awaited.SetValue(item.Awaited.Reply.Slot(0));
    EXPECT_EQ(awaited.Message, 0x80);
}

// The controller's identification answered again on a link that found both OBD sources (a late answer, a
// reset): on a live link the source stays, the installer's choice too, with its settings no more awaited than
// they were (no handling check would ask again); on a link not yet live the answer is the link's own, "both"
// for the handling check to ask.
TEST_F(Session, AnIdentificationAnsweredAgainOnALiveLinkKeepsTheChosenObdSource) {
    std::vector<std::uint8_t> ident = IdentBlock();
    ident[2] |= 2;  // the controller's own OBD
    // Whole answers: the controller's setting values 0-255, the module's settings 0-254.
    const std::vector<std::uint8_t> moduleInformation(64, 0), settings(256, 0), moduleSettings(255, 0);
    for (const bool live : {true, false}) {
        for (const TObdSource chosen : {osController, osModule}) {
            SCOPED_TRACE(std::string(live ? "live, " : "not yet live, ") +
                         (chosen == osModule ? "the module chosen" : "the controller chosen"));
            model.OnConnectionOpen("COM1", 0);
            Deliver(CodedReply(4, 6, 241, moduleInformation));
            Deliver(CodedReply(1, 0, 0, ident));
            ASSERT_EQ(model.ObdSource(), osBoth);
            if (live) model.SetLinkStage(lsLive);
            model.ChangeObdSource(chosen);
            link.que.clear();  // the read is answered
            Deliver(chosen == osModule ? CodedReply(4, 6, 139, moduleSettings) : CodedReply(1, 1, 0x80, settings));
            ASSERT_FALSE(model.ObdSettingsAwaited());

            Deliver(CodedReply(1, 0, 0, ident));
            EXPECT_EQ(model.ObdSource(), live ? chosen : osBoth);
            EXPECT_FALSE(model.ObdSettingsAwaited());
        }
    }
}

// A settings answer short of a whole one (the controller's page of 256 setting values, the module's 255 settings)
// lacks the ids past its end: handed back to the transport as lost, it brings nothing into the model, ends no wait
// for the source's own settings and takes the connect procedure no further. A whole one is taken.
TEST_F(Session, ASettingsAnswerShortOfAWholeOneIsRejectedAsLost) {
    struct Case {
        const char* name;
        TObdSource source;
        bool live;  // on a live link, the source just chosen; else the connect procedure's read
        std::size_t dataBytes;
        bool taken;
    };
    const Case cases[] = {
        {"the controller's, 8 bytes", osController, true, 8, false},
        {"the controller's, 100 bytes", osController, true, 100, false},
        {"the controller's, 200 bytes", osController, true, 200, false},
        {"the controller's, 220 bytes", osController, true, 220, false},
        {"the controller's, 255 bytes", osController, true, 255, false},
        {"the controller's whole", osController, true, 256, true},
        {"the module's, 8 bytes", osModule, true, 8, false},
        {"the module's, 100 bytes", osModule, true, 100, false},
        {"the module's, 200 bytes", osModule, true, 200, false},
        {"the module's, 220 bytes", osModule, true, 220, false},
        {"the module's, 254 bytes", osModule, true, 254, false},
        {"the module's whole", osModule, true, 255, true},
        {"the procedure's, 200 bytes", osController, false, 200, false},
        {"the procedure's, 255 bytes", osController, false, 255, false},
        {"the procedure's whole", osController, false, 256, true},
    };
    std::vector<std::uint8_t> ident = IdentBlock();
    ident[2] |= 2;  // the controller's own OBD
    const std::vector<std::uint8_t> moduleInformation(64, 0);
    std::uint8_t answered = 0x40;  // every answer's bytes, another value for each
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.OnConnectionOpen("COM1", 0);
        Deliver(CodedReply(4, 6, 241, moduleInformation));
        Deliver(CodedReply(1, 0, 0, ident));
        ASSERT_EQ(model.ObdSource(), osBoth);
        if (c.live) {
            model.SetLinkStage(lsLive);
            model.ChangeObdSource(c.source);
        }
        link.que.clear();
        link.rejected = 0;
        events.codes.clear();
        const bool module = c.source == osModule;
        const std::uint8_t* image = module ? model.images().obdModuleSettings : model.images().settingValues;
        const int pidBefore = model.GetSetting(208).value;
        ++answered;
        const std::vector<std::uint8_t> answer(c.dataBytes, answered);
        Deliver(module ? CodedReply(4, 6, 139, answer) : CodedReply(1, 1, 0x80, answer));

        EXPECT_EQ(link.rejected, c.taken ? 0 : 1);
        EXPECT_EQ(HasEvent(module ? ceObdSettingsRead : ceSettingsRead), c.taken);
        EXPECT_EQ(image[0], c.taken ? answered : 0x00) << "the model's image of the device";
        EXPECT_EQ(model.GetSetting(208).value, c.taken ? answered : pidBefore) << "the OBD settings shown";
        if (c.live) {
            EXPECT_EQ(model.ObdSettingsAwaited(), !c.taken);
        } else {
            EXPECT_EQ(model.GetLinkStage() == lsSettingValues, c.taken);
            EXPECT_EQ(link.que.empty(), !c.taken) << "the procedure's reads after the setting values";
        }
        // Nothing taken here lingers into the next case.
        std::memset(model.images().settingValues, 0, sizeof model.images().settingValues);
        std::memset(model.images().obdModuleSettings, 0, sizeof model.images().obdModuleSettings);
    }
}

TEST_F(Session, IdentificationRecordsAndPresence) {
    constexpr std::ptrdiff_t kLoaderBlock = 44;
    std::vector<std::uint8_t> boot = IdentBlock(3);
    boot[0] = 1;
    const TInformacjeSterownik b = model.DecodeIdentification(boot.data());
    EXPECT_TRUE(b.bootloader);
    EXPECT_EQ(b.firmwareBuild, 0);
    EXPECT_EQ(b.productionDate, "");
    EXPECT_EQ(b.versionText, "2.4");
    EXPECT_EQ(b.role, 2);

    model.OnConnectionOpen("COM1", 0);
    link.que.clear();
    // A master reply that says it is the slave counts as a single controller.
    Deliver(CodedReply(1, 0, 0, IdentBlock(2)));
    EXPECT_TRUE(model.Presence(0));
    EXPECT_FALSE(model.Presence(2));
    EXPECT_EQ(model.SwitchPanelWriteLimit(), 80);

    model.OnConnectionOpen("COM1", 0);
    link.que.clear();
    // As the loader answers: its short block.
    Deliver(CodedReply(1, 0, 0, std::vector<std::uint8_t>(boot.begin(), boot.begin() + kLoaderBlock)));
    EXPECT_EQ(model.GetLinkStage(), lsLive);
    EXPECT_TRUE(link.que.empty());  // nothing is read from a bootloader
}

}  // namespace

namespace {

TEST(SessionLifetime, DestroyingTheModelStopsItsPollTimer) {
    platform::ScopedVirtualTime vt;
    model_test::FakeLink link;
    {
        TSterownik m;
        m.Transport = &link;
        EXPECT_TRUE(m.PollStep());
        EXPECT_TRUE(m.PollTimerEnabled());
        m.Transport = nullptr;
    }
    EXPECT_FALSE(vt.time.advanceToNextTimer());  // nothing left to call into the freed model
}

}  // namespace
