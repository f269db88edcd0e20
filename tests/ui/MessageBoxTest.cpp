// Message boxes carry the product caption and answer with the Windows codes;
// the exception display goes through them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>
#include <thread>

#include "platform/Dispatcher.h"
#include "platform/ExceptionDisplay.h"
#include "ui/ExceptionMessageBox.h"
#include "ui/MessageBox.h"

namespace {

// Installs a message box hook for one scope and puts back the one it replaced on destruction, even
// when an ASSERT leaves the test early.
struct HookScope {
    explicit HookScope(ui::MessageBoxHook hook) { previous = ui::SetMessageBoxHook(std::move(hook)); }
    ~HookScope() { ui::SetMessageBoxHook(std::move(previous)); }
    ui::MessageBoxHook previous;
};

// The hook stands in for the box: ShowMessageBox returns whatever the hook returns, and the hook
// receives the request as ShowMessageBox built it.
TEST(MessageBox, HookSeesTheRequestAndAnswersIt) {
    ui::MessageRequest seen;
    HookScope hook([&](const ui::MessageRequest& r) {
        seen = r;
        return int(ui::idNo);
    });
    QWidget owner;
    EXPECT_EQ(ui::ShowMessageBox(&owner, "Zapisać ustawienia?", ui::MessageIcon::Question,
                                 ui::MessageButtons::YesNo),
              ui::idNo);
    // The owner widget reaches the hook untouched, as do the text, icon and buttons.
    EXPECT_EQ(seen.owner, &owner);
    // The caption is filled in by ShowMessageBox; the caller never passes one.
    EXPECT_EQ(seen.caption, "HALVANE System");
    EXPECT_EQ(seen.text, "Zapisać ustawienia?");
    EXPECT_EQ(seen.icon, ui::MessageIcon::Question);
    EXPECT_EQ(seen.buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(seen.defaultAnswer, ui::idYes) << "the first button unless the caller says otherwise";
    // Second on a Yes/No set makes No the default answer.
    ui::ShowMessageBox(&owner, "Wgrać?", ui::MessageIcon::Warning, ui::MessageButtons::YesNo, ui::MessageDefault::Second);
    EXPECT_EQ(seen.defaultAnswer, ui::idNo);
}

// A real box, shown offscreen: the caption, the icon, and what Esc and Enter answer (Enter the
// default button the caller gave, the first when it gave none or one past the set).
TEST(MessageBox, ShownBoxHasTheCaptionAndAnswersByItsButtons) {
    struct Case {
        ui::MessageButtons buttons;
        ui::MessageDefault defaultButton;
        ui::MessageIcon icon;
        QMessageBox::Icon shownIcon;
        int key;
        int answer;
    };
    using ui::MessageButtons, ui::MessageDefault, ui::MessageIcon;
    // Esc gives the cancelling answer: Cancel where there is one, No on Yes/No, and Ok on an
    // Ok-only box. Enter gives the default button, and Second on an Ok-only box, one past the set,
    // falls back to Ok. Error shows as Qt's Critical icon and None as no icon.
    const Case cases[] = {
        {MessageButtons::Ok, MessageDefault::First, MessageIcon::Warning, QMessageBox::Warning, Qt::Key_Escape, ui::idOk},
        {MessageButtons::OkCancel, MessageDefault::First, MessageIcon::Error, QMessageBox::Critical, Qt::Key_Escape,
         ui::idCancel},
        {MessageButtons::YesNo, MessageDefault::First, MessageIcon::Question, QMessageBox::Question, Qt::Key_Escape,
         ui::idNo},
        {MessageButtons::YesNoCancel, MessageDefault::First, MessageIcon::Information, QMessageBox::Information,
         Qt::Key_Escape, ui::idCancel},
        {MessageButtons::YesNo, MessageDefault::First, MessageIcon::Question, QMessageBox::Question, Qt::Key_Return,
         ui::idYes},
        {MessageButtons::YesNo, MessageDefault::Second, MessageIcon::Warning, QMessageBox::Warning, Qt::Key_Return,
         ui::idNo},
        {MessageButtons::YesNoCancel, MessageDefault::Third, MessageIcon::Warning, QMessageBox::Warning, Qt::Key_Return,
         ui::idCancel},
        {MessageButtons::OkCancel, MessageDefault::Second, MessageIcon::None, QMessageBox::NoIcon, Qt::Key_Return,
         ui::idCancel},
        {MessageButtons::Ok, MessageDefault::Second, MessageIcon::None, QMessageBox::NoIcon, Qt::Key_Return, ui::idOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << int(c.buttons) << ", default " << int(c.defaultButton)
                                        << ", key " << c.key);
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The zero-delay timer fires inside the box's modal loop, reads what the box shows and
        // closes it with the case's key.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        // A null owner still gives a shown, modal box.
        EXPECT_EQ(ui::ShowMessageBox(nullptr, "Text", c.icon, c.buttons, c.defaultButton), c.answer);
        EXPECT_EQ(caption, QStringLiteral("HALVANE System"));
        EXPECT_EQ(text, QStringLiteral("Text"));
        EXPECT_EQ(icon, c.shownIcon);
    }
}

// Only while an ExceptionMessageBox exists does ShowException open an error box; its destruction
// hands displays back to the previous handler.
TEST(ExceptionMessageBox, ShowsTheExceptionTextAsAnErrorAndRestoresThePreviousDisplay) {
    ui::MessageRequest seen;
    int boxes = 0;
    HookScope hook([&](const ui::MessageRequest& r) {
        seen = r;
        ++boxes;
        return int(ui::idOk);
    });
    {
        ui::ExceptionMessageBox display;
        platform::ShowException(std::make_exception_ptr(std::runtime_error("Port closed")));
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(seen.text, "Port closed");
        EXPECT_EQ(seen.icon, ui::MessageIcon::Error);
        // An int carries no message of its own, yet the box still gets some text.
        platform::ShowException(std::make_exception_ptr(42));  // outside the hierarchy
        EXPECT_EQ(boxes, 2);
        EXPECT_FALSE(seen.text.empty());
    }
    // Once the display is out of scope, the text goes to stderr instead and no third box opens.
    testing::internal::CaptureStderr();
    platform::ShowException(std::make_exception_ptr(std::runtime_error("after")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("after"), std::string::npos);
    EXPECT_EQ(boxes, 2);
}

// A worker's ShowException is handed to the installed dispatcher. The worker finishes without a
// box, which opens only when pump() runs the queued work on this thread.
TEST(ExceptionMessageBox, FromAWorkerTheBoxWaitsForTheMainThread) {
    int boxes = 0;
    HookScope hook([&](const ui::MessageRequest&) {
        ++boxes;
        return int(ui::idOk);
    });
    // Declared first, the dispatcher is destroyed after the display.
    platform::InstalledDispatcher dispatcher;
    ui::ExceptionMessageBox display;
    std::thread([] { platform::ShowException(std::make_exception_ptr(std::runtime_error("late"))); }).join();
    EXPECT_EQ(boxes, 0);
    dispatcher.pump();
    EXPECT_EQ(boxes, 1);
}

}  // namespace
