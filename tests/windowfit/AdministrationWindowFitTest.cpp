// The administration window and the freeze frames window on the monitors of an
// installer's laptop (screens.json: 1024 x 700 and 800 x 600), opened as the
// installer opens them with the main window on either monitor, in English,
// Russian and Greek: each lies with its frame inside its monitor's work area;
// every control on every tab stands inside the window, or inside a scroll
// area's content that the area scrolls wholly into view; no control is
// squeezed below the size it needs; the administration window's tabs stand in
// their bar, each caption drawn whole; the freeze frames grid shows several rows
// at once and scrolls every cell into view; and where the monitor has room,
// each keeps its designed size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "gui_common/DrawnTexts.h"
#include "gui_common/FindWidget.h"
#include "mainwindow/MainWindowFixture.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "sim/Bus.h"
#include "ui/ComponentTag.h"

namespace administration_window_fit {
namespace {

using mainwindow_test::MainWindowSession;

constexpr int kLaptop = 0, kSmall = 1;  // the monitors, in screens.json's order
constexpr int kLanguages[] = {ljEnglish, ljRussian, ljGreek};
constexpr int kSettleRounds = 8;
// The freeze frames shown at once, however small the monitor.
constexpr int kFewRows = 5;
// Freeze frames the simulated controller holds: more columns than the window shows at once.
constexpr int kFrames = 6;
constexpr int kFrameSlotSize = 64;
// The designed sizes, kept where the monitor has room for them: the administration window's width
// (its height is the work area's) and the freeze frames window's size.
constexpr int kAdministrationWidth = 900;
constexpr QSize kFreezeFramesSize{720, 640};

QRect Work(int monitor) { return QGuiApplication::screens().at(monitor)->availableGeometry(); }

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::string Describe(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

void Settle() {
    for (int round = 0; round < kSettleRounds; ++round) QApplication::processEvents();
}

// A control the installer uses or reads, as opposed to a container or a part of a control (a spin
// box's edit, a table's scroll bars and headers, a tab bar's scroll buttons).
bool IsControl(const QWidget& w) {
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w) ||
           qobject_cast<const QTabBar*>(&w) || qobject_cast<const QGroupBox*>(&w);
}

bool IsPartOfAControl(const QWidget& w, const QWidget& window) {
    for (const QWidget* up = w.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QTabBar*>(up))
            return true;
        // A scroll area's own parts (its bars and their containers); its content is the window's.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (area && !qobject_cast<const QScrollArea*>(area)) return true;
    }
    return w.objectName().startsWith(QStringLiteral("qt_"));
}

// The scroll area whose content this widget is, or null.
const QScrollArea* ScrollAreaHolding(const QWidget& content) {
    const QWidget* viewport = content.parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == &content ? area : nullptr;
}

// Where the installer can bring the control into view: its rectangle must lie inside each of its
// ancestors up to the window and inside the monitor's work area; a scroll area's content counts as
// reachable when its bars scroll the whole content through the area's viewport. Empty: reachable;
// else what is in the way.
std::string WhatHides(const QWidget& control, const QWidget& window, const QRect& work) {
    QRect r = control.rect();
    for (const QWidget* w = &control; w != &window; w = w->parentWidget()) {
        if (const QScrollArea* area = ScrollAreaHolding(*w)) {
            const QWidget& viewport = *area->viewport();
            if (!w->rect().contains(r)) return "outside the content of " + area->objectName().toStdString();
            if (area->horizontalScrollBar()->maximum() < w->width() - viewport.width() ||
                area->verticalScrollBar()->maximum() < w->height() - viewport.height())
                return "in content " + Describe(w->size()) + " that " + area->objectName().toStdString() +
                       " does not scroll through its " + Describe(viewport.size());
            r = viewport.rect();
            w = &viewport;
        }
        const QWidget& parent = *w->parentWidget();
        r.translate(w->pos());
        if (!parent.rect().contains(r))
            return Describe(r) + " outside " + parent.metaObject()->className() + " " +
                   parent.objectName().toStdString() + " " + Describe(parent.rect());
    }
    const QRect onScreen(window.mapToGlobal(r.topLeft()), r.size());
    if (!work.contains(onScreen)) return Describe(onScreen) + " off the work area " + Describe(work);
    return {};
}

// The window's frame inside the work area; on each tab of each tab widget, every visible control
// reachable and at least its minimum size (never 0 px).
void ExpectFitsAndReachable(QWidget& window, const QRect& work) {
    SCOPED_TRACE(window.objectName().toStdString());
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(work.contains(window.frameGeometry()))
        << "frame " << Describe(window.frameGeometry()) << " outside " << Describe(work);
    const auto checkControls = [&](const std::string& where) {
        SCOPED_TRACE(where);
        int checked = 0;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow() || !IsControl(*w) || IsPartOfAControl(*w, window)) continue;
            const std::string name =
                w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() + " \"" +
                w->property("text").toString().toStdString() + "\"";
            const QSize least = w->minimumSizeHint().expandedTo(QSize(1, 1));
            EXPECT_TRUE(w->width() >= least.width() && w->height() >= least.height())
                << name << " is " << Describe(w->size()) << ", needs " << Describe(least);
            const std::string hidden = WhatHides(*w, window, work);
            EXPECT_TRUE(hidden.empty()) << name << ": " << hidden;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    };
    const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
    if (tabs.isEmpty()) checkControls("the window");
    for (QTabWidget* pages : tabs) {
        const int before = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            Settle();
            checkControls("tab " + pages->tabText(page).toStdString());
        }
        pages->setCurrentIndex(before);
    }
}

