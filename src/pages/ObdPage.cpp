#include "pages/ObdPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/FrmWartosciOBD.h"
#include "model/ImageReads.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/ObdCodePanel.h"
#include "pages/ObdStateText.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace {

// Sheet captions: "Settings", "Errors", "Automatic errors erasing", [1]7 "OBD firmware".
constexpr std::int32_t kPidSheetTag = 140;
constexpr std::int32_t kCodesSheetTag = 139;
constexpr std::int32_t kEraseSheetTag = 248;
constexpr std::int32_t kModuleSheetTag = -100100007;
constexpr int kPanelHeight = 24;
constexpr int kStatePanelWidth = 160;
constexpr int kProtocolPanelWidth = 200;
// The protocol panel's value for no protocol: "-".
constexpr int kNoProtocol = -1;

QLabel* StatePanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(QStringLiteral("-"), parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setFixedHeight(kPanelHeight);
    return panel;
}

std::uint32_t PanelColour(const QLabel* panel) {
    return ui::FromQColor(panel->palette().color(QPalette::Window));
}

}  // namespace

TObdPage::TObdPage(TSterownik& model, TModulJezyka& language, TReadingsPanel& readings, QWidget* window)
    : model_(model), language_(language), readings_(readings), window_(window) {
    valuesWindow_ = std::make_unique<TFrmWartosciOBD>(window);
    chooser_ = std::make_unique<TFrmSposobObslugiObd>(window);
    chooser_->OnChoice = [this](QObject* button) { ObdModeChosen(button); };
}

TObdPage::~TObdPage() = default;

void TObdPage::Build(QWidget& sheet) {
    auto* column = new QVBoxLayout(&sheet);
    auto* stateRow = new QWidget(&sheet);
    stateRow->setObjectName(QStringLiteral("pnlObdStan"));
    auto* rows = new QVBoxLayout(stateRow);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* states = new QHBoxLayout;
    rows->addLayout(states);
    pnlObdStanPolaczenia_ = StatePanel(stateRow, "pnlObdStanPolaczenia");
    pnlObdStanPolaczenia_->setFixedWidth(kStatePanelWidth);
    pnlProtokolOBD_ = StatePanel(stateRow, "pnlProtokolOBD");
    pnlProtokolOBD_->setFixedWidth(kProtocolPanelWidth);
    pnlObdECU_ = StatePanel(stateRow, "pnlObdECU");
    states->addWidget(pnlObdStanPolaczenia_);
    states->addWidget(pnlProtokolOBD_);
    states->addWidget(pnlObdECU_, 1);
    // The OBD module's serial number and software version, a row shown once a module answered.
    moduleRow_ = new QWidget(stateRow);
    moduleRow_->setObjectName(QStringLiteral("pnlModulObd"));
    auto* module = new QHBoxLayout(moduleRow_);
    module->setContentsMargins(0, 0, 0, 0);
    pnlModulObdNumerSeryjny_ = StatePanel(moduleRow_, "pnlModulObdNumerSeryjny");
    pnlModulObdNumerSeryjny_->setFixedWidth(kStatePanelWidth);
    pnlModulObdWersjaOprogramowania_ = StatePanel(moduleRow_, "pnlModulObdWersjaOprogramowania");
    module->addWidget(pnlModulObdNumerSeryjny_);
    module->addWidget(pnlModulObdWersjaOprogramowania_, 1);
    moduleRow_->hide();
    rows->addWidget(moduleRow_);
    column->addWidget(stateRow);

    pgctrlObd_ = new QTabWidget(&sheet);
    pgctrlObd_->setObjectName(QStringLiteral("pgctrlObd"));
    // The sub-tabs take the room the window gives: they never make the main page control taller.
    pgctrlObd_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(pgctrlObd_, 1);
    const struct {
        QWidget* page;
        const char* name;
        std::int32_t tag;
    } sheets[] = {{buildPidSheet(), SubSheetName(TSubSheetId::ObdPids), kPidSheetTag},
                  {buildCodesSheet(), SubSheetName(TSubSheetId::ObdCodes), kCodesSheetTag},
                  {buildEraseSheet(), SubSheetName(TSubSheetId::ObdErase), kEraseSheetTag},
                  {tbsModulOBD_ = new QWidget, SubSheetName(TSubSheetId::ObdModule), kModuleSheetTag}};
    for (const auto& s : sheets) {
        s.page->setObjectName(QString::fromLatin1(s.name));
        ui::SetTag(s.page, s.tag);
        pgctrlObd_->addTab(s.page, QString());
    }
    setSubSheetVisible(tbsModulOBD_, false);  // until the module is the OBD source
    QObject::connect(pgctrlObd_, &QTabWidget::currentChanged, this, [this] {
        if (Hooks.RequestLayout) Hooks.RequestLayout();
        if (pgctrlObd_->currentWidget() == tbsModulOBD_ && Hooks.ModuleFirmwareShown) Hooks.ModuleFirmwareShown();
    });
    ShowObdState(olsNone);
    ShowObdProtocol(kNoProtocol);
    FillObdPidGrid();
}

void TObdPage::Translate() {
    FillObdPidGrid();
    RefreshObdPidSelection();
    ShowObdErrors();
    translateEraseSlots();
    Panel58_->setText(QString::fromStdString(language_.MessageText(97)));
    pnlObdStanPolaczenia_->clear();  // the state's text again in the new language
    ShowObdState(model_.GetTransmission().obdLinkState);
    ShowObdProtocol(model_.GetTransmission().obdProtocol);
    // Its windows while they show; a hidden one is translated when it shows next.
    if (valuesWindow_->isVisible()) language_.TranslateForm(valuesWindow_.get());
    if (chooser_->isVisible()) translateChooser();
}

