// The OBD page's trouble codes: the list read from the car with its reading
// and erasing buttons, and the auto-erase list: the slots the installer
// edits, which every edit saves into the OBD source's settings at once.
#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/FrmProtokolOBD.h"
#include "dialogs/SharedTextTags.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/ObdCodePanel.h"
#include "pages/ObdEraseSlots.h"
#include "pages/ObdPage.h"
#include "protocol/Obdiag.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// Button captions: "Read errors", "Erase errors", "Clear list", "Reset counter", "Erasing of all errors".
constexpr std::int32_t kReadTag = 141, kEraseTag = 142, kClearListTag = 246, kResetCounterTag = 247,
                       kEraseAllTag = 249;
// The OBD source's count of the codes it erased by itself.
constexpr int kEraseCounterSetting = 194;
// The hint of a slot's delete button ("Delete error from list").
constexpr unsigned kDeleteSlotHint = 109;

// A scrolling box whose panels stack from the top.
QWidget* PanelBox(QWidget* parent, QLayout* into, const char* name) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(2, 2, 2, 2);
    stack->setSpacing(2);
    stack->addStretch(1);
    scroll->setWidget(box);
    into->addWidget(scroll);
    return box;
}

// A slot holding text that is no code: one being typed (a code is saved as it is complete), which the source does
// not hold.
bool BeingTyped(const TFrmKontrolkaBleduObd* slot) {
    return !slot->Code().empty() && !obdiag::IsTroubleCodeText(slot->Code());
}

void AddAtBottom(QWidget* box, QWidget* panel) {
    auto* stack = static_cast<QVBoxLayout*>(box->layout());
    stack->insertWidget(stack->count() - 1, panel);
}

}  // namespace

