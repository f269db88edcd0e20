#pragma once
// TForm1: the floating gauge window of one live reading. A borderless square
// window holding one dial; dragged by its face (translucent while it moves),
// sized with Ctrl held (square, from the lower-right corner), closed when
// dropped mostly off its monitor or on the release after a double click; it
// takes back the place it had when shown again. GUI thread only.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/GaugeLook.h"
#include "ui/PlainLineText.h"

class TForm1 : public QWidget {
public:
    // The window of a gauge slot id dressed in its look; null (refused) for ids
    // outside the slots.
    static std::unique_ptr<TForm1> Create(int id, QWidget* parent = nullptr);
    // A window of a gauge slot id dressed in that id's look.
    TForm1(int id, const TGaugeLook& look, QWidget* parent = nullptr);

    int Id() const { return id_; }
    const TGaugeLook& Look() const { return look_; }
    void SetText(const std::string& name);
    void SetUnit(const std::string& unit);
    void SetValue(double value);
    double GetValue() const { return value_; }
    // Not live (the link ended, firmware is uploaded): a grey face without the needle and the
    // value, until values flow again.
    void SetLive(bool live);
    bool Live() const { return live_; }
    std::string DialText() const { return dialText_; }
    // The paints that drew the digits from their font's glyph table (the rest laid them out).
    int DigitsFromGlyphs() const { return digitsText_.Drawn(); }
    void SetRange(double minimum, double maximum, int divisions, int subDivisions);
    void SetThreshold(double centre, double span);
    QRect RememberedRect() const { return remembered_; }

    // Closes without the close handler (the program's exit paths).
    void CloseQuietly();
    // Runs when the window closes (the owner clears its menu check mark).
    std::function<void(TForm1*)> OnClosed;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QRect MonitorRect() const;
    void EndMove();
    // The dial under the needle: face, scale, ticks and their numbers.
    void PaintDial(QPainter& p) const;
    // The name and unit under the dial's centre.
    void PaintCaption(QPainter& p) const;
    // Takes the caption of name_ and unit_; a new one is painted into the kept dial.
    void SetCaption();
    // Paints the kept dial again when the window's size or resolution changed or it was dropped.
    void KeepDial();
    // Drops the kept dial and repaints the whole window.
    void Redraw();
    // Takes the digits and the needle's angle of value_, repainting only the places they leave and take.
    void ShowValue();

    int id_;
    TGaugeLook look_;
    std::string name_, unit_, dialText_;
    QString caption_;  // dialText_ as drawn: its lines broken by "\n"
    double value_ = 0;
    std::string digits_;  // value_ as its digits read
    double angle_ = 0;    // the needle's angle for value_
    // The dial as last painted, without (face_) and with (dial_) its caption: it follows the look,
    // the size, the font, the caption and whether the value is live, not the value, so a new value
    // paints only the needle and the digits over a copy of it. Null until painted again.
    QImage face_, dial_;
    // Where the caption put its ink on the kept dial: a needle that may touch it is drawn over the
    // face alone and the caption again over the needle, as the caption always stands over it.
    std::vector<QRectF> captionInk_;
    QFont captionFont_, valueFont_;
    ui::PlainLineText digitsText_;  // draws the digits without laying them out again
    bool live_ = true;
    bool closeOnRelease_ = false;
    bool moving_ = false;
    bool sizing_ = false;
    bool quiet_ = false;
    QPoint grab_;
    QRect remembered_;
};
