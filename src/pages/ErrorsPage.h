#pragma once
// The errors page: the controller's current and registered errors, the
// buttons that clear them and read the freeze frames, and the work-state log
// since the program started (with its window and the freeze-frame window).
// The log is the model's register, which the files store, shown and grown
// through the page's table model (one list, not a copy). The page reaches
// the window only through its hooks. GUI thread only.
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "pages/WorkStateLog.h"
#include "shell/Page.h"

class QPushButton;
class QTableWidget;
class QWidget;
class TFrmRamkiZamrozone;
class TFrmRejestrStanuPracy;
class TModulJezyka;
class TSterownik;
namespace ui {
class FixedRowsView;
}

struct TErrorsPageHooks {
    // The controller is connected; otherwise the installer is told and false comes back.
    std::function<bool()> CheckConnected;
    // A Yes/No question (warning or question icon); true for Yes.
    std::function<bool(const std::string& text, bool warningIcon)> AskYesNo;
    std::function<void(const std::string& text)> Warn;
    // Shows an auxiliary window (placed and translated by the window).
    std::function<void(QWidget& window)> ShowWindow;
    // The main oscilloscope's recorded time, seconds.
    std::function<double()> ScopeTime;
    // The error and message counts of the last error read (the errors tab's colour).
    std::function<void(int errors, int messages)> CountsChanged;
};

class TErrorsPage : public TPage {
public:
    // window: the owner of the page's windows.
    TErrorsPage(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TErrorsPage() override;
    TErrorsPage(const TErrorsPage&) = delete;
    TErrorsPage& operator=(const TErrorsPage&) = delete;

    void Build(QWidget& sheet);
    TErrorsPageHooks Hooks;

    // Errors.
    void FillErrorGrids();
    void btnKasujBledyClick();
    // Freeze frames: reading (the window closed, the button disabled) or read.
    void FillFrozenFramesGrid(bool reading);
    bool RequestFreezeFrames();
    void btnRamkiZamrozoneClick();
    void tmrBrakRamekZamrozonychTimer();
    void OnFreezeFrameCaption(int code);
    void EnableFreezeFrames(bool on);

    // Work-state log. lastType: the type of the last event offered (the window keeps it).
    void AddWorkStateEvent(std::int32_t type, int& lastType);
    void ClearWorkStateLog();
    // The log as the model's register holds it (a file's, or ours).
    void FillWorkStateGrid();
    void FillWorkStateGridOld();
    void btnKasujRejestrPracyClick();
    void btRejestrStanuPracyNoweOknoClick();
    TWorkStateLogModel& WorkStateLog() { return log_; }

    void Translate() override;

private:
    void fillErrorGrid(QTableWidget& grid, bool registered);
    // Once the event loop is idle: a burst of entries scrolls the grid once.
    void selectLastLogRow();
    bool lastRowPending_ = false;
    TFrmRamkiZamrozone& freezeWindow();

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TWorkStateLogModel log_;
    QTimer tmrBrakRamekZamrozonych;
    QTableWidget* advsgridBledyBiezace = nullptr;
    QTableWidget* advsgridBledyZarejestrowane = nullptr;
    ui::FixedRowsView* advsgridRejestrStanuPracy = nullptr;
    QPushButton* btnKasujBledy = nullptr;
    QPushButton* btnRamkiZamrozone = nullptr;
    QPushButton* btnKasujRejestrPracy = nullptr;
    QPushButton* btRejestrStanuPracyNoweOkno = nullptr;
    std::unique_ptr<TFrmRejestrStanuPracy> logWindow_;
    std::unique_ptr<TFrmRamkiZamrozone> framesWindow_;
};
