// The switch settings dialog's colour editing: the cells and their
// selection, the palette, dragging colours, the colour dialog, the
// hue-saturation-value edits and the keys. The rules themselves are
// dialogs/SwitchColourRules.h; this file ties them to the widgets.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "controls/Spinner.h"
#include "dialogs/RGBSwitchForm.h"
#include "dialogs/RGBSwitchFormParts.h"
#include "ui/VclColor.h"

using Vcl::Ixenctrls::TScrollCode;
using Vcl::Ixenctrls::TSpinner;
using Vcl::Ixenctrls::scEndScroll;
namespace sb = model::switchblock;
namespace sc = dialogs::switchcolours;

namespace {

// Colours are stored as triples of three bytes, so a triple's byte offset is its index times 3.
// Level rows 5..1 with LED columns 1..4 use triples 0..19, and the button row's petrol and gas
// colours come after them.
constexpr int kPetrolTriple = 20, kGasTriple = 21;

// The colour triple a grid cell shows.
int TripleOfCell(const dialogs::TSwitchCell& cell) {
    // Row 0 is the button row: columns 0..2 read the petrol triple and the rest read gas. Other
    // rows count from the top. For example, row 5 column 1 gives 4*0+0 = 0, and row 1 column 4
    // gives 4*4+3 = 19.
    if (cell.row() == 0) return cell.column() <= 2 ? kPetrolTriple : kGasTriple;
    return 4 * (5 - cell.row()) + cell.column() - 1;
}

// qobject_cast gives null for anything that is not a TSwitchCell, so callers can pass any watched
// object.
dialogs::TSwitchCell* AsCell(QObject* o) { return qobject_cast<dialogs::TSwitchCell*>(o); }

// The drag image: a square of the colour, 16 pixels at 96 dots per inch.
QPixmap DragImage(std::uint32_t colour, const QWidget* w) {
    // Falls back to 96 dpi when the widget has no screen yet.
    const int dpi = w->screen() ? int(w->screen()->logicalDotsPerInch()) : 96;
    // Scales 16 pixels by dpi/96, rounding to the nearest pixel with the +48. At 120 dpi,
    // (1920+48)/96 gives 20.
    const int side = (dpi * 16 + 48) / 96;
    QPixmap square(side, side);
    square.fill(ui::ToQColor(colour));
    return square;
}

}  // namespace

// The two picture combos' current indexes together describe what the large picture shows.
sc::PictureView TRGBSwitchForm::pictureView() const {
    return sc::PictureView{comboBox2_->currentIndex(), comboBox3_->currentIndex()};
}

// Only the selected cells that the current tab and picture view actually show. The edit values and
// the hue-saturation-value edits work on this, not on the raw mask.
std::uint32_t TRGBSwitchForm::visibleSelection() const {
    return sc::ViewPattern(selection_.mask, tabSet1_->currentIndex(), pictureView()).lit;
}

// Ctrl counts as joining only through lastShift_, which key presses, key releases and mouse
// presses keep up to date.
bool TRGBSwitchForm::joining() const { return checkBox39_->isChecked() || (lastShift_ & Qt::ControlModifier); }

// Spinner drags preview with send false. Skipping computeEditValues then keeps the spinners from
// being reset in the middle of a gesture.
void TRGBSwitchForm::showCells(const Block& block, bool send) {
    if (Hooks.SmallPicture)
        image1_->setPixmap(QPixmap::fromImage(Hooks.SmallPicture(block, PreviewLevel(), PreviewActive(), send)));
    for (auto* cell : cells_) cell->setColour(sc::ColourAt(block, std::size_t(TripleOfCell(*cell)) * 3));
    if (send) computeEditValues();
}

