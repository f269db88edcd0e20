// The program settings dialog on its own, offscreen: which keys the page-key
// editors take and what a taken key does, the FTDI notice rule, the folders
// handed to the desktop, every way of closing, and its picture.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "dialogs/FrmUstawieniaProgramu.h"
#include "dialogs/HotKeyRules.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "ui/DesktopOpen.h"

namespace {

using hotkeys::TKeyMap;
using hotkeys::TKeyPress;

// Only '0'-'9' and 'A'-'Z' count; the characters right next to those ranges, lower case, 0 and
// Qt's named keys must all be refused.
TEST(HotKeyRules, OnlyDigitsAndLettersArePageKeys) {
    const struct {
        int key;
        bool page;
    } cases[] = {
        {'0', true},  {'9', true},  {'A', true},  {'Z', true},  {'/', false}, {':', false},
        {'@', false}, {'[', false}, {'a', false}, {0, false},   {Qt::Key_F1, false}, {Qt::Key_Escape, false},
    };
    for (const auto& c : cases) EXPECT_EQ(hotkeys::IsPageKey(c.key), c.page) << c.key;
}

// The map pairs an editor number with its key. Set stores the key, Taken leaves the other editor's
// key in place and adds the pressing editor with key 0 only if it has no entry yet, and Ignored
// leaves the map as it was.
TEST(HotKeyRules, AKeyPressSetsTheKeyUnlessAnotherEditorHasIt) {
    const struct {
        TKeyMap before;
        int key, editor;
        TKeyPress press;
        TKeyMap after;
    } cases[] = {
        {{}, 'A', 1, TKeyPress::Set, {{1, 'A'}}},
        {{{1, 'A'}}, 'A', 1, TKeyPress::Set, {{1, 'A'}}},                  // its own key again
        {{{1, 'A'}}, 'B', 1, TKeyPress::Set, {{1, 'B'}}},                  // replaced
        {{{1, 'A'}}, 'A', 2, TKeyPress::Taken, {{1, 'A'}, {2, 0}}},       // an entry of no key is made
        {{{1, 'A'}, {2, 'C'}}, 'A', 2, TKeyPress::Taken, {{1, 'A'}, {2, 'C'}}},  // the previous key stays
        {{{0, '7'}}, '7', 3, TKeyPress::Taken, {{0, '7'}, {3, 0}}},       // number 0 holds keys too
        {{{1, 'A'}}, ';', 2, TKeyPress::Ignored, {{1, 'A'}}},
        {{{1, 0}}, 0, 2, TKeyPress::Ignored, {{1, 0}}},
    };
    // Each case works on its own copy of the starting map, so the cases do not depend on one
    // another.
    for (const auto& c : cases) {
        TKeyMap keys = c.before;
        EXPECT_EQ(hotkeys::PressHotKey(keys, c.key, c.editor), c.press) << c.key << " in " << c.editor;
        EXPECT_EQ(keys, c.after) << c.key << " in " << c.editor;
    }
}

// The fixture replaces the desktop hook with one that records each request and reports success. It
// also counts the dialog's shown, closed and factory-settings callbacks and collects every warning
// text.
struct ProgramSettingsDialog : ::testing::Test {
    TFrmUstawieniaProgramu dialog{nullptr};
    std::vector<std::string> warnings;
    std::vector<ui::DesktopRequest> desktop;
    ui::DesktopHook previous;
    int shown = 0, closed = 0, factory = 0;

    ProgramSettingsDialog() {
        previous = ui::SetDesktopHook([this](const ui::DesktopRequest& r) {
            desktop.push_back(r);
            return true;
        });
        // This text is what the dialog hands to Warn when a key is taken, so the expected warning
        // list can name it.
        dialog.TekstKomunikatu = "taken";
        // Checks that each warning is raised with the dialog itself as owner.
        dialog.Hooks.Warn = [this](QWidget& owner, const std::string& text) {
            EXPECT_EQ(&owner, &dialog);
            warnings.push_back(text);
        };
        dialog.Hooks.Shown = [this] { ++shown; };
        dialog.Hooks.Closed = [this] { ++closed; };
        dialog.Hooks.FactorySettings = [this] { ++factory; };
    }
    // Puts the previous desktop hook back, so no later test records into this destroyed fixture.
    ~ProgramSettingsDialog() override { ui::SetDesktopHook(previous); }
    QLineEdit* Editor(const char* name) { return gui_test::Find<QLineEdit>(dialog, name); }
};

// Editor numbers as the final map shows them: 1 is edtzInfoAuta, 3 edtzKalibracja, 4 edtzMapa, 6
// edtzBledy; entry 0 holds no key.
TEST_F(ProgramSettingsDialog, TheEditorsTakeDigitsAndLettersAndRefuseAKeyOfAnotherPage) {
    dialog.KlawiszeSkrotow = {{0, 0}, {1, 'V'}, {6, '5'}};
    dialog.show();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Editor("edtzInfoAuta")->text(), "V");
    EXPECT_EQ(Editor("edtzBledy")->text(), "5");
    EXPECT_EQ(Editor("edtzMapa")->text(), "");

