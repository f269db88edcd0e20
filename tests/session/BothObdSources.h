#pragma once
// Both OBD sources on the simulated bus, each with OBD settings of its own: the controller holds ECU address 5A
// (setting 200) and user PIDs 11 22 33 44 (208-211), the module 6B and 55 66 77 88, both on protocol 4 (192) with a
// user-set ECU (199), each with its own erase counter (194). A test picks a source as the installer does and checks
// each device's bytes 192-239: what one device holds must never reach the other.
#include <array>
#include <cstdint>
#include <vector>

#include "session/InProcessFixture.h"

namespace both_sources {

constexpr int kFirstObd = 192, kLastObd = 239;
constexpr int kProtocol = 192, kEraseCounter = 194, kUserEcu = 199, kEcuAddress = 200, kFirstPid = 208;

using ObdBytes = std::vector<std::uint8_t>;  // one device's settings 192-239

inline ObdBytes ObdOf(const std::uint8_t* settings) { return ObdBytes(settings + kFirstObd, settings + kLastObd + 1); }
inline ObdBytes ControllerObd(sim::Bus& bus) { return ObdOf(bus.master().memory().area(8).data()); }
inline ObdBytes ModuleObd(sim::Bus& bus) { return ObdOf(bus.obdModule()->settings.data()); }

inline void Give(std::uint8_t* settings, std::uint8_t address, const std::array<std::uint8_t, 4>& pids,
                 std::uint8_t count) {
    settings[kProtocol] = 4;
    settings[kUserEcu] = 1;
    settings[kEcuAddress] = address;
    for (int i = 0; i < 4; ++i)
        settings[kFirstPid + i] = pids[std::size_t(i)];
    settings[kEraseCounter] = count;
}

inline void SetUp(sim::Bus& bus) {
    Give(bus.master().memory().area(8).data(), 0x5A, {0x11, 0x22, 0x33, 0x44}, 3);
    Give(bus.obdModule()->settings.data(), 0x6B, {0x55, 0x66, 0x77, 0x88}, 7);
}

// The installer's choice in the chooser once both answered, and the chosen source's own settings read. The
// module's settings are read before the choice too (as work state 252 asks for both devices'), so that the model
// holds an image of each device from its answers whatever the source.
inline bool Choose(InProcessSession& t, std::int32_t source) {
    if (!t.RunUntil([&] { return t.model.ObdSource() == osBoth; })) return false;
    if (!t.model.ReadObdModuleSettings()) return false;
    t.Run(1000);
    t.model.ChangeObdSource(source);
    return t.RunUntil([&] { return !t.model.ObdSettingsAwaited(); });
}

// Each device holds the given bytes, and the model's image of each device holds that device's.
inline void ExpectEachHolds(InProcessSession& t, const ObdBytes& controller, const ObdBytes& module) {
    EXPECT_EQ(ControllerObd(t.bus), controller) << "the controller's";
    EXPECT_EQ(ModuleObd(t.bus), module) << "the module's";
    EXPECT_EQ(ObdOf(t.model.images().settingValues), controller) << "the model's image of the controller";
    EXPECT_EQ(ObdOf(t.model.images().obdModuleSettings), module) << "the model's image of the module";
}

inline const char* SourceName(std::int32_t source) { return source == osModule ? "Module" : "Controller"; }

}  // namespace both_sources
