// OBD end to end: the real model, transport and COM port against the
// simulated controller, OBD module and car behind a pseudo-terminal paced at
// 19200 baud: supported PIDs, the selection, live values on the poll, trouble
// codes read and erased, and the auto-erase list, through the OBD module and
// through the controller's built-in OBD.
#include "link/SerialPort.h"
#include "session/PtySessionFixture.h"

namespace {

constexpr int kModulePresence = 6;  // the identification's flag of an OBD module that answered

struct ObdSession : session_test::PtySessionFixture<TSerialPort> {
    ObdSession() {
        platform::ComPortTable().SetAlias(8, line.string());
        port.SetSerPortName("COM8");
        conn.SetPortName("COM8");
    }
    // Waits for one more notification of this code.
    bool Next(std::int32_t code) {
        const int before = Count(code);
        return PumpUntil([&] { return Count(code) > before; });
    }
    TPidObd Pid(int pid) {
        TPidObd p;
        model.GetPid(pid, p);
        return p;
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> out;
        for (const TBladObd& c : model.GetObdErrors()) out.push_back(std::to_string(c.kind) + " " + c.code);
        return out;
    }
    // The identification asks the OBD module once, with a short time-out; on a busy machine the answer comes
    // too late and the module counts as absent. Then the module is asked again until it answers and the source
    // is set from both presence flags, as the identification sets it.
    void SettleModulePresence() {
        if (model.GetObdHandling().source == osBoth) return;
        for (int attempt = 0; attempt < 10 && !model.Presence(kModulePresence); ++attempt) {
            model.RequestObdModuleInfo();
            PumpUntil([&] { return model.Presence(kModulePresence); }, 3000);
        }
        ASSERT_TRUE(model.Presence(kModulePresence)) << "the OBD module never answered";
        model.SetObdSource(osBoth);
    }
    // The car: PIDs with values, codes of every kind.
    void SetUpCar(sim::ObdVehicle& car) {
        car.required = {0x0C};
        car.values = {{0x0C, {0x1A, 0xF8}}, {0x05, {0x5A}}, {0x0D, {0x32}}, {0x03, {0x02, 0x00}}};
        car.stored = {{0x03, 0x01}};
        car.pending = {{0x04, 0x20}};
        car.permanent = {{0xC1, 0x00}};
    }
    // Supported PIDs, a selection, live values, codes read and erased.
    void ReadTheCar(int requestClass) {
        ASSERT_TRUE(model.ObdReadPidList());
        ASSERT_TRUE(Next(ceObdPidsSupported));
        EXPECT_TRUE(Pid(0x0C).supported && Pid(0x05).supported && Pid(0x21).supported);
        EXPECT_FALSE(Pid(0x02).supported);
        EXPECT_EQ(model.GetObdHandling().text, "$18DAF110");

        // The selection as the car has it, then the PID-selection window's change of it: the count of the first
        // list, then the PIDs.
        ASSERT_TRUE(model.ObdReadPidSelection());
        ASSERT_TRUE(Next(ceObdPidsSelected));
        ASSERT_TRUE(model.ObdSelectPids({0x00, 0x05, 0x0D}));
        // The acknowledgement asks for the selection, whose reply marks the PIDs.
        ASSERT_TRUE(PumpUntil([&] { return Pid(0x05).selected && Pid(0x0D).selected; }));
        EXPECT_TRUE(Pid(0x0C).required);
        EXPECT_FALSE(Pid(0x0C).selected || Pid(0x05).required);
        EXPECT_EQ(Sim([](sim::Bus& b) { return b.obdVehicle().selected; }), (std::vector<std::uint8_t>{0x05, 0x0D}));

        // The poll brings the values of the required and the selected PIDs.
        ASSERT_TRUE(PumpUntil([&] { return Pid(0x05).value[0] == 50 && Pid(0x0D).value[0] == 0x32; }));
        EXPECT_EQ(Pid(0x0C).value[0], 1726);
        EXPECT_EQ(model.GetTransmission().obdLinkState, 12);
        EXPECT_EQ(model.GetTransmission().obdProtocol, 6);
        Sim([](sim::Bus& b) { return b.obdVehicle().values[0x0C] = {0x9C, 0x40}; });  // 10000 rpm
        EXPECT_TRUE(PumpUntil([&] { return Pid(0x0C).value[0] == 10000; }));

        ASSERT_TRUE(model.ObdReadCurrentErrors());
        ASSERT_TRUE(Next(ceObdPermanentCodes));
        EXPECT_EQ(Codes(), (std::vector<std::string>{"47 P0301", "48 P0420", "49 U0100"}));
        model.LoadTroubleCodeTexts(0);
        EXPECT_EQ(model.TroubleCodeText("P0420"), "Catalyst system efficiency below threshold, bank 1");

        ASSERT_TRUE(model.ObdClearErrors());
        ASSERT_TRUE(Next(ceObdPermanentCodes));
        EXPECT_EQ(Codes(), (std::vector<std::string>{"49 U0100"}));  // the car keeps its permanent code
        EXPECT_EQ(Sim([](sim::Bus& b) { return b.obdVehicle().erasures; }), 1u);
        EXPECT_EQ(Logged(requestClass == 5 ? "obd 4" : "obd module 4 arg 0"), 1);
    }
};

TEST_F(ObdSession, ThroughTheObdModule) {
    Sim([&](sim::Bus& b) {
        b.master().identity().variant &= ~2;  // no built-in OBD: the module is the source
        b.obdModule()->settings[192] = 1;     // OBD protocol: automatic
        SetUpCar(b.obdVehicle());
        return 0;
    });
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    ASSERT_EQ(model.GetObdHandling().source, osModule);
    // What the main window does once the connection is set up.
    ASSERT_TRUE(model.ObdRefresh());
    ASSERT_TRUE(Next(ceObdSettingsRead));
    EXPECT_EQ(model.GetSetting(192).value, 1);
    EXPECT_EQ(model.ObdErrorSlots(), 16);
    ReadTheCar(6);
    EXPECT_GT(model.ObdScannerIndex(), 0u);

    // The auto-erase list lands in the module's settings, slot by slot.
    bool eraseAll = false;
    model.SaveObdErrorList(eraseAll, false, {"P0301", "P0420"});
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([](sim::Bus& b) { return b.obdModule()->settings[216] == 0x01 && b.obdModule()->settings[219] == 0x04; });
    }));
    EXPECT_EQ(Sim([](sim::Bus& b) { return b.obdModule()->settings[218]; }), 0x20);
    eraseAll = true;
    model.SaveObdErrorList(eraseAll, false, {"P0301"});
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([](sim::Bus& b) { return b.obdModule()->settings[216] == 0xFF && b.obdModule()->settings[218] == 0x01; });
    }));
    model.ClearObdErrorList();
    ASSERT_TRUE(Next(ceObdSettingsRead));
    EXPECT_EQ(model.images().obdModuleSettings[216], 0);
    EXPECT_EQ(Sim([](sim::Bus& b) { return b.obdModule()->settings[218]; }), 0);
}

