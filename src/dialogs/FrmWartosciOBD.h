#pragma once
// The OBD values window: the chosen PIDs with their current values as text.
// The main window fills its rows and values (the OBD page); the form only
// lays its grid out: every cell centred, the name column taking the width
// the other two leave. Main thread only.
#include <QSize>
#include <QDialog>

class QTableWidget;

class TFrmWartosciOBD : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPidColumn = 0, kNameColumn = 1, kValueColumn = 2;
    static constexpr int kPidWidth = 60;
    static constexpr int kValueWidth = 180;
    // Room for the vertical scroll bar and the grid's frame.
    static constexpr int kScrollBarRoom = 26;

    explicit TFrmWartosciOBD(QWidget* owner);

    // Columns PID, Name, Value (the component keeps the designed name of the PID grid).
    QTableWidget* sgridObdPidy = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

private:
    // The form's caption: "OBD - pid values".
    static constexpr std::int32_t kFormTag = 36;
    static constexpr QSize kDesignedSize{480, 300};
};
