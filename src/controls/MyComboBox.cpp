/*
 * A combo box whose entries carry integer values, whose popup widens to fit the longest entry, and
 * which reports only user choices through OnChange. Items hold their value as item data, and
 * lookups compare it as an int. Opening the popup runs the base popup first, then AdjustDropDown
 * measures every item in the control's font and resizes the popup window. Painting draws the frame
 * normally but draws the label with the Text brush in place of ButtonText.
 */
#include "controls/MyComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Vcl::Ixenctrls {

namespace {
// Extra pixels at 96 pixels per inch: beside a scroll bar, or a plain margin.
constexpr int kScrollBarExtra = 24;
// Same 96-dpi units as the scroll bar extra.
constexpr int kMarginExtra = 8;
constexpr int kBaseDpi = 96;
}  // namespace

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("TMyComboBox"));
    // activated fires only on user interaction, unlike currentIndexChanged, so code that sets the
    // index never triggers OnChange.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange) OnChange(this);
    });
}

void TMyComboBox::AddItem(const QString& text, int value) { addItem(text, value); }

int TMyComboBox::ItemValue(int index) const { return itemData(index).toInt(); }

int TMyComboBox::IndexOfValue(int value) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == value) return i;
    return -1;
}

int TMyComboBox::DropDownExtra(bool scrolls, int pixelsPerInch) {
    const int extra = scrolls ? kScrollBarExtra : kMarginExtra;
    // Scales to the screen's dpi and rounds to nearest by adding half the divisor; 24 at 144 dpi
    // is (3456+48)/96 = 36.
    return (extra * pixelsPerInch + kBaseDpi / 2) / kBaseDpi;
}

int TMyComboBox::DropDownWidth() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // The list scrolls when it has more items than it shows at once.
    return widest + DropDownExtra(maxVisibleItems() < count(), logicalDpiX());
}

void TMyComboBox::AdjustDropDown() {
    QWidget* popup = view()->window();
    const int w = DropDownWidth();
    // The popup is never narrowed below the combo box's own width.
    if (popup && popup->width() != w) popup->resize(std::max(w, width()), popup->height());
}

void TMyComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Copies the Text brush into ButtonText for the label only, after the frame and arrow were
    // drawn with the original palette.
    option.palette.setBrush(QPalette::ButtonText, option.palette.brush(QPalette::Text));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TMyComboBox::showPopup() {
    // The base call creates and shows the popup window that AdjustDropDown then resizes.
    QComboBox::showPopup();
    AdjustDropDown();
}

}  // namespace Vcl::Ixenctrls
