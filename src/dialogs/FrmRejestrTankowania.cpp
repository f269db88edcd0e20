/*
 * Draws the refuelling chart on an inner paint box. The window keeps 512 signed samples. Each
 * paint asks refuelchart::Layout for the frame, lines, labels and sample points, given the box
 * height, the four threshold settings and the minutes text, and then draws them in turn.
 * SetSamples stores new samples and schedules a repaint. The model and the language module are
 * read only at paint time; when unset, the thresholds are zero and the text is "min".
 */
#include "dialogs/FrmRejestrTankowania.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/RefuelChartGeometry.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace {

// The paint box at its size in the form, with a 1-pixel margin all round.
constexpr int kBoxWidth = 631, kBoxHeight = 451;
constexpr int kMargin = 1;
constexpr int kLabelPoints = 8;
const QColor kGridColour(224, 224, 224);
// The setting numbers read as the four thresholds, in the order they are passed to Layout.
constexpr std::array<int, 4> kThresholdSettings = {16, 17, 18, 19};

QPoint Q(refuelchart::TPoint p) { return {p.x, p.y}; }

}  // namespace

class TFrmRejestrTankowania::PaintBox : public QWidget {
public:
    PaintBox(TFrmRejestrTankowania& owner) : QWidget(&owner), owner_(owner) {
        setObjectName(QStringLiteral("PaintBox1"));
        setMinimumSize(kBoxWidth, kBoxHeight);
    }

protected:
    // Painting is handed to the owner, which holds the samples and the settings.
    void paintEvent(QPaintEvent*) override { owner_.paintChart(this); }

private:
    TFrmRejestrTankowania& owner_;
};

TFrmRejestrTankowania::TFrmRejestrTankowania(QWidget* parent) : QWidget(parent), paintBox_(new PaintBox(*this)) {
    setObjectName(QStringLiteral("FrmRejestrTankowania"));
    ui::SetTag(this, kCaptionTag);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(paintBox_);
}

void TFrmRejestrTankowania::SetSamples(const std::uint32_t* samples, int count) {
    // Clearing first leaves every sample past count at 0; count is clamped to 0..512, so -3 copies
    // nothing and 600 copies 512.
    samples_.fill(0);
    const int n = std::clamp(count, 0, int(samples_.size()));
    // The register holds 32-bit counters; they read as the signed samples the chart draws.
    for (int i = 0; i < n; ++i) samples_[std::size_t(i)] = std::int32_t(samples[i]);
    paintBox_->update();
}

void TFrmRejestrTankowania::paintChart(QWidget* box) {
    std::array<int, 4> thresholds{};
    if (model_)
        for (std::size_t k = 0; k < thresholds.size(); ++k) thresholds[k] = model_->GetSetting(kThresholdSettings[k]).value;
    const std::string minutes = language_ ? language_->GetText("7", "022") : "min";
    const refuelchart::TChart c = refuelchart::Layout(box->height(), thresholds, samples_.data(), minutes);

    QPainter p(box);
    const QColor face = ui::ToQColor(ui::clBtnFace);
    p.fillRect(box->rect(), face);
    QFont font = p.font();
    font.setPointSize(kLabelPoints);
    p.setFont(font);
    // Texts are written over the button face, as the form's canvas writes them.
    const auto text = [&](const refuelchart::TText& t) {
        const QRect bounds = p.fontMetrics().boundingRect(QString::fromStdString(t.text));
        const QRect at(Q(t.at), QSize(bounds.width(), p.fontMetrics().height()));
        // Each label's rectangle is filled with the face colour first, so a label hides the lines
        // already drawn under it; the grid lines come after the voltage labels and are drawn over
        // them.
        p.fillRect(at, face);
        p.setPen(Qt::black);
        p.drawText(at, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(t.text));
    };
    text(c.unit);

    // Pen width 0 is Qt's cosmetic one-pixel pen.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawRect(QRect(Q(c.frameTopLeft), Q(c.frameBottomRight)));
    p.setBrush(Qt::NoBrush);

    const auto lines = [&](const std::vector<refuelchart::TLine>& all, const QColor& colour) {
        p.setPen(QPen(colour, 0, Qt::DotLine));
        for (const auto& l : all) p.drawLine(Q(l.from), Q(l.to));
    };
    lines({c.zeroLine}, Qt::black);
    lines(c.thresholdLines, Qt::black);
    for (const auto& t : c.voltageLabels) text(t);
    lines(c.gridLines, kGridColour);
    for (const auto& t : c.timeLabels) text(t);

    QPolygon samples;
    samples.reserve(int(c.samples.size()));
    for (const auto& s : c.samples) samples << Q(s);
    p.setPen(QPen(QColor(0, 0, 255), 0));
    // The samples are drawn last, in blue, over every line and label.
    p.drawPolyline(samples);
}

QWidget* TFrmRejestrTankowania::PaintBox1() const { return paintBox_; }
