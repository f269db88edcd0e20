#pragma once
// TMyListView: a report list whose header shows, per column, a sort arrow, a
// split (drop-down) button and a check box, and reports double clicks,
// check-box clicks and split-button clicks. The header always shows what the
// columns hold.
#include <QHeaderView>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vcl::Ixenctrls {

enum TUpDownDirection { updNone, updUp, updDown };

// Bit positions of the header's window styles.
enum TColumnHeaderStyleBit {
    chsUnknown0 = 0,
    chsButtons = 1,
    chsHotTrack = 2,
    chsHidden = 3,
    chsUnknown4 = 4,
    chsUnknown5 = 5,
    chsDragDrop = 6,
    chsFullDrag = 7,
    chsFilerBar = 8,
    chsFlat = 9,
    chsCheckboxes = 10,
    chsNoSizing = 11,
    chsOverflow = 12,
};
using TColumnHeaderStyles = std::uint16_t;
constexpr TColumnHeaderStyles ColumnStyle(TColumnHeaderStyleBit bit) { return static_cast<TColumnHeaderStyles>(1u << bit); }

class TMyListView;

class TMyListColumn {
public:
    QString Caption;
    int Width = 50;
    int MinWidth = 0;  // 0: no limit
    int MaxWidth = 0;  // 0: no limit

    TUpDownDirection SortDirection() const { return sortDirection_; }
    void SetSortDirection(TUpDownDirection d) { Set(sortDirection_, d); }
    bool SplitButton() const { return splitButton_; }
    void SetSplitButton(bool on) { Set(splitButton_, on); }
    bool ShowCheckBox() const { return showCheckBox_; }
    void SetShowCheckBox(bool on) { Set(showCheckBox_, on); }
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { Set(checked_, on); }
    // The header may not resize a column held at one width.
    bool FixedWidth() const { return MinWidth > 0 && MinWidth == MaxWidth; }
    int Index() const { return index_; }

private:
    friend class TMyListColumns;
    template <typename T>
    void Set(T& field, T value);

    TMyListView* owner_ = nullptr;
    int index_ = 0;
    TUpDownDirection sortDirection_ = updNone;
    bool splitButton_ = false;
    bool showCheckBox_ = false;
    bool checked_ = false;
};

class TMyListColumns {
public:
    explicit TMyListColumns(TMyListView* owner) : owner_(owner) {}
    TMyListColumn* Add();
    TMyListColumn* Items(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    TMyListView* owner_;
    std::vector<std::unique_ptr<TMyListColumn>> items_;
};

class TMyListView : public QTreeWidget {
    Q_OBJECT

public:
    using TLVMyColumnClickEvent = std::function<void(TMyListView* sender, TMyListColumn* column)>;
    using TLVMyColumnRClickEvent = std::function<void(TMyListView* sender, TMyListColumn* column, QPoint point)>;
    using TLVMyColumnRectEvent = std::function<void(TMyListView* sender, TMyListColumn* column, QRect rect)>;

    static constexpr TColumnHeaderStyles kDefaultColumnStyles =
        ColumnStyle(chsButtons) | ColumnStyle(chsDragDrop) | ColumnStyle(chsFullDrag) | ColumnStyle(chsCheckboxes);

    explicit TMyListView(QWidget* parent = nullptr);
    ~TMyListView() override;

    TMyListColumns& Columns() { return columns_; }
    TColumnHeaderStyles ColumnStyles() const { return columnStyles_; }
    void SetColumnStyles(TColumnHeaderStyles styles);
    // Puts the column styles into the low 16 bits of the header's style.
    void UpdateColumnStyles();
    // The header's window style (high 16 bits its own).
    std::uint32_t HeaderStyle() const { return headerStyle_; }
    QHeaderView* GetHeaderHandle() const { return header(); }
    // Rebuilds the header from the columns (captions, widths, the marks).
    void ColumnsChanged();

    TLVMyColumnClickEvent OnColumnClick;
    TLVMyColumnRClickEvent OnColumnRightClick;
    TLVMyColumnClickEvent OnColumnDblClick;
    TLVMyColumnClickEvent OnColumnStateIconClick;
    TLVMyColumnRectEvent OnColumnSplitClick;

protected:
    virtual void DoOnColumnChange(TMyListColumn* column);
    virtual void DoOnColumnDblClick(TMyListColumn* column);
    virtual void DoOnColumnStateIconClick(TMyListColumn* column);
    virtual void DoOnColumnSplitButtonClick(TMyListColumn* column, QRect rect);

private:
    friend class MyListHeader;
    TMyListColumns columns_;
    TColumnHeaderStyles columnStyles_ = kDefaultColumnStyles;
    std::uint32_t headerStyle_ = 0;
};

template <typename T>
void TMyListColumn::Set(T& field, T value) {
    if (field == value) return;
    field = value;
    if (owner_) owner_->ColumnsChanged();
}

}  // namespace Vcl::Ixenctrls
