// The oscilloscope tab's buttons on a page narrower than their row (long
// captions, the side panel beside the page on a small screen) take a second
// line: the tab never scrolls sideways, and every button and the view with
// its trace values stand inside the page; a page wide enough keeps them on
// one line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <set>

#include "ScopePageHost.h"
#include "controls/Scope.h"
#include "gui_common/EnglishTexts.h"
#include "model/Sterownik.h"

namespace {

struct ScopeToolBar : ::testing::Test, gui_test::EnglishTexts {
    TSterownik model;
    pages_test::ScopePageHost host{model, language, "halvane-scope-bar"};
};

TEST_F(ScopeToolBar, ANarrowPageTakesTheButtonsOnMoreLinesRatherThanScrollSideways) {
    QWidget& sheet = host.sheet;
    host.page->Translate();
    sheet.show();
    auto* area = sheet.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const auto buttons = sheet.findChild<QWidget*>("pnlOscyloskop")->findChildren<QToolButton*>();
    ASSERT_GE(buttons.size(), 15);
    const struct {
        int width;
        bool oneLine;
    } pages[] = {{1000, true}, {420, false}, {1000, true}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.width);
        sheet.resize(page.width, 400);
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "scrolled sideways";
        std::set<int> lines;
        for (const QToolButton* button : buttons) {
            const QRect at(button->mapTo(&sheet, QPoint()), button->size());
            EXPECT_TRUE(sheet.rect().contains(at)) << button->objectName().toStdString();
            lines.insert(at.y());
        }
        EXPECT_EQ(lines.size() == 1, page.oneLine) << lines.size() << " lines";
        const TScope& scope = host.page->Scope();
        EXPECT_EQ(QRect(scope.mapTo(&sheet, QPoint()), scope.size()).right(), sheet.rect().right())
            << "the view, its trace values at its right, as wide as the page";
    }
}

}  // namespace
