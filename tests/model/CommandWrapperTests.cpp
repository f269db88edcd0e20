// Command wrappers over a recording link: capability checks, the live-only
// rule, the wrappers that decide before sending, and the text helpers.
#include <gtest/gtest.h>

#include <functional>

#include "ModelFakes.h"

namespace {

using model_test::LiveModel;
using model_test::Request;

// setup prepares a new model and check reads one or more capability queries. expected is the
// result the combined check must give.
struct Capability {
    const char* name;
    std::function<void(TSterownik&)> setup;
    std::function<bool(TSterownik&)> check;
    bool expected;
};

// Identify changes only the model type and firmware build in ControllerInfo.
void Identify(TSterownik& m, int modelType, int build) {
    m.ControllerInfo().modelType = modelType;
    m.ControllerInfo().firmwareBuild = build;
}

TEST(CommandWrappers, CapabilityChecksOverIdentificationBuildAndSettings) {
    // Some checks join several queries, so expected constrains each of them. For example, "build
    // 59" expects false from HasModel42Option() || !IsModel42Option(). That means HasModel42Option
    // must be false while IsModel42Option is true.
    const Capability cases[] = {
        {"rail pressure, type 7 with byte 2 = 1", [](TSterownik& m) { Identify(m, 7, 80), m.ControllerInfo().variant = 1; },
         [](TSterownik& m) { return m.HasRailPressure(); }, true},
        {"rail pressure, type 8", [](TSterownik& m) { Identify(m, 8, 80), m.ControllerInfo().variant = 1; },
         [](TSterownik& m) { return m.HasRailPressure(); }, false},
        {"rail pressure emulator, bit 0 of byte 2", [](TSterownik& m) { m.ControllerInfo().variant = 3; },
         [](TSterownik& m) { return m.HasRailPressureEmulator(); }, true},
        {"controller temperature, type 12", [](TSterownik& m) { Identify(m, 12, 80); },
         [](TSterownik& m) { return m.HasControllerTemperature(); }, true},
        {"controller temperature, type 3", [](TSterownik& m) { Identify(m, 3, 80); },
         [](TSterownik& m) { return m.HasControllerTemperature(); }, false},
        {"freeze frames, setting 119 bit 6", [](TSterownik& m) { m.StoreSettingValue(119, 0x40); },
         [](TSterownik& m) { return m.HasFreezeFrames(); }, true},
        {"injector switch-off, setting 118 bit 0", [](TSterownik& m) { m.StoreSettingValue(118, 0x01); },
         [](TSterownik& m) { return m.HasInjectorSwitchOff(); }, true},
        {"obd maps, setting 118 bit 4", [](TSterownik& m) { m.StoreSettingValue(118, 0x10); },
         [](TSterownik& m) { return m.HasObdMaps(); }, true},
        {"obd fuel trims, setting 118 bit 5 only", [](TSterownik& m) { m.StoreSettingValue(118, 0x10); },
         [](TSterownik& m) { return m.HasObdFuelTrims(); }, false},
        {"second bank, setting 118 bit 6", [](TSterownik& m) { m.StoreSettingValue(118, 0x40); },
         [](TSterownik& m) { return m.HasSecondBank(); }, true},
        {"5-bar correction, setting 31 value 4", [](TSterownik& m) { m.StoreSettingValue(31, 4); },
         [](TSterownik& m) { return m.IsPressureCorrection5Bar() && !m.IsPressureTable(); }, true},
        {"channel 3 enabled by the mask", [](TSterownik& m) { m.GetTransmission().channelMask = 0x08; },
         [](TSterownik& m) { return m.IsChannelEnabled(3) && !m.IsChannelEnabled(2); }, true},
        {"injector 5 switched off", [](TSterownik& m) { m.StoreSettingValue(179, 0x20); },
         [](TSterownik& m) { return m.IsInjectorSwitchedOff(5) && !m.IsInjectorSwitchedOff(4); }, true},
        {"injector channel below the count", [](TSterownik& m) { m.ControllerInfo().channels = 6; },
         [](TSterownik& m) { return m.HasInjectorChannel(5) && !m.HasInjectorChannel(6) && !m.HasInjectorChannel(-1); },
         true},
        {"injector bank", [](TSterownik& m) { m.StoreSettingValue(191, 0x04); },
         [](TSterownik& m) { return m.InjectorBank(2) == 2 && m.InjectorBank(1) == 1 && m.HasBank2Injector(); }, true},
        {"no bank-2 injector", [](TSterownik&) {}, [](TSterownik& m) { return m.HasBank2Injector(); }, false},
        {"obd link up, state 13", [](TSterownik& m) { m.GetTransmission().obdLinkState = 13; },
         [](TSterownik& m) { return m.IsObdLinkUp(); }, true},
        {"obd link state 14", [](TSterownik& m) { m.GetTransmission().obdLinkState = 14; },
         [](TSterownik& m) { return m.IsObdLinkUp(); }, false},
        {"model range 12-19, type 19", [](TSterownik& m) { Identify(m, 19, 80); },
         [](TSterownik& m) { return m.IsModelRange12To19(); }, true},
        {"model range 12-19, type 20", [](TSterownik& m) { Identify(m, 20, 80); },
         [](TSterownik& m) { return m.IsModelRange12To19(); }, false},
        {"not model 41, type 41", [](TSterownik& m) { Identify(m, 41, 80); },
         [](TSterownik& m) { return m.IsNotModel41Wrap() || m.IsNotModel41Or42Wrap(); }, false},
        {"not model 41 or 42, type 42", [](TSterownik& m) { Identify(m, 42, 80); },
         [](TSterownik& m) { return m.IsNotModel41() && !m.IsNotModel41Or42() && m.IsModel41Or42(); }, true},
        {"access lock, type 42 build 90", [](TSterownik& m) { Identify(m, 42, 90); },
         [](TSterownik& m) { return m.SupportsAccessLock(); }, true},
        {"access lock, type 42 build 89", [](TSterownik& m) { Identify(m, 42, 89); },
         [](TSterownik& m) { return m.SupportsAccessLock(); }, false},
        {"access lock, type 41 build 90", [](TSterownik& m) { Identify(m, 41, 90); },
         [](TSterownik& m) { return m.SupportsAccessLock(); }, false},
        {"model-42 option, build 60, setting 243 = 0", [](TSterownik& m) { Identify(m, 42, 60); },
         [](TSterownik& m) { return m.HasModel42Option() && !m.IsModel42Option(); }, true},
        {"model-42 option, build 59", [](TSterownik& m) { Identify(m, 42, 59); },
         [](TSterownik& m) { return m.HasModel42Option() || !m.IsModel42Option(); }, false},
        {"model-42 option, setting 243 set", [](TSterownik& m) { Identify(m, 42, 60), m.StoreSettingValue(243, 1); },
         [](TSterownik& m) { return m.HasModel42Option(); }, false},
        {"model-42 option, type 41", [](TSterownik& m) { Identify(m, 41, 60); },
         [](TSterownik& m) { return m.IsModel42Option(); }, false},
        // The switch type: the table's default while its flag bits 0 and 1 are clear, else the value.
        {"digital panel from the table default", [](TSterownik& m) {
             // Each settings-table entry is 4 bytes, so setting 112's entry starts at byte 448.
             // Byte 448 holds the default 3 and byte 449 the flags. With flags 0, the stored value
             // 1 is ignored.
             m.images().settingsTable[112 * 4] = 3;
             m.images().settingsTable[112 * 4 + 1] = 0;
             m.images().settingValues[112] = 1;
         },
         [](TSterownik& m) { return m.HasDigitalSwitchPanel() && !m.HasClassicSwitchPanel(); }, true},
        {"classic panel from the value once flagged", [](TSterownik& m) {
             // A flag byte of 0x02 sets bit 1, so the stored value 2 decides instead of the
             // default 3.
             m.images().settingsTable[112 * 4] = 3;
             m.images().settingsTable[112 * 4 + 1] = 0x02;
             m.images().settingValues[112] = 2;
         },
         [](TSterownik& m) { return m.HasClassicSwitchPanel(); }, true},
        {"obd extension without source", [](TSterownik& m) { Identify(m, 7, 200); },
         [](TSterownik& m) { return m.HasObdExtension(); }, false},
        {"obd extension, own OBD build 66", [](TSterownik& m) { Identify(m, 7, 66), m.SetObdSource(1); },
         [](TSterownik& m) { return m.HasObdExtension(); }, true},
        {"obd extension, own OBD build 65", [](TSterownik& m) { Identify(m, 7, 65), m.SetObdSource(1); },
         [](TSterownik& m) { return m.HasObdExtension(); }, false},
        {"obd extension, module version 16", [](TSterownik& m) { m.SetObdSource(2), m.images().obdModuleInfo[12] = 16, m.FormatObdModuleInfo(); },
         [](TSterownik& m) { return m.HasObdExtension() && m.ObdErrorSlots() == 16; }, true},
        {"obd extension, module version 15", [](TSterownik& m) { m.SetObdSource(2), m.images().obdModuleInfo[12] = 15, m.FormatObdModuleInfo(); },
         [](TSterownik& m) { return m.HasObdExtension(); }, false},
        {"error slots, module version 11", [](TSterownik& m) { m.SetObdSource(2), m.images().obdModuleInfo[12] = 11, m.FormatObdModuleInfo(); },
         [](TSterownik& m) { return m.ObdErrorSlots() == 8; }, true},
        {"error slots, own OBD", [](TSterownik& m) { m.SetObdSource(1), m.images().obdModuleInfo[12] = 20, m.FormatObdModuleInfo(); },
         [](TSterownik& m) { return m.ObdErrorSlots() == 8; }, true},
    };
    // Every case gets a new LiveModel with its own recording link.
    for (const Capability& c : cases) {
        LiveModel live;
        c.setup(live.model);
        EXPECT_EQ(c.check(live.model), c.expected) << c.name;
        // The check must only read the model: any request on the link fails the case.
        EXPECT_TRUE(live.link.requests.empty()) << c.name << ": a check sent something";
    }
}

// With liveData at 0, each wrapper below must return false and queue nothing on the link.
TEST(CommandWrappers, LiveOnlyWrappersSendNothingWithoutLiveData) {
    LiveModel live;
    live.model.GetTransmission().liveData = 0;
    TSterownik& m = live.model;
    const std::function<bool()> calls[] = {
        [&] { return m.WritePetrolMap(); },       [&] { return m.WriteGasMap(); },
        [&] { return m.WriteObdGasMap2(); },      [&] { return m.WriteCorrectionMap1(0, 10); },
        [&] { return m.WriteCorrectionMap2(0, 10); }, [&] { return m.WriteCorrectionMaps(0, 10); },
        [&] { return m.WriteMultiplierTable(); }, [&] { return m.WriteCurveTable(0); },
        [&] { return m.WriteSettings(1, 2); },    [&] { return m.SetMultiplierTable(90); },
        [&] { return m.ReadArea9Page(2); },       [&] { return m.RequestSwitchToPetrol(); },
    };
    for (const auto& call : calls) EXPECT_FALSE(call());
    EXPECT_TRUE(live.link.requests.empty());
    // Refused whole: a copy between the banks, the multiplier table's fill and the upload's curve pages change
    // no image either.
    m.images().correctionMap1[7] = 42;
    m.images().curveWorkPage[3] = 17;
    EXPECT_FALSE(m.CopyCorrectionMap1To2());
    EXPECT_FALSE(m.WriteCurvePage1());
    EXPECT_NE(m.images().correctionMap2[7], 42);
    // This checks that the refused SetMultiplierTable(90) in the list above did not store 90 at
    // index 0.
    EXPECT_NE(m.images().multiplierTable[0], 90);
    EXPECT_NE(m.images().curvePages[1][3], 17);
    EXPECT_TRUE(live.link.requests.empty());
}

// Builds below 54 refuse with ceNeedsNewerFirmware. At build 54, petrol work mode with bit 1 of
// setting 113 set refuses with ceSwitchTestNeedsGas. Gas mode, or bit 0 alone, sends command 25.
TEST(CommandWrappers, SwitchTestNeedsItsFirmwareAndGas) {
    struct Case {
        int build;
        int workMode;
        int setting113;
        std::int32_t event;  // 0: the command goes out
    } cases[] = {
        {53, wmGas, 0, ceNeedsNewerFirmware},
        {54, wmPetrol, 0x02, ceSwitchTestNeedsGas},
        {54, wmGas, 0x02, 0},
        {54, wmPetrol, 0x01, 0},
    };
    for (const Case& c : cases) {
        LiveModel live;
        Identify(live.model, 7, c.build);
        live.model.GetTransmission().workMode = c.workMode;
        live.model.StoreSettingValue(113, c.setting113);
        EXPECT_EQ(live.model.SwitchTest(), c.event == 0);
        // A refusal must raise exactly its one event and send nothing; success sends exactly one
        // request.
        if (c.event) {
            EXPECT_EQ(live.events.codes, std::vector<std::int32_t>{c.event});
            EXPECT_TRUE(live.link.requests.empty());
        } else {
            ASSERT_EQ(live.link.requests.size(), 1u);
            EXPECT_EQ(live.link.requests[0].code, 25);
        }
    }
}

// Setting 125 picks how a channel maps to mask bits. Mode 0 toggles the channel's own bit: channel
// 2 off turns 0x0F into 0x0B. Mode 1 with six cylinders toggles every second bit from the
// channel's parity: channel 3 on sets bits 1, 3 and 5. Mode 2 sets or clears all eight bits.
TEST(CommandWrappers, InjectorChannelMaskByChannelMode) {
    struct Case {
        int mode, cylinders, channel;
        bool on;
        std::uint32_t before, after;
    } cases[] = {
        {0, 4, 2, false, 0x0F, 0x0B},
        {0, 4, 5, true, 0x00, 0x20},
        {1, 6, 3, true, 0x00, 0x2A},   // bits 1, 3, 5 on, 0, 2, 4 as they were
        {1, 6, 3, true, 0x15, 0x3F},
        {1, 6, 2, false, 0x3F, 0x2A},  // bits 0, 2, 4 off
        {2, 4, 1, true, 0x00, 0xFF},
        {2, 4, 1, false, 0xFF, 0x00},
        {7, 4, 1, true, 0xFF, 0x00},   // an unknown mode sends 0
    };
    // Each case must return true, send one code-2 request carrying the new mask byte, and store
    // that mask in channelMask. This holds even for unknown mode 7, which sends 0.
    for (const Case& c : cases) {
        LiveModel live;
        live.model.StoreSettingValue(125, c.mode);
        live.model.StoreSettingValue(1, c.cylinders);
        live.model.GetTransmission().channelMask = c.before;
        EXPECT_TRUE(live.model.SetInjectorChannel(c.channel, c.on));
        ASSERT_EQ(live.link.requests.size(), 1u);
        EXPECT_EQ(live.link.requests[0].code, 2);
        EXPECT_EQ(live.link.requests[0].data, std::vector<std::uint8_t>{std::uint8_t(c.after)})
            << "mode " << c.mode << " channel " << c.channel;
        EXPECT_EQ(live.model.GetTransmission().channelMask, c.after);
    }
}

// Unlike RecordedMessages, Warning keeps the caption as a "caption: text" prefix, so a test can
// check it. WarningYesNo always answers no.
struct MessageRecorder : model::MessageBoxes {
    void Warning(const std::string& text, const std::string& caption) override { shown.push_back(caption + ": " + text); }
    void Plain(const std::string& text) override { shown.push_back(text); }
    bool WarningYesNo(const std::string&, const std::string&) override { return false; }
    std::vector<std::string> shown;
};

// While live parameter 1 is nonzero, the prompt shows one captioned warning, returns false and
// sends nothing. At 0 it returns true and sends code 20.
TEST(CommandWrappers, TightnessPromptWarnsWhileTheEngineRuns) {
    LiveModel live;
    MessageRecorder boxes;
    model::Services services;
    services.messages = &boxes;
    live.model.SetServices(services);
    live.model.GetLiveParameter(1).value = 850;
    EXPECT_FALSE(live.model.TightnessTestPrompt("Stop the engine"));
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"HALVANE System: Stop the engine"});
    EXPECT_TRUE(live.link.requests.empty());
    live.model.GetLiveParameter(1).value = 0;
    EXPECT_TRUE(live.model.TightnessTestPrompt("Stop the engine"));
    ASSERT_EQ(live.link.requests.size(), 1u);
    EXPECT_EQ(live.link.requests[0].code, 20);
}

