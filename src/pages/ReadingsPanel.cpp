/*
 * Builds and lays out two widgets that the window places: a scrolling side column and a bottom
 * panel. The side column holds a fixed-height injection panel of per-cylinder items above a box of
 * stacked reading items. The bottom panel holds two grids of rows made in advance: paired petrol
 * and gas rows with injector check boxes, and single readings. readings_ keeps every reading item,
 * including the injection items' two parts, in creation order. The side column and both bottom
 * grids are filled from readings_. LayoutReadingsPanel is the one layout path. A full pass sizes
 * and places the side column's items, refills the grids and fits the bottom panel's height. A
 * values-only pass just rewrites the grids' values. The panel reaches the page only through Hooks,
 * and its event filter turns resizes into layout passes and clicks on names or marks into hook
 * calls.
 */
#include "pages/ReadingsPanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/ChangeRefused.h"
#include "model/LiveParameterIds.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/LiveValue.h"
#include "pages/ReadingIds.h"
#include "pages/ReadingsPanelGeometry.h"
#include "platform/Dispatcher.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/FontHeight.h"
#include "ui/HeldSizeItem.h"
#include "ui/ValueLabel.h"
#include "ui/VclColor.h"

namespace {

using Vcl::Ixenctrls::NameWeight;
using Vcl::Ixenctrls::ValueWeight;

// CreateFixedItems makes items for reading ids 1 to 12 in the readings box.
constexpr int kFixedReadings = 12;
// The lambda-1 reading: shown only for controllers with that sensor.
using model::live::kLambda1;
// Cylinders 1 to 8 give the injection items, with reading ids 13/14 up to 27/28.
constexpr int kMaxCylinders = 8;
// The OBD fuel trims' captions: short-term trims pink, long-term trims pale blue.
constexpr std::uint32_t kShortTrimColour = 15124967;
constexpr std::uint32_t kLongTrimColour = 16707053;
// Value cells of the injection-time items: petrol pale red, gas pale cyan.
constexpr std::uint32_t kPetrolValueColour = 14540287;
constexpr std::uint32_t kGasValueColour = 15921375;
// The gas captions while the injectors are heated.
constexpr std::uint32_t kHeatingColour = 5779959;
constexpr std::uint32_t kTraceBorderColour = 12632256;  // silver
// The fold and unfold buttons are 4 px smaller, at 18 by 18.
constexpr int kHeaderHeight = 22;
// A bottom-panel cell's width shared by its name, value and unit.
constexpr int kNameShare = 3;
constexpr int kValueShare = 2;
constexpr int kUnitShare = 1;
constexpr int kMillisecondsUnit = 6;
// The MAF source setting and the engine type that reads a lambda input as MAF.
constexpr int kObdStateValuesFlow = 12;
// The PID whose value is shown without its unit.
constexpr int kObdReadingWithoutUnit = 268;

// The injection-time headers: the unit of the times, "[ms]".
QString InjectionHeaderText(TModulJezyka& language) {
    return QString::fromStdString("[" + language.UnitText(kMillisecondsUnit) + "]");
}

// Without auto-fill the Window colour of the palette is not painted behind the widget.
void SetBackground(QWidget* w, std::uint32_t colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::ToQColor(colour));
    w->setAutoFillBackground(true);
    w->setPalette(pal);
}

// The check indicator's height depends on the style and sets the lowest height of a row with a
// check box.
int IndicatorHeight(const QCheckBox& box) { return box.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &box); }

// isHidden counts rows hidden explicitly, so the count does not depend on whether the bottom panel
// itself is shown.
int ShownRows(const std::vector<TReadingRow>& grid) {
    return int(std::count_if(grid.begin(), grid.end(), [](const TReadingRow& row) { return !row.row->isHidden(); }));
}

void SetPixelFont(QWidget* w, int height) {
    QFont f = w->font();
    ui::SetLineHeight(f, height);
    w->setFont(f);
}

}  // namespace

// Both widgets are built here without parents. The window takes them later, and the destructor
// frees any that it never took.
TReadingsPanel::TReadingsPanel(TSterownik& model, TModulJezyka& language, const TAfr& afr)
    : model_(model), language_(language), afr_(afr), names_(model, language) {
    BuildSideColumn();
    BuildBottomPanel();
}

// Widgets that the window did take belong to their Qt parent and are deleted with it.
TReadingsPanel::~TReadingsPanel() {
    // Widgets the window never took are freed here.
    if (!sideArea_->parent()) delete sideArea_;
    if (!pnlReadings_->parent()) delete pnlReadings_;
}

QWidget* TReadingsPanel::SideColumn() const { return sideArea_; }

