/*
 * Builds and runs the gas level window. The sensor page holds five LED pictures, four threshold
 * spinners, named containers, the level text, the order-check message and the refuel register
 * chart; the switch page sits beside it. Both pages scroll between an optional tab bar and Close.
 * ShowGasLevelWindow checks for a live link or a file view, loads the register, asks the model for
 * gas level data and picks a page. While the window is visible, RefreshLive and ShowLevelText
 * update the LEDs and the text; closeEvent stops the request. Spinner gestures end in
 * SpinnerScroll, which checks the threshold order and then writes the value or restores the stored
 * one.
 */
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/SharedTextTags.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include "controls/Spinner.h"
#include "dialogs/FrmRejestrTankowania.h"
#include "dialogs/GasLevelRules.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "shell/ModulJezyka.h"
#include "shell/SystemServices.h"
#include "ui/ComponentTag.h"
#include "ui/LimitedScrollArea.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"
#include "ui/WindowUpdateFreeze.h"

using Vcl::Ixenctrls::TSpinner;
using Vcl::Ixenctrls::TScrollCode;

namespace {

using dialogs::kCloseTag;
using dialogs::kNoConnectionText;

// Titles and buttons by Tag (section 6, key Tag x 100).
constexpr int kRegisterTitleTag = 50;     // "Last fueling register"
constexpr int kSwitchTitleTag = 350;      // "Gas switch settings"
constexpr int kValidationTitleTag = 389;  // "Gas levels validation"
constexpr int kReserveTag = 333;          // "Reserve", beside the bottom LED
// "Level 1" to "Level 4" beside LEDs 1 to 4: the names of settings 16 to 19 (section 9, five-digit keys).
constexpr std::int32_t LevelLabelTag(int setting) { return -(500000000 + 900000 + setting * 100); }
// The tabs: the sensor ([9]01500 "Gas level sensor") and the switch ([6]035000).
constexpr const char* kSensorTabSection = "9";
constexpr const char* kSensorTabKey = "01500";
constexpr const char* kSwitchTabSection = "6";
constexpr const char* kSwitchTabKey = "035000";
// [11]025 "No connection with controller".
// The LED pictures: off (grey), red, green.
constexpr long kLedOffPicture = 9995, kLedRedPicture = 9993, kLedGreenPicture = 9994;
constexpr int kLedSize = 35;
constexpr int kRegisterLength = 512;
// The LED state that forces the next update.
constexpr int kForceLedUpdate = -2;
constexpr int kSensorPage = 0;
constexpr int kSwitchPage = 1;

// The three pictures are loaded once, on the first call, and kept in function statics. Any look
// other than Red or Green shows the off picture.
QPixmap LedPicture(gaslevel::TLed look) {
    static const auto load = [](long id) {
        QImage image;
        TObslugaZasobow().LoadBitmap(id, image);
        return QPixmap::fromImage(image);
    };
    static const QPixmap off = load(kLedOffPicture), red = load(kLedRedPicture), green = load(kLedGreenPicture);
    switch (look) {
    case gaslevel::TLed::Red: return red;
    case gaslevel::TLed::Green: return green;
    default: return off;
    }
}

// An empty label identified only by name and Tag; the caller places it in a layout.
QLabel* TitledLabel(QWidget* parent, const char* name, std::int32_t tag) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    ui::SetTag(label, tag);
    return label;
}

// ShowPage hides and shows the pages and the register, so a part's own enabled flag, not its
// visibility, says whether it is in use.
bool Enabled(const QWidget* panel) { return !panel->testAttribute(Qt::WA_Disabled); }

}  // namespace