TEST_F(ObdSession, ThroughTheControllersBuiltInObd) {
    Sim([&](sim::Bus& b) {
        b.master().memory().area(8)[192] = 1;  // OBD protocol: automatic
        b.obdVehicle().pluggedToController = true;
        SetUpCar(b.obdVehicle());
        return 0;
    });
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    ASSERT_NO_FATAL_FAILURE(SettleModulePresence());
    // Both the controller's OBD and the module answered: nothing OBD goes out
    // until the installer chooses.
    ASSERT_EQ(model.GetObdHandling().source, osBoth);
    EXPECT_FALSE(model.ObdReadPidList());
    model.SetObdSource(osController);
    model.MarkObdPending();
    // The link comes up in the live frames: the model reads the OBD data again.
    ASSERT_TRUE(PumpUntil([&] { return !model.IsObdPending() && Logged("obd 135") > 0; }));
    ReadTheCar(5);

    bool eraseAll = false;
    model.SaveObdErrorList(eraseAll, false, {"P0301", "U3FFF", "P0420"});
    EXPECT_TRUE(eraseAll);
    ASSERT_TRUE(PumpUntil([&] {
        return Sim([](sim::Bus& b) {
            const auto& v = b.master().memory().area(8);
            return v[216] == 0xFF && v[217] == 0xFF && v[218] == 0x01 && v[219] == 0x03 && v[220] == 0x20;
        });
    }));
    model.ClearObdErrorList();
    ASSERT_TRUE(PumpUntil([&] { return Sim([](sim::Bus& b) { return b.master().memory().area(8)[216] == 0; }); }));
    ASSERT_TRUE(Next(ceSettingsRead));
    EXPECT_EQ(model.GetSetting(216).value, 0);
}

}  // namespace
