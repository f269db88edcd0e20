// The connect procedure, the poll and the fault cases, end to end in process
// on virtual time.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "session/InProcessFixture.h"
#include "sim/MapLayout.h"

namespace {

using sim::Bytes;

bool Equal(const std::uint8_t* image, const Bytes& bytes, std::size_t n) {
    return bytes.size() >= n && std::memcmp(image, bytes.data(), n) == 0;
}

void ExpectImagesEqualSimulator(TSterownik& model, sim::Controller& c) {
    const TSterownik::Images& im = model.images();
    sim::Memory& m = c.memory();
    const unsigned row = c.identity().mapRowWidth;
    EXPECT_TRUE(Equal(im.settingsTable, m.area(6), 1024));
    EXPECT_TRUE(Equal(im.settingValues, m.area(8), 256));
    EXPECT_TRUE(Equal(im.vehicleBlock, m.area(7), 256));
    EXPECT_TRUE(Equal(im.history, m.area(5), 512));
    EXPECT_TRUE(Equal(im.multiplierTable, m.area(11), 512));
    EXPECT_TRUE(Equal(im.errorBlock, m.errorBlock(), 128));
    EXPECT_TRUE(Equal(im.petrolMap, sim::mapImage(m.area(12), row, 0), 1024));
    EXPECT_TRUE(Equal(im.gasMap, sim::mapImage(m.area(13), row, 0), 1024));
    EXPECT_TRUE(Equal(im.correctionMap1, sim::mapImage(m.area(10), row, 100), 1024));
    EXPECT_TRUE(Equal(im.identification, c.identity().block(1), 94));
}

TEST_F(InProcessSession, ConnectReachesLiveDataWithEveryImageEqualToTheControllersMemory) {
    // Something to tell the images apart from their initial contents.
    sim::Memory& m = bus.master().memory();
    for (unsigned i = 0; i < 500; ++i) m.area(12)[i] = std::uint8_t(i * 7), m.area(13)[i] = std::uint8_t(i * 3 + 1);
    m.area(11)[300] = 77;
    bus.master().setError(4, true, 9);

    ASSERT_TRUE(ConnectToLive());
    // The follow-up reads may still be under way when the first frame comes.
    Run(3000);
    ExpectImagesEqualSimulator(model, bus.master());
    EXPECT_EQ(model.GetControllerInfo().serial, "SIM-0000-0001");
    EXPECT_TRUE(model.Presence(6));  // the OBD module answered too
    EXPECT_EQ(model.GetObdHandling().source, 3);
}

TEST_F(InProcessSession, TheConnectProcedureRunsInItsOrder) {
    ASSERT_TRUE(ConnectToLive());
    const std::vector<std::string> log = RequestLog();
    const char* const expected[] = {
        "obd module 241 arg",  // the module's session byte follows
        "identify session",    // the slave's, with its flag
        "talk",
        "identify session",
        "read area 6 page 0",
        "read area 6 page 1",
        "read area 6 page 2",
        "read area 6 page 3",
        "read area 8 page 0",
        "read error block",
        "read area 7 page 0",
        "read area 5 page 0",
        "read area 12 page 0",
        "read area 13 page 0",
        "read area 10 page 0",
        "read area 11 page 0",
        "live frame code 10",
    };
    ASSERT_GE(log.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(log[i].rfind(expected[i], 0), 0u) << i << ": " << log[i];
    char session[32];
    std::snprintf(session, sizeof session, "identify session 0x%02X", unsigned(model.SessionByte()));
    EXPECT_EQ(log[1], std::string(session) + " (slave)");
    EXPECT_EQ(log[3], session);
}

TEST_F(InProcessSession, LiveFramesFollowThePollWithTheErrorBlockEveryTwentiethTick) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);  // the rest of the first reads
    model.SetAutoRead(true);
    bus.clearLog();
    const int before = Count(ceLiveFrame);
    Run(10000);
    const int frames = Count(ceLiveFrame) - before;
    int errorReads = 0;
    for (const std::string& r : RequestLog()) errorReads += r == "read error block";
    // One frame per tick: a frame and its request fit into a tick at 19200 baud.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 101);
    EXPECT_GE(errorReads, 4);
    EXPECT_LE(errorReads, 6);
    EXPECT_EQ(model.GetLinkStage(), lsLive);
}

