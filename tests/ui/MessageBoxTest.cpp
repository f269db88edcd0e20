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

struct HookScope {
    explicit HookScope(ui::MessageBoxHook hook) { previous = ui::SetMessageBoxHook(std::move(hook)); }
    ~HookScope() { ui::SetMessageBoxHook(std::move(previous)); }
    ui::MessageBoxHook previous;
};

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
    EXPECT_EQ(seen.owner, &owner);
    EXPECT_EQ(seen.caption, "HALVANE System");
    EXPECT_EQ(seen.text, "Zapisać ustawienia?");
    EXPECT_EQ(seen.icon, ui::MessageIcon::Question);
    EXPECT_EQ(seen.buttons, ui::MessageButtons::YesNo);
}

// A real box, shown offscreen: the caption, and what Esc and Enter answer.
TEST(MessageBox, ShownBoxHasTheCaptionAndAnswersByItsButtons) {
    struct Case {
        ui::MessageButtons buttons;
        int key;
        int answer;
    };
    const Case cases[] = {
        {ui::MessageButtons::Ok, Qt::Key_Escape, ui::idOk},
        {ui::MessageButtons::OkCancel, Qt::Key_Escape, ui::idCancel},
        {ui::MessageButtons::YesNo, Qt::Key_Escape, ui::idNo},
        {ui::MessageButtons::YesNoCancel, Qt::Key_Escape, ui::idCancel},
    };
    for (const Case& c : cases) {
        QString caption, text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(ui::ShowMessageBox(nullptr, "Text", ui::MessageIcon::Warning, c.buttons), c.answer)
            << static_cast<int>(c.buttons);
        EXPECT_EQ(caption, QStringLiteral("HALVANE System"));
        EXPECT_EQ(text, QStringLiteral("Text"));
    }
}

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
        platform::ShowException(std::make_exception_ptr(42));  // outside the hierarchy
        EXPECT_EQ(boxes, 2);
        EXPECT_FALSE(seen.text.empty());
    }
    testing::internal::CaptureStderr();
    platform::ShowException(std::make_exception_ptr(std::runtime_error("after")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("after"), std::string::npos);
    EXPECT_EQ(boxes, 2);
}

TEST(ExceptionMessageBox, FromAWorkerTheBoxWaitsForTheMainThread) {
    int boxes = 0;
    HookScope hook([&](const ui::MessageRequest&) {
        ++boxes;
        return int(ui::idOk);
    });
    platform::InstalledDispatcher dispatcher;
    ui::ExceptionMessageBox display;
    std::thread([] { platform::ShowException(std::make_exception_ptr(std::runtime_error("late"))); }).join();
    EXPECT_EQ(boxes, 0);
    dispatcher.pump();
    EXPECT_EQ(boxes, 1);
}

}  // namespace
