/*
 * Converts between the library's 0x00BBGGRR colours and Qt colours. ToQColor first passes the
 * value through ColorToRGB, which maps a system colour's COLOR_* index to a role of the
 * application palette, and then unpacks the bytes. FromQColor packs a Qt colour back with Rgb.
 */
#include "ui/VclColor.h"

#include <QApplication>
#include <QPalette>

namespace ui {

namespace {

// The palette colour standing in for a Windows COLOR_* index.
QColor SystemColor(unsigned index) {
    // The palette is read on every call, so a system colour follows a palette changed at run time.
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 5: return palette.color(QPalette::Base);                         // COLOR_WINDOW
        case 6: case 21: return palette.color(QPalette::Shadow);              // WINDOWFRAME, 3DDKSHADOW
        case 7: case 8: case 19: return palette.color(QPalette::WindowText);  // MENUTEXT, WINDOWTEXT, INACTIVECAPTIONTEXT
        case 2: case 13: case 27: case 29: return palette.color(QPalette::Highlight);  // captions, HIGHLIGHT
        case 9: case 14: return palette.color(QPalette::HighlightedText);   // CAPTIONTEXT, HIGHLIGHTTEXT
        case 12: case 16: return palette.color(QPalette::Dark);             // APPWORKSPACE, BTNSHADOW
        case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // GRAYTEXT
        case 18: return palette.color(QPalette::ButtonText);                // BTNTEXT
        case 20: return palette.color(QPalette::Light);                     // BTNHIGHLIGHT
        case 22: return palette.color(QPalette::Midlight);                  // 3DLIGHT
        case 23: return palette.color(QPalette::ToolTipText);               // INFOTEXT
        case 24: return palette.color(QPalette::ToolTipBase);               // INFOBK
        case 26: return palette.color(QPalette::Link);                      // HOTLIGHT
        case 1: case 4: case 30: return palette.color(QPalette::Window);    // desktop, menu, menu bar
        // Any index not listed, 15 (clBtnFace) among them, takes the button colour.
        default: return palette.color(QPalette::Button);                    // BTNFACE, borders, scroll bars
    }
}

}  // namespace

TColor FromQColor(const QColor& color) {
    // The colour goes through toRgb first, so one given in another colour model still yields its
    // RGB components.
    const QColor rgb = color.toRgb();
    return Rgb(static_cast<unsigned>(rgb.red()), static_cast<unsigned>(rgb.green()), static_cast<unsigned>(rgb.blue()));
}

TColor ColorToRGB(TColor color) {
    // Only a top byte of exactly 0xFF marks a system colour, and its low byte alone picks the
    // role: clWindow (0xFF000005) yields the Base colour.
    if ((color & kSystemColorFlag) == kSystemColorFlag) return FromQColor(SystemColor(color & 0xFF));
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // Red comes from the low byte, so clRed (0x0000FF) unpacks to QColor(255, 0, 0).
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
}

}  // namespace ui
