// The OBD module's loader: command 240 enters it (answered with its argument;
// the information then says so in byte 0), 243 leaves it; pages come as message 242 (a one-byte page
// index, then the page) and each is acknowledged with its index.
#include "sim/ObdModule.h"

namespace sim {

namespace {
constexpr std::uint8_t kLoaderOn = 240, kBlockMessage = 242, kLoaderOff = 243;
}  // namespace

void ObdModule::registerLoaderHandlers() {
    on(kLoaderOn, kLoaderOn, [this](const Request& r, Answer& a) {
        if (r.data.size() != 1) return;
        bootloader = true;
        loader.start();
        a.frame1(kDeviceByte, kLoaderOn, r.data);
    });
    // The loader leaves without a word (and stays with a broken program).
    on(kLoaderOff, kLoaderOff, [this](const Request& r, Answer&) {
        if (r.data.size() != 1 || loader.failed) return;
        bootloader = false;
        loader.active = false;
    });
    on(kBlockMessage, kBlockMessage, [this](const Request& r, Answer& a) {
        if (!bootloader || r.data.size() < 2) return;
        const unsigned index = r.data[0];
        const std::size_t page = r.data.size() - 1;
        Bytes ack;
        putLe16(ack, loader.answer(index, loader.take(index * page, ByteView(r.data).subspan(1))));
        a.frame1(kDeviceByte, kBlockMessage, ack);
    });
}

}  // namespace sim
