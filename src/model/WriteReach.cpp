// What the link can carry now: which device a write reaches, and the news
// when that changes. A write queued while the link is set up would be sent
// into the new link's procedure or dropped with its queue, one queued while
// disconnected is never sent: every writer (model/Writers.h) asks first and
// refuses, and the window greys what writes to a device it cannot reach.
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

using model::TWriteDevice;

namespace {
using model::packet::kControllerObdClass;
using model::packet::kObdModuleClass;
// Where the images' bits start in the state told, above the devices'.
constexpr int kImageReadShift = 8;
static_assert(1 + model::kWriteDeviceCount <= kImageReadShift && kImageReadShift + model::kImageCount <= 32);
}  // namespace

bool TSterownik::LinkOpen() const { return Transport && Transport->IsValid(); }

// Live data flows only once the connect procedure is over; a link being set up again has none. A controller in
// its loader is identified as live too (it sends no live frames to wait for), but its loader takes no settings:
// a write would be sent again and again, never taken, and told as lost. From a reset until the controller
// answers its identification again the link still looks live, but a write would queue behind that
// identification and reach whatever starts, most likely the loader.
bool TSterownik::CanWriteController() const {
    return LinkOpen() && IsLive() && !IsObdModuleOnly() && !controllerInfo_.bootloader && !resetUnanswered_ &&
           !UploadHoldsTheLink();
}

// The module answers on a live link beside the controller, or on a link of its own; its loader (busy or
// waiting for an image) takes no settings, and a module that left a read unanswered nothing until its settings
// are read again. From its loader switched on until it answers its information, a write would reach whatever
// runs then, most likely the loader.
bool TSterownik::CanWriteObdModule() const {
    return LinkOpen() && (IsLive() || IsObdModuleOnly()) && !obdModuleInfo_.bootloader && !obdModuleUnanswered_ &&
           !moduleBootUnanswered_ && !UploadHoldsTheLink();
}

// From an upload's start until the link is set up again after it (its end, or its loss, sets it up again), the
// link carries the upload alone: a change queued beside it would be merged into its waiting writes and lost with
// them, written over by the file's bytes, or dropped with the queue when the link is set up again. Only the
// upload's own writes pass, as it queues them.
bool TSterownik::UploadHoldsTheLink() const { return uploadHoldsLink_ && !UploadQueuing(); }

bool TSterownik::CanWriteObdSource() const {
    if (obd_.source == osController) return CanWriteController();
    if (obd_.source == osModule) return CanWriteObdModule();
    return false;  // no OBD source, or both before the installer chose one
}

void TSterownik::SetObdSource(std::int32_t source) {
    obd_.source = source;
    NoteWriteReach();
}

bool TSterownik::Reaches(TWriteDevice device) const {
    switch (device) {
    case TWriteDevice::Controller: return CanWriteController();
    case TWriteDevice::ObdSource: return CanWriteObdSource();
    // With no OBD source at all there is nothing to write beside the controller.
    case TWriteDevice::ControllerAndObdSource:
        return CanWriteController() && (obd_.source == osNone || CanWriteObdSource());
    }
    return false;
}

bool TSterownik::CanWrite(model::TWriter writer) const { return Reaches(model::WriterRow(writer).device); }

// While an upload queues a file's sections, the images they write hold the file's bytes, put there whole.
bool TSterownik::CanWrite(model::TWriter writer, model::TImage image) const {
    return CanWrite(writer) && (UploadQueuing() || imageReads_.Holds(image));
}

void TSterownik::NotePageAnswered(int area, int page) {
    imageReads_.PageAnswered(area, page);
    NoteWriteReach();
}

void TSterownik::NoteReadLost(const IxenPacketMsg1_t_& awaited) {
    const int type = awaited.Dev.Type(), context = awaited.Dev.Context();
    if ((type == 1 || type == 2) && context == 1) imageReads_.PageLost(awaited.Message >> 4, awaited.Message & 15);
    // A selection write lost may have been taken or not: what the source holds is unknown until read again.
    const bool pidSelection =
        awaited.Message == model::packet::kObdPidSelection || awaited.Message == model::packet::kObdPidSelectionWrite;
    if (pidSelection && (context == kControllerObdClass || context == kObdModuleClass))
        imageReads_.MarkUnread(model::TImage::PidSelection);
    NoteWriteReach();
}

// After every notification (what the link carries changes on the roads that notify: the link opened, closed,
// set up again or live, a new identification), after a change of the OBD source and of an image's read.
void TSterownik::NoteWriteReach() {
    // One bit a device, and the module's beside them; the images a control greys on above them.
    std::uint32_t reach = CanWriteObdModule() ? 1 : 0;
    for (int device = 0; device < model::kWriteDeviceCount; ++device)
        if (Reaches(TWriteDevice(device))) reach |= 2u << device;
    reach |= imageReads_.ShownBits() << kImageReadShift;
    if (reach == writeReach_) return;
    writeReach_ = reach;
    // The link back carries the read an erasure it ended owes, so that the list shows what the car holds.
    if (codeErasure_.ReadOwed() && CanWriteObdSource()) ObdReadCurrentErrors();
    RaiseEvent(ceWriteReachChanged);
}
