#pragma once
// The program's exception display: an exception that escaped an event handler
// is shown in an error box with the product caption (through ShowMessageBox,
// so a test's answer hook sees it). From another thread the box is queued to
// the main thread.
#include <exception>
#include <functional>

namespace ui {

// Installs the display; returns an object whose destruction puts the previous one back.
class ExceptionMessageBox {
public:
    ExceptionMessageBox();
    ~ExceptionMessageBox();
    ExceptionMessageBox(const ExceptionMessageBox&) = delete;
    ExceptionMessageBox& operator=(const ExceptionMessageBox&) = delete;

private:
    std::function<void(std::exception_ptr)> previous_;
};

}  // namespace ui
