// The controller's bootloader: a reset brings the controller into it, and it
// stays there when the PC's next request is the identification. It answers its identification (the short block with byte 0 = 1) and takes the
// program in 256-byte blocks (class 2, code 255: a page index of one or two
// bytes, then the block), acknowledging each with its index; the restart
// after the upload returns to the application unless a block was refused.
#include "sim/Controller.h"

namespace sim {

namespace {
constexpr unsigned kBlockSize = 256;
constexpr std::uint8_t kLoaderReset = 5, kLoaderRestart = 12, kFirmwareBlock = 255;
}  // namespace

void Controller::registerLoaderHandlers() {
    auto reset = [this](const Request& r, Answer&) {
        if (r.data.size() != 1) return;
        restartInLoader(true);
        loader_.undecided = true;
    };
    on(4, kLoaderReset, kLoaderReset, reset);
    loaderHandlers_.on(4 * 256 + kLoaderReset, 4 * 256 + kLoaderReset, reset);
    loaderHandlers_.on(0, 0, [this](const Request& r, Answer& a) { onIdentify(r, a); });
    loaderHandlers_.on(2 * 256 + kFirmwareBlock, 2 * 256 + kFirmwareBlock,
                       [this](const Request& r, Answer& a) { onLoaderBlock(r, a); });
    loaderHandlers_.on(4 * 256 + kLoaderRestart, 4 * 256 + kLoaderRestart, [this](const Request& r, Answer&) {
        if (r.data.size() != 1 || loader_.failed) return;
        restartInLoader(false);
    });
}

void Controller::restartInLoader(bool inLoader) {
    identity_.bootloader = inLoader;
    if (inLoader)
        loader_.start();
    else
        loader_.active = false;
    session_ = 0;
    silenced_ = false;
}

void Controller::onLoaderBlock(const Request& r, Answer& a) {
    if (r.data.size() <= kBlockSize) return;
    const std::size_t indexBytes = r.data.size() - kBlockSize;
    if (indexBytes != 1 && indexBytes != 2) return;
    const unsigned index = indexBytes == 1 ? r.data[0] : le16(r.data, 0);
    Bytes ack;
    const bool taken = loader_.take(std::size_t(index) * kBlockSize, ByteView(r.data).subspan(indexBytes));
    putLe16(ack, loader_.answer(index, taken));
    reply(a, r, ack);
}

}  // namespace sim
