#pragma once
// The controller's change history on the controller information page, and
// its window: newest change first, the controller's first connection last.
// GUI thread only.
#include <functional>
#include <memory>

class QPushButton;
class QTableWidget;
class QWidget;
class TFrmHistoriaZmianSterownik;
class TModulJezyka;
class TSterownik;

struct TChangeHistoryPanelHooks {
    // Shows an auxiliary window (placed and translated by the window).
    std::function<void(QWidget& window)> ShowWindow;
};

class TChangeHistoryPanel {
public:
    TChangeHistoryPanel(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TChangeHistoryPanel();
    TChangeHistoryPanel(const TChangeHistoryPanel&) = delete;
    TChangeHistoryPanel& operator=(const TChangeHistoryPanel&) = delete;

    // The grid and its window button, filling the sheet.
    void Build(QWidget& sheet);
    TChangeHistoryPanelHooks Hooks;

    void FillChangeHistoryGrid();
    void btnHistoriaZmianNoweOknoClick();
    void ShowWindow();  // the controller menu's item: the window shown
    // The window in the window's language while it shows (a hidden one is translated when it shows).
    void TranslateWindow();

private:
    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    QTableWidget* sgridHistoriaZmian = nullptr;
    QPushButton* btnHistoriaZmianNoweOkno = nullptr;
    std::unique_ptr<TFrmHistoriaZmianSterownik> window2_;
};
