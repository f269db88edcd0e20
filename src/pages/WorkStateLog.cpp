/*
 * Maps work-state event types to language text keys and shows the work-state register as a
 * three-column Qt table of number, text and time. The model refers to a register it does not own.
 * Beside it, it keeps a list of older two-text rows that takes the register's place while
 * showingOld_ is set. Append, Clear, Reload and ShowOld are the only paths that change what the
 * rows mean, and each ends in a reset or an insert so attached views stay in step. data and the
 * grid both read cells through CellText.
 */
#include "pages/WorkStateLog.h"

#include "shell/ModulJezyka.h"
#include "util/DelphiFormat.h"

namespace {

constexpr std::int32_t kLastEventText = 253;
// Two types of the program's own that name wait states.
constexpr std::int32_t kInjectorsHeatingType = 1000, kInjectorsHeatingState = 9;
constexpr std::int32_t kPetrolAndGasType = 1001, kPetrolAndGasState = 54;
// A switch-over cause c arrives as 253 + c and names wait state c + 28.
constexpr std::int32_t kWaitStateOffset = 225;

}  // namespace

TWorkStateTextKey WorkStateTextKey(std::int32_t type) {
    // Types 1 to 253 use their own number as the key: type 12 gives section 20, key 12.
    if (type >= 1 && type <= kLastEventText) return {"20", type};
    if (type == kInjectorsHeatingType) return {"15", kInjectorsHeatingState};
    if (type == kPetrolAndGasType) return {"15", kPetrolAndGasState};
    // Any other type, zero and negatives included, is shifted down: type 260 gives section 15, key
    // 35.
    return {"15", type - kWaitStateOffset};
}

TWorkStateLogModel::TWorkStateLogModel(TModulJezyka& language, Entries& entries, QObject* parent)
    : QAbstractTableModel(parent), language_(language), entries_(entries), seconds_(language.UnitText(8)) {
    entries_.makeBlocksReady();
}

int TWorkStateLogModel::EntryRows() const {
    return static_cast<int>(showingOld_ ? old_.size() : entries_.size());
}

int TWorkStateLogModel::rowCount(const QModelIndex& parent) const {
    // Never fewer than one row, so an empty log shows a blank row whose cells CellText leaves
    // empty.
    return parent.isValid() ? 0 : std::max(EntryRows(), 1);
}

int TWorkStateLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

void TWorkStateLogModel::Append(const TZdarzenieRejestruStanuPracy& entry) {
    // Leaving the older rows changes the row count and every cell, so only a reset fits.
    if (showingOld_) {
        // The older rows give way to the log as it is.
        beginResetModel();
        showingOld_ = false;
        old_.clear();
        entries_.push_back(entry);
        endResetModel();
        return;
    }
    const int row = static_cast<int>(entries_.size());
    // The view already shows the placeholder row, so inserting would add a second one; refreshing
    // it keeps a single row.
    if (row == 0) {
        // The empty row takes the entry.
        entries_.push_back(entry);
        Q_EMIT dataChanged(index(0, 0), index(0, kColumnCount - 1));
        return;
    }
    beginInsertRows({}, row, row);
    entries_.push_back(entry);
    endInsertRows();
}

void TWorkStateLogModel::Reload() {
    // A register replaced by an empty one has no blocks made ready yet.
    entries_.makeBlocksReady();
    beginResetModel();
    old_.clear();
    showingOld_ = false;
    endResetModel();
}

void TWorkStateLogModel::ShowOld(std::vector<TZdarzenieRejestruStanuPracyOld> entries) {
    beginResetModel();
    old_ = std::move(entries);
    showingOld_ = true;
    endResetModel();
}

void TWorkStateLogModel::Clear() {
    beginResetModel();
    entries_.clear();
    old_.clear();
    showingOld_ = false;
    endResetModel();
}

void TWorkStateLogModel::Retranslate() {
    seconds_ = language_.UnitText(8);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // rowCount() is at least 1, so the range stays valid even for an empty log.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

std::string TWorkStateLogModel::CellText(int row, int column) const {
    if (row < 0 || row >= EntryRows()) return {};
    // Numbers start at 1 in both the current and the older rows.
    if (column == colNumber) return std::to_string(row + 1);
    if (showingOld_) {
        const TZdarzenieRejestruStanuPracyOld& e = old_[static_cast<std::size_t>(row)];
        // Older rows store both texts ready-made: first for the event column, second for the time
        // column.
        return column == colText ? e.first : e.second;
    }
    const TZdarzenieRejestruStanuPracy& e = entries_[static_cast<std::size_t>(row)];
    if (column == colText) {
        const TWorkStateTextKey key = WorkStateTextKey(e.code);
        return language_.GetText(key.section, std::to_string(key.key));
    }
    // A zero time shows a dash; any other time is the number followed by the unit in square
    // brackets.
    if (e.time == 0) return "-";
    return util::FloatToStr(e.time) + " [" + seconds_ + "]";
}

QVariant TWorkStateLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(CellText(index.row(), index.column()));
    // The event text reads from the left, the number and the time are centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == colText ? Qt::AlignLeft : Qt::AlignHCenter));
    return {};
}

QVariant TWorkStateLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colNumber: return QString::fromStdString(language_.GetText("10", "009"));
    case colText: return QString::fromStdString(language_.GetText("10", "007"));
    case colTime: return QString::fromStdString(language_.GetText("10", "024"));
    default: return {};
    }
}
