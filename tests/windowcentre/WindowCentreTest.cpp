// Where the main window opens on a monitor larger than its designed size
// (screens.json: 1280 x 800, with an 800 x 600 monitor on its right): the
// first start, with no place kept, at the centre of the work area with the
// designed size; a place and size the last run kept, where they were, and
// kept inside its monitor where that no longer has room for them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <string>

#include "gui_common/FrmGuiProbe.h"
#include "gui_common/TemporaryHome.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

constexpr int kDesk = 0, kSmall = 1;  // the monitors, in screens.json's order
constexpr QSize kDesignedSize{1024, 700};

QRect Work(int monitor) { return QGuiApplication::screens().at(monitor)->availableGeometry(); }

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

struct WindowCentre : gui_test::TemporaryHome {
    WindowCentre() : TemporaryHome("window-centre") {}
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    }
    // A window whose place and size the next start restores, left at this frame position and client size.
    void CloseAt(QPoint frameTopLeft, QSize size) {
        auto window = Start();
        TFrmGuiProbe(*window).Opcje().SetRememberPosition(true);
        TFrmGuiProbe(*window).Opcje().SetRememberSize(true);
        window->resize(size);
        window->move(frameTopLeft);
        Settle();
    }
};

TEST_F(WindowCentre, TheFirstStartOpensWithTheDesignedSizeAtTheCentreOfTheWorkArea) {
    auto window = Start();
    Settle();
    EXPECT_EQ(window->size(), kDesignedSize);
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(frame.center(), Work(kDesk).center()) << Describe(frame) << " in " << Describe(Work(kDesk));
}

// A place kept on the large monitor away from its centre comes back as it was; one kept on the small
// monitor with a size from the large one comes back on the small monitor, wholly inside its work area.
TEST_F(WindowCentre, AKeptPlaceIsRestoredAndKeptInsideItsMonitor) {
    const QPoint kept = Work(kDesk).topLeft() + QPoint(30, 20);
    CloseAt(kept, QSize(900, 600));
    {
        auto window = Start();
        Settle();
        EXPECT_EQ(window->frameGeometry().topLeft(), kept) << Describe(window->frameGeometry());
        EXPECT_EQ(window->size(), QSize(900, 600));
    }
    CloseAt(Work(kSmall).topLeft() + QPoint(40, 30), kDesignedSize);
    auto window = Start();
    Settle();
    ASSERT_EQ(window->screen(), QGuiApplication::screens().at(kSmall));
    EXPECT_TRUE(Work(kSmall).contains(window->frameGeometry()))
        << Describe(window->frameGeometry()) << " outside " << Describe(Work(kSmall));
    EXPECT_EQ(window->frameGeometry().size(), Work(kSmall).size());
}

}  // namespace
