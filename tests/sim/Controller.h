#pragma once
// A simulated gas controller, master or slave: its identification, memory,
// engine and the handlers of the format-1 requests addressed to it.
#include "sim/Answer.h"
#include "sim/EngineState.h"
#include "sim/Identity.h"
#include "sim/Loader.h"
#include "sim/Memory.h"

namespace sim {

class Controller {
public:
    enum class Role : std::uint8_t { Master = 1, Slave = 2 };

    Controller(Role role, Identity identity);

    // Routes a request to the handler of its context and message; false when
    // this controller does not answer such requests at all.
    bool handle(const Request& request, Answer& answer);
    // Adds or replaces the handler of context c, messages first..last.
    void on(unsigned context, unsigned first, unsigned last, HandlerTable::Handler handler);
    // Moves timed state (a fuel switch under way) on to this time.
    void advance(Micros now);
    // Switches fuel as the commands do: to gas through "switching over".
    void startSwitch(WorkMode target, Micros now);

    Role role() const { return role_; }
    Identity& identity() { return identity_; }
    Memory& memory() { return memory_; }
    EngineState& engine() { return engine_; }
    std::uint8_t session() const { return session_; }
    bool silenced() const { return silenced_; }
    // The working-time lock code last presented (message 243), unmasked.
    const Bytes& lastLockCode() const { return lockCode_; }
    // The working-time lock: marker 0xAA in setting 252, the code in 253-255.
    static constexpr unsigned kSettingValuesArea = 8, kLockMarkerSetting = 252;
    static constexpr std::uint8_t kLockMarker = 0xAA;
    bool locked() const;
    // How long the switch from petrol to gas takes (through "switching over").
    Micros switchOverTime = 500'000;
    // Called with the engine and the time before every live frame is built,
    // so a test (or the demo program) scripts readings over time.
    std::function<void(EngineState&, Micros)> engineScript;

    // Error block helpers: code 0-26 (except the injector codes 19-21, which
    // take a channel 1-8), active bit and occurrence counter.
    void setError(unsigned code, bool active, std::uint8_t counter);
    void setInjectorError(unsigned code, unsigned channel, bool active, std::uint8_t counter);

    // The bootloader: entered by a reset (command 5) when the identification is
    // asked next, left by the restart after
    // an upload (command 12) unless a block was refused. It keeps the program
    // blocks (class 2, code 255) it receives.
    LoaderState& loader() { return loader_; }
    // Brings the controller into its loader or back to its program at once, as a power cycle does (a
    // controller left in its loader by a broken upload): nothing said to the one before holds for the
    // other, neither a silence nor the session.
    void restartInLoader(bool inLoader);

    // The reply form of this controller for a request: same context and message.
    void reply(Answer& answer, const Request& request, ByteView data) const;
    void replyAs(Answer& answer, unsigned context, std::uint8_t message, ByteView data) const;

private:
    void registerHandlers();
    // Each handler serves one message kind.
    void onIdentify(const Request& r, Answer& a);
    void onErrorBlock(const Request& r, Answer& a);
    void onReadPage(const Request& r, Answer& a);
    void onSilence(const Request& r, Answer& a);
    void onTalk(const Request& r, Answer& a);
    void onLockCode(const Request& r, Answer& a);
    void onWrite(const Request& r, Answer& a);
    void onLiveFrame(const Request& r, Answer& a);
    void onCommand(const Request& r, Answer& a);
    // The bootloader's handlers (ControllerLoader.cpp).
    void registerLoaderHandlers();
    void onLoaderBlock(const Request& r, Answer& a);

    Role role_;
    Identity identity_;
    Memory memory_;
    EngineState engine_;
    HandlerTable handlers_{8 * 256};
    HandlerTable loaderHandlers_{8 * 256};
    LoaderState loader_;
    std::uint8_t session_ = 0;
    bool silenced_ = false;
    Bytes lockCode_;
    bool gasPending_ = false;
    Micros gasAt_ = 0;
};

}  // namespace sim
