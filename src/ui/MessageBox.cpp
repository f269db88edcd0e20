#include "ui/MessageBox.h"

#include <QMessageBox>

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

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet QtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
        case MessageButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
        case MessageButtons::YesNoCancel:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
        case MessageButtons::Ok: break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

int Answer(int button) {
    switch (button) {
        case QMessageBox::Ok: return idOk;
        case QMessageBox::Yes: return idYes;
        case QMessageBox::No: return idNo;
        default: return idCancel;
    }
}

}  // namespace

int ShowMessageBox(QWidget* owner, std::string_view text, MessageIcon icon, MessageButtons buttons) {
    MessageRequest request{owner, std::string(kProductCaption), std::string(text), icon, buttons};
    if (MessageBoxHookSlot()) return MessageBoxHookSlot()(request);
    const ButtonSet set = QtButtons(buttons);
    QMessageBox box(QtIcon(icon), QString::fromUtf8(kProductCaption.data(), kProductCaption.size()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), set.buttons, owner);
    box.setEscapeButton(set.escape);
    return Answer(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    auto previous = std::move(MessageBoxHookSlot());
    MessageBoxHookSlot() = std::move(hook);
    return previous;
}

}  // namespace ui