QWidget* TObdPage::buildCodesSheet() {
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    auto* buttons = new QHBoxLayout;
    btnBledyBiezace_ = ui::Named(new QPushButton(sheet), "btnBledyBiezace", kReadTag);
    btnObdKasujBledy_ = ui::Named(new QPushButton(sheet), "btnObdKasujBledy", kEraseTag);
    buttons->addWidget(btnBledyBiezace_);
    buttons->addWidget(btnObdKasujBledy_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    Panel58_ = new QLabel(sheet);
    Panel58_->setObjectName(QStringLiteral("Panel58"));
    Panel58_->setAlignment(Qt::AlignCenter);
    column->addWidget(Panel58_);
    sboxBledyOBD_ = PanelBox(sheet, column, "sboxBledyOBD");
    QObject::connect(btnBledyBiezace_, &QPushButton::clicked, this, [this] { btnBledyBiezaceClick(); });
    QObject::connect(btnObdKasujBledy_, &QPushButton::clicked, this, [this] { btnObdKasujBledyClick(); });
    return sheet;
}

QWidget* TObdPage::buildEraseSheet() {
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    auto* top = new QHBoxLayout;
    CheckBox17_ = new QCheckBox(sheet);
    CheckBox17_->setObjectName(QStringLiteral("CheckBox17"));
    ui::SetTag(CheckBox17_, kEraseAllTag);
    CheckBox17_->hide();  // shown for a source with the OBD extension
    btnZapiszListeBledowOBD_ = ui::Named(new QPushButton(sheet), "btnZapiszListeBledowOBD");
    btnZapiszListeBledowOBD_->hide();
    btnKasujListeBledow_ = ui::Named(new QPushButton(sheet), "btnKasujListeBledow", kClearListTag);
    Button1_ = ui::Named(new QPushButton(sheet), "Button1", kResetCounterTag);
    pnlLicznikKasowaniaObd_ = new QLabel(QStringLiteral("0"), sheet);
    pnlLicznikKasowaniaObd_->setObjectName(QStringLiteral("pnlLicznikKasowaniaObd"));
    pnlLicznikKasowaniaObd_->setFrameShape(QFrame::Panel);
    pnlLicznikKasowaniaObd_->setAlignment(Qt::AlignCenter);
    pnlLicznikKasowaniaObd_->setMinimumWidth(50);
    top->addWidget(CheckBox17_);
    top->addStretch(1);
    top->addWidget(btnKasujListeBledow_);
    top->addWidget(pnlLicznikKasowaniaObd_);
    top->addWidget(Button1_);
    column->addLayout(top);
    sbxKasowanieBledowObd_ = PanelBox(sheet, column, "sbxKasowanieBledowObd");
    QObject::connect(CheckBox17_, &QCheckBox::clicked, this, [this] { CheckBox17Click(); });
    QObject::connect(btnZapiszListeBledowOBD_, &QPushButton::clicked, this, [this] { btnZapiszListeBledowOBDClick(); });
    QObject::connect(btnKasujListeBledow_, &QPushButton::clicked, this, [this] { btnKasujListeBledowClick(); });
    QObject::connect(Button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    return sheet;
}

// --- the codes read from the car ---

void TObdPage::clearCodeItems() {
    for (TFrmKontrolkaBleduObd* item : codeItems_) delete item;
    codeItems_.clear();
}

// Each list's answer shows the whole list again, so that one answered twice adds nothing of its own.
void TObdPage::ShowObdErrors() {
    ui::WindowUpdateFreeze freeze(window_);
    clearCodeItems();
    for (int kind : {okStored, okPending, okPermanent}) {
        const std::string kindText = language_.GeneralText(unsigned(kind));
        for (const TBladObd& code : model_.GetObdErrors())
            if (code.kind == kind) addObdErrorItem(code.code, kindText, model_.TroubleCodeText(code.code));
    }
    if (codeItems_.empty()) Panel58_->setText(QString::fromStdString(language_.MessageText(97)));
    Panel58_->setVisible(codeItems_.empty());
}

TFrmKontrolkaBleduObd* TObdPage::addObdErrorItem(const std::string& code, const std::string& kind,
                                                 const std::string& description) {
    auto* item = new TFrmKontrolkaBleduObd(sboxBledyOBD_);
    item->ShowManagement(model_.IsModelRange12To19());
    item->SetCopyMode(true);
    item->SetKind(kind);
    item->SetCodeText(code);
    item->SetDescription(description);
    item->spdBtnKopiujBlad->setToolTip(QString::fromStdString(language_.GeneralText(108)));
    item->OnCopy = [this](TFrmKontrolkaBleduObd& listed) { MoveObdErrorToEraseList(listed); };
    item->edtLp->hide();
    item->spdBtnKopiujBlad->setEnabled(editable() && listWritable());
    AddAtBottom(sboxBledyOBD_, item);
    codeItems_.push_back(item);
    return item;
}

void TObdPage::btnBledyBiezaceClick() { model_.ObdReadCurrentErrors(); }

// Erasing the car's codes also resets its readiness monitors: it is asked first, as for the controller's own errors.
// The list shows what the car holds: it changes only with the codes read after the erasure, and an erasure a lost
// link took before them is told as not confirmed, the codes read on the link back (the model's). A request the
// link cannot carry (a click that came before the button was greyed, or the link gone while the question was
// open) is told, the list kept.
void TObdPage::btnObdKasujBledyClick() {
    if (!editable()) {
        if (!fileView_ && !model_.CanWrite(model::TWriter::ObdCodeErase)) warnUnwritten(dialogs::kUnwrittenChangeText);
        return;
    }
    if (!Hooks.Ask || !Hooks.Ask(language_.MessageText(4))) return;
    if (!model_.ObdClearErrors()) warnUnwritten(dialogs::kUnwrittenChangeText);
}

// --- the auto-erase list ---

std::vector<std::string> TObdPage::slotTexts() const {
    std::vector<std::string> texts;
    for (const TFrmKontrolkaBleduObd* slot : slots_) texts.push_back(slot->Code());
    return texts;
}

// The same slots stay, so that a code being typed keeps its edit and its text. Another count of slots is made anew,
// a code being typed carried to its slot's number; should that slot be gone, it is told as not written.
void TObdPage::RebuildObdEraseSlots() {
    CheckBox17_->setVisible(model_.HasObdExtension());
    const std::vector<int> numbers = pages::ObdEraseSlotNumbers(model_.ObdErrorSlots());
    if (std::equal(slots_.begin(), slots_.end(), numbers.begin(), numbers.end(),
                   [](const TFrmKontrolkaBleduObd* slot, int number) { return slot->Number() == number; }))
        return;
    std::vector<std::pair<int, std::string>> typed;
    for (TFrmKontrolkaBleduObd* slot : slots_) {
        if (BeingTyped(slot)) typed.emplace_back(slot->Number(), slot->Code());
        delete slot;
    }
    slots_.clear();
    for (int number : numbers)
        slots_.push_back(addObdEraseSlot(number));
    const bool lost = std::any_of(typed.begin(), typed.end(), [&](const auto& t) {
        return std::find(numbers.begin(), numbers.end(), t.first) == numbers.end();
    });
    if (lost) return warnUnwritten(dialogs::kUnwrittenChangeText);
    for (const auto& [number, text] : typed) {
        TFrmKontrolkaBleduObd* slot =
            *std::find_if(slots_.begin(), slots_.end(), [n = number](auto* s) { return s->Number() == n; });
        slot->SetCodeText(text);
        if (text.size() == obdiag::kTroubleCodeTextLength) showInvalidCode(*slot);
    }
}

TFrmKontrolkaBleduObd* TObdPage::addObdEraseSlot(int number) {
    auto* slot = new TFrmKontrolkaBleduObd(sbxKasowanieBledowObd_);
    slot->ShowManagement(true);
    slot->SetCopyMode(false);
    slot->HideKind();
    slot->SetNumber(number);
    slot->spdbtnUsunBlad->setToolTip(QString::fromStdString(language_.GeneralText(kDeleteSlotHint)));
    slot->SetEditable(true);
    slot->OnCodeChange = [this](TFrmKontrolkaBleduObd& s) { ObdEraseSlotChanged(s); };
    slot->OnDelete = [this](TFrmKontrolkaBleduObd& s) { DeleteObdEraseSlot(s); };
    slot->SetManagementEnabled(editable() && listWritable());
    // Slot 1 on top: the slots are made from the highest number down.
    auto* stack = static_cast<QVBoxLayout*>(sbxKasowanieBledowObd_->layout());
    stack->insertWidget(0, slot);
    return slot;
}

void TObdPage::translateEraseSlots() {
    for (TFrmKontrolkaBleduObd* slot : slots_) {
        slot->spdbtnUsunBlad->setToolTip(QString::fromStdString(language_.GeneralText(kDeleteSlotHint)));
        if (obdiag::IsTroubleCodeText(slot->Code())) slot->SetDescription(model_.TroubleCodeText(slot->Code()));
    }
}

void TObdPage::ShowObdEraseList() {
    applyListControls();
    const int source = model_.ObdSource();
    if (source != osController && source != osModule) return;
    // A code being typed stays the installer's through a read of the list, to be saved once complete or told
    // refused; a list out of reach refuses it now. The source's list fills the other slots.
    if (eraseSlotBeingTyped() && !listReachable()) return refuseListChange();
    for (TFrmKontrolkaBleduObd* slot : slots_)
        if (!BeingTyped(slot)) slot->ClearTexts();
    const auto byteAt = [this, source](int id) -> std::uint8_t {
        if (source == osModule) return model_.images().obdModuleSettings[id];
        return std::uint8_t(model_.GetSetting(id).value);
    };
    const pages::TObdEraseList list = pages::ReadObdEraseList(byteAt, model_.ObdErrorSlots());
    // Filled from slot 1 upward: slot 1 is the last of the list.
    std::size_t next = slots_.size();
    for (std::uint16_t code : list.codes) {
        while (next > 0 && BeingTyped(slots_[next - 1]))
            --next;
        if (next == 0) break;
        TFrmKontrolkaBleduObd* slot = slots_[--next];
        const std::string text = obdiag::TroubleCodeToText(code);
        slot->SetCodeText(text);
        slot->SetInvalid(false);
        slot->SetDescription(model_.TroubleCodeText(text));
    }
    if (model_.HasObdExtension()) {
        SetObdEraseSlotsEnabled(!list.eraseAll);
        setEraseAllBox(list.eraseAll);
    } else {
        SetObdEraseSlotsEnabled(editable());  // as made, and on again once the source's own list came
    }
    ShowObdEraseCounter();
}

bool TObdPage::eraseSlotBeingTyped() const { return std::any_of(slots_.begin(), slots_.end(), BeingTyped); }

void TObdPage::ShowObdEraseCounter() {
    pnlLicznikKasowaniaObd_->setText(QString::number(model_.GetSetting(kEraseCounterSetting).value));
}

void TObdPage::setEraseAllBox(bool on) {
    const QSignalBlocker quiet(CheckBox17_);
    CheckBox17_->setChecked(on);
}

void TObdPage::ObdEraseSlotChanged(TFrmKontrolkaBleduObd& slot) {
    if (!listWritable()) return refuseListChange(&slot);
    const std::vector<std::string> texts = slotTexts();
    const auto at = std::size_t(std::find(slots_.begin(), slots_.end(), &slot) - slots_.begin());
    switch (pages::ClassifyObdSlot(texts, at)) {
    case pages::TObdSlotEntry::Empty:
        slot.ClearTexts();
        btnZapiszListeBledowOBDClick();
        break;
    case pages::TObdSlotEntry::Incomplete: slot.SetDescription({}); break;
    case pages::TObdSlotEntry::Invalid: showInvalidCode(slot); break;
    case pages::TObdSlotEntry::Duplicate:
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(79));
        slot.ClearTexts();
        break;
    case pages::TObdSlotEntry::EraseAll:
        if (Hooks.Ask && Hooks.Ask(language_.MessageText(101)) && !btnZapiszListeBledowOBDClick()) return;
        slot.ClearTexts();
        break;
    case pages::TObdSlotEntry::Valid:
        if (!btnZapiszListeBledowOBDClick()) return;
        slot.SetInvalid(false);
        slot.SetDescription(model_.TroubleCodeText(slot.Code()));
        break;
    }
}

void TObdPage::showInvalidCode(TFrmKontrolkaBleduObd& slot) {
    slot.SetInvalid(true);
    slot.SetDescription(language_.MessageText(77));
}

void TObdPage::DeleteObdEraseSlot(TFrmKontrolkaBleduObd& slot) {
    if (!listWritable()) return refuseListChange(&slot);
    if (!obdiag::IsTroubleCodeText(slot.Code())) {
        slot.ClearTexts();
        return;
    }
    if (!Hooks.Ask || !Hooks.Ask(language_.MessageText(78))) return;
    slot.ClearTexts();
    btnZapiszListeBledowOBDClick();
}

void TObdPage::MoveObdErrorToEraseList(TFrmKontrolkaBleduObd& item) {
    if (!listWritable()) return refuseListChange();
    const std::vector<std::string> texts = slotTexts();
    if (pages::IsOnObdEraseList(item.Code(), texts)) {
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(79));
        return;
    }
    const auto empty = pages::FirstEmptyObdSlot(texts);
    if (!empty) {
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(80));
        return;
    }
    TFrmKontrolkaBleduObd& slot = *slots_[*empty];
    slot.SetCodeText(item.Code());
    slot.SetInvalid(false);
    slot.SetDescription(item.Description());
    // No leaves the list as it was: the code placed for the question goes again (as does a save refused).
    if (!(Hooks.Ask && Hooks.Ask(language_.MessageText(81))))
        slot.ClearTexts();
    else
        btnZapiszListeBledowOBDClick();
}

