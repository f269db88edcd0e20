// Every controller command and every read and write wrapper against the
// simulated controller, in process on virtual time: the requests as the
// controller received them (class, code, plain data) and, for writes, the
// controller's memory afterwards.
#include <cstring>
#include <functional>

#include "session/InProcessFixture.h"
#include "sim/MapLayout.h"

namespace {

using sim::Bytes;

// Negative, so it can never equal a real byte 0-255; a prefix entry holding it is compared with
// model.SessionByte() at check time, because that byte is only known once the session is live.
constexpr int kSession = -1;  // stands for the session byte in an expected argument

// One expected request: its class (compared with context()), its message code, the leading data
// bytes to compare, and the exact data length. Bytes past the prefix are checked only through the
// length.
struct Wire {
    unsigned context;
    unsigned message;
    std::vector<int> dataPrefix;  // kSession for the session byte
    std::size_t dataSize;
};

// One wrapper under test. The call must return true; the wire entries must appear in this order
// among the requests that follow it; after, if set, inspects the model and controller afterwards;
// read, if set, is issued and answered before the call.
struct Row {
    const char* name;
    std::function<bool(TSterownik&)> call;
    std::vector<Wire> wire;
    std::function<void(TSterownik&, sim::Controller&)> after = {};
    // The read of the image a write writes back, answered before it (a page's own read).
    std::function<bool(TSterownik&)> read = {};
};

// Offset and length as two 16-bit little-endian pairs, as a window write starts its data: Le(100,
// 50) gives {100, 0, 50, 0}, so that write carries 4 + 50 = 54 bytes.
std::vector<int> Le(unsigned offset, unsigned length) {
    return {int(offset & 255), int(offset >> 8), int(length & 255), int(length >> 8)};
}

// Built once on first use; the static keeps the returned reference valid for the whole run.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // Class-4 commands: one argument byte.
        {"channel off", [](TSterownik& m) { return m.SetInjectorChannel(2, false); }, {{4, 2, {0x0B}, 1}}},
        {"clear errors", [](TSterownik& m) { return m.ClearErrors(); }, {{4, 9, {0}, 1}}},
        {"calibration mode", [](TSterownik& m) { return m.SendCalibrationMode(160); }, {{4, 11, {160}, 1}}},
        {"multiplier fill",
         [](TSterownik& m) { return m.SetMultiplierTable(117); },
         {{4, 13, {117}, 1}},
         [](TSterownik& m, sim::Controller& c) {
             // The fill is seen on both sides: the controller's area 11, and the model's own
             // images, up to the table's last entry (511) and settings 65 and 95.
             EXPECT_EQ(c.memory().area(11)[0], 117);
             EXPECT_EQ(m.images().multiplierTable[511], 117);
             EXPECT_EQ(m.images().settingValues[65], 117);
             EXPECT_EQ(m.images().settingValues[95], 117);
         }},
        {"erase rpm correction", [](TSterownik& m) { return m.EraseRpmCorrection(); }, {{4, 16, {100}, 1}}},
        {"beeper test", [](TSterownik& m) { return m.BeeperTest(); }, {{4, 17, {2}, 1}}},
        {"calibration start beep", [](TSterownik& m) { return m.BeepCalibrationStart(); }, {{4, 17, {1}, 1}}},
        {"calibration fault beep", [](TSterownik& m) { return m.BeepCalibrationFault(); }, {{4, 17, {2}, 1}}},
        {"erase history", [](TSterownik& m) { return m.EraseChangeHistory(); }, {{4, 18, {kSession}, 1}}},
        {"tightness test", [](TSterownik& m) { return m.TightnessTest(); }, {{4, 20, {0}, 1}}},
        {"force gas", [](TSterownik& m) { return m.ForceGas(); }, {{4, 24, {1}, 1}}},
        {"force petrol", [](TSterownik& m) { return m.ForcePetrol(); }, {{4, 24, {0}, 1}}},
        {"switch test", [](TSterownik& m) { return m.SwitchTest(); }, {{4, 25, {0}, 1}}},
        {"switch to petrol", [](TSterownik& m) { return m.RequestSwitchToPetrol(); }, {{4, 1, {0}, 1}}},
        {"erase petrol map", [](TSterownik& m) { return m.ErasePetrolMap(); }, {{4, 6, {0}, 1}, {1, 0xC0, {}, 0}}},
        {"erase gas map", [](TSterownik& m) { return m.EraseGasMap(); }, {{4, 7, {0}, 1}, {1, 0xD0, {}, 0}}},
        {"erase obd petrol maps", [](TSterownik& m) { return m.EraseObdPetrolMaps(); }, {{4, 22, {0}, 1}}},
        {"erase obd gas maps", [](TSterownik& m) { return m.EraseObdGasMaps(); }, {{4, 23, {0}, 1}}},
        {"factory settings", [](TSterownik& m) { return m.FactorySettings(); }, {{4, 3, {0}, 1}, {1, 0x80, {}, 0}}},
        // Reads.
        {"error block", [](TSterownik& m) { return m.ReadErrorBlock(); }, {{0, 2, {}, 0}}},
        {"freeze frames",
         [](TSterownik& m) { return m.ReadFreezeFrames(); },
         {{1, 0x10, {}, 0},
          {1, 0x11, {}, 0},
          {1, 0x12, {}, 0},
          {1, 0x13, {}, 0},
          {1, 0x14, {}, 0},
          {1, 0x15, {}, 0},
          {1, 0x16, {}, 0},
          {1, 0x17, {}, 0}}},
        {"history", [](TSterownik& m) { return m.ReadHistory(); }, {{1, 0x50, {}, 0}}},
        {"setting values", [](TSterownik& m) { return m.ReadSettingValues(); }, {{1, 0x80, {}, 0}}},
        {"area 9 page 3", [](TSterownik& m) { return m.ReadArea9Page(3); }, {{1, 0x93, {}, 0}}},
        {"refuel register", [](TSterownik& m) { return m.ReadRefuelRegister(); }, {{1, 0x96, {}, 0}, {1, 0x97, {}, 0}}},
        {"correction map 1", [](TSterownik& m) { return m.ReadCorrectionMap1(); }, {{1, 0xA0, {}, 0}}},
        {"correction map 2", [](TSterownik& m) { return m.ReadCorrectionMap2(); }, {{1, 0x40, {}, 0}}},
        {"multiplier table", [](TSterownik& m) { return m.ReadMultiplierTable(); }, {{1, 0xB0, {}, 0}}},
        {"petrol map", [](TSterownik& m) { return m.ReadPetrolMap(); }, {{1, 0xC0, {}, 0}}},
        {"gas map", [](TSterownik& m) { return m.ReadGasMap(); }, {{1, 0xD0, {}, 0}}},
        {"silent then talk",
         [](TSterownik& m) { return m.ControllerSilent() && m.ControllerTalk(); },
         {{1, 0xF0, {}, 0}, {1, 0xF1, {}, 0}}},
        // Writes (a whole 500-byte map goes as its page, a window with its address).
        {"settings 10-12",
         [](TSterownik& m) {
             // The comma operator runs the three stores in order; the write then sends offset 10
             // and count 3, each as two little-endian bytes, followed by the stored values 3, 4,
             // 5, which gives 7 bytes.
             m.StoreSettingValue(10, 3), m.StoreSettingValue(11, 4), m.StoreSettingValue(12, 5);
             return m.WriteSettings(10, 3);
         },
         {{2, 0x8F, {10, 0, 3, 0, 3, 4, 5}, 7}}},
        {"petrol map",
         [](TSterownik& m) {
             // i * 5 is cut to a byte, so the values wrap and differ across the image. The wire
             // carries 500 bytes, the controller's page, not the 1024-byte image.
             for (int i = 0; i < 1024; ++i)
                 m.images().petrolMap[i] = std::uint8_t(i * 5);
             return m.WritePetrolMap();
         },
         {{2, 0xC0, {}, 500}},
         [](TSterownik& m, sim::Controller& c) {
             // Both sides go through the same layout conversion at the controller's row width, so
             // the check compares map contents and not raw byte positions.
             EXPECT_EQ(sim::mapImage(c.memory().area(12), c.identity().mapRowWidth, 0),
                       sim::mapImage(sim::controllerMap(Bytes(m.images().petrolMap, m.images().petrolMap + 1024),
                                                        c.identity().mapRowWidth),
                                     c.identity().mapRowWidth, 0));
         }},
        {"gas map", [](TSterownik& m) { return m.WriteGasMap(); }, {{2, 0xD0, {}, 500}}},
        {"obd petrol map 1",
         [](TSterownik& m) { return m.WriteObdPetrolMap1(); },
         {{2, 0x30, {}, 500}},
         {},
         [](TSterownik& m) { return m.ReadPage(3, 0); }},
        {"obd gas map 1",
         [](TSterownik& m) { return m.WriteObdGasMap1(); },
         {{2, 0x31, {}, 500}},
         {},
         [](TSterownik& m) { return m.ReadPage(3, 1); }},
        {"obd petrol map 2",
         [](TSterownik& m) { return m.WriteObdPetrolMap2(); },
         {{2, 0x32, {}, 500}},
         {},
         [](TSterownik& m) { return m.ReadPage(3, 2); }},
        {"obd gas map 2",
         [](TSterownik& m) { return m.WriteObdGasMap2(); },
         {{2, 0x33, {}, 500}},
         {},
         [](TSterownik& m) { return m.ReadPage(3, 3); }},
        {"correction map 1 window",
         [](TSterownik& m) {
             // Every byte of the image becomes 121, but only the window at offset 100 with length
             // 50 is sent.
             std::memset(m.images().correctionMap1, 121, 1024);
             return m.WriteCorrectionMap1(100, 50);
         },
         {{2, 0xAF, Le(100, 50), 54}},
         [](TSterownik&, sim::Controller& c) {
             // Bytes 99 and 150, just outside the window, must still hold 100, while 100 through
             // 149 hold 121: only the window reached area 10.
             EXPECT_EQ(c.memory().area(10)[99], 100);
             EXPECT_EQ(c.memory().area(10)[100], 121);
             EXPECT_EQ(c.memory().area(10)[149], 121);
             EXPECT_EQ(c.memory().area(10)[150], 100);
         }},
        {"correction map 2 window",
         [](TSterownik& m) {
             // Window at offset 0 with length 20: 4 address bytes plus 20 data bytes make 24.
             std::memset(m.images().correctionMap2, 99, 1024);
             return m.WriteCorrectionMap2(0, 20);
         },
         {{2, 0x4F, Le(0, 20), 24}},
         [](TSterownik&, sim::Controller& c) { EXPECT_EQ(c.memory().area(4)[19], 99); }},
        {"multiplier table",
         [](TSterownik& m) {
             // The first half holds 0..255 and the second half 0xEE, so any byte of the second
             // half that reached the controller would show.
             for (int i = 0; i < 512; ++i)
                 m.images().multiplierTable[i] = i < 256 ? std::uint8_t(i) : 0xEE;
             return m.WriteMultiplierTable();
         },
         {{2, 0xB0, {0, 1, 2}, 256}},
         [](TSterownik&, sim::Controller& c) {
             // Byte 255 is the last one sent; byte 256 not being 0xEE shows that only the 256-byte
             // first half went out.
             EXPECT_EQ(c.memory().area(11)[255], 255);
             EXPECT_NE(c.memory().area(11)[256], 0xEE);  // the second half is not written
         }},
        {"curve page 1",
         [](TSterownik& m) { return m.WriteCurveTable(1); },
         {{2, 0x91, {}, 256}},
         {},
         [](TSterownik& m) { return m.ReadArea9Page(1); }},
        {"curve page 2 (upload)",
         [](TSterownik& m) { return m.WriteCurvePage2(); },
         {{2, 0x92, {}, 256}},
         {},
         [](TSterownik& m) { return m.ReadArea9Page(2); }},
        {"vehicle block",
         [](TSterownik& m) {
             // Only the make is filled in; the wire check expects the full 256-byte block
             // regardless.
             TInformacjeSamochod car;
             car.make = "Skoda";
             return m.WriteVehicleInfo(car);
         },
         {{2, 0x70, {}, 256}}},
        // Setting helpers.
        {"injector switched off",
         [](TSterownik& m) { return m.SetInjectorSwitchedOff(2, true); },
         {{2, 0x8F, {179, 0, 1, 0, 4}, 5}}},
        {"injector bank 2", [](TSterownik& m) { return m.SetInjectorBank(3, 2); }, {{2, 0x8F, {191, 0, 1, 0, 8}, 5}}},
        {"pressure table",
         [](TSterownik& m) { return m.SetPressureTable(true); },
         {{2, 0x8F, {31, 0, 1, 0}, 5}},
         [](TSterownik& m, sim::Controller& c) {
             // The table flag is bit value 2 of setting 31 on the controller, and the model
             // reports it as set.
             EXPECT_TRUE(m.IsPressureTable());
             EXPECT_EQ(c.memory().area(8)[31] & 2, 2);
         }},
        // Both OBD sources answer here: the controller's own chosen, whose counter is reset.
        {"obd erase counter",
         [](TSterownik& m) {
             // Both sources answer, so the controller's source is picked first; the reset then
             // writes 0 to setting 194, one byte.
             m.SetObdSource(osController);
             return m.ResetObdEraseCounter();
         },
         {{2, 0x8F, {194, 0, 1, 0, 0}, 5}}},
        {"inspection",
         [](TSterownik& m) { return m.SetInspection(true, 0x1234); },
         {{2, 0x8F, {120, 0, 3, 0, 1, 0x34, 0x12}, 7}},
         [](TSterownik& m, sim::Controller& c) {
             // Settings 120-122 get the flag 1 and then 0x1234 low byte first, so 121 holds 0x34.
             EXPECT_EQ(m.GetInspectionDue(), 0x1234);
             EXPECT_EQ(c.memory().area(8)[121], 0x34);
         }},
    };
    return rows;
}

