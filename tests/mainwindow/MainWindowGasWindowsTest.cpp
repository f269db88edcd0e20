// The gas level window, the gas injectors window and the nozzle calculator in
// the main window, connected to the simulated controller through the line:
// each opens from where the program calls it (the detail buttons of settings
// 15 and 9, the calculator's hidden menu item) and what it changes reaches
// the controller's memory.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Spinner.h"
#include "dialogs/FrmRejestrTankowania.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "dialogs/InjectorPictureRules.h"
#include "dialogs/WndNozzleCalc.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;

using mainwindow_test::kFirmwareOptions;
using mainwindow_test::kSwitchedOff;
using mainwindow_test::Stored;

QPushButton* DetailButton(TFrmGui& window, int setting) {
    auto* control = gui_test::SettingControl(window, setting, "grdpnlKonfiguracjaInstalacji");
    return control ? control->Button() : nullptr;
}

TEST_F(MainWindowSession, GasLevelWindowFromItsSettingWritesAThresholdToTheController) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    QPushButton* detail = DetailButton(window, 15);
    ASSERT_NE(detail, nullptr);
    detail->click();
    TFrmWskaznikPoziomuGazu& gasLevel = *gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
    ASSERT_TRUE(gasLevel.isVisible());
    // Its own setting rows hold the settings controls; its spinners the controller's thresholds.
    EXPECT_NE(gasLevel.Container("pnlWPG")->findChild<Vcl::Ixenctrls::TKontrolkaNastaw*>(), nullptr);
    Vcl::Ixenctrls::TSpinner* level2 = gasLevel.Spinner(1);
    ASSERT_EQ(level2->Position(), window.Sterownik->GetSetting(17).value);
    const int before = level2->Position();
    gui_test::KeyDown(level2, Qt::Key_Down);
    gui_test::KeyUp(level2, Qt::Key_Down);
    ASSERT_TRUE(PumpUntil([&] { return Stored(*server, 17) == before - 1; }));
    // The LEDs follow the level the controller reports.
    server->withBus([](sim::Bus& onBus) {
        onBus.master().engine().mode = sim::WorkMode::Gas;
        onBus.master().engine().levelIndicator = 0x1F;
    });
    ASSERT_TRUE(PumpUntil([&] { return gasLevel.LedState() == 4; }));
    server->withBus([](sim::Bus& onBus) { onBus.master().engine().levelIndicator = 0x01; });
    ASSERT_TRUE(PumpUntil([&] { return gasLevel.LedState() == 0; }));
    // The register read at connection is drawn.
    EXPECT_EQ(gasLevel.Register().Samples()[0], std::int32_t(window.Sterownik->images().refuelRegister[0]));
    gasLevel.close();
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, InjectorsWindowFromItsSettingSwitchesAnInjectorOffInTheController) {
    // The firmware knows the permanent switch-off.
    server->withBus([](sim::Bus& onBus) { onBus.master().memory().area(8)[kFirmwareOptions] |= 1; });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    QPushButton* detail = DetailButton(window, 9);
    ASSERT_NE(detail, nullptr);
    detail->click();
    TFrmWtryskiwaczGazowy& injectors = *gui_test::Find<TFrmWtryskiwaczGazowy>(window, "FrmWtryskiwaczGazowy");
    ASSERT_TRUE(injectors.isVisible());
    QWidget* picture = injectors.Picture(0);  // the simulated controller has four injectors
    ASSERT_TRUE(picture->isVisible());
    const QPoint icon((picture->width() - injectors::kNarrowWidth) / 2 + injectors::kIconLeft[0] + 14,
                      (picture->height() - injectors::kPictureHeight) / 2 + 20);
    const QImage on = gui_test::Render(picture);
    gui_test::MouseMove(picture, icon, Qt::NoButton);
    gui_test::Click(picture, icon);
    ASSERT_TRUE(PumpUntil([&] { return (Stored(*server, kSwitchedOff) & 1) != 0; }));
    // The icon follows with the live frames, while the window stays open; a second click switches it back.
    EXPECT_TRUE(PumpUntil([&] { return gui_test::Render(picture) != on; })) << "the icon shows the injector off";
    gui_test::Click(picture, icon);
    ASSERT_TRUE(PumpUntil([&] { return (Stored(*server, kSwitchedOff) & 1) == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return gui_test::Render(picture) == on; })) << "the icon shows the injector on again";
    injectors.close();
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, NozzleCalculatorOpensFromItsHiddenItemAndAsksForThePower) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NE(gui_test::Find<QAction>(window, "MenuNozzleCalc"), nullptr);
    EXPECT_FALSE(gui_test::Find<QAction>(window, "MenuNozzleCalc")->isVisible());
    window.MenuNozzleCalcClick();
    TWndNozzleCalc& calculator = *gui_test::Find<TWndNozzleCalc>(window, "WndNozzleCalc");
    ASSERT_TRUE(calculator.isVisible());
    EXPECT_EQ(calculator.windowTitle(), QStringLiteral("Nozzle calculator"));
    // The simulated car's vehicle data give no engine power: no result, and the window says why.
    EXPECT_EQ(window.Sterownik->GetVehicleInfo().enginePower, 0);
    EXPECT_TRUE(calculator.Edit1()->text().isEmpty());
    EXPECT_TRUE(calculator.NoPower()->isVisible());
    calculator.SetHorsePower(100);
    EXPECT_FALSE(calculator.Edit1()->text().isEmpty());
    EXPECT_FALSE(calculator.NoPower()->isVisible());
    calculator.close();
    window.PotwierdzZamkniecie = false;
}

}  // namespace
