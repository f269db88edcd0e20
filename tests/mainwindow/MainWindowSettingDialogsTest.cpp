// The small setting dialogs in the main window, against the simulated
// controller behind a pseudo-terminal: each opens from the detail button of
// its setting with its caption, its settings controls and its close button,
// an edit in it reaches the controller's memory, and Esc closes it; opened
// again, each takes the size of what it shows then; the emergency-starts
// dialog opens from the controller information tab; the map chart's
// Adaptation button opens the adaptation dialog; a double click on a setting
// or on a nozzle calculator label shows its help.
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QToolButton>
#include <string>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/MyComboBox.h"
#include "controls/Spinner.h"
#include "controls/Wykres3D.h"
#include "dialogs/FrmNastawaPomoc.h"
#include "dialogs/SettingDialogForm.h"
#include "dialogs/WndNozzleCalc.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/DialogForms.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "ui/Hint.h"

namespace {

using mainwindow_test::MainWindowSession;
using Vcl::Ixenctrls::TKontrolkaNastaw;

using mainwindow_test::Stored;

// Changes a control by the installer's means: a spinner step up (down at its top), another list item.
void Edit(TKontrolkaNastaw* control) {
    if (auto* spinner = control->Spinner(); spinner && control->ComboBox()->isHidden()) {
        const int key = spinner->Position() < spinner->Max() ? Qt::Key_Up : Qt::Key_Down;
        gui_test::KeyDown(spinner, key);
        gui_test::KeyUp(spinner, key);
        return;
    }
    auto* list = control->ComboBox();
    list->setCurrentIndex(list->currentIndex() == 0 ? 1 : 0);
    list->OnChange(list);
}

// What a first open gives a setting dialog: the size of a window that has none of its own yet, which
// its layout gives it for what it shows.
std::string FirstOpenSize(QWidget& dialog) {
    const QSize shown = dialog.size();
    dialog.adjustSize();
    const QSize first = dialog.size();
    dialog.resize(shown);
    return std::to_string(first.width()) + " x " + std::to_string(first.height());
}
std::string SizeOf(const QWidget& dialog) {
    return std::to_string(dialog.width()) + " x " + std::to_string(dialog.height());
}

// The parts a dialog shows with less height than they need (a wrapped text the height of its lines).
std::string Squashed(const QWidget& dialog) {
    std::string parts;
    for (const QWidget* part : dialog.findChildren<QWidget*>()) {
        if (!part->isVisible() || !part->parentWidget()->layout()) continue;
        const int needs = part->hasHeightForWidth() ? part->heightForWidth(part->width()) : part->sizeHint().height();
        if (part->height() < needs)
            parts += part->objectName().toStdString() + " " + std::to_string(part->height()) + " of " +
                     std::to_string(needs) + " px; ";
    }
    return parts;
}

TEST_F(MainWindowSession, EverySmallSettingDialogOpensEditsTheControllerAndClosesOnEsc) {
    struct Case {
        const char* form;
        int detailSetting;        // the main-page control whose detail button opens it
        const char* detailPanel;
        int editedSetting;        // an enabled control of the dialog (the others follow the dialog's first)
        const char* dialogPanel;
        const char* caption;
    };
    const Case cases[] = {
        {"TFrmFiltrObrotow", 3, "grdpnlUstawieniaAuta", 3, "grdpnl", "RPM settings"},
        {"TFrmTypWtrysku", 4, "grdpnlUstawieniaAuta", 1, "grdpnl", "Detecting injection type"},
        {"TFrmOpoznieniePrzelaczenia", 34, "grdpnlPrzelaczenieGaz", 34, "grdpnl", "Switch-over delay - settings"},
        {"TFrmSzybkiStart", 177, "grdpnlPrzelaczenieGaz", 177, "grdpnl", "Fast start - settings"},
        {"TFrmTypSilnika", 0, "pnlNastawyPierwszy", 0, "grdpnl", "Engine type - settings"},
        {"TFrmPodrzewanieWtryskiwaczy", 37, "grdpnlPrzelaczenieGaz", 37, "grdpnl", "Injectors heating"},
        {"TFrmOpcjePrzyspieszenia", 57, "grdpnlKonfiguracjaInstalacji", 57, "grdpnl",
         "Acceleration options - settings"},
        {"TFrmDotryskiBenzynowe", 248, "grdpnlKonfiguracjaInstalacji", 248, "grdpnl", "Petrol adding"},
        {"TFrmAdaptacja", 184, "pnlAdaptacjaZubozenie", 189, "grdpnl", "Adaptation - additional information"},
    };
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto* main = gui_test::SettingControl(window, c.detailSetting, c.detailPanel);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->Button(), nullptr);
        main->Button()->click();
        auto* dialog = window.findChild<TSettingDialogForm*>(QString::fromLatin1(c.form));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return dialog->isVisible(); }));
        EXPECT_EQ(dialog->windowTitle().trimmed().toStdString(), c.caption);
        EXPECT_EQ(dialog->CloseButton()->text(), "Close");
        // The close button takes the focus from the settings controls once the window stands.
        EXPECT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == dialog->CloseButton() ||
                                           !dialog->isActiveWindow(); }, 2000));

        TKontrolkaNastaw* control = gui_test::SettingControl(*dialog, c.editedSetting, c.dialogPanel);
        ASSERT_NE(control, nullptr);
        const std::uint8_t before = Stored(*server, c.editedSetting);
        Edit(control);
        EXPECT_TRUE(PumpUntil([&] { return Stored(*server, c.editedSetting) != before; }, 5000))
            << "setting " << c.editedSetting << " stays " << int(before);

        gui_test::KeyPress(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, TheEmergencyStartsDialogShowsTheControllersCount) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::Find<QToolButton>(window, "spdbtnLicznikAwaryjnyWiecej")->click();
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmStartyAwaryjne");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Emergency start - settings");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("edtLicznikAwaryjnych")->text(),
              QString::number(window.Sterownik->GetSetting(126).value));
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    window.PotwierdzZamkniecie = false;
}

