// The administration window's controls and their wiring. The captions are
// the window's own (it is not translated).
#include "dialogs/FrmAdministracja.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "controls/MyComboBox.h"
#include "dialogs/AdminLogView.h"
#include "dialogs/SharedTextTags.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "shell/PageControl.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

namespace {

// The window's designed width; its height is the work area's.
constexpr int kDesignedWidth = 900;
// The last switch-panel page the spinner offers, so its range is 0 to 14.
constexpr int kLastSwitchPage = 14;
// The initial record count for the frame dump. Button2Click reads the entry through
// admin::DumpRecordCount and writes the count it used back into it.
constexpr const char* kDefaultDumpRecords = "1000";

// Every caption in this file is a UTF-8 literal, and several carry Polish letters; reading them
// with fromUtf8 keeps those letters whole.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// The model, the oscilloscope and the language module are held by reference, so they must outlive
// the window. Qt::Tool makes it a tool window tied to its owner.
TFrmAdministracja::TFrmAdministracja(QWidget* owner, TSterownik& model, TScope& scope, TModulJezyka& language)
    : QWidget(owner, Qt::Tool), model_(model), scope_(scope), language_(language) {
    setObjectName(QStringLiteral("FrmAdministracja"));
    setWindowTitle(QStringLiteral("Administracja"));
    build();
    // Only the width is set. The height that build() left is passed back unchanged.
    resize(kDesignedWidth, height());
}

TFrmAdministracja::~TFrmAdministracja() = default;

// Each button is parented to the window and named after its control, the name the handlers go by.
// The caption goes through text(), so accented captions survive.
QPushButton* TFrmAdministracja::button(const char* name, const char* caption) {
    auto* b = new QPushButton(text(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Ticking the box here emits no clicked signal. A box built already ticked therefore reports
// nothing to a hook or the model until the user clicks it.
QCheckBox* TFrmAdministracja::checkBox(const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(text(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Lays out the window from top to bottom: a row of four buttons, the page control, then the log
// group. Each top button calls its hook only when the main window has set one, so an unset hook
// leaves its button doing nothing.
void TFrmAdministracja::build() {
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QPushButton* bootOn = button("btnBootOn", "Boot ON");
    QPushButton* bootOff = button("btnBootOff", "Boot OFF");
    QPushButton* erase = button("btnKasowanieHZS", "Kasowanie HZS");
    QPushButton* averages = button("btnResetSrednichKalibracji", "Reset średnich kalibracji");
    for (QPushButton* b : {bootOn, bootOff, erase, averages}) top->addWidget(b);
    top->addStretch();
    connect(bootOn, &QPushButton::clicked, this, [this] { if (Hooks.BootOn) Hooks.BootOn(); });
    connect(bootOff, &QPushButton::clicked, this, [this] { if (Hooks.BootOff) Hooks.BootOff(); });
    connect(erase, &QPushButton::clicked, this, [this] { if (Hooks.EraseHistory) Hooks.EraseHistory(); });
    connect(averages, &QPushButton::clicked, this, [this] { if (Hooks.ResetAverages) Hooks.ResetAverages(); });
    column->addLayout(top);

    // The main window's page control: every tab caption whole in the bar on a small monitor too; the
    // open page's tab on the window's ground, the others on the button face.
    auto* pages = new TPageControl(this);
    // The colour function reads the bar's current index each time it runs. The tab that is open
    // gets the Base colour and every other tab gets Button, so switching pages moves the
    // highlight.
    TPageTabBar* tabs = pages->Tabs();
    tabs->TabColour = [tabs](int index) {
        return tabs->palette().color(index == tabs->currentIndex() ? QPalette::Base : QPalette::Button);
    };
    pages_ = pages;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The object name is set before addTab, so the page already carries its name when the tab
    // appears.
    const auto addPage = [this](QWidget* page, const char* name, const char* caption) {
        page->setObjectName(QString::fromLatin1(name));
        pages_->addTab(page, text(caption));
    };
    // The tabs take the order of these calls, not the order of the sheet names: "TabSheet6" (index
    // 4) comes before "TabSheet4" (index 5). TabSheet2 and TabSheet3 are empty widgets.
    addPage(buildCalibrationPage(), "TabSheet1", "Kalibracja informacje bieżące");
    addPage(new QWidget, "TabSheet2", "Kalibracja - zapisy");
    addPage(new QWidget, "TabSheet3", "Kalibracja - bieżąca transmisja");
    addPage(buildObdModulePage(), "ondModul", "Moduł OBD");
    addPage(buildExtrasPage(), "TabSheet6", "Dodatkowe");
    addPage(buildObdCommandPage(), "TabSheet4", "OBD");
    addPage(buildSwitchPanelPage(), "TabSheet5", "Centralka cyfrowa");
    // The pages take what their controls need; the log takes the rest.
    pages_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(pages_);
    column->addWidget(buildLogGroup(), 1);
}

// The five source boxes and AutoScroll all start ticked. Because clicked fires only on user
// clicks, those starting states are never sent anywhere. The first three go to the main window's
// hooks, while work state and receive speed switch the model directly.
QWidget* TFrmAdministracja::buildLogGroup() {
    auto* group = new QGroupBox(QStringLiteral("Logi"), this);
    auto* layout = new QVBoxLayout(group);
    memoLogi_ = new TAdminLogView(group);
    memoLogi_->setObjectName(QStringLiteral("memoLogi"));
    layout->addWidget(memoLogi_, 1);

    auto* row = new QHBoxLayout;
    QCheckBox* live = checkBox("chbxLogujTransmisjeBiezaca", "Transmisja bieżąca", true);
    QCheckBox* obd = checkBox("chbxLogujOBD", "OBD", true);
    QCheckBox* echo = checkBox("chbxLogujOnWire", "Echo linii", true);
    QCheckBox* workState = checkBox("cgbxLogujStanPracy", "Stan pracy", true);
    QCheckBox* rxSpeed = checkBox("CheckBox2", "Prędkość transmisji", true);
    QPushButton* clear = button("btnCzyszczenie", "Czyść");
    chbxAutoScroll_ = checkBox("chbxAutoScroll", "AutoScroll", true);
    for (QWidget* w : std::initializer_list<QWidget*>{live, obd, echo, workState, rxSpeed, clear, chbxAutoScroll_})
        row->addWidget(w);
    row->addStretch();
    layout->addLayout(row);

    connect(live, &QCheckBox::clicked, this, [this](bool on) { if (Hooks.LogLiveTransmission) Hooks.LogLiveTransmission(on); });
    connect(obd, &QCheckBox::clicked, this, [this](bool on) { if (Hooks.LogObdLive) Hooks.LogObdLive(on); });
    connect(echo, &QCheckBox::clicked, this, [this](bool on) { if (Hooks.LogOnWireEcho) Hooks.LogOnWireEcho(on); });
    connect(workState, &QCheckBox::clicked, this, [this](bool on) { model_.SetLogWorkState(on); });
    connect(rxSpeed, &QCheckBox::clicked, this, [this](bool on) { model_.SetLogRxSpeed(on); });
    // Clearing empties only the view; the log sources and the model are left as they are.
    connect(clear, &QPushButton::clicked, memoLogi_, &QPlainTextEdit::clear);
    // toggled fires on changes made from code too, so the view follows the box however it changes.
    connect(chbxAutoScroll_, &QCheckBox::toggled, this, [this](bool on) { memoLogi_->SetAutoScroll(on); });
    // When the view calls OnEnter, the box is ticked. If it was unticked, toggled then turns the
    // view's auto-scroll back on; if it was already ticked, nothing is emitted.
    memoLogi_->OnEnter = [this] { chbxAutoScroll_->setChecked(true); };
    return group;
}

QWidget* TFrmAdministracja::buildCalibrationPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Entry i of admin::kDiagnosticEdits becomes read-only edit i of calibrationEdits_, and
    // ShowCalibrationValues fills the edits by that same index. The table must therefore have no
    // more entries than admin::kDiagnosticValues.
    for (std::size_t i = 0; i < admin::kDiagnosticEdits.size(); ++i) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(admin::kDiagnosticEdits[i].name));
        edit->setReadOnly(true);
        form->addRow(text(admin::kDiagnosticEdits[i].caption), edit);
        calibrationEdits_[i] = edit;
    }
    return page;
}

QWidget* TFrmAdministracja::buildObdModulePage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    monitorObd_ = checkBox("chbxMonitorOBD", "Monitor OBD");
    QPushButton* moduleOn = button("btnModulObdOn", "Moduł OBD boot ON");
    QPushButton* moduleOff = button("btnModulObdoff", "Moduł OBD boot OFF");
    QPushButton* upload = button("btnWgrajSoftModulOBD", "Wgraj soft modułu OBD");
    QPushButton* transmit = button("btnNadawanie", "Nadawanie");
    cbxObslugaObd_ = new QComboBox(this);
    cbxObslugaObd_->setObjectName(QStringLiteral("cbxObslugaObd"));
    // The item data, 1 for the controller and 2 for the module, is what ObdSourceChosen receives.
    cbxObslugaObd_->addItem(QStringLiteral("Sterownik"), 1);
    cbxObslugaObd_->addItem(text("Moduł"), 2);
    // With index -1 no source shows until the user picks one. activated fires only on a user's
    // choice, so nothing is sent at start.
    cbxObslugaObd_->setCurrentIndex(-1);
    QPushButton* frameDump = button("Button2", "OBD z OSC");
    QPushButton* moduleDump = button("Button4", "Moduł OBD OSC");
    // The record count for the frame dump: how many records Button2Click writes into the log.
    edtIloscLini_ = new QLineEdit(QString::fromLatin1(kDefaultDumpRecords), this);
    edtIloscLini_->setObjectName(QStringLiteral("edtIloscLini"));
    QPushButton* obdMap = button("Button10", "Mapa OBD");
    grid->addWidget(monitorObd_, 0, 0);
    grid->addWidget(moduleOn, 1, 0);
    grid->addWidget(moduleOff, 1, 1);
    grid->addWidget(upload, 1, 2);
    grid->addWidget(transmit, 2, 0);
    grid->addWidget(cbxObslugaObd_, 2, 1);
    grid->addWidget(frameDump, 3, 0);
    grid->addWidget(moduleDump, 3, 1);
    grid->addWidget(edtIloscLini_, 3, 2);
    grid->addWidget(obdMap, 4, 0);
    // The stretch goes to the empty row 5 and column 3, which keeps the controls packed at the top
    // left.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    // The checks run in order: is the OBD monitor writer allowed, is the setting still awaited
    // from the device, did the write succeed. Each refusal goes through refuseChange, which
    // redraws the box from the model's value and so undoes the click.
    connect(monitorObd_, &QCheckBox::clicked, this, [this](bool on) {
        if (!model_.CanWrite(model::TWriter::ObdMonitor)) return refuseChange(dialogs::kUnwrittenChangeText);
        if (model_.SettingAwaited(kObdMonitorSetting)) return refuseChange(dialogs::kObdSettingsAwaitedText);
        if (!model_.WriteRawSetting(kObdMonitorSetting, on)) refuseChange(dialogs::kUnwrittenChangeText);
    });
    // These boot buttons call the model directly, unlike Boot ON and Boot OFF at the top, which go
    // through the hooks.
    connect(moduleOn, &QPushButton::clicked, this, [this] { model_.ObdModuleBootOn(); });
    connect(moduleOff, &QPushButton::clicked, this, [this] { model_.ObdModuleBootOff(); });
    connect(transmit, &QPushButton::clicked, this, [this] { if (Hooks.ObdTransmit) Hooks.ObdTransmit(); });
    // The index is turned into its item data, so the hook gets 1 or 2 and not the row.
    connect(cbxObslugaObd_, &QComboBox::activated, this, [this](int index) {
        if (Hooks.ObdSourceChosen) Hooks.ObdSourceChosen(cbxObslugaObd_->itemData(index).toInt());
    });
    connect(frameDump, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(moduleDump, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(obdMap, &QPushButton::clicked, this, [this] { if (Hooks.ShowObdMap) Hooks.ShowObdMap(); });
    return page;
}

QWidget* TFrmAdministracja::buildExtrasPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // None of these boxes is ticked at first. The main window sets them afterwards through
    // SetAbsolutePressure, FillAfr and ShowDeviceOptions.
    cisnienieAbs_ = checkBox("chbxCisnienieABS", "Ciśnienie bezwzględne");
    // Greyed while the AFR input is off, the chosen input still reads.
    cbxAfr_ = new Vcl::Ixenctrls::TMyComboBox(this);
    cbxAfr_->setObjectName(QStringLiteral("cbxAFR"));
    ui::SetValueTextColor(cbxAfr_, ui::ToQColor(ui::clWindowText));
    obslugaAfr_ = checkBox("chbxObslugaAFR", "Obsługa AFR");
    korekta5Bar_ = checkBox("cbxKorekta5Bar", "Korekta 5 bar");
    // No handler is connected to this box; the main window asks for its state through
    // OfflineMapCursor.
    kursorMapyOffline_ = checkBox("chbxKursorMapyOffline", "Kursor mapy offline");
    tabelkaOdCisnienia_ = checkBox("chbxTabelkaOdCisnienia", "Tabelka od ciśnienia");
    QPushButton* refuel = button("Button6", "Rejestr Trankowania");
    idleSlider_ = checkBox("CheckBox1", "Suwak wolnych obrotów");
    // The box has three states and starts grey. idleSliderClicked never lets it rest unticked, so
    // it only moves between grey and ticked.
    idleSlider_->setTristate(true);
    idleSlider_->setCheckState(Qt::PartiallyChecked);
    grid->addWidget(cisnienieAbs_, 0, 0);
    grid->addWidget(obslugaAfr_, 1, 0);
    grid->addWidget(cbxAfr_, 1, 1);
    grid->addWidget(korekta5Bar_, 2, 0);
    grid->addWidget(tabelkaOdCisnienia_, 3, 0);
    grid->addWidget(kursorMapyOffline_, 4, 0);
    grid->addWidget(idleSlider_, 5, 0);
    grid->addWidget(refuel, 6, 0);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(2, 1);

    connect(cisnienieAbs_, &QCheckBox::clicked, this, [this](bool on) { if (Hooks.AbsolutePressure) Hooks.AbsolutePressure(on); });
    // The list is greyed or enabled to match the switch before the hook hears the new state.
    connect(obslugaAfr_, &QCheckBox::clicked, this, [this](bool on) {
        cbxAfr_->setEnabled(on);
        if (Hooks.AfrSwitch) Hooks.AfrSwitch(on);
    });
    // The hook gets the item data, the input number 1 or 2 that FillAfr stored, and not the row.
    connect(cbxAfr_, &QComboBox::activated, this, [this](int index) {
        if (Hooks.AfrInput) Hooks.AfrInput(cbxAfr_->itemData(index).toInt());
    });
    // When the model's setter returns false, the refusal shows the devices' state again, which
    // resets this box to what the model holds.
    connect(korekta5Bar_, &QCheckBox::clicked, this, [this](bool on) {
        if (!model_.SetPressureCorrection5Bar(on)) refuseChange(dialogs::kUnwrittenChangeText);
    });
    connect(tabelkaOdCisnienia_, &QCheckBox::clicked, this, [this](bool on) {
        if (!model_.SetPressureTable(on)) refuseChange(dialogs::kUnwrittenChangeText);
    });
    connect(refuel, &QPushButton::clicked, this, [this] { model_.ReadRefuelRegister(); });
    connect(idleSlider_, &QCheckBox::clicked, this, [this] { idleSliderClicked(); });
    return page;
}

QWidget* TFrmAdministracja::buildObdCommandPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // The command entry starts at "0". Button1Click parses it as a decimal integer.
    edtObdModulAdmin_ = new QLineEdit(QStringLiteral("0"), this);
    edtObdModulAdmin_->setObjectName(QStringLiteral("edtObdModulAdmin"));
    QPushButton* send = button("Button1", "Wyślij OBD");
    row->addWidget(edtObdModulAdmin_);
    row->addWidget(send);
    row->addStretch();
    connect(send, &QPushButton::clicked, this, [this] { Button1Click(); });
    return page;
}

QWidget* TFrmAdministracja::buildSwitchPanelPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    spinner1_ = new QSpinBox(this);
    spinner1_->setObjectName(QStringLiteral("Spinner1"));
    // With the range 0 to 14, an out-of-range page can't be entered.
    spinner1_->setRange(0, kLastSwitchPage);
    // valueChanged fires only on a change, so the label is given the text for the spinner's
    // starting value, 0, here.
    label1_ = new QLabel(QStringLiteral("0x0"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    button12_ = button("Button12", "ReadProg:");
    QPushButton* clear = button("Button15", "Clear");
    grid->addWidget(spinner1_, 0, 0);
    grid->addWidget(label1_, 0, 1);
    grid->addWidget(button12_, 0, 2);
    grid->addWidget(edit1_, 0, 3, 1, 5);
    grid->addWidget(clear, 0, 8);

    // The three read buttons go in row 1 at columns 0, 1 and 2. After the loop, column is 3, where
    // the page-pair button goes.
    int column = 0;
    for (const auto& [name, caption, page4] : {std::tuple{"Button13", "ReadProg p. 4", 4},
                                               std::tuple{"Button14", "ReadProg p. 5", 5},
                                               std::tuple{"Button17", "ReadProg p. 7", 7}}) {
        QPushButton* read = button(name, caption);
        grid->addWidget(read, 1, column++);
        // The page is copied into p because a structured binding can't be captured by a lambda
        // before C++20.
        connect(read, &QPushButton::clicked, this, [this, p = page4] { ReadSwitchPage(p); });
    }
    QPushButton* pagePair = button("Button23", "ReadProg p. 4,5");
    grid->addWidget(pagePair, 1, column);

    QPushButton* page6 = button("Button16", "ReadProg p. 6");
    grid->addWidget(page6, 2, 0);
    // Box i is named "CheckBox" followed by 3+i and captioned with 1<<i. Box 3, for example, is
    // "CheckBox6" with the caption "8". It sits in row 2, column 1+i, beside the page 6 button in
    // column 0.
    for (int i = 0; i < admin::kBitBoxes; ++i) {
        const std::string name = "CheckBox" + std::to_string(3 + i);
        QCheckBox* box = checkBox(name.c_str(), std::to_string(1 << i).c_str());
        bitBoxes_[std::size_t(i)] = box;
        grid->addWidget(box, 2, 1 + i);
        connect(box, &QCheckBox::clicked, this, [this, i] { bitBoxClicked(i); });
    }
    QPushButton* none = button("Button18", "None");
    QPushButton* all = button("Button19", "All");
    QPushButton* invert = button("Button20", "Invert");
    QPushButton* single = button("Button21", "Single");
    QPushButton* autoUpdate = button("Button22", "AutoUpdate");
    // The two boxes have no captions of their own; the buttons they sit inside carry the words.
    single_ = checkBox("CheckBox11", "");
    autoUpdate_ = checkBox("CheckBox12", "");
    // Each of the two holds its check box, toggled by a click on either.
    for (auto [holder, box] : {std::pair{single, single_}, std::pair{autoUpdate, autoUpdate_}}) {
        auto* inside = new QHBoxLayout(holder);
        inside->setContentsMargins(6, 0, 0, 0);
        holder->setText(QStringLiteral("      ") + holder->text());  // clear of the box
        inside->addWidget(box);
        inside->addStretch();
        // The box is the connection's context, so the connection ends when the box is destroyed. A
        // click straight on the box reaches the box and not the button, so the box toggles once.
        connect(holder, &QPushButton::clicked, box, [box = box] { box->toggle(); });
    }
    column = 0;
    // Row 3 holds the five buttons in columns 0 to 4.
    for (QPushButton* b : {none, all, invert, single, autoUpdate}) grid->addWidget(b, 3, column++);

    QPushButton* silent = button("Button7", "Sterownik - cisza");
    QPushButton* talk = button("Button8", "Sterownik - talk");
    QPushButton* info = button("Button9", "Info");
    column = 0;
    for (QPushButton* b : {silent, talk, info}) grid->addWidget(b, 4, column++);
    grid->setRowStretch(5, 1);

    connect(spinner1_, &QSpinBox::valueChanged, this,
            [this](int p) { label1_->setText(QStringLiteral("0x") + QString::number(p, 16).toUpper()); });
    connect(button12_, &QPushButton::clicked, this, [this] { Button12Click(); });
    // The entry is selected before sending, so typing the next request replaces it.
    connect(edit1_, &QLineEdit::returnPressed, this, [this] {
        edit1_->selectAll();
        Button12Click();
    });
    connect(clear, &QPushButton::clicked, edit1_, &QLineEdit::clear);
    connect(pagePair, &QPushButton::clicked, this, [this] { Button23Click(); });
    connect(page6, &QPushButton::clicked, this, [this] { Button16Click(); });
    // None and All set every box from a byte; with 255 each of the low eight bits is set. Like
    // Invert, they send only while AutoUpdate is ticked.
    connect(none, &QPushButton::clicked, this, [this] { SetBitBoxes(0); });
    connect(all, &QPushButton::clicked, this, [this] { SetBitBoxes(255); });
    connect(invert, &QPushButton::clicked, this, [this] { InvertBitBoxes(); });
    // These three go straight to the model, with no link check in this window.
    connect(silent, &QPushButton::clicked, this, [this] { model_.ControllerSilent(); });
    connect(talk, &QPushButton::clicked, this, [this] { model_.ControllerTalk(); });
    connect(info, &QPushButton::clicked, this, [this] { model_.ReadSwitchPanelInfo(); });
    return page;
}

// Esc closes the tool window. closeEvent then hands the model an empty log handler.
void TFrmAdministracja::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