void TRGBSwitchForm::refreshCellFrames() {
    const bool gridFocused = gridPanel7_->hasFocus();
    for (auto* cell : cells_) {
        // The frame shows a cell as selected only when its bit lies inside kAllCells.
        const bool selected = (selection_.mask & sc::kAllCells & sc::CellBit(cell->column(), cell->row())) != 0;
        // For example, a cursor at column 1 or 3 shows on column 2 or 4, and column 2 stays where
        // it is.
        int cursorColumn = selection_.cursorColumn;
        // The cursor on a button-row slot without a colour shows on the button right of it.
        if (selection_.cursorRow == 0 && cursorColumn > 0) cursorColumn += cursorColumn % 2;
        const bool cursor = gridFocused && selection_.cursorRow == cell->row() && cursorColumn == cell->column();
        cell->setState(selected, hot_ == cell, gridFocused, cursor);
    }
    // Palette cells never show as selected. Their cursor frame appears only while the palette
    // panel has focus.
    const bool paletteFocused = gridPanel2_->hasFocus();
    for (auto* cell : paletteCells_)
        cell->setState(false, hot_ == cell, paletteFocused, paletteFocused && cell->paletteIndex() == palette_.cursor());
}

// The three spinners and button6_ are enabled or disabled together, depending on whether the
// visible selection has anything to edit.
void TRGBSwitchForm::computeEditValues() {
    const sc::EditValues v = sc::ComputeEditValues(working_, visibleSelection());
    spinner1_->SetPosition(v.value);
    spinner2_->SetPosition(v.saturation);
    spinner3_->SetPosition(v.hue);
    for (QWidget* w : {static_cast<QWidget*>(spinner1_), static_cast<QWidget*>(spinner2_),
                       static_cast<QWidget*>(spinner3_), static_cast<QWidget*>(button6_)})
        w->setEnabled(v.enabled);
}

// Takes a copy first so that reportChangedColours can report only the bytes that actually differ.
// The large picture is redrawn only when it is the visible tab.
void TRGBSwitchForm::applyColour(std::uint32_t mask, Colour colour) {
    const Block before = working_;
    sc::ApplyPattern(working_, sc::ViewPattern(mask, tabSet1_->currentIndex(), pictureView()), colour);
    reportChangedColours(before);
    showCells(working_, true);
    if (tabSet1_->currentIndex() == sc::kPictureTab) redrawLargePreview();
}

// The cell shows its new colour at once. If the cell is part of the selection, the whole selection
// takes the colour; otherwise only that one cell does, through a one-cell rectangle.
void TRGBSwitchForm::colourCell(dialogs::TSwitchCell* cell, Colour colour) {
    cell->setColour(colour);
    const std::uint32_t bit = sc::CellBit(cell->column(), cell->row());
    if (selection_.mask & bit) applyColour(selection_.mask, colour);
    else applyColour(sc::RectangleMask(cell->column(), cell->row(), cell->column(), cell->row()), colour);
}

// A combined view maps the LED onto several cells and goes through applyColour. A single view
// writes one slot directly, and an LED with no slot changes nothing.
void TRGBSwitchForm::colourPictureLed(int led, Colour colour) {
    const sc::PictureView view = pictureView();
    if (view.combined()) {
        applyColour(sc::CombinedLedMask(led, view), colour);
    } else {
        const auto slot = sc::PictureSlot(led, view);
        if (!slot) return;
        const Block before = working_;
        sc::PutColour(working_, *slot, colour);
        reportChangedColours(before);
        showCells(working_, true);
    }
    // After some picture edits, the preview list moves to the level that was edited.
    if (const auto item = sc::PreviewAfterPictureEdit(led, view)) {
        comboBox1_->setCurrentIndex(*item);
        previewLevelChanged();
    }
    redrawLargePreview();
}

void TRGBSwitchForm::syncPaletteCells() {
    for (auto* cell : paletteCells_) cell->setColour(palette_.colours[std::size_t(cell->paletteIndex())]);
    // button2_ is usable only while the palette cursor sits on a real colour rather than the off
    // cell.
    button2_->setEnabled(palette_.cursor() != sc::Palette::kOff);
    refreshCellFrames();
}

// Only the first 16 palette colours go to the hook, which matches the dialog's custom-colour
// array.
void TRGBSwitchForm::paletteColoursChanged() {
    syncPaletteCells();
    if (!Hooks.CustomColoursChanged) return;
    std::array<Colour, 16> custom{};
    std::copy_n(palette_.colours.begin(), custom.size(), custom.begin());
    Hooks.CustomColoursChanged(custom);
}

// Passes the source index only when the colour came from another palette cell, so Drop can tell a
// palette-to-palette drag from a colour brought in from elsewhere.
void TRGBSwitchForm::colourPaletteCell(int index, Colour colour, std::optional<int> source) {
    palette_.Drop(index, colour, source);
    paletteColoursChanged();
}

