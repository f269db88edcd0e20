#include "shell/MessageHistoryModel.h"

#include <algorithm>

#include "shell/DateTimeValue.h"

TMessageHistoryModel::TMessageHistoryModel(Entries& entries, QObject* parent)
    : QAbstractTableModel(parent), entries_(entries) {
    entries_.makeBlocksReady();
}

std::size_t TMessageHistoryModel::Place(const Entries& entries, double time) {
    std::size_t at = 0;
    while (at < entries.size() && entries[at].Czas > time) ++at;
    return at;
}

void TMessageHistoryModel::Add(TFrmGui::TZdarzeniaPG record) {
    const std::size_t at = Place(entries_, record.Czas);
    const int row = static_cast<int>(at);
    // The first message takes the empty row an empty history shows.
    if (entries_.empty()) {
        entries_.push_back(std::move(record));
        Q_EMIT dataChanged(index(0, 0), index(0, kColumnCount - 1));
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    entries_.insert(at, std::move(record));
    endInsertRows();
    // The numbers count from the oldest: the rows above the new one are renumbered.
    if (row > 0) Q_EMIT dataChanged(index(0, colNumber), index(row - 1, colNumber));
}

void TMessageHistoryModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int TMessageHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(static_cast<int>(entries_.size()), 1);  // an empty history shows one empty row
}

int TMessageHistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TMessageHistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The message reads from the left, the rest is centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == colText ? Qt::AlignLeft : Qt::AlignHCenter));
    const std::size_t row = static_cast<std::size_t>(index.row());
    if (row >= entries_.size()) return {};
    const TFrmGui::TZdarzeniaPG& record = entries_[row];
    // A long message is cut short in its cell: the hint gives it whole.
    if (role == Qt::ToolTipRole && index.column() == colText) return QString::fromStdString(record.Tekst);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case colNumber: return QString::number(entries_.size() - row);
    case colTime: return shell::DateTimeText(record.Czas);
    case colText: return QString::fromStdString(record.Tekst);
    case colScopeTime: return QStringLiteral("-");
    default: return {};
    }
}

QVariant TMessageHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section < headers_.size() ? headers_[section] : QString();
}
