#pragma once
// Where a packet's data starts behind each header, the format-1 header over a
// packet's bytes, and the classes and devices the packets go to: what the
// model's senders and receivers share.
#include <cstdint>

#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"

namespace model::packet {

inline constexpr unsigned kHeader1 = IxenPacketHeader1_t_::DataOffset;
inline constexpr unsigned kHeader2 = IxenPacketHeader2_t_::DataOffset;

// Request classes of format-1 packets: the controller's own OBD reader, and
// the OBD module with its loader.
inline constexpr int kControllerObdClass = 5;
inline constexpr int kObdModuleClass = 6;
// The controllers a request goes to (the model's target device): the master, or the slave behind it.
inline constexpr int kMasterDevice = 1, kSlaveDevice = 2;
// The digital switch panel's device number on the controller's bus (format 2).
inline constexpr int kSwitchPanelDevice = 4;
// Messages of the OBD module's class: its settings read, its loader switched on, its identification (the
// loader's too), an image block written, its loader switched off; and a bootloader's image block.
inline constexpr std::uint8_t kObdModuleSettings = 139;
inline constexpr std::uint8_t kObdLoaderOn = 240, kObdInformation = 241, kObdImageBlock = 242, kObdLoaderOff = 243;
inline constexpr std::uint8_t kFirmwareBlock = 255;
// Messages both OBD sources answer: the trouble code lists (stored, pending, permanent), the codes' erasure, the
// PID selection read and written and the supported PIDs; and the module's settings written.
inline constexpr std::uint8_t kObdStoredCodes = 3, kObdEraseCodes = 4, kObdPendingCodes = 7, kObdPermanentCodes = 10;
inline constexpr std::uint8_t kObdPidSelection = 133, kObdPidSelectionWrite = 134, kObdSupportedPids = 135;
inline constexpr std::uint8_t kObdModuleSettingsWrite = 140;
// An OBD request whose answer does not come goes again this many times before it counts as lost.
inline constexpr unsigned kObdRetries = 11;
// A write whose answer does not come goes again this many times before it counts as lost.
inline constexpr unsigned kWriteRetries = 11;

inline IxenPacketHeader1_t_* Header1(std::uint8_t* p) { return reinterpret_cast<IxenPacketHeader1_t_*>(p); }
inline const IxenPacketHeader1_t_* Header1(const std::uint8_t* p) {
    return reinterpret_cast<const IxenPacketHeader1_t_*>(p);
}

}  // namespace model::packet
