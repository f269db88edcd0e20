/*
 * Builds the nozzle calculator window and keeps its result in step with its inputs. The combo
 * boxes, spinners and the power (held in hp in powerHp_) are gathered by inputs() into
 * nozzle::TInputs, and nozzle::ComputeNozzle turns them into a diameter, a recommended range and a
 * quality class. Every setter and handler ends in Recalculate, which stores that result in the
 * members, writes the result field and scale limits, then calls ShowIndicator to size and colour
 * the bar. ScaleLayout rescales the fonts and row heights from the input grid's size, so it runs
 * on show, on resize and on each indicator update.
 */
#include "dialogs/WndNozzleCalc.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/Spinner.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "util/DelphiFormat.h"

using Vcl::Ixenctrls::TScrollCode;
using Vcl::Ixenctrls::TSpinner;
using namespace nozzle;

namespace {

// The input labels: the names of settings 9, 4, 8, 1 (section 9), the power and the longest
// petrol injection time (section 6), the gas pressure (section 9), the nozzle diameter (setting 11).
constexpr std::int32_t SettingNameTag(int key) { return -(500000000 + 900000 + key); }
// Indices 0-6 label the input rows in the order of the constructor's fields array, index 7 the
// result row; SettingNameTag(900) gives -(500000000 + 900000 + 900) = -500900900.
constexpr std::int32_t kLabelTags[] = {SettingNameTag(900), SettingNameTag(400), SettingNameTag(800),
                                       SettingNameTag(100), 145,                 354,
                                       SettingNameTag(4900), SettingNameTag(1100)};
// The controller settings the calculator takes.
constexpr int kInjectorTypeSetting = 9, kInjectionTypeSetting = 4, kFuelTypeSetting = 8, kCylindersSetting = 1;
// [11]140: no engine power is given, so nothing is computed.
constexpr unsigned kNoPowerText = 140;

constexpr int kCylindersMin = 1, kCylindersMax = 16, kCylindersStart = 4;
constexpr int kLongestInjectionMin = 10, kLongestInjectionMax = 30, kLongestInjectionStart = 20;
// The absolute gas pressure in hundredths of a bar: 0.80 to 4.00 bar.
constexpr int kPressureMin = 80, kPressureMax = 400, kPressureStart = 100;
// Spinner 4 counts hundredths, so position 250 is shown and computed as 2.50 bar.
constexpr long double kBarPerPosition = 0.01L;
// Also the power spinner's start position, though the constructor's final SetHorsePower sets it
// again.
constexpr double kStartHp = 100;

// The fonts follow the input grid's size: one text line per 36th of its width or 11th of its height.
constexpr int kWidthPerFont = 36, kHeightPerFont = 11;
// Floor for every scaled font, so a tiny window still yields readable text.
constexpr int kLeastFontPixels = 8;
// Share of the two-line result row the result field's font takes. With pixels 10 the row is 20,
// giving int(20 * 0.66) = 13 with a quality class and 15 without.
constexpr double kResultShareWithClass = 0.66, kResultShareWithout = 0.75;
constexpr int kBarRowLines = 2;
// The scale: 25 % below the minimum, 50 % for the range, 25 % above the maximum.
constexpr int kScaleOutside = 1, kScaleRange = 2;

// Applies the floor here, so callers may pass 0 or negative sizes.
void SetPixelFont(QWidget* w, int pixels) {
    QFont font = w->font();
    font.setPixelSize(std::max(kLeastFontPixels, pixels));
    w->setFont(font);
}

// Without autoFillBackground the Window colour of the palette would not be painted.
void Paint(QWidget* w, ui::TColor colour) {
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, ui::ToQColor(colour));
    w->setPalette(palette);
}

}  // namespace