// Engine type 2 (no pressure reference) needs the calibration without its
// pressure check: the start dialog's box follows an edit on the settings page
// and one in the engine-type dialog alike; only the page's edit warns.
TEST_F(MainWindowSession, TheCalibrationsPressureCheckFollowsEveryEngineTypeChange) {
    constexpr int kEngineType = 0, kWithoutPressure = 2;
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* noPressureCheck = gui_test::Find<QCheckBox>(window, "chbxBezKontroliCisnienia");
    const auto choose = [&](TKontrolkaNastaw* control, int value) {
        auto* list = control->ComboBox();
        list->setCurrentIndex(value);
        list->OnChange(list);
        ASSERT_TRUE(PumpUntil([&] { return Stored(*server, kEngineType) == value; }));
    };
    TKontrolkaNastaw* onPage = gui_test::SettingControl(window, kEngineType, "pnlNastawyPierwszy");
    ASSERT_NE(onPage, nullptr);
    ASSERT_NE(window.Sterownik->GetSetting(kEngineType).value, kWithoutPressure);
    EXPECT_FALSE(noPressureCheck->isChecked());
    boxes.clear();
    choose(onPage, kWithoutPressure);
    EXPECT_TRUE(noPressureCheck->isChecked());
    EXPECT_FALSE(noPressureCheck->isEnabled());
    EXPECT_EQ(boxes.size(), 1u) << "the maps need their points again";

    onPage->Button()->click();
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmTypSilnika");
    ASSERT_TRUE(dialog && dialog->isVisible());
    TKontrolkaNastaw* inDialog = gui_test::SettingControl(*dialog, kEngineType, "grdpnl");
    ASSERT_NE(inDialog, nullptr);
    boxes.clear();
    choose(inDialog, 0);
    EXPECT_FALSE(noPressureCheck->isChecked());
    EXPECT_TRUE(noPressureCheck->isEnabled());
    EXPECT_TRUE(boxes.empty()) << "the dialog's own text says it";
    dialog->CloseButton()->click();
    window.PotwierdzZamkniecie = false;
}

