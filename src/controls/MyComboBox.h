#pragma once
// TMyComboBox: a drop-down list whose list is widened so that its longest
// item fits. Items may carry a number (the raw value of a list setting).
// OnChange runs for the user's choice only, never for a choice set by code.
// The chosen item's text is drawn in the palette's Text colour, like a
// spinner's edit, so an owner that keeps that colour in every colour group
// keeps a greyed list's value as readable as a greyed spinner's; the frame
// and arrow still grey.
#include <QComboBox>
#include <functional>

namespace Vcl::Ixenctrls {

class TMyComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TMyComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text, int value);
    int ItemValue(int index) const;
    // The first item holding value, or -1.
    int IndexOfValue(int value) const;

    std::function<void(TMyComboBox* sender)> OnChange;

    // Room beside the longest text: the scroll bar's when the list scrolls,
    // a small margin otherwise, in pixels at the given pixels per inch.
    static int DropDownExtra(bool scrolls, int pixelsPerInch);
    // The drop-down's width: the longest item in the control's font plus the extra room.
    int DropDownWidth() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showPopup() override;
    virtual void AdjustDropDown();
};

}  // namespace Vcl::Ixenctrls
