// The model's requests: who gets them (master or slave), with which time-out
// and retries. Frames are built by the transport side of ControllerLink.
#include "model/Sterownik.h"

namespace {
constexpr int kSlave = 2;
}

bool TSterownik::SendCommand(int requestClass, int code, const void* data, unsigned length, unsigned timeOutMs,
                             unsigned retries, int tag) {
    if (!Transport || !Transport->IsValid()) return false;
    const bool slave = targetDevice_ == kSlave && requestClass < 6;
    return Transport->SendCommand(slave, requestClass, code, data, length, timeOutMs, retries, tag);
}

bool TSterownik::SendShortCommand(int requestClass, int code, std::uint8_t argument, unsigned timeOutMs,
                                  unsigned retries) {
    if (!Transport) return false;
    // The restart after a firmware upload (12) always goes to the master.
    const bool slave = targetDevice_ == kSlave && requestClass < 6 && code != 12;
    return Transport->SendShortCommand(slave, requestClass, code, argument, timeOutMs, retries);
}

bool TSterownik::SendControlCommand(int command, std::uint8_t argument, unsigned timeOutMs, unsigned retries) {
    return SendShortCommand(4, command, argument, timeOutMs, retries);
}

bool TSterownik::ReadPage(int area, int page) {
    return SendCommand(1, (area * 16 + (page & 15)) & 255, nullptr, 0, 250, 11, 0);
}

bool TSterownik::WriteBlock(int requestClass, int code, unsigned offset, unsigned length, unsigned pageSize,
                            unsigned areaSize, const void* data) {
    if (!Transport || length == 0 || std::uint64_t(offset) + length > areaSize) return false;
    // A controller firmware block (code 255) never carries the slave flag.
    const bool slave = code != 255 && targetDevice_ == kSlave;
    return Transport->WriteBlock(slave, requestClass, code, offset, length, pageSize, areaSize, data);
}

bool TSterownik::WriteArea(int area, const std::uint8_t* image, unsigned offset, unsigned length, unsigned pageSize,
                           unsigned areaSize) {
    // Checked here too, so that image + offset never points past the image.
    if (length == 0 || std::uint64_t(offset) + length > areaSize) return false;
    return WriteBlock(2, area * 16 + 15, offset, length, pageSize, areaSize, image + offset);
}

void TSterownik::ClearTxQueue() {
    if (Transport) Transport->ClearTxQue();
}

bool TSterownik::IsReadQueued() const { return Transport && Transport->IsAreaReadQueued(8); }
