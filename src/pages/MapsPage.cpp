#include "pages/MapsPage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "controls/Wykres3D.h"
#include "dialogs/ChangeRefused.h"
#include "dialogs/SharedTextTags.h"
#include "model/ImageReads.h"
#include "model/LiveRecord.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/MapCommands.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageControl.h"
#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

using namespace pages;

namespace {

// The control algorithm; its value 1 (PRO) shows the injection-times page.
using model::setting::kControlAlgorithm;
constexpr int kProAlgorithm = 1;
// The curve pages' area.
constexpr int kCurveArea = 9;
// A live frame is handed to the chart with this byte 4 (the frame's reply id).
constexpr std::size_t kChartMarkByte = 4;
constexpr std::uint8_t kChartMark = 38;
// The corrections' tab is red while any of these active-correction bits is set.
constexpr int kActiveCorrectionBits = 0x100 | 0x200 | 0x400 | 0x800;
constexpr ui::TColor kCorrectionsTabColour = ui::Rgb(255, 83, 83);
// Section of the chart's texts.
constexpr const char* kChartTexts = "19";

// The colour menu's texts: our own keys of section [6], read through a Tag.
constexpr std::int32_t OwnTextTag(std::int32_t key) {
    return -std::int32_t(6 * kTagWidthFactor + 6 * kTagSectionFactor + key);
}
constexpr std::int32_t kColourMenuTag = OwnTextTag(51100);     // "Colours"
constexpr std::int32_t kTableDetailsTag = OwnTextTag(51700);   // "Table details"

// One colour item per TMapColour, in its order: the option, the default, the chart's setter
// (none for the RPM-correction mark, which the chart does not draw), the menu item.
struct ColourItem {
    const char* option;
    ui::TColor initial;
    void (TWykres3D::*set)(ui::TColor);
    const char* item;
    std::int32_t tag;
};
constexpr std::array<ColourItem, 5> kColourItems{{
    {"20", TWykres3D::kDefaultColorA, &TWykres3D::SetColorA, "menuWykresBenzyna", OwnTextTag(51200)},
    {"21", TWykres3D::kDefaultColorB, &TWykres3D::SetColorB, "menuWykresGaz", OwnTextTag(51300)},
    {"22", TWykres3D::kDefaultColorC, &TWykres3D::SetColorC, "menuWykresRoznicaGaz", OwnTextTag(51400)},
    {"23", TWykres3D::kDefaultGridColor, &TWykres3D::SetGridColor, "menuKursor", OwnTextTag(51500)},
    {"41", TWykres3D::kDefaultRpmCorrectionMarkColor, nullptr, "Zaznaczeniekorektaobroty1", OwnTextTag(51600)},
}};

}  // namespace

TMapsPage::TMapsPage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options)
    : window_(window), model_(model), language_(language), options_(options) {}

// The chart outlives the page (its window frees it) and may still draw while the window closes:
// it lets go of the model, which goes before the window.
TMapsPage::~TMapsPage() {
    if (chart_) chart_->Model = nullptr;
}

void TMapsPage::Build(QWidget& sheet) {
    sheet_ = &sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new TPageTabBar(&sheet);
    tabs_->setObjectName(QStringLiteral("pgctrlMapyZakladki"));
    for (const TViewPage& page : kViewPages) {
        const int index = tabs_->addTab(QString::fromLatin1(page.caption));
        tabs_->setTabData(index, QString::fromLatin1(page.sheet));
    }
    tabs_->setTabVisible(kTimesPage, false);
    tabs_->setTabVisible(kPowerPage, false);
    tabs_->setCurrentIndex(kTablePage);
    tabs_->TabColour = [this](int index) {
        if (index == tabs_->currentIndex()) return QColor(Qt::white);
        if (index == kCorrectionsPage && (chart_->ActiveCorrections() & kActiveCorrectionBits))
            return ui::ToQColor(kCorrectionsTabColour);
        return window_.palette().color(QPalette::Button);
    };
    column->addWidget(tabs_);
    // The chart fills the page; a window too low or narrow for the view shown
    // (its column's buttons and advice, the RPM correction grid's cells) scrolls it.
    auto* scroller = new QScrollArea(&sheet);
    scroller->setObjectName(QStringLiteral("sboxWykres3D"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    chart_ = new TWykres3D(holder);
    chart_->setObjectName(QStringLiteral("Wykres3D"));
    chart_->Model = &model_;
    fill->addWidget(chart_);
    scroller->setWidget(holder);
    column->addWidget(scroller, 1);
    for (std::size_t i = 0; i < kColourItems.size(); ++i) {
        colours_[i] = std::uint32_t(options_.ReadIntegerDef(kColourItems[i].option, std::int32_t(kColourItems[i].initial)));
        if (kColourItems[i].set) (chart_->*kColourItems[i].set)(ui::TColor(colours_[i]));
    }
    QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int index) { pgctrlMapyZakladkiChange(index); });
    chart_->OnEditRefused = TMapEditRefusedEvent(this, &TMapsPage::refuseUnwritten);
    applyWritable();
    chart_->SetViewMode(tabs_->currentIndex());
}

