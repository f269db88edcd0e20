/*
 * Implements the oscilloscope page. Build creates the tool bar and the main TScope, reading the
 * stored layout and zero-line options, and BuildCalibrationView adds a second view. Each view is a
 * TTraceView holding a scope and the trace specs it shows. setupTraces and addTrace fill it from
 * the controller's facts, and feed passes each live frame to it, moving trace offsets when a
 * record's block layout changes. Saving and CSV export read the store back in time order through
 * Recording. The Hooks callbacks are tested before use, so any may be left unset; most methods
 * dereference scope_, panel_ or plotLine_, so Build must run first.
 */
#include "pages/ScopePage.h"

#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <cmath>
#include <cstdio>

#include "controls/Scope.h"
#include "model/LiveParameterIds.h"
#include "model/ScopeRecording.h"
#include "model/Sterownik.h"
#include "protocol/Obdiag.h"
#include "dialogs/FrmUstawieniaWykresu.h"
#include "dialogs/FrmOscyloskop.h"
#include "pages/LiveValue.h"
#include "pages/ReadingIds.h"
#include "pages/ReadingNames.h"
#include "pages/ScopeCsvExport.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"
#include "ui/FlowLayout.h"
#include "ui/GridCells.h"
#include "util/DelphiFormat.h"

using namespace pages;

namespace {

// The option of the zero lines.
constexpr const char* kZeroLineOption = "26";
// The pause button's Tag is 183 running, 184 paused; its hint is section [6] key "%04u01" of it.
constexpr std::int32_t kPauseTagRunning = 183;
// The report button's texts by its Tag: [6]050500 its caption, [6]050501 its hint.
constexpr std::int32_t kReportTag = 505;
// The section of the buttons' captions.
constexpr const char* kCaptionSection = "6";
// The views' axis texts: time per division and the cursors' letter (section 10), seconds (a unit code).
constexpr const char* kAxisSection = "10";
constexpr const char* kTimePerDivisionKey = "075";
constexpr const char* kCursorKey = "076";
constexpr int kSecondsUnit = 8;
// The identification numbers that give a recording's record size and sample period.
constexpr int kRecordSizeNumber = 15;
constexpr int kSamplePeriodNumber = 16;
// The lambda-1 reading, whose trace model option 42 hides.
using model::live::kLambda1;
// Readings with a value text of a live parameter; fuel trims show their percentage.
constexpr int kLastParameterId = 255;
constexpr double kNoFuelTrim = -100;
// The OBD fuel-system status, whose pair every record carries.
constexpr int kFuelSystemPid = 3;
// Recorded work modes 0-3 as the work-mode panel counts them; recorded ignition off/on.
constexpr int kRecordedWorkModes[] = {1, 3, 4, 2};
constexpr int kIgnitionOff = 1;
constexpr int kIgnitionOn = 2;
// The export dialogs.
constexpr const char* kCsvFilter = "CSV (*.csv)|*.csv";
constexpr const char* kCsvExtension = ".csv";
constexpr const char* kPictureFilter =
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png";
// The detached window's height; it takes the main window's width.
constexpr int kDetachedHeight = 400;

std::string PauseHintKey(std::int32_t tag) {
    char key[16];
    // Example: tag 183 gives key "018301" and 184 gives "018401"; %04u pads to four digits.
    std::snprintf(key, sizeof key, "%04u01", unsigned(tag));
    return key;
}

}  // namespace

TScopePage::TScopePage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options,
                       const TAfr& afr)
    : window_(window), model_(model), language_(language), options_(options), afr_(afr) {}

TScopePage::~TScopePage() = default;

QToolButton* TScopePage::toolButton(const char* name, std::int32_t tag, std::function<void()> click) {
    auto* button = new QToolButton(panel_);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    // A tag of 0 leaves the button without a Tag.
    if (tag) ui::SetTag(button, tag);
    // The button is the connection's context, so the connection ends when the button is destroyed.
    QObject::connect(button, &QToolButton::clicked, button, [click = std::move(click)] { click(); });
    return button;
}

