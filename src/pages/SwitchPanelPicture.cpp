/*
 * Draws the switch panel's status picture and keeps the last drawn one, so the main window redraws
 * only when something changed. DrawSwitchPanelPicture either hands the work to the composed RGB
 * picture or puts a fuel-state mark over a fixed level picture loaded once from resources.
 * TSwitchStatusPicture::Update compares its inputs with those of the last drawing and calls
 * DrawSwitchPanelPicture only when one of them differs.
 */
#include "pages/SwitchPanelPicture.h"

#include <QPainter>
#include <algorithm>
#include <iterator>

#include "pages/SwitchPicture.h"
#include "shell/SystemServices.h"

namespace pages {

namespace {

constexpr int kFixedLevelsId = 5010, kStateMarksId = 5008;
constexpr int kHighestLevel = 5, kGas = 1;

struct FixedPictures {
    QImage levels[kHighestLevel + 1];
    QImage states[kGas + 1];
};

// Loaded on the first call only, as a function-local static; a bitmap the resources lack stays a
// null image.
const FixedPictures& Fixed() {
    static const FixedPictures pictures = [] {
        FixedPictures p;
        const TObslugaZasobow resources;
        for (int i = 0; i <= kHighestLevel; ++i) resources.LoadBitmap(kFixedLevelsId + i, p.levels[i]);
        for (int i = 0; i <= kGas; ++i) resources.LoadBitmap(kStateMarksId + i, p.states[i]);
        return p;
    }();
    return pictures;
}

}  // namespace

QImage DrawSwitchPanelPicture(const TSwitchPanelLayout& layout, const model::switchblock::Block* block, int level,
                              int fuelState) {
    // Inputs out of range are pulled in rather than refused: level 7 draws as 5 and fuel state -1
    // as 0, so the array lookups below stay inside their bounds.
    level = std::clamp(level, 0, kHighestLevel);
    fuelState = std::clamp(fuelState, 0, kGas);
    // The composed picture gets the block only when panelKind is 1; any other kind draws its LEDs
    // with no level colours.
    if (layout.pictureSum() == kComposedSwitchPicture)
        return ComposeSwitchPicture(SwitchLayers::Small(), nullptr, layout.panelKind == 1 ? block : nullptr, level,
                                    fuelState);
    const FixedPictures& fixed = Fixed();
    const QImage& panel = fixed.levels[level];
    // A missing level bitmap still gives a 1 x 1 transparent picture, never a null one.
    QImage picture(panel.isNull() ? QSize(1, 1) : panel.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(0, 0, panel);
    painter.drawImage(layout.stateMarkX(), layout.stateMarkY(), fixed.states[fuelState]);
    return picture;
}

bool TSwitchStatusPicture::Update(const TSwitchPanelLayout& layout, const model::switchblock::Block& block,
                                  int fuelState, int level) {
    const bool sameLayout = layout.kind == lastLayout_.kind && layout.panelKind == lastLayout_.panelKind &&
                            std::equal(std::begin(layout.numbers), std::end(layout.numbers), lastLayout_.numbers);
    // Only a layout whose picture sum is above the fixed one shows the block, so with the fixed
    // picture a changed block alone draws nothing.
    const bool blockShown = layout.pictureSum() > kFixedSwitchPicture;
    const bool redraw = level != lastLevel_ || fuelState != lastState_ || !sameLayout || (blockShown && block != lastBlock_);
    if (!redraw) return false;
    picture_ = DrawSwitchPanelPicture(layout, &block, level, fuelState);
    // The last values are stored only after a drawing, so a ForceRedraw (level -1) stays in force
    // until the next Update draws.
    lastLevel_ = level;
    lastState_ = fuelState;
    lastLayout_ = layout;
    lastBlock_ = block;
    return true;
}

}  // namespace pages
