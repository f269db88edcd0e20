/*
 * Builds and runs the calibration sheet: a stage caption, an overall and a step progress bar, a
 * panel holding the oscilloscope and the multiplier slider, and start and stop buttons. The start
 * button opens the start dialog, whose callback OnCalibrationStart starts the model's calibration.
 * The model's events then drive ShowCalibrationStage and the notice window, and
 * SetCalibrationRunning(false) ends the run. Three timers re-enable buttons after a start, a stop
 * and a notice answer. Build must run before any event or slider call, since those use the widgets
 * it makes, and running_, sliderBase_, sliderOn_ and placingKnob_ carry state between these paths.
 */
#include "pages/CalibrationPage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "controls/Suwak.h"
#include "dialogs/ChangeRefused.h"
#include "dialogs/FrmKalibracjaPomijanie.h"
#include "dialogs/FrmKalibracjaStart.h"
#include "dialogs/SharedTextTags.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "pages/CalibrationRules.h"
#include "shell/LayoutScaling.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/OneShotTimer.h"

using Vcl::Ixenctrls::TSuwak;

namespace {

// [6]745100 "Stop calibration"; "Start calibration" is shared with the start dialog.
constexpr std::int32_t kStopTag = 7451;
// The overall progress is the stage times 10; the last stage is 16.
constexpr int kProgressMaximum = 160;
// Engine type 2 runs without gas pressure control.
using model::setting::kEngineType;
constexpr int kWithoutPressureEngine = 2;
// Control algorithm 1 lets the installer adjust the result with the slider.
using model::setting::kControlAlgorithm;
using model::setting::kTrackedMultiplier;

}  // namespace

TCalibrationPage::TCalibrationPage(QWidget& window, TSterownik& model, TModulJezyka& language,
                                   TFrmKalibracjaStart& startDialog)
    : window_(window), model_(model), language_(language), startDialog_(startDialog) {
    notice_ = new TFrmKalibracjaPomijanie(&window);
    notice_->OnButton = [this](QObject* button) { OnCalibrationNoticeButton(button); };
    startDialog_.SetOnStart([this] { OnCalibrationStart(); });
    // The timers go with the notice window, which the page frees.
    tmrStartKalibracja = ui::OneShotTimer(notice_, "tmrStartKalibracja", kStartPauseMs);
    tmrStopKalibracja = ui::OneShotTimer(notice_, "tmrStopKalibracja", kStopPauseMs);
    tmrKalibracjaKomunikatyPrzyciski = ui::OneShotTimer(notice_, "tmrKalibracjaKomunikatyPrzyciski", kAnswerPauseMs);
    // With notice_ as the context, each connection ends when the notice is freed, so no lambda
    // runs against a page whose notice is gone.
    QObject::connect(tmrStartKalibracja, &QTimer::timeout, notice_, [this] { startTimerStep(); });
    QObject::connect(tmrStopKalibracja, &QTimer::timeout, notice_, [this] { stopTimerStep(); });
    // After a Continue click, both answer buttons come back only when this timer fires,
    // kAnswerPauseMs (200 ms) later.
    QObject::connect(tmrKalibracjaKomunikatyPrzyciski, &QTimer::timeout, notice_, [this] {
        notice_->btnKontynuuj->setEnabled(true);
        notice_->btnPrzerwijKalibracje->setEnabled(true);
    });
}

TCalibrationPage::~TCalibrationPage() { delete notice_; }

