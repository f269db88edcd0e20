#pragma once
// The oscilloscope tab: the main oscilloscope view on its panel with the tool
// bar, the traces the identification selects and their looks kept in the
// options, recording of live frames, pause, zoom and clear, the oscilloscope
// files, the values under the cursor of a recording, and the detached
// window the panel moves into. The page owns its widgets and reaches the
// window only through its hooks. GUI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/ScopeTraceSet.h"
#include "shell/Page.h"

class QToolButton;
class QVBoxLayout;
class QWidget;
class TAfr;
class TFrmOscyloskop;
class TFrmUstawieniaWykresu;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TScope;
class TSterownik;
struct TScopeCursorReport;
struct wykres;

struct TScopePageHooks {
    // Controller firmware is written or the firmware-update lock holds.
    std::function<bool()> FirmwareBusy;
    // The window shows a file (its records are the loaded recording).
    std::function<bool()> FileView;
    // A Yes/No question with the product caption over owner (null: the window); true for Yes.
    std::function<bool(const std::string& text, QWidget* owner)> Ask;
    // The connecting lock holds (the plot-line settings are refused).
    std::function<bool()> ConnectingLock;
    // The colour dialog with a start colour (red in the low byte); nothing when cancelled.
    std::function<std::optional<std::uint32_t>(std::uint32_t initial)> ChooseColour;
    // The reading items of a reading repaint their bars (the trace's colour and visibility).
    std::function<void(int id)> RepaintReadingBar;
    // Shows a window with the window's rules for auxiliary windows.
    std::function<void(QWidget& window)> ShowAuxiliary;
    // The oscilloscope tab shown and activated (the panel is back on it).
    std::function<void()> ShowScopeTab;
    // The tab's visibility in the page control.
    std::function<void(bool visible)> SetScopeTabVisible;
    // The reading bars beside the oscilloscope, and whether they are shown.
    std::function<void(bool show)> SetReadingBarsHeight;
    std::function<bool()> ReadingBarsShown;
    // The readings' captions after the traces changed, and their layout.
    std::function<void()> RefreshParameterCaptions;
    std::function<void()> LayoutReadingsPanel;
    // A recorded value shown on its reading item; the recorded ignition (1 off, 2 on) and work mode (1-4).
    std::function<void(int id, const std::string& text)> ShowRecordedValue;
    // The gas level window, while it shows: the recorded level text and LED state (-1 to 4).
    std::function<void(const std::string& text)> ShowRecordedLevelText;
    std::function<void(int state)> ShowRecordedLevelLeds;
    std::function<void(int ignition)> ShowRecordedIgnitionState;  // shown, not logged
    std::function<void(int mode)> ShowWorkMode;
    // A refusal or failure told with the product caption.
    std::function<void(const std::string& text)> Warn;
    // The data folder (where pictures are saved).
    std::function<std::string()> DataFolder;
    // The record under the cursor of a recording, by index and size (the map chart's operating point follows it).
    std::function<void(int index, int size)> RecordUnderCursor;
    // The problem report: the recording saved for it, its window to follow.
    std::function<void()> SendReport;
};

