/*
 * Maps each map-chart command number to its operation and the checks before it, and answers which
 * operations write to the controller, which write a rebuilt edit table, and which writer the
 * chart's setting bytes belong to.
 */
#include "pages/MapCommands.h"

#include "controls/MapChartCurves.h"
#include "controls/Wykres3D.h"

namespace pages {

TMapCommandRule MapCommandRule(int command) {
    using A = TMapAction;
    // Fields by position: action, connection check, question key, skipped by option "47", question
    // icon. E.g. mcCopyBank1To2 checks the connection and asks "089" with the question icon, and
    // option "47" never skips it.
    switch (command) {
    case mcWriteSettings: return {A::WriteSettings};
    case mcErasePetrolMap: return {A::ErasePetrolMap, true, "015", true};
    case mcEraseGasMap: return {A::EraseGasMap, true, "016", true};
    case mcWriteMultiplierTable: return {A::WriteMultiplierTable};
    case mcWriteRpmCorrection1: return {A::WriteCorrectionMap1};
    case mcSetAlgorithm: return {A::ChangeAlgorithm};
    // Asked after the connection check, but option "47" does not skip this erase.
    case mcEraseRpmCorrection: return {A::EraseRpmCorrection, true, "018"};
    case mcStartCalibration: return {A::StartCalibration};
    case mcCurveSelected: return {A::ReadCurvePage};
    case mcWriteCurveTable: return {A::WriteCurveTable};
    case mcFillMultiplier: return {A::FillMultiplierTable};
    // The set-up applied: the gas map collected under the old set-up is erased, always asked.
    case mcSetupApplied: return {A::EraseGasMap, true, "019"};
    case mcAdaptation: return {A::Adaptation};
    case mcEraseObdPetrolMaps: return {A::EraseObdPetrolMaps, true, "021", true};
    case mcEraseObdGasMaps: return {A::EraseObdGasMaps, true, "022", true};
    case mcWriteRpmCorrection2: return {A::WriteCorrectionMap2};
    case mcCopyBank1To2: return {A::CopyBank1To2, true, "089", false, true};
    case mcCopyBank2To1: return {A::CopyBank2To1, true, "090", false, true};
    case mcWriteRpmCorrectionBoth: return {A::WriteCorrectionMaps};
    // Any other command does nothing and checks nothing.
    default: return {};
    }
}

bool WritesToController(TMapAction action) {
    switch (action) {
    case TMapAction::None:
    // These four do not go through the write refusal; every other action, including erasing and
    // copying, does.
    case TMapAction::StartCalibration:  // the calibration page's own start, with its own checks
    case TMapAction::ReadCurvePage:
    case TMapAction::Adaptation: return false;
    default: return true;
    }
}

bool WritesEditTable(TMapAction action) {
    // Only these three follow a settings write with the rebuilt table.
    return action == TMapAction::WriteMultiplierTable || action == TMapAction::WriteCurveTable ||
           action == TMapAction::FillMultiplierTable;
}

model::TWriter ChartSettingsWriter(int firstId) {
    // Ids from the first correction base on belong to the curve tables; lower ids to the
    // multiplier table.
    return firstId >= mapchart::kCorrectionBases[0] ? model::TWriter::CurveTable : model::TWriter::MultiplierTable;
}

}  // namespace pages
