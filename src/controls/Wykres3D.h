#pragma once
// TWykres3D: the map chart on the main window's map tab. It shows the
// controller's collected petrol and gas maps, the multiplier curve, the RPM
// correction map and the three correction curves in seven views, lets the
// installer edit them, and analyses the maps into advice.
//
// The chart owns no controller data: it reads and edits the model's images
// in place and reports every change that must reach the controller through
// the owner command (TMapCommandEvent); the main window writes it through
// the model. GUI thread only (checked at the public entry points).
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/MapChartAnalysis.h"
#include "controls/MapChartProjection.h"
#include "controls/SliderBox.h"
#include "link/Closure.h"
#include "ui/VclColor.h"

class TSterownik;
class QTimer;
namespace platform {
class TimeSource;
}

enum TMapView : int { mvBars = 0, mvTimes = 1, mv2DMap = 2, mv3DMap = 3, mvTable = 4, mvCorrection = 5, mvObd = 6 };

enum TMapCommand : int {
    mcWriteSettings = 0,
    mcErasePetrolMap = 1,
    mcEraseGasMap = 2,
    mcWriteMultiplierTable = 3,
    mcWriteRpmCorrection1 = 4,
    mcSetAlgorithm = 8,
    mcEraseRpmCorrection = 10,
    mcStartCalibration = 11,
    mcCurveSelected = 12,
    mcWriteCurveTable = 13,
    mcFillMultiplier = 14,
    mcSetupApplied = 15,
    mcAdaptation = 16,
    mcEraseObdPetrolMaps = 17,
    mcEraseObdGasMaps = 18,
    mcWriteRpmCorrection2 = 20,
    mcCopyBank1To2 = 21,
    mcCopyBank2To1 = 22,
    mcWriteRpmCorrectionBoth = 23,
};

class TWykres3D;
// The owner's command handler: (chart, command, P1, P2); false when the owner did not carry the command out
// (it refused it, and told the installer so). An edit's table goes only after its setting bytes were taken.
using TMapCommandEvent = Closure<bool(TWykres3D* sender, int command, int p1, int p2)>;
// An edit refused because the controller cannot take it now.
using TMapEditRefusedEvent = Closure<void(TWykres3D* sender)>;

class TWykres3D : public QWidget {
public:
    // One entry of the button column.
    struct TSeries {
        enum Kind : int { Heading = 0, Push = 1, Option = 3, ColourLamp = 4, Erase = 5, BankCycler = 7, TableSwitch = 10 };
        int caption = -1;  // text slot
        Kind kind = Heading;
        int left = -1, top = -1, right = -1, bottom = -1;
        int textX = 0;
        unsigned viewMask = 0;
        bool state = false;
        int shown = 1;  // 0 hidden, 1 enabled, 2 shown disabled
        bool clickable = false;
        ui::TColor colour = ui::clBlack;
    };
    // Button numbers used by the logic.
    enum Button : int {
        bCalibration = 0, bSetup = 1, bAdaptation = 2, bAlgorithm = 3, bStandard = 4, bPro = 5, bCharts = 6,
        bPetrol = 7, bGas = 8, bThirdMap = 9, bBarChart = 10, bAccRpm = 14, bRpmCorrection = 15, bCopy = 16,
        bCopy12 = 17, bCopy21 = 18, bOthers = 19, bReducerTemp = 21, bGasTemp = 22, bGasPressure = 23,
        bView = 26, bTable = 27, bLambda = 28, bObd = 29, bBank = 30, bErase = 35, bErasePetrol = 36,
        bEraseGas = 37, bEraseCorrection = 38, kButtonCount = 39
    };
    static constexpr int kTextSlots = 61;

    explicit TWykres3D(QWidget* parent = nullptr);
    ~TWykres3D() override;

    // Set after construction, before the first paint.
    TSterownik* Model = nullptr;
    TMapCommandEvent OnCommand;