void TScopePage::Build(QWidget& sheet) {
    sheet_ = &sheet;
    // A window too low for the page scrolls it rather than grow past the monitor.
    dock_ = ui::ScrollingColumn(sheet);
    dock_->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(&sheet);
    panel_->setObjectName(QStringLiteral("pnlOscyloskop"));
    dock_->addWidget(panel_);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The buttons take a second line where the page is narrower than their row (long captions, the
    // side panel beside the page on a small monitor): the view and its values stay in sight.
    auto* bar = new ui::FlowLayout;
    column->addLayout(bar);

    // The pause button starts in the running state, matching a scope that is not paused.
    pause_ = toolButton("spdbtnScopePause", kPauseTagRunning, [this] { spdbtnScopePauseClick(); });
    pause_->setText(QStringLiteral("||"));
    bar->addWidget(pause_);
    // A button with a key takes its caption from the language; a sign reads the same in every one.
    auto add = [&](const char* name, const char* text, std::function<void()> click, const char* key = nullptr,
                   std::int32_t tag = 0) {
        QToolButton* button = toolButton(name, tag, std::move(click));
        button->setText(QString::fromUtf8(text));
        bar->addWidget(button);
        // Only keyed buttons are listed for Translate; the sign buttons and "CSV" keep their text
        // in every language.
        if (key) captions_.emplace_back(button, key);
        return button;
    };
    add("spdbtnScopeKasujPrzebiegi", "Clear", [this] { spdbtnScopeKasujPrzebiegiClick(); }, "049900");
    zeroLine_ = add("spdbtnScopeMiejsceZerowe", "0", [this] { spdbtnScopeMiejsceZeroweClick(); });
    zeroLine_->setCheckable(true);
    add("spdbtnScopeWszystkieLinia", "=", [this] { spdbtnScopeWszystkieLiniaClick(); });
    add("spdbtnScopeAutoRozmieszenie", "A", [this] { spdbtnScopeAutoRozmieszenieClick(); });
    add("spdbtnScopeReczneRozmieszczenie", "M", [this] { spdbtnScopeReczneRozmieszczenieClick(); });
    add("spdbtnScopeZoomOut", "-", [this] { spdbtnScopeZoomOutClick(); });
    add("spdbtnScopeZoomIn", "+", [this] { spdbtnScopeZoomInClick(); });
    add("spdbtnScopeOdczytaj", "Open", [this] { menuOdczytajOscyloskopClick(); }, "050000");
    add("spdbtnScopeZapisz", "Save", [this] { menuZapiszOscyloskopClick(); }, "026700");
    add("spdbtnScopeUstawienia", "Defaults", [this] { RestoreAllPlotLineDefaults(); }, "050100");
    add("spdbtnScopeExportCSV", "CSV", [this] { spdbtnScopeExportCSVClick(); });
    add("spdbtnScopeZapiszObraz", "Picture", [this] { spdbtnScopeZapiszObrazClick(); }, "050200");
    add("spdbtnOscyloskopNoweOkno", "Window", [this] { Oscyloskopwnowymoknie1Click(); }, "050300");
    // The report button's caption key is decoded from its tag 505.
    add("spdbtnWyslijZgloszenie", "Report", [this] { if (Hooks.SendReport) Hooks.SendReport(); },
        DecodeComponentTag(kReportTag).Key().c_str(), kReportTag);

    scope_ = new TScope(panel_);
    scope_->setObjectName(QStringLiteral("Scope"));
    mainView_.scope = scope_;
    // Only the main view reads trace looks from the options and tracks the installer's lambda-1
    // flag.
    mainView_.storedLooks = true;
    column->addWidget(scope_, 1);
    scope_->SetAfr(&afr_);
    scope_->SetShowTimeSpan(true);
    scope_->OnCursorReport = [this](const TScopeCursorReport& report) { ScopeValueText(report); };
    scope_->OnRecordReport = [this](int index, int size) {
        if (Hooks.RecordUnderCursor) Hooks.RecordUnderCursor(index, size);
    };

    // The stored layout and zero lines.
    switch (options_.ReadIntegerDef(kLayoutOption, 1)) {
    case 0: scope_->SetLayoutManual(); break;
    case 2: scope_->SetLayoutAllInOne(); break;
    default: scope_->SetLayoutAuto(); break;
    }
    // Zero lines are on when the option is missing (default 1) or equals 1.
    scope_->SetZeroLines(options_.ReadIntegerDef(kZeroLineOption, 1) == 1);
    zeroLine_->setChecked(scope_->ZeroLines());

    detached_ = std::make_unique<TFrmOscyloskop>(&window_);
    // Closing the detached window puts the panel back on its page.
    detached_->SetOnClose([this] { DockScope(); });
    detached_->OnKey = [this](int key, Qt::KeyboardModifiers modifiers) { scope_->KeyCommand(key, modifiers); };
    plotLine_ = std::make_unique<TFrmUstawieniaWykresu>(&window_);
    plotLine_->ChooseColour = [this](std::uint32_t initial) {
        // Without the hook no colour is chosen and the trace keeps its colour.
        return Hooks.ChooseColour ? Hooks.ChooseColour(initial) : std::nullopt;
    };
    plotLine_->OnDefaults = [this] { RestorePlotLineDefaults(); };
}

TScope& TScopePage::BuildCalibrationView(QWidget& panel) {
    auto* view = new TScope(&panel);
    view->setObjectName(QStringLiteral("ScopeKalibracja"));
    view->SetAfr(&afr_);
    view->SetShowTimeSpan(true);
    calibrationView_.scope = view;
    return *view;
}

// ---- traces ----

bool TScopePage::lambdaTraceVisible(int id, bool visible) {
    // Other ids pass through unchanged. For lambda-1 the installer's flag is recorded even when
    // model option 42 hides the trace, so saving and ShowLambda1Trace use the installer's choice.
    if (id != kLambda1) return visible;
    lambda1Visible_ = visible;
    return visible && !model_.HasModel42Option();
}

// A trace's short name and, for a live parameter, the text of its unit, in the window's language.
void TScopePage::nameTrace(wykres& trace) const {
    // Ids below 1 keep their name. Ids above 255 get a name here but no unit, since they have no
    // live parameter.
    if (trace.id < 1) return;
    trace.name = TReadingNames(model_, language_).Name(trace.id, true);
    if (trace.id <= kLastParameterId) trace.unit = language_.UnitText(model_.GetLiveParameter(trace.id).unit);
}

void TScopePage::addTrace(TTraceView& view, const TTraceSpec& spec) {
    wykres trace;
    trace.id = spec.id;
    trace.type = spec.type;
    // The offset is computed against the view's current blocks; placeTraces moves it once a real
    // record shows its layout.
    trace.offset = TraceOffset(spec, view.blocks);
    TTraceLook look = DefaultTraceStyle(spec.id);
    // Negative ids always take the default style.
    if (view.storedLooks && spec.id >= 0) {
        look.verticalPosition =
            options_.ReadIntegerDef(TraceOptionName(spec.id, TTraceLookItem::VerticalPosition), look.verticalPosition);
        look.gain = options_.ReadIntegerDef(TraceOptionName(spec.id, TTraceLookItem::Gain), look.gain);
        look.colour = std::uint32_t(
            options_.ReadIntegerDef(TraceOptionName(spec.id, TTraceLookItem::Colour), std::int32_t(look.colour)));
        look.visible = options_.ReadIntegerDef(TraceOptionName(spec.id, TTraceLookItem::Visible), look.visible) != 0;
    }
    // Ids 1 to 255 take the live parameter's scaling; higher ids, such as the fuel trims, show as
    // a percentage with one decimal.
    if (spec.id >= 1 && spec.id <= kLastParameterId) {
        const TParametrBiezacy& p = model_.GetLiveParameter(spec.id);
        trace.unitConversion = p.unit;
        trace.format = p.format;
        trace.displayFactor = p.scale;
        trace.rawOffset = p.offset;
    } else if (spec.id > kLastParameterId) {
        trace.unit = "%";
        trace.format = "0.0";
    }
    nameTrace(trace);
    trace.gain = look.gain;
    trace.colour = ui::TColor(look.colour);
    trace.verticalPosition = look.verticalPosition;
    // The main view's lambda-1 flag is the installer's; the calibration view keeps its default.
    if (spec.id < 1)
        trace.visible = true;
    else if (view.storedLooks)
        trace.visible = lambdaTraceVisible(spec.id, look.visible);
    else
        trace.visible = look.visible && !(spec.id == kLambda1 && model_.HasModel42Option());
    view.scope->AddTrace(trace);
    // Specs are added in the same order as the traces, so specs[i] describes traces[i];
    // placeTraces relies on this.
    view.specs.push_back(spec);
}

void TScopePage::setupTraces(TTraceView& view, const std::vector<TTraceSpec>& specs) {
    view.scope->ClearTraces();
    view.specs.clear();
    // The blocks are reset so new offsets start from the defaults instead of an earlier
    // recording's layout.
    view.blocks = DefaultBlocks();
    for (const TTraceSpec& spec : specs) addTrace(view, spec);
}

// The fuel trims come after the controller's own traces; they do not make a new recording.
bool TScopePage::recordsTraces(const TTraceView& view, const std::vector<TTraceSpec>& wanted) {
    // Example: wanted holds 10 specs and the view 12, the 10 plus two appended fuel trims; if the
    // first 10 are equal nothing is rebuilt. A view that is not live, such as one showing a file,
    // always fails this test.
    return view.scope && view.scope->Live() && view.specs.size() >= wanted.size() && !wanted.empty() &&
           std::equal(wanted.begin(), wanted.end(), view.specs.begin());
}

TScopeControllerFacts TScopePage::controllerFacts(int layoutWord) const {
    TScopeControllerFacts facts;
    facts.layoutWord = layoutWord;
    facts.notModel41 = model_.IsNotModel41();
    facts.notModel41Or42 = model_.IsNotModel41Or42();
    facts.railPressureEmulator = model_.HasRailPressureEmulator();
    facts.controllerTemperature = model_.HasControllerTemperature();
    facts.cylinders = model_.GetControllerInfo().channels;
    return facts;
}

void TScopePage::startRecording(TScope& view) const {
    const TInformacjeSterownik& info = model_.GetControllerInfo();
    // The sample period and record size are identification numbers 16 and 15.
    view.StartRecording(TSamplePeriodMs{info.numbers[kSamplePeriodNumber]},
                        TRecordSize{info.numbers[kRecordSizeNumber]});
}

void TScopePage::SetupScopeChannels(int layoutWord, bool fromFile) {
    setupTraces(mainView_, MainScopeTraces(controllerFacts(layoutWord)));
    // A live setup restarts recording in both views. A file setup only adds the fuel-trim traces;
    // LoadScopeRecording starts that recording.
    if (!fromFile) {
        startRecording(*scope_);
        SetupCalibrationScopeChannels(layoutWord);
    } else if (model_.HasObdFuelTrims()) {
        AddObdScopeChannels();
    }
    // The combination names traces by their place in the view, which a new trace set changes.
    CombinePressureTraces(model_.IsAbsolutePressure());
    if (Hooks.RefreshParameterCaptions) Hooks.RefreshParameterCaptions();
}

void TScopePage::SetupCalibrationScopeChannels(int layoutWord) {
    if (!calibrationView_.scope) return;
    setupTraces(calibrationView_, CalibrationScopeTraces(controllerFacts(layoutWord)));
    startRecording(*calibrationView_.scope);
}

void TScopePage::SetupScopeChannelsForLink(int layoutWord) {
    const TScopeControllerFacts facts = controllerFacts(layoutWord);
    // When the main view must be rebuilt, SetupScopeChannels also redoes the calibration view, so
    // the calibration view is checked on its own only when the main view is up to date.
    if (!recordsTraces(mainView_, MainScopeTraces(facts)))
        SetupScopeChannels(layoutWord, false);
    else if (calibrationView_.scope && !recordsTraces(calibrationView_, CalibrationScopeTraces(facts)))
        SetupCalibrationScopeChannels(layoutWord);
}

void TScopePage::AddScopeChannel(const TTraceSpec& spec) {
    // A trace already in the view, matched by id, is not added twice.
    if (scope_->FindTrace(spec.id)) return;
    addTrace(mainView_, spec);
}

void TScopePage::AddObdScopeChannels() {
    for (const TTraceSpec& spec : FuelTrimTraces()) AddScopeChannel(spec);
}

void TScopePage::ShowFuelTrimTraces(bool visible) {
    for (wykres& trace : scope_->Traces()) {
        if (!IsFuelTrimReading(trace.id)) continue;
        // A fuel trim shows only when asked for here and its stored visibility, or the default
        // style's, also allows it.
        const bool stored = options_.ReadIntegerDef(TraceOptionName(trace.id, TTraceLookItem::Visible),
                                                    DefaultTraceStyle(trace.id).visible) != 0;
        trace.visible = visible && stored;
        if (Hooks.RepaintReadingBar) Hooks.RepaintReadingBar(trace.id);
    }
    scope_->Redraw();
}

void TScopePage::CombinePressureTraces(bool absolute) {
    scope_->SetCombinedTraces(model::live::kGasPressure, model::live::kManifoldPressure, absolute);
}

void TScopePage::placeTraces(TTraceView& view, const std::uint8_t* record, std::size_t size) {
    const TRecordBlocks blocks = LocateBlocks({record, size});
    // The layout usually stays the same from record to record, so offsets are recomputed only when
    // it changes.
    if (blocks == view.blocks) return;
    view.blocks = blocks;
    std::vector<wykres>& traces = view.scope->Traces();
    // Bounded by both lists, so traces added without a spec keep their offset.
    for (std::size_t i = 0; i < traces.size() && i < view.specs.size(); ++i)
        traces[i].offset = TraceOffset(view.specs[i], view.blocks);
}

// ---- records ----

bool TScopePage::RecordingVisible() const {
    // panel_ is tested because the docked page can be visible while the panel sits in the detached
    // window.
    return (sheet_ && sheet_->isVisible() && panel_->isVisible()) || (detached_ && detached_->isVisible());
}

void TScopePage::feed(TTraceView& view, const std::uint8_t* frame, std::int32_t length, bool draw) {
    // Views without a scope or with no recording started (record size 0 or less) are skipped.
    if (!view.scope || view.scope->RecordSize() <= 0) return;
    // Example: a 200-byte frame with record size 120 passes 120 bytes to placeTraces.
    placeTraces(view, frame, std::size_t(std::min(length, view.scope->RecordSize())));
    // With draw false the sample is still stored; only the repaint is skipped.
    view.scope->AddSample(frame, draw);
}

void TScopePage::FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) {
    // Null or empty frames are dropped before reaching either view.
    if (!frame || length <= 0) return;
    feed(mainView_, frame, length, RecordingVisible());
    feed(calibrationView_, frame, length, calibrationView_.scope && calibrationView_.scope->isVisible());
}

