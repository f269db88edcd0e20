// AFR and units in the main window, connected to the simulated controller:
// the units switch re-ranges the oscilloscope's traces and the readings and
// is kept in the options; the AFR menu puts one lambda trace and reading on
// the AFR line, whose points the AFR window checks and keeps.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QKeySequence>
#include "MainWindowFixture.h"
#include "ScopeTraces.h"
#include "controls/Afr.h"
#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "dialogs/FrmUstawieniaAFR.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Definitions.h"
#include "model/Sterownik.h"
#include "pages/GaugeWindow.h"
#include "pages/LiveValue.h"

namespace {

using mainwindow_test::MainWindowSession;

using mainwindow_test::Trace;

TEST_F(MainWindowSession, UnitsReRangeTheTracesAndAreKept) {
    {
        TFrmGui window(paths, "");
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        auto* scope = gui_test::Find<TScope>(window, "Scope");
        ASSERT_NE(Trace(*scope, 5), nullptr);
        ASSERT_EQ(Trace(*scope, 5)->unitConversion, kUnitCelsius);  // reducer temperature
        ASSERT_EQ(Trace(*scope, 4)->unitConversion, kUnitBar);      // gas pressure
        const int loadUnit = Trace(*scope, 2)->unitConversion;
        window.ToggleGaugeWindow(4);  // gas pressure
        ASSERT_NE(gui_test::GaugeWindow(window, 4), nullptr);
        EXPECT_EQ(gui_test::GaugeWindow(window, 4)->Look().maximum, 5);
        const auto readingText = [&](int id) {
            for (const auto* item : gui_test::ReadingItems(window))
                if (item->ReadingId == id) return item->Caption().toStdString();
            return std::string("no item");
        };
        // From the Program menu's units menu.
        gui_test::Find<QAction>(window, "menuJednostkiUSA")->trigger();
        EXPECT_TRUE(gui_test::Find<QAction>(window, "menuJednostkiUSA")->isChecked());
        EXPECT_FALSE(gui_test::Find<QAction>(window, "menuJednostkiSTD")->isChecked());
        EXPECT_EQ(Trace(*scope, 5)->unitConversion, kUnitFahrenheit);
        // The readings and the gauge follow at the next live frame: 60 °C is 140 °F, the pressure dial goes to 80 psi.
        EXPECT_TRUE(PumpUntil([&] { return readingText(5).rfind("140 " + window.ModulJezyka->UnitText(kUnitFahrenheit), 0) == 0; }))
            << readingText(5);
        EXPECT_TRUE(PumpUntil([&] { return gui_test::GaugeWindow(window, 4)->Look().maximum == 80; }));
        EXPECT_EQ(Trace(*scope, 5)->unit, window.ModulJezyka->UnitText(kUnitFahrenheit));
        EXPECT_EQ(Trace(*scope, 4)->unitConversion, kUnitPsi);
        EXPECT_EQ(Trace(*scope, 2)->unitConversion, loadUnit) << "other units untouched";
        EXPECT_EQ(TFrmGuiProbe(window).Opcje().ReadIntegerDef("42", 0), 2);
        gui_test::Find<QAction>(window, "menuJednostkiSTD")->trigger();
        EXPECT_EQ(Trace(*scope, 5)->unitConversion, kUnitCelsius);
        EXPECT_TRUE(PumpUntil([&] { return gui_test::GaugeWindow(window, 4)->Look().maximum == 5; }));
        EXPECT_EQ(Trace(*scope, 4)->unitConversion, kUnitBar);
        EXPECT_EQ(TFrmGuiProbe(window).Opcje().ReadIntegerDef("42", 0), 1);
        window.SetUnits(1);
        window.SetUnits(7);  // no such units: nothing changes
        EXPECT_EQ(TFrmGuiProbe(window).Opcje().ReadIntegerDef("42", 0), 2);
        window.PotwierdzZamkniecie = false;
    }
    // The next start takes the kept units: its menu and the readings' units.
    TFrmGui window(paths, "");
    Q_EMIT gui_test::Find<QMenu>(window, "menuJednostki1")->aboutToShow();
    EXPECT_TRUE(gui_test::Find<QAction>(window, "menuJednostkiUSA")->isChecked());
    EXPECT_EQ(window.Sterownik->GetLiveParameter(5).unit, kUnitFahrenheit);
    EXPECT_EQ(window.Sterownik->GetLiveParameter(4).unit, kUnitPsi);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, TheAfrMenuAndWindowPutALambdaInputOnTheAfrLine) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_NE(Trace(*scope, 7), nullptr);
    const std::string lambdaName = Trace(*scope, 7)->name;
    const auto item = [&](const char* name) { return gui_test::Find<QAction>(window, name); };
    // The sub-menu ticks the chosen input as it opens.
    const auto openAfrMenu = [&] { Q_EMIT gui_test::Find<QMenu>(window, "nameMenuAFR1")->aboutToShow(); };
    item("menuAFRL1")->trigger();
    openAfrMenu();
    EXPECT_TRUE(item("menuAFRL1")->isChecked());
    EXPECT_TRUE(Trace(*scope, 7)->showsAfr);
    EXPECT_EQ(Trace(*scope, 7)->name, "AFR");
    EXPECT_EQ(window.Sterownik->GetLiveParameter(7).afrDisplay, 1);
    item("menuAFRL2")->trigger();
    openAfrMenu();
    EXPECT_FALSE(item("menuAFRL1")->isChecked());
    EXPECT_TRUE(item("menuAFRL2")->isChecked());
    EXPECT_FALSE(Trace(*scope, 7)->showsAfr);
    EXPECT_EQ(Trace(*scope, 7)->name, lambdaName);
    EXPECT_TRUE(Trace(*scope, 8)->showsAfr);
    item("menuAFRWylacz")->trigger();
    openAfrMenu();
    EXPECT_FALSE(item("menuAFRL2")->isChecked());
    EXPECT_FALSE(Trace(*scope, 8)->showsAfr);
    EXPECT_EQ(window.RodzajAfr, 0);
    EXPECT_EQ(window.Sterownik->GetLiveParameter(8).afrDisplay, 0);