    void SetViewMode(int view);
    int ViewMode() const { return view_; }
    void SetBankCount(int count);
    void SetCurveSet(int count) { SetBankCount(count); }  // the main window's name
    void SetOverlayRows(int rows);
    void SetTablesHidden(bool hidden);
    void SetShowExtra(bool hidden) { SetTablesHidden(hidden); }  // the main window's name
    // Read-only while a settings file is shown: the views, selections, cursors
    // and the 3-D position still follow the installer, but no click, drag, key
    // or grid edit changes the model's images, and the buttons that act on the
    // controller are shown grey. The map analysis cleans copies then, so the
    // file's maps stay as saved.
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    // Off while the controller cannot take a write (the owner follows what the link carries): the chart looks
    // and acts as read-only, and an edit tried then leaves the model's images as they are and is refused
    // through OnEditRefused, which tells the installer, where the read-only chart only beeps.
    void SetWritable(bool on);
    bool Writable() const { return writable_; }
    // The curve pages (bit n: page n) the controller answered on this link, as the owner follows them: on its view
    // a curve whose page is not among them (another controller's, a fill, a read lost) looks and acts as read-only
    // as the whole chart does while not writable.
    void SetCurvePagesWritable(unsigned pages);
    // The page the selected correction curve is written to (0 gas pressure, 1 reducer, 2 gas temperature); -1 none.
    int SelectedCurvePage() const;
    TMapEditRefusedEvent OnEditRefused;
    // The colours at construction (petrol, gas, difference, grid and cursor).
    static constexpr ui::TColor kDefaultColorA = ui::Rgb(255, 0, 0);
    static constexpr ui::TColor kDefaultColorB = ui::Rgb(0, 0, 255);
    static constexpr ui::TColor kDefaultColorC = ui::Rgb(0, 166, 0);
    static constexpr ui::TColor kDefaultGridColor = ui::Rgb(160, 0, 0);
    // The RPM-correction mark's colour (the selection colour), kept in the options; nothing is drawn in it.
    static constexpr ui::TColor kDefaultRpmCorrectionMarkColor = ui::Rgb(0, 128, 0);
    void SetColorA(ui::TColor c);
    void SetColorB(ui::TColor c);
    void SetColorC(ui::TColor c);
    void SetGridColor(ui::TColor c);
    // Fills the texts from a language section by key (slot 14, 42, 43 fixed).
    template <class Lookup>
    void Translate(Lookup&& textOfKey) {
        for (int slot = 0; slot < kTextSlots; ++slot)
            if (const int key = TextKey(slot); key > 0) texts_[static_cast<std::size_t>(slot)] = textOfKey(key);
    }
    static int TextKey(int slot);  // 0: a fixed text
    const std::string& Text(int slot) const { return texts_[static_cast<std::size_t>(slot)]; }

    void Refresh();
    // The frame as the chart shows it, drawn onto another device of its size
    // (one that keeps what is drawn: the texts a test checks). The chart's own
    // frame and scene are left as they are.
    void DrawFrameOn(QPaintDevice& device);
    // The least size at which the view shown stands whole and readable: the
    // button column with its whole advice above the ERASE group, and the RPM
    // correction grid's cells at the grids' smallest text. Below it the maps
    // page scrolls the chart.
    QSize minimumSizeHint() const override { return minimum_; }
    void AnalyseMaps();
    // The model's TCurveTableHandler (a file upload's curve pages).
    bool InterpolateCurve(int curve, const std::uint8_t* settings, std::uint8_t* table);
    int ActiveCorrections() const;
    void SetDefaultCorrectionCurve();
    void ToggleOverlay();
    bool CellValuesShown() const { return cellValues_; }  // what ToggleOverlay switches
    // One live record (512 bytes) that the model has already decoded: moves
    // the cursors, fills the lambda history and the model's gas-pressure
    // arrays by RPM class.
    void FeedLiveFrame(const std::uint8_t* frame);

    // Editing.
    void HandleKey(int& key, Qt::KeyboardModifiers shift);
    void HandleKeyUp(Qt::KeyboardModifiers) {}
    bool CanFocusChart() const;
    void FocusChart();
    void CommitMultiplierCurve(int first, int count, bool force);
    void CommitCorrectionCurve(int firstPoint, int pointCount);
    void StepMultiplierPoint(int point, int delta);
    void StepCorrectionPoint(int point, int delta);
    void SetMultiplier(int value);
    void SetIdleMultiplier(int value);
    void StepIdleMultiplier(int delta) { SetIdleMultiplier(Setting(56) + delta); }
    void SelectCorrectionCurve(int curve);
    void EraseFirstMap();
    void EraseSecondMap();
    void EraseCorrection();
    void SetAlgorithm(int algorithm);
    void ApplySetup();
    void RequestAdaptation();
    void ClickButton(int index);
    // The RPM correction grid (view 5): selection in grid cells, columns 1..20
    // (RPM) and rows 1..25 (row 1 the highest load), and its edit keys
    // (Ctrl/Alt + Up/Down, Delete), which change the map of the bank shown.
    void SelectCells(int left, int top, int bottom, int right);
    bool EditRpmCorrection(int key, Qt::KeyboardModifiers shift);

