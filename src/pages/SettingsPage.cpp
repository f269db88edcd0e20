/*
 * Builds the advanced settings page as a scroll area on the sheet holding one column, into which
 * CreateAll places controls through containerOf. Main-page entries get containers made on demand
 * in the column and kept by name. Dialog entries go to a named child of an adopted dialog, or else
 * to the panel of the form that the Dialog hook returns. A detail button reaches showDialog, which
 * first offers the request to OpenDialogClass and otherwise fills in and shows the form's dialog.
 * AdoptDialog must come before Build, because containerOf is only consulted while Build runs.
 */
#include "pages/SettingsPage.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/KontrolkaNastaw.h"
#include "dialogs/SettingDialogForm.h"
#include "shell/DialogForms.h"

namespace {

// The engine-type dialog: a change made there needs no warning of its own.
constexpr const char* kEngineTypeForm = "TFrmTypSilnika";

}  // namespace

TSettingsPage::TSettingsPage(TSterownik& model, TModulJezyka& language) : language_(language), controls_(model, language) {
    controls_.Hooks.ShowDialog = [this](const TSettingDialogRequest& request) { showDialog(request); };
    controls_.Hooks.EngineTypeDialogShown = [this] {
        // The engine-type warning of the controls is skipped while this form is visible.
        const TSettingDialogForm* dialog = Hooks.Dialog ? Hooks.Dialog(kEngineTypeForm) : nullptr;
        return dialog && dialog->isVisible();
    };
}

TSettingsPage::~TSettingsPage() = default;

void TSettingsPage::Build(QWidget& sheet) {
    auto* scroll = new QScrollArea(&sheet);
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    // This layout makes the scroll area fill the sheet with no margins.
    auto* pageLayout = new QVBoxLayout(&sheet);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    column_ = new QWidget(scroll);
    column_->setObjectName(QStringLiteral("pnlTrybZaawansowany"));
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setSpacing(2);
    scroll->setWidget(column_);
    // The controls are created before the stretch is added, so the stretch stays below every
    // container made during creation.
    controls_.CreateAll([this](const TSettingControlEntry& e) { return containerOf(e); });
    columnLayout->addStretch(1);
}

QWidget* TSettingsPage::Container(const std::string& name) const {
    const auto found = containers_.find(name);
    // Null for names that Build never made, which includes every dialog container.
    return found != containers_.end() ? found->second : nullptr;
}

int TSettingsPage::ViewHeight() const { return scroll_ ? scroll_->viewport()->height() : 0; }

int TSettingsPage::ExcessWidth() const {
    if (!scroll_ || !scroll_->isVisible()) return 0;
    // Each row's own minimum, which follows its font at once (the column's own follows only once its
    // layouts have run again), with the room the column takes around it.
    int excess = 0;
    for (const auto* row : column_->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>())
        if (row->isVisible())
            excess = std::max(excess, row->minimumSizeHint().width() + column_->width() - row->width() -
                                          scroll_->viewport()->width());
    return excess;
}

// Only a pointer is kept, keyed by the form's class name, so that containerOf can match entries;
// adopting the same form again replaces the earlier pointer.
void TSettingsPage::AdoptDialog(TSettingDialog form, QWidget& dialog) { adopted_[DialogClassName(form)] = &dialog; }

QWidget* TSettingsPage::containerOf(const TSettingControlEntry& e) {
    if (e.form) {
        if (const auto adopted = adopted_.find(e.form); adopted != adopted_.end())
            return adopted->second->findChild<QWidget*>(QString::fromLatin1(e.container));
        TSettingDialogForm* dialog = Hooks.Dialog ? Hooks.Dialog(e.form) : nullptr;
        return dialog ? dialog->Container(e.container) : nullptr;
    }
    // operator[] inserts a null slot first, so the first entry naming a container creates it and
    // later entries reuse it.
    QWidget*& container = containers_[e.container];
    if (container) return container;
    container = new QWidget(column_);
    container->setObjectName(QString::fromLatin1(e.container));
    // The layout lets Create stack its controls with addWidget.
    new QVBoxLayout(container);
    container->layout()->setContentsMargins(0, 0, 0, 0);
    column_->layout()->addWidget(container);
    return container;
}

void TSettingsPage::showDialog(const TSettingDialogRequest& request) {
    // A true answer from the hook means the adopted window opened itself, so the form lookup is
    // skipped.
    if (Hooks.OpenDialogClass && Hooks.OpenDialogClass(request)) return;
    TSettingDialogForm* dialog = Hooks.Dialog ? Hooks.Dialog(DialogClassName(request.dialog)) : nullptr;
    if (!dialog) return;
    dialog->SetMessage(request.message);
    if (Hooks.ShowDialog) Hooks.ShowDialog(*dialog);
}

void TSettingsPage::Translate() {
    for (const TDialogFormEntry& entry : kDialogForms) {
        TSettingDialogForm* dialog = Hooks.Dialog ? Hooks.Dialog(entry.className) : nullptr;
        // Only dialogs that are visible now are translated.
        if (dialog && dialog->isVisible()) dialog->Translate(language_);
    }
}
