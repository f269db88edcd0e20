// The real model, transport and COM port against the simulated controller
// behind a pseudo-terminal paced at 19200 baud.
#include <cstring>
#include <fstream>

#include "link/SerialPort.h"
#include "session/PtySessionFixture.h"
#include "sim/IdleEngine.h"
#include "sim/MapLayout.h"

namespace {

namespace fs = std::filesystem;

// Through the COM port: the line is named COM7 by the alias table.
struct PtySession : session_test::PtySessionFixture<TSerialPort> {
    PtySession() {
        platform::ComPortTable().SetAlias(7, line.string());
        port.SetSerPortName("COM7");
        conn.SetPortName("COM7");
    }
};

TEST_F(PtySession, ConnectReachesLiveDataWithTheControllersMemoryInEveryImage) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    // An empty history gets the day's first record, which the model reads back.
    const TSterownik::Images& im = model.images();
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([&](sim::Bus& b) { return std::memcmp(im.history, b.master().memory().area(5).data(), 512) == 0; });
    }));
    Sim([&](sim::Bus& b) {
        sim::Memory& m = b.master().memory();
        const unsigned row = b.master().identity().mapRowWidth;
        EXPECT_EQ(0, std::memcmp(im.settingsTable, m.area(6).data(), 1024));
        EXPECT_EQ(0, std::memcmp(im.settingValues, m.area(8).data(), 256));
        EXPECT_EQ(0, std::memcmp(im.vehicleBlock, m.area(7).data(), 256));
        EXPECT_EQ(0, std::memcmp(im.history, m.area(5).data(), 512));
        EXPECT_EQ(0, std::memcmp(im.multiplierTable, m.area(11).data(), 512));
        EXPECT_EQ(0, std::memcmp(im.petrolMap, sim::mapImage(m.area(12), row, 0).data(), 1024));
        EXPECT_EQ(0, std::memcmp(im.gasMap, sim::mapImage(m.area(13), row, 0).data(), 1024));
        EXPECT_EQ(0, std::memcmp(im.correctionMap1, sim::mapImage(m.area(10), row, 100).data(), 1024));
        EXPECT_EQ(0, std::memcmp(im.errorBlock, m.errorBlock().data(), 128));
        // The connect procedure's order on the wire.
        std::vector<std::string> texts;
        for (const sim::LoggedRequest& r : b.log()) texts.push_back(r.text);
        const char* const order[] = {"obd module 241", "identify session", "talk", "identify session",
                                     "read area 6 page 0", "read area 8 page 0", "read error block",
                                     "read area 7 page 0", "read area 5 page 0", "read area 12 page 0",
                                     "read area 13 page 0", "read area 10 page 0", "read area 11 page 0",
                                     "live frame code 10"};
        std::size_t at = 0;
        for (const char* step : order) {
            while (at < texts.size() && texts[at].rfind(step, 0) != 0) ++at;
            EXPECT_LT(at, texts.size()) << step;
        }
        return 0;
    });
}

TEST_F(PtySession, LiveFramesComeOnThePollWithTheErrorBlockEveryTwentiethTick) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    model.SetAutoRead(true);
    Sim([](sim::Bus& b) { return b.clearLog(), 0; });
    const int before = Count(ceLiveFrame);
    // Waits for events, not for durations: a loaded machine stretches the
    // ticks but not the count of live requests between two error-block reads.
    ASSERT_TRUE(PumpUntil([&] { return Logged("read error block") >= 4; }, 30000));
    EXPECT_GE(Count(ceLiveFrame) - before, 10);
    std::vector<int> between;
    Sim([&](sim::Bus& b) {
        int live = -1;  // counting starts at the first error-block read
        bool afterTalk = false;
        for (const sim::LoggedRequest& r : b.log()) {
            // A reply late on a loaded machine is asked for again behind a talk
            // request: a retry, not a tick of its own.
            const bool retry = afterTalk;
            afterTalk = r.text == "talk";
            if (retry) continue;
            if (r.text == "read error block") {
                if (live >= 0) between.push_back(live);
                live = 0;
            } else if (live >= 0 && r.text.rfind("live frame", 0) == 0) {
                ++live;
            }
        }
        return 0;
    });
    ASSERT_GE(between.size(), 2u);
    for (int n : between) {
        EXPECT_LE(n, 20);  // one live request a tick at most, the error block every 20th tick
        EXPECT_GE(n, 1);   // and live requests kept going out in between
    }
}

TEST_F(PtySession, ASettingChangeReachesTheControllersMemory) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    model.SetSettingValue(32, 140);
    model.SetSettingValue(32, 150);
    ASSERT_TRUE(PumpUntil([&] { return Sim([](sim::Bus& b) { return b.master().memory().area(8)[32] == 150; }); }));
}

