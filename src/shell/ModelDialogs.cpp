/*
 * Connects the model's message-box and file-dialog interfaces to the toolkit's boxes, and every
 * entry point checks that it runs on the main thread. Services hands out pointers to this object's
 * own members, so the object must outlive the services it returns.
 */
#include "shell/ModelDialogs.h"

#include <filesystem>

#include "platform/MainThreadCheck.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

TModelDialogs::TModelDialogs(QWidget* owner) : owner_(owner), open_(owner, false), save_(owner, true) {}

model::Services TModelDialogs::Services() {
    model::Services services;
    services.openDialog = &open_;
    services.saveDialog = &save_;
    services.messages = this;
    return services;
}

// The boxes carry the product caption, which is what the model passes.
void TModelDialogs::Warning(const std::string& text, const std::string&) {
    platform::CheckMainThread();
    ui::ShowMessageBox(owner_, text, ui::MessageIcon::Warning);
}

void TModelDialogs::Plain(const std::string& text) {
    platform::CheckMainThread();
    ui::ShowMessageBox(owner_, text, ui::MessageIcon::None);
}

bool TModelDialogs::WarningYesNo(const std::string& text, const std::string&) {
    platform::CheckMainThread();
    // Only a Yes answer gives true.
    return ui::ShowMessageBox(owner_, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNo) == ui::idYes;
}

bool TModelDialogs::FileDialog::Execute(const model::FileDialogRequest& request, std::string& path) {
    platform::CheckMainThread();
    ui::FileRequest shown;
    shown.owner = owner_;
    shown.save = save_;
    shown.title = request.title;
    shown.filter = request.filter;
    shown.folder = request.initialFolder;
    shown.fileName = request.fileName;
    std::optional<std::string> chosen = ui::AskFileName(shown);
    // A cancelled or empty answer leaves path untouched and returns false.
    if (!chosen || chosen->empty()) return false;
    // A name typed without an extension takes the dialog's ("*.wSet" gives ".wSet").
    std::string extension = request.defaultExtension;
    if (!extension.empty() && extension.front() == '*') extension.erase(0, 1);
    // Only a leading asterisk is stripped, and the extension is added only to a name that has
    // none, so "log.txt" keeps ".txt" even under "*.wSet".
    if (!extension.empty() && std::filesystem::path(*chosen).extension().empty()) *chosen += extension;
    path = *chosen;
    return true;
}
