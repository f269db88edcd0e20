#pragma once
// The parts of the switch settings dialog that draw themselves: a colour cell
// (of the grid or the palette), the large picture and the scroll bars whose
// Up and Page Up raise the value.
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace dialogs {

// A colour with a frame that tells its state, and a small selection box.
class TSwitchCell : public QWidget {
    Q_OBJECT

public:
    // Grid cells have a column and row; palette cells an index.
    TSwitchCell(QWidget* parent, int column, int row, int paletteIndex = -1);

    int column() const { return column_; }
    int row() const { return row_; }
    int paletteIndex() const { return paletteIndex_; }
    bool isPaletteCell() const { return paletteIndex_ >= 0; }

    std::uint32_t colour() const { return colour_; }  // red in the low byte
    void setColour(std::uint32_t colour);
    void setState(bool selected, bool hot, bool viewFocused, bool cursor);
    bool selected() const { return selected_; }
    bool hot() const { return hot_; }
    // The small selection box in the cell's corner.
    QRect selectionBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int column_, row_, paletteIndex_;
    std::uint32_t colour_ = 0;
    bool selected_ = false, hot_ = false, viewFocused_ = false, cursor_ = false;
};

// The large picture: a label showing the composed picture centred, with
// mouse tracking for the LED under the mouse.
class TSwitchPictureView : public QLabel {
    Q_OBJECT

public:
    explicit TSwitchPictureView(QWidget* parent);
    // The rectangle the picture is drawn in (centred at its own size).
    QRect pictureRect() const;
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
};

// Up and Page Up raise the value; the wheel moves by the large step with
// Shift held; every move but a drag's ends its gesture, a drag on release.
class TSwitchScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TSwitchScrollBar(QWidget* parent);
    // position, final (the end of a gesture: an arrow, trough, key or wheel step, or a released drag)
    std::function<void(int position, bool final)> OnScroll;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void step(int delta);
};

}  // namespace dialogs
