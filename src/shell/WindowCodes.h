#pragma once
// The codes the main window's topics share, named once: the connection
// states of the connection panel, the work-state events of the work-state
// log and the OBD link states of the model's transmission record.
#include <cstdint>

// The connection panel's states (ShowConnectionState, texts [3]1-9); the
// model's link status uses the same numbers.
enum TConnectionState : std::int32_t {
    csNoConnection = 1,
    csConnecting = 2,
    csConnected = 3,
    csFirmware = 4,
    csFileReadout = 5,
    csSearching = 6,
    csObd = 7,
    csChecking = 8,
    csSwitchOver = 9,
};

// The work-state log's event types (AddWorkStateEvent, texts [20]1-13).
enum TWorkStateEvent : std::int32_t {
    wseIgnitionOn = 1,
    wseIgnitionOff = 2,
    wseConnecting = 3,
    wseConnectionLost = 4,
    wseRpmAppeared = 5,
    wseRpmLost = 6,
    wseConnected = 7,
    wseHeatingOn = 8,
    wseHeatingOff = 9,
    wseCalibrationStart = 10,
    wseCalibrationSuccess = 11,
    wseCalibrationStop = 12,
    wseInjectorsChosen = 13,
};

// The OBD link states of the transmission record that the window tells apart.
enum TObdLinkState : std::int32_t {
    olsNone = -1,
    olsSearching = 0,
    olsValuesFlow = 12,  // PID values flow
    olsLost = 14,        // an OBD error: its code names it
    olsFirmware = 15,    // the OBD module runs its loader (the window's own state)
};

// A firmware transfer's news for its page: a block went out, or its end with
// the model's outcome (a transfer cut short is never shown as a success).
enum class TTransferStep : std::int32_t { Progress = 0, Complete = 1, CutShort = 2 };