void TCalibrationPage::Build(QWidget& sheet) {
    sheet_ = &sheet;
    auto* column = new QVBoxLayout(&sheet);
    pnlNazwaEtapu = new QLabel(&sheet);
    pnlNazwaEtapu->setObjectName(QStringLiteral("pnlNazwaEtapu"));
    pnlNazwaEtapu->setAlignment(Qt::AlignCenter);
    pnlNazwaEtapu->setFrameShape(QFrame::StyledPanel);
    pnlNazwaEtapu->setMinimumHeight(32);
    QFont bold = pnlNazwaEtapu->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    pnlNazwaEtapu->setFont(bold);
    column->addWidget(pnlNazwaEtapu);
    const auto bar = [&](const char* name) {
        auto* b = new QProgressBar(&sheet);
        b->setObjectName(QString::fromLatin1(name));
        b->setTextVisible(false);
        column->addWidget(b);
        return b;
    };
    pbarAutoKalibracja = bar("pbarAutoKalibracja");
    pbarAutoKalibracja->setRange(0, kProgressMaximum);
    pbarKalibracjaKrok = bar("pbarKalibracjaKrok");
    // This is only a first range with room; ShowCalibrationStage sets the step bar's real range at
    // each stage.
    pbarKalibracjaKrok->setRange(0, 1);

    // The calibration panel: the multiplier slider at its right edge, hidden until the idle stage shows it.
    pnlKalibracja = new QWidget(&sheet);
    pnlKalibracja->setObjectName(QStringLiteral("pnlKalibracja"));
    panelRow_ = new QHBoxLayout(pnlKalibracja);
    panelRow_->setContentsMargins(0, 0, 0, 0);
    // This stretch holds the oscilloscope's place at index 0 until PlaceScope swaps it for the
    // view.
    panelRow_->addStretch(1);
    suwak_ = new TSuwak(pnlKalibracja);
    suwak_->setObjectName(QStringLiteral("Suwak"));
    suwak_->setFixedWidth(kSliderWidth);
    suwak_->hide();
    // Slider moves are written through OnIdleSliderChange; moves made by placeKnob return there
    // early.
    suwak_->OnChange = [this](TSuwak*) { OnIdleSliderChange(); };
    panelRow_->addWidget(suwak_);
    column->addWidget(pnlKalibracja, 1);

    auto* buttons = new QHBoxLayout;
    GridPanel20 = new QWidget(&sheet);
    GridPanel20->setObjectName(QStringLiteral("GridPanel20"));
    auto* grid = new QGridLayout(GridPanel20);
    grid->setContentsMargins(0, 0, 0, 0);
    btnStartKalibracja = new QPushButton(GridPanel20);
    btnStartKalibracja->setObjectName(QStringLiteral("btnStartKalibracja"));
    ui::SetTag(btnStartKalibracja, dialogs::kStartCalibrationTag);
    grid->addWidget(btnStartKalibracja, 0, 0);
    btnStopKalibracja = new QPushButton(&sheet);
    btnStopKalibracja->setObjectName(QStringLiteral("btnStopKalibracja"));
    ui::SetTag(btnStopKalibracja, kStopTag);
    btnStopKalibracja->setEnabled(false);
    for (QPushButton* b : {btnStartKalibracja, btnStopKalibracja}) b->setMinimumHeight(40);
    buttons->addWidget(GridPanel20, 1);
    buttons->addWidget(btnStopKalibracja, 1);
    column->addLayout(buttons);
    QObject::connect(btnStartKalibracja, &QPushButton::clicked, btnStartKalibracja, [this] { btnStartKalibracjaClick(); });
    QObject::connect(btnStopKalibracja, &QPushButton::clicked, btnStopKalibracja, [this] { btnStopKalibracjaClick(); });
}

void TCalibrationPage::PlaceScope(QWidget& view) {
    // takeAt(0) hands back the stretch item made in Build, which is deleted; the view then takes
    // index 0 with stretch 1, to the left of the slider.
    delete panelRow_->takeAt(0);  // the room kept for it
    panelRow_->insertWidget(0, &view, 1);
}

// With no Ask hook the answer counts as No, so every action guarded by a question is skipped.
bool TCalibrationPage::ask(QWidget* owner, const std::string& text) { return Hooks.Ask && Hooks.Ask(owner, text); }

bool TCalibrationPage::Showing() const { return sheet_ && sheet_->isVisible(); }

// ---- start ----

void TCalibrationPage::btnStartKalibracjaClick() {
    // The question is asked only with a live link and with errors or messages present; a No keeps
    // them, and the start dialog opens anyway.
    if (model_.IsLive() && Hooks.HasErrorsOrMessages && Hooks.HasErrorsOrMessages() &&
        ask(nullptr, language_.GetText("11", "074")))
        model_.ClearErrors();
    if (Hooks.ShowCalibrationTab) Hooks.ShowCalibrationTab();
    startDialog_.Memo1->setText(QString::fromStdString(language_.GetText("10", "012")));
    if (Hooks.SpeedText) startDialog_.edtObroty->setText(QString::fromStdString(Hooks.SpeedText()));
    if (Hooks.ShowWindow) Hooks.ShowWindow(startDialog_);
}

