#pragma once
// The live readings of the main window in its two places: the side column
// (the injection-time items above the readings box) and the bottom readings
// panel (an injection-time grid with injector check boxes and a readings
// grid). Both are filled from one readings list and refreshed on every live
// frame. The main window owns one and places its widgets; what reaches beyond
// the readings (gauge windows, plot-line settings, injector switch-off, trace
// colours, OBD value texts) goes through the hooks. GUI thread only.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaPB.h"
#include "pages/LiveValueTexts.h"
#include "pages/ReadingNames.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class TAfr;
class TModulJezyka;
class TSterownik;

struct TReadingsPanelHooks {
    // Opens or closes the gauge window of a reading.
    std::function<void(int id)> ToggleGauge;
    // The permanent switch-off of a gas injector 0..7; true when it was switched.
    std::function<bool(int injectorIndex)> ToggleInjectorSwitchOff;
    // The plot-line settings of a reading's trace.
    std::function<void(int id)> OpenPlotLineSettings;
    // The colour (red in the low byte) of a reading's trace in the main oscilloscope, nothing when it has none.
    std::function<std::optional<std::uint32_t>(int id)> TraceColour;
    // The text of OBD PID pid while OBD values flow, nothing otherwise ("-" is shown).
    std::function<std::optional<std::string>(int pid, bool withUnit)> ObdValueText;
    // The unit of OBD PID pid's values.
    std::function<std::string(int pid)> ObdUnitText;
};

// One cell of a bottom-panel row: colour mark, name, value and, in the
// readings grid, the value's unit (the injection grid's header names its unit).
struct TReadingCell {
    QFrame* mark = nullptr;
    QLabel* name = nullptr;
    QLabel* value = nullptr;
    QLabel* unit = nullptr;
    int id = 0;
};

// One row of a bottom-panel grid: one cell (readings) or a petrol and a gas cell and an injector check box.
struct TReadingRow {
    QWidget* row = nullptr;
    std::vector<TReadingCell> cells;
    QCheckBox* check = nullptr;
};

// A controller reading nobody can trust: the link is being set up, firmware is
// written, or the link ended.
inline constexpr const char* kNotLive = "-";

class TReadingsPanel : public QObject {
public:
    using TKontrolkaPB = Vcl::Ixenctrls::TKontrolkaPB;
    using TKontrolkaCW = Vcl::Ixenctrls::TKontrolkaCW;

    // The rows of the bottom panel's grids.
    static constexpr int kInjectionRows = 8;
    static constexpr int kReadingRows = 16;

    TReadingsPanel(TSterownik& model, TModulJezyka& language, const TAfr& afr);
    ~TReadingsPanel() override;
    TReadingsPanel(const TReadingsPanel&) = delete;
    TReadingsPanel& operator=(const TReadingsPanel&) = delete;

    // The side column (injection-time panel over the readings box, scrolling
    // where its items at their smallest do not fit) and the bottom panel, both
    // without a parent until the window places them.
    QWidget* SideColumn() const;
    QWidget* BottomPanel() const { return pnlReadings_; }

    // The twelve fixed readings and the eight injection-time items.
    void CreateFixedItems();
    TKontrolkaPB* CreateReadingItem(int id, QWidget* parent);
    // Removes the reading item of that id (an OBD PID's reading when its PID is no longer read).
    void RemoveReadingItem(int id);
    TKontrolkaCW* CreateInjectionTimeItem(int petrolId, int gasId, QWidget* parent, int cylinder);

    const TReadingNames& Names() const { return names_; }
    // The unit shown beside a reading's value in the bottom panel (none for OBD PID 268, shown bare).
    std::string GetReadingUnitText(int id) const;

    // Every live frame: the values of every item and of the bottom panel.
    // Every live frame: the readings' values, live again after ShowNotLive.
    void RefreshReadings();
    // New OBD values: only the OBD readings' values; the bottom panel only
    // while it shows one (the controller's readings follow the live frame).
    void RefreshObdReadings();
    // The link ended: "-" in every controller reading of both panels until the next live frame.
    void ShowNotLive();
    // After a unit, AFR, pressure-mode or language change: names and values.
    void RefreshParameterCaptions();
    // The controller's readings shown as a connection with the controller shows them, or all hidden (only an
    // OBD module answers); the OBD readings stay. Both panels follow.
    void UpdateReadingsVisibility(bool show);
    // The lambda-1 reading exactly while the controller has that sensor (restacked when it comes back).
    void ShowLambda1Reading(bool present);
    // The item and bar size, the caption's room as wide as the column gives it: the readings stacked in the box
    // share the box's height the layout pass gave it; before a pass gave one, the column's rows (the injection
    // rows its mode shows and the readings) share its whole height.
    void ComputeReadingItemSize();
    // The layout pass's height for the readings box; the items follow it (the box itself takes what the
    // injection panel leaves of the column).
    void SetReadingsBoxHeight(int height);
    int InjectionHeaderHeight() const;
    // That size, every item's font and bar following it, and the injection panel's height for its mode.
    void FitSideColumn();
    void StackReadingItems();
    void SetReadingBarsHeight(bool show);

