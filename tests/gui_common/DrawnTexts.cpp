/*
 * Collects every text item a widget paints, with its box and the part of the widget it could show
 * in, while drawing nothing. DrawnTexts makes a TextDevice that measures like the widget and hands
 * it to a paint step. A QPainter opened on that device sends its calls to TextEngine, which
 * follows the painter's transform and appends one DrawnText to the caller's vector per text item.
 * PastTheEdge then keeps those texts that would show but stick out of the widget.
 */
#include "gui_common/DrawnTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

namespace gui_test {

namespace {

// Keeps the text items and the transform they are drawn under; draws nothing.
class TextEngine : public QPaintEngine {
public:
    TextEngine(std::vector<DrawnText>& found, QRectF bounds) : QPaintEngine(AllFeatures), found_(found), bounds_(bounds) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& changed) override {
        // Qt reports the transform only when it changes, so the last one kept here maps every
        // later text box into the widget's coordinates.
        if (changed.state() & DirtyTransform) transform_ = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The item's box in painter coordinates is its baseline point raised by the ascent, as
        // wide as its advance: p (10,20), ascent 9, descent 3, width 40 gives (10,11) size 40x12.
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QPainter* on = painter();
        // The painter's clip is mapped into widget coordinates and cut to the widget's rect; with
        // no painter or no clip the room is the whole widget.
        const QRectF room = on && on->hasClipping() ? on->transform().mapRect(on->clipBoundingRect()) & bounds_ : bounds_;
        found_.push_back({item.text(), transform_.mapRect(box), room});
    }
    // Shapes are nothing to this engine (the defaults would turn them into paths).
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

private:
    std::vector<DrawnText>& found_;
    QRectF bounds_;
    QTransform transform_;
};

// A device of the widget's size and resolution, so its fonts measure as on screen.
class TextDevice : public QPaintDevice {
public:
    TextDevice(const QWidget& widget, std::vector<DrawnText>& found) : widget_(widget), engine_(found, widget.rect()) {}
    // engine_ is mutable because Qt asks for the engine through a const method.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return widget_.width();
        case PdmHeight: return widget_.height();
        case PdmWidthMM: return widget_.widthMM();
        case PdmHeightMM: return widget_.heightMM();
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmPhysicalDpiX: return widget_.logicalDpiX();
        case PdmDpiY: case PdmPhysicalDpiY: return widget_.logicalDpiY();
        // A ratio of 1 keeps text boxes in the widget's logical pixels.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    const QWidget& widget_;
    mutable TextEngine engine_;
};

}  // namespace

std::vector<DrawnText> DrawnTexts(QWidget& widget) {
    return DrawnTexts(widget, [&widget](QPaintDevice& device) {
        // DrawChildren is not among the flags, so only the widget's own painting is recorded,
        // children excluded.
        widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    });
}

std::vector<DrawnText> DrawnTexts(const QWidget& widget, const std::function<void(QPaintDevice&)>& paint) {
    std::vector<DrawnText> found;
    TextDevice device(widget, found);
    // found fills while paint runs, through the engine's reference to it, and is complete when
    // paint returns.
    paint(device);
    return found;
}

std::vector<DrawnText> PastTheEdge(const QWidget& widget, const std::vector<DrawnText>& texts) {
    constexpr qreal kSlack = 1;
    const QRectF room = QRectF(widget.rect()).adjusted(-kSlack, -kSlack, kSlack, kSlack);
    std::vector<DrawnText> cut;
    for (const DrawnText& drawn : texts)
        if (!drawn.text.trimmed().isEmpty() && drawn.room.intersects(drawn.at) && !room.contains(drawn.at))
            cut.push_back(drawn);
    return cut;
}

}  // namespace gui_test