bool TObdPage::moduleInLoader() const {
    return model_.ObdSource() == osModule && model_.GetObdModuleInfo().bootloader != 0;
}

void TObdPage::ShowObdState(int state) {
    if (moduleInLoader()) state = olsFirmware;
    const auto look = pages::ObdStateLook(state, model_.ObdErrorNumber(),
                                          [this](int n) { return language_.ConnectionStateText(n); });
    if (!look) return;
    const QString text = QString::fromStdString(look->text);
    if (pnlObdStanPolaczenia_->text() != text) pnlObdStanPolaczenia_->setText(text);
    if (state == olsFirmware) {
        pnlProtokolOBD_->setText(QStringLiteral("-"));
        pnlModulObdWersjaOprogramowania_->setText(QStringLiteral("-"));
    }
    if (PanelColour(pnlObdStanPolaczenia_) == look->colour) return;
    QPalette palette = pnlObdStanPolaczenia_->palette();
    palette.setColor(QPalette::Window, ui::ToQColor(look->colour));
    pnlObdStanPolaczenia_->setPalette(palette);
    if (Hooks.PageShowing && !Hooks.PageShowing() && Hooks.RepaintPages) Hooks.RepaintPages();
}

void TObdPage::ShowObdProtocol(int value) {
    if (moduleInLoader()) value = kNoProtocol;  // the loader talks to no car
    pnlProtokolOBD_->setText(QString::fromStdString(
        pages::ObdProtocolText(value, [this](int v) { return language_.SettingText(192, unsigned(v)); })));
}

void TObdPage::ShowObdEcu() { pnlObdECU_->setText(QString::fromStdString(model_.GetObdHandling().text)); }

void TObdPage::ShowObdModuleInfo() {
    const TInformacjeModuluOBD& info = model_.GetObdModuleInfo();
    CheckBox17_->setVisible(model_.HasObdExtension());
    pnlModulObdNumerSeryjny_->setText(QString::fromStdString(info.serial));
    pnlModulObdWersjaOprogramowania_->setText(QString::fromStdString(info.versionText));
    moduleRow_->show();
    ShowObdState(info.bootloader ? olsFirmware : model_.GetTransmission().obdLinkState);
}

void TObdPage::EnableObdControls(bool on) {
    if (on == controlsOn_) return;
    controlsOn_ = on;
    applyControls();
}

// Through EnableObdControls, so that its remembered state says off: had the menu been turned off behind
// it, the new link's first OBD frame, which already says the link is up when the controller's link to
// the car lived on while the PC was away, would find nothing to change and leave it off.
void TObdPage::Lock(TBusyLock lock, bool on) {
    if (lock == TBusyLock::Connecting && on) EnableObdControls(false);
}

// The OBD link up (the controls on), no file shown, and a source the link reaches.
bool TObdPage::editable() const { return controlsOn_ && !fileView_ && model_.CanWriteObdSource(); }

// A code being typed into a slot when the link goes is told as not written, the slots showing the source's list;
// while the source's own list is read, it waits for it.
void TObdPage::WriteReach() {
    const bool typing = eraseSlotBeingTyped();
    applyControls();
    if (typing && !listReachable()) refuseListChange();
}

void TObdPage::applyControls() {
    for (QWidget* control : std::initializer_list<QWidget*>{btnBledyBiezace_, btnObdKasujBledy_})
        control->setEnabled(editable());
    // A tick writes the selection the grid shows over the source's own: only once that is read on this link.
    sgridObdPidy_->setEnabled(editable() && model_.CanWrite(model::TWriter::PidSelection, model::TImage::PidSelection));
    if (Hooks.EnableMenu) Hooks.EnableMenu(controlsOn_);
    SetObdEraseSlotsEnabled(controlsOn_);
    applyListControls();
}

void TObdPage::ShowObdLive() {
    const TTransmisjaBiezaca& t = model_.GetTransmission();
    ShowObdState(t.obdLinkState);
    EnableObdControls(model_.IsObdLinkUp());
    ShowObdProtocol(t.obdProtocol);
    RefreshObdValues();
}

void TObdPage::ShowModuleOnlySheets() {
    pgctrlObd_->setCurrentIndex(0);
    setSubSheetVisible(eraseSheet(), false);
    setSubSheetVisible(tbsModulOBD_, true);
}

// The controllers of model types 12 to 19 keep an auto-erase list; the sheet follows each identification,
// so a controller after a module-only link gets it back.
void TObdPage::ShowControllerSheets() { setSubSheetVisible(eraseSheet(), model_.IsModelRange12To19()); }

QWidget* TObdPage::eraseSheet() const {
    return pgctrlObd_->findChild<QWidget*>(QString::fromLatin1(SubSheetName(TSubSheetId::ObdErase)));
}

// Only a change is passed on: Qt's tab bar drops a pending re-layout (of texts changed while it was
// hidden, a language pass) when it is told a visibility it already has.
void TObdPage::setSubSheetVisible(QWidget* sheet, bool visible) {
    const int index = pgctrlObd_->indexOf(sheet);
    if (pgctrlObd_->isTabVisible(index) != visible) pgctrlObd_->setTabVisible(index, visible);
}
