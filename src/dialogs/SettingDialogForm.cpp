#include "dialogs/SettingDialogForm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/ModulJezyka.h"

TSettingDialogForm::TSettingDialogForm(TDialogForm form, QWidget* owner, std::initializer_list<const char*> panels)
    : QWidget(owner, Qt::Tool), form_(form) {
    setObjectName(QString::fromLatin1(DialogClassName(form)));
    auto* column = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("rchedtKomunikat"));
    message_->setWordWrap(true);
    column->addWidget(message_);
    for (const char* name : panels) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(name));
        auto* panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(0, 0, 0, 0);
        column->addWidget(panel);
    }
}

QWidget* TSettingDialogForm::Container(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TSettingDialogForm::SetMessage(const std::string& text) { message_->setText(QString::fromStdString(text)); }

void TSettingDialogForm::Translate(TModulJezyka& language) {
    language.TranslateForm(this);
    const TDialogFormEntry& entry = DialogFormEntry(form_);
    if (entry.messageSection) SetMessage(language.GetText(entry.messageSection, entry.messageKey));
}