    // The event's text is lower case, yet the editor shows and stores 'A': the key code decides,
    // not the typed text.
    gui_test::KeyDown(Editor("edtzMapa"), Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Editor("edtzMapa")->text(), "A");
    // The same key in the calibration editor: warned, it keeps what it had.
    gui_test::KeyDown(Editor("edtzKalibracja"), Qt::Key_C);
    // 'A' now belongs to editor 4, so the press is refused with a warning and the 'C' from the
    // line before stays.
    gui_test::KeyDown(Editor("edtzKalibracja"), Qt::Key_A);
    EXPECT_EQ(warnings, std::vector<std::string>{"taken"});
    EXPECT_EQ(Editor("edtzKalibracja")->text(), "C");
    // Neither punctuation, function keys nor the keypad's digits.
    gui_test::KeyDown(Editor("edtzOscyloskop"), Qt::Key_Semicolon, Qt::NoModifier, ";");
    gui_test::KeyDown(Editor("edtzOscyloskop"), Qt::Key_F5);
    // The keypad digit carries Qt::KeypadModifier and is refused, even though its key code is an
    // ordinary digit.
    gui_test::KeyDown(Editor("edtzOscyloskop"), Qt::Key_7, Qt::KeypadModifier, "7");
    EXPECT_EQ(Editor("edtzOscyloskop")->text(), "");
    // The refused presses leave no entry for the oscilloscope editor, and the refused 'A' in the
    // calibration editor replaced nothing.
    EXPECT_EQ(dialog.KlawiszeSkrotow, (TKeyMap{{0, 0}, {1, 'V'}, {3, 'C'}, {4, 'A'}, {6, '5'}}));
    // Taken means held by another editor: editor 4 asking about its own 'A' gets false.
    EXPECT_TRUE(dialog.IsHotKeyTaken('A', 1));
    EXPECT_FALSE(dialog.IsHotKeyTaken('A', 4));
}

TEST_F(ProgramSettingsDialog, UncheckingTheFtdiNoticeUnchecksAndDisablesTheNoticeAtEachConnection) {
    dialog.show();
    dialog.chbxInformacjaSterownikiFtdi->setChecked(true);
    dialog.chbxInformujPrzyKazdymPolaczeniu->setChecked(true);
    // Unchecking the FTDI box must both clear and disable the per-connection notice; checking it
    // again only re-enables it, without restoring the check.
    dialog.chbxInformacjaSterownikiFtdi->click();
    EXPECT_FALSE(dialog.chbxInformujPrzyKazdymPolaczeniu->isChecked());
    EXPECT_FALSE(dialog.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
    dialog.chbxInformacjaSterownikiFtdi->click();
    EXPECT_TRUE(dialog.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
    EXPECT_FALSE(dialog.chbxInformujPrzyKazdymPolaczeniu->isChecked());
    // The map box runs the same rule, which reads the FTDI box only.
    dialog.chbxInformacjaSterownikiFtdi->setChecked(false);
    // With the FTDI box already off, a click on the map box must still disable the notice, because
    // the shared rule reads only the FTDI box.
    dialog.chbxMapClearAsk->click();
    EXPECT_FALSE(dialog.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
}

TEST_F(ProgramSettingsDialog, EachFolderButtonOpensItsFolderAndTheButtonsReachTheWindow) {
    dialog.edtSciezkaUstawienia->setText("/data/settings");
    dialog.edtSciezkaOscyloskop->setText("/data/scope");
    dialog.edtSciezkaInne->setText("/data/other");
    dialog.show();
    // The three folder buttons must go through the desktop hook in button order, each with the
    // path of its own field.
    for (const char* button : {"SpeedButton2", "SpeedButton3", "SpeedButton4"})
        gui_test::Find<QToolButton>(dialog, button)->click();
    ASSERT_EQ(desktop.size(), 3u);
    EXPECT_EQ(desktop[0].target, "/data/settings");
    EXPECT_EQ(desktop[1].target, "/data/scope");
    EXPECT_EQ(desktop[2].target, "/data/other");
    // Every request must be an open request for its folder.
    for (const auto& r : desktop) EXPECT_EQ(r.kind, ui::DesktopRequest::Kind::Open);
    dialog.btnUstawieniaFabryczne->click();
    EXPECT_EQ(factory, 1);
}

// Each of the three ways to close must fire the Closed callback exactly once, so the count rises
// 1, 2, 3.
TEST_F(ProgramSettingsDialog, TheCloseButtonEscAndTheTitleBarEachStoreThePageKeysOnce) {
    dialog.show();
    dialog.btnZamknijOkno->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed, 1);
    dialog.show();
    // Esc pressed in an editor must reach the dialog and close it, instead of being taken as a
    // key.
    gui_test::KeyDown(Editor("edtzInfoAuta"), Qt::Key_Escape);  // from an editor, on to the dialog
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed, 2);
    dialog.show();
    dialog.close();
    EXPECT_EQ(closed, 3);
}

// The dialog is rendered with these boxes, one path and two page keys, then compared with the
// stored picture.
TEST_F(ProgramSettingsDialog, Picture) {
    dialog.chbxPolozenieOkna->setChecked(true);
    dialog.chbxKomunikatZamkniecia->setChecked(true);
    dialog.chbxInformacjaSterownikiFtdi->setChecked(true);
    dialog.CheckBox9->setChecked(true);
    dialog.edtSciezkaUstawienia->setText("/home/installer/Documents/Halvane System");
    dialog.KlawiszeSkrotow = {{1, 'V'}, {4, 'M'}};
    dialog.show();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&dialog), "program_settings");
    // One changed mark must break the match, which shows the comparison notices a difference that
    // small.
    dialog.chbxKomunikatZamkniecia->setChecked(false);  // one mark less
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&dialog), "program_settings");
}

}  // namespace
