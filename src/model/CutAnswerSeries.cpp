// Answers that are never whole. A read whose answers all came cut short is lost as an unanswered one (the link
// is set up again, an optional device counted absent) and tried again; so a device that always cuts one answer
// would have the link set up again for as long as it runs, with nothing said. The installer is told once for
// each such series, which device it is: the series ends when that read is answered whole.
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

bool IsModuleAnswer(std::uint16_t id) {
    const IxenPacketDev1_t_ dev{std::uint8_t(id)};
    return dev.Type() == kModuleType && dev.Context() == model::packet::kObdModuleClass;
}

}  // namespace

void TSterownik::NoteCutAnswer(const std::uint8_t* packet) { cutAnswer_ = AnswerId(packet); }

void TSterownik::NoteWholeAnswer(const std::uint8_t* packet) {
    const std::uint16_t id = AnswerId(packet);
    if (cutAnswer_ == id) cutAnswer_ = 0;
    for (std::uint16_t& series : cutSeries_)
        if (series == id) series = 0;
}

// A read that goes no more: when an answer of it was refused as not whole, the device answers but never whole.
void TSterownik::NoteCutReadLost(std::uint16_t id) {
    if (std::exchange(cutAnswer_, 0) != id) return;
    const TCutAnswerDevice device = IsModuleAnswer(id) ? cadObdModule : cadController;
    if (std::exchange(cutSeries_[device], id) != 0) return;  // told when the series began
    RaiseEvent(device == cadObdModule ? ceObdModuleAnswersCut : ceControllerAnswersCut);
}
