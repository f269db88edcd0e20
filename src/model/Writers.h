#pragma once
// The one list of what sends to a device. A writer is a model entry that sends a device data for it to keep at
// the installer's word (its settings, maps and tables, lists, options and lock, the switch panel's settings, the
// car's trouble codes and PID selection behind the OBD source), so that its control shows the change as made.
// Each writer's entry asks TSterownik::CanWrite(writer) before it stores anything and refuses whole: false,
// nothing stored, nothing queued; then it opens TSterownik::Writing(writer), so that the writes it queues carry
// the writer (SettingsWriteLoss.h) and a change a loss ends is named. The window's controls read the same call for
// their enabled state, and ceWriteReachChanged tells them when it changes.
// Not writers: commands whose outcome the window shows only from the device's answer (a reset, the tests and
// beeps, the fuel switch-over, the calibration's modes, the erasure of maps, errors and change history, the
// factory settings), reads, the firmware transfer to a loader, the model's own writes (the connect procedure's change
// history record, the channel mask after a settings write, the ignition wire's mark a live frame clears, the
// calibration's steps, whose writes through a writer's entry carry the calibration's mark) and the administration
// window's raw frames.
#include <cstdint>

namespace model {

// The device a writer's data goes to, and what the link must carry for it (TSterownik::CanWrite).
enum class TWriteDevice : std::uint8_t {
    Controller,              // a live link to the controller: not the module's alone, not the controller's loader;
                             // the switch panel answers behind it
    ObdSource,               // the chosen OBD source's device (none, or both before the choice, reach nothing)
    ControllerAndObdSource,  // the controller, and the OBD source beside it when there is one
};
inline constexpr int kWriteDeviceCount = int(TWriteDevice::ControllerAndObdSource) + 1;

enum class TWriter : std::uint8_t {
    Setting,              // a controller setting: the settings page, the setting dialogs, the gas-level window,
                          // the calibration page's slider (55)
    ObdSetting,           // an OBD setting (192-239), to the OBD source
    MafSource,            // the MAF source (20), whose change writes the OBD source's fourth user PID
    ServiceInterval,      // the vehicle page's service interval (120-122)
    MapCells,             // the maps and correction maps, their cells and the copies between the banks
    MultiplierTable,      // the multiplier table, a cell or filled with one value; the map chart's multiplier
                          // curve and idle multiplier, the setting bytes the table is rebuilt from
    CurveTable,           // the curve tables' pages; the map chart's correction curves, their setting bytes
    InjectorChannels,     // the side column's gas-injector boxes: the channel mask
    InjectorSettings,     // the gas-injector window's switch-off (179) and bank (191) of an injector
    PressureOptions,      // the administration window's "Korekta 5 bar" and "Tabelka od ciśnienia" (31)
    ObdMonitor,           // the administration window's "Monitor OBD" (193), to the OBD source
    AutoEraseList,        // the OBD page's auto-erase list, its erase-all box and its clearing
    ObdCodeErase,         // "Erase codes": the car's trouble codes
    ObdEraseCounter,      // "Reset counter": the OBD source's count of codes erased (194)
    AccessLock,           // the working-time lock (252-255)
    PidSelection,         // the OBD page's PID selection
    VehicleInfo,          // the vehicle page's data (area 7)
    SwitchPanelSettings,  // the switch panel page's settings (a digital panel's only)
    AdvancedObd,          // the OBD protocol dialog's ECU address and user PIDs, to the OBD source
    SettingsUpload,       // a settings file's sections uploaded
};

struct TWriterRow {
    TWriter writer;
    TWriteDevice device;
    const char* entries;  // the model entries that write for it
};

// The list, one row per writer in the enum's order.
inline constexpr int kWriterCount = int(TWriter::SettingsUpload) + 1;
const TWriterRow& WriterRow(TWriter writer);

// The writer of a change of setting id (0-255) by the device the setting goes to.
TWriter SettingWriter(int id);

}  // namespace model
