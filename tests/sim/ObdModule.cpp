/*
 * Simulates the OBD module by dispatching each request's message number through a handler table.
 * The constructor registers the information request and the loader's handlers, and on() lets other
 * code, such as the OBD vehicle, add more.
 */
#include "sim/ObdModule.h"

namespace sim {

ObdModule::ObdModule() {
    on(kInformation, kInformation, [this](const Request& r, Answer& a) {
        // The information request carries exactly one byte, kept as the session; other lengths get
        // no answer.
        if (r.data.size() != 1) return;
        session_ = r.data[0];
        a.frame1(kDeviceByte, kInformation, information());
    });
    registerLoaderHandlers();
}

bool ObdModule::handle(const Request& request, Answer& answer) {
    return handlers_.dispatch(request.message, request, answer);
}

void ObdModule::on(unsigned first, unsigned last, HandlerTable::Handler handler) {
    handlers_.on(first, last, std::move(handler));
}

void ObdModule::sendLiveValues(Answer& answer, bool controllerConnected) const {
    // Bit 7 of the block's mode byte (its third byte after the length).
    constexpr std::size_t kModeByte = 2;
    constexpr std::uint8_t kControllerConnected = 0x80;
    Bytes block = liveBlock;
    // Works on a copy so liveBlock keeps its stored mode byte; blocks of two bytes or fewer are
    // sent unchanged.
    if (controllerConnected && block.size() > kModeByte) block[kModeByte] |= kControllerConnected;
    answer.frame1(kDeviceByte, kLiveValues, block);
}

// 64 bytes in normal mode, 50 from the loader.
Bytes ObdModule::information() const {
    Bytes info(bootloader ? 50 : 64, 0);
    info[0] = bootloader ? 1 : 0;
    info[11] = versionMajor;
    info[12] = versionMinor;
    info[13] = 0;
    // The serial fills bytes 17 to 48, cut at 32 characters and padded with spaces.
    for (std::size_t i = 0; i < 32; ++i)
        info[17 + i] = i < serial.size() ? static_cast<std::uint8_t>(serial[i]) : ' ';
    if (!bootloader) {
        // The build and date bytes exist only in the 64-byte normal-mode form.
        info[52] = build;
        info[54] = 26;  // 2026-01-15 12:00:00
        info[55] = 1;
        info[56] = 15;
        info[57] = 12;
    }
    return info;
}

}  // namespace sim
