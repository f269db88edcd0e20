// The map chart's frame: the scene that Render keeps (the button column,
// the axes, the advice and the sliders: what changes only with the view, the
// layout and the settings) with the view drawings of the model's data and
// the live overlays laid over a copy of it at every paint. The scene is
// drawn again whenever a setting or the model's state under it changed.
#include <QFontInfo>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "controls/Wykres3D.h"
#include "model/Sterownik.h"

void TWykres3D::PaintFrame() {
    RepairBeforeDrawing();
    ComposeFrame();
    update();
}

void TWykres3D::ComposeFrame() {
    if (painting_ || !Model || width() <= 0 || height() <= 0) return;
    // A setting changed elsewhere (the algorithm, the axis range, a lamp's
    // condition) or a new size: the scene is drawn again first.
    if (scene_.isNull() || scene_.size() != size() || CurrentSceneInputs() != sceneInputs_) RebuildScene();
    if (scene_.isNull() || scene_.size() != size()) return;
    painting_ = true;
    if (frame_.size() != scene_.size() || frame_.format() != scene_.format() || frame_.bytesPerLine() != scene_.bytesPerLine())
        frame_ = QImage(scene_.size(), scene_.format());
    std::memcpy(frame_.bits(), scene_.constBits(), static_cast<std::size_t>(scene_.sizeInBytes()));
    {
        QPainter p(&frame_);
        PaintOverlays(p);
    }
    painting_ = false;
    ++framesComposed_;
    frameFresh_ = true;
}

void TWykres3D::PaintOverlays(QPainter& p) {
    DrawViews(p);
    DrawLambdaStrip(p);
    DrawCursors(p);
    DrawGridCursor(p);
}

void TWykres3D::DrawFrameOn(QPaintDevice& device) {
    if (painting_ || timeRange_ == 0 || !Model || width() <= 0 || height() <= 0) return;
    painting_ = true;
    QPainter p(&device);
    p.fillRect(rect(), Qt::white);
    PaintScene(p);
    PaintOverlays(p);
    painting_ = false;
}

QRect TWykres3D::LambdaStripRect() const {
    const int S = layout_.strip;
    return QRect(0, height() - S, width(), S);
}

void TWykres3D::PaintLambdaStripOnly() {
    if (painting_ || !overlayRows_ || layout_.strip <= 0 || frame_.isNull() || frame_.size() != size()) return;
    {
        QPainter p(&frame_);
        DrawLambdaStrip(p);
    }
    frameFresh_ = true;
    update(LambdaStripRect());
}

// The live cursor over the RPM correction grid: the followed cell of the
// controller, or (not following) a cross at the operating point.
void TWykres3D::DrawGridCursor(QPainter& p) {
    const QRect g = RpmGridRect();
    if (g.isEmpty() || !Model) return;
    const int cw = g.width() / 21, ch = g.height() / 26;
    if (cursorFollow_) {
        const GridCursor& c = gridCursor_;
        if (c.column < 0 || c.column >= mapchart::kMapColumns || c.rowShown < 0 || c.rowShown >= mapchart::kMapRows) return;
        const QRect cell(g.left() + (c.column + 1) * cw, g.top() + (25 - c.rowShown) * ch, cw, ch);
        const std::uint8_t* map = rpmBank_ == 2 ? Model->images().correctionMap2 : Model->images().correctionMap1;
        const int v = map[c.column * mapchart::kMapStride + c.rowShown] - 100;
        p.fillRect(cell, ui::ToQColor(gridColour_));
        QFont f = p.font();
        f.setPointSize(kCellMinPoints);  // the cell's text never below the grid's smallest
        f.setPixelSize(std::clamp(ch - 4, QFontInfo(f).pixelSize(), 33));
        p.setFont(f);
        p.setPen(v ? QColor(Qt::black) : QColor(192, 192, 192));
        p.drawText(cell, Qt::AlignCenter, QString::number(v));
        return;
    }
    // The grid's load row: the load in PRO, the injection time class otherwise.
    const int row = Pro() ? static_cast<int>(load_ * 0.25) : static_cast<int>(time_ * 0.125);
    const int x = g.left() + 21 * cw * std::clamp(rpmPosition_, 12, 254) / 256;
    const int bottom = g.top() + 26 * ch;
    const int y = bottom - std::clamp(row * 4, 1, 99) * ch * 25 / 100;
    p.setPen(QPen(ui::ToQColor(gridColour_), 2));
    p.drawLine(x, g.top(), x, bottom);
    p.drawLine(g.left(), y, g.left() + 21 * cw, y);
}