bool TMapsPage::ask(const char* key, bool questionIcon) {
    return Hooks.Ask && Hooks.Ask(language_.GetText("11", key), questionIcon);
}

bool TMapsPage::OnMapCommand(TWykres3D*, int command, int first, int second) {
    const TMapCommandRule rule = MapCommandRule(command);
    // The setting bytes the command before wrote: the chart sends the table rebuilt from them right after them.
    const bool settingsSent = std::exchange(settingsSent_, std::nullopt).has_value();
    const bool settingsLost = std::exchange(settingsLost_, false);
    if (rule.action == TMapAction::None) return true;
    const bool writes = WritesToController(rule.action);
    // A refusal says what went before it: a table refused after its setting bytes reached the controller. Bytes a
    // loss took unconfirmed may or may not have reached it; the loss's notice told the edit, named by the chart,
    // and the refusal adds no box of its own.
    std::optional<unsigned> refusal = dialogs::kUnwrittenChangeText;
    if (settingsSent && WritesEditTable(rule.action))
        refusal = settingsLost ? std::nullopt : std::optional<unsigned>(dialogs::kTablePartUnwrittenText);
    if (Hooks.ConnectingLock && Hooks.ConnectingLock()) {
        if (writes) tellRefused(refusal);
        return !writes;
    }
    if (rule.connected && !(Hooks.CheckConnected && Hooks.CheckConnected())) return false;
    const bool skipQuestion = rule.unlessEraseWithoutAsking && Hooks.EraseWithoutAsking && Hooks.EraseWithoutAsking();
    if (rule.question && !skipQuestion && !ask(rule.question, rule.questionIcon)) return false;
    // Asked again after the question: the link may have gone while it was open.
    if (writes && !model_.CanWrite(model::TWriter::MapCells)) return tellRefused(refusal);
    const unsigned offset = unsigned(std::max(first, 0)), length = unsigned(std::max(second, 0));
    bool taken = true;
    switch (rule.action) {
    case TMapAction::None: break;
    case TMapAction::WriteSettings: {
        const model::TWriter writer = ChartSettingsWriter(first);
        taken = model_.WriteSettings(first, second, writer);
        if (taken)
            settingsSent_ =
                model::UnconfirmedWrite{model::SettingsDevice::Controller, unsigned(first), unsigned(second), writer};
        break;
    }
    case TMapAction::ErasePetrolMap: taken = model_.ErasePetrolMap(); break;
    case TMapAction::EraseGasMap: taken = model_.EraseGasMap(); break;
    case TMapAction::WriteMultiplierTable: taken = model_.WriteMultiplierTable(); break;
    case TMapAction::WriteCorrectionMap1: taken = model_.WriteCorrectionMap1(offset, length); break;
    case TMapAction::ChangeAlgorithm: ChangeControlAlgorithm(first); break;  // tells a refusal itself
    case TMapAction::EraseRpmCorrection: taken = model_.EraseRpmCorrection(); break;
    case TMapAction::StartCalibration:
        if (Hooks.StartCalibration) Hooks.StartCalibration();
        break;
    case TMapAction::ReadCurvePage: model_.ReadArea9Page(first); break;
    case TMapAction::WriteCurveTable: taken = model_.WriteCurveTable(first); break;
    case TMapAction::FillMultiplierTable: taken = model_.SetMultiplierTable(std::uint8_t(first)); break;
    case TMapAction::Adaptation:
        if (Hooks.ShowAdaptationWindow) Hooks.ShowAdaptationWindow(first);
        break;
    case TMapAction::EraseObdPetrolMaps: taken = model_.EraseObdPetrolMaps(); break;
    case TMapAction::EraseObdGasMaps: taken = model_.EraseObdGasMaps(); break;
    case TMapAction::WriteCorrectionMap2: taken = model_.WriteCorrectionMap2(offset, length); break;
    case TMapAction::CopyBank1To2: taken = model_.CopyCorrectionMap1To2(); break;
    case TMapAction::CopyBank2To1: taken = model_.CopyCorrectionMap2To1(); break;
    case TMapAction::WriteCorrectionMaps: taken = model_.WriteCorrectionMaps(offset, length); break;
    }
    return taken || tellRefused(refusal);
}

