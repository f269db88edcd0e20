// The page tabs fitted to their room: the style's tabs while they fit, then a
// narrow margin, then a smaller font down to an 8-pixel em, and only then
// shortened captions (each with its whole caption as tool tip); never scroll
// arrows, every tab inside the page control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "shell/PageControl.h"

namespace {

const QStringList kCaptions = {"Vehicle data", "Settings", "Calibration", "Maps", "Oscilloscope",
                               "Errors", "OBD", "Information", "Firmware", "Gas switch"};

TEST(PageTabFit, TabsShrinkStepByStepAndNeverScroll) {
    QWidget window;
    auto* pages = new TPageControl(&window);
    for (const QString& caption : kCaptions) pages->addTab(new QWidget, caption);
    TPageTabBar* tabs = pages->Tabs();
    // The style's own tabs: a plain tab bar's, with room for all.
    auto* plain = new QTabBar(&window);
    for (const QString& caption : kCaptions) plain->addTab(caption);
    plain->resize(plain->sizeHint());
    const int base = QFontInfo(window.font()).pixelSize();
    int styleWidth = 0, textWidth = 0;
    for (int i = 0; i < plain->count(); ++i) {
        styleWidth += plain->tabRect(i).width();
        textWidth += QFontMetrics(window.font()).horizontalAdvance(kCaptions[i]);
    }
    const int tight = textWidth + kCaptions.size() * 2 * TPageTabBar::kTightPadding;
    ASSERT_LT(tight, styleWidth);
    enum Step { Style, Tight, Smaller, Shortened };
    const struct {
        int width;
        Step step;
    } cases[] = {{styleWidth + 20, Style}, {styleWidth - 1, Tight}, {tight, Tight}, {tight - 1, Smaller},
                 {tight * 9 / 11, Smaller}, {tight / 2, Shortened}};
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        pages->resize(c.width, 200);
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        const QFontMetrics metrics(tabs->font());
        const int pixels = QFontInfo(tabs->font()).pixelSize();
        for (const QToolButton* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
        int shortened = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            EXPECT_TRUE(QRect(QPoint(), pages->size()).contains(tab.translated(tabs->pos()))) << kCaptions[i].toStdString();
            const bool whole = tab.width() >= metrics.horizontalAdvance(kCaptions[i]) + 2 * TPageTabBar::kTightPadding;
            shortened += !whole;
            EXPECT_EQ(tabs->tabToolTip(i), whole ? QString() : kCaptions[i]);
            if (c.step == Style) {
                EXPECT_EQ(tab.width(), plain->tabRect(i).width());
            }
        }
        EXPECT_EQ(pixels == base, c.step <= Tight) << "font " << pixels << " px";
        EXPECT_GE(pixels, TPageTabBar::kCaptionMinPixels);
        EXPECT_EQ(shortened > 0, c.step == Shortened);
    }
    // Room again: the style's tabs in the parent's font.
    pages->resize(styleWidth + 20, 200);
    QApplication::processEvents();
    EXPECT_EQ(QFontInfo(tabs->font()).pixelSize(), base);
    EXPECT_EQ(tabs->tabRect(0).width(), plain->tabRect(0).width());
}

}  // namespace
