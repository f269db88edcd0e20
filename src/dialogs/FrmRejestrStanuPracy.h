#pragma once
// The work-state log in a window of its own: a second view of the log the
// errors page shows, so it follows every entry without a copy. Esc closes it.
// GUI thread only.
#include <QSize>
#include <QDialog>

class QAbstractItemModel;
namespace ui {
class FixedRowsView;
}

class TFrmRejestrStanuPracy : public QDialog {
    Q_OBJECT
public:
    TFrmRejestrStanuPracy(QAbstractItemModel& log, QWidget* owner);
    ui::FixedRowsView* Grid() const { return advsgridRejestrStanuPracy; }

private:
    ui::FixedRowsView* advsgridRejestrStanuPracy;

private:
    // The form's caption: [4]24 "Log".
    static constexpr int kCaptionTag = 24;
    static constexpr QSize kDesignedSize{560, 400};
};