// The requests after 'from' of the log, live polls left out.
std::vector<sim::Request> RequestsSince(const sim::Bus& bus, std::size_t from) {
    // Format-1 class-3 requests are the live polls; they are left out so that they never sit among
    // the requests a row expects.
    std::vector<sim::Request> out;
    for (std::size_t i = from; i < bus.log().size(); ++i) {
        const sim::Request& r = bus.log()[i].request;
        if (r.format == 1 && r.context() == 3) continue;
        out.push_back(r);
    }
    return out;
}

// One pass over every row on a single connection: each row waits for the model to be live again,
// so a row that disturbs the link does not spoil the next.
TEST_F(InProcessSession, EveryCommandReadAndWriteWrapperPutsItsRequestOnTheWire) {
    ASSERT_TRUE(ConnectToLive());
    // The connect procedure's own reads go out first, so they are not taken for a row's requests.
    Run(3000);  // the follow-up reads of the connect procedure
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(RunUntil([&] { return model.IsLive(); }));
        // A write-back needs its page read first; 1500 ms of virtual time lets that read be
        // answered.
        if (row.read) {
            ASSERT_TRUE(row.read(model));
            Run(1500);
        }
        // Taken after the read, so the read's own request is never matched as the row's.
        const std::size_t from = bus.log().size();
        // EXPECT rather than ASSERT: a failing call still has its wire checked.
        EXPECT_TRUE(row.call(model));
        Run(1500);
        // Each expected request in its order among what the controller received
        // (requests of other work may come between them).
        const std::vector<sim::Request> got = RequestsSince(bus, from);
        // An ordered match: at skips unrelated requests and then steps past each match, so two
        // expected entries can never match the same request.
        std::size_t at = 0;
        for (std::size_t i = 0; i < row.wire.size(); ++i, ++at) {
            const Wire& w = row.wire[i];
            while (at < got.size() && !(got[at].context() == w.context && got[at].message == w.message)) ++at;
            ASSERT_LT(at, got.size()) << "request " << i << " not sent";
            const sim::Request& r = got[at];
            EXPECT_FALSE(r.toSlave());
            EXPECT_EQ(r.data.size(), w.dataSize) << i;
            // Compares only bytes that exist; a short request has already failed the length check
            // above.
            for (std::size_t k = 0; k < w.dataPrefix.size() && k < r.data.size(); ++k) {
                const int want = w.dataPrefix[k] == kSession ? model.SessionByte() : w.dataPrefix[k];
                EXPECT_EQ(r.data[k], want) << "request " << i << " byte " << k;
            }
        }
        // Runs after the wire checks, with the controller the bus serves.
        if (row.after) row.after(model, bus.master());
    }
}

