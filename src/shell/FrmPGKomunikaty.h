#pragma once
// The message history window: every text of the status line with the date and
// time it was shown, newest on top. The grid is a view of the history's model,
// which the main window feeds (TFrmGui::ShowStatusMessage); this form lays it
// out and closes on Esc.
//
// Main thread only.
#include <QDialog>

#include "shell/MessageHistoryModel.h"

namespace ui {
class FixedRowsView;
}

class TFrmPGKomunikaty : public QDialog {
    Q_OBJECT
public:
    // Fixed column widths; the text column takes what is left.
    static constexpr int kNumberWidth = 40;
    static constexpr int kTimeWidth = 120;
    static constexpr int kLastWidth = 100;
    // Room for the vertical scroll bar and the grid's frame.
    static constexpr int kScrollBarRoom = 25;

    // entries: the window's history, kept by it for the whole run.
    TFrmPGKomunikaty(QWidget* owner, TMessageHistoryModel::Entries& entries);

    TMessageHistoryModel& History() { return history_; }
    ui::FixedRowsView* sgridHistoriaKomunikatow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    TMessageHistoryModel history_;
};