void TScopePage::LoadScopeRecording() {
    const TInformacjeSterownik& info = model_.GetControllerInfo();
    scope_->StartRecording(TSamplePeriodMs{info.numbers[kSamplePeriodNumber]},
                           TRecordSize{info.numbers[kRecordSizeNumber]});
    // The loaded length is capped at the scope buffer's size.
    const std::size_t length =
        std::min<std::size_t>(model_.ArchiveState().loadedScopeLength, TSterownik::kScopeBufferSize);
    const std::uint8_t* block = model_.images().scope;
    // An empty file or an unset record size leaves the trace offsets as they are.
    if (length > 0 && scope_->RecordSize() > 0)
        placeTraces(mainView_, block, std::min<std::size_t>(length, scope_->RecordSize()));
    scope_->LoadData({block, length});
    scope_->Redraw();
    if (Hooks.LayoutReadingsPanel) Hooks.LayoutReadingsPanel();
}

void TScopePage::ClearViews() {
    // Only the calibration view loses its samples; both views lose their traces and specs.
    if (TScope* view = calibrationView_.scope) view->ClearSamples();
    for (TTraceView* view : {&mainView_, &calibrationView_}) {
        if (!view->scope) continue;
        view->scope->ClearTraces();
        view->specs.clear();
        view->scope->Redraw();
    }
}