// Updates the cells but reports nothing back through CustomColoursChanged.
void TRGBSwitchForm::SetCustomColours(const std::array<Colour, 16>& colours) {
    std::copy(colours.begin(), colours.end(), palette_.colours.begin());
    syncPaletteCells();
}

void TRGBSwitchForm::SetJoinOption(bool on) {
    // Blocks the check box's signals so that setting the option from outside emits nothing.
    const QSignalBlocker block(checkBox39_);
    checkBox39_->setChecked(on);
}

// The palette is sent into the dialog as its custom colours and taken back afterwards. This
// happens even on cancel, so edits to the custom colours are kept and reported either way.
bool TRGBSwitchForm::chooseColour(Colour& colour) {
    std::array<Colour, 16> custom{};
    std::copy_n(palette_.colours.begin(), custom.size(), custom.begin());
    std::optional<Colour> chosen;
    if (Hooks.ChooseColour) {
        chosen = Hooks.ChooseColour(colour, custom);
    } else {
        // The system dialog keeps its custom colours globally, so they are set from the palette
        // before it opens and read back after it closes.
        for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ui::ToQColor(custom[std::size_t(i)]));
        const QColor c = QColorDialog::getColor(ui::ToQColor(colour), this);
        for (int i = 0; i < 16; ++i) custom[std::size_t(i)] = ui::FromQColor(QColorDialog::customColor(i));
        if (c.isValid()) chosen = ui::FromQColor(c);
    }
    std::copy(custom.begin(), custom.end(), palette_.colours.begin());
    paletteColoursChanged();
    if (!chosen) return false;
    // Keeps only the low 24 colour bits of what the dialog returns.
    colour = *chosen & 0xFFFFFF;
    return true;
}

// spinner1_ edits value, spinner2_ saturation, and any other sender hue.
void TRGBSwitchForm::editScrolled(TSpinner* sender, TScrollCode code, int position) {
    const sc::EditKind kind = sender == spinner1_   ? sc::EditKind::Value
                              : sender == spinner2_ ? sc::EditKind::Saturation
                                                    : sc::EditKind::Hue;
    // The first event of a gesture copies working_ into scratch_.
    if (!editing_) {
        scratch_ = working_;
        editing_ = true;
    }
    const int start = sender->GestureStartPosition();
    const std::uint32_t selected = visibleSelection();
    if (code != scEndScroll) {
        // working_ stays unchanged while scrolling, so each step recomputes scratch_ from the
        // original colours using the distance from the gesture's start, instead of adding up
        // earlier steps.
        sc::ApplyEdit(working_, scratch_, selected, kind, position, start);
        showCells(scratch_, false);
        return;
    }
    // At the end of the scroll, the result is committed and reported only if the gesture was not
    // cancelled. A cancelled gesture just shows working_ again, which undoes the preview.
    editing_ = false;
    if (!sender->IsCancelled()) {
        const Block before = working_;
        sc::ApplyEdit(working_, scratch_, selected, kind, position, start);
        working_ = scratch_;
        reportChangedColours(before);
    }
    showCells(working_, true);
    if (tabSet1_->currentIndex() == sc::kPictureTab) redrawLargePreview();
}

// Calls the selection operation through a member pointer and then refreshes everything that
// depends on the selection.
void TRGBSwitchForm::selectionButton(void (sc::CellSelection::*op)()) {
    (selection_.*op)();
    refreshCellFrames();
    computeEditValues();
    if (tabSet1_->currentIndex() == sc::kPictureTab) redrawLargePreview();
}

// A move into the label column also switches the preview list to that row's level.
void TRGBSwitchForm::afterSelectionMove(bool labelColumn) {
    if (labelColumn) {
        comboBox1_->setCurrentIndex(sc::PreviewItemOfRow(selection_.cursorRow));
        previewLevelChanged();
    }
    refreshCellFrames();
    computeEditValues();
}

