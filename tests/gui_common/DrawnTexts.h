#pragma once
// The texts a widget paints itself (a chart's captions, scale labels and
// buttons drawn with QPainter), with where they land: the widget is painted
// once, without its children, into a device that keeps every text item and
// draws nothing. What the widget tree cannot tell (no label holds such a
// text) is seen here, so a test can check that each stands inside the widget.
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPaintDevice;
class QWidget;

namespace gui_test {

struct DrawnText {
    QString text;
    QRectF at;    // advance x (ascent + descent), in the widget's coordinates
    QRectF room;  // where it could show: the widget, or the part of it the painter clipped to
};

std::vector<DrawnText> DrawnTexts(QWidget& widget);
// The same for a widget that paints an image it drew before (a chart's
// frame): paint draws what the widget shows onto the device given.
std::vector<DrawnText> DrawnTexts(const QWidget& widget, const std::function<void(QPaintDevice&)>& paint);

// The texts of these the widget shows cut at its edge. A text its painter
// clipped away whole is not shown; one clipped to a box of the widget's own
// (a cell, an advice box) is the widget's choice. A pixel past the edge is
// the rounding of a text's position.
std::vector<DrawnText> PastTheEdge(const QWidget& widget, const std::vector<DrawnText>& texts);

}  // namespace gui_test
