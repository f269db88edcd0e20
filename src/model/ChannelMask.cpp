// The gas-injector channel mask the controller is sent: the installer's, from the injector boxes, and the model's
// own (every channel on gas after a write of the cylinder count or of the injectors switched off, as the
// controller needs, and the calibration's steps). The boxes show the mask the controller is sent last. Neither
// takes the other's place in the queue: the model's goes in front of an installer's mask still waiting, which
// stays the last, and an installer's goes behind the model's.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/ControllerEvent.h"
#include "model/PacketLayout.h"
#include "model/SettingsWriteLoss.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "protocol/TxQueItem.h"
#include "protocol/TxQueItemDeque.h"

namespace {

using model::packet::Header1;
using model::packet::kHeader1;

constexpr int kControlClass = 4;
constexpr std::uint8_t kChannelMaskCommand = 2;

bool IsChannelMask(const TTxQueItem& item) {
    if (item.Bytes.size() != std::size_t(item.ReplyPos) + kHeader1 + 1) return false;
    const IxenPacketHeader1_t_* h = Header1(item.Bytes.data() + item.ReplyPos);
    return h->IsValid() && h->Dev.Type() == 0 && h->Dev.Context() == kControlClass && h->Message == kChannelMaskCommand;
}

bool IsInstallers(const TTxQueItem& item) {
    const std::optional<model::UnconfirmedWrite> write = model::UnconfirmedWriteOf(item);
    return write && write->writer == model::TWriter::InjectorChannels;
}

}  // namespace

bool TSterownik::QueueChannelMask(std::uint8_t mask, bool installers) {
    if (!Transport) return false;
    const TTxQue& que = Transport->GetTxQue();
    TQueueSlot slot;
    if (installers) {
        // Only an installer's mask behind the model's last takes the new one.
        for (std::size_t i = que.size(); i-- > 0;)
            if (IsChannelMask(que[i]) && !IsInstallers(que[i])) {
                slot.from = i + 1;
                break;
            }
    } else {
        for (std::size_t i = 0; i < que.size(); ++i)
            if (IsChannelMask(que[i]) && IsInstallers(que[i])) {
                slot.before = i;
                break;
            }
    }
    const bool last = slot.before >= que.size();
    if (!SendShortCommand(kControlClass, kChannelMaskCommand, mask, kReplyTimeOutMs, kReplyRetries, slot)) return false;
    if (!last || transmission_.channelMask == mask) return true;
    transmission_.channelMask = mask;
    // Every box follows, the other column's too, and the gas injectors window's icons.
    RaiseEvent(ceInjectorMaskChanged);
    return true;
}
