// The gas level window taken from one monitor to the other while it is open
// (over a settings file, with its refuelling register beside a row of
// settings wider than either monitor leaves room for): it fits each
// monitor's work area as it arrives there, its pages scrolling, and takes its
// room again on the larger one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "windowfit/Monitors.h"
#include "windowfit/WindowFitCheck.h"

namespace {

using windowfit::kLaptop;
using windowfit::kSmall;
using windowfit::Work;

struct GasLevelWindowOnTwoMonitors : InProcessSession {
    TModulJezyka language;
    TFrmWskaznikPoziomuGazu window{model, language};

    GasLevelWindowOnTwoMonitors() {
        language.LoadLanguage(ljEnglish);
        window.Hooks.FileView = [] { return true; };
        window.Hooks.Show = [](QWidget& w) { w.show(); };
        // A row of settings wider than the smaller monitor, beside the register.
        auto* row = new QWidget;
        row->setMinimumSize(900, 30);
        window.Container("pnlWPG")->layout()->addWidget(row);
    }
    void MoveTo(int monitor) {
        window.move(Work(monitor).topLeft());
        windowfit::Settle();
    }
};

TEST_F(GasLevelWindowOnTwoMonitors, FitsEachMonitorItIsTakenTo) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    window.move(Work(kLaptop).topLeft());
    window.ShowGasLevelWindow(0);
    windowfit::Settle();
    ASSERT_TRUE(window.RegisterPanel()->isVisible());
    EXPECT_TRUE(windowfit::FitsWorkArea(window, Work(kLaptop)));
    const int onTheLaptop = window.width();

    MoveTo(kSmall);
    EXPECT_TRUE(windowfit::FitsWorkArea(window, Work(kSmall)));
    EXPECT_LT(window.width(), onTheLaptop);

    MoveTo(kLaptop);
    EXPECT_TRUE(windowfit::FitsWorkArea(window, Work(kLaptop)));
    EXPECT_EQ(window.width(), onTheLaptop);
}

}  // namespace