// A settings file shown: the protocol dialog's values and the auto-erase list with its erase-all box and
// the counter's reset (which write the settings as the list does) are looked at only. The dialog shows the
// file's values, also where texts were typed for the controller before.
void TObdPage::FileView(bool on) {
    if (on == fileView_) return;  // every connection attempt says off
    fileView_ = on;
    if (protocolDialog_) protocolDialog_->SetFileView(on);
    if (on) ShowAdvancedObd();
    applyControls();
}

bool TObdPage::listReachable() const { return !fileView_ && model_.CanWrite(model::TWriter::AutoEraseList); }

bool TObdPage::listWritable() const { return listReachable() && !model_.ObdSettingsAwaited(); }

void TObdPage::applyListControls() {
    CheckBox17_->setEnabled(listWritable());
    Button1_->setEnabled(listWritable());
    for (QPushButton* button : {btnZapiszListeBledowOBD_, btnKasujListeBledow_})
        button->setEnabled(editable() && listWritable());
}

void TObdPage::SetObdEraseSlotsEnabled(bool on) {
    on = on && listWritable();
    for (TFrmKontrolkaBleduObd* slot : slots_) slot->SetManagementEnabled(on);
    for (TFrmKontrolkaBleduObd* item : codeItems_) item->spdBtnKopiujBlad->setEnabled(on);
}

