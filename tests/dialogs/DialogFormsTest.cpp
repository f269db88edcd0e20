// The setting dialog forms: every form of the registry that is not a window
// class of its own has its class, which makes a tool window named after the
// form with its message and panels, and translates its message by the form's key.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "gui_common/EventPump.h"
#include "gui_common/GuiEvents.h"
#include "ui/ComponentTag.h"

#include "dialogs/DialogFormFactory.h"
#include "dialogs/FrmTypSilnika.h"
#include "shell/ModulJezyka.h"

namespace {

// The forms whose windows are classes with behaviour of their own, made by the main window.
bool OwnWindowClass(TDialogForm form) {
    return form == TDialogForm::GasLevel || form == TDialogForm::GasInjector || form == TDialogForm::ProblemReport;
}

TEST(DialogForms, EveryFormIsAToolWindowOfItsOwnNameWithItsMessageAndPanels) {
    QWidget owner;
    for (const TDialogFormEntry& entry : kDialogForms) {
        SCOPED_TRACE(entry.className);
        const auto dialog = CreateSettingDialogForm(entry.form, &owner);
        if (OwnWindowClass(entry.form)) {
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Form(), entry.form);
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(entry.className));
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("rchedtKomunikat")), nullptr);
        // Every form has panels for its setting controls; a name it does not have finds nothing.
        EXPECT_GE(dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        EXPECT_EQ(dialog->Container("pnlNoSuchPanel"), nullptr);
    }
    const auto engine = CreateSettingDialogForm(TDialogForm::EngineType, &owner);
    for (const char* panel : {"grdpnl", "grdpnlTurbo", "grdpnlUstawieniaGlowne", "grdpnlUstawieniaMaf"})
        EXPECT_NE(engine->Container(panel), nullptr) << panel;
}

TEST(DialogForms, TranslationSetsTheMessageOfTheFormsThatHaveOne) {
    QWidget owner;
    TModulJezyka language;
    language.LoadLanguage(ljEnglish);
    for (const TDialogFormEntry& entry : kDialogForms) {
        SCOPED_TRACE(entry.className);
        if (OwnWindowClass(entry.form)) continue;
        const auto dialog = CreateSettingDialogForm(entry.form, &owner);
        dialog->SetMessage("before");
        dialog->Translate(language);
        const QString message = dialog->findChild<QLabel*>(QStringLiteral("rchedtKomunikat"))->text();
        if (entry.messageSection)
            EXPECT_EQ(message.toStdString(), language.GetText(entry.messageSection, entry.messageKey));
        else
            EXPECT_EQ(message, QStringLiteral("before"));
    }
}

