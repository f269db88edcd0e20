#include "pages/SettingsPage.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/DialogForms.h"
#include "shell/ModulJezyka.h"

namespace {

// The form of the main window's own containers.
constexpr const char* kMainWindowForm = "TFrmGui";
// A dialog's message text above its controls.
constexpr const char* kMessageName = "rchedtKomunikat";

}  // namespace

TSettingsPage::TSettingsPage(QWidget& window, TSterownik& model, TModulJezyka& language)
    : window_(window), language_(language), controls_(model, language) {
    controls_.Hooks.ShowDialog = [this](const TSettingDialogRequest& request) { showDialog(request); };
}

TSettingsPage::~TSettingsPage() = default;

void TSettingsPage::Build(QWidget& sheet) {
    auto* scroll = new QScrollArea(&sheet);
    scroll->setWidgetResizable(true);
    auto* pageLayout = new QVBoxLayout(&sheet);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    column_ = new QWidget(scroll);
    column_->setObjectName(QStringLiteral("pnlTrybZaawansowany"));
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setSpacing(2);
    scroll->setWidget(column_);
    controls_.CreateAll([this](const TSettingControlEntry& e) { return containerOf(e); });
    columnLayout->addStretch(1);
}

QWidget* TSettingsPage::containerOf(const TSettingControlEntry& e) {
    const std::string form = e.form ? e.form : kMainWindowForm;
    QWidget*& container = containers_[form + "." + e.container];
    if (container) return container;
    QWidget* owner = column_;
    if (e.form) {
        QWidget*& dialog = dialogs_[form];
        if (!dialog) {
            dialog = new QWidget(&window_, Qt::Tool);
            dialog->setObjectName(QString::fromLatin1(e.form));
            new QVBoxLayout(dialog);
            auto* message = new QLabel(dialog);
            message->setObjectName(QString::fromLatin1(kMessageName));
            message->setWordWrap(true);
            dialog->layout()->addWidget(message);
        }
        owner = dialog;
    }
    container = new QWidget(owner);
    container->setObjectName(QString::fromLatin1(e.container));
    new QVBoxLayout(container);
    container->layout()->setContentsMargins(0, 0, 0, 0);
    owner->layout()->addWidget(container);
    return container;
}

void TSettingsPage::showDialog(const TSettingDialogRequest& request) {
    QWidget* dialog = DialogWindow(DialogClassName(request.dialog));
    if (!dialog) return;
    if (auto* message = dialog->findChild<QLabel*>(QString::fromLatin1(kMessageName)))
        message->setText(QString::fromStdString(request.message));
    if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(*dialog);
}

QWidget* TSettingsPage::DialogWindow(const std::string& form) const {
    const auto found = dialogs_.find(form);
    return found == dialogs_.end() ? nullptr : found->second;
}

void TSettingsPage::Translate() {
    for (const TDialogFormEntry& entry : kDialogForms) {
        QWidget* dialog = DialogWindow(entry.className);
        if (!dialog || !dialog->isVisible()) continue;
        language_.TranslateForm(dialog);
        if (!entry.messageSection) continue;
        if (auto* text = dialog->findChild<QLabel*>(QString::fromLatin1(kMessageName)))
            text->setText(QString::fromStdString(language_.GetText(entry.messageSection, entry.messageKey)));
    }
}
