#pragma once
// The work-state log since the program started: the model's register
// (ArchiveFiles::workLog, what the files store), shown through a table model
// that grows by one row per entry (a view never refills for an append, so a
// log of a whole day stays as quick as an empty one). Appends and clears go
// through this model; whoever replaces the register otherwise (a file load)
// calls Reload. The rows of an older file's register (two texts each) replace
// it until the next append. The register's blocks are made ready from the
// model's making on (GrowingLog::makeBlocksReady), so that not even the first
// append waits for them. GUI thread only.
#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ArchiveFiles.h"

class TModulJezyka;

// The language text of a work-state event type: section and key.
struct TWorkStateTextKey {
    const char* section;
    int key;
};
// 1-253 the event text [20]; 1000 and 1001 the wait states [15]9 and [15]54;
// every other type t the wait state [15] of t - 225 (the controller's
// switch-over causes arrive as 253 + cause).
TWorkStateTextKey WorkStateTextKey(std::int32_t type);

class TWorkStateLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colNumber, colText, colTime, kColumnCount };

    using Entries = util::GrowingLog<TZdarzenieRejestruStanuPracy>;

    TWorkStateLogModel(TModulJezyka& language, Entries& entries, QObject* parent = nullptr);

    void Append(const TZdarzenieRejestruStanuPracy& entry);
    // Shows the register as it now is, after it was replaced.
    void Reload();
    // An older file's register: shown until the log changes again.
    void ShowOld(std::vector<TZdarzenieRejestruStanuPracyOld> entries);
    void Clear();
    // The texts follow the language.
    void Retranslate();

    bool ShowingOld() const { return showingOld_; }
    // The data rows shown (an empty log still shows one empty row).
    int EntryRows() const;
    // The cell's text as the grid shows it.
    std::string CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TModulJezyka& language_;
    Entries& entries_;
    std::vector<TZdarzenieRejestruStanuPracyOld> old_;
    bool showingOld_ = false;
    std::string seconds_;  // the unit of the time column, [7]8
};
