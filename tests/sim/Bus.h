#pragma once
// The simulator core: the controller's bus as one byte-stream device. Bytes
// from the PC go in with their arrival time; the answers of the master, the
// slave, the OBD module and the switch panel come out with the time at which
// each byte is on the line. Transport-free: the in-process link and the
// pseudo-terminal server drive it.
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "sim/Controller.h"
#include "sim/Faults.h"
#include "sim/ObdModule.h"
#include "sim/ObdVehicle.h"
#include "sim/RequestReader.h"
#include "sim/SwitchPanel.h"

namespace sim {

// 19200 baud, 8 data bits, odd parity, one stop bit: 11 bits a byte.
constexpr Micros kBytePeriod19200 = 573;
// The OBD module follows the controller's frames with its live values; once
// the PC has asked for its information and then leaves the line quiet this
// long (it polls no controller), the module sends them by itself, once every
// period, as a scanner alone on the line does.
constexpr Micros kObdModuleAloneAfter = 1'000'000, kObdModuleAlonePeriod = 1'000'000;

struct BusConfig {
    Identity master;
    std::optional<Identity> slave;     // a second controller on the bus
    bool obdModule = true;
    std::optional<PanelKind> panel = PanelKind::Rgb;
    Micros responseDelay = 2'000;      // from a request's last byte to its answer
    Micros bytePeriod = 0;             // 0 unpaced, kBytePeriod19200 paced
    Micros staleAfter = 50'000;        // a partial request is given up after this quiet time
    std::uint32_t seed = 1;            // frame keys
    std::size_t logLimit = 100'000;    // oldest log entries go beyond this
};

class Bus {
public:
    explicit Bus(BusConfig config = {});

    // Bytes from the PC, their last one arriving at 'now'.
    void receive(ByteView bytes, Micros now);
    // Every byte on the line at or before 'now', in order.
    Bytes take(Micros now);
    // The next time at which take() has bytes or a partial request expires.
    std::optional<Micros> nextEvent() const;

    void hangUp();
    bool hungUp() const { return hungUp_; }
    // The same devices, as they were left, on a line plugged in again.
    void reconnect() {
        hungUp_ = false;
        line_.clear();
    }
    void setBytePeriod(Micros period) { config_.bytePeriod = period; }

    Faults& faults() { return faults_; }
    const std::deque<LoggedRequest>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Called for every request as it is logged (the program prints them).
    void setObserver(std::function<void(const LoggedRequest&)> observer) { observer_ = std::move(observer); }

    Controller& master() { return *master_; }
    Controller* slave() { return slave_.get(); }
    ObdModule* obdModule() { return obd_.get(); }
    // The car behind the OBD module and the controllers' built-in OBD.
    ObdVehicle& obdVehicle() { return vehicle_; }
    SwitchPanel* panel() { return panel_.get(); }
    // Another panel of this kind plugged in behind the controllers, fresh from the factory.
    SwitchPanel& replacePanel(PanelKind kind) {
        panel_ = std::make_unique<SwitchPanel>(kind);
        return *panel_;
    }

private:
    void process(const RawFrame& raw, Micros now);
    // When the OBD module next sends its live values by itself, if it does.
    std::optional<Micros> obdModuleAloneAt() const;
    void sendObdModuleAlone(Micros now);
    void sendObdModuleValues(Answer& answer);
    bool route(Request& request, Answer& answer);
    void addFollowUps(Answer& answer);
    void shortenFrames(std::vector<Bytes>& frames, int format);
    void applyFrameFaults(std::vector<Bytes>& frames, int format);
    void send(const std::vector<Bytes>& frames, int format, Micros now);
    void schedule(ByteView bytes, Micros earliest);
    void expire(Micros now);

    BusConfig config_;
    KeySource keys_;
    std::unique_ptr<Controller> master_, slave_;
    std::unique_ptr<ObdModule> obd_;
    ObdVehicle vehicle_;
    std::unique_ptr<SwitchPanel> panel_;
    RequestReader reader_;
    Faults faults_;
    std::deque<LoggedRequest> log_;
    std::function<void(const LoggedRequest&)> observer_;
    std::deque<std::pair<Micros, std::uint8_t>> line_;
    Micros lineFreeAt_ = 0;
    bool hungUp_ = false;
    bool obdModuleAsked_ = false;  // the PC asked for the module's information
    Micros obdModuleAloneAt_ = 0;
};

}  // namespace sim