// Commands that make the controller start over: the reset asks for the
// identification behind it; the restart after an upload starts connecting again.
TEST_F(InProcessSession, ResetAndRestartStartTheControllerOver) {
    // After the reset the poll timer must be off at once, before any virtual time passes.
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    std::size_t from = bus.log().size();
    ASSERT_TRUE(model.ResetController());
    EXPECT_FALSE(model.PollTimerEnabled());
    Run(1000);
    std::vector<sim::Request> got = RequestsSince(bus, from);
    ASSERT_GE(got.size(), 2u);
    // The reset goes first as class 4 code 5 carrying just the session byte, and the
    // identification request (class 0 code 0) follows it.
    EXPECT_EQ(got[0].context(), 4u);
    EXPECT_EQ(got[0].message, 5);
    EXPECT_EQ(got[0].data, Bytes{std::uint8_t(model.SessionByte())});
    EXPECT_EQ(got[1].context(), 0u);
    EXPECT_EQ(got[1].message, 0);

    // Events are cleared so that the count below sees only the restart's own connect.
    from = bus.log().size();
    events.clear();
    model.RestartAfterUpload();
    EXPECT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
    got = RequestsSince(bus, from);
    ASSERT_FALSE(got.empty());
    // The restart's first request is class 4 code 12, ahead of the new connect.
    EXPECT_EQ(got[0].context(), 4u);
    EXPECT_EQ(got[0].message, 12);
    EXPECT_EQ(Count(ceConnectStarted), 1);
}

}  // namespace
