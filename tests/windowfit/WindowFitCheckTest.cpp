// The window table's check on windows built to break each of its rules, and
// on windows that keep them in the ways the program's windows do (contents
// scrolled into reach, an empty row of settings): each broken rule fails with
// the control it names, and only a broken rule fails.
#include "windowfit/WindowFitCheck.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "windowfit/Monitors.h"

namespace {

using windowfit::kSmall;
using windowfit::Work;

// A window of 300 x 200 with one control of the case's making in it.
std::unique_ptr<QWidget> Window() {
    // Each case gets a fresh window, and its object name opens any failure's text as "Window does
    // not fit:".
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("Window"));
    window->resize(300, 200);
    return window;
}

QLabel* Caption(QWidget* parent, const QString& text = QStringLiteral("A caption")) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Caption"));
    // adjustSize gives the label the size its text asks for, so a caption made here passes the
    // text check until a case resizes it.
    label->adjustSize();
    return label;
}

// Contents of 280 x 400 with a button at their foot, in a scroll area of 200 x 150.
QScrollArea* TallContents(QWidget* parent, Qt::ScrollBarPolicy vertical) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("Area"));
    // The area is only 150 high, so the button at 360 to 390 in the 400-high contents is out of
    // view unless the vertical scroll bar can travel far enough.
    area->setGeometry(10, 10, 200, 150);
    area->setVerticalScrollBarPolicy(vertical);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("Contents"));
    // At 180 wide the contents stay within the viewport's width, so only the vertical policy
    // decides whether they can be reached.
    contents->resize(180, 400);
    auto* foot = new QPushButton(QStringLiteral("Foot"), contents);
    foot->setObjectName(QStringLiteral("Foot"));
    foot->setGeometry(10, 360, 100, 30);
    // setWidget puts the contents into the area's viewport, which is the parent the check looks
    // for when it stops climbing at a scroll area.
    area->setWidget(contents);
    return area;
}

struct Case {
    const char* what;
    std::function<void(QWidget& window)> make;
    // Matched as a substring of the failure message.
    const char* finding;  // a part of the failure's text; null: the window fits
};

const Case kCases[] = {
    {"a window that keeps every rule", [](QWidget& w) { Caption(&w)->move(10, 10); }, nullptr},
    {"a window larger than the work area", [](QWidget& w) { w.resize(900, 500); }, "is not inside the work area"},
    {"a control past the window's edge", [](QWidget& w) { Caption(&w)->move(280, 10); }, "Caption stands at"},
    {"a control cut by the part it stands in",
     [](QWidget& w) {
         auto* part = new QWidget(&w);
         part->setObjectName(QStringLiteral("Part"));
         // Traced through the check: the button's rect moves to 60,10 60x25 in the part, which the
         // part's 0,0 100x40 does not contain, so the finding reads "Part/Go stands at 60,10 60x25
         // in Part of 100x40".
         part->setGeometry(10, 10, 100, 40);
         auto* button = new QPushButton(QStringLiteral("Go"), part);
         button->setObjectName(QStringLiteral("Go"));
         button->setGeometry(60, 10, 60, 25);
     },
     "Part/Go stands at"},
    {"a control collapsed to nothing",
     [](QWidget& w) {
         QLabel* label = Caption(&w);
         // A label is not a plain QWidget, so it never counts as an empty container and zero
         // height is reported.
         label->setGeometry(10, 10, 80, 0);
     },
     "Caption is collapsed to 80x0"},
    {"a caption squeezed below its text",
     [](QWidget& w) {
         QLabel* label = Caption(&w);
         label->setGeometry(10, 10, label->width(), 5);
     },
     "Caption has"},
    {"a wrapped caption shorter than its lines",
     [](QWidget& w) {
         QLabel* label = Caption(&w, QStringLiteral("A caption long enough to take several lines at this width"));
         label->setWordWrap(true);
         // With word wrap only the height is checked, against the lines the text takes at 100
         // pixels, which is far more than 15.
         label->setGeometry(10, 10, 100, 15);
     },
     "less than its text needs"},
    {"a button narrower than its text",
     [](QWidget& w) {
         auto* button = new QPushButton(QStringLiteral("A long button caption"), &w);
         button->setObjectName(QStringLiteral("Button"));
         // The text check measures the caption in one line of the button's font, which is wider
         // than 40.
         button->setGeometry(10, 10, 40, 30);
     },
     "Button has 40x30, less than its text needs"},
    {"contents a scroll area cannot reach",
     [](QWidget& w) { TallContents(&w, Qt::ScrollBarAlwaysOff); }, "whose scroll bars do not reach them"},
    {"contents a scroll area scrolls into reach", [](QWidget& w) { TallContents(&w, Qt::ScrollBarAsNeeded); },
     nullptr},
    {"a collapsed control in a scroll area's contents",
     [](QWidget& w) {
         QScrollArea* area = TallContents(&w, Qt::ScrollBarAsNeeded);
         // The check descends through the area's viewport into the contents, so a fault there is
         // named by its path under Contents.
         Caption(area->widget())->setGeometry(10, 10, 0, 20);
     },
     "Contents/Caption is collapsed"},
    {"an empty row of settings of no height",
     [](QWidget& w) {
         auto* row = new QWidget(&w);
         row->setObjectName(QStringLiteral("Row"));
         // A plain QWidget with no shown children is treated as no control, so its zero height is
         // not reported as collapsed.
         row->setGeometry(10, 10, 200, 0);
     },
     nullptr},
};

TEST(WindowFitCheck, FailsOnEveryBrokenRuleAndOnlyThen) {
    // The 300 x 200 window placed 20 pixels in lies well inside the 800 x 600 monitor, so only a
    // case's own change can break the frame rule.
    const QRect work = Work(kSmall);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> window = Window();
        c.make(*window);
        window->move(work.topLeft() + QPoint(20, 20));
        // The window must be shown, because controls that are not visible are skipped by the
        // check.
        window->show();
        windowfit::Settle();
        const testing::AssertionResult fits = windowfit::FitsWorkArea(*window, work);
        if (!c.finding) {
            EXPECT_TRUE(fits);
            continue;
        }
        // ASSERT stops the whole loop here, so the cases after one that wrongly fits are not run.
        ASSERT_FALSE(fits);
        EXPECT_NE(std::string(fits.message()).find(c.finding), std::string::npos) << fits.message();
    }
}

}  // namespace
