#include "model/SettingsWriteLoss.h"

#include <algorithm>

#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "protocol/TxQueItem.h"

namespace model {

namespace {

using packet::Header1;
using packet::kHeader1;
using packet::kObdModuleClass;

// A write to the controller: the write class, the area in the message's high nibble.
constexpr int kWriteClass = 2;
constexpr int kSettingValuesArea = 8;
// A message whose low nibble is 15 carries its offset and length in front of the data; any other low nibble
// is the index of the whole page it writes.
constexpr std::uint8_t kAddressedWrite = 0x0F;
constexpr unsigned kSettingsPage = 256;
// The OBD module's settings write, always addressed.
constexpr std::uint8_t kModuleSettingsWrite = 140;

}  // namespace

std::optional<SettingsWrite> SettingsWriteOf(const TTxQueItem& item) {
    // A request answered in full awaits nothing more.
    if (item.AwaitsNothing() || item.Awaited.Format != ptIxenPacket1 ||
        item.Bytes.size() < std::size_t(item.ReplyPos) + kHeader1)
        return std::nullopt;
    const unsigned size = unsigned(item.Bytes.size() - item.ReplyPos);
    const IxenPacketHeader1_t_* h = Header1(item.Bytes.data() + item.ReplyPos);
    if (!h->IsValid() || h->Dev.Type() != 0) return std::nullopt;
    SettingsWrite write;
    if (h->Dev.Context() == kWriteClass && h->Message >> 4 == kSettingValuesArea) {
        write.device = SettingsDevice::Controller;
        if ((h->Message & 0x0F) != kAddressedWrite) {
            write.first = unsigned(h->Message & 0x0F) * kSettingsPage;
            write.count = kSettingsPage;
            return write;
        }
    } else if (h->Dev.Context() == kObdModuleClass && h->Message == kModuleSettingsWrite) {
        write.device = SettingsDevice::ObdModule;
    } else {
        return std::nullopt;
    }
    std::uint8_t address[4] = {};
    if (h->DataBytesWithin(size) < sizeof address) return std::nullopt;
    h->RetreiveData(size, address, sizeof address);
    write.first = unsigned(address[0] | address[1] << 8);
    write.count = unsigned(address[2] | address[3] << 8);
    return write;
}

void AddOnce(std::vector<SettingsWrite>& writes, const SettingsWrite& write) {
    if (std::find(writes.begin(), writes.end(), write) == writes.end()) writes.push_back(write);
}

}  // namespace model

void TSterownik::NoteUnconfirmedWrite(const TTxQueItem& item) {
    // An upload's writes have their own notice (ceUploadFailed).
    if (IsUploadWrite(item)) return;
    if (const std::optional<model::SettingsWrite> write = model::SettingsWriteOf(item))
        model::AddOnce(unconfirmedWrites_, *write);
}

void TSterownik::NoteUnconfirmedWritesInQueue() {
    if (!Transport) return;
    NoteUnconfirmedWrite(Transport->GetCurTxItem());
    for (const TTxQueItem& item : Transport->GetTxQue())
        NoteUnconfirmedWrite(item);
}

void TSterownik::ReportLostSettingsWrites() {
    if (unconfirmedWrites_.empty()) return;
    lostSettingsWrites_ = std::move(unconfirmedWrites_);
    unconfirmedWrites_.clear();
    RaiseEvent(ceSettingsWritesLost);
}
