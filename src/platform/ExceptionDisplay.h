#pragma once
// The application's exception display: where an exception that escaped an
// event handler on a worker's behalf is shown. The GUI installs a message box;
// without one the text goes to standard error.
#include <exception>
#include <functional>

namespace platform {

void ShowException(std::exception_ptr error);
// Installs the display (null: back to standard error); returns the previous one.
std::function<void(std::exception_ptr)> SetExceptionDisplay(std::function<void(std::exception_ptr)> display);

}  // namespace platform