// Arrows move the cursor, Shift extends the selection, and joining adds to it. Space toggles the
// cell. Pressing Shift alone only redraws the frames.
void TRGBSwitchForm::gridKey(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool join = joining();
    switch (event->key()) {
    case Qt::Key_Left: afterSelectionMove(selection_.Move(-1, 0, shift, join)); break;
    case Qt::Key_Right: afterSelectionMove(selection_.Move(1, 0, shift, join)); break;
    case Qt::Key_Up: afterSelectionMove(selection_.Move(0, -1, shift, join)); break;
    case Qt::Key_Down: afterSelectionMove(selection_.Move(0, 1, shift, join)); break;
    case Qt::Key_Space: afterSelectionMove(selection_.Space(shift, join)); break;
    case Qt::Key_Shift: refreshCellFrames(); break;
    // An ignored key makes eventFilter return false, so the key goes on to normal handling.
    default: event->ignore(); return;
    }
    event->accept();
}

void TRGBSwitchForm::paletteKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: palette_.MoveCursor(-1, 0); break;
    case Qt::Key_Right: palette_.MoveCursor(1, 0); break;
    case Qt::Key_Up: palette_.MoveCursor(0, -1); break;
    case Qt::Key_Down: palette_.MoveCursor(0, 1); break;
    case Qt::Key_Return:
    // Enter applies the colour under the palette cursor to the whole selection mask.
    case Qt::Key_Enter: applyColour(selection_.mask, palette_.colours[std::size_t(palette_.cursor())]); break;
    default: event->ignore(); return;
    }
    syncPaletteCells();
    event->accept();
}

void TRGBSwitchForm::keyPressEvent(QKeyEvent* event) {
    lastShift_ = event->modifiers();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_A) selectionButton(&sc::CellSelection::SelectAll);
    else if (ctrl && event->key() == Qt::Key_I) selectionButton(&sc::CellSelection::Invert);
    else if (event->key() == Qt::Key_Escape) selectionButton(&sc::CellSelection::SelectNone);
    else if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Focus follows the tab, so the keys reach the grid or the picture afterwards.
        switchTab(1 - tabSet1_->currentIndex());
        (tabSet1_->currentIndex() == sc::kGridTab ? gridPanel7_ : panel101_)->setFocus();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TRGBSwitchForm::keyReleaseEvent(QKeyEvent* event) {
    lastShift_ = event->modifiers();
    QWidget::keyReleaseEvent(event);
}

// Does nothing when the LED has not changed, which avoids redrawing on every mouse move.
void TRGBSwitchForm::setLedUnderMouse(int led) {
    if (led == ledUnderMouse_) return;
    ledUnderMouse_ = led;
    const bool combined = comboBox3_->currentIndex() == 0;
    // The tooltip appears only in the combined view (combo index 0): LED 1 gets its own hint, LEDs
    // 2 and above share the other, and anything else gets none.
    image2_->setToolTip(!combined ? QString() : led == 1 ? hintLed1_ : led >= 2 ? hintLeds2to4_ : QString());
    redrawLargePreview();
}

// The hook receives fractions of the picture rectangle. For example, x=150 in a rectangle with
// left 100 and width 200 gives 0.25. An empty rectangle or a missing hook gives -1.
int TRGBSwitchForm::hitTestAt(QPoint pos) const {
    const QRect r = image2_->pictureRect();
    if (r.isEmpty() || !Hooks.HitTest) return -1;
    return Hooks.HitTest(double(pos.x() - r.left()) / r.width(), double(pos.y() - r.top()) / r.height());
}

// A row label yields no colour, so pressing on it never starts a drag. The picture yields 0 when
// the hovered LED has no slot.
std::optional<TRGBSwitchForm::Colour> TRGBSwitchForm::colourOfSource(QObject* source) const {
    if (auto* cell = AsCell(source)) {
        if (cell->isPaletteCell()) return palette_.colours[std::size_t(cell->paletteIndex())];
        return sc::ColourAt(working_, std::size_t(TripleOfCell(*cell)) * 3);
    }
    if (source == image2_) {
        const auto slot = sc::PictureSlot(ledUnderMouse_, pictureView());
        return slot ? sc::ColourAt(working_, *slot) : 0;
    }
    return std::nullopt;
}

