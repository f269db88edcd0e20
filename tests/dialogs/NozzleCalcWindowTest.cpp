// The nozzle calculator window driven directly (its menu item is hidden):
// filled as the main window fills it, then changed by the installer's keys.
#include "dialogs/WndNozzleCalc.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/Spinner.h"
#include "gui_common/GuiEvents.h"
#include "shell/ModulJezyka.h"

namespace {

// Setting 9's injector ids: 3 is row 0, 16 row 8 (quality classes).
constexpr int kRowZeroInjector = 3;
constexpr int kClassInjector = 16;

struct NozzleWindow : ::testing::Test {
    TModulJezyka language;
    TWndNozzleCalc window{language};
    NozzleWindow() {
        language.LoadLanguage(ljEnglish);
        window.show();
    }
    std::string Result() const { return window.Edit1()->text().toStdString(); }
};

TEST_F(NozzleWindow, FilledFromTheControllerItShowsTheDiameterAndABar) {
    window.Fill(kRowZeroInjector, 0, 0, 4, 100);
    EXPECT_EQ(window.ComboBox(1)->currentIndex(), 0);
    EXPECT_EQ(Result(), "2.4");
    EXPECT_TRUE(window.BarArea()->isVisible());
    EXPECT_TRUE(window.Scale()->isVisible());
    EXPECT_TRUE(window.Unit()->isVisible());
    EXPECT_FALSE(window.TooBig()->isVisible());
    EXPECT_FALSE(window.TooSmall()->isVisible());
    EXPECT_FALSE(window.NoPower()->isVisible());
    EXPECT_EQ(window.Bar()->palette().color(QPalette::Window), QColor(0, 170, 0));
    // The bar reaches 55 % of the scale: 25 % below the minimum and 0.9 of the 1.5 mm range's half.
    EXPECT_NEAR(window.Bar()->width(), window.Scale()->width() * 0.55, 1.5);
}

TEST_F(NozzleWindow, QualityClassRowsShowTheClassInItsColour) {
    window.Fill(kClassInjector, 0, 0, 4, 175);
    EXPECT_EQ(Result(), "A+ (blue)");
    EXPECT_FALSE(window.Unit()->isVisible());
    EXPECT_FALSE(window.Scale()->isVisible());
    EXPECT_FALSE(window.Warnings()->isVisible());
    EXPECT_EQ(window.Bar()->width(), window.BarArea()->contentsRect().width());
    EXPECT_EQ(window.Bar()->palette().color(QPalette::Window), QColor(85, 85, 255));
}

TEST_F(NozzleWindow, TooBigShowsTheWarningAndARedBar) {
    window.Fill(kRowZeroInjector, 0, 0, 4, 400);
    window.Spinner(3)->SetPosition(10);
    window.Spinner(4)->SetPosition(80);
    window.Button1Click();
    EXPECT_EQ(Result(), "5.7");
    EXPECT_TRUE(window.TooBig()->isVisible());
    EXPECT_EQ(window.Bar()->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST_F(NozzleWindow, NoEnginePowerGivesAMessageNotAResult) {
    window.Fill(kRowZeroInjector, 0, 0, 4, 0);
    EXPECT_EQ(Result(), "");
    EXPECT_FALSE(window.BarArea()->isVisible());
    ASSERT_TRUE(window.NoPower()->isVisible());
    EXPECT_EQ(window.NoPower()->text().toStdString(), language.MessageText(140));
    EXPECT_FALSE(window.NoPower()->text().isEmpty());
    // The installer sets the power: a page step up from the spinner's least value, 25 -> 35 hp.
    gui_test::KeyDown(window.Spinner(2), Qt::Key_PageUp);
    gui_test::KeyUp(window.Spinner(2), Qt::Key_PageUp);
    EXPECT_EQ(window.HorsePower(), 35);
    EXPECT_FALSE(window.NoPower()->isVisible());
    EXPECT_EQ(Result(), "1.7");  // 1.1 x (1.4994 + 0.035 x 10 / 4) = 1.74559
}

TEST_F(NozzleWindow, KilowattsShowThePowerInTheirUnitAndComputeFromIt) {
    window.Fill(kRowZeroInjector, 0, 0, 4, 100);
    gui_test::KeyPress(window.ComboBox(4), Qt::Key_Down);  // Hp -> kW
    EXPECT_EQ(window.GetPowerUnit(), nozzle::pu_kW);
    EXPECT_EQ(window.Spinner(2)->Position(), 74);
    EXPECT_EQ(window.Spinner(2)->Min(), 18);
    EXPECT_EQ(window.Spinner(2)->Max(), 294);
    EXPECT_EQ(window.HorsePower(), 100);  // a unit change keeps the power
    gui_test::KeyDown(window.Spinner(2), Qt::Key_PageUp);  // 84 kW = 114.2 hp
    gui_test::KeyUp(window.Spinner(2), Qt::Key_PageUp);
    EXPECT_NEAR(window.HorsePower(), 84 / 0.73549875, 1e-9);
    EXPECT_EQ(Result(), "2.5");  // 2.508

    window.SetPower(nozzle::pu_kW, 100);
    EXPECT_NEAR(window.HorsePower(), 100 / 0.73549875, 1e-9);
    EXPECT_EQ(window.Spinner(2)->Position(), 100);
}

TEST_F(NozzleWindow, UnknownChoicesLeaveNoResult) {
    window.Fill(kRowZeroInjector, 0, 0, 4, 100);
    ASSERT_EQ(Result(), "2.4");
    window.Fill(kRowZeroInjector, 7, 0, 4, 100);  // an injection type the list has not
    EXPECT_EQ(Result(), "");
    EXPECT_FALSE(window.BarArea()->isVisible());
    // An injector id not in the list keeps the row chosen before.
    window.Fill(99, 0, 0, 4, 100);
    EXPECT_EQ(window.ComboBox(1)->currentIndex(), 0);
    EXPECT_EQ(Result(), "2.4");
    window.SelectInjector(15);
    EXPECT_EQ(window.ComboBox(1)->currentIndex(), 2);  // never row 6
}

TEST_F(NozzleWindow, ALabelsDoubleClickReachesTheCallback) {
    std::vector<std::string> asked;
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_NE(label, nullptr);
    gui_test::MouseDoubleClick(label, {2, 2});  // no callback: nothing
    window.OnLabelDoubleClick = [&](QLabel* l) { asked.push_back(l->objectName().toStdString()); };
    gui_test::MouseDoubleClick(label, {2, 2});
    EXPECT_EQ(asked, std::vector<std::string>{"Label5"});
}

}  // namespace
