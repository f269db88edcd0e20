#pragma once
// A one-line label for texts of any length (the bottom information line):
// however long its text, it asks its layout for no width, so it never widens
// the window; a text cut short shows "..." and the whole text as its tool tip.
// text() stays the whole text.
#include <QLabel>

namespace ui {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is drawn at the label's width now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace ui
