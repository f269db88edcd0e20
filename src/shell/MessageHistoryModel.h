#pragma once
// The status line's message history as its window's grid shows it: newest
// on top, numbered from the oldest, each message inserted as one row (the
// grid is never refilled, so a history of a whole day stays as quick as an
// empty one). The entries are the window's own list (TFrmGui::ZdarzeniaPG),
// kept newest first; before the history window exists they are kept with
// Place alone. The list's blocks are made ready from the model's making on
// (GrowingLog::makeBlocksReady). Main thread only.
#include <QAbstractTableModel>
#include <QStringList>

#include "shell/FrmGui.h"

class TMessageHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Entries = util::GrowingLog<TFrmGui::TZdarzeniaPG>;
    enum Column { colNumber, colTime, colText, colScopeTime, kColumnCount };

    TMessageHistoryModel(Entries& entries, QObject* parent);

    // Where a record goes: before every older one and before those of the same time.
    static std::size_t Place(const Entries& entries, double time);
    // Keeps the record at its place and shows it as one more row.
    void Add(TFrmGui::TZdarzeniaPG record);
    void SetHeaders(const QStringList& headers);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Entries& entries_;
    QStringList headers_;
};