void TScopePage::ShowLambda1Trace(bool present) {
    for (TTraceView* view : {&mainView_, &calibrationView_}) {
        wykres* trace = view->scope ? view->scope->FindTrace(kLambda1) : nullptr;
        if (!trace) continue;
        // Shown only when the controller reports the sensor and the installer's flag allows it.
        trace->visible = present && lambda1Visible_;
        view->scope->Redraw();
    }
}

std::vector<std::uint8_t> TScopePage::Recording() const {
    // A loaded recording is copied whole, LoadedBytes long, since it is already in file order.
    if (!scope_->Live()) return {scope_->Store(), scope_->Store() + scope_->LoadedBytes()};
    model::RecordStore store;
    store.bytes = scope_->Store();
    store.size = TScope::kStoreSize;
    store.recordSize = std::size_t(std::max(scope_->RecordSize(), 0));
    store.newest = std::size_t(scope_->RecordCount());
    store.wrapped = scope_->Wrapped();
    // A live store that has not wrapped and holds no records gives an empty recording.
    if (!store.wrapped && store.newest == 0) return {};
    return model::RecordingInTimeOrder(store);
}

double TScopePage::RecordedSeconds() const { return scope_->GetDuration(); }

const std::uint8_t* TScopePage::RecordAt(int index, int size) const {
    // The size must equal the current record size; any other request gets null.
    if (index < 0 || size <= 0 || size != scope_->RecordSize()) return nullptr;
    const std::size_t end = (std::size_t(index) + 1) * std::size_t(size);
    // A live store holds its records up to the newest until it went round; a loaded one what the file gave.
    const std::size_t held = !scope_->Live()      ? scope_->LoadedBytes()
                             : scope_->Wrapped() ? TScope::kStoreSize
                                                 : std::size_t(scope_->RecordCount()) * std::size_t(size);
    // Example: index 3 with size 100 needs 400 bytes held.
    if (end > held) return nullptr;
    return scope_->Store() + std::size_t(index) * std::size_t(size);
}