    // State read by the main window and tests.
    const TSeries& Series(int index) const { return series_[static_cast<std::size_t>(index)]; }
    int SelectedMultiplierPoint() const { return selectedMultiplier_; }
    int SelectedCorrectionPoint() const { return selectedCorrection_; }
    int CorrectionBase() const { return correctionBase_; }
    int RpmBankShown() const { return rpmBank_; }
    int TableMode() const { return tableMode_; }
    int ObdBankDisplay() const { return obdBank_; }
    int TimeRange() const { return timeRange_; }
    const mapchart::MapAnalysis& Analysis() const { return analysis_; }
    const QImage& Frame() const { return frame_; }
    // Puts the 3-D view at a tilt and turn (0..100) at once, without the animation.
    void SetRotation(int tilt, int turn);
    // Renders the scene and paints the frame now (what a paint event shows);
    // PaintFrame keeps the scene unless what it shows changed.
    void Render();
    void PaintFrame();
    struct Layout {
        int plotLeft = 143, baseline = 0, plotHeight = 0, plotWidth = 0;
        int gridLeft = 118, gridBottom = 0, cellWidth = 0, cellHeight = 0;
        int strip = 0;
        mapchart::Projection projection;
    };
    const Layout& CurrentLayout() const { return layout_; }
    struct GridSelection {
        int left = 1, top = 1, right = 1, bottom = 1;
    };
    const GridSelection& RpmSelection() const { return rpmSelection_; }
    // The two sliders of the PRO algorithm as last drawn.
    const Vcl::Ixenctrls::SliderBox& MultiplierSlider() const { return multiplierSlider_; }
    const Vcl::Ixenctrls::SliderBox& IdleSlider() const { return idleSlider_; }
    // Where the sliders sit: 0 both sides of the plot, 1 stacked right, 2 inside the plot.
    void SetSliderLayout(int mode) { sliderLayout_ = mode >= 0 && mode <= 2 ? mode : 0; }
    struct OperatingPoint {
        int rpmPosition = 0;  // 0..256, 25 RPM a step
        int load = 0;         // 0..100
        int time = 0;         // 0..time range, 0.1 ms
        int curveX = 0;       // 0..256, x of the correction curve shown
        int reducerTemperature = mapchart::kNoReducerTemperature;
    };
    OperatingPoint CurrentPoint() const { return {rpmPosition_, load_, time_, curveX_, reducerTemperature_}; }

    // Following the controller's own map cell on the RPM correction grid.
    void OnDblClickChart();
    void ToggleCursorFollow();
    bool CursorFollow() const { return cursorFollow_; }
    // Moves the grid selection to the followed live cell (the main window's
    // space key on the Correction page).
    void SyncGridCursor();
    struct GridCursor {
        int column = -1, row = -1, rowShown = -1;  // map column/row; -1 none yet
    };
    const GridCursor& LiveGridCursor() const { return gridCursor_; }
    int SliderLayout() const { return sliderLayout_; }
    // Where the 3-D view is turning to (0..100 each).
    int TiltTarget() const { return tiltTarget_; }
    int TurnTarget() const { return turnTarget_; }
    // The 3-D view still turns, a step a tick, towards its aim.
    bool Turning() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildColumn();
    void ApplyButtonRules();
    bool ButtonVisible(int index) const;
    std::string ButtonCaption(int index) const;
    // True unless the owner did not carry the command out.
    bool Notify(int command, int p1, int p2);
    // A table an edit rebuilt that the owner did not take: back as it was before the edit (what the controller
    // holds), and shown so.
    void PutTableBack(std::span<std::uint8_t, 256> table, const std::array<std::uint8_t, 256>& before);
    int Setting(int id) const;
    void SetSetting(int id, int value);
    mapchart::SettingsImage Settings();
    bool Pro() const { return Setting(63) == 1; }
    bool SecondBank() const { return Setting(118) & 0x40; }
    // The controller's option or the administration window's override.
    bool IdleSliderAvailable() const;
    bool CorrectionCurveShown() const;
    int SelectedCurveButton() const;
    bool MultiplierView() const;
    // A button that writes, erases or starts something on the controller (refused while read-only).
    static bool ActsOnController(int button);
    // A key that would edit in the current view (refused while read-only).
    bool EditingKey(int key, Qt::KeyboardModifiers shift) const;
    void MouseDownAt(Qt::MouseButton button, int x, int y);
    void AimRotation(int x, int y);
    QPoint RpmGridCellAt(int x, int y) const;
    void CurveKey(int key);
    void MultiplierKey(int key);
    void Beep();
    void ComputeLayout();
    void AnimationTick();

