// The list of writers (Writers.h): each with the device its data goes to and its model entries.
#include "model/Writers.h"

#include <array>

#include "model/SettingNumbers.h"

namespace model {

namespace {

using W = TWriter;
using D = TWriteDevice;

// One row per writer, in the enum's order, so WriterRow can index by the enum's value. The device
// column is what TSterownik::CanWrite asks Reaches about; the entries column is only text naming
// the model entries.
constexpr std::array<TWriterRow, kWriterCount> kWriters{{
    {W::Setting, D::Controller, "SetSettingValue, WriteSetting, WriteSettings, SetupSpinner"},
    {W::ObdSetting, D::ObdSource, "SetSettingValue"},
    {W::MafSource, D::ControllerAndObdSource, "SetSettingValue"},
    {W::ServiceInterval, D::Controller, "SetInspection"},
    {W::MapCells, D::Controller,
     "WriteCorrectionMap1, WriteCorrectionMap2, WriteCorrectionMaps, CopyCorrectionMap1To2, CopyCorrectionMap2To1, "
     "WritePetrolMap, WriteGasMap, WriteObdPetrolMap1, WriteObdGasMap1, WriteObdPetrolMap2, WriteObdGasMap2"},
    {W::MultiplierTable, D::Controller, "WriteMultiplierTable, SetMultiplierTable, WriteSettings (the map chart's)"},
    {W::CurveTable, D::Controller, "WriteCurveTable, WriteCurvePage, WriteSettings (the map chart's)"},
    {W::InjectorChannels, D::Controller, "SetInjectorChannel"},
    {W::InjectorSettings, D::Controller, "SetInjectorSwitchedOff, SetInjectorBank"},
    {W::PressureOptions, D::Controller, "SetPressureOption, SetPressureCorrection5Bar, SetPressureTable"},
    {W::ObdMonitor, D::ObdSource, "WriteRawSetting"},
    {W::AutoEraseList, D::ObdSource, "SaveObdErrorList, ClearObdErrorList"},
    {W::ObdCodeErase, D::ObdSource, "ObdClearErrors"},
    {W::ObdEraseCounter, D::ObdSource, "ResetObdEraseCounter"},
    {W::AccessLock, D::Controller, "SetAccessLock"},
    {W::PidSelection, D::ObdSource, "ObdSelectPids"},
    {W::VehicleInfo, D::Controller, "WriteVehicleInfo"},
    {W::SwitchPanelSettings, D::Controller,
     "SwitchPanelWrite, SwitchPanelWriteAt, SwitchPanelSetBrightness, SwitchPanelSetVolume, SwitchPanelSetIntro, "
     "SwitchPanelWriteSettings, SwitchPanelUpdateSettings"},
    {W::AdvancedObd, D::ObdSource, "WriteAdvancedObdA, WriteAdvancedObdB"},
    {W::SettingsUpload, D::Controller, "LoadArchive (upload)"},
}};

// Checked at compile time: a missing row leaves a zeroed row whose writer is Setting (0) at a
// later index, and a moved or duplicated row puts a writer at the wrong index; either makes the
// static_assert fail.
constexpr bool InEnumOrder() {
    for (int i = 0; i < kWriterCount; ++i)
        if (int(kWriters[std::size_t(i)].writer) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "one row per writer, in the enum's order");

}  // namespace

// Has no range check: writer must be one of the declared enumerators.
const TWriterRow& WriterRow(TWriter writer) { return kWriters[std::size_t(writer)]; }

// The MAF source is tested first, so setting id 20 always gives MafSource whatever IsObdSetting
// says of it; any other id that IsObdSetting accepts gives ObdSetting, and every remaining id
// gives Setting.
TWriter SettingWriter(int id) {
    if (id == setting::kMafSource) return W::MafSource;
    return setting::IsObdSetting(id) ? W::ObdSetting : W::Setting;
}

}  // namespace model
