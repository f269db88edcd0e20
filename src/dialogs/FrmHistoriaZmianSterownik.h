#pragma once
// The controller's change history in a window of its own; the main window
// fills its grid with the page's and shows this PC's computer code under it,
// the code the program writes into the records. Esc closes it. GUI thread only.
#include <QSize>
#include <QDialog>

class QLineEdit;
class QTableWidget;

class TFrmHistoriaZmianSterownik : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHistoriaZmianSterownik(QWidget* owner);
    QTableWidget* Grid() const { return sgridHistoriaZmian; }
    QLineEdit* ComputerCode() const { return edtInfoKodKomputera; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* sgridHistoriaZmian;
    QLineEdit* edtInfoKodKomputera;  // read-only

private:
    // The form's caption: [4]13 "List of previous changes in controller".
    static constexpr int kCaptionTag = 13;
    static constexpr QSize kDesignedSize{600, 400};
};
