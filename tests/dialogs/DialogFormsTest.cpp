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
        EXPECT_EQ(dialog->findChild<QLabel*>("Panel3")->text(), "Settings");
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