// hold keeps the two map reads queued in the fake link. ResetController must clear that queue
// exactly once, so SendAll then delivers only the reset's two requests. The first is class 4, code
// 5, with 0 retries; the second is class 0 with 11 retries. Without a Transport, ResetController
// returns false.
TEST(CommandWrappers, ResetClearsTheQueueAndAsksForTheIdentification) {
    LiveModel live;
    live.link.hold = true;
    live.model.ReadPetrolMap();
    live.model.ReadGasMap();
    EXPECT_TRUE(live.model.ResetController());
    EXPECT_EQ(live.link.clears, 1);
    live.link.SendAll();
    ASSERT_EQ(live.link.requests.size(), 2u);
    EXPECT_EQ(live.link.requests[0].requestClass, 4);
    EXPECT_EQ(live.link.requests[0].code, 5);
    EXPECT_EQ(live.link.requests[0].retries, 0u);
    EXPECT_EQ(live.link.requests[1].requestClass, 0);
    EXPECT_EQ(live.link.requests[1].retries, 11u);
    live.model.Transport = nullptr;
    EXPECT_FALSE(live.model.ResetController());
}

TEST(CommandWrappers, ModelOptionsAndTexts) {
    LiveModel live;
    TSterownik& m = live.model;
    // Starting from 0x0A, turning on both requests gives 0x6A. Turning the gas level off and
    // adding 0x05 gives 0x2F, and InitLiveRequestCode then yields 0x2A.
    m.SetLiveRequestCode(0x0A);
    m.SetGasLevelRequest(true);
    m.SetCalibrationDataRequest(true);
    EXPECT_EQ(m.LiveRequestCode(), 0x6A);
    m.SetGasLevelRequest(false);
    m.SetLiveRequestCode(std::uint8_t(m.LiveRequestCode() | 0x05));
    m.InitLiveRequestCode();
    EXPECT_EQ(m.LiveRequestCode(), 0x2A);
    m.SetLogLiveTransmission(false);
    m.SetLogRxSpeed(true);
    // With live-transmission logging off and receive-speed logging on, traffic reads 2.
    EXPECT_EQ(m.LogOptions().traffic, 2u);
    // The hex digits are shown as one, two and two characters: 0x20814 becomes "2.08.14". For
    // 0xFFF12345 the leading FFF does not show.
    EXPECT_EQ(TSterownik::FormatVersionTextOf(0x20814), "2.08.14");
    EXPECT_EQ(TSterownik::FormatVersionTextOf(0xFFF12345), "1.23.45");
    EXPECT_EQ(TSterownik::FormatVersionText(), "2.08.14");
    EXPECT_TRUE(live.link.requests.empty());
}

// Source 0 refuses and sends nothing. Source 1 sends class 2 and source 2 sends class 6, both at
// offset 200. Both store 7 in setting 200, but only source 2 also writes obdModuleSettings[200].
TEST(CommandWrappers, RawSettingFollowsTheObdSource) {
    for (int source : {0, 1, 2}) {
        LiveModel live;
        live.model.SetObdSource(source);
        EXPECT_EQ(live.model.WriteRawSetting(200, 7), source != 0);
        if (source == 0) {
            EXPECT_TRUE(live.link.requests.empty());
            continue;
        }
        ASSERT_EQ(live.link.requests.size(), 1u);
        EXPECT_EQ(live.link.requests[0].requestClass, source == 1 ? 2 : 6);
        EXPECT_EQ(live.link.requests[0].offset, 200u);
        EXPECT_EQ(live.model.GetSetting(200).value, 7);
        EXPECT_EQ(live.model.images().obdModuleSettings[200], source == 2 ? 7 : 0);
    }
}

}  // namespace