    // Injection-panel mode 0 all rows, 1 one row, 2 header only (option "40").
    int InjectionPanelMode() const { return mode_; }
    void SetInjectionPanelMode(int mode);
    void AdjustInjectionPanelHeight();
    // The hide and show buttons; each returns the new mode for the window to store.
    int FoldInjectionRows();
    int UnfoldInjectionRows();

    void ShowReadingsPanel(bool show);
    bool ReadingsPanelShown() const;
    void LayoutReadingsPanel(bool valuesOnly);
    // The bottom panel's height: what its shown rows need, from the height of the column it stands in.
    void FitBottomPanel();
    // The injector check boxes of both panels, which send the gas channel mask to the controller: on while the
    // window's busy locks and the calibration leave them to the installer (on) and the link carries a write to
    // the controller. WriteReach applies the second again when what the link carries changes.
    void EnableInjectorCheckBoxes(bool on);
    void WriteReach();
    // The gas captions bold red while the injectors are heated; false when unchanged.
    bool ShowInjectorHeating(bool on);
    // Fits the fonts of a bottom-panel row to its cells.
    void FitRowFonts(const TReadingRow& row);
    // The alarm (switched-off) state of cylinder's item.
    void SetInjectorAlarm(int injectorIndex, bool off);
    // The side column's check boxes (gas channel mask) and switched-off marks
    // as the controller has them, without a click; the layout is the caller's.
    void LoadInjectionItems();
    TKontrolkaCW* InjectionItem(int cylinder) const;

    const std::vector<TKontrolkaPB*>& Readings() const { return readings_; }
    const std::vector<TKontrolkaCW*>& InjectionItems() const { return injectionItems_; }
    const std::vector<TReadingRow>& InjectionRows() const { return gridInjection_; }
    const std::vector<TReadingRow>& ReadingRows() const { return gridReadings_; }
    int ItemHeight() const { return itemHeight_; }
    int BarSize() const { return barSize_; }
    QWidget* ReadingsBox() const { return sboxParametryBiezace_; }
    QWidget* InjectionPanel() const { return pnlCzasWtrysku_; }
    QPushButton* FoldButton() const { return btnSchowajWtr_; }
    QPushButton* UnfoldButton() const { return btnPokazWtr_; }

    TReadingsPanelHooks Hooks;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSideColumn();
    // Whether the connected controller has a controller reading: the injection times of its channels, the
    // readings of its model.
    bool ShownWithController(int id);
    // The readings stacked in the side column's box.
    int StackedReadings() const;
    void BuildBottomPanel();
    TReadingRow MakeRow(QWidget* grid, int cells, bool withCheck, bool withUnit);
    void BuildReadingsPanel(std::vector<TReadingRow>& grid, bool injection, bool valuesOnly);
    // A bottom-panel cell's value: the reading's text without its unit.
    QString ReadingValueText(int id);
    void FillCell(TReadingCell& cell, int id, bool valuesOnly);
    void ConnectItem(TKontrolkaPB* item);
    void applyInjectorCheckBoxes();
    // A check box clicked: injector 0..7 on gas or off it; a change the link cannot carry is refused over the
    // box's window, both panels showing the controller's mask again.
    void switchInjectorChannel(QCheckBox& box, int injector, bool on);
    int IdOfCell(const QObject* label) const;

    TSterownik& model_;
    TModulJezyka& language_;
    const TAfr& afr_;
    TLiveValueTexts liveTexts_{afr_};
    TReadingNames names_;
    std::vector<TKontrolkaPB*> readings_;
    std::vector<TKontrolkaCW*> injectionItems_;
    bool live_ = true;  // false from the link's end to the next live frame
    std::vector<TReadingRow> gridInjection_, gridReadings_;
    QScrollArea* sideArea_ = nullptr;  // holds sideColumn_
    QWidget* sideColumn_ = nullptr;
    QWidget* pnlCzasWtrysku_ = nullptr;
    QWidget* pnlCzasWtryskuNaglowek_ = nullptr;
    QWidget* sboxParametryBiezace_ = nullptr;
    QPushButton* btnSchowajWtr_ = nullptr;
    QPushButton* btnPokazWtr_ = nullptr;
    QWidget* pnlReadings_ = nullptr;
    QLabel* injectHeader_ = nullptr;  // pnlReadingsInjectHeader, over GridPanel26
    QWidget* gridPanel26_ = nullptr;
    QWidget* gridPanel28_ = nullptr;
    const QObject* pressedName_ = nullptr;
    int itemHeight_ = 20;
    int barSize_ = 17;
    int fontsBarSize_ = 0;  // the bar size the items' fonts were last set for
    int newItemHeight_ = 19;
    int boxHeight_ = 0;  // the layout pass's readings box; none yet
    int mode_ = 0;
    bool checkBoxesOn_ = true;  // what the locks and the calibration leave to the installer
    bool heating_ = false;
    bool barsShown_ = false;
};
