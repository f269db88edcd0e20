#pragma once
// TScope: the oscilloscope view of live values. It keeps every live frame as
// one record in its record store (TScopeRecordStore, 10 MiB inside the
// object: recording allocates nothing), draws the chosen traces decoded from
// the records over time, with zoom, scrolling, two markers, a measuring
// cursor, keys and picture export. The main window owns two.
//
// The store lives inside the object: create the view with new (it is a
// widget with an owner). GUI thread only.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/ScopeRecordStore.h"
#include "controls/ScopeText.h"
#include "controls/ScopeTraceLines.h"
#include "ui/VclColor.h"

class QLineEdit;
class QPaintDevice;
class QPainter;
class TAfr;

enum class TScopeLayout { Manual = 0, Automatic = 1, AllInOne = 2 };
// Which lambda trace shows an air-fuel ratio: none, the first or the second.
enum class TAfrMode { Off = 0, FirstTrace = 1, SecondTrace = 2 };

// What the cursor report tells of one trace at the cursor.
// The record's own fields come from the record at the cursor.
struct TScopeCursorReport : TScopeRecordStatus {
    int traceId = 0;
    double value = 0;       // (decoded + raw offset) x display factor, before unit conversion
    bool stateFlag = false;  // of the last state-band decoding
};

struct TScopeTraceStyle {
    int gain = 1;
    ui::TColor colour = ui::clWhite;
    int verticalPosition = 0;
    bool visible = false;
};

class TScope : public QWidget {
public:
    static constexpr std::size_t kStoreSize = TScopeRecordStore::kStoreSize;

    using TCursorReport = std::function<void(const TScopeCursorReport&)>;
    using TRecordReport = std::function<void(int recordIndex, int recordSize)>;

    explicit TScope(QWidget* parent = nullptr);
    ~TScope() override;

    // Recording.
    void StartRecording(TSamplePeriodMs period, TRecordSize size);
    void StartRecording(TRecordSize size, TSamplePeriodMs period) { StartRecording(period, size); }
    void AddSample(const std::uint8_t* record, bool redraw);
    void ClearSamples();
    // False (and a message box) for a block over the store's size.
    bool LoadData(std::span<const std::uint8_t> block);
    double GetDuration() const;

    // Traces.
    void AddTrace(const wykres& trace);
    void ClearTraces();
    wykres* FindTrace(int id);
    TScopeTraceStyle GetTraceStyle(int id) const;
    std::vector<wykres>& Traces() { return traces_; }
    void SetLambdaTraceInfo(int id1, int id2, double scale, const std::string& name1, const std::string& name2);
    // The AFR choice holds for the traces present and for those added later (a new trace set).
    void SetAfrTraces(int id1, int id2, TAfrMode mode, double p1, double p2);
    void SetCombinedTraces(int id1, int id2, bool enabled);
    void SetAfr(const TAfr* afr) { afr_ = afr; }

    // The value of trace t in record k: plain (height 0) or its deflection in
    // pixels for a band of that height. 0 outside the stored records.
    long double DecodeSample(int traceIndex, int recordIndex, int height);

    // Display.
    void Redraw();
    // The picture as Redraw draws it, onto another device of the scope's size
    // (one that keeps what is drawn: the texts a test checks).
    void DrawPictureOn(QPaintDevice& device);
    void Refresh() { Redraw(); }
    void KeyCommand(int key, Qt::KeyboardModifiers shift);
    void KeyCommand(QObject* sender, int key, Qt::KeyboardModifiers shift);
    void SetLayoutManual();
    void SetLayoutAuto();
    void SetLayoutAllInOne();
    TScopeLayout Layout() const { return layout_; }
    void SetShowTimeSpan(bool on);
    void SetZeroLines(bool on) { zeroLines_ = on; }
    bool ZeroLines() const { return zeroLines_; }
    std::string TimeSpanText() const;
    // Saves the last drawing by the file name's extension: ".bmp", ".jpeg"
    // (quality 90) or ".png", upper case too; ".jpg" is taken as ".jpeg".
    // False with the reason for any other extension or a failed write.
    bool SavePicture(const std::string& fileName, std::string* error = nullptr) const;
    void FocusScope();
    bool CanFocusScope() const;

    // State the owner reads and writes.
    bool Paused = false;
    // Every live redraw draws the picture whole (the reference the drawing of only what changed is checked against).
    bool DrawWhole = false;
    int MarkerA = -1, MarkerB = -1;  // pixel positions, -1 = not set
    int Scroll = 0;                  // records back from the newest shown
    std::string TimeSpanUnit = "s";
    std::string MarkerPrefix = "T";
    std::string TimeUnit = "s";
    TCursorReport OnCursorReport;
    TRecordReport OnRecordReport;

