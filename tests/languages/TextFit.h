#pragma once
// The texts a set of windows shows cut short or spilling over their control:
// captions of labels (one line or wrapped), buttons, check boxes, group boxes,
// tabs, the settings controls' captions beside their editors, the editors'
// chosen texts, and menu bar items pushed out of the bar. Each finding names
// the control and the room its text lacks, so a failing test says what to fix.
#include <QString>
#include <vector>

class QWidget;

namespace gui_test {

struct CutText {
    QString where;  // object name path
    QString text;
    QString why;    // e.g. "needs 130 x 17, has 95 x 17"
};

// The cut texts of these windows and of every control shown under them.
std::vector<CutText> CutTexts(const std::vector<QWidget*>& windows);

}  // namespace gui_test