// ---- tool bar ----

bool TScopePage::busy() const { return Hooks.FirmwareBusy && Hooks.FirmwareBusy(); }

void TScopePage::SetScopePauseGlyph(bool paused) {
    const std::int32_t tag = kPauseTagRunning + (paused ? 1 : 0);
    ui::SetTag(pause_, tag);
    pause_->setText(paused ? QStringLiteral(">") : QStringLiteral("||"));
    // The hint is looked up in section 6 under the key built from the new tag.
    pause_->setToolTip(QString::fromStdString(language_.GetText("6", PauseHintKey(tag), true)));
}

void TScopePage::spdbtnScopePauseClick() {
    // Only a live link can pause; a loaded recording ignores the button.
    if (!model_.IsLive()) return;
    scope_->Paused = !scope_->Paused;
    // Both cursors are cleared (-1) on pause and on resume.
    scope_->MarkerA = scope_->MarkerB = -1;
    if (!scope_->Paused) scope_->Scroll = 0;  // back to the newest record
    scope_->Redraw();
    SetScopePauseGlyph(scope_->Paused);
}

void TScopePage::PauseScope() {
    if (!scope_) return;
    scope_->Paused = true;
    scope_->MarkerA = scope_->MarkerB = -1;
    scope_->Redraw();
    SetScopePauseGlyph(true);
}

