/*
 * Drives the modal settings transfer dialog: a work-mode combo box, eight part check boxes held in
 * boxes_ in Box order, and Next and Cancel buttons that set result_ to true or false before
 * closing. A mode change calls OnModeChange if it is set, otherwise UpdateMode. Box clicks
 * recompute Next. ShowModal runs BeforeModal and then exec, and every show resets the boxes and
 * the result.
 */
#include "dialogs/FrmOdczytWgrywanieUstawien.h"
#include "dialogs/SharedTextTags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/MyComboBox.h"
#include "ui/ComponentTag.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

namespace {

using dialogs::kCancelTag;

constexpr int kPartsTag = 7134, kNextTag = 7132;
struct BoxEntry {
    const char* name;
    int tag;
};
// In the order of model::SettingsTransferWindow::Box.
constexpr BoxEntry kBoxes[] = {{"chbxNastawy", 7124},  {"chbxInformacjeAuta", 7125}, {"chbxMB", 7126},
                               {"chbxMG", 7127},       {"chbxKObroty", 7128},        {"chbxKTempRed", 7129},
                               {"chbxKTempGazu", 7130}, {"chbxKCisGaz", 7131}};
using TBox = model::SettingsTransferWindow::Box;
// The four correction boxes; in upload mode, checking any of them forces the settings box on.
constexpr TBox kCorrections[] = {TBox::chbxKObroty, TBox::chbxKCisGaz, TBox::chbxKTempGazu, TBox::chbxKTempRed};

}  // namespace

TFrmOdczytWgrywanieUstawien::TFrmOdczytWgrywanieUstawien(QWidget* owner)
    : QDialog(owner), cbxTrybPracy(new Vcl::Ixenctrls::TMyComboBox(this)), btnDalej(new QPushButton(this)),
      btnAnuluj(new QPushButton(this)) {
    setObjectName(QStringLiteral("TFrmOdczytWgrywanieUstawien"));
    ui::SetTag(this, kCaptionTag);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    cbxTrybPracy->setObjectName(QStringLiteral("cbxTrybPracy"));
    // Greyed without a live controller (only reading a file is then possible), the chosen mode still reads.
    ui::SetValueTextColor(cbxTrybPracy, ui::ToQColor(ui::clWindowText));
    column->addWidget(cbxTrybPracy);
    auto* parts = new QGroupBox(this);
    ui::SetTag(parts, kPartsTag);
    auto* partsColumn = new QVBoxLayout(parts);
    // Box b takes kBoxes[b]'s name and Tag, so boxes_ is indexed by the Box values.
    for (int b = 0; b < BoxCount; ++b) {
        auto* box = new QCheckBox(parts);
        box->setObjectName(QString::fromLatin1(kBoxes[b].name));
        ui::SetTag(box, kBoxes[b].tag);
        // Only user clicks emit clicked, so setChecked from code does not recompute Next.
        connect(box, &QCheckBox::clicked, this, [this] { UpdateNextButton(); });
        partsColumn->addWidget(box);
        boxes_[std::size_t(b)] = box;
    }
    column->addWidget(parts);
    auto* buttons = new QHBoxLayout;
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    ui::SetTag(btnDalej, kNextTag);
    ui::SetTag(btnAnuluj, kCancelTag);
    buttons->addStretch(1);
    buttons->addWidget(btnDalej);
    buttons->addWidget(btnAnuluj);
    column->addLayout(buttons);
    connect(btnDalej, &QPushButton::clicked, this, [this] {
        result_ = true;
        close();
    });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] {
        result_ = false;
        close();
    });
    // A set OnModeChange replaces UpdateMode entirely rather than running before it.
    connect(cbxTrybPracy, &QComboBox::currentIndexChanged, this, [this] {
        if (OnModeChange) OnModeChange();
        else UpdateMode();
    });
}

void TFrmOdczytWgrywanieUstawien::UpdateMode() {
    // Any index but 0 counts as upload: the boxes are enabled and all cleared. Mode 0 disables
    // them but keeps their check marks.
    upload_ = cbxTrybPracy->currentIndex() != 0;
    for (QCheckBox* box : boxes_) {
        box->setEnabled(upload_);
        if (upload_) box->setChecked(false);
    }
    UpdateNextButton();
}

void TFrmOdczytWgrywanieUstawien::UpdateNextButton() {
    // In any mode but kUploadIndex, Next is always enabled.
    if (cbxTrybPracy->currentIndex() != kUploadIndex) {
        btnDalej->setEnabled(true);
        return;
    }
    const bool correction = std::any_of(std::begin(kCorrections), std::end(kCorrections),
                                        [this](TBox b) { return boxes_[std::size_t(b)]->isChecked(); });
    QCheckBox* settings = boxes_[TBox::chbxNastawy];
    // Checking the gas-pressure correction box checks the settings box and locks it; clearing all
    // four corrections unlocks it but leaves it checked.
    if (correction) settings->setChecked(true);
    settings->setEnabled(!correction);
    // Next needs at least one checked box, and a forced settings box counts.
    btnDalej->setEnabled(std::any_of(boxes_.begin(), boxes_.end(), [](QCheckBox* b) { return b->isChecked(); }));
}

void TFrmOdczytWgrywanieUstawien::showEvent(QShowEvent* event) {
    UpdateMode();
    // Every box is cleared whatever the mode, and result_ starts false, so closing without Next
    // reads as cancelled.
    for (QCheckBox* box : boxes_) box->setChecked(false);
    result_ = false;
    QDialog::showEvent(event);
}

void TFrmOdczytWgrywanieUstawien::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();  // the result stays as it was (false since the dialog showed)
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmOdczytWgrywanieUstawien::SetWorkModeItems(const std::vector<std::string>& items) {
    // Signals are blocked while refilling, so no hook and no UpdateMode runs for the passing
    // indexes.
    const QSignalBlocker quiet(cbxTrybPracy);
    cbxTrybPracy->clear();
    for (const std::string& item : items) cbxTrybPracy->addItem(QString::fromStdString(item));
}

void TFrmOdczytWgrywanieUstawien::SetWorkModeEnabled(bool enabled) { cbxTrybPracy->setEnabled(enabled); }

void TFrmOdczytWgrywanieUstawien::SetWorkModeIndex(int index) {
    // Sets the mode silently: upload_ changes, but the boxes and Next wait for a show or a user
    // mode change.
    const QSignalBlocker quiet(cbxTrybPracy);
    cbxTrybPracy->setCurrentIndex(index);
    upload_ = index != 0;
}

int TFrmOdczytWgrywanieUstawien::WorkModeIndex() const { return cbxTrybPracy->currentIndex(); }

bool TFrmOdczytWgrywanieUstawien::Checked(model::SettingsTransferWindow::Box box) const {
    return boxes_[std::size_t(box)]->isChecked();
}

void TFrmOdczytWgrywanieUstawien::SetChecked(model::SettingsTransferWindow::Box box, bool checked) {
    boxes_[std::size_t(box)]->setChecked(checked);
}

void TFrmOdczytWgrywanieUstawien::ShowModal() {
    // BeforeModal runs before exec, whose showEvent then resets the boxes and the result.
    if (BeforeModal) BeforeModal();
    exec();
}