// A drop is never accepted on the widget it came from. On the picture it is accepted only on a
// different LED than the one the drag started at.
bool TRGBSwitchForm::acceptsDrop(QObject* target, QPoint pos) const {
    if (!drag_ || !drag_->source) return false;
    // The large picture is one widget of five LEDs: the LED under the drop decides, not the widget.
    if (target == image2_) {
        const int led = hitTestAt(pos);
        return led >= 0 && led != drag_->ledAtStart;
    }
    if (target == drag_->source) return false;
    auto* to = AsCell(target);
    auto* from = AsCell(drag_->source);
    // The off palette cell never accepts a drop, and a drag that starts from it cannot land on
    // palette cells, only on grid cells.
    const bool fromOff = from && from->paletteIndex() == sc::Palette::kOff;
    return to && to->paletteIndex() != sc::Palette::kOff && !(fromOff && to->isPaletteCell());
}

// A drop on the picture colours the LED under the drop point. A drop on a palette cell goes into
// the palette, and a drop on a grid cell colours that cell.
void TRGBSwitchForm::dropOn(QObject* target, QPoint pos, Colour colour) {
    if (target == image2_) {
        colourPictureLed(hitTestAt(pos), colour);
        return;
    }
    auto* cell = AsCell(target);
    if (!cell) return;
    if (cell->isPaletteCell()) {
        auto* from = AsCell(drag_->source);
        colourPaletteCell(cell->paletteIndex(), colour,
                          from && from->isPaletteCell() ? std::optional<int>(from->paletteIndex()) : std::nullopt);
    } else {
        colourCell(cell, colour);
    }
}

void TRGBSwitchForm::cancelDrag() {
    // The override cursor exists only once the drag has started, so it is restored only then,
    // which keeps set and restore paired.
    if (drag_ && drag_->started) QApplication::restoreOverrideCursor();
    drag_.reset();
}