bool TObdPage::btnZapiszListeBledowOBDClick() {
    // Also after a question, during which the link may have gone.
    if (!listWritable()) {
        refuseListChange();
        return false;
    }
    const pages::TObdSlotSave save = pages::CollectObdSlotCodes(slotTexts());
    if (save.fault) {
        if (Hooks.Warn) Hooks.Warn(nullptr, language_.MessageText(76));
        return false;
    }
    bool eraseAll = model_.HasObdExtension() && CheckBox17_->isChecked();
    if (!model_.SaveObdErrorList(eraseAll, false, save.codes)) {
        refuseListChange();
        return false;
    }
    if (model_.HasObdExtension()) {
        SetObdEraseSlotsEnabled(!eraseAll);
        setEraseAllBox(eraseAll);
    }
    return true;
}

// A refused click leaves the box as it was before it (the list read again sets it, where the source is known).
void TObdPage::CheckBox17Click() {
    if (!listWritable()) {
        setEraseAllBox(!CheckBox17_->isChecked());
        return refuseListChange();
    }
    if (CheckBox17_->isChecked() && !(Hooks.Ask && Hooks.Ask(language_.MessageText(101)))) {
        CheckBox17_->setChecked(false);  // the handler runs once more, unchecked
        CheckBox17Click();
        return;
    }
    const pages::TObdSlotSave save = pages::CollectObdSlotCodes(slotTexts());
    bool eraseAll = CheckBox17_->isChecked();
    if (!model_.SaveObdErrorList(eraseAll, false, save.codes)) {  // the link gone while the question was open
        setEraseAllBox(!CheckBox17_->isChecked());
        return refuseListChange();
    }
    SetObdEraseSlotsEnabled(!CheckBox17_->isChecked());
}

