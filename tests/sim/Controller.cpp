#include "sim/Controller.h"

#include <algorithm>

#include "sim/SettingsTable.h"

namespace sim {

namespace {
// Where the error counters start (error block byte 2 gives it, counters at p + 4).
constexpr unsigned kErrorCounterBase = 5;
// Counter order of the codes that are not per channel.
constexpr std::uint8_t kCounterOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22,
                                          15, 16, 17, 18, 23, 24, 25, 26};
}  // namespace

Controller::Controller(Role role, Identity identity) : role_(role), identity_(std::move(identity)) {
    loadFactorySettings(memory_, identity_.channels);
    // Neutral map contents, as a controller leaves the factory.
    for (unsigned area : {4u, 10u}) std::fill(memory_.area(area).begin(), memory_.area(area).end(), 100);
    std::fill(memory_.area(11).begin(), memory_.area(11).begin() + 256, 128);
    std::fill(memory_.area(11).begin() + 256, memory_.area(11).end(), 100);
    std::fill(memory_.area(5).begin(), memory_.area(5).end(), 0xFF);  // no history yet
    std::fill(memory_.area(9).begin(), memory_.area(9).begin() + 3 * 256, 128);
    memory_.errorBlock()[2] = kErrorCounterBase;
    engine_.gasChannelMask = identity_.gasChannelMask;
    registerHandlers();
    registerLoaderHandlers();
}

void Controller::registerHandlers() {
    auto bind = [this](void (Controller::*h)(const Request&, Answer&)) {
        return [this, h](const Request& r, Answer& a) { (this->*h)(r, a); };
    };
    on(0, 0, 0, bind(&Controller::onIdentify));
    on(0, 2, 2, bind(&Controller::onErrorBlock));
    on(1, 0x10, 0xEF, bind(&Controller::onReadPage));
    on(1, 0xF0, 0xF0, bind(&Controller::onSilence));
    on(1, 0xF1, 0xF1, bind(&Controller::onTalk));
    on(1, 0xF3, 0xF3, bind(&Controller::onLockCode));
    on(2, 0x00, 0xEF, bind(&Controller::onWrite));
    on(3, 0, 255, bind(&Controller::onLiveFrame));
    on(4, 0, 255, bind(&Controller::onCommand));
}

void Controller::on(unsigned context, unsigned first, unsigned last, HandlerTable::Handler handler) {
    handlers_.on(context * 256 + first, context * 256 + last, std::move(handler));
}

bool Controller::handle(const Request& request, Answer& answer) {
    const unsigned context = request.context();
    // A silenced controller listens only for the talk request; a bootloader
    // only to its own handlers.
    if (silenced_ && !(context == 1 && request.message == 0xF1)) return false;
    // After a reset the bootloader stays only when the PC asks for its
    // identification first; anything else starts the application.
    const bool talkOrSilence = context == 1 && (request.message == 0xF0 || request.message == 0xF1);
    if (identity_.bootloader && loader_.undecided && !talkOrSilence) {
        loader_.undecided = false;
        if (!(context == 0 && request.message == 0)) identity_.bootloader = loader_.active = false;
    }
    const HandlerTable& table = identity_.bootloader ? loaderHandlers_ : handlers_;
    return table.dispatch(context * 256 + request.message, request, answer);
}

void Controller::reply(Answer& answer, const Request& request, ByteView data) const {
    replyAs(answer, request.context(), request.message, data);
}

void Controller::replyAs(Answer& answer, unsigned context, std::uint8_t message, ByteView data) const {
    const bool slave = role_ == Role::Slave;
    answer.frame1(f1::deviceByte(slave ? 2 : 1, slave, context), message, data);
}

void Controller::setError(unsigned code, bool active, std::uint8_t counter) {
    Bytes& block = memory_.errorBlock();
    unsigned position = 0;
    while (position < std::size(kCounterOrder) && kCounterOrder[position] != code) ++position;
    if (position == std::size(kCounterOrder)) return;
    // Active bits: byte 3 codes 0-7, byte 4 the next eight of the order, byte 5 the last eight.
    const unsigned byte = 3 + position / 8, bit = position % 8;
    if (block[byte] == 0xFF) block[byte] = 0;
    block[byte] = static_cast<std::uint8_t>(active ? block[byte] | 1u << bit : block[byte] & ~(1u << bit));
    block[block[2] + 4 + position] = counter;
}

void Controller::setInjectorError(unsigned code, unsigned channel, bool active, std::uint8_t counter) {
    if (code < 19 || code > 21 || channel < 1 || channel > 8) return;
    Bytes& block = memory_.errorBlock();
    const unsigned bit = channel - 1, byte = 6 + (code - 19);
    block[byte] = static_cast<std::uint8_t>(active ? block[byte] | 1u << bit : block[byte] & ~(1u << bit));
    block[block[2] + 28 + (code - 19) * 8 + bit] = counter;
}

void Controller::onIdentify(const Request& r, Answer& a) {
    if (r.data.size() != 1) return;
    session_ = r.data[0];
    reply(a, r, identity_.block(static_cast<std::uint8_t>(role_)));
}

void Controller::onErrorBlock(const Request& r, Answer& a) {
    if (!r.data.empty()) return;
    reply(a, r, memory_.errorBlock());
}

void Controller::onSilence(const Request&, Answer&) { silenced_ = true; }

void Controller::onTalk(const Request&, Answer&) { silenced_ = false; }

// The lock itself is the write of the marker and the code to settings 252-255
// (an ordinary area-8 write). The right code, unmasked, clears the marker;
// a wrong one leaves the controller locked. Nothing is answered: the program
// reads the lock state back from the setting values it asks for in the same write.
void Controller::onLockCode(const Request& r, Answer&) {
    if (r.data.size() != 3) return;
    lockCode_ = r.data;
    f1::mask3(lockCode_);
    if (!locked()) return;
    Bytes& values = memory_.area(kSettingValuesArea);
    if (std::equal(lockCode_.begin(), lockCode_.end(), values.begin() + kLockMarkerSetting + 1))
        values[kLockMarkerSetting] = 0;
}

bool Controller::locked() const { return memory_.area(kSettingValuesArea).at(kLockMarkerSetting) == kLockMarker; }

}  // namespace sim