void TCalibrationPage::OnCalibrationStart() {
    // Without a link, the start dialog stays open and the hook tells the installer over it.
    if (Hooks.CheckConnected && !Hooks.CheckConnected(&startDialog_)) return;
    const std::string corrections =
        pages::CalibrationCorrectionLines(Hooks.ActiveCorrections ? Hooks.ActiveCorrections() : 0, language_);
    // Non-default map corrections must be confirmed first; a No closes the dialog without starting
    // anything.
    if (!corrections.empty() &&
        !ask(&startDialog_, language_.GetText("10", "073") + ":\n\n" + corrections + "\n" + language_.GetText("10", "074"))) {
        startDialog_.close();
        return;
    }
    // The four boxes are passed in this order: settings check, connection test, all injectors at
    // once, no pressure control.
    model_.StartCalibration(startDialog_.chbxSprawdzenieNastaw->isChecked(), startDialog_.chbxTestPodlaczenia->isChecked(),
                            startDialog_.chbxWszystkieWtryskiwaczeJednoczesnie->isChecked(),
                            startDialog_.chbxBezKontroliCisnienia->isChecked());
    // Navigation, the settings panel and both buttons go off here; SetCalibrationRunning(true)
    // then runs startTimerStep, which turns the stop button on.
    suwak_->hide();
    if (Hooks.EnableNavigation) Hooks.EnableNavigation(false);
    GridPanel20->setEnabled(false);
    btnStartKalibracja->setEnabled(false);
    btnStopKalibracja->setEnabled(false);
    tmrStartKalibracja->start();
    SetCalibrationRunning(true);
    if (Hooks.AddWorkStateEvent) Hooks.AddWorkStateEvent(wseCalibrationStart);
    startDialog_.close();
}

// Runs both from SetCalibrationRunning(true) and from the start timer; each run stops that timer
// and leaves only the stop button on.
void TCalibrationPage::startTimerStep() {
    if (Hooks.EnableNavigation) Hooks.EnableNavigation(false);
    GridPanel20->setEnabled(false);
    tmrStartKalibracja->stop();
    btnStartKalibracja->setEnabled(false);
    btnStopKalibracja->setEnabled(true);
}

// The stop timer's step turns navigation, the settings panel and the start button back on, and the
// stop button off.
void TCalibrationPage::stopTimerStep() {
    if (Hooks.EnableNavigation) Hooks.EnableNavigation(true);
    GridPanel20->setEnabled(true);
    btnStartKalibracja->setEnabled(true);
    btnStopKalibracja->setEnabled(false);
    tmrStopKalibracja->stop();
}

void TCalibrationPage::SetCalibrationRunning(bool on) {
    if (on) {
        startTimerStep();
        if (Hooks.ShowCalibrationTab) Hooks.ShowCalibrationTab();
        if (Hooks.EnableInjectionItems) Hooks.EnableInjectionItems(false);
        if (Hooks.EnableMenus) Hooks.EnableMenus(false);
        running_ = true;
        return;
    }
    // Read before StopCalibration, so CalibrationEnded fires only when a calibration was active as
    // this call began; a call without an active calibration still resets the page.
    const bool ending = model_.KalibracjaAktywna();
    model_.StopCalibration();
    // A slider still on show becomes movable again, as far as the link carries its write, whatever
    // the last stage said.
    if (suwak_->isVisible()) enableSlider(true);
    pnlNazwaEtapu->clear();
    pbarAutoKalibracja->setValue(pbarAutoKalibracja->minimum());
    pbarKalibracjaKrok->setValue(pbarKalibracjaKrok->minimum());
    btnStopKalibracja->setEnabled(false);
    // Start and navigation come back through stopTimerStep, kStopPauseMs (300 ms) later.
    tmrStopKalibracja->start();
    if (Hooks.EnableMenus) Hooks.EnableMenus(true);
    // The injection items were taken over by the calibration only while it ran; a
    // link that closes without one leaves them as the controller set them.
    if (running_ && Hooks.EnableInjectionItems) Hooks.EnableInjectionItems(true);
    running_ = false;
    if (ending && Hooks.CalibrationEnded) Hooks.CalibrationEnded();
}

// ---- stop ----

void TCalibrationPage::stop() {
    // Ends the run on the page and in the model, logs the stop and closes any open notice.
    SetCalibrationRunning(false);
    if (Hooks.AddWorkStateEvent) Hooks.AddWorkStateEvent(wseCalibrationStop);
    notice_->close();
}