void TObdPage::btnKasujListeBledowClick() {
    if (!listWritable() || !model_.ClearObdErrorList()) refuseListChange();
}

// The counter shows 0 once the reset is on its way; refused (the link gone while the question was open), it
// shows what the source keeps.
void TObdPage::Button1Click() {
    if (!listWritable()) return refuseListChange();
    if (!Hooks.Ask || !Hooks.Ask(language_.MessageText(96))) return;
    if (!model_.ResetObdEraseCounter()) return refuseListChange();
    pnlLicznikKasowaniaObd_->setText(QStringLiteral("0"));
}

// A change of the auto-erase list, its erase-all box or its counter that the source cannot take now (a change
// that came before the control was greyed, or after a question the link went during): the page shows what the
// source holds again (the slot changed and any code being typed emptied, should no source be chosen) and tells
// why over the window; while a file shows, which no change reaches, it only shows the file's list again.
void TObdPage::refuseListChange(TFrmKontrolkaBleduObd* changed) {
    if (changed) changed->ClearTexts();
    for (TFrmKontrolkaBleduObd* slot : slots_)
        if (BeingTyped(slot)) slot->ClearTexts();
    ShowObdEraseList();
    if (fileView_) return;
    warnUnwritten(model_.CanWrite(model::TWriter::AutoEraseList) && model_.ObdSettingsAwaited()
                      ? dialogs::kObdSettingsAwaitedText
                      : dialogs::kUnwrittenChangeText);
}

void TObdPage::warnUnwritten(unsigned text) {
    if (Hooks.Warn) Hooks.Warn(window_, language_.MessageText(text));
}