void TScopePage::ResumeScope() {
    // Does nothing unless paused, so scroll and glyph are left alone.
    if (!scope_ || !scope_->Paused) return;
    scope_->Paused = false;
    scope_->Scroll = 0;  // back to the newest record
    scope_->Redraw();
    SetScopePauseGlyph(false);
}

void TScopePage::spdbtnScopeKasujPrzebiegiClick() {
    if (!model_.IsLive()) return;
    // Samples are cleared only after confirmation; without an Ask hook nothing is cleared.
    if (Hooks.Ask && Hooks.Ask(language_.GetText("11", "032"), nullptr)) scope_->ClearSamples();
}

void TScopePage::spdbtnScopeMiejsceZeroweClick() {
    scope_->SetZeroLines(!scope_->ZeroLines());
    zeroLine_->setChecked(scope_->ZeroLines());
    // Stored as 1 or 0, as Build reads it back with default 1.
    options_.WriteInteger(kZeroLineOption, scope_->ZeroLines() ? 1 : 0);
    scope_->Redraw();
    if (Hooks.LayoutReadingsPanel) Hooks.LayoutReadingsPanel();
}

void TScopePage::setLayoutOption(int layout) {
    // Stored as 0 manual, 1 auto, 2 all in one, the values Build's switch reads.
    options_.WriteInteger(kLayoutOption, layout);
    // Only the manual layout takes a trace's own Y position.
    plotLine_->edtPoyzcjaY->setEnabled(layout == 0);
    scope_->Redraw();
}

void TScopePage::spdbtnScopeWszystkieLiniaClick() {
    scope_->SetLayoutAllInOne();
    setLayoutOption(2);
}

void TScopePage::spdbtnScopeAutoRozmieszenieClick() {
    scope_->SetLayoutAuto();
    setLayoutOption(1);
}

void TScopePage::spdbtnScopeReczneRozmieszczenieClick() {
    scope_->SetLayoutManual();
    setLayoutOption(0);
}

// Zoom uses the scope's key commands: Ctrl+Up zooms out, Ctrl+Down zooms in.
void TScopePage::spdbtnScopeZoomOutClick() { scope_->KeyCommand(Qt::Key_Up, Qt::ControlModifier); }
void TScopePage::spdbtnScopeZoomInClick() { scope_->KeyCommand(Qt::Key_Down, Qt::ControlModifier); }

void TScopePage::menuZapiszOscyloskopClick() {
    // A file takes the records in time order, and a loaded recording whole.
    const std::vector<std::uint8_t> recording = Recording();
    // An empty recording is passed with size 0.
    model_.SaveScopeFile(recording.data(), recording.size());
}

void TScopePage::menuOdczytajOscyloskopClick() { model_.OpenScopeFile(); }

void TScopePage::SaveParameterDisplaySettings() {
    for (const wykres& t : scope_->Traces()) {
        // Negative ids are never stored, matching addTrace, which reads stored looks only for ids
        // 0 and above.
        if (t.id < 0) continue;
        options_.WriteInteger(TraceOptionName(t.id, TTraceLookItem::VerticalPosition), t.verticalPosition);
        options_.WriteInteger(TraceOptionName(t.id, TTraceLookItem::Colour), std::int32_t(t.colour));
        // Lambda-1 saves the installer's flag, not a visibility that model option 42 forced off.
        const bool visible = t.id == kLambda1 ? lambda1Visible_ : t.visible;
        options_.WriteInteger(TraceOptionName(t.id, TTraceLookItem::Visible), visible ? 1 : 0);
        // Gain is rounded to the nearest integer, halves away from zero: 2.5 is stored as 3.
        options_.WriteInteger(TraceOptionName(t.id, TTraceLookItem::Gain), int(std::lround(t.gain)));
    }
}

