#pragma once
// The installer's notice of writes a link ended (or a device left unanswered
// on a link that goes on) before the device confirmed them: which change (a
// setting by its name, the OBD protocol dialog's ECU address or user PIDs,
// another writer's change by its control's caption, the calibration's own
// writes as the calibration's) on which device, once each, in his language.
#include <string>
#include <vector>

#include "model/SettingsWriteLoss.h"

class TModulJezyka;

namespace shell {

struct SettingsWriteLossNotice {
    std::string lead;                  // what happened and what comes next
    std::vector<std::string> changes;  // one line a change: "<what> (<device>)"

    // The message box's text: the lead, then a change a line.
    std::string BoxText() const;
    // The status line's (and so the message history's): one line.
    std::string StatusText() const;
};

// linkGoesOn: the loss ended no link, and the device's values are read again now.
SettingsWriteLossNotice NoticeOfLostWrites(const std::vector<model::UnconfirmedWrite>& writes, bool linkGoesOn,
                                           TModulJezyka& language);

}  // namespace shell
