#pragma once
// The texts a set of windows shows cut short, spilling over their control or
// too small to read: captions of labels (one line or wrapped), buttons, check
// boxes, group boxes, tabs, grid column captions, the settings controls'
// captions beside their editors, the editors' chosen texts, and menu bar
// items pushed out of the bar, and the texts the program's own controls paint
// (a chart's captions) past their control's edge, too small or over one
// another, and values the program shows in read-only edits; besides,
// captions whose controls overlap, lists showing fewer than a few rows,
// notes showing less than their first line, controls collapsed to no room at
// all and pages scrolled sideways (what stands at their right out of sight).
// Each finding names the control and the room its text lacks (or the height
// it is drawn at), so a failing test says what to fix.
#include <QSize>
#include <QString>
#include <set>
#include <vector>

class QWidget;

namespace gui_test {

// The shortest line (ascent + descent) a text may be drawn in: 9 px, a font
// with an 8 px em (6 pt on a 96 dpi screen). The smallest font the window fits
// on purpose, the bottom panel's 10 px line (a pixel of it kept for the
// label's rounding), draws this; anything smaller is a layout that went wrong.
constexpr int kReadableLineHeight = 9;

// The main window's default size, at which every page must read.
constexpr QSize kDefaultWindow{1024, 700};

// The smallest screen the window must still serve whole is this program's one
// (screens.json: 800 x 600): the window on it has its work area less the
// window's frame, as the first show fits it (the window shown, so that it has
// its frame).
QSize SmallScreenWindow(const QWidget& shown);

struct CutText {
    QString where;  // object name path
    QString text;
    QString why;    // e.g. "needs 130 x 17, has 95 x 17" or "drawn 6 px high, below the readable 10 px"
};

// The cut texts of these windows and of every control shown under them.
std::vector<CutText> CutTexts(const std::vector<QWidget*>& windows);

// The captions of these windows (labels, buttons, check boxes, group boxes,
// tabs) left in another language than the window's, or empty: a caption that
// the chosen language's texts (own) never use while another language's
// (others) do, or one with a letter that the chosen language never writes; a
// caption the language gives (a Tagged control) shown empty, and a push
// button with neither text nor picture.
std::vector<CutText> ForeignCaptions(const std::vector<QWidget*>& windows, const std::set<QString>& own,
                                     const std::set<QString>& others);

}  // namespace gui_test
