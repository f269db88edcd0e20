#include "sim/Bus.h"

#include <algorithm>

namespace sim {

namespace {

// Whether a master's frame makes the PC wait for the OBD module's live values
// behind it: the follow-up rules of the frame acceptance, for device type 1.
bool announcesObdFollowUp(ByteView frame) {
    const std::uint8_t device = frame[4], message = frame[5];
    if (f1::typeOf(device) != 1 || f1::secondFlagOf(device)) return false;
    const unsigned p = f1::packetLength(frame);
    const unsigned limit = std::min(device + 256u * message, 513u);
    const bool first = f1::firstFlagOf(device);
    switch (f1::contextOf(device)) {
    case 0:
        if (message == 0) return p < 32;
        if (message == 1) return first && p < 289;
        return p < 513;
    case 3: return !first && p < 522 && p < limit;
    case 6: return first && p < limit;
    default: return p < limit;
    }
}

bool isMasterLiveFrame(ByteView frame) {
    return f1::typeOf(frame[4]) == 1 && !f1::firstFlagOf(frame[4]) && f1::contextOf(frame[4]) == 3 &&
           f1::packetLength(frame) < 522;
}

bool isLiveFrame(ByteView frame) {
    const unsigned type = f1::typeOf(frame[4]);
    return (type == 1 || type == 2) && f1::contextOf(frame[4]) == 3 && frame.size() > 6;
}

}  // namespace

Bus::Bus(BusConfig config)
    : config_(std::move(config)), keys_(config_.seed), reader_(config_.staleAfter) {
    const bool panel = config_.panel.has_value();
    auto fitPanel = [panel](Controller& c) {
        // Setting 112 (switch type) above 2 tells the program that a panel is on the bus.
        c.memory().area(6)[112 * 4] = panel ? 3 : 2;
        c.memory().area(8)[112] = panel ? 3 : 2;
    };
    master_ = std::make_unique<Controller>(Controller::Role::Master, config_.master);
    fitPanel(*master_);
    if (config_.slave) {
        slave_ = std::make_unique<Controller>(Controller::Role::Slave, *config_.slave);
        fitPanel(*slave_);
    }
    if (config_.obdModule) obd_ = std::make_unique<ObdModule>();
    // The car's OBD answers through the module and through every controller with a built-in OBD.
    if (obd_) serveObd(vehicle_, *obd_);
    for (Controller* c : {master_.get(), slave_.get()})
        if (c && (c->identity().variant & 2)) serveObd(vehicle_, *c);
    if (panel) panel_ = std::make_unique<SwitchPanel>(*config_.panel);
}

void Bus::receive(ByteView bytes, Micros now) {
    if (hungUp_) return;
    expire(now);
    sendObdModuleAlone(now);
    reader_.feed(bytes, now);
    while (auto frame = reader_.next()) process(*frame, now);
}

void Bus::expire(Micros now) {
    while (auto at = reader_.nextExpiry()) {
        if (*at > now) break;
        reader_.expire(*at);
        while (auto frame = reader_.next()) process(*frame, *at);
    }
}

Bytes Bus::take(Micros now) {
    expire(now);
    sendObdModuleAlone(now);
    Bytes out;
    while (!line_.empty() && line_.front().first <= now) {
        out.push_back(line_.front().second);
        line_.pop_front();
    }
    return out;
}

std::optional<Micros> Bus::nextEvent() const {
    std::optional<Micros> next = reader_.nextExpiry();
    if (!line_.empty() && (!next || line_.front().first < *next)) next = line_.front().first;
    if (const auto alone = obdModuleAloneAt(); alone && (!next || *alone < *next)) next = alone;
    return next;
}

void Bus::hangUp() {
    hungUp_ = true;
    line_.clear();
    obdModuleAsked_ = false;
}

std::optional<Micros> Bus::obdModuleAloneAt() const {
    if (!obd_ || obd_->bootloader || faults_.obdModuleGone || !obdModuleAsked_ || hungUp_) return std::nullopt;
    return obdModuleAloneAt_;
}

void Bus::sendObdModuleAlone(Micros now) {
    const auto at = obdModuleAloneAt();
    if (!at || *at > now) return;
    // Once, however late the caller came.
    obdModuleAloneAt_ = now + kObdModuleAlonePeriod;
    if (faults_.silent) return;
    Answer values(keys_);
    sendObdModuleValues(values);
    for (const Bytes& frame : values.frames()) schedule(frame, now);
}

void Bus::sendObdModuleValues(Answer& answer) {
    obd_->liveBlock = vehicle_.block();
    // The bus always has its master controller, and the module sees it unless it is gone.
    obd_->sendLiveValues(answer, master_ != nullptr && !faults_.controllersGone);
}

void Bus::process(const RawFrame& raw, Micros now) {
    LoggedRequest entry;
    Request& r = entry.request;
    r.time = now;
    r.format = raw.format;
    r.raw = raw.bytes;
    if (raw.format == 1) {
        r.deviceByte = raw.bytes[4];
        r.message = raw.bytes[5];
        // Only the PC's frames are requests; anything else on the line is not ours.
        if (f1::typeOf(r.deviceByte) != 0) return;
        r.data = f1::plainData(raw.bytes);
    } else {
        r.message = raw.bytes[1];
        r.source = raw.bytes[2];
        r.destination = raw.bytes[3];
        r.data = f2::plainData(raw.bytes);
    }
    entry.text = describe(r);

    if (faults_.garbled && faults_.garbled(r)) return;
    if (faults_.hangUpAfter > 0 && --faults_.hangUpAfter == 0) {
        hangUp();
    } else {
        if (faults_.echo) schedule(raw.bytes, now);
        Answer answer(keys_);
        entry.answered = route(r, answer) && !answer.empty();
        // Taken by its device, this request is the line's last one answered to.
        if (faults_.silentFrom && faults_.silentFrom(r)) {
            faults_.silent = true;
            faults_.silentFrom = nullptr;
        }
        if (entry.answered && !(faults_.answerLost && faults_.answerLost(r))) {
            addFollowUps(answer);
            send(answer.frames(), r.format, now);
        }
        if (r.target == Target::ObdModule && r.message == ObdModule::kInformation && entry.answered)
            obdModuleAsked_ = true;
        obdModuleAloneAt_ = std::max(now, lineFreeAt_) + kObdModuleAloneAfter;
    }
    log_.push_back(std::move(entry));
    if (log_.size() > config_.logLimit) log_.pop_front();
    if (observer_) observer_(log_.back());
}

bool Bus::route(Request& r, Answer& answer) {
    if (r.format == 2) {
        if (r.destination != SwitchPanel::kDevice || !panel_) return false;
        r.target = Target::SwitchPanel;
        return panel_->handle(r, answer);
    }
    const unsigned context = r.context();
    if (context == 6) {
        if (!obd_ || faults_.obdModuleGone) return false;
        r.target = Target::ObdModule;
        return obd_->handle(r, answer);
    }
    if (faults_.controllersGone) return false;
    // Silence and talk concern every controller on the bus.
    if (context == 1 && (r.message == 0xF0 || r.message == 0xF1)) {
        r.target = Target::Master;
        master_->handle(r, answer);
        if (slave_) slave_->handle(r, answer);
        return true;
    }
    if (r.toSlave()) {
        if (!slave_) return false;
        r.target = Target::Slave;
        return slave_->handle(r, answer);
    }
    r.target = Target::Master;
    // A controller with a built-in OBD carries its OBD block in every live
    // frame: the car's when plugged to it, else that of a link that is down.
    if (context == 3 && (master_->identity().variant & 2))
        master_->engine().obdBlock = vehicle_.pluggedToController ? vehicle_.block() : ObdVehicle::unpluggedBlock();
    return master_->handle(r, answer);
}

// The slave reports its state behind every live frame of the master, and the
// OBD module its live values behind the master's frames that announce them;
// in its loader, or gone, the module reads no car and sends none.
void Bus::addFollowUps(Answer& answer) {
    bool slaveFollows = false, obdFollows = false;
    for (const Bytes& frame : answer.frames()) {
        slaveFollows = slaveFollows || (isMasterLiveFrame(frame) && slave_ && !slave_->silenced());
        obdFollows = obdFollows || (announcesObdFollowUp(frame) && obd_ && !obd_->bootloader && !faults_.obdModuleGone);
    }
    if (slaveFollows) {
        const Bytes state = buildLiveData(slave_->engine(), {});
        slave_->replyAs(answer, 0, 1, ByteView(state.data() + 2, 7));
    }
    if (obdFollows) sendObdModuleValues(answer);
}

void Bus::applyFrameFaults(std::vector<Bytes>& frames, int format) {
    if (faults_.wrongSession && format == 1)
        for (Bytes& frame : frames)
            if (isLiveFrame(frame)) {
                frame[6] ^= 0x80;
                frame[2] = static_cast<std::uint8_t>(frame[2] - 0x80);
            }
    if (faults_.badChecksum > 0 && !frames.empty()) {
        --faults_.badChecksum;
        ++frames.front()[format == 1 ? 2 : 9];
    }
}

void Bus::shortenFrames(std::vector<Bytes>& frames, int format) {
    ShortFrames& cut = faults_.shortFrames;
    if (format != cut.format) return;
    for (Bytes& frame : frames) {
        const std::uint8_t device = format == 1 ? frame[4] : frame[2], message = format == 1 ? frame[5] : frame[1];
        if (cut.count == 0 || device != cut.deviceByte || message != cut.message) continue;
        --cut.count;
        Bytes data = format == 1 ? f1::plainData(frame) : f2::plainData(frame);
        data.resize(std::min(data.size(), cut.dataBytes));
        frame = format == 1 ? f1::build(frame[4], frame[5], data, keys_.key1())
                            : f2::build(frame[1], frame[2], frame[3], data, keys_.key2());
    }
}

void Bus::send(const std::vector<Bytes>& answerFrames, int format, Micros now) {
    std::vector<Bytes> frames = answerFrames;
    // Only frames that go out count as shortened.
    if (!faults_.silent && faults_.dropAnswers == 0) shortenFrames(frames, format);
    applyFrameFaults(frames, format);
    if (faults_.silent) return;
    if (faults_.dropAnswers > 0) {
        --faults_.dropAnswers;
        return;
    }
    Bytes bytes = std::move(faults_.garbage);
    faults_.garbage.clear();
    for (const Bytes& frame : frames) bytes.insert(bytes.end(), frame.begin(), frame.end());
    if (faults_.truncateAfter >= 0) {
        bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(faults_.truncateAfter)));
        faults_.truncateAfter = -1;
    }
    Micros at = now + config_.responseDelay + faults_.delay;
    const std::size_t piece = faults_.splitInto ? faults_.splitInto : bytes.size();
    for (std::size_t from = 0; from < bytes.size(); from += piece) {
        const std::size_t n = std::min(piece, bytes.size() - from);
        schedule(ByteView(bytes.data() + from, n), at);
        at = lineFreeAt_ + faults_.splitGap;
    }
}

void Bus::schedule(ByteView bytes, Micros earliest) {
    Micros t = std::max(earliest, lineFreeAt_);
    for (std::uint8_t b : bytes) {
        t += config_.bytePeriod;
        line_.emplace_back(t, b);
    }
    lineFreeAt_ = t;
}

}  // namespace sim
