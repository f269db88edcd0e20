#pragma once
// The OBD PID grid's rows without widgets: the texts of a row, the mark its
// flags give it (colour, check box, whether the installer may edit it), and
// the selection rule of the check boxes (at most ten PIDs, required ones
// included; the OBD source fixes the required ones itself).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Obd.h"

namespace pages {

// The OBD source reads at most this many PIDs, required ones included.
constexpr int kMaxObdPids = 10;

// "0x" and the PID as two upper-case hex digits.
std::string ObdPidText(int pid);
// The key of the PID's name among the OBD PID texts: mode 01 and the PID ("010C").
std::string ObdPidNameKey(int pid);
// The PID of a row's text ("0x0C"); 0 when it does not read as hex.
int ParseObdPidText(const std::string& text);

enum class TObdPidMark {
    Required,     // fixed by the source: checked, not editable, yellow
    Supported,    // the car reports it: the installer may choose it, light green
    Unsupported,  // no check box, grey
};
TObdPidMark ObdPidMark(const TPidObd& pid);
// The row's colour (red in the low byte).
std::uint32_t ObdPidRowColour(TObdPidMark mark);
// The installer may tick the row's check box.
inline bool ObdPidEditable(const TPidObd& pid) { return ObdPidMark(pid) == TObdPidMark::Supported; }

// One row as the check boxes stand after a change.
struct TObdPidCheck {
    int pid = 0;
    bool checked = false;
    bool required = false;
};
// What a change of a check box sends: nothing (nullopt) when more than ten
// boxes are checked, else the selection for TSterownik::ObdSelectPids: the
// count of its first list (none: the required PIDs are the source's own),
// then the checked PIDs that are not required, in row order.
std::optional<std::vector<std::uint8_t>> ObdPidSelection(const std::vector<TObdPidCheck>& rows);

}  // namespace pages