void TMapsPage::ChangeControlAlgorithm(int value) {
    if (model_.GetSetting(kControlAlgorithm).value == value) return;
    const TMapAnswer answer =
        Hooks.AskYesNoCancel ? Hooks.AskYesNoCancel(language_.GetText("11", "014")) : TMapAnswer::Cancel;
    bool taken = false;
    switch (answer) {
    case TMapAnswer::Yes:
        if (Hooks.SaveSettingsFile) Hooks.SaveSettingsFile();
        taken = model_.SetSettingValue(kControlAlgorithm, value);
        break;
    case TMapAnswer::No: taken = model_.SetSettingValue(kControlAlgorithm, value); break;
    case TMapAnswer::Cancel: break;
    }
    // Cancelled, or refused (the link went while the question was open): the controls that offered the other
    // value show the one the controller keeps, and a refusal is told.
    if (!taken && Hooks.RefreshSettingControls) Hooks.RefreshSettingControls();
    if (!taken && answer != TMapAnswer::Cancel) return refuseUnwritten();
    updateTabs();
    chart_->Refresh();
}

void TMapsPage::refuseUnwritten(TWykres3D*) { tellRefused(dialogs::kUnwrittenChangeText); }

bool TMapsPage::tellRefused(std::optional<unsigned> message) {
    if (message) dialogs::TellChangeRefused(&window_, language_, *message);
    applyWritable();
    RedrawMapChart();
    return false;
}

void TMapsPage::applyWritable() {
    chart_->SetReadOnly(fileView_);
    // The chart's edits (its cells, the multiplier and curve tables, its setting bytes) all go to the controller.
    chart_->SetWritable(!(Hooks.ConnectingLock && Hooks.ConnectingLock()) && model_.CanWrite(model::TWriter::MapCells));
    unsigned pages = 0;
    for (int page = 0; page < model::kCurvePages; ++page)
        if (model_.CanWrite(model::TWriter::CurveTable, model::CurvePage(page))) pages |= 1u << page;
    chart_->SetCurvePagesWritable(pages);
}

// The curve selected, its page not this link's (a new controller, a read lost): read once the link carries writes.
void TMapsPage::askCurvePage() {
    const int page = chart_->SelectedCurvePage();
    if (page < 0 || !model_.CanWrite(model::TWriter::CurveTable) ||
        model_.CanWrite(model::TWriter::CurveTable, model::CurvePage(page)) || model_.IsAreaReadInFlight(kCurveArea))
        return;
    model_.ReadArea9Page(page);
}

void TMapsPage::updateTabs() {
    tabs_->setTabVisible(kTimesPage, model_.GetSetting(kControlAlgorithm).value == kProAlgorithm);
    tabs_->update();
}

void TMapsPage::RedrawMapChart() {
    updateTabs();
    chart_->Refresh();
}

bool TMapsPage::Showing() const { return sheet_ && sheet_->isVisible(); }

void TMapsPage::feed(const std::uint8_t* bytes, std::size_t size, bool live) {
    // The chart reads a whole live record: a shorter record is handed on padded with zeros.
    std::uint8_t record[model::kLiveRecordSize] = {};
    std::memcpy(record, bytes, std::min(size, sizeof record));
    if (live) record[kChartMarkByte] = kChartMark;
    chart_->FeedLiveFrame(record);
}

void TMapsPage::FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) {
    if (!frame || length <= 0 || !(Showing() || (Hooks.CalibrationShowing && Hooks.CalibrationShowing()))) return;
    feed(frame, std::size_t(length), true);
}

