#pragma once
// A simulated OBD module on the controller's bus (format 1, device type 4,
// context 6): its information and the live OBD values it sends after the
// master's replies that announce them.
#include <string>

#include "sim/Answer.h"
#include "sim/Loader.h"

namespace sim {

class ObdModule {
public:
    static constexpr std::uint8_t kDeviceByte = 0x8C;  // type 4, context 6
    static constexpr std::uint8_t kLiveValues = 129;
    static constexpr std::uint8_t kInformation = 241;

    ObdModule();

    bool handle(const Request& request, Answer& answer);
    void on(unsigned first, unsigned last, HandlerTable::Handler handler);
    // The live OBD values frame (message 129); its block says whether a
    // controller is connected to the module.
    void sendLiveValues(Answer& answer, bool controllerConnected) const;

    bool bootloader = false;
    std::uint8_t versionMajor = 1, versionMinor = 16, build = 20;
    std::string serial = "SIM-OBD-0001";
    // The OBD block of the live values: link state and protocol, error bits,
    // mode and values flag, two numbers, then PID entries (the bus takes it
    // from the car before each send).
    Bytes liveBlock{0xC6, 0x00, 0x00, 0x00, 0x00};
    Bytes settings = Bytes(255, 0);
    std::uint8_t session() const { return session_; }
    // The loader: command 240 enters it, 243 leaves it; it keeps the pages
    // (message 242) it receives.
    LoaderState loader;

private:
    Bytes information() const;
    void registerLoaderHandlers();  // ObdModuleLoader.cpp

    HandlerTable handlers_{256};
    std::uint8_t session_ = 0;
};

}  // namespace sim
