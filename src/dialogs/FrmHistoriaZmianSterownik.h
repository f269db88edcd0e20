#pragma once
// The controller's change history in a window of its own; the main window
// fills its grid with the page's. Esc closes it. GUI thread only.
#include <QDialog>

class QTableWidget;

class TFrmHistoriaZmianSterownik : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHistoriaZmianSterownik(QWidget* owner);
    QTableWidget* Grid() const { return sgridHistoriaZmian; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* sgridHistoriaZmian;
};
