#pragma once
// Settings files in the main window: the save and open entry points, the
// selection dialog the model shows after the open dialog (readout or upload,
// and which parts), and the upload's progress window, whose maximum is the
// number of writes the model queued. GUI thread only.
#include <functional>
#include <memory>
#include <string>

class QWidget;
class TFrmOdczytWgrywanieUstawien;
class TFrmWgrywanieUstawienPostep;
class TModulJezyka;
class TSterownik;

struct TSettingsTransferHooks {
    // Shows an auxiliary window (placed and translated by the window).
    std::function<void(QWidget& window)> ShowWindow;
    std::function<void(const std::string& text)> ShowStatusMessage;
};

class TSettingsTransfer {
public:
    // Makes both windows and hands the selection dialog to the model.
    TSettingsTransfer(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TSettingsTransfer();
    TSettingsTransfer(const TSettingsTransfer&) = delete;
    TSettingsTransfer& operator=(const TSettingsTransfer&) = delete;

    TSettingsTransferHooks Hooks;

    void menuZapiszUstawieniaClick();
    void menuOdczytajUstawieniaClick();
    // The selection dialog's mode list changed: an upload off petrol is refused.
    void OnTransferModeChange();
    // The model's upload: started (the bar at 0 of the queued writes) or one write acknowledged.
    void ShowUploadProgress(bool started);
    void RefuseUpload();
    void CloseUploadProgress();

    TFrmOdczytWgrywanieUstawien& SelectionDialog() { return *selection_; }
    TFrmWgrywanieUstawienPostep& ProgressWindow() { return *progress_; }

private:
    void refuse();
    TSterownik& model_;
    TModulJezyka& language_;
    std::unique_ptr<TFrmOdczytWgrywanieUstawien> selection_;
    std::unique_ptr<TFrmWgrywanieUstawienPostep> progress_;
};