TEST_F(InProcessSession, ASettingChangeReachesTheControllersMemory) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    model.SetSettingValue(37, 1);
    model.SetSettingValue(32, 140);
    model.SetSettingValue(32, 150);  // the waiting write takes the newer value
    ASSERT_TRUE(RunUntil([&] { return bus.master().memory().area(8)[32] == 150; }, 5000));
    EXPECT_EQ(bus.master().memory().area(8)[37], 1);
    int writes = 0;
    for (const std::string& r : RequestLog()) writes += r == "write area 8 offset 32 length 1";
    EXPECT_LE(writes, 2);
}

TEST_F(InProcessSession, AWrongSessionByteRestartsTheConnection) {
    ASSERT_TRUE(ConnectToLive());
    const int started = Count(ceConnectStarted);
    bus.faults().wrongSession = true;
    ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }, 2000));
    EXPECT_NE(model.GetLinkStage(), lsLive);
    bus.faults().wrongSession = false;
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
}

TEST_F(InProcessSession, WithDropsBadSumsAndGarbageLiveDataStillComesAndNoWriteIsLost) {
    bus.faults().dropAnswers = 2;
    bus.faults().badChecksum = 2;
    bus.faults().garbage = {0x55, 0x01, 0x02, 0xAA};
    ASSERT_TRUE(ConnectToLive(30000));
    Run(3000);
    for (int id : {20, 21, 22}) model.SetSettingValue(id, 1);
    bus.faults().dropAnswers = 1;
    bus.faults().badChecksum = 1;
    bus.faults().garbage = {0x55, 0x55, 0x00};
    ASSERT_TRUE(RunUntil([&] {
        const Bytes& values = bus.master().memory().area(8);
        return values[20] == 1 && values[21] == 1 && values[22] == 1;
    }, 10000));
    Run(2000);
    EXPECT_EQ(model.GetLinkStage(), lsLive);
}

TEST_F(InProcessSession, AControllerThatNeverAnswersIsAskedAgainAtTheTimeOutsPace) {
    bus.faults().silent = true;
    model.Connect();
    Run(10000);
    // Each round waits out the time-outs of the module's, the slave's and the
    // master's requests (about a second); never a tight loop.
    const int rounds = Count(ceConnectStarted);
    EXPECT_GE(rounds, 5);
    EXPECT_LE(rounds, 20);
    EXPECT_NE(model.GetLinkStage(), lsLive);
    bus.faults().silent = false;
    EXPECT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
}

// The controller's identification lost on the line, `losses` connect procedures in a row, while the OBD
// module answers: the link is taken for the module's alone, and the module's own live values, which say
// that a controller is connected to it, set the link up again until the controller answers.
void ComesBackToTheControllerThroughTheObdModule(InProcessSession& t, int losses) {
    for (int i = 0; i < losses; ++i) {
        if (i == 0) t.model.Connect();
        // The module answers first; the master's identification, asked once, comes next and is lost.
        ASSERT_TRUE(t.RunUntil([&] { return t.model.Presence(6); })) << i;
        t.bus.faults().dropAnswers = 1;
        ASSERT_TRUE(t.RunUntil([&] { return t.Count(ceObdModuleOnly) == i + 1; })) << i;
        EXPECT_TRUE(t.model.IsObdModuleOnly()) << i;
        // Nothing but the module speaks now: the procedure starts again on its word.
        const int started = t.Count(ceConnectStarted);
        ASSERT_TRUE(t.RunUntil([&] { return t.Count(ceConnectStarted) > started; }, 5000)) << i;
    }
    ASSERT_TRUE(t.RunUntil([&] { return t.model.GetLinkStage() == lsLive; }));
    EXPECT_FALSE(t.model.IsObdModuleOnly());
    EXPECT_EQ(t.model.GetControllerInfo().serial, "SIM-0000-0001");
    EXPECT_EQ(t.Count(ceObdModuleOnly), losses);
}