TFrmWskaznikPoziomuGazu::TFrmWskaznikPoziomuGazu(TSterownik& model, TModulJezyka& language, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model), language_(language), tabSet1_(new QTabBar(this)) {
    setObjectName(QStringLiteral("FrmWskaznikPoziomuGazu"));
    ui::SetTag(this, kCaptionTag);
    auto* column = new QVBoxLayout(this);
    // Fixed size: the window always takes the layout's size hint, which FitWidth recomputes when
    // parts show or hide.
    column->setSizeConstraint(QLayout::SetFixedSize);

    tabSet1_->setObjectName(QStringLiteral("TabSet1"));
    // Two tabs with empty text, filled by Translate. The bar stays hidden until ShowPage's layout
    // asks for it.
    tabSet1_->addTab(QString());
    tabSet1_->addTab(QString());
    tabSet1_->setVisible(false);
    column->addWidget(tabSet1_);
    // A tab the user picks re-lays the pages before the hook hears of it. SelectPage blocks this
    // signal, so tab changes made from code never reach TabChanged.
    connect(tabSet1_, &QTabBar::currentChanged, this, [this](int tab) {
        ShowPage();
        if (Hooks.TabChanged) Hooks.TabChanged(tab);
    });

    buildSensorPage();
    buildSwitchPage();
    // The pages scroll where the monitor is too small for them; the tabs and Close stay in sight.
    pagesArea_ = new ui::LimitedScrollArea(this);
    pagesArea_->setObjectName(QStringLiteral("PagesArea"));
    auto* pages = new QWidget(pagesArea_);
    auto* pagesColumn = new QVBoxLayout(pages);
    pagesColumn->setContentsMargins(0, 0, 0, 0);
    pagesColumn->addWidget(panel8_);
    pagesColumn->addWidget(panel9_);
    pagesArea_->setWidget(pages);
    column->addWidget(pagesArea_);
    // The indices must match kSensorPage and kSwitchPage, because SelectPage and ShowPage index
    // pages_ with them.
    pages_ = {panel8_, panel9_};

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("btnZamknijOkno"));
    ui::SetTag(close, kCloseTag);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(close, 0, Qt::AlignRight);

    // Esc closes, unless it ends a spinner's button gesture.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TFrmWskaznikPoziomuGazu::escapePressed);

    Translate();
    // If LedsOfState has a row for -1, the LEDs start with its pictures; otherwise they stay
    // blank.
    ShowGasLevelImages(-1);
}


