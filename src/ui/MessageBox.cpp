/*
 * Shows the program's message boxes: ShowMessageBox builds a MessageRequest with the product
 * caption and the default button's answer, then hands it to the installed hook, if any, instead of
 * showing a box. Without a hook, the button set becomes a QMessageBox with the same buttons. Esc
 * presses the last button and Enter the default one, and the pressed button is turned back into a
 * Windows answer code. The hook lives in one static slot that ShowMessageBox reads and
 * SetMessageBoxHook swaps.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

MessageBoxHook& MessageBoxHookSlot() {
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The answers of a set's buttons, in their order; Esc answers the last.
std::vector<MessageAnswer> Answers(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel: return {idOk, idCancel};
        case MessageButtons::YesNo: return {idYes, idNo};
        case MessageButtons::YesNoCancel: return {idYes, idNo, idCancel};
        case MessageButtons::Ok: break;
    }
    return {idOk};
}

MessageAnswer DefaultAnswer(MessageButtons buttons, MessageDefault which) {
    const std::vector<MessageAnswer> answers = Answers(buttons);
    // The place is clamped to the set's last button: Ok with MessageDefault::Third gives min(2, 0)
    // = 0, which is idOk; YesNo with Second gives idNo.
    return answers[std::min(static_cast<std::size_t>(which), answers.size() - 1)];
}

QMessageBox::StandardButton QtButton(MessageAnswer answer) {
    switch (answer) {
        case idYes: return QMessageBox::Yes;
        case idNo: return QMessageBox::No;
        case idCancel: return QMessageBox::Cancel;
        case idOk: break;
    }
    return QMessageBox::Ok;
}

// Any result other than Ok, Yes or No answers idCancel.
int Answer(int button) {
    switch (button) {
        case QMessageBox::Ok: return idOk;
        case QMessageBox::Yes: return idYes;
        case QMessageBox::No: return idNo;
        default: return idCancel;
    }
}

}  // namespace

int ShowMessageBox(QWidget* owner, std::string_view text, MessageIcon icon, MessageButtons buttons,
                   MessageDefault defaultButton) {
    const MessageRequest request{owner,   std::string(kProductCaption), std::string(text), icon,
                                 buttons, DefaultAnswer(buttons, defaultButton)};
    // With a hook installed no QMessageBox is made; the hook's return is the answer.
    if (MessageBoxHookSlot()) return MessageBoxHookSlot()(request);
    const std::vector<MessageAnswer> answers = Answers(buttons);
    QMessageBox::StandardButtons set;
    for (const MessageAnswer a : answers) set |= QtButton(a);
    QMessageBox box(QtIcon(icon), QString::fromUtf8(kProductCaption.data(), kProductCaption.size()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), set, owner);
    // The last answer is Cancel where the set has one, else Ok or No, so Esc never gives Yes.
    box.setEscapeButton(QtButton(answers.back()));
    box.setDefaultButton(QtButton(request.defaultAnswer));
    return Answer(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    auto previous = std::move(MessageBoxHookSlot());
    MessageBoxHookSlot() = std::move(hook);
    return previous;
}

}  // namespace ui