TEST_F(InProcessSession, AControllerTakenForAnObdModuleAloneIsFoundAgainOnTheModulesWord) {
    struct Sink {
        std::vector<std::string> lines;
        void OnLog(const std::string& text, std::uint32_t) { lines.push_back(text); }
    } sink;
    model.SetLogHandler(TControllerLogHandler(&sink, &Sink::OnLog));
    ComesBackToTheControllerThroughTheObdModule(*this, 1);
    EXPECT_EQ(std::count(sink.lines.begin(), sink.lines.end(), "\n\nPodłączono sterownik - połączenie\n\n"), 1);
    model.SetLogHandler(TControllerLogHandler());
}

TEST_F(InProcessSession, AControllerTakenForAnObdModuleAloneTwiceInARowIsFoundAgainAllTheSame) {
    ComesBackToTheControllerThroughTheObdModule(*this, 2);
}

TEST_F(InProcessSession, AnOpenThatFailsAtOnceIsNotRetriedInALoop) {
    port.refuseOpen = true;
    model.Connect();
    Run(1000);
    EXPECT_EQ(port.opens, 1);  // the port's own retries are the port's business
    EXPECT_EQ(Count(ceConnectStarted), 0);
}

}  // namespace

namespace {

TEST(SessionTeardown, AModelDestroyedWhileAttachedUnbindsTheTransportAndClosesThePort) {
    platform::ScopedVirtualTime vt;
    sim::Bus bus;
    sim::InProcessLink line(bus);
    SimLinePort port(line);
    TIxenConnection conn(nullptr);
    conn.SetCommPort(&port);
    conn.SetPortName("SIM");
    {
        auto model = std::make_unique<TSterownik>();
        model::IxenConnectionLink link(conn, *model);
        link.BindEvents();
        model->Transport = &link;
        model->Connect();
        ASSERT_TRUE(conn.IsValid());
        model.reset();  // as the owner would not: still attached
        EXPECT_FALSE(conn.OnPacketReceived);
        EXPECT_FALSE(conn.OnOpen);
        EXPECT_FALSE(conn.IsValid());
    }
    vt.time.advanceMs(1000);  // no timer of the model is left to fire
    conn.SetCommPort(nullptr);
}

}  // namespace

namespace {
struct LogLines {
    std::vector<std::string> lines;
    void Add(const std::string& text, std::uint32_t) { lines.push_back(text); }
    int Count(const std::string& what) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(what) != std::string::npos; }));
    }
};
}  // namespace

TEST_F(InProcessSession, WritesDroppedWhenThePortClosesAreLoggedAndTheNextConnectShowsTheControllersValues) {
    LogLines log;
    model.SetLogHandler(TControllerLogHandler(&log, &LogLines::Add));
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    const sim::Bytes before = bus.master().memory().area(8);
    // Three writes: at most one is on its way, the others wait in the queue.
    model.SetSettingValue(32, before[32] == 140 ? 150 : 140);
    model.SetSettingValue(37, before[37] ? 0 : 1);
    model.SetSettingValue(40, before[40] == 20 ? 21 : 20);
    conn.Close();  // the device goes away under the model
    Run(500);
    EXPECT_GE(log.Count("Not Sent \tptrPortClosed"), 1);

    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    // Whatever did not reach the controller is no longer in the model's image.
    EXPECT_TRUE(Equal(model.images().settingValues, bus.master().memory().area(8), 256));
}