void TCalibrationPage::btnStopKalibracjaClick() {
    // The question is owned by the notice while the notice shows, and by the main window
    // otherwise.
    if (ask(notice_->isVisible() ? notice_ : nullptr, language_.GetText("11", "012"))) stop();
}

// ---- the model's events ----

void TCalibrationPage::ShowCalibrationStage() {
    const TKalibracjaPanel& p = model_.GetTransmission().calibration;
    const QString stage = QString::fromStdString(pages::CalibrationStageText(p, language_));
    // A progress of 0 leaves the overall bar where it was.
    if (p.progress != 0) pbarAutoKalibracja->setValue(p.progress);
    // A bar without room (maximum not above minimum) would turn into a busy indicator.
    pbarKalibracjaKrok->setRange(p.stepMinimum, std::max(p.stepMaximum, p.stepMinimum + 1));
    pbarKalibracjaKrok->setValue(p.stepPosition);
    enableSlider(p.sliderValue != 0);
    const bool visible = p.sliderVisible != 0;
    if (suwak_->isVisible() != visible) {
        // As tall as its panel: the panel's row gives it that height and keeps giving it as the
        // window changes, where a fixed height would hold the page (and the window) at the panel's
        // height of this moment.
        suwak_->setVisible(visible);
        if (visible) {
            // On each appearance, the controller's current value becomes the base and the knob
            // goes to 0 without a write, so a later move is an offset from that base.
            sliderBase_ = model_.GetSetting(kTrackedMultiplier).value;
            placeKnob(0);
        }
    }
    if (pnlNazwaEtapu->text() != stage) pnlNazwaEtapu->setText(stage);
}

void TCalibrationPage::ShowCalibrationNoticeEvent() {
    const int code = model_.GetTransmission().calibration.noticeCode;
    // Code -1 means the controller asks nothing now, so the notice closes instead of showing a
    // question.
    if (code == -1) {
        CloseCalibrationNotice();
        return;
    }
    ShowCalibrationNotice(cnsQuestion, pages::CalibrationNoticeText(code, language_));
}

void TCalibrationPage::ShowCalibrationFault() {
    pnlNazwaEtapu->clear();
    const TKalibracjaPanel& p = model_.GetTransmission().calibration;
    // The fault text is built from the fault code, the cylinder the model names and the failing
    // injectors in the results.
    ShowCalibrationNotice(cnsFault, pages::CalibrationFaultText(p.faultCode, model_.CalibrationFaultCylinder(),
                                                                model_.GetCalibrationResults().failingInjectors,
                                                                language_));
}

void TCalibrationPage::ShowCalibrationSuccess() {
    if (Hooks.SetDefaultCorrectionCurve) Hooks.SetDefaultCorrectionCurve();
    ShowCalibrationNotice(cnsResult, language_.GetText("11", "011"));
    // With control algorithm 1, the second call only replaces the text when the first notice is
    // showing in the result state, and the page stays put; otherwise the same text is set again
    // and the maps page is shown.
    if (model_.GetSetting(kControlAlgorithm).value == 1) {
        ShowCalibrationNotice(cnsResult, language_.GetText("11", "023"));
        return;
    }
    ShowCalibrationNotice(cnsResult, language_.GetText("11", "011"));
    if (Hooks.ShowMapTab) Hooks.ShowMapTab();
}

void TCalibrationPage::ShowCalibrationNotice(int state, const std::string& text) {
    // With the same state and the window already visible, only the text changes, so the window is
    // not shown or placed again.
    if (notice_->isVisible() && notice_->State() == state) {
        notice_->SetText(text);
        return;
    }
    // Updates stay off while the state and the text change, so the window is painted only once
    // both are set.
    notice_->setUpdatesEnabled(false);
    notice_->SetState(state);
    notice_->SetText(text);
    if (Hooks.ShowWindow) Hooks.ShowWindow(*notice_);
    notice_->setUpdatesEnabled(true);
}

void TCalibrationPage::CloseCalibrationNotice() {
    if (notice_->isVisible()) notice_->close();
}

void TCalibrationPage::OnCalibrationNoticeButton(QObject* button) {
    if (button == notice_->btnZamknijOkno) {
        notice_->close();
    } else if (button == notice_->btnKontynuuj) {
        // Both answer buttons go grey until the answer timer fires, so one click sends at most one
        // answer; a notice code with no answer sends nothing.
        notice_->btnKontynuuj->setEnabled(false);
        notice_->btnPrzerwijKalibracje->setEnabled(false);
        tmrKalibracjaKomunikatyPrzyciski->start();
        if (const auto answer = pages::CalibrationNoticeAnswer(model_.GetTransmission().calibration.noticeCode))
            model_.SetCalibrationAnswer(*answer);
    } else if (button == notice_->btnPrzerwijKalibracje) {
        if (ask(notice_, language_.GetText("11", "012"))) stop();
    }
}

