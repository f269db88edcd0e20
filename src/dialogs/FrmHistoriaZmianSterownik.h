#pragma once
// The controller's change history in a window of its own; the main window
// fills its grid with the page's. Esc closes it. GUI thread only.
#include <QSize>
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

private:
    // The form's caption: [4]13 "List of previous changes in controller".
    static constexpr int kCaptionTag = 13;
    static constexpr QSize kDesignedSize{600, 400};
};