// The engine-type dialog shows the turbo settings for a turbocharged engine and the valvetronic settings for
// a valvetronic one, whether the installer chose the type in the dialog or the controller holds it; a type
// it has no groups for leaves them as they stood.
TEST_F(MainWindowSession, TheEngineTypeDialogShowsTheGroupsOfTheEngineType) {
    constexpr int kEngineType = 0;
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::SettingControl(window, kEngineType, "pnlNastawyPierwszy")->Button()->click();
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmTypSilnika");
    ASSERT_TRUE(dialog && dialog->isVisible());
    auto* turbo = dialog->findChild<QWidget*>("pnlTurbo");
    auto* valvetronic = dialog->findChild<QWidget*>("pnlValvetronic");
    ASSERT_TRUE(turbo && valvetronic);
    EXPECT_EQ(dialog->findChild<QLabel*>("pnlTypSilnika")->text(), "Settings");
    EXPECT_EQ(turbo->findChild<QLabel*>("lblTurbo")->text(), "Turbocharged settings");
    EXPECT_EQ(valvetronic->findChild<QLabel*>("lblValvetronic")->text(), "Valvetronic settings");
    EXPECT_EQ(dialog->findChild<QLabel*>("rchedtKomunikat")->text().toStdString(),
              window.ModulJezyka->GetText("11", "048"));
    // Each group holds its settings' controls.
    EXPECT_NE(gui_test::SettingControl(*dialog, 7, "grdpnlTurbo"), nullptr);
    for (const int setting : {21, 22})
        EXPECT_NE(gui_test::SettingControl(*dialog, setting, "grdpnlUstawieniaMaf"), nullptr);

    TKontrolkaNastaw* type = gui_test::SettingControl(*dialog, kEngineType, "grdpnl");
    ASSERT_NE(type, nullptr);
    struct TypeStep {
        int engineType;
        bool byInstaller;  // else the controller's own value, read from it
        bool turbo, valvetronic;
    };
    const TypeStep steps[] = {
        {1, true, true, false}, {2, true, false, true}, {0, true, false, false}, {1, true, true, false},
        {3, true, false, false}, {2, true, false, true}, {7, false, false, true}, {1, false, true, false},
        {9, false, true, false}, {0, true, false, false},
    };
    for (const TypeStep& s : steps) {
        SCOPED_TRACE(s.engineType);
        if (s.byInstaller) {
            auto* list = type->ComboBox();
            list->setCurrentIndex(s.engineType);
            list->OnChange(list);
            ASSERT_TRUE(PumpUntil([&] { return Stored(*server, kEngineType) == s.engineType; }));
        } else {
            server->withBus(
                [&](sim::Bus& b) { b.master().memory().area(8)[kEngineType] = std::uint8_t(s.engineType); });
            ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ReadSettingValues(); }));
        }
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(kEngineType).value == s.engineType; }));
        EXPECT_EQ(turbo->isVisible(), s.turbo);
        EXPECT_EQ(valvetronic->isVisible(), s.valvetronic);
    }
    dialog->CloseButton()->click();
    window.PotwierdzZamkniecie = false;
}

// The engine type changed while the engine-type dialog is closed, on the settings page or in the controller:
// opened again, the dialog takes the size of the groups it now shows, as a first open with that type does,
// neither squashing the settings of a group that came nor keeping the room of one that went.
TEST_F(MainWindowSession, TheEngineTypeDialogOpenedAgainTakesTheSizeOfItsNewGroups) {
    constexpr int kEngineType = 0;
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TKontrolkaNastaw* onPage = gui_test::SettingControl(window, kEngineType, "pnlNastawyPierwszy");
    ASSERT_NE(onPage, nullptr);
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmTypSilnika");
    ASSERT_NE(dialog, nullptr);
    const auto setType = [&](int type, bool onThePage) {
        if (onThePage) {
            auto* list = onPage->ComboBox();
            list->setCurrentIndex(type);
            list->OnChange(list);
            ASSERT_TRUE(PumpUntil([&] { return Stored(*server, kEngineType) == type; }));
        } else {
            server->withBus([&](sim::Bus& b) { b.master().memory().area(8)[kEngineType] = std::uint8_t(type); });
            ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->ReadSettingValues(); }));
        }
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(kEngineType).value == type; }));
    };
    const auto open = [&] {
        onPage->Button()->click();
        ASSERT_TRUE(PumpUntil([&] { return dialog->isVisible(); }));
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(setType(3, true));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(SizeOf(*dialog), FirstOpenSize(*dialog)) << "a first open";
    dialog->CloseButton()->click();

    struct Reopen {
        int lastShown, shownAgain;
        bool onThePage;  // else read from the controller
    };
    const Reopen reopens[] = {
        {3, 2, true}, {2, 0, true}, {0, 1, false}, {1, 2, false}, {2, 1, true},
        {1, 3, true}, {3, 1, true}, {1, 0, false}, {0, 2, false}, {2, 3, false},
    };
    for (const Reopen& r : reopens) {
        SCOPED_TRACE(std::to_string(r.lastShown) + " then " + std::to_string(r.shownAgain));
        ASSERT_NO_FATAL_FAILURE(setType(r.lastShown, true));
        ASSERT_NO_FATAL_FAILURE(open());
        dialog->CloseButton()->click();
        ASSERT_FALSE(dialog->isVisible());
        ASSERT_NO_FATAL_FAILURE(setType(r.shownAgain, r.onThePage));
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(SizeOf(*dialog), FirstOpenSize(*dialog));
        EXPECT_EQ(Squashed(*dialog), "");
        dialog->CloseButton()->click();
    }
    window.PotwierdzZamkniecie = false;
}

