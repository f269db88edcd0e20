// A row of controls that wraps: each control at its own size, a new line
// where the next would pass the right edge; the height it needs follows the
// width it is given, and it asks for no more width than its widest control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "ui/FlowLayout.h"

namespace {

constexpr int kGap = 2, kMargin = 3, kHeight = 20;

struct Row {
    QWidget host;
    ui::FlowLayout* flow = new ui::FlowLayout;
    std::vector<QWidget*> controls;
    explicit Row(std::initializer_list<int> widths) {
        host.setLayout(flow);
        flow->setSpacing(kGap);
        flow->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        for (const int width : widths) {
            auto* control = new QWidget;
            control->setFixedSize(width, kHeight);
            flow->addWidget(control);
            controls.push_back(control);
        }
    }
    std::vector<QPoint> PlacedIn(int width) {
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        std::vector<QPoint> at;
        for (const QWidget* control : controls) at.push_back(control->pos());
        return at;
    }
};

TEST(FlowLayout, ControlsWrapWhereTheNextWouldPassTheEdge) {
    const int line1 = kMargin, line2 = kMargin + kHeight + kGap, line3 = line2 + kHeight + kGap;
    const struct {
        int width;
        std::vector<QPoint> at;
        int height;
    } cases[] = {
        // 3 + 50 + 2 + 60 + 2 + 40 + 3 = 160: one line, exactly.
        {160, {{3, line1}, {55, line1}, {117, line1}}, 2 * kMargin + kHeight},
        // A pixel less: the last control starts the next line.
        {159, {{3, line1}, {55, line1}, {3, line2}}, 2 * kMargin + 2 * kHeight + kGap},
        // Narrower than any two: a control to a line.
        {100, {{3, line1}, {3, line2}, {3, line3}}, 2 * kMargin + 3 * kHeight + 2 * kGap},
        // Narrower than a control: it keeps its own width on a line of its own.
        {30, {{3, line1}, {3, line2}, {3, line3}}, 2 * kMargin + 3 * kHeight + 2 * kGap},
    };
    for (const auto& c : cases) {
        Row row{50, 60, 40};
        EXPECT_EQ(row.flow->heightForWidth(c.width), c.height) << c.width;
        EXPECT_EQ(row.PlacedIn(c.width), c.at) << c.width;
    }
}

TEST(FlowLayout, AsksForItsWidestControlAndOffersOneLine) {
    Row row{50, 60, 40};
    EXPECT_TRUE(row.flow->hasHeightForWidth());
    EXPECT_EQ(row.flow->minimumSize(), QSize(60 + 2 * kMargin, kHeight + 2 * kMargin));
    EXPECT_EQ(row.flow->sizeHint(), QSize(160, kHeight + 2 * kMargin));
    // A hidden control takes no place.
    row.controls[1]->hide();
    EXPECT_EQ(row.flow->sizeHint(), QSize(98, kHeight + 2 * kMargin));
    EXPECT_EQ(row.PlacedIn(98)[2], QPoint(55, kMargin));
    // A widget laid out by it is as tall as its lines at the width it is given.
    row.controls[1]->show();
    row.host.resize(100, 10);
    row.host.show();
    QApplication::processEvents();
    EXPECT_EQ(row.host.heightForWidth(100), 2 * kMargin + 3 * kHeight + 2 * kGap);
}

}  // namespace
