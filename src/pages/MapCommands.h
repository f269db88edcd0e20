#pragma once
// What the maps tab does with each command of the map chart, without a
// widget: the operation by the command's meaning (the chart's numbering),
// whether the controller must be connected first, and the question asked
// before it. Commands the chart never sends, and those without an operation,
// do nothing.
#include "model/Writers.h"

namespace pages {

enum class TMapAction {
    None,
    WriteSettings,         // first id, count
    ErasePetrolMap,
    EraseGasMap,
    WriteMultiplierTable,
    WriteCorrectionMap1,   // offset, length
    ChangeAlgorithm,       // value (while live data flows)
    EraseRpmCorrection,
    StartCalibration,
    ReadCurvePage,         // page
    WriteCurveTable,       // page
    FillMultiplierTable,   // value
    Adaptation,
    EraseObdPetrolMaps,
    EraseObdGasMaps,
    WriteCorrectionMap2,   // offset, length
    CopyBank1To2,
    CopyBank2To1,
    WriteCorrectionMaps,   // offset, length
};

struct TMapCommandRule {
    TMapAction action = TMapAction::None;
    bool connected = false;           // the connection check first
    const char* question = nullptr;   // the Yes/No question, a key of section [11]
    bool unlessEraseWithoutAsking = false;  // option "47" skips the question
    bool questionIcon = false;        // the question icon instead of the warning icon
};

TMapCommandRule MapCommandRule(int command);

// The action writes to the controller (or erases or copies there): refused while the link cannot carry it.
bool WritesToController(TMapAction action);

// The action writes a table the chart rebuilt from setting bytes: the chart sends it right after the command
// that writes those bytes, when the edit has them (a curve's points, the idle multiplier).
bool WritesEditTable(TMapAction action);

// The writer of the chart's setting bytes (first id): the table rebuilt from them, whose control the installer
// used (the multiplier's for its curve and the idle multiplier, the curve tables' for the correction curves).
model::TWriter ChartSettingsWriter(int firstId);

}  // namespace pages
