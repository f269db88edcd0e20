#pragma once
// The window of a firmware image transfer: which bytes of the image go next,
// in blocks of the loader's page, and which reply moves the transfer on.
#include <cstdint>
#include <vector>

#include "protocol/IxenPacketSet.h"

struct TImageTransfer {
    std::vector<std::uint8_t> image;  // the whole file; released at the end
    std::uint32_t next = 0;           // offset of the next byte to send
    std::uint32_t start = 0;          // first payload byte; block addresses count from here
    std::uint32_t end = 0;            // just past the last payload byte
    std::uint32_t blockSize = 0;
    std::int32_t key = -1;            // the image's target word; -1 when idle
    TIxenPacketsMsg awaited = TIxenPacketsMsg::None();
    bool reported = false;            // its done event has been raised
    unsigned resends = 0;             // the block in flight sent again for late answers to the one before

    bool Running() const { return next < end && !image.empty(); }
    // Blocks are under way (the poll sends no live requests meanwhile).
    bool Sending() const { return next > start; }
    // Armed and not started yet: the transfer still awaits the loader's first answer.
    bool ArmedAwaiting(const TIxenPacketsMsg& first) const { return Running() && !Sending() && awaited == first; }
    double Progress() const { return end > start ? double(next - start) / double(end - start) : 0.0; }
};

// The first reply an armed transfer awaits: the controller bootloader's
// identification, the OBD-module loader's information.
TIxenPacketsMsg ControllerLoaderAwaited();
TIxenPacketsMsg ObdModuleLoaderAwaited();

// What the done events of a transfer (ceFirmwareDone, ceObdFirmwareDone and
// the last ceSwitchFirmwareProgress) carry as their data: a 32-bit outcome,
// so that a transfer cut short is never shown as a success.
enum TImageTransferOutcome : std::int32_t { itoCutShort = 0, itoComplete = 1 };