// ---- the slider ----

void TCalibrationPage::OnIdleSliderChange() {
    // Knob positions set by placeKnob are not installer moves and write nothing.
    if (placingKnob_) return;
    // The model writes a value only when it differs from the one the controller holds.
    if (model_.SetSettingValue(kTrackedMultiplier, pages::CalibrationSliderMultiplier(suwak_->Position(), sliderBase_)))
        return;
    // A refused write puts the knob back on the controller's value as an offset from the base
    // (value 104 with base 100 gives position 4), re-greys the slider as the link allows, and
    // tells the installer.
    placeKnob(model_.GetSetting(kTrackedMultiplier).value - sliderBase_);
    applySliderEnabled();
    dialogs::TellChangeRefused(&window_, language_);
}

void TCalibrationPage::placeKnob(int position) {
    placingKnob_ = true;
    // The flag makes any OnChange raised by this SetPosition return early.
    suwak_->SetPosition(position);
    placingKnob_ = false;
}

void TCalibrationPage::WriteReach() { applySliderEnabled(); }

void TCalibrationPage::enableSlider(bool on) {
    sliderOn_ = on;
    applySliderEnabled();
}

void TCalibrationPage::applySliderEnabled() {
    // The slider is movable only when the stage allows it and the model can write
    // kTrackedMultiplier now.
    suwak_->SetEnabled(sliderOn_ && model_.CanWriteSetting(kTrackedMultiplier));
}

void TCalibrationPage::SettingsRead(bool) {
    // The value read holds the slider's offset already: it becomes the base and the knob goes to 0.
    sliderBase_ = model_.GetSetting(kTrackedMultiplier).value;
    // The knob moves only when it is off 0, and only through placeKnob, so the read causes no
    // write.
    if (suwak_->Position() != 0) placeKnob(0);
    SyncCalibrationPressureCheck();
}

void TCalibrationPage::SyncCalibrationPressureCheck() {
    // Engine type 2 ticks the box and greys it; any other type unticks it and leaves it to the
    // installer.
    const bool without = model_.GetSetting(kEngineType).value == kWithoutPressureEngine;
    startDialog_.chbxBezKontroliCisnienia->setChecked(without);
    startDialog_.chbxBezKontroliCisnienia->setEnabled(!without);
}

// ---- live frames and language ----

void TCalibrationPage::ShowLiveFrame() {
    // Nothing is updated while the start dialog is hidden, and each text is set only when it
    // changed.
    if (!startDialog_.isVisible()) return;
    if (Hooks.SpeedText) {
        const QString speed = QString::fromStdString(Hooks.SpeedText());
        if (startDialog_.edtObroty->text() != speed) startDialog_.edtObroty->setText(speed);
    }
    const QString type = QString::fromStdString(pages::InjectionTypeText(model_.GetTransmission().injectionType, language_));
    if (startDialog_.pnlTypWtryskuWykryty->text() != type) startDialog_.pnlTypWtryskuWykryty->setText(type);
}

void TCalibrationPage::Activate(TPageId shown) {
    if (shown != TPageId::Calibration) {
        // By now the calibration page is out of sight, the slider with it: its own flag says it would show again there.
        if (!suwak_->isHidden()) suwak_->hide();
        return;
    }
    // FirstShown runs once per page object, on the first showing of the calibration page.
    if (!shownBefore_ && Hooks.FirstShown) Hooks.FirstShown();
    shownBefore_ = true;
}

void TCalibrationPage::ScaleLayout() {
    // The stage name follows its panel's height; the panel's height does not follow the font.
    const int size = shell::layout::StageCaptionFontSize(pnlNazwaEtapu->height());
    QFont font = pnlNazwaEtapu->font();
    if (font.pointSize() == size) return;
    font.setPointSize(size);
    pnlNazwaEtapu->setFont(font);
}

void TCalibrationPage::Translate() {
    // Only the notice window is translated here; this call leaves the sheet's own widgets as they
    // are.
    language_.TranslateForm(notice_);
}
