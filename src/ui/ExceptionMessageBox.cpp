/*
 * While an ExceptionMessageBox lives, escaped exceptions reach Show, which turns them into text
 * and shows an error box on the main thread.
 */
#include "ui/ExceptionMessageBox.h"

#include <exception>
#include <functional>
#include <string>

#include "platform/Dispatcher.h"
#include "platform/ExceptionDisplay.h"
#include "ui/MessageBox.h"

namespace ui {

namespace {

std::string ExceptionText(std::exception_ptr error) {
    try {
        // A null pointer, or an exception not derived from std::exception, ends as "Unknown
        // exception".
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Unknown exception";
}

void Show(std::exception_ptr error) {
    const std::string text = ExceptionText(error);
    if (!platform::OnMainThread()) {
        // The text is captured by value because it is read here, on the throwing thread, while the
        // box appears later on the main thread.
        platform::Queue([text] { ShowMessageBox(nullptr, text, MessageIcon::Error); });
        return;
    }
    ShowMessageBox(nullptr, text, MessageIcon::Error);
}

}  // namespace

ExceptionMessageBox::ExceptionMessageBox() : previous_(platform::SetExceptionDisplay(Show)) {}

ExceptionMessageBox::~ExceptionMessageBox() { platform::SetExceptionDisplay(std::move(previous_)); }

}  // namespace ui
