#pragma once
// What the controller model asks of windows, shown over the main window: its
// message boxes and its open and save dialogs for settings and oscilloscope
// files. The main window hands them to the model at start-up. GUI thread only.
#include "model/ModelServices.h"

class QWidget;

class TModelDialogs : public model::MessageBoxes {
public:
    explicit TModelDialogs(QWidget* owner);

    // The services with the dialogs of this object; the settings-transfer
    // window and the logo are left to their pages.
    model::Services Services();

    void Warning(const std::string& text, const std::string& caption) override;
    void Plain(const std::string& text) override;
    bool WarningYesNo(const std::string& text, const std::string& caption) override;

private:
    class FileDialog : public model::FileDialog {
    public:
        FileDialog(QWidget* owner, bool save) : owner_(owner), save_(save) {}
        bool Execute(const model::FileDialogRequest& request, std::string& path) override;

    private:
        QWidget* owner_;
        bool save_;
    };

    QWidget* owner_;
    FileDialog open_;
    FileDialog save_;
};
