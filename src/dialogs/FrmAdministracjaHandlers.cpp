// The administration window's own handlers: the raw requests, the dumps into
// the log, the bit boxes of switch-panel page 6, and the opening and closing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "controls/Scope.h"
#include "dialogs/AdminLogView.h"
#include "dialogs/ChangeRefused.h"
#include "dialogs/FrmAdministracja.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "shell/ModulJezyka.h"
#include "ui/MessageBox.h"
#include "ui/VclColor.h"
#include "util/DelphiParse.h"

namespace {

// The switch-panel page that takes the byte built from the bit boxes. The "ReadProg p. 6" button
// writes this byte rather than reading the page.
constexpr int kBitPage = 6;

}  // namespace

void TFrmAdministracja::AddLogLine(const std::string& text, std::uint32_t colour) { memoLogi_->AddLine(text, colour); }

// The model's transport must exist and report itself valid.
bool TFrmAdministracja::hasLink() const { return model_.Transport && model_.Transport->IsValid(); }

// ParseHexEntry reports a bad character by its zero-based index. The message shows it counted from
// 1 together with the character itself: a badIndex of 1 in the entry "0G" ends the text with 2:
// "G".
void TFrmAdministracja::Button12Click() {
    const std::string entry = edit1_->text().toStdString();
    const admin::THexEntry hex = admin::ParseHexEntry(entry);
    if (hex.badIndex >= 0) {
        ui::ShowMessageBox(this,
                           language_.GetText("11", "170") + " " + std::to_string(hex.badIndex + 1) + ": \"" +
                               entry.substr(std::size_t(hex.badIndex), 1) + "\"",
                           ui::MessageIcon::Warning);
        return;
    }
    const int page = spinner1_->value();
    // The message for the spinner's page carries the parsed bytes. Tag 0 is passed as the last
    // argument.
    model_.SendRawCommand(admin::kSwitchPanelClass, admin::SwitchPageMessage(page), hex.bytes,
                          admin::kRawRequestTimeOutMs, admin::kRawRequestRetries, 0);
}

void TFrmAdministracja::ReadSwitchPage(int page) { model_.ReadPage(admin::kSwitchPanelArea, page); }

void TFrmAdministracja::Button16Click() { sendBitByte(); }

// The boxes' states are copied into a plain array, and admin::BitByte packs them into the one byte
// that is sent.
void TFrmAdministracja::sendBitByte() {
    bool boxes[admin::kBitBoxes];
    for (int i = 0; i < admin::kBitBoxes; ++i) boxes[i] = bitBoxes_[std::size_t(i)]->isChecked();
    const std::uint8_t bits = admin::BitByte(boxes);
    model_.SendCommand(admin::kSwitchPanelClass, admin::SwitchPageMessage(kBitPage), &bits, 1,
                       admin::kRawRequestTimeOutMs, admin::kRawRequestRetries, 0);
}

void TFrmAdministracja::sendBitByteWhenAutoUpdate() {
    if (autoUpdate_->isChecked()) sendBitByte();
}

// Bit i drives box i, so 5 ticks boxes 0 and 2 and clears the rest. Because no click handler runs,
// the byte is sent once here, and only when AutoUpdate is ticked.
void TFrmAdministracja::SetBitBoxes(std::uint8_t bits) {
    // Check marks set from code run no click handler.
    for (int i = 0; i < admin::kBitBoxes; ++i) bitBoxes_[std::size_t(i)]->setChecked(bits & (1u << i));
    sendBitByteWhenAutoUpdate();
}

void TFrmAdministracja::InvertBitBoxes() {
    for (QCheckBox* box : bitBoxes_) box->setChecked(!box->isChecked());
    sendBitByteWhenAutoUpdate();
}

// Unticking a box with Single on, or any click with Single off, leaves the other boxes as they
// are.
void TFrmAdministracja::bitBoxClicked(int index) {
    // With "Single" a box checked leaves its bit alone; the byte goes once.
    if (single_->isChecked() && bitBoxes_[std::size_t(index)]->isChecked())
        for (int i = 0; i < admin::kBitBoxes; ++i) bitBoxes_[std::size_t(i)]->setChecked(i == index);
    sendBitByteWhenAutoUpdate();
}

// The packet is queued directly on the transport instead of through the model's send calls. That
// is why the link is checked first: Transport is dereferenced below. The controller's target
// device picks the slave or master form of the request.
void TFrmAdministracja::Button23Click() {
    if (!hasLink()) return;
    constexpr unsigned kPagePairTimeOutMs = 250;
    const bool slave = model_.TargetDevice() == model::packet::kSlaveDevice;
    const std::vector<std::uint8_t> bytes = admin::PagePairRequest(slave);
    TTxQueItem item;
    item.Bytes = TTxBytes(bytes.data(), bytes.size());
    item.TimeOut = kPagePairTimeOutMs;
    item.Awaited = TIxenPacketsMsg::None();
    item.ReplyPos = 0;
    item.Retries = 0;
    item.Tag = 0;
    TTxQue& que = model_.Transport->GetTxQue();
    que.push_back(std::move(item));
    // The queued element is initialised in place, since the item above has been moved into the
    // queue.
    model_.Transport->QueItemInit(que.back());
    model_.Transport->ProcessQueue();
}