// A setting that the controller's firmware offers or not shows or hides its control in its dialog while the
// dialog is closed: opened again, every setting dialog takes the size of what it now shows, as a first open
// does. In this order: the first open shows the dialog without the control, so that the control comes to a
// dialog sized without it.
TEST_F(MainWindowSession, EverySettingDialogOpenedAgainTakesTheSizeOfWhatItNowShows) {
    TFrmGui window(paths, "");
    window.show();
    const auto open = [&](QWidget* dialog) {
        window.ShowSubWindow(dialog, true, TFrmGui::TPlacement::OwnerCentre, true);
        QApplication::processEvents();
    };
    struct Reopen {
        bool lastShown, shownAgain;  // the control, when the dialog was last open and when it opens again
    };
    const Reopen reopens[] = {{false, true}, {true, false}};
    int checked = 0;
    for (const TDialogFormEntry& entry : kDialogForms) {
        // Found as a widget and then cast: the setting dialogs' base has no meta-object of its own, so a
        // typed find would take any widget of that name for one.
        auto* dialog = dynamic_cast<TSettingDialogForm*>(window.findChild<QWidget*>(QString::fromLatin1(entry.className)));
        if (!dialog) continue;  // a window class of its own
        const auto controls = dialog->findChildren<TKontrolkaNastaw*>();
        if (controls.empty()) continue;
        SCOPED_TRACE(entry.className);
        const bool calibrationStart = entry.form == TDialogForm::CalibrationStart;
        TKontrolkaNastaw* control = controls.front();
        for (const Reopen& r : reopens) {
            SCOPED_TRACE(r.shownAgain ? "the control comes" : "the control goes");
            control->setVisible(r.lastShown);
            open(dialog);
            if (&r == reopens) {
                EXPECT_EQ(SizeOf(*dialog), FirstOpenSize(*dialog)) << "a first open";
            }
            dialog->close();
            control->setVisible(r.shownAgain);
            open(dialog);
            EXPECT_EQ(SizeOf(*dialog), FirstOpenSize(*dialog));
            // The calibration start dialog needs more height than Qt gives a new window on this screen (two
            // thirds of it), at its first open too: that is its fit to the screen, not its reopening.
            if (!calibrationStart) {
                EXPECT_EQ(Squashed(*dialog), "");
            }
            dialog->close();
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, TheSwitchOverDelayDialogLooksAsDrawn) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::SettingControl(window, 34, "grdpnlPrzelaczenieGaz")->Button()->click();
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmOpoznieniePrzelaczenia");
    ASSERT_TRUE(PumpUntil([&] { return dialog->isVisible(); }));
    dialog->resize(520, dialog->sizeHint().height());
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(dialog), "switch-over-delay-dialog");
    // The settings heading left out is seen.
    dialog->findChild<QWidget*>("Panel3")->hide();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(dialog), "switch-over-delay-dialog");
    window.PotwierdzZamkniecie = false;
}