void TMapsPage::OnScopeRecordToMap(const std::uint8_t* record, int size) {
    if (!record || size <= 0 || !(Hooks.OfflineMapCursor && Hooks.OfflineMapCursor())) return;
    feed(record, std::size_t(size), false);
}

void TMapsPage::pgctrlMapyZakladkiChange(int index) {
    chart_->SetViewMode(index);
    tabs_->update();
}

void TMapsPage::ChooseChartColour(TMapColour which) {
    if (Hooks.FirmwareBusy && Hooks.FirmwareBusy()) return;
    if (Hooks.ShowMapTab) Hooks.ShowMapTab();
    const std::size_t i = std::size_t(which);
    const std::optional<std::uint32_t> chosen = Hooks.ChooseColour ? Hooks.ChooseColour(colours_[i]) : std::nullopt;
    if (!chosen) return;
    colours_[i] = *chosen;
    if (kColourItems[i].set) (chart_->*kColourItems[i].set)(ui::TColor(*chosen));
    options_.WriteInteger(kColourItems[i].option, std::int32_t(*chosen));
    chart_->Refresh();
}

void TMapsPage::menuSzczegolyTabeliClick() {
    chart_->ToggleOverlay();
    if (tableDetails_) tableDetails_->setChecked(chart_->CellValuesShown());
}

void TMapsPage::BuildMenu(QMenuBar& bar) {
    const auto text = [this](std::int32_t tag) { return QString::fromStdString(language_.TextByTag(tag)); };
    const auto item = [&](const char* name, std::int32_t tag) {
        QAction* action = menu_->addAction(text(tag));
        action->setObjectName(QString::fromLatin1(name));
        ui::SetTag(action, tag);
        return action;
    };
    menu_ = bar.addMenu(text(kColourMenuTag));
    menu_->setObjectName(QStringLiteral("menuKolorystyka"));
    ui::SetTag(menu_->menuAction(), kColourMenuTag);
    for (std::size_t i = 0; i < kColourItems.size(); ++i) {
        QAction* action = item(kColourItems[i].item, kColourItems[i].tag);
        QObject::connect(action, &QAction::triggered, action, [this, i] { ChooseChartColour(TMapColour(i)); });
    }
    menu_->addSeparator();
    tableDetails_ = item("menuSzczegolyTabeli", kTableDetailsTag);
    tableDetails_->setCheckable(true);
    tableDetails_->setChecked(chart_->CellValuesShown());
    // The click toggles the chart; the check mark then shows what the chart does.
    QObject::connect(tableDetails_, &QAction::triggered, tableDetails_, [this] { menuSzczegolyTabeliClick(); });
}

// The page alone (without the window's menu bar) has no menu. The chart's commands are dropped while a
// connection is set up: it takes no edit then.
void TMapsPage::Lock(TBusyLock lock, bool on) {
    if (menu_) menu_->setEnabled(!on);
    if (lock == TBusyLock::Connecting) applyWritable();
}

void TMapsPage::ShowControllerFeatures(bool on) {
    if (!menu_) return;
    menu_->menuAction()->setVisible(on);
    tableDetails_->setVisible(on);
}

void TMapsPage::FileView(bool on) {
    fileView_ = on;
    applyWritable();
}

void TMapsPage::WriteReach() {
    applyWritable();
    askCurvePage();
}

void TMapsPage::WritesLost() {
    const std::vector<model::UnconfirmedWrite>& lost = model_.LostWrites();
    if (settingsSent_ && std::find(lost.begin(), lost.end(), *settingsSent_) != lost.end()) settingsLost_ = true;
}

void TMapsPage::SettingsRead(bool) { chart_->SetCurveSet(model_.HasSecondBank() ? 2 : 1); }

void TMapsPage::ShowObdTab(bool visible) {
    tabs_->setTabVisible(kObdPage, visible);
    tabs_->update();
}

void TMapsPage::Translate() {
    for (int i = 0; i < int(std::size(kViewPages)); ++i)
        if (kViewPages[i].textSection)
            tabs_->setTabText(i, QString::fromStdString(language_.GetText(kViewPages[i].textSection, kViewPages[i].textKey)));
    chart_->Translate([this](int key) { return language_.GetText(kChartTexts, std::to_string(key)); });
    chart_->Refresh();
}

void TMapsPage::Activate(TPageId shown) {
    if (shown == TPageId::Map) updateTabs();
}
