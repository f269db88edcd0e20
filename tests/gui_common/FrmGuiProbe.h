#pragma once
// Test-only view of what the main window keeps to itself: its options store
// (a test seeds options before a step and reads what the window kept), the
// FTDI and LAN ports it owns, and the main oscilloscope view's recording.
// Widgets are found by object name instead (FindWidget.h, WindowParts.h).
#include <cstdint>
#include <vector>

#include "shell/FrmGui.h"

class TFrmGuiProbe {
public:
    explicit TFrmGuiProbe(TFrmGui& window) : w_(window) {}

    TOpcjeProgramuRejestr& Opcje() const { return w_.Opcje(); }
    TIxenLANPort* LanPort() const { return w_.lanPort_.get(); }
    TFTDSerialPort* FtdiPort() const { return w_.ftdiPort_.get(); }
    std::vector<std::uint8_t> ScopeRecording() const { return w_.ScopeRecording(); }

private:
    TFrmGui& w_;
};
