// The window at its default size (1024 x 700) and at 800 x 600, not
// connected: every page, and in the pictures the pages an installer reads first: the settings page (captions whole beside
// their editors, rows as tall as their editors) and the readings page (the
// injection times and readings sharing the column's height, in a font that
// fills their rows), compared with reference pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPaintDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <algorithm>
#include <string>

#include "TextFit.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "controls/Wykres3D.h"
#include "gui_common/DrawnTexts.h"
#include "gui_common/FindWidget.h"
#include "gui_common/WindowParts.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/TemporaryHome.h"
#include "shell/PageRegistry.h"

namespace {

using gui_test::kDefaultWindow;
constexpr int kLayoutRounds = 8;
constexpr int kOpeningTilt = 0, kOpeningTurn = 90;  // the map chart's 3-D angle when it is made
constexpr char kProgramFolder[] = "/opt/halvane-system/bin";
// A window 80 px lower than the 800 x 600 screen's: a desktop's taller title bar and its panel.
constexpr int kLowWindowHeight = 516;

struct ReadablePages : gui_test::TemporaryHome {
    ReadablePages() : TemporaryHome("readable-pages") {}
    // The page as shown, every text on it whole and readable.
    static QImage Page(TFrmGui& window, TPageId page, const char* view = "") {
        window.ShowTab(PageIndex(page), true);
        for (int round = 0; round < kLayoutRounds; ++round) QApplication::processEvents();
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            ADD_FAILURE() << "page " << PageIndex(page) << view << ": " << cut.where.toStdString() << " \""
                          << cut.text.toStdString() << "\" " << cut.why.toStdString();
        return gui_test::Render(&window);
    }
    // The map chart's advice beside its buttons, every line of it shown (the
    // page scrolls the chart where the window is lower than it needs).
    static void AdviceShownWhole(TFrmGui& window) {
        auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
        QStringList shown;
        for (const gui_test::DrawnText& drawn :
             gui_test::DrawnTexts(*chart, [chart](QPaintDevice& device) { chart->DrawFrameOn(device); }))
            if (!drawn.text.isEmpty() && drawn.room.intersects(drawn.at)) shown << drawn.text;
        const QString all = shown.join(QLatin1Char(' '));
        for (const char* advice : {"Carry out calibration on idle.", "Pick up the points on petrol map.",
                                   "Pick up the points on gas map."})
            EXPECT_TRUE(all.contains(QLatin1String(advice))) << advice;
    }
    // Every view of the map chart, the RPM correction grid alone and under the
    // map's cells, each read as a page; the chart is left on its first view.
    static void MapViews(TFrmGui& window) {
        auto* views = gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki");
        auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
        const int first = views->currentIndex();
        for (int view = 0; view < views->count(); ++view) {
            if (!views->isTabVisible(view)) continue;
            views->setCurrentIndex(view);
            // The 3-D view turns on a timer from wherever the last visit left it; it is read at the
            // angle it first opens at, the same in every run.
            if (chart->ViewMode() == mv3DMap) chart->SetRotation(kOpeningTilt, kOpeningTurn);
            const std::string name = " view " + views->tabText(view).toStdString();
            Page(window, TPageId::Map, name.c_str());
            if (chart->ViewMode() != mvCorrection) continue;
            if (!chart->Series(TWykres3D::bRpmCorrection).state) chart->ClickButton(TWykres3D::bRpmCorrection);
            Page(window, TPageId::Map, " RPM correction grid");
            chart->ClickButton(TWykres3D::bTable);
            Page(window, TPageId::Map, " RPM correction grid under the map's cells");
            chart->ClickButton(TWykres3D::bTable);
            chart->ClickButton(TWykres3D::bRpmCorrection);
        }
        views->setCurrentIndex(first);
    }
};

TEST_F(ReadablePages, SettingsAndReadingsAtTheDefaultSize) {
    auto window = Start();
    window->PotwierdzZamkniecie = false;
    window->resize(kDefaultWindow);
    EXPECT_MATCHES_REFERENCE(Page(*window, TPageId::Settings), "settings-1024");
    // The readings stand in the side panel beside a page of the tab view.
    window->RestoreTabSheets();
    Page(*window, TPageId::Settings);
    auto* side = gui_test::Find<QWidget>(*window, "pnlBoczny");
    ASSERT_TRUE(side->isVisible());
    EXPECT_MATCHES_REFERENCE(gui_test::Render(side), "readings-1024");
    // A reading left out must show.
    auto* box = gui_test::Find<QWidget>(*window, "sboxParametryBiezace");
    for (auto* reading : box->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
        if (reading->isVisible()) {
            reading->hide();
            break;
        }
    Page(*window, TPageId::Settings);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(side), "readings-1024");
    // So must a setting's caption.
    Page(*window, TPageId::Settings);
    for (auto* control :
         gui_test::Find<QWidget>(*window, "pnlTrybZaawansowany")->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>())
        if (control->isVisible()) {
            control->SetCaption(QString());
            break;
        }
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window.get()), "settings-1024");
}