void TFrmWskaznikPoziomuGazu::buildSensorPage() {
    panel8_ = new QWidget(this);
    panel8_->setObjectName(QStringLiteral("Panel8"));
    auto* row = new QHBoxLayout(panel8_);
    row->setContentsMargins(0, 0, 0, 0);

    panel1_ = new QWidget(panel8_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    auto* left = new QVBoxLayout(panel1_);
    left->setContentsMargins(0, 0, 0, 0);
    auto* levels = new QGridLayout;
    // LED4 at the top, LED0 (the reserve) at the bottom; levels 1 to 4 have their threshold beside them.
    for (int k = 4; k >= 0; --k) {
        const int line = 4 - k;
        auto* led = new QLabel(panel1_);
        led->setObjectName(QStringLiteral("LED%1").arg(k));
        led->setFixedSize(kLedSize, kLedSize);
        leds_[std::size_t(k)] = led;
        levels->addWidget(led, line, 0);
        // LED0 gets the reserve label. LED k (1 to 4) gets the name of threshold setting
        // kFirstGasLevelThreshold + k - 1, which is also its spinner's Tag.
        const std::int32_t tag = k == 0 ? kReserveTag : LevelLabelTag(gaslevel::kFirstGasLevelThreshold + k - 1);
        levels->addWidget(TitledLabel(panel1_, QStringLiteral("Label%1").arg(5 + k).toLatin1().constData(), tag), line, 1);
        if (k == 0) continue;
        auto* spinner = new TSpinner(panel1_);
        spinner->setObjectName(QStringLiteral("Spinner%1").arg(k));
        // A settings file's thresholds, greyed, read as well as the controller's.
        ui::SetValueTextColor(spinner, ui::ToQColor(ui::clWindowText));
        ui::SetTag(spinner, gaslevel::kFirstGasLevelThreshold + k - 1);
        // Defaults until SetupSpinner replaces them: raw steps up to 255, shown as raw × 0.02
        // volts, so a raw 150 shows "3.00 V". spinners_ is indexed by k - 1, while leds_ is
        // indexed by k.
        spinner->SetMax(255);
        spinner->SetValueMultiplier(0.02L);
        spinner->SetFormat("0.00' V'");
        // Every scroll step arrives here, but SpinnerScroll acts only on the end of the gesture.
        spinner->OnScroll = [this](TSpinner* sender, TScrollCode code, int& position) {
            SpinnerScroll(sender, code, position);
        };
        spinners_[std::size_t(k - 1)] = spinner;
        levels->addWidget(spinner, line, 2);
    }
    left->addLayout(levels);

    // Empty, zero-margin containers, reachable by name through Container().
    for (const char* name : {"pnlWPG", "pnlRodzajCentralki", "pnlZasilanieElektrozawor", "pnlEmuPB"}) {
        auto* container = new QWidget(panel1_);
        container->setObjectName(QString::fromLatin1(name));
        (new QVBoxLayout(container))->setContentsMargins(0, 0, 0, 0);
        left->addWidget(container);
    }
    pnlPoziomGazu_ = new QLabel(panel1_);
    pnlPoziomGazu_->setObjectName(QStringLiteral("pnlPoziomGazu"));
    pnlPoziomGazu_->setAlignment(Qt::AlignCenter);
    // Index 2 of the left column places the level text after the LED grid and pnlWPG and before
    // pnlRodzajCentralki.
    left->insertWidget(2, pnlPoziomGazu_);

    pnlWalidacjaPoziomow_ = new QWidget(panel1_);
    pnlWalidacjaPoziomow_->setObjectName(QStringLiteral("pnlWalidacjaPoziomow"));
    auto* validation = new QVBoxLayout(pnlWalidacjaPoziomow_);
    validation->setContentsMargins(0, 0, 0, 0);
    validation->addWidget(TitledLabel(pnlWalidacjaPoziomow_, "Panel6", kValidationTitleTag));
    pnlWynikTestu_ = new QLabel(pnlWalidacjaPoziomow_);
    pnlWynikTestu_->setObjectName(QStringLiteral("pnlWynikTestu"));
    pnlWynikTestu_->setWordWrap(true);
    pnlWynikTestu_->setStyleSheet(QStringLiteral("color: #C00000"));
    validation->addWidget(pnlWynikTestu_);
    // Hidden until ShowGasLevelValidation finds a problem with the order.
    pnlWalidacjaPoziomow_->setVisible(false);
    left->addWidget(pnlWalidacjaPoziomow_);
    left->addStretch(1);
    row->addWidget(panel1_, 0, Qt::AlignTop);

    pnlRejestTankowania_ = new QWidget(panel8_);
    pnlRejestTankowania_->setObjectName(QStringLiteral("pnlRejestTankowania"));
    auto* chart = new QVBoxLayout(pnlRejestTankowania_);
    chart->setContentsMargins(0, 0, 0, 0);
    chart->addWidget(TitledLabel(pnlRejestTankowania_, "Panel7", kRegisterTitleTag));
    register_ = new TFrmRejestrTankowania(pnlRejestTankowania_);
    chart->addWidget(register_);
    // Disabled and hidden: only ShowGasLevelWindow enables it, and only ShowPage shows it.
    pnlRejestTankowania_->setEnabled(false);
    pnlRejestTankowania_->setVisible(false);
    row->addWidget(pnlRejestTankowania_);
}

void TFrmWskaznikPoziomuGazu::buildSwitchPage() {
    panel9_ = new QWidget(this);
    panel9_->setObjectName(QStringLiteral("Panel9"));
    auto* column = new QVBoxLayout(panel9_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(TitledLabel(panel9_, "Panel10", kSwitchTitleTag));
    // Starts disabled, so LayoutForTab treats the switch page as absent until it is enabled.
    panel9_->setEnabled(false);
    panel9_->setVisible(false);
}

QWidget* TFrmWskaznikPoziomuGazu::Container(const std::string& name) const {
    // Searches only panel1_'s direct children, which also include the LEDs, labels and spinners.
    // Returns nullptr when no child has the name.
    return panel1_->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

void TFrmWskaznikPoziomuGazu::Translate() {
    tabSet1_->setTabText(kSensorPage, QString::fromStdString(language_.GetText(kSensorTabSection, kSensorTabKey)));
    tabSet1_->setTabText(kSwitchPage, QString::fromStdString(language_.GetText(kSwitchTabSection, kSwitchTabKey)));
}

void TFrmWskaznikPoziomuGazu::ShowGasLevelWindow(int page) {
    const bool fileView = Hooks.FileView && Hooks.FileView();
    // Outside a file view, a dead link produces the no-connection warning over the parent and does
    // not open the window.
    if (!fileView && !model_.IsLive()) {
        if (Hooks.Warn) Hooks.Warn(parentWidget(), language_.MessageText(kNoConnectionText));
        return;
    }
    // The window does not open while calibration is active.
    if (model_.KalibracjaAktywna()) return;
    ShowWriteReach();
    register_->SetModel(&model_);
    register_->SetLanguage(&language_);
    register_->SetSamples(model_.images().refuelRegister, kRegisterLength);
    // Makes RefreshLive redraw the LEDs at the first state it reads, even if that state matches
    // what was shown before the window closed.
    ledState_ = kForceLedUpdate;
    // The gas level request stays on until closeEvent clears it.
    model_.SetGasLevelRequest(true);
    pnlRejestTankowania_->setEnabled(model_.IsNotModel41Wrap());
    // ShowPage runs before SelectPage so that the layout reflects the enabled flags just set;
    // SelectPage refuses disabled pages.
    ShowPage();
    ShowGasLevelValidation();
    SelectPage(page);
    if (model_.HasDigitalSwitchPanel() && Hooks.ActivateSwitchTab) Hooks.ActivateSwitchTab();
    if (Enabled(panel9_) && Hooks.SendSwitchPreview) Hooks.SendSwitchPreview();
    // The switch timer is always stopped first. It restarts only when the window opens on the
    // switch page, the controller has the digital switch panel, and that page is shown.
    if (Hooks.SwitchTimer) {
        Hooks.SwitchTimer(false);
        if (page == kSwitchPage && model_.HasDigitalSwitchPanel() && panel9_->isVisibleTo(this)) Hooks.SwitchTimer(true);
    }
    // The hook does the actual showing, so without it the window stays hidden.
    if (Hooks.Show) Hooks.Show(*this);
}

void TFrmWskaznikPoziomuGazu::ShowGasLevelImages(int state) {
    const auto row = gaslevel::LedsOfState(state);
    // A state with no row in LedsOfState leaves the pictures as they were.
    if (!row) return;
    for (int k = 0; k < gaslevel::kLeds; ++k) leds_[std::size_t(k)]->setPixmap(LedPicture((*row)[std::size_t(k)]));
}

void TFrmWskaznikPoziomuGazu::ShowGasLevelValidation() {
    const unsigned key = gaslevel::OrderTextKey(model_.CheckGasLevelOrder());
    QString text;
    // Key 0 means the order check found nothing: the panel is hidden and the text cleared. Any
    // other key shows the panel with that key's message.
    if (key == 0) {
        if (pnlWalidacjaPoziomow_->isVisibleTo(this)) pnlWalidacjaPoziomow_->setVisible(false);
    } else {
        pnlWalidacjaPoziomow_->setVisible(true);
        text = QString::fromStdString(language_.MessageText(key));
    }
    if (pnlWynikTestu_->text() != text) pnlWynikTestu_->setText(text);
}

void TFrmWskaznikPoziomuGazu::RefreshLive() {
    // Nothing happens while the window is hidden, so closing stops these updates.
    if (!isVisible()) return;
    const int state = model_.GetTransmission().reportedIndicatorLevel;
    // The LEDs are redrawn only when the reported state changes, inside a WindowUpdateFreeze scope
    // that covers all five pictures. The level text is fetched on every call.
    if (state != ledState_) {
        ledState_ = state;
        ui::WindowUpdateFreeze freeze(this);
        ShowGasLevelImages(state);
    }
    if (Hooks.LevelText) ShowLevelText(Hooks.LevelText());
}

void TFrmWskaznikPoziomuGazu::ShowLevelText(const std::string& text) {
    if (!isVisible()) return;
    const QString level = QString::fromStdString(text);
    if (pnlPoziomGazu_->text() != level) pnlPoziomGazu_->setText(level);
}

void TFrmWskaznikPoziomuGazu::ThresholdsWritten() {
    ShowGasLevelValidation();
    // New thresholds can change the order check, and the chart is repainted only when it shows.
    if (register_->isVisible()) register_->PaintBox1()->update();
}

void TFrmWskaznikPoziomuGazu::RefuelRegisterRead() {
    register_->SetModel(&model_);
    register_->SetLanguage(&language_);
    register_->SetSamples(model_.images().refuelRegister, kRegisterLength);
}

// position is in and out: setting it back to stored returns the spinner to the controller's value.
// Scroll codes other than scEndScroll, and Tags that are not thresholds, are ignored.
void TFrmWskaznikPoziomuGazu::SpinnerScroll(TSpinner* sender, TScrollCode code, int& position) {
    if (code != Vcl::Ixenctrls::scEndScroll) return;
    const int id = int(ui::Tag(sender));
    if (!gaslevel::IsThreshold(id)) return;
    // The value the controller holds is where the gesture started from.
    const int stored = model_.GetSetting(id).value;
    // The window may have stayed open while a settings file was opened: its values are the file's.
    if (Hooks.FileView && Hooks.FileView()) {
        position = stored;
        return;
    }
    // after is the order check with only this threshold moved to position. ThresholdEdit weighs it
    // against the current check and the stored value: Keep leaves things alone, Write sends the
    // value, and Refuse restores the stored value and warns with the order message for after.
    const int after = model_.CheckGasLevelOrder(id, position);
    switch (gaslevel::ThresholdEdit(stored, position, model_.CheckGasLevelOrder(), after)) {
    case gaslevel::TThresholdEdit::Keep: return;
    case gaslevel::TThresholdEdit::Write:
        // A change the link cannot carry (the link ended after the spinner was on): the stored threshold again.
        if (model_.SetSettingValue(id, position)) return;
        position = stored;
        if (Hooks.Warn) Hooks.Warn(this, language_.MessageText(dialogs::kUnwrittenChangeText));
        return;
    case gaslevel::TThresholdEdit::Refuse:
        position = stored;
        if (Hooks.Warn) Hooks.Warn(this, language_.MessageText(gaslevel::OrderTextKey(after)));
        return;
    }
}

// A settings file's thresholds are shown, not changed; the controller's, only while the link carries a write.
void TFrmWskaznikPoziomuGazu::ShowWriteReach() {
    const bool fileView = Hooks.FileView && Hooks.FileView();
    // Each of the four spinners gets the same state.
    for (TSpinner* spinner : spinners_)
        spinner->setEnabled(!fileView && model_.CanWrite(model::TWriter::Setting));
}

void TFrmWskaznikPoziomuGazu::ShowPage() {
    const gaslevel::TPageLayout layout =
        gaslevel::LayoutForTab({Enabled(panel8_), Enabled(panel9_)}, Enabled(pnlRejestTankowania_), CurrentPage());
    tabSet1_->setVisible(layout.tabsVisible);
    pnlRejestTankowania_->setVisible(layout.registerVisible);
    for (std::size_t k = 0; k < pages_.size(); ++k) pages_[k]->setVisible(layout.pageVisible[k]);
    FitWidth();
}

void TFrmWskaznikPoziomuGazu::SelectPage(int page) {
    // Unknown pages and disabled pages are ignored, and the current tab stays.
    if (page != kSensorPage && page != kSwitchPage) return;
    if (!Enabled(pages_[std::size_t(page)])) return;
    {
        // Blocked so a tab set from code does not fire TabChanged; ShowPage is called directly
        // afterwards instead.
        const QSignalBlocker quiet(tabSet1_);
        tabSet1_->setCurrentIndex(page);
    }
    ShowPage();
}

int TFrmWskaznikPoziomuGazu::CurrentPage() const { return tabSet1_->currentIndex(); }

void TFrmWskaznikPoziomuGazu::FitWidth() {
    // The window takes the width of its widest visible part: the layout's fixed size follows what shows,
    // within what the monitor's work area leaves the pages (they scroll beyond it).
    pagesArea_->FitToMonitor();
    layout()->invalidate();
    // Invalidating and then activating recomputes the size hint at once, so the fixed-size window
    // takes its new width now.
    layout()->activate();
}

void TFrmWskaznikPoziomuGazu::SetupSpinner(int index, const model::SpinnerSetup& setup) {
    // index 0 to kGasLevelThresholds - 1 selects spinners_[index], the spinner of LED index + 1;
    // other indices are ignored.
    if (index < 0 || index >= gaslevel::kGasLevelThresholds) return;
    TSpinner* s = spinners_[std::size_t(index)];
    s->SetMin(setup.min);
    s->SetMax(setup.max);
    s->SetPosition(setup.position);
    s->SetDefaultPosition(setup.defaultPosition);
    s->SetValueMultiplier(setup.valueMultiplier);
    s->SetValueOffset(setup.valueOffset);
}

void TFrmWskaznikPoziomuGazu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The check's text is set afresh for what the window shows now.
    pnlWynikTestu_->clear();
    // The order is checked again on every show, because the thresholds may have changed while the
    // window was hidden.
    ShowGasLevelValidation();
    focusFirstControl();
}

void TFrmWskaznikPoziomuGazu::closeEvent(QCloseEvent* event) {
    // The next opening then redraws the LEDs whatever state it reads.
    ledState_ = kForceLedUpdate;
    if (Hooks.SwitchTimer) Hooks.SwitchTimer(false);
    // Stops the gas level data requested in ShowGasLevelWindow; the close is always accepted.
    model_.SetGasLevelRequest(false);
    focusFirstControl();
    event->accept();
}

void TFrmWskaznikPoziomuGazu::escapePressed() {
    // Walks up from the focused widget. A spinner holding its button means this Esc ends the
    // gesture, so the window stays open.
    for (QWidget* w = focusWidget(); w; w = w->parentWidget())
        if (auto* spinner = qobject_cast<TSpinner*>(w))
            if (spinner->GetHolding() & TSpinner::kHoldButton) return;
    close();
}

void TFrmWskaznikPoziomuGazu::focusFirstControl() {
    // The widget after the window in its focus chain gets the focus, unless the chain leads
    // straight back to the window.
    if (QWidget* first = nextInFocusChain(); first && first != this) first->setFocus();
}
