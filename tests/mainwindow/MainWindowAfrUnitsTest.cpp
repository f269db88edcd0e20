// AFR and units in the main window, connected to the simulated controller:
// the units switch re-ranges the oscilloscope's traces and the readings and
// is kept in the options; the AFR menu puts one lambda trace and reading on
// the AFR line, whose points the AFR window checks and keeps.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/Afr.h"
#include "controls/Scope.h"
#include "gui_common/FindWidget.h"
#include "model/Definitions.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;

const wykres* Trace(TScope& scope, int id) {
    for (const wykres& t : scope.Traces())
        if (t.id == id) return &t;
    return nullptr;
}

TEST_F(MainWindowSession, UnitsReRangeTheTracesAndAreKept) {
    {
        TFrmGui window(paths, "");
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        auto* scope = gui_test::Find<TScope>(window, "Scope");
        ASSERT_NE(Trace(*scope, 5), nullptr);
        ASSERT_EQ(Trace(*scope, 5)->unitConversion, kUnitCelsius);  // reducer temperature
        ASSERT_EQ(Trace(*scope, 4)->unitConversion, kUnitBar);      // gas pressure
        const int loadUnit = Trace(*scope, 2)->unitConversion;
        window.SetUnits(1);
        EXPECT_EQ(Trace(*scope, 5)->unitConversion, kUnitFahrenheit);
        EXPECT_EQ(Trace(*scope, 5)->unit, window.ModulJezyka->UnitText(kUnitFahrenheit));
        EXPECT_EQ(Trace(*scope, 4)->unitConversion, kUnitPsi);
        EXPECT_EQ(Trace(*scope, 2)->unitConversion, loadUnit) << "other units untouched";
        EXPECT_EQ(window.Opcje().ReadIntegerDef("42", 0), 2);
        window.SetUnits(0);
        EXPECT_EQ(Trace(*scope, 5)->unitConversion, kUnitCelsius);
        EXPECT_EQ(Trace(*scope, 4)->unitConversion, kUnitBar);
        EXPECT_EQ(window.Opcje().ReadIntegerDef("42", 0), 1);
        window.SetUnits(1);
        window.SetUnits(7);  // no such units: nothing changes
        EXPECT_EQ(window.Opcje().ReadIntegerDef("42", 0), 2);
        window.PotwierdzZamkniecie = false;
    }
}

TEST_F(MainWindowSession, TheAfrMenuAndWindowPutALambdaInputOnTheAfrLine) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_NE(Trace(*scope, 7), nullptr);
    const std::string lambdaName = Trace(*scope, 7)->name;
    window.menuAFRL1Click();
    EXPECT_TRUE(Trace(*scope, 7)->showsAfr);
    EXPECT_EQ(Trace(*scope, 7)->name, "AFR");
    EXPECT_EQ(window.Sterownik->GetLiveParameter(7).afrDisplay, 1);
    window.menuAFRL2Click();
    EXPECT_FALSE(Trace(*scope, 7)->showsAfr);
    EXPECT_EQ(Trace(*scope, 7)->name, lambdaName);
    EXPECT_TRUE(Trace(*scope, 8)->showsAfr);
    window.menuAFRWylaczClick();
    EXPECT_FALSE(Trace(*scope, 8)->showsAfr);
    EXPECT_EQ(window.RodzajAfr, 0);
    EXPECT_EQ(window.Sterownik->GetLiveParameter(8).afrDisplay, 0);

    // Letters keep the point's value; the points are kept in the options.
    const auto texts = window.SaveAfrSettings({"0.5", "abc", "4.5", "20"});
    EXPECT_EQ(texts, (std::array<std::string, 4>{"0.5", "7.35", "4.5", "20"}));
    EXPECT_DOUBLE_EQ(window.Afr().Voltage1, 0.5);
    EXPECT_DOUBLE_EQ(window.Opcje().ReadFloatDef("44", 0), 7.35);
    EXPECT_DOUBLE_EQ(window.Opcje().ReadFloatDef("46", 0), 20);
    EXPECT_EQ(window.RestoreAfrDefaults(), (std::array<std::string, 4>{"0", "7.35", "5", "22.39"}));
    EXPECT_DOUBLE_EQ(window.Opcje().ReadFloatDef("45", 0), 5);
    window.PotwierdzZamkniecie = false;
}

}  // namespace