// The side readings in a window lower than the screen's work area (a desktop
// whose title bar and panel take more of the 800 x 600 screen): the column
// keeps every reading readable and scrolls to the last, and the window keeps
// the size asked for.
TEST_F(ReadablePages, TheSideReadingsScrollRatherThanShrinkTheirTextInALowWindow) {
    auto window = StartWithTheReadingsShown();
    window->PotwierdzZamkniecie = false;
    const QSize low(gui_test::SmallScreenWindow(*window).width(), kLowWindowHeight);
    window->resize(low);
    for (int round = 0; round < kLayoutRounds; ++round) QApplication::processEvents();
    ASSERT_EQ(window->size(), low);
    auto* side = gui_test::Find<QWidget>(*window, "pnlBoczny");
    for (const gui_test::CutText& cut : gui_test::CutTexts({side}))
        ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
    auto* area = gui_test::Find<QScrollArea>(*window, "sboxBocznyWarstwa1");
    ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << "the readings need more than the column has";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const auto readings = gui_test::Find<QWidget>(*window, "sboxParametryBiezace")->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>();
    const Vcl::Ixenctrls::TKontrolkaPB* last = nullptr;
    for (const auto* reading : readings)
        if (reading->isVisible() && (!last || reading->y() > last->y())) last = reading;
    ASSERT_NE(last, nullptr);
    const QRect shown(last->mapTo(area->viewport(), QPoint()), last->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the last reading is reached";
}

// Every page in a small window, as the installer reaches it from the start
// view: nothing cut, overlapping or too small on any page (every list shows
// several rows; every view of the map chart, its RPM correction grid too),
// the window held at the size asked for, and the bottom readings panel no
// taller than its rows need (its readings fill it: none of it stands empty
// under them). The pages the window squeezed most are
// compared with reference pictures at both sizes.
TEST_F(ReadablePages, EveryPageReadsAt1024x700AndAt800x600) {
    // The firmware page names the folders it looked in: the same on every machine.
    paths.ProgramFolder = kProgramFolder;
    auto window = Start();
    window->PotwierdzZamkniecie = false;
    const struct {
        QSize size;
        const char* suffix;
    } sizes[] = {{kDefaultWindow, "1024"}, {gui_test::SmallScreenWindow(*window), "800"}};
    const struct {
        TPageId page;
        const char* picture;
    } pictures[] = {{TPageId::Errors, "errors"}, {TPageId::Map, "maps"}, {TPageId::Firmware, "firmware"}};
    for (const auto& shown : sizes) {
        SCOPED_TRACE(shown.suffix);
        window->resize(shown.size);
        for (int page = 0; page < kPageCount; ++page) {
            const QImage picture = Page(*window, TPageId(page));
            ASSERT_EQ(window->size(), shown.size) << "page " << page << " holds the window larger";
            for (const auto& kept : pictures) {
                if (kept.page != TPageId(page)) continue;
                EXPECT_MATCHES_REFERENCE(picture, std::string("page-") + kept.picture + "-" + shown.suffix);
            }
            if (TPageId(page) == TPageId::Map) {
                AdviceShownWhole(*window);
                MapViews(*window);
            }
        }
        auto* readings = gui_test::Find<QWidget>(*window, "GridPanel28");
        int lastRow = 0;
        for (const gui_test::ReadingRow& row : gui_test::BottomPanelRows(*window, "GridPanel28"))
            if (row.row->isVisible()) lastRow = std::max(lastRow, row.row->geometry().bottom());
        EXPECT_GE(lastRow + 1, readings->height() - 1) << "the readings leave the bottom panel's foot empty";
    }
    // A page's label left out must show.
    Page(*window, TPageId::Errors);
    for (auto* label : gui_test::Find<QWidget>(*window, "tbsBledy")->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) {
            label->setText(QString());
            break;
        }
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window.get()), "page-errors-800");
}

}  // namespace