// Every tab stands in the bar, without scroll arrows, its caption drawn whole (not shortened to "C...").
void ExpectTabCaptionsWhole(QTabWidget& pages) {
    SCOPED_TRACE(pages.objectName().toStdString());
    QTabBar* tabs = pages.tabBar();
    for (const QToolButton* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
    std::set<QString> drawn;
    for (const gui_test::DrawnText& text : gui_test::DrawnTexts(*tabs)) drawn.insert(text.text);
    for (int i = 0; i < tabs->count(); ++i) {
        const std::string caption = tabs->tabText(i).toStdString();
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << caption << " stands outside the bar";
        EXPECT_TRUE(drawn.count(tabs->tabText(i))) << caption << " is not drawn whole, needs "
                                                   << tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))
                                                   << " px, its tab is " << tabs->tabRect(i).width() << " px";
    }
}

// At least a few rows at once, and every cell scrolled wholly into view on request.
void ExpectRowsShownAndReachable(QTableWidget& grid) {
    SCOPED_TRACE(grid.objectName().toStdString());
    ASSERT_GT(grid.rowCount(), kFewRows);
    ASSERT_GT(grid.columnCount(), 1);
    const QRect viewport = grid.viewport()->rect();
    grid.scrollToTop();
    int shown = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (viewport.contains(grid.visualRect(grid.model()->index(row, 0)))) ++shown;
    EXPECT_GE(shown, kFewRows) << "rows wholly shown in a viewport of " << Describe(viewport.size());
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QModelIndex cell = grid.model()->index(row, column);
            grid.scrollTo(cell);
            const QRect at = grid.visualRect(cell);
            EXPECT_TRUE(viewport.contains(at)) << "cell " << row << "," << column << " at " << Describe(at);
        }
    grid.scrollToTop();
    grid.horizontalScrollBar()->setValue(0);
}

struct SmallWindowsOnTheirMonitor : MainWindowSession, testing::WithParamInterface<int> {
    // Frames in the simulated controller's freeze frame area, each with an error code of its own.
    void PutFreezeFrames() {
        server->withBus([](sim::Bus& b) {
            auto& area = b.master().memory().area(1);
            for (int n = 0; n < kFrames; ++n) {
                std::uint8_t* slot = &area[std::size_t(n * kFrameSlotSize)];
                slot[0] = std::uint8_t(1 + n);
                slot[2] = 0x07, slot[3] = 0xEA, slot[4] = 3, slot[5] = 14;
                slot[6] = 0x00, slot[7] = 0xD7;  // 2150 rpm
                slot[8] = 46, slot[9] = 120, slot[12] = 190, slot[13] = 159, slot[14] = 44;
            }
        });
    }
    static void Choose(TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) item->trigger();
        Settle();
    }
    // After the administration password, from its menu item.
    static QWidget& OpenAdministration(TFrmGui& window) {
        window.ShowAdminFeatures();
        gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
        Settle();
        return *gui_test::Find<QWidget>(window, "FrmAdministracja");
    }
    // The errors page's freeze frames button, then the controller's frames read.
    QWidget* OpenFreezeFrames(TFrmGui& window) {
        window.ShowTab(PageIndex(TPageId::Errors), true);
        Settle();
        auto* button = gui_test::Find<QPushButton>(window, "btnRamkiZamrozone");
        if (!button) return nullptr;
        EXPECT_TRUE(PumpUntil([&] { return button->isEnabled(); }));
        button->click();
        QWidget* frames = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            frames = gui_test::FindOrNull<QWidget>(window, QStringLiteral("TFrmRamkiZamrozone"));
            return frames && frames->isVisible();
        }));
        Settle();
        return frames;
    }
};

TEST_P(SmallWindowsOnTheirMonitor, FitTheWorkAreaWithEveryControlReachable) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    const int monitor = GetParam();
    const QRect work = Work(monitor);
    PutFreezeFrames();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    // The main window filling its monitor's work area, where the windows it makes open.
    const QSize frame = window.frameGeometry().size() - window.size();
    window.move(work.topLeft());
    window.resize(work.size() - frame);
    Settle();
    ASSERT_EQ(window.screen(), QGuiApplication::screens().at(monitor));

    for (const int language : kLanguages) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        Choose(window, language);

        QWidget& admin = OpenAdministration(window);
        ExpectFitsAndReachable(admin, work);
        ExpectTabCaptionsWhole(*gui_test::Find<QTabWidget>(admin, "PageControl1"));
        const QSize adminFrame = admin.frameGeometry().size() - admin.size();
        EXPECT_EQ(admin.frameGeometry().topLeft(), work.topLeft());
        EXPECT_EQ(admin.frameGeometry().height(), work.height());
        EXPECT_EQ(admin.width(), std::min(kAdministrationWidth, work.width() - adminFrame.width()));
        admin.close();

        QWidget* frames = OpenFreezeFrames(window);
        ASSERT_NE(frames, nullptr);
        ExpectFitsAndReachable(*frames, work);
        EXPECT_EQ(frames->size(),
                  kFreezeFramesSize.boundedTo(work.size() - (frames->frameGeometry().size() - frames->size())));
        auto* grid = gui_test::Find<QTableWidget>(*frames, "asgridRamkiZamrozone");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), kFrames + 1);
        ExpectRowsShownAndReachable(*grid);
        frames->close();
    }
    Choose(window, ljEnglish);
}

INSTANTIATE_TEST_SUITE_P(Monitors, SmallWindowsOnTheirMonitor, testing::Values(kLaptop, kSmall),
                         [](const testing::TestParamInfo<int>& monitor) {
                             return std::string(monitor.param == kLaptop ? "Laptop1024x700" : "Small800x600");
                         });

}  // namespace
}  // namespace administration_window_fit
