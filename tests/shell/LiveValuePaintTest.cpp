// The live values' painting in the main window: a live frame whose readings
// did not change paints no value label; a frame in which one reading changed
// paints that reading's value labels alone (in the side column and in the
// bottom panel), each drawn from the font's glyph table, not laid out anew.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "controls/KontrolkaPB.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "model/ControllerEvent.h"
#include "model/Sterownik.h"
#include "ui/ValueLabel.h"

namespace {

struct LiveValuePaint : gui_test::TemporaryHome {
    LiveValuePaint() : TemporaryHome("live-value-paint") {}
};

// Counts the paints of every widget.
struct Paints : QObject {
    std::map<const QWidget*, int> count;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count[static_cast<QWidget*>(watched)];
        return QObject::eventFilter(watched, event);
    }
};

// Every shown value label of the side column's items and of the bottom panel's cells.
std::vector<QLabel*> ShownValueLabels(const QWidget& window) {
    std::vector<QLabel*> values;
    for (auto* item : window.findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
        if (item->isVisible()) values.push_back(item->ValueLabel());
    for (auto* value : window.findChildren<QLabel*>(QStringLiteral("pnlReadingItemValue")))
        if (value->isVisible()) values.push_back(value);
    return values;
}

TEST_F(LiveValuePaint, AFrameRepaintsOnlyTheValuesThatChangedFromTheGlyphTable) {
    auto window = StartWithTheReadingsShown();
    auto& model = *window->Sterownik;
    std::vector<std::uint8_t> frame(512, 0);
    const auto feed = [&] {
        window->OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
        Settle();
    };
    for (int id = 1; id <= 28; ++id)
        model.GetLiveParameter(id).value = 10.0 + id;
    // The first frames show the link as live and the work-state news of the engine's start.
    feed();
    feed();
    const std::vector<QLabel*> values = ShownValueLabels(*window);
    ASSERT_GE(values.size(), 20u);  // both readings' places shown
    const auto texts = [&] {
        std::vector<QString> shown;
        for (const QLabel* value : values)
            shown.push_back(value->text());
        return shown;
    };
    const auto glyphPaints = [&] {
        std::vector<int> paints;
        for (const QLabel* value : values) {
            const auto* label = dynamic_cast<const ui::ValueLabel*>(value);
            paints.push_back(label ? label->GlyphPaints() : 0);
        }
        return paints;
    };

    Paints seen;
    qApp->installEventFilter(&seen);
    feed();  // the same readings again
    for (const QLabel* value : values)
        EXPECT_EQ(seen.count[value], 0) << value->objectName().toStdString();

    seen.count.clear();
    const std::vector<QString> before = texts();
    const std::vector<int> glyphPaintsBefore = glyphPaints();
    model.GetLiveParameter(1).value = 1234.0;  // one reading changes
    feed();
    qApp->removeEventFilter(&seen);
    const std::vector<QString> after = texts();
    const std::vector<int> glyphPaintsAfter = glyphPaints();
    std::set<const QLabel*> changed, painted;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (after[i] != before[i]) changed.insert(values[i]);
        if (seen.count[values[i]] > 0) painted.insert(values[i]);
        // Each paint of a changed value came from the glyph table.
        EXPECT_EQ(glyphPaintsAfter[i] - glyphPaintsBefore[i], seen.count[values[i]]) << i;
    }
    EXPECT_EQ(changed.size(), 2u);  // the reading's value beside the page and under it
    EXPECT_EQ(painted, changed);
}

}  // namespace
