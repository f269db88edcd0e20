// Live OBD values: the OBD block of a live frame (the controller's own OBD)
// or of the OBD module's live reply, decoded into the OBD status fields and
// the PID table; and the scanner ring that records the module's replies.
#include <algorithm>
#include <cstring>

#include "model/AdminLog.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"

namespace {

using model::ReceivedBytes;

// OBD block positions, counted from its length byte.
constexpr std::size_t kLinkByte = 1;    // bits 7-4 link state, bits 3-0 protocol
constexpr std::size_t kErrorByte = 2;   // error bits 0-5
constexpr std::size_t kModeByte = 3;    // bits 0-1 mode, bits 2-3 values flag, bit 7 controller behind the module
constexpr std::size_t kNumber4 = 4;
constexpr std::size_t kNumber5 = 5;
constexpr std::size_t kFirstPidEntry = 6;

constexpr std::int32_t kLinkUp = 12, kLinkUpToo = 13, kLinkError = 14;
using model::setting::kObdProtocol;
constexpr int kEngineSpeedPid = 0x0C;

bool LinkUp(std::int32_t state) { return state == kLinkUp || state == kLinkUpToo; }

// The SAE J1979 scalings by decoder kind. The values a kind leaves alone keep
// what the previous entry of the block left.
void Decode(int kind, const TPidObd& def, const ReceivedBytes& b, std::size_t p, std::size_t n, double (&v)[4]) {
    const double A = b[p], B = b[p + 1], C = b[p + 2], D = b[p + 3];
    // Two-byte words only where both bytes lie in the block.
    const std::size_t last = b.size() - 1;
    const double AB = p + 1 <= last ? A * 256 + B : 0;
    const double CD = p + 3 <= last ? C * 256 + D : 0;
    switch (kind) {
    case 0:
        if (n >= 1 && n <= 4) {
            double number = 0;
            for (std::size_t i = 0; i < n; ++i) number = number * 256 + b[p + i];
            v[0] = number;
        }
        break;
    case 1: v[0] = A * 100 / 255; break;
    case 2: v[0] = A - 40; break;
    case 3: v[0] = (A - 128) * 100 / 128; break;
    case 4: v[0] = A * 3; break;
    case 5: v[0] = A; break;
    case 6:
        // Signed for the vapour pressure; an engine speed is never negative, so
        // 8192 rpm and more stay the positive values they are.
        v[0] = (def.pid == kEngineSpeedPid ? AB : double(std::int16_t(std::uint16_t(AB)))) / 4;
        break;
    case 7: v[0] = (A - 128) / 2; break;
    case 8: v[0] = AB / 100; break;
    case 9: v[0] = A, v[1] = B; break;
    case 10: v[0] = A * 0.005, v[1] = B == 255 ? 255 : (B - 128) * 100 / 128; break;
    case 11: v[0] = AB * def.scale; break;
    case 12: v[0] = AB * 2 / 65535, v[1] = CD * 8 / 65535; break;
    case 13: v[0] = AB / 32768, v[1] = (CD - 32768) / 256; break;
    case 14: v[0] = (AB - 400) / 10; break;
    case 15: v[0] = AB / 1000; break;
    case 16: v[0] = AB * 100 / 255; break;
    case 17: v[0] = AB * 100 / 32768; break;
    case 18: v[0] = A, v[1] = B, v[2] = C, v[3] = D * 10; break;
    case 19: v[0] = A * 10, v[1] = B, v[2] = C, v[3] = D; break;
    case 20: v[0] = AB * 0.005; break;
    case 21: v[0] = AB - 32767; break;
    case 22: v[0] = (A - 128) * 100 / 128, v[1] = (B - 128) * 100 / 128; break;
    case 23: v[0] = AB * 10; break;
    case 24: v[0] = (AB - 26880) / 128; break;
    case 25: v[0] = AB * 0.05; break;
    case 26: v[0] = A; break;
    case 27: v[0] = (b[p] & 0x80) ? 1 : 0; break;
    default: v[0] = v[1] = -1; break;
    }
}

}  // namespace