    // The cursor labels shown over the trace labels, in list order.
    std::vector<std::string> CursorLabelTexts() const;
    int Zoom() const { return zoom_; }
    int RecordSize() const { return records_.RecordSize(); }
    int Period() const { return records_.Period(); }
    int RecordCount() const { return records_.RecordCount(); }
    bool Wrapped() const { return records_.Wrapped(); }
    bool Live() const { return records_.Live(); }
    std::size_t LoadedBytes() const { return records_.LoadedBytes(); }
    const std::uint8_t* Store() const { return records_.Data(); }
    const QImage& Picture() const;
    // Live redraws that drew only what the new samples changed (tests).
    int PartialRedraws() const { return partialRedraws_; }
    // The cursor's overlay as it would be painted (tests).
    QPoint CursorPosition() const { return cursor_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Geometry;
    struct Column;
    struct TraceRow;
    struct LiveParts;
    Geometry geometry() const;
    // keep: a live full redraw that keeps what the next live samples redraw from (live_).
    void PaintPicture(QPainter& p, const Geometry& g, bool keep = false);
    void paintGrid(QPainter& p, const Geometry& g) const;
    void paintTimeSpan(QPainter& p, const Geometry& g) const;
    void paintFrame(QPainter& p, const Geometry& g) const;
    void paintZeroLine(QPainter& p, const Geometry& g, const wykres& t, int y) const;
    static int columnPoints(const Column& column, int c, int base, bool zoomed, QPoint points[2]);
    std::vector<TraceRow> traceRows(const Geometry& g, int& bandHeight) const;
    // Decodes the records of one drawn column as a full redraw does (band colours follow the decoding).
    Column decodeColumn(int traceIndex, int column, int bandHeight, bool band);
    // Live drawing of only what the samples since the last redraw changed (ScopeLive.cpp);
    // false where the picture must be drawn whole.
    bool redrawLive(const Geometry& g);
    bool startKeeping(const Geometry& g, const std::vector<TraceRow>& rows, int bandHeight, int first);
    Column& keptColumn(int row, int column);
    void keepLiveParts(const Geometry& g);
    bool liveStateUnchanged(const Geometry& g) const;
    void renderLines(const Geometry& g, int x0, int x1, int c0, int c1, int fresh, bool* reachesLabels);
    void renderBands(const Geometry& g, int x0, int x1, bool* reachesLabels);
    void redrawLabels(const Geometry& g, int y0, int y1);
    void redrawChangedLabels(const Geometry& g);
    int shownRecords() const;  // N
    int firstColumnPosition(const Geometry& g) const;  // p
    double columnTime(int column, int p) const;
    bool browsing() const { return !records_.Live() || Paused; }  // a paused live or a loaded recording
    void limitScroll(const Geometry& g);
    void jumpFromStrip(int x);
    void cursorMoved(QPoint at);
    // The value in the unit the label shows (psi, degrees Fahrenheit).
    static double convertedValue(const wykres& trace, double value);
    // The label of a trace for a value (decoded + raw offset) x display factor.
    std::string labelText(const wykres& trace, double value, bool cursor) const;
    void setSize(int recordSize);

    TScopeRecordStore records_;
    int zoom_ = 2;
    int redrawCountdown_ = 0;
    TScopeLayout layout_ = TScopeLayout::Automatic;
    bool showTimeSpan_ = true;
    bool zeroLines_ = true;
    std::vector<wykres> traces_;
    bool combined_ = false;
    int combinedId1_ = 0, combinedId2_ = 0, combinedIndex1_ = -1, combinedIndex2_ = -1;
    int lambdaId1_ = 0, lambdaId2_ = 0;
    std::string lambdaName1_, lambdaName2_;
    double lambdaScale_ = 0;
    TAfrMode afrMode_ = TAfrMode::Off;
    int afrId_ = 0;  // the trace that shows an AFR (with afrParameter1_ and 2_), while the mode is not Off
    double afrParameter1_ = 1.0, afrParameter2_ = 0;
    const TAfr* afr_ = nullptr;
    TScopeBands bands_;
    // The per-record values of the record decoded last.
    TScopeRecordStatus lastRecord_;

    // The picture. A live view keeps the part left of the labels in
    // live_->picture instead and copies it here when asked (assemblePicture).
    mutable QImage bitmap_;
    std::unique_ptr<LiveParts> live_;  // null while the picture is drawn whole
    void assemblePicture() const;
    // Copies the picture left of the labels between bitmap_ and live_->picture, either way.
    void copyRing(bool intoRing) const;
    int partialRedraws_ = 0;
    TTraceLines segments_;  // one trace's lines
    mutable TScopeText texts_;  // labels, time span and cursor texts, from their fonts' glyph tables
    // What is drawn over the bitmap (Qt draws no exclusive-or on screen): the
    // cross-hair, the cursor texts and the right-button span.
    QPoint cursor_{-1, -1};
    QPoint press_{-1, -1};
    bool leftHeld_ = false;
    std::string cursorTimeText_;
    std::vector<std::pair<QPoint, std::pair<std::string, ui::TColor>>> cursorLabels_;
    QPoint spanEnd_{-1, -1};
    std::string spanText_;
    QPointer<QLineEdit> focusEdit_;
};