// The Adaptation button of the map chart (the PRO algorithm with adaptation) opens the adaptation
// dialog, whose edits reach the controller as the detail button's do.
TEST_F(MainWindowSession, TheMapChartsAdaptationButtonOpensTheAdaptationDialog) {
    constexpr int kAlgorithm = 63, kAlgorithmOptions = 119, kAdaptationOffered = 0x20, kAdaptationLimit = 189;
    server->withBus([](sim::Bus& onBus) {
        sim::Bytes& settings = onBus.master().memory().area(8);
        settings[kAlgorithm] = 1;
        settings[kAlgorithmOptions] |= kAdaptationOffered;
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(kAlgorithm).value == 1; }));
    auto* dialog = window.findChild<TSettingDialogForm*>("TFrmAdaptacja");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    window.ShowTab(PageIndex(TPageId::Map), true);
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    chart->Render();
    const TWykres3D::TSeries& button = chart->Series(TWykres3D::bAdaptation);
    ASSERT_TRUE(button.clickable) << "the PRO algorithm offers adaptation";
    gui_test::Click(chart, QPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return dialog->isVisible(); }, 5000));
    EXPECT_EQ(dialog->windowTitle().trimmed().toStdString(), "Adaptation - additional information");
    // Its settings under the settings heading, the adaptation's read-only results under their own.
    struct Group {
        const char* panel;
        const char* heading;
        int settings[2];
    };
    const auto* column = qobject_cast<QBoxLayout*>(dialog->layout());
    ASSERT_NE(column, nullptr);
    for (const Group& g : {Group{"grdpnl", "Settings", {184, 189}},
                           Group{"grdpnlWynikiDzialaniaAdaptacji", "Adaptation operation results", {185, 186}}}) {
        SCOPED_TRACE(g.panel);
        const int at = column->indexOf(dialog->Container(g.panel));
        ASSERT_GT(at, 0);
        auto* heading = qobject_cast<QLabel*>(column->itemAt(at - 1)->widget());
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text().toStdString(), g.heading);
        for (const int setting : g.settings)
            EXPECT_NE(gui_test::SettingControl(*dialog, setting, g.panel), nullptr) << setting;
    }

    TKontrolkaNastaw* control = gui_test::SettingControl(*dialog, kAdaptationLimit, "grdpnl");
    ASSERT_NE(control, nullptr);
    const std::uint8_t before = Stored(*server, kAdaptationLimit);
    Edit(control);
    EXPECT_TRUE(PumpUntil([&] { return Stored(*server, kAdaptationLimit) != before; }))
        << "setting " << kAdaptationLimit << " stays " << int(before);
    gui_test::KeyPress(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    window.PotwierdzZamkniecie = false;
}

// A double click on a setting shows its name and its hint in the help window, which stays on top; a
// double click on the text closes it, and so does Esc. The nozzle calculator's labels open the same window,
// and it closes with the other auxiliary windows and when a language is chosen (it would keep the old one).
TEST_F(MainWindowSession, ADoubleClickOnASettingOrACalculatorLabelShowsItsHelp) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* help = window.findChild<TFrmNastawaPomoc*>("TFrmNastawaPomoc");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    const auto doubleClick = [](QWidget* w) { gui_test::MouseDoubleClick(w, QPoint(4, w->height() / 2)); };

    struct Case {
        int setting;
        const char* panel;
    };
    for (const Case& c : {Case{34, "grdpnlPrzelaczenieGaz"}, Case{3, "grdpnlUstawieniaAuta"}}) {
        SCOPED_TRACE(c.setting);
        TKontrolkaNastaw* control = gui_test::SettingControl(window, c.setting, c.panel);
        ASSERT_NE(control, nullptr);
        ASSERT_FALSE(ui::Hint(control).isEmpty());
        doubleClick(control);
        ASSERT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), control->Caption());
        EXPECT_EQ(help->Memo()->toPlainText(), ui::Hint(control));
        doubleClick(help->Memo()->viewport());
        EXPECT_FALSE(help->isVisible());
    }
    doubleClick(gui_test::SettingControl(window, 34, "grdpnlPrzelaczenieGaz"));
    ASSERT_TRUE(help->isVisible());
    gui_test::KeyPress(help->Memo(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    TWndNozzleCalc& calculator = *window.findChild<TWndNozzleCalc*>();
    window.MenuNozzleCalcClick();
    ASSERT_TRUE(calculator.isVisible());
    auto* label = calculator.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->text().isEmpty());
    doubleClick(label);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), label->text());
    EXPECT_EQ(help->Memo()->toPlainText(), ui::Hint(label));
    // It closes with the other auxiliary windows.
    window.CloseAuxiliaryWindows();
    EXPECT_FALSE(help->isVisible());
    doubleClick(gui_test::SettingControl(window, 34, "grdpnlPrzelaczenieGaz"));
    ASSERT_TRUE(help->isVisible());
    QAction* polish = nullptr;
    for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
        if (ui::Tag(item) == ljPolish) polish = item;
    ASSERT_NE(polish, nullptr);
    polish->trigger();
    ASSERT_EQ(window.UstawieniaSystemowe.Jezyk, ljPolish);
    EXPECT_FALSE(help->isVisible());
    window.PotwierdzZamkniecie = false;
}

}  // namespace