    // Drawing (Wykres3DDrawing.cpp).
    void DrawColumn(QPainter& p);
    void DrawButtonFace(QPainter& p, const QRect& r);
    void DrawTimePlot(QPainter& p);
    void DrawMultiplierCurve2D(QPainter& p);
    void SettleMultiplierSelection();
    void DrawDeviationBars(QPainter& p, double classes);
    void DrawTimeScatter(QPainter& p);
    void DrawMapTableValues(QPainter& p);
    void DrawCorrectionCurve(QPainter& p);
    void Draw3D(QPainter& p);
    void DrawStatusGrid(QPainter& p, bool obd);
    void DrawCursors(QPainter& p);
    void DrawLambdaStrip(QPainter& p);
    void DrawRpmGrid(QPainter& p);
    void LayoutSliders(int type);
    void DrawSlider(QPainter& p, const Vcl::Ixenctrls::SliderBox& box, bool multiplier);
    QRect RpmGridRect() const;
    void SetOperatingPoint();

    // Axes, labels, the 3-D box and the overlays over the views
    // (Wykres3DAxes.cpp, Wykres3DOverlays.cpp).
    void DrawTimeAxes(QPainter& p);
    void DrawTimeAxisTexts(QPainter& p);
    void DrawCorrectionAxes(QPainter& p, int curve);
    void Draw3DWalls(QPainter& p);
    void Draw3DAxes(QPainter& p);
    void Draw3DBox(QPainter& p);
    void DrawGridHeadings(QPainter& p, bool obd);
    QRect HeadingCell(int column, int row) const;
    void DrawHeadingCell(QPainter& p, int column, int row);
    void DrawHeadingText(QPainter& p, int column, int row, const QString& text);
    // The headings' font: from the cell's size, never below a readable size.
    int HeadingPoints() const;
    static constexpr int kHeadingMinPoints = 7;  // a 9-pixel line on a 96 dpi screen
    // The RPM correction grid's values and headings: an 8-pixel em on a 96 dpi screen.
    static constexpr int kCellMinPoints = 6;
    QSize RpmGridNeed() const;
    void UpdateMinimum();
    // A heading's text stands this far inside its cell's left and right edges.
    static constexpr int kHeadingTextLeft = 4;
    static constexpr int kHeadingTextRight = 2;
    // The widest label of a time plot's left scale (the load's 100 %; times and pressures are shorter).
    static constexpr const char* kWidestLeftScaleLabel = "100";
    int CellFontSize() const;
    int BlockFontSize(bool obd) const;
    void DrawIdleMarker(QPainter& p, double classes);
    void DrawCollectingStatus(QPainter& p, double classes);
    void DrawEnvelope(QPainter& p, int map, bool threeD);
    void DrawSmoothLine(QPainter& p, const std::vector<QPointF>& points, int penWidth, Qt::PenStyle style, int degree);
    void DrawMultiplierCurve3D(QPainter& p);
    void DrawCurvePoints(QPainter& p, const std::vector<QPoint>& line, const std::vector<int>& index);
    void DrawPointLabel(QPainter& p, QPoint at, const QString& first, const QString& second);
    void DrawObdValues(QPainter& p);
    void DrawAdviceBox(QPainter& p);
    void DrawAdaptationText(QPainter& p);
    void Draw3DCursor(QPainter& p);
    QPoint At3D(double t, double l, double r) const;
    // The multiplier curve's points as last drawn (2-D or 3-D), with the
    // curve point each one shows: what a click on the curve selects.
    std::vector<QPoint> multiplierPicks_;
    std::vector<int> multiplierPickIndex_;
    int columnNeed_ = 0;  // the height the button column and its advice take
    QSize minimum_;
    int adviceTop_ = 0;  // the bottom of the column's next free button slot above ERASE
    // The advice box as last drawn and its text, shown as the hint while the
    // mouse rests over the box (empty rectangle: no box).
    QRect adviceRect_;
    QString adviceHint_;
    bool event(QEvent* e) override;