TEST_F(PtySession, AWrongSessionByteRestartsTheConnection) {
    ASSERT_TRUE(ConnectToLive());
    const int started = Count(ceConnectStarted);
    Sim([](sim::Bus& b) { return b.faults().wrongSession = true; });
    ASSERT_TRUE(PumpUntil([&] { return Count(ceConnectStarted) > started; }));
    Sim([](sim::Bus& b) { return b.faults().wrongSession = false; });
    EXPECT_TRUE(PumpUntil([&] { return Live(); }));
}

TEST_F(PtySession, AHangUpAndTheDevicesReturnReconnect) {
    ASSERT_TRUE(ConnectToLive());
    const int started = Count(ceConnectStarted);
    server->hangUp();
    ASSERT_TRUE(PumpUntil([&] { return Count(ceLinkClosed) > 0 || !conn.IsValid(); }));
    ASSERT_TRUE(PlugIn());
    EXPECT_TRUE(PumpUntil([&] { return Count(ceConnectStarted) > started && Live(); }, 30000));
}

TEST_F(PtySession, WithDropsBadSumsAndGarbageLiveDataStillComesAndNoWriteIsLost) {
    Sim([](sim::Bus& b) {
        b.faults().dropAnswers = 2;
        b.faults().badChecksum = 2;
        b.faults().garbage = {0x55, 0x01, 0x02, 0xAA};
        return 0;
    });
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    for (int id : {20, 21, 22}) model.SetSettingValue(id, 1);
    Sim([](sim::Bus& b) {
        b.faults().dropAnswers = 1;
        b.faults().badChecksum = 1;
        b.faults().garbage = {0x55, 0x55, 0x00};
        return 0;
    });
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([](sim::Bus& b) {
            const sim::Bytes& v = b.master().memory().area(8);
            return v[20] == 1 && v[21] == 1 && v[22] == 1;
        });
    }));
    const int frames = Count(ceLiveFrame);
    EXPECT_TRUE(PumpUntil([&] { return Count(ceLiveFrame) > frames + 5; }));
}

}  // namespace

namespace {

TEST_F(PtySession, AnOpenThatFailsAtOnceIsRetriedAtThePortsPaceNotInALoop) {
    // Not a terminal: the driver refuses it at once, every time.
    const fs::path file = dir / "not-a-terminal";
    std::ofstream(file) << "x";
    platform::ComPortTable().SetAlias(7, file.string());
    model.Connect();
    PumpFor(3000);
    // The first open, then at most one re-open a second.
    const int attempts = Count(ceLinkOpening);
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 5);
    // Disconnecting ends the re-opens.
    model.Disconnect();
    PumpFor(200);
    const int after = Count(ceLinkOpening);
    PumpFor(1500);
    EXPECT_EQ(Count(ceLinkOpening), after);
}

}  // namespace

TEST_F(PtySession, AnUploadLeavesTheChosenSectionsOfTheFileInTheControllersMemory) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    PumpFor(300);

    // The file: this controller's images with other values, maps and lock.
    TSterownik::Images& im = model.images();
    std::uint8_t lock[4];
    std::memcpy(lock, im.settingValues + 252, 4);
    im.settingValues[40] = std::uint8_t(im.settingValues[40] + 3);
    std::memset(im.settingValues + 252, 0x5A, 4);
    im.petrolMap[3 * 32 + 7] = 0xA7;
    im.gasMap[2 * 32 + 1] = 0x3C;
    im.correctionMap1[1 * 32 + 2] = 97;
    std::vector<std::uint8_t> values(im.settingValues, im.settingValues + 256);
    std::vector<std::uint8_t> petrol(im.petrolMap, im.petrolMap + 1024), gas(im.gasMap, im.gasMap + 1024),
        correction(im.correctionMap1, im.correctionMap1 + 1024);
    const std::string file = (dir / "upload.wSet").string();
    model.SaveArchive(akSettings, file);
    std::memcpy(im.settingValues + 252, lock, 4);

    // No map chart builds the curve pages' tables here: the controller keeps its own.
    std::vector<std::uint8_t> curvePages;
    Sim([&](sim::Bus& b) { curvePages = b.master().memory().area(9); });

    auto& chosen = model.ArchiveState().uploadSections;
    chosen.fill(1);
    chosen[model::usVehicleBlock] = 0;
    events.clear();
    model.LoadArchive(akSettings, file, true);
    ASSERT_EQ(Count(ceUploadStarted), 1);
    const std::uint32_t writes = model.GetUploadStepCount();
    EXPECT_GE(writes, 5u);  // settings, multipliers, two maps, a correction map
    ASSERT_TRUE(PumpUntil([&] { return model.GetUploadStepsDone() == writes; }));
    PumpFor(500);  // no acknowledgement counts twice
    EXPECT_EQ(model.GetUploadStepsDone(), writes);
    EXPECT_EQ(Count(ceUploadStep), int(writes));
    EXPECT_EQ(Count(ceUploadFailed), 0);

    Sim([&](sim::Bus& b) {
        sim::Memory& m = b.master().memory();
        const unsigned row = b.master().identity().mapRowWidth;
        EXPECT_EQ(0, std::memcmp(m.area(8).data(), values.data(), 252));
        EXPECT_EQ(0, std::memcmp(m.area(8).data() + 252, lock, 4));  // the controller keeps its lock
        EXPECT_EQ(sim::mapImage(m.area(12), row, 0), petrol);
        EXPECT_EQ(sim::mapImage(m.area(13), row, 0), gas);
        EXPECT_EQ(sim::mapImage(m.area(10), row, 100), correction);
        EXPECT_EQ(m.area(9), curvePages);
    });

    // The main window ends the upload; the controller is read again.
    model.FinishSettingsUpload();
    EXPECT_FALSE(model.IsUploadRunning());
    ASSERT_TRUE(PumpUntil([&] { return Live(); }));
    ASSERT_TRUE(PumpUntil([&] { return im.settingValues[40] == values[40]; }));
}

