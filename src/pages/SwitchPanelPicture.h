#pragma once
// The switch panel as the main window and the dialog's small preview show it:
// a fixed picture of a classic panel (or one that has not said its kind yet)
// with the fuel-state mark, or the composed picture of an RGB panel.
#include <QImage>

#include "model/ControllerState.h"
#include "model/SwitchPanelBlock.h"

namespace pages {

// Picture sums of the layout: the fixed pictures and the composed one.
inline constexpr int kFixedSwitchPicture = 1, kComposedSwitchPicture = 2;

// Level 0 petrol, 1 the reserve, 2-5 fuel levels 1-4 (more counts as 5);
// fuel state 0 petrol, 1 gas (more counts as 1). The composed picture uses
// the block only for an RGB panel; without one its LEDs show no level.
QImage DrawSwitchPanelPicture(const TSwitchPanelLayout& layout, const model::switchblock::Block* block, int level,
                              int fuelState);

// The main window's status picture: redrawn for a new level, fuel state or
// layout, and for a new block of an RGB panel, which only the composed
// picture shows. Every live frame asks; most change nothing, and a picture
// drawn and shown anew costs the window a layout pass and a repaint.
class TSwitchStatusPicture {
public:
    // True when the picture was drawn anew.
    bool Update(const TSwitchPanelLayout& layout, const model::switchblock::Block& block, int fuelState, int level);
    // The next Update draws whatever the level.
    void ForceRedraw() { lastLevel_ = -1; }
    const QImage& Picture() const { return picture_; }

private:
    QImage picture_;
    int lastLevel_ = -1;
    int lastState_ = -1;
    TSwitchPanelLayout lastLayout_;
    model::switchblock::Block lastBlock_{};
};

}  // namespace pages
