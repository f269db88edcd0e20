#pragma once
// The work-state log in a window of its own: a second view of the log the
// errors page shows, so it follows every entry without a copy. Esc closes it.
// GUI thread only.
#include <QDialog>

class QAbstractItemModel;
class QTableView;

class TFrmRejestrStanuPracy : public QDialog {
    Q_OBJECT
public:
    TFrmRejestrStanuPracy(QAbstractItemModel& log, QWidget* owner);
    QTableView* Grid() const { return advsgridRejestrStanuPracy; }

private:
    QTableView* advsgridRejestrStanuPracy;
};