void TScopePage::RestoreAllPlotLineDefaults() {
    // Without confirmation, or without an Ask hook, nothing changes.
    if (!Hooks.Ask || !Hooks.Ask(language_.GetText("11", "036"), nullptr)) return;
    for (wykres& t : scope_->Traces()) {
        applyDefaultLook(t);
        if (Hooks.RepaintReadingBar) Hooks.RepaintReadingBar(t.id);
    }
    // The defaults are written back to the options so later trace setups read them.
    SaveParameterDisplaySettings();
    scope_->Redraw();
    if (Hooks.LayoutReadingsPanel) Hooks.LayoutReadingsPanel();
}

void TScopePage::applyDefaultLook(wykres& t) {
    const TTraceLook look = DefaultTraceStyle(t.id);
    t.gain = look.gain;
    t.colour = ui::TColor(look.colour);
    t.verticalPosition = look.verticalPosition;
    // lambdaTraceVisible also updates lambda1Visible_ to the default.
    t.visible = t.id < 1 ? true : lambdaTraceVisible(t.id, look.visible);
}

// Takes the first trace with the id; colour is left untouched when there is none.
bool TScopePage::TraceColour(int id, std::uint32_t& colour) const {
    for (const wykres& t : scope_->Traces())
        if (t.id == id) {
            colour = std::uint32_t(t.colour);
            return true;
        }
    return false;
}

// ---- export ----

int TScopePage::ExportRecordCount() const {
    // Without a record size nothing can be exported, so the CSV button does nothing.
    if (scope_->RecordSize() <= 0) return 0;
    // Example: 1000 loaded bytes at 120 per record give 8 records; the remainder is dropped.
    if (fileView()) return int(scope_->LoadedBytes() / std::size_t(scope_->RecordSize()));
    // A wrapped live store counts every record slot of the full store.
    return scope_->Wrapped() ? int(TScope::kStoreSize / std::size_t(scope_->RecordSize())) : scope_->RecordCount();
}

void TScopePage::spdbtnScopeExportCSVClick() {
    if (ExportRecordCount() == 0) return;
    const TInformacjeSamochod& vehicle = model_.GetVehicleInfo();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so the default name uses local time.
    localtime_r(&now, &local);
    ui::FileRequest request;
    request.owner = &window_;
    request.save = true;
    request.filter = kCsvFilter;
    request.fileName = CsvDefaultName(vehicle.make, vehicle.model, local);
    std::optional<std::string> chosen = ui::AskFileName(request);
    if (!chosen) return;
    // An extension is added only when none was typed; "a.txt" stays as it is.
    if (std::filesystem::path(*chosen).extension().empty()) *chosen += kCsvExtension;
    // The first header column is labelled with text [10]080.
    const std::string header = CsvHeader(language_.GetText("10", "080"),
                                         [this](int id) { return language_.ParameterName(unsigned(id)); });
    // The records in time order: a live store that wrapped starts with its oldest slot.
    const std::vector<std::uint8_t> records = Recording();
    std::string error;
    // In the view's scales and units, as its traces take them.
    const TCsvScales scales = CsvScales([this](int id) {
        const TParametrBiezacy& p = model_.GetLiveParameter(id);
        return TCsvScale{p.scale, p.offset, p.unit};
    });
    // A failed write shows the path and the system's reason when a Warn hook exists.
    if (!WriteCsvFile(*chosen, header, records, scope_->RecordSize(), scales, error) && Hooks.Warn) Hooks.Warn(error);
}

void TScopePage::spdbtnScopeZapiszObrazClick() {
    ui::FileRequest request;
    request.owner = &window_;
    request.save = true;
    request.filter = kPictureFilter;
    if (Hooks.DataFolder) request.folder = Hooks.DataFolder();
    // Filter 1, JPEG, is preselected, and the dialog writes the chosen filter's index back into
    // type.
    int type = 1;
    request.chosenFilter = &type;
    std::optional<std::string> chosen = ui::AskFileName(request);
    if (!chosen) return;
    // A name without an extension takes the type the installer chose.
    if (std::filesystem::path(*chosen).extension().empty()) *chosen += ui::FilterExtension(kPictureFilter, type);
    std::string error;
    if (!scope_->SavePicture(*chosen, &error) && Hooks.Warn) Hooks.Warn(error);
}

// ---- values under the cursor ----

