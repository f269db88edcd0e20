#pragma once
// The message history window: every text of the status line with the date and
// time it was shown, newest on top. The main window fills the grid
// (TFrmGui::FillMessageHistory); this form only lays it out and closes on Esc.
//
// Main thread only.
#include <QDialog>

class QTableWidget;

class TFrmPGKomunikaty : public QDialog {
    Q_OBJECT
public:
    // Fixed column widths; the text column takes what is left.
    static constexpr int kNumberWidth = 40;
    static constexpr int kTimeWidth = 120;
    static constexpr int kLastWidth = 100;
    // Room for the vertical scroll bar and the grid's frame.
    static constexpr int kScrollBarRoom = 25;

    explicit TFrmPGKomunikaty(QWidget* owner);

    QTableWidget* sgridHistoriaKomunikatow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
};
