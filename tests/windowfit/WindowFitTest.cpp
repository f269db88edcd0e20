// The main window on the monitors of an installer's laptop (screens.json:
// 1024 x 700 on the left, 800 x 600 on the right): it starts wholly inside the
// work area of its monitor, frame and all, whether it opens with its designed
// size or with a place and size the last run kept; and, connected to the
// simulated controller, it stays inside on either monitor in every language
// with every page shown, alone and in the tab view, also once the calibration
// page has shown its slider, and over a settings file read without a link
// (pages that need more room scroll rather than grow the window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <filesystem>
#include <memory>
#include <string>

#include "gui_common/FrmGuiProbe.h"
#include "gui_common/TemporaryHome.h"
#include "mainwindow/MainWindowFixture.h"
#include "model/ControllerEvent.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "windowfit/Monitors.h"

namespace {

using windowfit::kLaptop;
using windowfit::kSmall;
using windowfit::Settle;
using windowfit::Work;

constexpr int kAllLanguages[] = {ljEnglish, ljPolish, ljRussian, ljSpanish, ljTurkish,
                                 ljSerbian, ljGreek,   ljHungarian, ljCzech};

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

void Choose(TFrmGui& window, int language) {
    for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
        if (ui::Tag(item) == language) item->trigger();
    Settle();
}

void ExpectInside(const QWidget& window, int monitor) {
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(Work(monitor).contains(frame)) << Describe(frame) << " outside " << Describe(Work(monitor));
}

// The window filling the monitor's work area, frame and all, and inside it once laid out.
void FillWorkArea(QWidget& window, int monitor) {
    const QRect work = Work(monitor);
    const QSize frame = window.frameGeometry().size() - window.size();
    window.move(work.topLeft());
    window.resize(work.size() - frame);
    Settle();
    ExpectInside(window, monitor);
}

struct WindowStart : gui_test::TemporaryHome {
    WindowStart() : TemporaryHome("window-fit") {}
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    }
};

// The first start opens on the laptop's monitor with the designed size, less what the frame takes
// beyond the monitor; a start that comes back to the small monitor, where the last run was closed
// with a size kept from the larger one, takes the small monitor's work area.
TEST_F(WindowStart, TheWindowStartsInsideTheWorkAreaOfItsMonitor) {
    {
        auto window = Start();
        ExpectInside(*window, kLaptop);
        // The designed size as far as the monitor allows: its whole width or height where it is the limit.
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(frame.width() == Work(kLaptop).width() || window->width() == 1024) << Describe(frame);
        EXPECT_TRUE(frame.height() == Work(kLaptop).height() || window->height() == 700) << Describe(frame);
        TFrmGuiProbe(*window).Opcje().SetRememberPosition(true);
        TFrmGuiProbe(*window).Opcje().SetRememberSize(true);
        window->move(Work(kSmall).topLeft() + QPoint(40, 30));
        window->resize(1024, 700);
        Settle();
        ASSERT_EQ(window->screen(), QGuiApplication::screens().at(kSmall));
    }
    auto window = Start();
    Settle();
    ExpectInside(*window, kSmall);
    EXPECT_EQ(window->frameGeometry().size(), Work(kSmall).size());
}

using WindowOnItsMonitor = mainwindow_test::MainWindowSession;

// On either monitor with the window filling its work area: the calibration page's slider shown (the
// page alone and in the tab view), then, in each language, every page alone from the start view and
// in the tab view.
TEST_F(WindowOnItsMonitor, EveryPageKeepsTheWindowInsideItsMonitorInEveryLanguage) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    for (const int monitor : {kLaptop, kSmall}) {
        SCOPED_TRACE(monitor == kLaptop ? "1024 x 700" : "800 x 600");
        FillWorkArea(window, monitor);

        Choose(window, ljEnglish);
        for (const bool alone : {true, false}) {
            SCOPED_TRACE(alone ? "the calibration page alone" : "the calibration page in the tab view");
            if (alone) window.btMenuB02Click();
            else window.RestoreTabSheets();
            window.ShowTab(PageIndex(TPageId::Calibration), true);
            Settle();
            window.Sterownik->GetTransmission().calibration.sliderVisible = 1;
            window.OnControllerEvent(ceCalibrationStage, nullptr, 0);
            Settle();
            ASSERT_TRUE(gui_test::Find<QWidget>(window, "Suwak")->isVisible());
            ExpectInside(window, monitor);
            window.Sterownik->GetTransmission().calibration.sliderVisible = 0;
        }

        for (const int language : kAllLanguages) {
            Choose(window, language);
            for (const bool alone : {true, false})
                for (int page = 0; page < kPageCount; ++page) {
                    SCOPED_TRACE(testing::Message() << "language " << language << ", page " << page
                                                    << (alone ? " alone" : " in the tab view"));
                    if (alone) window.btMenuB02Click();  // from the start view
                    else window.RestoreTabSheets();
                    window.ShowTab(page, true);
                    Settle();
                    ExpectInside(window, monitor);
                }
        }
    }
    Choose(window, ljEnglish);
}

// A settings file read without a link: the file view, with every reading row of the bottom panel in use, in
// English and in Russian, the start view and every page alone and in the tab view, on either monitor with the
// window filling its work area.
TEST_F(WindowOnItsMonitor, TheFileViewKeepsTheWindowInsideItsMonitor) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    const std::string file = (root / "fit.wSet").string();
    window.Sterownik->SaveArchive(akSettings, file);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    window.Sterownik->LoadArchive(akSettings, file, false);
    Settle();
    ASSERT_TRUE(window.TrybPodgladuPliku);
    for (const int monitor : {kLaptop, kSmall}) {
        SCOPED_TRACE(monitor == kLaptop ? "1024 x 700" : "800 x 600");
        FillWorkArea(window, monitor);
        for (const int language : {ljEnglish, ljRussian}) {
            Choose(window, language);
            {
                SCOPED_TRACE(testing::Message() << "language " << language << ", the start view");
                window.btMenuB02Click();
                Settle();
                ExpectInside(window, monitor);
            }
            for (const bool alone : {true, false})
                for (int page = 0; page < kPageCount; ++page) {
                    SCOPED_TRACE(testing::Message() << "language " << language << ", page " << page
                                                    << (alone ? " alone" : " in the tab view"));
                    if (alone) window.btMenuB02Click();
                    else window.RestoreTabSheets();
                    window.ShowTab(page, true);
                    Settle();
                    ExpectInside(window, monitor);
                }
        }
    }
    Choose(window, ljEnglish);
}

}  // namespace
