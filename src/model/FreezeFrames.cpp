// Freeze frames: 32 slots of 64 bytes in area 1.
#include "model/Sterownik.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int kFrameSlots = 32;
constexpr int kFrameSlotSize = 64;
}  // namespace

void TSterownik::BuildFreezeFrames() {
    freezeFrames_.clear();
    for (int slot = 0; slot < kFrameSlots; ++slot) {
        const std::uint8_t* b = images_->freezeFrames + slot * kFrameSlotSize;
        // Slots whose first byte is 0 or above 24 hold no frame; byte 1 gives code 29 and byte 24
        // gives code 52.
        if (b[0] == 0 || b[0] > 24) continue;
        TRamkaZamrozona f;
        f.code = b[0] + 28;
        char date[32];
        // The year is big-endian in bytes 2 and 3, the month is byte 4 and the day is byte 5.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", (b[2] << 8) | b[3], b[4], b[5]);
        f.date = date;
        // Big-endian engine speed: bytes 0x01, 0x2C give 300, then 3000.
        f.engineSpeed = ((b[6] << 8) | b[7]) * 10.0;
        f.manifoldPressure = b[8] * 0.01;
        f.gasPressure = b[9] * 0.01;
        f.lambda1 = b[10] * 0.02;
        f.lambda2 = b[11] * 0.02;
        f.reducerTemperature = b[12] - 128;
        f.gasTemperature = b[13] - 128;
        f.engineLoad = b[14];
        // Eight 4-byte groups from offset 32 fill 16 entries, each group holding two little-endian
        // words.
        for (int n = 0; n < 8; ++n) {
            const std::uint8_t* c = b + 32 + 4 * n;
            f.injectionTimes[2 * n] = (c[0] | (c[1] << 8)) * 0.004;
            f.injectionTimes[2 * n + 1] = (c[2] | (c[3] << 8)) * 0.1;
        }
        freezeFrames_.push_back(f);
    }
}

bool TSterownik::ReadFreezeFrames() {
    // Zeroing first leaves slots of unanswered pages at 0, which BuildFreezeFrames skips.
    std::memset(images_->freezeFrames, 0, sizeof images_->freezeFrames);
    bool queued = true;
    // ReadPage comes before && so every page is still asked after a failure; the result is false
    // if any failed.
    for (int page = 0; page < 8; ++page) queued = ReadPage(1, page) && queued;
    return queued;
}