class TScopePage : public TPage {
public:
    TScopePage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options,
               const TAfr& afr);
    ~TScopePage() override;
    TScopePage(const TScopePage&) = delete;
    TScopePage& operator=(const TScopePage&) = delete;

    // The panel with the tool bar and the view on the tab's sheet; the detached window.
    void Build(QWidget& sheet);

    TScope& Scope() { return *scope_; }
    const TScope& Scope() const { return *scope_; }
    TFrmOscyloskop& Window() { return *detached_; }

    // The calibration page's oscilloscope, made on its panel (the page places it): the calibration
    // traces in their default looks, recording every live frame, drawn while the page shows.
    TScope& BuildCalibrationView(QWidget& panel);
    TScope* CalibrationView() { return calibrationView_.scope; }

    // The traces the identification selects; live (fromFile false) starts recording in both views.
    void SetupScopeChannels(int layoutWord, bool fromFile);
    void SetupCalibrationScopeChannels(int layoutWord);
    // After connecting: set up live unless a view already records this controller's traces.
    void SetupScopeChannelsForLink(int layoutWord);
    // A plain trace (the OBD fuel trims); nothing when the view has its id.
    void AddScopeChannel(const pages::TTraceSpec& trace);
    void AddObdScopeChannels();
    // The main view's fuel-trim traces: hidden without an OBD source that fills them; shown again,
    // as the installer left them, when a source reads them.
    void ShowFuelTrimTraces(bool visible);
    // The gas pressure trace drawn as absolute pressure (plus the manifold pressure) or differential.
    void CombinePressureTraces(bool absolute);
    // The recording of a loaded oscilloscope file, with the identification's record size and period.
    void LoadScopeRecording();
    // A file without a recording was opened: neither view keeps the traces (nor the calibration view
    // the samples) of the controller shown before; the next link sets them up again.
    void ClearViews();
    // The lambda-1 trace of both views: shown while the controller has that sensor and the installer
    // has not hidden it.
    void ShowLambda1Trace(bool present);
    // One live frame (the record) to both views; each drawn while it shows (the main one also
    // in the detached window).
    void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length);
    bool RecordingVisible() const;

    // The recording in time order as a file stores it: the loaded one whole, a live one oldest first.
    std::vector<std::uint8_t> Recording() const;
    double RecordedSeconds() const;

    // Tool bar.
    void PauseScope();   // the link closed
    void ResumeScope();  // a controller identified again: a paused view runs on
    void spdbtnScopePauseClick();
    void SetScopePauseGlyph(bool paused);
    void spdbtnScopeKasujPrzebiegiClick();
    void spdbtnScopeMiejsceZeroweClick();
    void spdbtnScopeWszystkieLiniaClick();
    void spdbtnScopeAutoRozmieszenieClick();
    void spdbtnScopeReczneRozmieszczenieClick();
    void spdbtnScopeZoomOutClick();
    void spdbtnScopeZoomInClick();
    void menuZapiszOscyloskopClick();
    void menuOdczytajOscyloskopClick();
    void RestoreAllPlotLineDefaults();
    // The plot-line settings window of a reading's trace (the same id again closes it), its changes on the
    // selected trace (kind 1 Y position, 2 gain, 3 colour, 4 visible), and its defaults button.
    void ShowPlotLineSettings(int id);
    void OnPlotLineSettingChange(int kind, int value);
    void RestorePlotLineDefaults();
    TFrmUstawieniaWykresu& PlotLineWindow() { return *plotLine_; }
    int SelectedTrace() const { return selected_; }
    // The recording as CSV, and the view as a picture (BMP, JPEG or PNG by the name's extension).
    void spdbtnScopeExportCSVClick();
    void spdbtnScopeZapiszObrazClick();
    int ExportRecordCount() const;
    void SaveParameterDisplaySettings();

    // The trace colour of a reading (red in the low byte); false when the view has no such trace.
    bool TraceColour(int id, std::uint32_t& colour) const;

    // The values of the record under the cursor of a recording.
    void ScopeValueText(const TScopeCursorReport& report);
    // The record a recording's cursor points at, checked against the records there are.
    const std::uint8_t* RecordAt(int index, int size) const;

    // The detached window.
    void Oscyloskopwnowymoknie1Click();
    void DockScope();
    bool Detached() const;

    void Translate() override;
    // The oscilloscope shown: the main view takes the keys. The pages that keep the plot-line window
    // are the oscilloscope and those of their own activation (information, maps, switch panel);
    // any other closes it.
    void Activate(TPageId shown) override;

    TScopePageHooks Hooks;

private:
    // The option of the trace layout: 0 manual (the only one that takes a trace's Y position), 1 automatic, 2 one band.
    static constexpr const char* kLayoutOption = "25";

    // A view with its traces as specified, in its order, and the blocks their offsets were placed for.
    struct TTraceView {
        TScope* scope = nullptr;
        std::vector<pages::TTraceSpec> specs;
        pages::TRecordBlocks blocks = pages::DefaultBlocks();
        bool storedLooks = false;  // the main view's looks are kept in the options
    };
    // A view's trace of a spec, with its look (defaults, the stored look on the main view).
    void addTrace(TTraceView& view, const pages::TTraceSpec& spec);
    void nameTrace(wykres& trace) const;
    void setupTraces(TTraceView& view, const std::vector<pages::TTraceSpec>& specs);
    static bool recordsTraces(const TTraceView& view, const std::vector<pages::TTraceSpec>& wanted);
    pages::TScopeControllerFacts controllerFacts(int layoutWord) const;
    void startRecording(TScope& view) const;
    // Places every trace's offset for the blocks of a record when they moved.
    void placeTraces(TTraceView& view, const std::uint8_t* record, std::size_t size);
    void feed(TTraceView& view, const std::uint8_t* frame, std::int32_t length, bool draw);
    bool lambdaTraceVisible(int id, bool visible);
    void setLayoutOption(int layout);
    wykres* selectedTrace();
    void applyDefaultLook(wykres& trace);
    // The window's fields from a trace, the change callback detached meanwhile.
    void fillPlotLineWindow(const wykres& trace);
    QToolButton* toolButton(const char* name, std::int32_t tag, std::function<void()> click);
    bool busy() const;
    bool fileView() const { return Hooks.FileView && Hooks.FileView(); }

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TOpcjeProgramuRejestr& options_;
    const TAfr& afr_;
    QWidget* sheet_ = nullptr;
    QVBoxLayout* dock_ = nullptr;  // the sheet's scrolled column, where the panel stands while not in its own window
    QWidget* panel_ = nullptr;     // pnlOscyloskop
    TScope* scope_ = nullptr;
    QToolButton* pause_ = nullptr;
    // The buttons whose captions follow the language, with their keys in section 6.
    std::vector<std::pair<QToolButton*, std::string>> captions_;
    QToolButton* zeroLine_ = nullptr;
    std::unique_ptr<TFrmOscyloskop> detached_;
    std::unique_ptr<TFrmUstawieniaWykresu> plotLine_;
    int selected_ = 0;  // ParametrWykresuWybrany: the trace the plot-line window shows
    TTraceView mainView_;  // its scope is scope_
    TTraceView calibrationView_;
    bool lambda1Visible_ = true;  // SladParametru7Widoczny
};
