#pragma once
// The settings writes a link ended before the device confirmed them: the
// controller's setting values (area 8) and the OBD module's settings. The
// transmit queue is the one record of what is unconfirmed: a write leaves it
// when its acknowledgement comes, so a write the queue still holds, or has on
// the line unanswered, when the queue is dropped never counted as done. The
// values are read again on the next connection; the installer is told which
// changes did not arrive, once per loss.
#include <cstdint>
#include <optional>
#include <vector>

struct TTxQueItem;

namespace model {

enum class SettingsDevice : std::uint8_t { Controller, ObdModule };

struct SettingsWrite {
    SettingsDevice device = SettingsDevice::Controller;
    unsigned first = 0;  // the first setting id written
    unsigned count = 0;
    bool operator==(const SettingsWrite&) const = default;
};

// The settings write a queue item carries, if it carries one.
std::optional<SettingsWrite> SettingsWriteOf(const TTxQueItem& item);

// Adds the write unless the list holds it already: a write asked again is one change.
void AddOnce(std::vector<SettingsWrite>& writes, const SettingsWrite& write);

}  // namespace model