// Mouse on a cell, a palette cell, a row label or the large picture.
bool TRGBSwitchForm::mouseOnSource(QObject* watched, QEvent* event) {
    // The casts rely on eventFilter calling this only for mouse event types.
    auto* me = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    const QPoint pos = me->position().toPoint();
    auto* cell = AsCell(watched);
    const bool rowLabel = std::find(rowLabels_.begin(), rowLabels_.end(), watched) != rowLabels_.end();
    if (!cell && !rowLabel && watched != image2_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        lastShift_ = me->modifiers();
        if (me->button() == Qt::RightButton && drag_ && drag_->started) {
            cancelDrag();  // a right click ends a drag without a drop
            return true;
        }
        pressed_ = watched;
        // A non-left press is still recorded in pressed_, so its release can count as a right
        // click.
        if (me->button() != Qt::LeftButton) return true;
        // A drag is recorded for any source that has a colour, but it does not start until the
        // mouse has moved far enough.
        if (auto colour = colourOfSource(watched)) drag_ = Drag{watched, pos, false, *colour, ledUnderMouse_};
        if (cell && cell->isPaletteCell()) {
            // Puts the palette cursor on the clicked cell: index i becomes column i % kColumns and
            // row i / kColumns.
            palette_.cursorColumn = cell->paletteIndex() % sc::Palette::kColumns;
            palette_.cursorRow = cell->paletteIndex() / sc::Palette::kColumns;
            gridPanel2_->setFocus();
            syncPaletteCells();
        } else if (watched != image2_) {
            gridPanel7_->setFocus();
        }
        return true;
    case QEvent::MouseMove:
        // The hovered LED is tracked only while no left button is held, so it stays fixed during a
        // drag from the picture.
        if (watched == image2_ && !(me->buttons() & Qt::LeftButton)) setLedUnderMouse(hitTestAt(pos));
        if (drag_ && !drag_->started && (me->buttons() & Qt::LeftButton) && drag_->source == watched) {
            const QPoint d = pos - drag_->pressAt;
            const int threshold = QApplication::startDragDistance();
            // Compares squared distances. For example, with a threshold of 10, a move of (6, 8)
            // gives 100 and starts the drag.
            if (d.x() * d.x() + d.y() * d.y() >= threshold * threshold) {
                drag_->started = true;
                QApplication::setOverrideCursor(QCursor(DragImage(drag_->colour, this)));
            }
        }
        // Returns false so the moves still reach the widget itself.
        return false;
    case QEvent::MouseButtonDblClick:
        if (cell && cell->isPaletteCell() && me->button() == Qt::LeftButton) {
            // Uses the palette cursor, which the first press of the double click already moved to
            // this cell.
            applyColour(selection_.mask, palette_.colours[std::size_t(palette_.cursor())]);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease: break;
    default: return false;
    }

    // A release: a drop when a drag runs, else a click on what was pressed.
    if (me->button() == Qt::LeftButton && drag_ && drag_->started) {
        // The release arrives at the pressed widget, so the target is found by mapping the point
        // into the form and asking for the child there.
        QWidget* target = childAt(widget->mapTo(this, pos));
        const QPoint targetPos = target ? target->mapFrom(this, widget->mapTo(this, pos)) : QPoint();
        if (target && acceptsDrop(target, targetPos)) dropOn(target, targetPos, drag_->colour);
        cancelDrag();
        return true;
    }
    // Any other release clears the drag record. It counts as a click only when it ends over the
    // same widget that received the press.
    drag_.reset();
    if (pressed_ != watched || !widget->rect().contains(pos)) return false;
    pressed_ = nullptr;
    const bool shift = me->modifiers() & Qt::ShiftModifier;
    const bool ctrl = me->modifiers() & Qt::ControlModifier;
    // Clicking the picture opens the colour dialog with the LED's current colour. A click that
    // hits no LED does nothing.
    if (watched == image2_) {
        const int led = hitTestAt(pos);
        const auto slot = sc::PictureSlot(led, pictureView());
        Colour colour = slot ? sc::ColourAt(working_, *slot) : 0;
        if (led >= 0 && chooseColour(colour)) colourPictureLed(led, colour);
        return true;
    }
    const auto label = std::find(rowLabels_.begin(), rowLabels_.end(), watched);
    if (label != rowLabels_.end()) {
        if (me->button() != Qt::LeftButton) return false;
        // Label i stands for row i, and a label click selects from column 0 of that row.
        selection_.ClickCell(0, int(label - rowLabels_.begin()), false, joining());
        afterSelectionMove(true);
        return true;
    }
    if (!cell) return false;
    if (cell->isPaletteCell()) {
        if (me->button() == Qt::RightButton && cell->paletteIndex() != sc::Palette::kOff) {
            Colour colour = palette_.colours[std::size_t(cell->paletteIndex())];
            if (chooseColour(colour)) colourPaletteCell(cell->paletteIndex(), colour, std::nullopt);
        }
        return true;
    }
    Colour colour = sc::ColourAt(working_, std::size_t(TripleOfCell(*cell)) * 3);
    if (me->button() == Qt::RightButton) {
        if (chooseColour(colour)) colourCell(cell, colour);
        return true;
    }
    if (me->button() != Qt::LeftButton) return false;
    // A click inside the cell's selection box always joins, adding to the selection. A click
    // elsewhere follows joining() and also opens the colour dialog unless Shift or Ctrl is held.
    if (cell->selectionBox().contains(pos)) {
        selection_.ClickCell(cell->column(), cell->row(), shift, true);
        afterSelectionMove(false);
        return true;
    }
    selection_.ClickCell(cell->column(), cell->row(), shift, joining());
    afterSelectionMove(false);
    if (!shift && !ctrl && chooseColour(colour)) colourCell(cell, colour);
    return true;
}

// Keys pressed on the grid and palette panels are routed to their handlers. A Shift release
// redraws the frames. Enter and Leave keep the hot cell and hovered LED current, and mouse events
// go to mouseOnSource.
bool TRGBSwitchForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        lastShift_ = key->modifiers();
        if (event->type() == QEvent::KeyRelease) {
            if (key->key() == Qt::Key_Shift) refreshCellFrames();
            break;
        }
        if (watched == gridPanel7_) {
            gridKey(key);
            return key->isAccepted();
        }
        if (watched == gridPanel2_) {
            paletteKey(key);
            return key->isAccepted();
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == gridPanel7_ || watched == gridPanel2_) refreshCellFrames();
        break;
    case QEvent::Enter:
        if (watched == image2_) setLedUnderMouse(-1);
        // The comma operator makes both steps run only when the watched object is a cell.
        if (AsCell(watched)) hot_ = watched, refreshCellFrames();
        break;
    case QEvent::Leave:
        if (watched == image2_) setLedUnderMouse(-1);
        if (hot_ == watched) hot_ = nullptr, refreshCellFrames();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (mouseOnSource(watched, event)) return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