TEST(DialogForms, TheSmallDialogsHaveTheirCaptionHeadingAndCloseButtonAndCloseOnEscOnly) {
    QWidget owner;
    TModulJezyka language;
    language.LoadLanguage(ljEnglish);
    for (const TDialogFormEntry& entry : kDialogForms) {
        SCOPED_TRACE(entry.className);
        if (OwnWindowClass(entry.form)) continue;
        const auto dialog = CreateSettingDialogForm(entry.form, &owner);
        if (entry.captionTag == 0) {  // a form of its own shape keeps it
            EXPECT_EQ(dialog->CloseButton(), nullptr);
            continue;
        }
        dialog->Translate(language);
        EXPECT_EQ(dialog->windowTitle().toStdString(), language.GetText("4", std::to_string(entry.captionTag)));
        EXPECT_EQ(bool(dialog->windowFlags() & Qt::WindowStaysOnTopHint), entry.staysOnTop);
        ASSERT_NE(dialog->CloseButton(), nullptr);
        EXPECT_EQ(dialog->CloseButton()->text(), "Close");
        // The engine-type dialog's settings heading names its engine-type group.
        const char* heading = entry.form == TDialogForm::EngineType ? "pnlTypSilnika" : "Panel3";
        ASSERT_NE(dialog->findChild<QLabel*>(heading), nullptr) << heading;
        EXPECT_EQ(dialog->findChild<QLabel*>(heading)->text(), "Settings");
        EXPECT_EQ(dialog->findChild<QObject*>("tmrFocus") != nullptr, entry.focusClose);

        dialog->show();
        gui_test::KeyPress(dialog.get(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Enter leaves a setting dialog open";
        gui_test::KeyPress(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        dialog->show();
        dialog->CloseButton()->click();
        EXPECT_FALSE(dialog->isVisible());
    }
}

// The adaptation dialog's read-only results stand apart from its settings, under a heading of their own
// that the language names by its Tag.
TEST(DialogForms, TheAdaptationResultsHaveAHeadingOfTheirOwnUnderTheSettings) {
    QWidget owner;
    const auto dialog = CreateSettingDialogForm(TDialogForm::Adaptation, &owner);
    auto* heading = dialog->findChild<QLabel*>("Panel1", Qt::FindDirectChildrenOnly);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(ui::Tag(heading), 77);
    const auto* column = qobject_cast<QBoxLayout*>(dialog->layout());
    ASSERT_NE(column, nullptr);
    const auto at = [&](const QWidget* w) { return column->indexOf(w); };
    EXPECT_EQ(at(dialog->findChild<QLabel*>("Panel3")) + 1, at(dialog->Container("grdpnl")));
    EXPECT_EQ(at(dialog->Container("grdpnl")) + 1, at(heading));
    EXPECT_EQ(at(heading) + 1, at(dialog->Container("grdpnlWynikiDzialaniaAdaptacji")));
    for (const auto& [language, text] : {std::pair{ljEnglish, "Adaptation operation results"},
                                         std::pair{ljPolish, "Wyniki adaptacji"}}) {
        TModulJezyka texts;
        texts.LoadLanguage(language);
        dialog->Translate(texts);
        EXPECT_EQ(heading->text().toStdString(), text);
    }
}

// The column of a dialog as the installer reads it, top to bottom: the index of a part in it, -1 when the
// part is not there or stands inside a group.
int Row(const TSettingDialogForm& dialog, const char* part) {
    const auto* column = qobject_cast<QBoxLayout*>(dialog.layout());
    const QWidget* w = dialog.findChild<QWidget*>(QString::fromLatin1(part));
    return column && w ? column->indexOf(w) : -1;
}

// Headings name the groups of the setting dialogs by their Tags, in every language: each stands right over
// what it names, the message of the petrol injection and fast start dialogs under their settings.
TEST(DialogForms, TheHeadingsStandOverWhatTheyNameWithTheirTags) {
    struct Case {
        TDialogForm form;
        const char* heading;
        std::intptr_t tag;
        const char* english;
        const char* polish;
        const char* named;  // the part right under the heading
    };
    const Case cases[] = {
        {TDialogForm::EngineType, "pnlTypSilnika", 179, "Settings", "Ustawienia", "grdpnl"},
        {TDialogForm::EngineType, "lblTurbo", 181, "Turbocharged settings", "Ustawienia turbo", "grdpnlTurbo"},
        {TDialogForm::EngineType, "lblValvetronic", 180, "Valvetronic settings", "Ustawienia Valvetronic",
         "grdpnlUstawieniaGlowne"},
        {TDialogForm::PetrolInjection, "Panel1", 60, "Additional information", "Informacje dodatkowe",
         "rchedtKomunikat"},
        {TDialogForm::PetrolInjection, "Panel2", 59, "Detected injection type", "Wykryty typ wtrysku",
         "pnlWykrytyTypWtrysku"},
        {TDialogForm::FastStart, "pnlInfo", 60, "Additional information", "Informacje dodatkowe", "rchedtKomunikat"},
    };
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const auto dialog = CreateSettingDialogForm(c.form, &owner);
        auto* heading = dialog->findChild<QLabel*>(c.heading);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(ui::Tag(heading), c.tag);
        auto* named = dialog->findChild<QWidget*>(c.named);
        ASSERT_NE(named, nullptr);
        ASSERT_EQ(named->parentWidget()->layout(), heading->parentWidget()->layout());
        const auto* column = qobject_cast<QBoxLayout*>(heading->parentWidget()->layout());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->indexOf(heading) + 1, column->indexOf(named));
        for (const auto& [language, text] : {std::pair{ljEnglish, c.english}, std::pair{ljPolish, c.polish}}) {
            TModulJezyka texts;
            texts.LoadLanguage(language);
            dialog->Translate(texts);
            EXPECT_EQ(heading->text().toStdString(), text);
        }
    }
    // The messages speak of the settings above them ("After any changes in above settings ...").
    for (const TDialogForm form : {TDialogForm::EngineType, TDialogForm::PetrolInjection, TDialogForm::FastStart}) {
        const auto dialog = CreateSettingDialogForm(form, &owner);
        SCOPED_TRACE(DialogClassName(form));
        const char* lowest = form == TDialogForm::EngineType ? "pnlValvetronic" : "grdpnl";
        ASSERT_GE(Row(*dialog, lowest), 0);
        EXPECT_GT(Row(*dialog, "rchedtKomunikat"), Row(*dialog, lowest));
        EXPECT_GT(Row(*dialog, "btnZamknijOkno"), Row(*dialog, "rchedtKomunikat"));
    }
    // The detected type stands last, under the message.
    const auto injection = CreateSettingDialogForm(TDialogForm::PetrolInjection, &owner);
    EXPECT_GT(Row(*injection, "pnlWykrytyTypWtrysku"), Row(*injection, "rchedtKomunikat"));
}

// The turbo and valvetronic settings each show under their heading in a group of their own, and only for
// their engine type; a type the dialog has no groups for leaves them as they are.
TEST(DialogForms, TheEngineTypeGroupsFollowTheEngineType) {
    QWidget owner;
    const auto form = CreateSettingDialogForm(TDialogForm::EngineType, &owner);
    auto& dialog = static_cast<TFrmTypSilnika&>(*form);
    ASSERT_NE(dialog.pnlTurbo, nullptr);
    ASSERT_NE(dialog.pnlValvetronic, nullptr);
    EXPECT_EQ(dialog.pnlTurbo->objectName(), "pnlTurbo");
    EXPECT_EQ(dialog.pnlValvetronic->objectName(), "pnlValvetronic");
    const auto in = [](const QWidget* group, const char* part) {
        return group->findChild<QWidget*>(QString::fromLatin1(part)) != nullptr;
    };
    EXPECT_TRUE(in(dialog.pnlTurbo, "lblTurbo"));
    EXPECT_TRUE(in(dialog.pnlTurbo, "grdpnlTurbo"));
    for (const char* part : {"lblValvetronic", "grdpnlUstawieniaGlowne", "grdpnlUstawieniaMaf"})
        EXPECT_TRUE(in(dialog.pnlValvetronic, part)) << part;
    EXPECT_FALSE(in(dialog.pnlTurbo, "grdpnl"));
    EXPECT_FALSE(in(dialog.pnlValvetronic, "grdpnl"));
    // The settings controls find their panels inside the groups.
    EXPECT_EQ(dialog.Container("grdpnlTurbo")->parentWidget(), dialog.pnlTurbo);
    EXPECT_EQ(dialog.Container("grdpnlUstawieniaMaf")->parentWidget(), dialog.pnlValvetronic);

    struct Step {
        int engineType;
        bool turbo, valvetronic;
    };
    // In this order: each value after one that shows something else.
    const Step steps[] = {{1, true, false}, {2, false, true}, {0, false, false}, {1, true, false},
                          {3, false, false}, {2, false, true},  {4, false, true},  {-1, false, true},
                          {1, true, false},  {255, true, false}};
    dialog.show();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.engineType);
        dialog.ShowTypePanels(s.engineType);
        EXPECT_EQ(dialog.pnlTurbo->isVisible(), s.turbo);
        EXPECT_EQ(dialog.pnlValvetronic->isVisible(), s.valvetronic);
        // The window fits what it shows.
        EXPECT_EQ(dialog.height(), dialog.sizeHint().height());
    }
}

// A control that takes the focus as the window shows gives it to the close button a moment later, at
// every show: no settings control keeps the focus, where a key would change its value.
TEST(DialogForms, TheCloseButtonTakesTheFocusAMomentAfterEachShow) {
    QWidget owner;
    int checked = 0;
    for (const TDialogFormEntry& entry : kDialogForms) {
        if (OwnWindowClass(entry.form) || !entry.focusClose) continue;
        SCOPED_TRACE(entry.className);
        const auto dialog = CreateSettingDialogForm(entry.form, &owner);
        auto* control = new QLineEdit(dialog.get());
        for (int show = 0; show < 2; ++show) {
            dialog->show();
            control->setFocus();
            ASSERT_EQ(dialog->focusWidget(), control);
            EXPECT_TRUE(gui_test::PumpUntil([&] { return dialog->focusWidget() == dialog->CloseButton(); }, 5000));
            dialog->hide();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