void TSterownik::DecodeObdLiveFrame(const std::uint8_t* block, std::size_t length) {
    if (!block) return;
    const ReceivedBytes b(block, length + 1);
    TTransmisjaBiezaca& t = transmission_;
    const bool protocolSet = GetSetting(kObdProtocol).value != 0;

    t.obdLinkState = b[kLinkByte] >> 4;
    if (t.obdLinkState != kLinkUp && protocolSet) {
        obdPending_ = 1;
        t.obdLinkState = 0;
    }
    if (protocolSet) {
        t.obdProtocol = b[kLinkByte] & 15;
    } else {
        t.obdLinkState = t.obdProtocol = -1;
    }

    obdErrorBits_ = b[kErrorByte];
    if (obdErrorBits_ != 0) {
        t.obdLinkState = kLinkError;
        for (int bit = 5; bit >= 0; --bit)
            if (obdErrorBits_ & (1 << bit)) {
                obdErrorNumber_ = bit + 1;
                break;
            }
    } else {
        obdErrorNumber_ = 0;
    }

    const std::uint8_t mode = b[kModeByte];
    obdModeValue_ = (mode & 3) == 1 ? 1 : (mode & 3) == 2 ? 2 : 0;

    if (IsObdModuleOnly()) {
        if ((mode & 0x80) && !controllerAnnounced_) {
            if (HasLogHandler()) Log("\n\nPodłączono sterownik - połączenie\n\n", model::colour::kGreen);
            RestartConnectProcedure(false, true);
            controllerAnnounced_ = 1;
        } else if (!(mode & 0x80)) {
            controllerAnnounced_ = 0;
        }
    }

    if (obdPending_ && LinkUp(t.obdLinkState)) {
        obdPending_ = 0;
        ObdReadPidList();
        ObdReadPidSelection();
        if (obd_.source == osController) ReadSettingValues();
        else if (obd_.source == osModule) ReadObdModuleSettings();
        if (HasObdMaps()) ReadObdMaps();
    }

    obdModuleInfo_.bootloader = 0;
    const int values = (mode >> 2) & 3;
    obdValuesFlag_ = values == 1 ? 1 : values == 2 ? 2 : 0;
    if (b[kNumber4] != 0) t.obdNumber4 = b[kNumber4];
    if (b[kNumber5] != 0) t.obdNumber5 = b[kNumber5];
    if (obdValuesFlag_ != 1 || !LinkUp(t.obdLinkState)) return;

    double v[4] = {};
    std::size_t p = kFirstPidEntry;
    while (p < length) {
        const int pid = b[p++];
        const int index = FindPid(pid);
        // An unknown PID does not say how many bytes follow it: the rest cannot be read.
        if (index < 0) break;
        const TPidObd& def = pids_[static_cast<std::size_t>(index)];
        const std::size_t n = static_cast<std::size_t>(def.byteCount);
        Decode(def.decoder, def, b, p, n, v);
        StorePidValues(pid, b[p], v[0], v[1], v[2], v[3]);
        p += n;
    }
}

void TSterownik::FillObdRecordStamp(model::LiveRecordStamp& stamp) const {
    for (int i = 0; i < 4; ++i) {
        const int index = FindPid(6 + i);  // short and long term fuel trims of both banks
        stamp.fuelTrimRaw[i] = index >= 0 ? pids_[static_cast<std::size_t>(index)].raw : 0;
    }
    const int status = FindPid(3);
    if (status >= 0) {
        stamp.fuelSystem[0] = pids_[static_cast<std::size_t>(status)].value[0];
        stamp.fuelSystem[1] = pids_[static_cast<std::size_t>(status)].value[1];
    }
}

void TSterownik::OnObdLiveValues(const std::uint8_t* packet, unsigned size) {
    std::uint8_t* record = obdLiveRecord_;
    const std::size_t n = std::min<std::size_t>(size, sizeof obdLiveRecord_);
    std::memcpy(record, packet, n);
    // A shorter reply must not carry bytes of an earlier one into the scanner ring.
    std::memset(record + n, 0, sizeof obdLiveRecord_ - n);
    if (obd_.source == osModule) {
        std::memset(record, 0x80, 4);
        // The module also learns the OBD map cell the controller works in.
        const std::uint8_t* status = images_->liveStatus;  // L, then the status bytes
        if (status[0] > 8) {
            const int mode = status[1] & 3;
            std::uint8_t* map = nullptr;
            if (mode == 0 && !(obdMapChanged_[0] & 1)) map = images_->obdMaps[0];
            else if (mode == 3 && !(obdMapChanged_[1] & 1)) map = images_->obdMaps[1];
            const unsigned row = status[8], column = status[9];
            if (map && row < 32 && column < 32 && n > 9) map[row * 32 + column] = record[9];
        }
        if (n >= 6) DecodeObdLiveFrame(record + 5, n - 6);
    }
    AppendObdScannerRecord(record, kObdScannerRecordSize);
    RaiseEvent(ceObdLiveFrame);
}

void TSterownik::AppendObdScannerRecord(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0 || !bytes || length > kObdScannerRingSize) return;
    ++obdScannerIndex_;
    if (length * (std::size_t(obdScannerIndex_) + 1) > kObdScannerRingSize) obdScannerIndex_ = 0;
    std::memcpy(images_->obdScannerRing + length * obdScannerIndex_, bytes, length);
}

void TSterownik::ResetObdSessionState() {
    obdPending_ = controllerAnnounced_ = 0;
    for (TPidObd& p : pids_) p.supported = p.required = p.selected = 0;
    obdScannerIndex_ = 0;
}