    int view_ = mvBars;
    int tilt_ = 0, turn_ = 90, tiltTarget_ = 100, turnTarget_ = 25;
    std::array<int, 7> lampPairs_{0, 0, 0, 1, 3, 0, 3};
    int timeRange_ = 200;
    int overlayRows_ = 2;
    int bankCount_ = 0;
    bool tablesHidden_ = false;
    bool readOnly_ = false;
    bool writable_ = true;
    unsigned curvePagesWritable_ = 7;
    // The correction curve shown, its page not writable.
    bool CurvePageLocked() const;
    // Nothing changes the model's images: a file shown, a controller the link cannot reach, or a curve whose page
    // the controller did not answer on this link.
    bool Locked() const { return readOnly_ || !writable_ || CurvePageLocked(); }
    // An edit the locked chart does not take: told through OnEditRefused while the controller cannot be
    // reached, a beep while a file shows.
    void RefuseEdit();
    std::vector<TSeries> series_;
    std::array<std::string, kTextSlots> texts_;
    ui::TColor colourA_[3]{}, colourB_[3]{}, colourC_[3]{};
    ui::TColor gridColour_ = kDefaultGridColor;
    int selectedMultiplier_ = 0;
    int selectedCorrection_ = 0;
    int correctionBase_ = 0;
    int rpmBank_ = 1;
    int tableMode_ = 1;
    int obdBank_ = 0;
    bool cellValues_ = false;
    bool hasFocus_ = false;
    int reducerTemperature_ = mapchart::kNoReducerTemperature;
    // Operating point and the live history (Wykres3DLive.cpp).
    int rpmPosition_ = 0, load_ = 0, time_ = 0, curveX_ = 0;
    bool pointDrawn_ = false;
    static constexpr int kLambdaSamples = 1024;
    std::array<std::array<std::uint8_t, kLambdaSamples>, 2> lambda_{};
    int lambdaPosition_ = 0;
    std::array<std::uint8_t, 512> frameCopy_{};
    mapchart::MapAnalysis analysis_;
    Vcl::Ixenctrls::SliderBox multiplierSlider_, idleSlider_;
    Layout layout_;
    GridSelection rpmSelection_;
    // The grid's selection as made: the anchor stays, the other corner moves
    // with Shift + arrows (Wykres3DEditing.cpp).
    QPoint gridAnchor_{1, 1}, gridCorner_{1, 1};
    bool NavigateRpmGrid(int key, Qt::KeyboardModifiers shift);
    int sliderLayout_ = 0;
    int dragAnchorC_ = -1, dragAnchorR_ = -1;
    QImage frame_;
    QTimer* animation_ = nullptr;
    bool painting_ = false;

    // Scene cache, live overlays, focus and the slow timer (Wykres3DFrame.cpp,
    // Wykres3DFocus.cpp, Wykres3DLive.cpp): Render draws everything that
    // changes with the view, layout or data into scene_; PaintFrame lays the
    // live cursors and the lambda strip over a copy of it.
    void RebuildScene();
    void DrawScene();
    void PaintScene(QPainter& p);
    void ComposeFrame();
    void PaintOverlays(QPainter& p);
    void DrawViews(QPainter& p);
    void RepairBeforeDrawing();
    bool BarPlotShown() const;
    // What the scene was drawn from besides the chart's own state: a change
    // made elsewhere draws it again.
    struct SceneInputs {
        std::array<std::uint8_t, 256> settings{};
        int obdSource = 0;
        bool fileView = false;
        bool lambdaModel = false;
        int chartOptions = 0;
        bool operator==(const SceneInputs&) const = default;
    };
    SceneInputs CurrentSceneInputs() const;
    SceneInputs sceneInputs_;
    void DrawGridCursor(QPainter& p);
    void PaintLambdaStripOnly();
    QRect LambdaStripRect() const;
    void EnsureFocusEdit();
    bool KeysAccepted() const;
    void StartSlowTimer();
    void StopSlowTimer();
    void SlowTick();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QImage scene_;
    QPointer<QWidget> focusEdit_;
    bool cursorFollow_ = false;
    GridCursor gridCursor_;
    QPoint lastMouse_;
    platform::TimeSource* timeSource_ = nullptr;
    std::uint64_t slowTimer_ = 0;
    int slowTicks_ = 0;
    int framesComposed_ = 0;
    bool frameFresh_ = false;  // composed since the last paint event
    int analysedTemperature_ = mapchart::kNoReducerTemperature;
    bool analysedAdaptation_ = false;
};
