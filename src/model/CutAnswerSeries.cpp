// Answers that are never whole. A read whose answers all came cut short is lost as an unanswered one (the link
// is set up again, an optional device counted absent) and tried again; so a device that always cuts one answer
// would have the link set up again for as long as it runs, with nothing said. The installer is told once for
// each such series, which device it is: the series ends when that read is answered whole. The switch panel's
// settings block is read again in pieces after a whole read lost, then when its page asks: the same. A trouble
// code list awaits no answer: one cut short is asked again here, and told as a read lost once the asks are spent.
#include <cstdint>
#include <utility>

#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "protocol/IxenPacketIds1.h"

namespace {

// The awaited-reply id of an answer: its device byte and its message (IxenPacketMsg1_t_::Value).
std::uint16_t AnswerId(const std::uint8_t* packet) { return std::uint16_t(packet[4] | packet[5] << 8); }

// The OBD module answers as device type 4 in its own context; everything else on the line is the controller's.
constexpr int kModuleType = 4;
// The switch panel's one read that can be cut, its settings block, stands in its series by the panel's device.
constexpr std::uint16_t kSwitchPanelBlockRead = model::packet::kSwitchPanelDevice;

bool IsModuleAnswer(std::uint16_t id) {
    const IxenPacketDev1_t_ dev{std::uint8_t(id)};
    return dev.Type() == kModuleType && dev.Context() == model::packet::kObdModuleClass;
}

// The trouble code lists (stored, pending, permanent) of either OBD source, the controller's built-in OBD or the
// module; a list cut short is asked as many times as a request is tried.
using model::packet::kObdPendingCodes;
using model::packet::kObdPermanentCodes;
using model::packet::kObdStoredCodes;
constexpr unsigned kCodeListAsks = model::packet::kObdRetries;

bool IsCodeListAnswer(std::uint16_t id) {
    const IxenPacketDev1_t_ dev{std::uint8_t(id)};
    const std::uint8_t message = std::uint8_t(id >> 8);
    const bool controllerObd =
        (dev.Type() == 1 || dev.Type() == 2) && dev.Context() == model::packet::kControllerObdClass;
    return (controllerObd || IsModuleAnswer(id)) &&
           (message == kObdStoredCodes || message == kObdPendingCodes || message == kObdPermanentCodes);
}

}  // namespace

void TSterownik::NoteCutAnswer(const std::uint8_t* packet) {
    cutAnswer_ = AnswerId(packet);
    if (!IsCodeListAnswer(cutAnswer_)) return;
    // Asked again only of the source, over a link that carries it; at the end of the asks, as a read lost.
    const int requestClass = IxenPacketDev1_t_{packet[4]}.Context();
    const bool fromSource =
        requestClass == (obd_.source == osModule ? model::packet::kObdModuleClass : model::packet::kControllerObdClass);
    if (!fromSource || !CanWriteObdSource()) return;
    if (cutCodeListAsks_++ < kCodeListAsks && SendObdRequestTo(requestClass, packet[5])) return;
    cutCodeListAsks_ = 0;
    NoteCutReadLost(cutAnswer_);
}

void TSterownik::NoteWholeAnswer(const std::uint8_t* packet) {
    const std::uint16_t id = AnswerId(packet);
    if (cutAnswer_ == id) cutAnswer_ = 0;
    if (IsCodeListAnswer(id)) cutCodeListAsks_ = 0;
    for (std::uint16_t& series : cutSeries_)
        if (series == id) series = 0;
}

// A read that goes no more: when an answer of it was refused as not whole, the device answers but never whole.
void TSterownik::NoteCutReadLost(std::uint16_t id) {
    if (std::exchange(cutAnswer_, 0) != id) return;
    TellCutSeries(IsModuleAnswer(id) ? cadObdModule : cadController, id);
}

void TSterownik::NoteSwitchBlockWhole() {
    switchBlockCut_ = false;
    cutSeries_[cadSwitchPanel] = 0;
}

// The block's read, whole or a piece, went with its last answer cut: asked again in pieces, or by the page.
void TSterownik::NoteSwitchBlockReadLost() {
    if (std::exchange(switchBlockCut_, false)) TellCutSeries(cadSwitchPanel, kSwitchPanelBlockRead);
}

void TSterownik::TellCutSeries(TCutAnswerDevice device, std::uint16_t id) {
    if (std::exchange(cutSeries_[device], id) != 0) return;  // told when the series began
    static constexpr TControllerEvent kTold[cadCount] = {ceControllerAnswersCut, ceObdModuleAnswersCut,
                                                         ceSwitchPanelAnswersCut};
    RaiseEvent(kTold[device]);
}