void TScopePage::ScopeValueText(const TScopeCursorReport& report) {
    std::string text;
    const int id = report.traceId;
    // Ids 0 to 255 are formatted as live parameters, with the AFR settings applied.
    if (id >= 0 && id <= kLastParameterId) {
        TParametrBiezacy shown = model_.GetLiveParameter(id);
        shown.value = report.value;
        text = FormatLiveValue(shown, afr_, true);
    } else if (IsFuelTrimReading(id)) {
        // Example: -100 or below shows "-", and 4.5 shows "4.50 [%]" with the locale's decimal
        // separator.
        text = report.value <= kNoFuelTrim ? "-" : util::FormatFloat("0.00' [%]'", report.value);
    }
    // The gas-level text is passed even when empty.
    if (id == model::live::kGasLevel && Hooks.ShowRecordedLevelText) Hooks.ShowRecordedLevelText(text);
    if (Hooks.ShowRecordedLevelLeds) Hooks.ShowRecordedLevelLeds(report.lampLevel);
    if (Hooks.ShowRecordedValue) {
        // A record ends with the fuel-system status of banks 1 and 2.
        Hooks.ShowRecordedValue(ObdReadingId(kFuelSystemPid),
                                obdiag::FuelSystemStatusText(std::uint8_t(report.secondLastByte), std::uint8_t(report.lastByte)));
        // The fuel-system status is always shown; a value with no text, such as an unknown id, is
        // not.
        if (!text.empty()) Hooks.ShowRecordedValue(id, text);
    }
    if (Hooks.ShowRecordedIgnitionState) Hooks.ShowRecordedIgnitionState(report.ignition ? kIgnitionOn : kIgnitionOff);
    // Example: mode 1 shows work mode 3; modes outside 0 to 3 are ignored.
    if (Hooks.ShowWorkMode && report.mode >= 0 && report.mode < int(std::size(kRecordedWorkModes)))
        Hooks.ShowWorkMode(kRecordedWorkModes[report.mode]);
}

// ---- the detached window ----

bool TScopePage::Detached() const { return detached_ && detached_->isVisible(); }

void TScopePage::DockScope() {
    // Adding the panel to the dock's column moves it out of the detached window's layout.
    dock_->addWidget(panel_);
    panel_->show();
    if (Hooks.SetScopeTabVisible) Hooks.SetScopeTabVisible(true);
    if (Hooks.ShowScopeTab) Hooks.ShowScopeTab();
}

void TScopePage::Oscyloskopwnowymoknie1Click() {
    if (busy()) return;
    if (detached_->isVisible()) {
        detached_->CloseQuietly();
        DockScope();
        // Returns early when the hook reports the reading bars shown, leaving their height
        // unchanged.
        if (Hooks.ReadingBarsShown && Hooks.ReadingBarsShown()) return;
    } else {
        // The detached window takes the main window's width and a fixed 400 px height.
        detached_->resize(window_.width(), kDetachedHeight);
        detached_->layout()->addWidget(panel_);
        panel_->show();
        if (Hooks.SetScopeTabVisible) Hooks.SetScopeTabVisible(false);
        // Translated each time it opens, since Translate skips it while it is hidden.
        language_.TranslateForm(detached_.get());
        if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(*detached_);
    }
    if (Hooks.SetReadingBarsHeight) Hooks.SetReadingBarsHeight(true);
}

void TScopePage::Activate(TPageId shown) {
    switch (shown) {
    case TPageId::Scope:
        // Focus is set only when the scope can take it.
        if (scope_ && scope_->CanFocusScope()) scope_->FocusScope();
        return;
    case TPageId::ControllerInfo:
    case TPageId::Map:
    // These pages leave the plot-line window open; showing any other page closes it.
    case TPageId::SwitchPanel: return;
    default:
        if (plotLine_ && plotLine_->isVisible()) plotLine_->close();
        return;
    }
}

void TScopePage::Translate() {
    for (const auto& [button, key] : captions_)
        button->setText(QString::fromStdString(language_.GetText(kCaptionSection, key)));
    // Refreshes the pause hint in the new language.
    SetScopePauseGlyph(scope_->Paused);
    for (TScope* view : {scope_, calibrationView_.scope}) {
        if (!view) continue;
        for (wykres& trace : view->Traces()) nameTrace(trace);
        view->TimeSpanUnit = language_.GetText(kAxisSection, kTimePerDivisionKey);
        view->MarkerPrefix = language_.GetText(kAxisSection, kCursorKey);
        view->TimeUnit = language_.UnitText(kSecondsUnit);
        view->Redraw();
    }
    // Its windows while they show; a hidden one is translated when it shows next.
    if (detached_ && detached_->isVisible()) language_.TranslateForm(detached_.get());
    if (plotLine_ && plotLine_->isVisible()) {
        language_.TranslateForm(plotLine_.get());
        // Refills the open settings window when its selected trace is still in the view.
        if (const wykres* trace = scope_->FindTrace(selected_)) fillPlotLineWindow(*trace);
    }
}
