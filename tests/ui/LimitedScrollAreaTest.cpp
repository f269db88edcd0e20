// The scroll area that shows all of its contents while its limit leaves room:
// the size it takes within a limit (a table), and a window that sizes itself
// to its layout around one: whole at its contents' size without a limit,
// within the limit (its contents in reach, its other parts in sight) with one,
// and within the work area of its monitor once shown, following contents
// that grow while it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/LimitedScrollArea.h"

namespace {

constexpr int kBar = 15;

struct ViewCase {
    const char* what;
    QSize hint, minimum, limit, view;
};

const ViewCase kViewCases[] = {
    {"no limit: the contents' size", {500, 400}, {300, 200}, QSize(), {500, 400}},
    {"room for the contents", {500, 400}, {300, 200}, {600, 500}, {500, 400}},
    {"less room than asked, more than the minimum: the contents give way", {500, 400}, {300, 200}, {450, 350}, {450, 350}},
    {"too low for the minimum: a vertical bar beside the contents", {500, 400}, {300, 300}, {600, 250}, {515, 250}},
    {"too low, and the bar takes the last of the width", {500, 400}, {300, 300}, {505, 250}, {505, 250}},
    {"too narrow for the minimum: a horizontal bar under the contents", {500, 400}, {450, 200}, {400, 600}, {400, 415}},
    {"too narrow, and the bar makes it too low: both bars", {500, 400}, {450, 390}, {400, 400}, {400, 400}},
    {"the vertical bar makes it too narrow: both bars", {500, 400}, {440, 300}, {450, 250}, {450, 250}},
};

TEST(LimitedScrollArea, TakesTheContentsSizeWithinItsLimit) {
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::LimitedViewSize(c.hint, c.minimum, c.limit, kBar), c.view);
    }
}

// A window that sizes itself to its layout, on the one monitor of the test: a scrolling area of contents
// that cannot give way, and a button under it.
struct SelfSizedWindow {
    QWidget window;
    ui::LimitedScrollArea* area = new ui::LimitedScrollArea(&window);
    QWidget* contents = new QWidget;
    QPushButton* close = new QPushButton(QStringLiteral("Close"), &window);

    explicit SelfSizedWindow(QSize contentsSize) {
        auto* column = new QVBoxLayout(&window);
        column->setSizeConstraint(QLayout::SetFixedSize);
        contents->setMinimumSize(contentsSize);
        area->setWidget(contents);
        column->addWidget(area);
        column->addWidget(close);
        window.move(Work().topLeft());
        window.show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static QRect Work() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Inside the work area, its button in sight.
    void ExpectInside() const {
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(Work().contains(frame)) << frame.width() << "x" << frame.height();
        EXPECT_TRUE(window.rect().contains(close->geometry()));
    }
    // The contents in reach of the scroll bars.
    void ExpectInReach() const {
        EXPECT_GE(area->verticalScrollBar()->maximum(), contents->height() - area->viewport()->height());
        EXPECT_GE(area->horizontalScrollBar()->maximum(), contents->width() - area->viewport()->width());
    }
};

TEST(LimitedScrollArea, WithRoomItShowsTheContentsWholeAndAddsNothing) {
    SelfSizedWindow w({500, 400});
    EXPECT_EQ(w.area->size(), QSize(500, 400));
    EXPECT_FALSE(w.area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.area->horizontalScrollBar()->isVisible());
    w.ExpectInside();
}

// Contents that grow while the window shows (their layout asks for more) take the window with them.
TEST(LimitedScrollArea, TheWindowFollowsContentsThatGrowWhileItShows) {
    SelfSizedWindow w({500, 400});
    auto* grown = new QWidget;
    grown->setMinimumSize(600, 450);
    (new QVBoxLayout(w.contents))->addWidget(grown);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(w.area->size(), w.contents->sizeHint());
    EXPECT_FALSE(w.area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.area->horizontalScrollBar()->isVisible());
    w.ExpectInside();
}

TEST(LimitedScrollArea, ContentsTallerThanTheMonitorScrollDownwards) {
    SelfSizedWindow w({500, SelfSizedWindow::Work().height() + 300});
    w.ExpectInside();
    EXPECT_TRUE(w.area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.area->horizontalScrollBar()->isVisible()) << "the width took the vertical bar";
    w.ExpectInReach();
}

TEST(LimitedScrollArea, ContentsLargerThanTheMonitorScrollBothWays) {
    SelfSizedWindow w(SelfSizedWindow::Work().size() + QSize(200, 300));
    w.ExpectInside();
    EXPECT_TRUE(w.area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(w.area->horizontalScrollBar()->isVisible());
    w.ExpectInReach();
}

}  // namespace