TWndNozzleCalc::TWndNozzleCalc(TModulJezyka& language, QWidget* parent)
    : QWidget(parent, Qt::Window), language_(language) {
    setObjectName(QStringLiteral("WndNozzleCalc"));
    ui::SetTag(this, kCaptionTag);
    auto* column = new QVBoxLayout(this);

    gridPanel1_ = new QWidget(this);
    gridPanel1_->setObjectName(QStringLiteral("GridPanel1"));
    auto* grid = new QGridLayout(gridPanel1_);
    // n is 1-based and stored at n - 1. Only activated, which Qt emits for user choices alone,
    // reaches ComboBoxSelect, so the code's own setCurrentIndex calls must recalculate themselves.
    const auto combo = [&](int n, std::initializer_list<const char*> items) {
        auto* box = new QComboBox(gridPanel1_);
        box->setObjectName(QStringLiteral("ComboBox%1").arg(n));
        for (const char* item : items) box->addItem(QString::fromUtf8(item));
        connect(box, &QComboBox::activated, this, [this, box] { ComboBoxSelect(box); });
        comboBoxes_[n - 1] = box;
        return box;
    };
    // Every spinner's scroll goes to SpinnerScroll, which acts only at the end of a scroll.
    const auto spinner = [&](int n, int min, int max, int start) {
        auto* s = new TSpinner(gridPanel1_);
        s->setObjectName(QStringLiteral("Spinner%1").arg(n));
        s->SetMin(min);
        s->SetMax(max);
        s->SetPosition(start);
        s->OnScroll = [this](TSpinner* sender, TScrollCode code, int& position) { SpinnerScroll(sender, code, position); };
        spinners_[n - 1] = s;
        return s;
    };
    // Row order follows Injectors(); the row index, not an injector id, is what inputs() passes
    // on.
    auto* injectors = combo(1, {});
    for (const TInjectorList& row : Injectors()) injectors->addItem(QString::fromUtf8(row.name));
    combo(2, {"Sequential", "Semi-Sequential", "Full-Group"});
    combo(3, {"LPG", "CNG"});
    combo(4, {"Hp", "kW"});
    spinner(1, kCylindersMin, kCylindersMax, kCylindersStart);
    spinner(2, PowerRange(pu_Hp).min, PowerRange(pu_Hp).max, int(kStartHp));
    spinner(3, kLongestInjectionMin, kLongestInjectionMax, kLongestInjectionStart);
    spinner(4, kPressureMin, kPressureMax, kPressureStart);
    // Shows spinner 4's positions as bar with two decimals, matching what inputs() computes.
    spinners_[3]->SetValueMultiplier(kBarPerPosition);
    spinners_[3]->SetFormat("0.00");

    // Row i gets Label(i + 1) with kLabelTags[i] in column 0 and fields[i] in column 1.
    QWidget* fields[] = {comboBoxes_[0], comboBoxes_[1], comboBoxes_[2], spinners_[0], spinners_[1], spinners_[2],
                         spinners_[3]};
    for (int row = 0; row < 7; ++row) {
        addLabel(grid, row, QStringLiteral("Label%1").arg(row + 1).toLatin1().constData(), kLabelTags[row]);
        grid->addWidget(fields[row], row, 1);
    }
    // The power unit sits beside the power spinner on row 4.
    grid->addWidget(comboBoxes_[3], 4, 2);
    button1_ = new QPushButton(QStringLiteral("Calculate"), gridPanel1_);
    button1_->setObjectName(QStringLiteral("Button1"));
    connect(button1_, &QPushButton::clicked, this, &TWndNozzleCalc::Button1Click);
    grid->addWidget(button1_, 7, 1);
    column->addWidget(gridPanel1_);

    auto* result = new QGridLayout;
    addLabel(result, 0, "Label8", kLabelTags[7]);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    // Output only; Recalculate writes it, and an empty text hides the bar area.
    edit1_->setReadOnly(true);
    edit1_->setAlignment(Qt::AlignCenter);
    result->addWidget(edit1_, 0, 1);
    label11_ = new QLabel(QStringLiteral("mm"), this);
    label11_->setObjectName(QStringLiteral("Label11"));
    result->addWidget(label11_, 0, 2);
    column->addLayout(result);
    noPower_ = new QLabel(this);
    noPower_->setObjectName(QStringLiteral("lblBrakMocy"));
    noPower_->setWordWrap(true);
    noPower_->setVisible(false);
    column->addWidget(noPower_);

    // The bar area: the bar is placed by hand from its left edge.
    gridPanel2_ = new QWidget(this);
    gridPanel2_->setObjectName(QStringLiteral("GridPanel2"));
    // No layout manages the bar; ShowIndicator sets its geometry itself.
    panel1_ = new QWidget(gridPanel2_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    column->addWidget(gridPanel2_);

    gridPanel3_ = new QWidget(this);
    gridPanel3_->setObjectName(QStringLiteral("GridPanel3"));
    auto* scale = new QHBoxLayout(gridPanel3_);
    scale->setContentsMargins(0, 0, 0, 0);
    scale->setSpacing(0);
    // panel2_ and panel4_ carry the range's minimum and maximum; panel3 stays blank, and the 1:2:1
    // stretch gives the 25/50/25 split.
    panel2_ = new QLabel(gridPanel3_);
    auto* panel3 = new QLabel(gridPanel3_);
    panel4_ = new QLabel(gridPanel3_);
    const std::pair<QLabel*, const char*> cells[] = {{panel2_, "Panel2"}, {panel3, "Panel3"}, {panel4_, "Panel4"}};
    for (const auto& [cell, name] : cells) {
        cell->setObjectName(QString::fromLatin1(name));
        cell->setFrameShape(QFrame::Box);
    }
    panel2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scale->addWidget(panel2_, kScaleOutside);
    scale->addWidget(panel3, kScaleRange);
    scale->addWidget(panel4_, kScaleOutside);
    column->addWidget(gridPanel3_);

    panel5_ = new QWidget(this);
    panel5_->setObjectName(QStringLiteral("Panel5"));
    auto* warnings = new QHBoxLayout(panel5_);
    warnings->setContentsMargins(0, 0, 0, 0);
    label12_ = new QLabel(QStringLiteral("Too small!"), panel5_);
    label12_->setObjectName(QStringLiteral("Label12"));
    label13_ = new QLabel(QStringLiteral("Too big!"), panel5_);
    label13_->setObjectName(QStringLiteral("Label13"));
    label13_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Added to labels_ so they are rescaled with the other labels and report double clicks.
    for (QLabel* warning : {label12_, label13_}) {
        warning->setStyleSheet(QStringLiteral("color: red"));
        warning->installEventFilter(this);
        labels_.push_back(warning);
        warnings->addWidget(warning);
    }
    column->addWidget(panel5_);
    column->addStretch(1);
    // Must come last: it recalculates, which touches every widget built above.
    resize(360, 420);
    SetHorsePower(kStartHp);
}

// The result layout has no parent widget when Label8 is made, so that label falls back to this
// window. The event filter feeds double clicks, and labels_ feeds font scaling.
QLabel* TWndNozzleCalc::addLabel(QGridLayout* grid, int row, const char* name, std::int32_t tag) {
    auto* label = new QLabel(grid->parentWidget() ? grid->parentWidget() : this);
    label->setObjectName(QString::fromLatin1(name));
    ui::SetTag(label, tag);
    label->installEventFilter(this);
    labels_.push_back(label);
    grid->addWidget(label, row, 0);
    return label;
}

// n runs 1-4 and maps to index n - 1.
QComboBox* TWndNozzleCalc::ComboBox(int n) const { return comboBoxes_[n - 1]; }
TSpinner* TWndNozzleCalc::Spinner(int n) const { return spinners_[n - 1]; }

// setCurrentIndex does not emit activated, hence the explicit Recalculate.
void TWndNozzleCalc::SelectInjector(int id) {
    const int row = RowOfInjectorId(id);
    if (row < 0) return;
    comboBoxes_[0]->setCurrentIndex(row);
    Recalculate();
}

// Also resets the unit list to hp before showing the value.
void TWndNozzleCalc::SetHorsePower(double hp) {
    powerHp_ = ShownPowerHp(hp);
    comboBoxes_[3]->setCurrentIndex(pu_Hp);
    ShowPowerInUnit();
    Recalculate();
}

// The value is converted to hp, so switching units later only changes the display.
void TWndNozzleCalc::SetPower(TPowerUnit unit, double value) {
    powerHp_ = ShownPowerHp(HpOf(unit, value));
    SetPowerUnit(unit);
    Recalculate();
}

// Does not recalculate: powerHp_ stays in hp, and only the spinner's range and position change.
void TWndNozzleCalc::SetPowerUnit(TPowerUnit unit) {
    comboBoxes_[3]->setCurrentIndex(unit);
    ShowPowerInUnit();
}

// Any index other than kW, including -1 for no choice, reads as hp.
TPowerUnit TWndNozzleCalc::GetPowerUnit() const {
    return comboBoxes_[3]->currentIndex() == pu_kW ? pu_kW : pu_Hp;
}

// The range is set before the position so the new position lies within the new unit's limits.
void TWndNozzleCalc::ShowPowerInUnit() {
    const TPowerUnit unit = GetPowerUnit();
    const TPowerRange range = PowerRange(unit);
    TSpinner* power = spinners_[1];
    power->SetMin(range.min);
    power->SetMax(range.max);
    // Without a power the spinner rests at its least value; the window says why nothing is computed.
    power->SetPosition(powerHp_ ? PowerPosition(unit, *powerHp_) : range.min);
}

void TWndNozzleCalc::SetSettingInput(int settingId, int value) {
    // A value the list does not have leaves it without a choice (nothing is computed).
    const auto choose = [](QComboBox* list, int index) { list->setCurrentIndex(index < list->count() ? index : -1); };
    switch (settingId) {
    case kInjectorTypeSetting:
        // An id with no row keeps the previous choice but still recalculates.
        if (const int row = RowOfInjectorId(value); row >= 0) comboBoxes_[0]->setCurrentIndex(row);
        break;
    case kInjectionTypeSetting: choose(comboBoxes_[1], value); break;
    case kFuelTypeSetting: choose(comboBoxes_[2], value); break;
    case kCylindersSetting: spinners_[0]->SetPosition(value); break;
    // Returns before Recalculate, so unknown settings leave the result untouched.
    default: return;
    }
    Recalculate();
}

// Each call recalculates on its own; the power comes last, so the final result sees every input.
void TWndNozzleCalc::Fill(int injectorId, int injectionMode, int fuel, int cylinders, double powerHp) {
    SetSettingInput(kInjectorTypeSetting, injectorId);
    SetSettingInput(kInjectionTypeSetting, injectionMode);
    SetSettingInput(kFuelTypeSetting, fuel);
    SetSettingInput(kCylindersSetting, cylinders);
    SetHorsePower(powerHp);
}

// Lists without a choice give -1, and a missing power gives 0; ComputeNozzle decides whether these
// can be computed.
TInputs TWndNozzleCalc::inputs() const {
    TInputs in;
    in.injector = comboBoxes_[0]->currentIndex();
    in.mode = comboBoxes_[1]->currentIndex();
    in.fuel = comboBoxes_[2]->currentIndex();
    in.cylinders = spinners_[0]->Position();
    in.powerHp = powerHp_.value_or(0);
    in.maxInjectionMs = spinners_[2]->Position();
    in.pressureBar = double(spinners_[3]->Position() * kBarPerPosition);
    return in;
}

// On failure the output parameters keep their previous values.
bool TWndNozzleCalc::ComputeNozzle(double& diameter, double& minimum, TLimFmtValue& quality, double& maximum) const {
    const auto result = nozzle::ComputeNozzle(inputs());
    if (!result) return false;
    diameter = result->diameter;
    minimum = result->minimum;
    maximum = result->maximum;
    quality = result->quality;
    return true;
}

// On failure the text stays empty, so the field clears and the bar area hides. quality_ becomes
// kNoClass, while diameter_, minimum_, maximum_ and the scale texts keep their last values.
void TWndNozzleCalc::Recalculate() {
    QString text;
    if (ComputeNozzle(diameter_, minimum_, quality_, maximum_)) {
        text = QString::fromStdString(ResultText({diameter_, minimum_, maximum_, quality_}));
        panel2_->setText(QString::fromStdString(util::FormatFloat("0.0", minimum_)));
        panel4_->setText(QString::fromStdString(util::FormatFloat("0.0", maximum_)));
    } else {
        quality_ = kNoClass;
    }
    // Writes only on a change, so an unchanged result leaves the field as it is.
    if (edit1_->text() != text) edit1_->setText(text);
    noPower_->setVisible(!powerHp_);
    if (!powerHp_) noPower_->setText(QString::fromStdString(language_.MessageText(kNoPowerText)));
    ShowIndicator();
}

// BarOf takes the scale's right edge plus one as its pixel span (right 299 gives 300) and the bar
// area's width, and returns the bar's width, colour and which scale and warning parts show.
void TWndNozzleCalc::ShowIndicator() {
    const TBar bar = BarOf({diameter_, minimum_, maximum_, quality_}, panel4_->geometry().right() + 1,
                           gridPanel2_->contentsRect().width());
    panel5_->setVisible(bar.warnings);
    gridPanel3_->setVisible(bar.scale);
    label12_->setVisible(bar.tooSmall);
    label13_->setVisible(bar.tooBig);
    gridPanel2_->setVisible(!edit1_->text().isEmpty());
    // Run before placing the bar so gridPanel2_ already has its new fixed height.
    ScaleLayout();
    panel1_->setGeometry(0, 0, bar.width, gridPanel2_->height());
    Paint(panel1_, bar.colour);
}

// A grid 360 wide and 180 high gives min(10, 16) = 10 pixels; the row is then max(8, 10) * 2 = 20.
void TWndNozzleCalc::ScaleLayout() {
    const int pixels = std::min(gridPanel1_->width() / kWidthPerFont, gridPanel1_->height() / kHeightPerFont);
    for (QLabel* label : labels_) SetPixelFont(label, pixels);
    const bool quality = quality_.colour != clNone;
    // With a quality class the unit label hides, leaving the field more room.
    label11_->setVisible(!quality);
    const int row = std::max(kLeastFontPixels, pixels) * kBarRowLines;
    SetPixelFont(edit1_, int(row * (quality ? kResultShareWithClass : kResultShareWithout)));
    gridPanel2_->setFixedHeight(row);
    panel1_->resize(panel1_->width(), row);
}

void TWndNozzleCalc::Button1Click() { Recalculate(); }

// A unit change only redisplays the power, since powerHp_ is held in hp.
void TWndNozzleCalc::ComboBoxSelect(QComboBox* sender) {
    if (sender == comboBoxes_[3]) ShowPowerInUnit();
    else Recalculate();
}

// Intermediate positions are ignored. Any final power position gives powerHp_ a value, so the
// no-power message goes once the user scrolls.
void TWndNozzleCalc::SpinnerScroll(TSpinner* sender, TScrollCode code, int& position) {
    if (code != Vcl::Ixenctrls::scEndScroll) return;
    sender->SetPosition(position);
    if (sender == spinners_[1]) powerHp_ = HpOf(GetPowerUnit(), position);
    Recalculate();
}

void TWndNozzleCalc::LabelxDblClick(QLabel* label) {
    if (OnLabelDoubleClick) OnLabelDoubleClick(label);
}

// Sizes are only known once the window is shown.
void TWndNozzleCalc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ScaleLayout();
}

// The bar width depends on the scale's and bar area's widths, so it is recomputed on each resize.
void TWndNozzleCalc::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowIndicator();
}

// Reports double clicks on the labels in labels_ only, and always passes the event on.
bool TWndNozzleCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* label = qobject_cast<QLabel*>(watched); label && std::find(labels_.begin(), labels_.end(), label) != labels_.end())
            LabelxDblClick(label);
    return QWidget::eventFilter(watched, event);
}
