#include "sim/SwitchPanel.h"

#include <algorithm>

namespace sim {

namespace {
enum Message : std::uint8_t {
    kFactoryReset = 4,
    kInformation = 5,
    kFirmwareId = 6,
    kSettings = 8,
    kTestPattern = 127,
    kSoundTest = 128,
    kLedTest = 129,
};
constexpr std::size_t kRgbBlock = 229;
// The information's fields after the target word (0-3), the version (4) and
// the software version (5-7): the program's state, the serial number, the
// production date; the loader's block size and count, and its state again.
constexpr std::size_t kProgramStateAt = 8, kSerialAt = 9, kSerialLength = 32, kLoaderStateAt = 53;
}  // namespace

SwitchPanel::SwitchPanel(PanelKind kind)
    : kind_(kind), settings_(defaults()), information_(55, 0), firmwareId_(43, 0) {
    // The target word, as a panel image carries it in bytes 16-19 (16 and 18 equal).
    information_[0] = 0x48;
    information_[1] = 0x53;
    information_[2] = 0x48;
    information_[3] = 0x01;
    information_[4] = static_cast<std::uint8_t>(kind) + 1;
    information_[5] = 3;  // software 3.1.0
    information_[6] = 1;
    setProgramRuns(true);
    setSerial("SIM-PANEL-0042");
    information_[41] = 24;  // made 2024-05-17
    information_[42] = 5;
    information_[43] = 17;
    information_[49] = 64;  // loader block size
    information_[51] = 112;  // loader block count
    const char id[] = "SIM PANEL 1.0";
    std::copy(id, id + sizeof id - 1, firmwareId_.begin());

    on(kInformation, kInformation, [this](const Request& r, Answer& a) {
        if (r.data.empty()) reply(a, r, information_);
    });
    on(kFirmwareId, kFirmwareId, [this](const Request& r, Answer& a) {
        if (r.data.empty()) reply(a, r, firmwareId_);
    });
    on(kFactoryReset, kFactoryReset, [this](const Request& r, Answer& a) {
        settings_ = defaults();
        reply(a, r, {});
    });
    on(kSettings, kSettings, [this](const Request& r, Answer& a) { onSettings(r, a); });
    on(kTestPattern, kSoundTest, [this](const Request& r, Answer& a) {
        lastTest_ = r.message;
        reply(a, r, {});
    });
    on(kLedTest, kLedTest, [this](const Request& r, Answer& a) {
        lastTest_ = r.message;
        const std::uint8_t ok = 0;
        reply(a, r, ByteView(&ok, 1));
    });
    registerLoaderHandlers();
}

void SwitchPanel::setSerial(std::string_view serial) {
    const auto field = information_.begin() + kSerialAt;
    std::fill(field, field + kSerialLength, ' ');
    std::copy_n(serial.begin(), std::min(serial.size(), kSerialLength), field);
}

void SwitchPanel::setProgramRuns(bool runs) {
    const std::uint8_t state = runs ? 1 : 0;
    information_[kProgramStateAt] = state;
    information_[kLoaderStateAt] = state;  // 1 also asks the PC to read the firmware identification
}

Bytes SwitchPanel::defaults() const {
    if (kind_ == PanelKind::Classic) return Bytes{8, 4};  // brightness, volume
    Bytes block(kRgbBlock, 0);
    for (std::size_t i = 0; i < 60; ++i) block[i] = static_cast<std::uint8_t>(i * 4);
    block[66] = 0x40;  // brightness
    block[67] = 0x83;  // loudness 3, intro sound on
    return block;
}

bool SwitchPanel::handle(const Request& request, Answer& answer) {
    return handlers_.dispatch(request.message, request, answer);
}

void SwitchPanel::on(unsigned first, unsigned last, HandlerTable::Handler handler) {
    handlers_.on(first, last, std::move(handler));
}

void SwitchPanel::reply(Answer& answer, const Request& request, ByteView data) const {
    answer.frame2(request.message, kDevice, request.source, data);
}

// Without data: the whole block behind the panel kind. With a 2-byte offset:
// one piece from there. With more: a write at the offset, acknowledged with it.
void SwitchPanel::onSettings(const Request& r, Answer& a) {
    Bytes out;
    if (r.data.empty()) {
        putLe16(out, static_cast<unsigned>(kind_));
        out.insert(out.end(), settings_.begin(), settings_.end());
    } else if (r.data.size() == 2) {
        const unsigned offset = le16(r.data, 0);
        putLe16(out, offset);
        if (offset < settings_.size()) {
            const std::size_t n = std::min<std::size_t>(pieceSize, settings_.size() - offset);
            out.insert(out.end(), settings_.begin() + offset, settings_.begin() + offset + n);
        }
    } else if (r.data.size() > 2) {
        const unsigned offset = le16(r.data, 0);
        const std::size_t n = r.data.size() - 2;
        if (offset > settings_.size() || n > settings_.size() - offset) return;
        std::copy(r.data.begin() + 2, r.data.end(), settings_.begin() + offset);
        putLe16(out, offset);
    } else {
        return;  // a single byte is neither a read nor a write
    }
    reply(a, r, out);
}

}  // namespace sim
