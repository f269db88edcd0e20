// Greyed values in the windows beside the main one still read (the toolkit's
// grey on grey read at 1.5 to 1.8 : 1): each control greyed as the installer
// meets it, its value's text against its background at least WCAG's 4.5 : 1,
// as the settings page's, the lists' and the PID grid's greyed values read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "controls/Scope.h"
#include "controls/Spinner.h"
#include "dialogs/FrmAdministracja.h"
#include "dialogs/FrmOdczytWgrywanieUstawien.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/RGBSwitchForm.h"
#include "gui_common/Contrast.h"
#include "pages/SwitchPicture.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/SwitchThemes.h"

namespace {

using Vcl::Ixenctrls::TSpinner;

struct GreyedValues : InProcessSession {
    TModulJezyka language;
    GreyedValues() { language.LoadLanguage(ljEnglish); }
};

TEST_F(GreyedValues, EachGreyedControlsValueReads) {
    // The gas level window showing a settings file: its thresholds.
    TFrmWskaznikPoziomuGazu gasLevel(model, language);
    model.SetGasLevelSpinners(&gasLevel);
    gasLevel.Hooks.Show = [](QWidget& w) { w.show(); };
    gasLevel.Hooks.LevelText = [] { return std::string("2.50 V"); };
    // The switch panel's settings with no LED chosen: its colour edits (brightness, saturation, hue).
    TRGBSwitchForm switchForm;
    switchForm.Hooks.SmallPicture = [](const model::switchblock::Block& b, int level, int state, bool) {
        return pages::ComposeSwitchPicture(pages::SwitchLayers::Small(), nullptr, &b, level, state);
    };
    switchForm.Hooks.LargePicture = [](const model::switchblock::Block& b, int level, int state, int) {
        return pages::ComposeSwitchPicture(pages::SwitchLayers::Large(), nullptr, &b, level, state);
    };
    switchForm.FillCompositions(SwitchPanelThemes());
    switchForm.SetPanelKind(1);
    // The administration window with the AFR input off: the input's list.
    const auto scope = std::make_unique<TScope>();  // its records are too large for the stack
    TFrmAdministracja administration(nullptr, model, *scope, language);
    // The settings-file window without a live controller (only a readout possible): its mode.
    TFrmOdczytWgrywanieUstawien settingsFile(nullptr);

    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(RunUntil([&] { return Count(ceSettingsRead) > 0; }));
    gasLevel.Hooks.FileView = [] { return true; };
    gasLevel.ShowGasLevelWindow(0);
    switchForm.resize(1100, 640);
    switchForm.show();
    switchForm.LoadBlock(model::switchblock::Block{});
    switchForm.findChild<QTabBar*>(QStringLiteral("TabSet1"))->setCurrentIndex(1);  // the grid, beside its edits
    administration.FillAfr({"AFR 1", "AFR 2"}, 2, false);
    administration.show();
    auto* afr = administration.findChild<QComboBox*>(QStringLiteral("cbxAFR"));
    auto* adminPages = administration.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; page < adminPages->count(); ++page)
        if (adminPages->widget(page)->isAncestorOf(afr)) adminPages->setCurrentIndex(page);
    settingsFile.SetWorkModeItems({"Readout from file", "Upload to controller"});
    settingsFile.SetWorkModeIndex(0);
    settingsFile.SetWorkModeEnabled(false);
    settingsFile.show();
    QApplication::processEvents();

    struct Row {
        const char* control;
        const char* state;
        QWidget* editor;
        bool list;  // a list: its arrow's strip left out
    };
    std::vector<Row> rows;
    for (int k = 0; k < 4; ++k)
        rows.push_back({"gas level threshold", "a settings file shown", gasLevel.Spinner(k), false});
    for (const char* name : {"Spinner1", "Spinner2", "Spinner3"})
        rows.push_back({name, "no LED chosen", switchForm.findChild<TSpinner*>(QString::fromLatin1(name)), false});
    rows.push_back({"AFR input", "the input off", afr, true});
    rows.push_back({"mode", "without a live controller",
                    settingsFile.findChild<QComboBox*>(QStringLiteral("cbxTrybPracy")), true});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.control << ", " << row.state);
        ASSERT_NE(row.editor, nullptr);
        ASSERT_TRUE(row.editor->isVisible());
        EXPECT_FALSE(row.editor->isEnabled());
        EXPECT_GE(gui_test::ValueContrast(row.editor, row.list ? row.editor->height() : 0),
                  gui_test::kReadableContrast);
    }
    // The values the installer reads there.
    EXPECT_EQ(switchForm.findChild<TSpinner*>(QStringLiteral("Spinner2"))->Text(), "78.4 %");
    EXPECT_EQ(switchForm.findChild<TSpinner*>(QStringLiteral("Spinner3"))->Text(), "0.0 °");
    model.SetGasLevelSpinners(nullptr);
}

}  // namespace
