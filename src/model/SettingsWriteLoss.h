#pragma once
// The writes a link ended before the device confirmed them, for every writer of the list (Writers.h). The
// transmit queue is the one record of what is unconfirmed: a write leaves it when its acknowledgement comes, so a
// write the queue still holds, or has on the line unanswered, when the queue is dropped never counted as done.
// Each write a writer queues carries its writer in the item's Tag (WriterTag); a settings write (the
// controller's setting values, area 8, the control algorithm's command, the OBD module's settings) also names
// the settings it carries. The calibration's own writes through a writer's entry carry its mark instead
// (CalibrationTag), so that they are never told as the installer's changes. The device's values are read again on
// the next connection; the installer is told which changes did not arrive, once per loss.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Writers.h"

struct TTxQueItem;

namespace model {

enum class SettingsDevice : std::uint8_t { Controller, ObdModule };

struct UnconfirmedWrite {
    SettingsDevice device = SettingsDevice::Controller;
    unsigned first = 0;  // the first setting id written
    unsigned count = 0;  // the settings written; none for a write of other data (a map, a list, a command)
    TWriter writer = TWriter::Setting;
    bool calibration = false;  // the calibration's own write: no installer's change (writer tells nothing then)
    bool operator==(const UnconfirmedWrite&) const = default;
};

// The Tag bits of a queue item a writer's change queued (the bits below them are the senders' own).
std::int32_t WriterTag(TWriter writer);
// The Tag bits of a queue item the calibration queued through a writer's entry (its stage bits, its results,
// the multiplier table it refills).
std::int32_t CalibrationTag();
// The item Tag a write refreshed in the queue carries: the newer change's writer (or the calibration's mark), the
// marks of both.
std::int32_t RetaggedWrite(std::int32_t itemTag, std::int32_t writeTag);

// The unconfirmed write a queue item carries, if it carries one: a writer's, the calibration's, or a settings
// write of the model's own.
std::optional<UnconfirmedWrite> UnconfirmedWriteOf(const TTxQueItem& item);

// Adds the write unless the list holds it already: a write asked again (a change in several frames) is one change.
void AddOnce(std::vector<UnconfirmedWrite>& writes, const UnconfirmedWrite& write);

}  // namespace model