    // The AFR window from its menu item: letters keep the point's value, closing saves, the points are kept in
    // the options and the readings convert through them.
    TFrmUstawieniaAFR& afr = *gui_test::Find<TFrmUstawieniaAFR>(window, "FrmUstawieniaAFR");
    std::vector<std::string> shown;
    const auto texts = [&afr] {
        std::string all;
        for (QLineEdit* edit : afr.Edits()) all += edit->text().toStdString() + " ";
        return all;
    };
    QImage picture;
    QTimer::singleShot(0, &afr, [&] {
        afr.resize(360, 170);
        picture = gui_test::Render(&afr);
        shown.push_back(texts() + afr.pnlPrzelicznikAVR->text().toStdString());
        const char* typed[4] = {"0.5", "abc", "4.5", "20"};
        for (int i = 0; i < 4; ++i) afr.Edits()[std::size_t(i)]->setText(QString::fromLatin1(typed[i]));
        afr.btnZapisz->click();
        shown.push_back(texts() + afr.pnlPrzelicznikAVR->text().toStdString());
        afr.btnZamknij->click();
    });
    gui_test::Find<QAction>(window, "menuUstawieniaAVR")->trigger();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_MATCHES_REFERENCE(picture, "afr-window");
    EXPECT_EQ(shown[0], "0 7.35 5 22.39 0.01 [V] -> 0.03 [AFR]");
    EXPECT_EQ(shown[1], "0.5 7.35 4.5 20 0.01 [V] -> 0.03 [AFR]");
    EXPECT_EQ(afr.windowTitle().toStdString(), window.ModulJezyka->GetText("4", "37"));
    EXPECT_FALSE(afr.isVisible());
    EXPECT_DOUBLE_EQ(window.Afr().Voltage1, 0.5);
    EXPECT_DOUBLE_EQ(TFrmGuiProbe(window).Opcje().ReadFloatDef("43", 0), 0.5);
    EXPECT_DOUBLE_EQ(TFrmGuiProbe(window).Opcje().ReadFloatDef("44", 0), 7.35);
    EXPECT_DOUBLE_EQ(TFrmGuiProbe(window).Opcje().ReadFloatDef("46", 0), 20);
    TParametrBiezacy lambda = window.Sterownik->GetLiveParameter(7);
    lambda.afrDisplay = 1;
    lambda.value = 2.5;  // half way between the points
    EXPECT_EQ(FormatLiveValue(lambda, window.Afr(), true), "13.7");
    // The defaults come back into the edits and the options.
    QTimer::singleShot(0, &afr, [&] {
        afr.btnDomyslne->click();
        shown.push_back(texts());
        afr.reject();  // the window's close box saves nothing more
    });
    gui_test::Find<QAction>(window, "menuUstawieniaAVR")->trigger();
    EXPECT_EQ(shown.back(), "0 7.35 5 22.39 ");
    // The window's picture sees a point's edit left empty.
    afr.Edits()[3]->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&afr), "afr-window");
    EXPECT_DOUBLE_EQ(TFrmGuiProbe(window).Opcje().ReadFloatDef("45", 0), 5);
    EXPECT_DOUBLE_EQ(window.Afr().Afr2, 22.39);
    // The controller menu's rules reach the AFR sub-menu as it opens (the simulated model is not an AFR model).
    item("nameMenuAFR1")->setEnabled(false);
    item("menuUstawieniaAVR")->setEnabled(false);
    Q_EMIT gui_test::Find<QMenu>(window, "menuSterownik")->aboutToShow();
    EXPECT_TRUE(item("nameMenuAFR1")->isEnabled());
    EXPECT_TRUE(item("menuUstawieniaAVR")->isEnabled());
    window.PotwierdzZamkniecie = false;
}

