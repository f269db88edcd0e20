// What the link can carry now: which device a write reaches, and the news
// when that changes. A write queued while the link is set up would be sent
// into the new link's procedure or dropped with its queue, one queued while
// disconnected is never sent: every writer asks first and refuses, and the
// window greys what writes to a device it cannot reach.
#include "model/Sterownik.h"

namespace {
// The bits of what the link could carry when the window was last told.
constexpr std::uint8_t kReachesController = 1, kReachesObdModule = 2, kReachesObdSource = 4;
}  // namespace

bool TSterownik::LinkOpen() const { return Transport && Transport->IsValid(); }

// Live data flows only once the connect procedure is over; a link being set up again has none. A controller in
// its loader (live once its identification came) takes nothing but firmware blocks.
bool TSterownik::CanWriteController() const {
    return LinkOpen() && IsLive() && !IsObdModuleOnly() && !controllerInfo_.bootloader;
}

// The module answers on a live link beside the controller, or on a link of its own.
bool TSterownik::CanWriteObdModule() const { return LinkOpen() && (IsLive() || IsObdModuleOnly()); }

bool TSterownik::CanWriteObdSource() const {
    if (obd_.source == osController) return CanWriteController();
    if (obd_.source == osModule) return CanWriteObdModule();
    return false;  // no OBD source, or both before the installer chose one
}

void TSterownik::SetObdSource(std::int32_t source) {
    obd_.source = source;
    NoteWriteReach();
}

// After every notification (what the link carries changes on the roads that notify: the link opened, closed,
// set up again or live, a new identification) and after a change of the OBD source.
void TSterownik::NoteWriteReach() {
    const std::uint8_t reach = (CanWriteController() ? kReachesController : 0) |
                               (CanWriteObdModule() ? kReachesObdModule : 0) |
                               (CanWriteObdSource() ? kReachesObdSource : 0);
    if (reach == writeReach_) return;
    writeReach_ = reach;
    RaiseEvent(ceWriteReachChanged);
}
