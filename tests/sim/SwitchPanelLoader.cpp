// The switch panel's loader (format 2): command 1 starts an image and is
// answered with message 1; while it runs the information says so, and with it
// that no firmware identification is to be asked. Command 2 without data is
// answered when the loader is ready, with data it is the next block; command 0
// ends the image, answered with message 0.
#include "sim/SwitchPanel.h"

namespace sim {

namespace {
constexpr std::uint8_t kEndImage = 0, kStartImage = 1, kImageBlock = 2;
}  // namespace

void SwitchPanel::registerLoaderHandlers() {
    on(kStartImage, kStartImage, [this](const Request& r, Answer& a) {
        if (!r.data.empty()) return;
        loader.start();
        setProgramRuns(false);
        reply(a, r, {});
    });
    on(kImageBlock, kImageBlock, [this](const Request& r, Answer& a) {
        if (!loader.active) return;
        // A refused block is not answered.
        if (!r.data.empty() && !loader.take(loader.image.size(), r.data)) return;
        reply(a, r, {});
    });
    on(kEndImage, kEndImage, [this](const Request& r, Answer& a) {
        if (!loader.active || !r.data.empty()) return;
        loader.active = false;
        setProgramRuns(true);
        reply(a, r, {});
    });
}

}  // namespace sim
