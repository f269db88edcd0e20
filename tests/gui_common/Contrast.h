#pragma once
// How well a value drawn in an editor reads against the editor's background,
// as the eye weighs colours (WCAG's relative luminance and contrast ratio),
// for the tests that a greyed value still reads.
#include <QRgb>

class QImage;
class QRect;
class QWidget;

namespace gui_test {

// The least contrast of a text that must be read (WCAG's level AA for normal text).
inline constexpr double kReadableContrast = 4.5;

// The most common colour an editor draws inside its frame, left of a strip at its right (a list's arrow).
QRgb DrawnBackground(QWidget* editor, int rightStrip);

// The contrast of an editor's value text as drawn: its background (DrawnBackground) against the colour that
// stands out most from it in the same place.
double ValueContrast(QWidget* editor, int rightStrip);

// The same within an area of a picture (a grid's cell): the area's most common colour against the colour
// that stands out most from it there.
double ValueContrast(const QImage& image, const QRect& area);

}  // namespace gui_test
