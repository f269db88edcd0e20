#pragma once
// Message boxes as the program shows them: the product caption, a text, an
// icon and a set of buttons, answered with the Windows answer codes that the
// callers compare against. Tests install an answer hook, which sees every
// request and answers it instead of a shown box.
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace ui {

inline constexpr std::string_view kProductCaption = "HALVANE System";

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The Windows answer codes (IDOK, IDCANCEL, IDYES, IDNO).
enum MessageAnswer : int { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };
// The button that Enter presses, by its place in the set (the Windows MB_DEFBUTTON1 to 3):
// Second makes No the default of Yes/No, for questions whose Yes cannot be undone.
enum class MessageDefault { First, Second, Third };

struct MessageRequest {
    QWidget* owner = nullptr;
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = idOk;  // the answer of the default button
};

// Main thread. Shows a modal box owned by owner (may be null) and returns the
// answer; closing the box answers idCancel, or idOk/idNo where there is no Cancel.
// A default past the set's last button is its last.
int ShowMessageBox(QWidget* owner, std::string_view text, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::Ok, MessageDefault defaultButton = MessageDefault::First);

using MessageBoxHook = std::function<int(const MessageRequest&)>;
// Installs the answer hook (null: boxes are shown again); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace ui