// AFR chosen before connecting holds on both oscilloscopes (the calibration page's too) through every new
// trace set: the one the link makes, a new identification's, and after switching it off nothing keeps it.
TEST_F(MainWindowSession, AnAfrChosenBeforeConnectingHoldsOnBothViewsThroughNewTraceSets) {
    TFrmGui window(paths, "");
    gui_test::Find<QAction>(window, "menuAFRL1")->trigger();
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    auto* calibration = gui_test::Find<TScope>(window, "ScopeKalibracja");
    const auto showsAfr = [](TScope& view, int id) {
        const wykres* t = Trace(view, id);
        return t && t->showsAfr && t->name == "AFR";
    };
    const auto check = [&](const char* when, bool on) {
        SCOPED_TRACE(when);
        for (TScope* view : {scope, calibration}) {
            SCOPED_TRACE(view->objectName().toStdString());
            ASSERT_NE(Trace(*view, 7), nullptr);
            EXPECT_EQ(showsAfr(*view, 7), on);
            if (const wykres* second = Trace(*view, 8)) {
                EXPECT_FALSE(second->showsAfr);
            }
        }
    };
    check("connected", true);
    window.SetupScopeChannels(window.Sterownik->GetIdentificationWord(), false);
    check("a new trace set", true);
    gui_test::Find<QAction>(window, "menuAFRWylacz")->trigger();
    check("switched off", false);
    window.SetupScopeChannels(window.Sterownik->GetIdentificationWord(), false);
    check("switched off, a new trace set", false);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, F4SwitchesTheGasPressureBetweenAbsoluteAndDifferential) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const auto pressureName = [&] {
        for (const auto* item : gui_test::ReadingItems(window))
            if (item->ReadingId == 4) return item->Name().toStdString();
        return std::string("no item");
    };
    const std::string differential = pressureName();
    QAction* item = gui_test::Find<QAction>(window, "menuCisnienieBezgledneRoznicowe");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F4));
    item->trigger();
    EXPECT_TRUE(window.Sterownik->IsAbsolutePressure());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(pressureName(), differential + " ABS");
    // The administration panel's check box sets the state it shows.
    window.OnWlaczWylaczCisnienieABS(true);
    EXPECT_TRUE(window.Sterownik->IsAbsolutePressure());
    item->trigger();
    EXPECT_FALSE(window.Sterownik->IsAbsolutePressure());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(pressureName(), differential);
    window.PotwierdzZamkniecie = false;
}

}  // namespace
