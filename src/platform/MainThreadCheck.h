#pragma once
// The main-thread rule, checked in debug builds: the model, the transport and
// the port components are entered on the main thread only (the installed
// dispatcher's, or without one the process's; workers hand their work over
// through the dispatcher).
#include <cassert>

#include "platform/Dispatcher.h"

namespace platform {

// An assert: compiled out with NDEBUG, like every other.
inline void CheckMainThread() { assert(OnMainThread() && "main-thread-only code entered on another thread"); }

}  // namespace platform