void TFrmAdministracja::Button1Click() {
    const std::string entry = edtObdModulAdmin_->text().toStdString();
    int code = 0;
    // The entry must parse as an integer. On failure an untranslated error box opens and nothing
    // is sent.
    if (!util::TryStrToInt(entry, code)) {
        ui::ShowMessageBox(this, "'" + entry + "' is not a valid integer value", ui::MessageIcon::Error);
        return;
    }
    model_.SendObdModuleCommand(code);
}

void TFrmAdministracja::Button2Click() {
    // The count actually used is written back, so the entry always shows how many records the dump
    // covered.
    const int last = admin::DumpRecordCount(edtIloscLini_->text().toStdString());
    edtIloscLini_->setText(QString::number(last));
    memoLogi_->AddLines(admin::ObdFrameDumpLines(scope_.Store(), TScope::kStoreSize, last), ui::clBlack);
}

void TFrmAdministracja::Button4Click() {
    const auto& ring = model_.images().obdScannerRing;
    // sizeof gives the byte size of the model's ring itself, which is passed as the dump's length.
    memoLogi_->AddLines(admin::ObdModuleDumpLines(ring, sizeof ring), ui::clBlack);
}

void TFrmAdministracja::idleSliderClicked() {
    // The box alternates between checked and grey.
    if (idleSlider_->checkState() == Qt::Unchecked) idleSlider_->setCheckState(Qt::PartiallyChecked);
    if (Hooks.IdleSlider) Hooks.IdleSlider(idleSlider_->checkState() == Qt::Checked);
}

void TFrmAdministracja::ShowDeviceOptions() {
    // Check marks set from code run no click handler.
    korekta5Bar_->setChecked(model_.IsPressureCorrection5Bar());
    tabelkaOdCisnienia_->setChecked(model_.IsPressureTable());
    monitorObd_->setChecked(model_.GetSetting(kObdMonitorSetting).value != 0);
    const bool pressure = model_.CanWrite(model::TWriter::PressureOptions);
    korekta5Bar_->setEnabled(pressure);
    tabelkaOdCisnienia_->setEnabled(pressure);
    // The monitor box stays greyed while its setting is awaited, the same condition the click
    // handler refuses.
    monitorObd_->setEnabled(model_.CanWrite(model::TWriter::ObdMonitor) && !model_.SettingAwaited(kObdMonitorSetting));
}

void TFrmAdministracja::refuseChange(unsigned message) {
    // The devices' state is shown again before the message opens, so the refused box already shows
    // the model's value behind it.
    ShowDeviceOptions();
    dialogs::TellChangeRefused(this, language_, message);
}

void TFrmAdministracja::FillAfr(const std::array<std::string, 2>& inputs, int selected, bool on) {
    cbxAfr_->clear();
    for (std::size_t i = 0; i < inputs.size(); ++i) cbxAfr_->addItem(QString::fromStdString(inputs[i]), int(i) + 1);
    // findData returns -1 when no item holds selected, which leaves the list with nothing
    // selected.
    cbxAfr_->setCurrentIndex(cbxAfr_->findData(selected));
    obslugaAfr_->setChecked(on);
    cbxAfr_->setEnabled(on);
}

bool TFrmAdministracja::UncheckAfrSwitch() {
    const bool wasTicked = obslugaAfr_->isChecked();
    obslugaAfr_->setChecked(false);
    cbxAfr_->setEnabled(false);
    return wasTicked;
}

void TFrmAdministracja::SetAbsolutePressure(bool on) { cisnienieAbs_->setChecked(on); }

bool TFrmAdministracja::OfflineMapCursor() const { return kursorMapyOffline_->isChecked(); }

void TFrmAdministracja::ShowCalibrationValues(const std::array<std::string, admin::kDiagnosticValues>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QString shown = QString::fromStdString(texts[i]);
        // The text is set only when it differs, so an unchanged value keeps its edit's cursor and
        // selection.
        if (calibrationEdits_[i]->text() != shown) calibrationEdits_[i]->setText(shown);
    }
}

void TFrmAdministracja::showEvent(QShowEvent* event) {
    // The hook runs first, so the AFR list and switch are filled before the device options are
    // shown again and the base class shows the window.
    if (Hooks.Showing) Hooks.Showing();
    ShowDeviceOptions();
    QWidget::showEvent(event);
}

void TFrmAdministracja::closeEvent(QCloseEvent* event) {
    model_.SetLogHandler({});
    QWidget::closeEvent(event);
}