void TReadingsPanel::BuildSideColumn() {
    // The column fills the area and scrolls where its items, held at their smallest readable height, need
    // more: the window's minimum stays what it was.
    sideArea_ = new QScrollArea;
    sideArea_->setObjectName(QStringLiteral("sboxBocznyWarstwa1"));
    sideArea_->setFrameShape(QFrame::NoFrame);
    // The column fills the viewport. It scrolls only when its minimum height, set by
    // StackReadingItems, exceeds the viewport.
    sideArea_->setWidgetResizable(true);
    // The column's width follows the area, so items never need a horizontal scroll.
    sideArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideColumn_ = new QWidget;
    sideColumn_->setObjectName(QStringLiteral("pnlBocznyWarstwa1"));
    sideArea_->setWidget(sideColumn_);
    auto* column = new QVBoxLayout(sideColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlCzasWtrysku_ = new QWidget(sideColumn_);
    pnlCzasWtrysku_->setObjectName(QStringLiteral("pnlCzasWtrysku"));
    pnlCzasWtryskuNaglowek_ = new QWidget(pnlCzasWtrysku_);
    pnlCzasWtryskuNaglowek_->setObjectName(QStringLiteral("pnlCzasWtryskuNaglowek"));
    pnlCzasWtryskuNaglowek_->setFixedHeight(kHeaderHeight);
    auto* header = new QHBoxLayout(pnlCzasWtryskuNaglowek_);
    header->setContentsMargins(2, 0, 2, 0);
    header->addWidget(new QLabel(InjectionHeaderText(language_), pnlCzasWtryskuNaglowek_), 1);
    btnSchowajWtr_ = new QPushButton(QStringLiteral("\u25B2"), pnlCzasWtryskuNaglowek_);
    btnSchowajWtr_->setObjectName(QStringLiteral("btnSchowajWtr"));
    btnPokazWtr_ = new QPushButton(QStringLiteral("\u25BC"), pnlCzasWtryskuNaglowek_);
    btnPokazWtr_->setObjectName(QStringLiteral("btnPokazWtr"));
    for (QPushButton* b : {btnSchowajWtr_, btnPokazWtr_}) {
        b->setFixedSize(kHeaderHeight - 4, kHeaderHeight - 4);
        b->setFocusPolicy(Qt::NoFocus);
        header->addWidget(b);
    }
    // These connections are made before the page's own in Build, so the mode is already changed
    // when the page's hook reads it.
    QObject::connect(btnSchowajWtr_, &QPushButton::clicked, this, [this] { FoldInjectionRows(); });
    QObject::connect(btnPokazWtr_, &QPushButton::clicked, this, [this] { UnfoldInjectionRows(); });
    sboxParametryBiezace_ = new QWidget(sideColumn_);
    sboxParametryBiezace_->setObjectName(QStringLiteral("sboxParametryBiezace"));
    column->addWidget(pnlCzasWtrysku_);
    // Stretch 1 gives the readings box all the height that the injection panel, whose height
    // FitSideColumn fixes, leaves over.
    column->addWidget(sboxParametryBiezace_, 1);
    // Resizes of these three widgets start a full layout pass in eventFilter.
    sboxParametryBiezace_->installEventFilter(this);
    pnlCzasWtrysku_->installEventFilter(this);
    sideColumn_->installEventFilter(this);
}

// Makes one bottom-grid row, hidden and with cells holding no reading id. Injection rows get two
// cells and a check box, and reading rows get one cell with a unit.
TReadingRow TReadingsPanel::MakeRow(QWidget* grid, int cells, bool withCheck, bool withUnit) {
    TReadingRow r;
    r.row = new QWidget(grid);
    auto* line = new QHBoxLayout(r.row);
    line->setContentsMargins(kBottomRowMargin, kBottomRowMargin, kBottomRowMargin, kBottomRowMargin);
    line->setSpacing(2);
    for (int i = 0; i < cells; ++i) {
        TReadingCell cell;
        cell.mark = new QFrame(r.row);
        cell.mark->setObjectName(QStringLiteral("pnlReadingItemColor"));
        cell.mark->setFrameShape(QFrame::Box);
        cell.name = new QLabel(r.row);
        cell.name->setObjectName(QStringLiteral("pnlReadingItemName"));
        cell.value = new ui::ValueLabel(r.row);
        cell.value->setObjectName(QStringLiteral("pnlReadingItemValue"));
        cell.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = cell.value->font();
        bold.setBold(true);
        cell.value->setFont(bold);
        // The panel's white of its own: a new value repaints the value alone, not the row, grid and panel under it.
        SetBackground(cell.value, 0xFFFFFF);
        if (withUnit) {
            cell.unit = new QLabel(r.row);
            cell.unit->setObjectName(QStringLiteral("pnlReadingItemUnit"));
            cell.unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        line->addWidget(cell.mark, 0, Qt::AlignVCenter);
        line->addWidget(cell.name, kNameShare);
        // A new value every frame: held at its place, so that its text asks for no layout pass.
        ui::AddHeldSize(*line, cell.value, kValueShare);
        if (cell.unit) line->addWidget(cell.unit, kUnitShare);
        for (QLabel* text : {cell.name, cell.value, cell.unit})
            // Fonts are fitted to the cells: the texts never size the grid.
            if (text) text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // Each part of a cell is watched, so that IdOfCell can map a click on any part to the
        // cell's reading.
        for (QWidget* w : {static_cast<QWidget*>(cell.mark), static_cast<QWidget*>(cell.name),
                           static_cast<QWidget*>(cell.value), static_cast<QWidget*>(cell.unit)})
            if (w) w->installEventFilter(this);
        r.cells.push_back(cell);
    }
    if (withCheck) {
        r.check = new QCheckBox(r.row);
        // Vertically the box never sizes the row. FitRowFonts caps its height to the row instead.
        r.check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        r.check->setObjectName(QStringLiteral("CheckBoxInjector"));
        line->addWidget(r.check);
        QCheckBox* box = r.check;
        // Only the row owning this box acts, and only when it holds a petrol time. For example,
        // cells[0].id 17 gives injector (17 - 13) / 2 = 2.
        QObject::connect(box, &QCheckBox::clicked, this, [this, box](bool ticked) {
            for (const TReadingRow& row : gridInjection_)
                if (row.check == box && IsPetrolTimeReading(row.cells[0].id))
                    switchInjectorChannel(*box, InjectorOfTimeReading(row.cells[0].id), ticked);
        });
    }
    // Rows with a check box need room for its indicator, and other rows pass 0.
    r.row->setMinimumHeight(BottomRowMinimumHeight(r.check ? IndicatorHeight(*r.check) : 0));
    r.row->installEventFilter(this);
    // BuildReadingsPanel shows only the rows it fills.
    r.row->hide();
    return r;
}

void TReadingsPanel::BuildBottomPanel() {
    pnlReadings_ = new QWidget;
    pnlReadings_->setObjectName(QStringLiteral("pnlReadings"));
    SetBackground(pnlReadings_, 0xFFFFFF);
    auto* split = new QHBoxLayout(pnlReadings_);
    split->setContentsMargins(2, 2, 2, 2);
    auto* injection = new QWidget(pnlReadings_);
    auto* injectionColumn = new QVBoxLayout(injection);
    injectionColumn->setContentsMargins(0, 0, 0, 0);
    injectionColumn->setSpacing(0);
    injectHeader_ = new QLabel(InjectionHeaderText(language_), injection);
    injectHeader_->setObjectName(QStringLiteral("pnlReadingsInjectHeader"));
    injectHeader_->setAlignment(Qt::AlignCenter);
    injectionColumn->addWidget(injectHeader_);
    gridPanel26_ = new QWidget(injection);
    gridPanel26_->setObjectName(QStringLiteral("GridPanel26"));
    auto* rows26 = new QVBoxLayout(gridPanel26_);
    rows26->setContentsMargins(0, 0, 0, 0);
    rows26->setSpacing(0);
    for (int i = 0; i < kInjectionRows; ++i) {
        // Each row's check box is named CheckBox1, CheckBox2 and so on, in row order.
        gridInjection_.push_back(MakeRow(gridPanel26_, 2, true, false));
        gridInjection_.back().check->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        rows26->addWidget(gridInjection_.back().row, 1);
    }
    injectionColumn->addWidget(gridPanel26_, 1);
    gridPanel28_ = new QWidget(pnlReadings_);
    gridPanel28_->setObjectName(QStringLiteral("GridPanel28"));
    auto* rows28 = new QVBoxLayout(gridPanel28_);
    rows28->setContentsMargins(0, 0, 0, 0);
    rows28->setSpacing(0);
    for (int i = 0; i < kReadingRows; ++i) {
        gridReadings_.push_back(MakeRow(gridPanel28_, 1, false, true));
        rows28->addWidget(gridReadings_.back().row, 1);
    }
    // The injection grid takes three fifths of the width and the readings grid two fifths.
    split->addWidget(injection, 3);
    split->addWidget(gridPanel28_, 2);
    // While hidden, the layout passes skip the grids until ShowReadingsPanel(true).
    pnlReadings_->hide();
}

// Controller readings go into readings_ before the injection items' parts, and the bottom grids
// follow that order. Cylinder 1 adds ids 13/14, and cylinder 8 adds 27/28.
void TReadingsPanel::CreateFixedItems() {
    for (int id = 1; id <= kFixedReadings; ++id) CreateReadingItem(id, sboxParametryBiezace_);
    for (int cylinder = 1; cylinder <= kMaxCylinders; ++cylinder)
        CreateInjectionTimeItem(PetrolTimeReading(cylinder), GasTimeReading(cylinder), pnlCzasWtrysku_, cylinder);
    // The check boxes are greyed unless enabled and the model can write injector channels.
    applyInjectorCheckBoxes();
    AdjustInjectionPanelHeight();
}

void TReadingsPanel::ConnectItem(TKontrolkaPB* item) {
    // Paints the trace mark of an item's bar area.
    item->OnBarPaint = [this](TKontrolkaPB* sender, QPainter& p, QRect r) {
        p.setPen(QPen(ui::ToQColor(kTraceBorderColour), 1));
        if (sender->NoTrace) {
            // An item without a trace shows only a small block in the middle third, in the button
            // colour. For example, a 30 by 12 area gives a 10 by 4 block.
            p.fillRect(r.adjusted(r.width() / 3, r.height() / 3, -r.width() / 3, -r.height() / 3),
                       sender->palette().color(QPalette::Button));
            return;
        }
        // The square's side is the shorter edge minus one, so that its border fits inside the
        // area.
        const int side = std::min(r.width(), r.height());
        const QRect square(r.left(), r.top(), side - 1, side - 1);
        p.fillRect(square, Qt::white);
        p.drawRect(square);
        // Without a trace colour from the hook, the square stays white with its border.
        if (Hooks.TraceColour)
            if (const auto colour = Hooks.TraceColour(sender->ReadingId))
                p.fillRect(square.adjusted(2, 2, -1, -1), ui::ToQColor(*colour));
    };
    item->OnBarClick = [this](TKontrolkaPB* sender) {
        if (Hooks.OpenPlotLineSettings) Hooks.OpenPlotLineSettings(sender->ReadingId);
    };
    // The name label is watched, so that presses and double-clicks on it reach eventFilter.
    item->NameLabel()->installEventFilter(this);
}

TReadingsPanel::TKontrolkaPB* TReadingsPanel::CreateReadingItem(int id, QWidget* parent) {
    auto* item = new TKontrolkaPB(parent, NameWeight{1}, ValueWeight{0.5});
    item->resize(parent->width(), newItemHeight_);
    SetBackground(item->ValueLabel(), 0xFFFFFF);
    item->ReadingId = id;
    // Ids below 256 are controller readings: they are shown by the parameter's own flag and their
    // names are clickable. OBD readings use ids above 256.
    if (id < kObdReadingBase) {
        item->setVisible(model_.GetLiveParameter(id).shown != 0);
        item->ClickableName = true;
    } else {
        // Only OBD PIDs 6 to 9 keep a trace. PIDs 6 and 7 take the short-term colour and 8 and 9
        // the long-term one.
        item->NoTrace = !IsObdFuelTrimReading(id);
        if (IsObdFuelTrimReading(id)) {
            const std::uint32_t colour = id <= ObdReadingId(7) ? kShortTrimColour : kLongTrimColour;
            SetBackground(item->NameLabel(), colour);
            SetBackground(item->ValueLabel(), colour);
        }
    }
    // The caption stays "0" until the first refresh.
    item->SetCaption(QStringLiteral("0"));
    item->SetName(QString::fromStdString(names_.Name(id, false)));
    item->SetFontHeight(barSize_);
    item->resize(item->width(), itemHeight_);
    item->ShowBar(barsShown_, barSize_);
    item->SetHint(item->Name());
    // The name label's tag is the reading id itself, unlike the negative tags of the bottom
    // panel's names.
    ui::SetTag(item->NameLabel(), id);
    ConnectItem(item);
    readings_.push_back(item);
    // Each new item starts a full pass, so it is stacked and taken into the bottom grids at once.
    LayoutReadingsPanel(false);
    return item;
}

void TReadingsPanel::RemoveReadingItem(int id) {
    const auto found =
        std::find_if(readings_.begin(), readings_.end(), [id](const TKontrolkaPB* item) { return item->ReadingId == id; });
    // An id with no item leaves everything as it is.
    if (found == readings_.end()) return;
    TKontrolkaPB* item = *found;
    readings_.erase(found);
    delete item;
    // The full pass also clears the bottom-grid row that showed the removed reading.
    LayoutReadingsPanel(false);
}

TReadingsPanel::TKontrolkaCW* TReadingsPanel::CreateInjectionTimeItem(int petrolId, int gasId, QWidget* parent,
                                                                    int cylinder) {
    auto* item = new TKontrolkaCW(parent);
    item->Cylinder = cylinder;
    item->resize(parent->width(), itemHeight_);
    ui::SetTag(item->CheckBox(), cylinder);
    ui::SetOwnedElsewhere(item->CheckBox());  // the Tag tells the cylinder, not a text; the hint comes with the language pass
    // The cylinder is 1-based, but the injector index handed on is 0-based.
    item->OnCheckClick = [this](TKontrolkaCW* sender) {
        switchInjectorChannel(*sender->CheckBox(), sender->Cylinder - 1, sender->Checked());
    };
    const struct {
        TKontrolkaPB* part;
        int id;
        std::intptr_t tag;
        std::uint32_t colour;
    } parts[] = {{item->First(), petrolId, -2, kPetrolValueColour}, {item->Second(), gasId, cylinder, kGasValueColour}};
    for (const auto& p : parts) {
        p.part->ReadingId = p.id;
        p.part->setVisible(model_.GetLiveParameter(p.id).shown != 0);
        ui::SetTag(p.part, p.tag);
        ui::SetTag(p.part->NameLabel(), p.id);
        p.part->SetCaption(QStringLiteral("0"));
        // These names come straight from the language. RefreshParameterCaptions later renames them
        // through names_ like any other item.
        p.part->SetName(QString::fromStdString(language_.ParameterName(unsigned(p.id))));
        p.part->ValueLabel()->setAlignment(Qt::AlignCenter);
        SetBackground(p.part->ValueLabel(), p.colour);
        ConnectItem(p.part);
        // Both parts join readings_, so refreshes, visibility rules and the bottom grid reach
        // them.
        readings_.push_back(p.part);
    }
    injectionItems_.push_back(item);
    LayoutReadingsPanel(false);
    return item;
}

QString TReadingsPanel::ReadingValueText(int id) {
    // Before the first RefreshReadings, and after ShowNotLive, controller readings show kNotLive.
    if (id < kObdReadingBase)
        return live_ ? liveTexts_.Text(id, model_.GetLiveParameter(id), false) : QString::fromUtf8(kNotLive);
    // An OBD value without its unit; "-" when there is no hook or the hook gives nullopt.
    if (Hooks.ObdValueText)
        if (const auto text = Hooks.ObdValueText(ObdPidOfReading(id), false)) return QString::fromStdString(*text);
    return QStringLiteral("-");
}

std::string TReadingsPanel::GetReadingUnitText(int id) const {
    if (id < kObdReadingBase) return LiveUnitText(model_.GetLiveParameter(id));
    // Controller units come from the live parameter, and OBD units come from the hook.
    if (id == kObdReadingWithoutUnit || !Hooks.ObdUnitText) return {};
    return Hooks.ObdUnitText(ObdPidOfReading(id));
}

void TReadingsPanel::RefreshReadings() {
    // From now on, ReadingValueText and RefreshParameterCaptions format live values for controller
    // readings.
    live_ = true;
    // An unchanged text is not set again.
    for (TKontrolkaPB* item : readings_) {
        const int id = item->ReadingId;
        if (id < kObdReadingBase) {
            item->SetCaption(liveTexts_.Text(id, model_.GetLiveParameter(id), true));
            continue;
        }
        std::string text = kNotLive;
        if (Hooks.ObdValueText)
            if (const auto obd = Hooks.ObdValueText(ObdPidOfReading(id), id != kObdReadingWithoutUnit)) text = *obd;
        item->SetCaption(QString::fromStdString(text));
    }
    // The captions changed only, so the pass only rewrites the bottom grids' values.
    LayoutReadingsPanel(true);
}

void TReadingsPanel::RefreshObdReadings() {
    bool shown = false;
    for (TKontrolkaPB* item : readings_) {
        const int id = item->ReadingId;
        if (id < kObdReadingBase) continue;
        std::string text = kNotLive;
        if (Hooks.ObdValueText)
            if (const auto obd = Hooks.ObdValueText(ObdPidOfReading(id), id != kObdReadingWithoutUnit)) text = *obd;
        item->SetCaption(QString::fromStdString(text));
        shown = shown || !item->isHidden();
    }
    // When every OBD item is hidden, the bottom grids hold no OBD value, and the pass is skipped.
    if (shown) LayoutReadingsPanel(true);
}

void TReadingsPanel::ShowNotLive() {
    live_ = false;
    // OBD readings stay: the OBD module reports on its own.
    for (TKontrolkaPB* item : readings_)
        if (item->ReadingId < kObdReadingBase) item->SetCaption(QString::fromUtf8(kNotLive));
    LayoutReadingsPanel(true);
}

// Renames every item, since names depend on settings and language (AFR, MAF input, ABS).
// Controller captions are reformatted or reset to kNotLive according to live_.
void TReadingsPanel::RefreshParameterCaptions() {
    for (TKontrolkaPB* item : readings_) {
        item->SetName(QString::fromStdString(names_.Name(item->ReadingId, false)));
        if (item->ReadingId < kObdReadingBase)
            item->SetCaption(live_ ? liveTexts_.Text(item->ReadingId, model_.GetLiveParameter(item->ReadingId), true)
                                   : QString::fromUtf8(kNotLive));
    }
    // New names change the bottom cells' texts and fonts, so this is a full pass.
    LayoutReadingsPanel(false);
}

bool TReadingsPanel::ShownWithController(int id) {
    switch (id) {
    // Lambda 1 and readings 8, 11 and 12 follow what the model says the controller has. Every
    // other reading follows its parameter's shown flag.
    case kLambda1: return model_.IsModel42Option();
    case 8: return model_.IsNotModel41Or42Wrap();
    case 11: return model_.HasControllerTemperature();
    case 12: return model_.HasRailPressure();
    default: return model_.GetLiveParameter(id).shown != 0;
    }
}

void TReadingsPanel::UpdateReadingsVisibility(bool show) {
    // Every controller reading from the one rule, whatever hid it before: shown again, the readings are
    // those of a connection set up afresh with this controller. OBD readings come and go with their PIDs.
    for (TKontrolkaPB* item : readings_)
        if (item->ReadingId < kObdReadingBase) item->setVisible(show && ShownWithController(item->ReadingId));
    LayoutReadingsPanel(false);
}

void TReadingsPanel::ShowLambda1Reading(bool present) {
    for (TKontrolkaPB* item : readings_) {
        if (item->ReadingId != kLambda1) continue;
        item->setVisible(present);
        // Only a newly shown item needs restacking here. The loop stops at the first item with
        // that id.
        if (present) StackReadingItems();
        return;
    }
}

int TReadingsPanel::StackedReadings() const {
    return int(std::count_if(readings_.begin(), readings_.end(), [this](const TKontrolkaPB* item) {
        // Items whose parent is the readings box are counted, and injection parts, which sit in
        // their injection items, are not.
        return item->parentWidget() == sboxParametryBiezace_ && !item->isHidden();
    }));
}

void TReadingsPanel::ComputeReadingItemSize() {
    // The caption's room follows from the column's width, not from the first item's label, which has its width
    // only once the items are stacked at the size this computes.
    const int captionWidth = readings_.empty() ? 0 : readings_.front()->NameRoomAt(sideColumn_->width());
    // A height from the window is shared by the stacked readings alone. Without one, the side
    // area's height less the header and 1 px is shared by the injection rows shown plus the
    // stacked readings.
    const auto size =
        boxHeight_ > 0
            ? ::ComputeReadingItemSize(boxHeight_, StackedReadings(), captionWidth)
            : ::ComputeReadingItemSize(sideArea_->height() - pnlCzasWtryskuNaglowek_->height() - 1,
                                       InjectionRowsShown(mode_, model_.ChannelCount()) + StackedReadings(),
                                       captionWidth);
    // When no size can be computed, the previous item height and bar size stay.
    if (!size) return;
    itemHeight_ = size->itemHeight;
    barSize_ = size->barSize;
}

void TReadingsPanel::SetReadingsBoxHeight(int height) {
    // An unchanged height starts no layout pass.
    if (height == boxHeight_) return;
    boxHeight_ = height;
    LayoutReadingsPanel(false);
}

int TReadingsPanel::InjectionHeaderHeight() const { return pnlCzasWtryskuNaglowek_->height(); }

void TReadingsPanel::FitSideColumn() {
    ComputeReadingItemSize();
    // fontsBarSize_ remembers the bar size last applied, so fonts and bars are reset only when it
    // changes.
    if (barSize_ != fontsBarSize_) {
        fontsBarSize_ = barSize_;
        for (TKontrolkaPB* item : readings_) {
            item->SetFontHeight(barSize_);
            item->ShowBar(barsShown_, barSize_);
        }
        for (TKontrolkaCW* item : injectionItems_) item->SetFontHeight(barSize_);
    }
    // The injection panel's height is fixed from the fold mode, the header, the channel count and
    // the item height, and the readings box takes the rest.
    pnlCzasWtrysku_->setFixedHeight(
        InjectionPanelHeight(mode_, pnlCzasWtryskuNaglowek_->height(), model_.ChannelCount(), itemHeight_));
}

void TReadingsPanel::StackReadingItems() {
    // Updates are off while items move, so the box repaints once afterwards.
    sboxParametryBiezace_->setUpdatesEnabled(false);
    int top = 0;
    for (TKontrolkaPB* item : readings_) {
        if (item->parentWidget() != sboxParametryBiezace_ || item->isHidden()) continue;
        item->setGeometry(0, top, sboxParametryBiezace_->width(), itemHeight_);
        top += itemHeight_;
    }
    // Items at their smallest that the box cannot hold make the column scroll.
    if (sboxParametryBiezace_->minimumHeight() != top) sboxParametryBiezace_->setMinimumHeight(top);
    sboxParametryBiezace_->setUpdatesEnabled(true);
}

void TReadingsPanel::SetReadingBarsHeight(bool show) {
    barsShown_ = show;
    for (TKontrolkaPB* item : readings_) {
        item->ShowBar(show, barSize_);
        // OBD readings other than the fuel trims are kept without a trace whenever the bars are
        // switched.
        if (item->ReadingId >= kObdReadingBase && !IsObdFuelTrimReading(item->ReadingId)) item->NoTrace = true;
    }
}

void TReadingsPanel::SetInjectionPanelMode(int mode) {
    // Any mode outside the range is clamped to the nearest of all rows and header only.
    mode_ = std::clamp(mode, kInjectionPanelAllRows, kInjectionPanelHeaderOnly);
    AdjustInjectionPanelHeight();
}

void TReadingsPanel::AdjustInjectionPanelHeight() { LayoutReadingsPanel(false); }

// Returns the mode after folding, as clamped by SetInjectionPanelMode.
int TReadingsPanel::FoldInjectionRows() {
    SetInjectionPanelMode(::FoldInjectionPanel(mode_));
    return mode_;
}

int TReadingsPanel::UnfoldInjectionRows() {
    SetInjectionPanelMode(::UnfoldInjectionPanel(mode_));
    return mode_;
}

void TReadingsPanel::ShowReadingsPanel(bool show) {
    pnlReadings_->setVisible(show);
    // Passes skip a hidden bottom panel, so its grids are refilled once it is shown.
    if (show) LayoutReadingsPanel(false);
}

bool TReadingsPanel::ReadingsPanelShown() const { return !pnlReadings_->isHidden(); }

void TReadingsPanel::LayoutReadingsPanel(bool valuesOnly) {
    if (!valuesOnly) {
        // Every change of the column's rows (mode, channels, readings shown) or size is laid out here.
        FitSideColumn();
        // The injection items start 1 px under the header.
        const int top = pnlCzasWtryskuNaglowek_->height() + 1;
        int y = top;
        for (TKontrolkaCW* item : injectionItems_) {
            // An item for a channel the controller lacks is hidden and takes no room.
            const bool shown = model_.HasInjectorChannel(item->Cylinder - 1);
            item->setVisible(shown);
            if (!shown) continue;
            item->setGeometry(0, y, pnlCzasWtrysku_->width(), itemHeight_);
            y += itemHeight_;
        }
        StackReadingItems();
    }
    if (pnlReadings_->isHidden()) return;
    BuildReadingsPanel(gridInjection_, true, valuesOnly);
    BuildReadingsPanel(gridReadings_, false, valuesOnly);
    // A values-only pass changes no row or text size, so the panel's height stays.
    if (valuesOnly) return;
    FitBottomPanel();
}

void TReadingsPanel::FitBottomPanel() {
    if (pnlReadings_->isHidden()) return;
    // What the shown rows need: at their smallest (and whatever else stands in the panel, the switch
    // picture beside the grids), and at their full height.
    const QMargins m = pnlReadings_->layout()->contentsMargins();
    // The panel height needed when every shown row is a given height, using the margins, the
    // injection header and the shown rows of both grids.
    const auto rowsAt = [&](int injectionRow, int readingRow) {
        return BottomPanelMinimumHeight(m.top() + m.bottom(), injectHeader_->sizeHint().height(),
                                        ShownRows(gridInjection_), injectionRow, ShownRows(gridReadings_), readingRow);
    };
    // The smallest uses the rows' own minimum heights, at least what the layout itself asks for.
    // Both grids must have rows.
    const int smallest = std::max(rowsAt(gridInjection_.front().row->minimumHeight(), gridReadings_.front().row->minimumHeight()),
                                  pnlReadings_->layout()->minimumSize().height());
    // Without a parent, the column height passed on is 0.
    const int column = pnlReadings_->parentWidget() ? pnlReadings_->parentWidget()->height() : 0;
    const int height = BottomPanelHeight(column, smallest, rowsAt(kBottomRowFullHeight, kBottomRowFullHeight));
    // The height is set only when the current or minimum height differs.
    if (pnlReadings_->height() != height || pnlReadings_->minimumHeight() != height) pnlReadings_->setFixedHeight(height);
}

void TReadingsPanel::FillCell(TReadingCell& cell, int id, bool valuesOnly) {
    const QString value = ReadingValueText(id);
    // An unchanged value text is not set again, so no repaint is asked for.
    if (cell.value->text() != value) cell.value->setText(value);
    // A values-only pass leaves the unit, colour mark, tag and name as last filled.
    if (valuesOnly) return;
    if (cell.unit) cell.unit->setText(QString::fromStdString(GetReadingUnitText(id)));
    cell.id = id;
    std::optional<std::uint32_t> colour;
    if (Hooks.TraceColour) colour = Hooks.TraceColour(id);
    // Without a trace colour the mark is white.
    SetBackground(cell.mark, colour.value_or(0xFFFFFF));
    // For example, id 5 gives tag -(500) - 500800000 = -500800500. ReadingIdOfTag takes 500800500
    // % 100000 = 500, then 500 / 100 = 5.
    ui::SetTag(cell.name, ReadingNameTag(id));
    cell.name->setText(QString::fromStdString(names_.Name(id, false)));
}

void TReadingsPanel::BuildReadingsPanel(std::vector<TReadingRow>& grid, bool injection, bool valuesOnly) {
    // used counts the grid rows filled so far, in the order of readings_.
    std::size_t used = 0;
    for (TKontrolkaPB* item : readings_) {
        const int id = item->ReadingId;
        if (item->isHidden()) continue;
        // Readings beyond the grid's rows are left out.
        if (used >= grid.size()) break;
        if (injection) {
            // The injection grid takes each shown petrol time whose channel exists, and the gas
            // cell gets the next id.
            if (!IsPetrolTimeReading(id) || !model_.HasInjectorChannel(InjectorOfTimeReading(id))) continue;
            TReadingRow& row = grid[used++];
            FillCell(row.cells[0], id, valuesOnly);
            FillCell(row.cells[1], id + 1, valuesOnly);
            if (valuesOnly) continue;
            row.row->show();
            const int injector = InjectorOfTimeReading(id);
            const bool off = model_.IsInjectorSwitchedOff(injector);
            QLabel* gasName = row.cells[1].name;
            gasName->setToolTip(QString::fromStdString(language_.GetText("10", "113")));
            Vcl::Ixenctrls::ShowAlarmLook(gasName, off);
            row.check->setToolTip(QString::fromStdString(language_.GetText("10", "002")));
            // Signals are blocked, so setting the model's state here emits none of the box's
            // signals.
            row.check->blockSignals(true);
            row.check->setChecked(model_.IsChannelEnabled(injector));
            row.check->blockSignals(false);
            // A switched-off injector hides its box, and its gas name gets the alarm look.
            row.check->setVisible(!off);
        } else {
            // Injection times (13 to 28) are shown only in the injection grid.
            if (id >= 13 && id <= 28) continue;
            TReadingRow& row = grid[used++];
            FillCell(row.cells[0], id, valuesOnly);
            if (!valuesOnly) row.row->show();
        }
    }
    if (valuesOnly) return;
    // Unused rows are hidden, and their ids and tags are cleared to 0, so that IdOfCell and tag
    // lookups ignore them.
    for (std::size_t i = used; i < grid.size(); ++i) {
        grid[i].row->hide();
        for (TReadingCell& cell : grid[i].cells) {
            cell.id = 0;
            ui::SetTag(cell.name, 0);
        }
    }
    for (std::size_t i = 0; i < used; ++i) FitRowFonts(grid[i]);
}

void TReadingsPanel::FitRowFonts(const TReadingRow& row) {
    if (pnlReadings_->isHidden()) return;
    // The cells fill the row's height; read from the row, as a resize of the row is seen before its cells move.
    const int a = row.row->layout() ? row.row->layout()->contentsRect().height() : row.row->height();
    for (auto it = row.cells.rbegin(); it != row.cells.rend(); ++it) {
        for (QLabel* text : {it->value, it->unit})
            if (text) SetPixelFont(text, ValueCellFontHeight(a, text->width(), int(text->text().size())));
        SetPixelFont(it->name, NameCellFontHeight(a, it->name->width(), int(it->name->text().size())));
        // The mark's side is the row height less 2 and its margins, capped by the name's height.
        // It is at least 4 and then scaled by 5/8, rounded: 20 gives (100 + 4) / 8 = 13.
        const QMargins m = it->mark->contentsMargins();
        int side = std::min(row.row->height() - 2 - m.top() - m.bottom(), it->name->height());
        side = std::max(side, 4);
        side = (side * 5 + 4) / 8;
        it->mark->setFixedSize(side, side);
    }
    // The check box is held within the row, less 2 px and at least 1.
    if (row.check) row.check->setMaximumHeight(std::max(row.row->height() - 2, 1));
}

void TReadingsPanel::EnableInjectorCheckBoxes(bool on) {
    // The flag is remembered, so that WriteReach can apply it again when the model's write access
    // changes.
    checkBoxesOn_ = on;
    applyInjectorCheckBoxes();
}

void TReadingsPanel::WriteReach() { applyInjectorCheckBoxes(); }

void TReadingsPanel::applyInjectorCheckBoxes() {
    // Boxes are enabled only when they are switched on and the model can write injector channels,
    // in the side column and in the bottom grid alike.
    const bool on = checkBoxesOn_ && model_.CanWrite(model::TWriter::InjectorChannels);
    for (TKontrolkaCW* item : injectionItems_)
        item->CheckBox()->setEnabled(on);
    for (const TReadingRow& row : gridInjection_) row.check->setEnabled(on);
}

void TReadingsPanel::switchInjectorChannel(QCheckBox& box, int injector, bool on) {
    // A click that came before the box was greyed: nothing stored or sent, and the installer told.
    if (!model_.SetInjectorChannel(injector, on)) {
        LoadInjectionItems();
        LayoutReadingsPanel(false);
        applyInjectorCheckBoxes();
        dialogs::TellChangeRefused(box.window(), language_);
        return;
    }
    // On success the full pass brings the bottom grid's boxes in line with the model.
    LayoutReadingsPanel(false);
}

bool TReadingsPanel::ShowInjectorHeating(bool on) {
    // An unchanged state returns false and touches nothing.
    if (on == heating_) return false;
    heating_ = on;
    for (TKontrolkaCW* item : injectionItems_) {
        // Hidden items and items in alarm keep their gas name's look as it was.
        if (item->isHidden() || item->Alarm()) continue;
        QLabel* name = item->Second()->NameLabel();
        QFont f = name->font();
        f.setBold(on);
        name->setFont(f);
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, on ? ui::ToQColor(kHeatingColour) : QColor(0, 0, 0));
        name->setPalette(pal);
    }
    return true;
}

TReadingsPanel::TKontrolkaCW* TReadingsPanel::InjectionItem(int cylinder) const {
    for (TKontrolkaCW* item : injectionItems_)
        if (item->Cylinder == cylinder) return item;
    // nullptr when no item has that cylinder.
    return nullptr;
}

void TReadingsPanel::SetInjectorAlarm(int injectorIndex, bool off) {
    // The index is 0-based, so injector 0 is cylinder 1. The layout pass runs even without a
    // matching item.
    if (TKontrolkaCW* item = InjectionItem(injectorIndex + 1)) item->SetAlarm(off);
    LayoutReadingsPanel(false);
}

void TReadingsPanel::LoadInjectionItems() {
    for (TKontrolkaCW* item : injectionItems_) {
        const int injector = item->Cylinder - 1;
        // Items for channels the controller lacks are left as they are.
        if (!model_.HasInjectorChannel(injector)) continue;
        item->SetCheckedQuiet(model_.IsChannelEnabled(injector));
        item->SetAlarm(model_.IsInjectorSwitchedOff(injector));
    }
}

int TReadingsPanel::IdOfCell(const QObject* label) const {
    // Bottom-grid cells are searched first and then the side items' names. 0 means no reading,
    // which is also what unused rows hold.
    for (const auto* grid : {&gridInjection_, &gridReadings_})
        for (const TReadingRow& row : *grid)
            for (const TReadingCell& cell : row.cells)
                if (cell.name == label || cell.value == label || cell.unit == label || cell.mark == label)
                    return cell.id;
    for (TKontrolkaPB* item : readings_)
        if (item->NameLabel() == label) return item->ReadingId;
    return 0;
}

bool TReadingsPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        // A resize of the column's parts starts a full pass, while a resize of a bottom row refits
        // only that row's fonts.
        if (watched == sideColumn_ || watched == sboxParametryBiezace_ || watched == pnlCzasWtrysku_) {
            LayoutReadingsPanel(false);
        } else {
            for (const auto* grid : {&gridInjection_, &gridReadings_})
                for (const TReadingRow& row : *grid)
                    if (row.row == watched) FitRowFonts(row);
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // Unhandled presses travel on to the row: only the cell itself counts.
        if (m->button() == Qt::RightButton && IdOfCell(watched) != 0) pressedName_ = watched;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(event);
        const int id = IdOfCell(watched);
        if (id == 0) break;
        // A right click counts only when press and release fall on the same widget.
        const bool sameCell = pressedName_ == watched;
        pressedName_ = nullptr;
        const bool isName = watched->objectName() == QLatin1String("pnlReadingItemName");
        const bool isMark = watched->objectName() == QLatin1String("pnlReadingItemColor");
        // The side column watches only its items' names.
        const bool sideName = watched->objectName() == QLatin1String("name");
        // For example, gas time id 16 toggles the switch-off of injector (16 - 13) / 2 = 1.
        if (m->button() == Qt::RightButton && sameCell && (isName || sideName) && IsGasTimeReading(id)) {
            // Only the gas name of the bottom panel or of a side-column item: the switch-off lasts and asks nothing,
            // so the value and the colour mark beside the name leave it alone.
            if (Hooks.ToggleInjectorSwitchOff) Hooks.ToggleInjectorSwitchOff(InjectorOfTimeReading(id));
        } else if (m->button() == Qt::LeftButton && isName) {
            if (Hooks.ToggleGauge) Hooks.ToggleGauge(id);
        } else if (m->button() == Qt::LeftButton && isMark) {
            if (Hooks.OpenPlotLineSettings) Hooks.OpenPlotLineSettings(id);
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const int id = IdOfCell(watched);
        const bool sideName = watched->objectName() == QLatin1String("name");
        const bool bottomValue = watched->objectName() == QLatin1String("pnlReadingItemValue") ||
                                 watched->objectName() == QLatin1String("pnlReadingItemUnit");
        // A double-click toggles a gauge only for controller readings, on a side-column name or on
        // a bottom value or unit.
        if (id != 0 && id < kObdReadingBase && (sideName || bottomValue) && Hooks.ToggleGauge) Hooks.ToggleGauge(id);
        break;
    }
    default: break;
    }
    // The base filter's result is returned, so the watched widgets still get every event.
    return QObject::eventFilter(watched, event);
}