TEST_F(PtySession, AnUploadToAControllerThatFallsSilentEndsWithAnError) {
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    const std::string file = (dir / "silent.wSet").string();
    model.SaveArchive(akSettings, file);
    auto& chosen = model.ArchiveState().uploadSections;
    chosen.fill(0);
    chosen[model::usPetrolMap] = chosen[model::usGasMap] = 1;
    Sim([](sim::Bus& b) { return b.faults().silent = true; });
    events.clear();
    model.LoadArchive(akSettings, file, true);
    ASSERT_EQ(Count(ceUploadStarted), 1);
    // The writes' retries run out (or the connection starts again): the upload ends, it does not hang.
    ASSERT_TRUE(PumpUntil([&] { return Count(ceUploadFailed) == 1; }));
    EXPECT_FALSE(model.IsUploadRunning());
    EXPECT_EQ(Count(ceUploadStep), 0);
}

namespace {

// A whole automatic calibration over the terminal, on real time: the idle
// calibration alone (two 20-second measurements), on an engine whose gas dose
// fits the starting multiplier, so that each adjustment agrees at once.
TEST_F(PtySession, AnIdleCalibrationRunsToSuccessOverTheTerminal) {
    struct Engine {
        PtySession& s;
        std::unique_ptr<sim::IdleEngine> engine;
        // The engine lives under the server's lock, as everything of the bus.
        explicit Engine(PtySession& session) : s(session) {
            s.Sim([&](sim::Bus& b) {
                sim::IdleEngineModel m;
                m.matchingMultiplier = 100;
                engine = std::make_unique<sim::IdleEngine>(b.master(), m);
                return 0;
            });
        }
        ~Engine() {
            s.Sim([&](sim::Bus&) { return engine.reset(), 0; });
        }
    } engine(*this);
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    // The main window stops the calibration on its success.
    struct Window {
        PtySession& s;
        bool success = false;
        void OnEvent(std::int32_t code, void* data, std::int32_t length) {
            s.OnEvent(code, data, length);
            if (code != ceCalibrationSuccess) return;
            success = true;
            s.model.StopCalibration();
        }
        ~Window() {
            using Fixture = session_test::LiveSessionFixture<TSerialPort>;
            s.model.SetEventHandler(TControllerEventHandler(static_cast<Fixture*>(&s), &Fixture::OnEvent));
        }
    } window{*this};
    model.SetEventHandler(TControllerEventHandler(&window, &Window::OnEvent));
    model.StartCalibration(false, false, true, false);
    EXPECT_TRUE(PumpUntil([&] { return Sim([](sim::Bus& b) { return b.master().engine().calibrationMode == 160; }); }));
    ASSERT_TRUE(PumpUntil([&] { return !model.KalibracjaAktywna(); }, 120000));
    EXPECT_TRUE(window.success);
    EXPECT_EQ(Count(ceCalibrationFault), 0);
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([](sim::Bus& b) {
            const sim::EngineState& e = b.master().engine();
            return e.calibrationMode == 0 && e.gasChannelMask == 0xFF && b.master().memory().area(8)[61] == 4;
        });
    }));
    EXPECT_EQ(model.GetTransmission().calibration.faultCode, 0);
}

}  // namespace
