#pragma once
// The main-thread rule, checked in debug builds: the model, the transport and
// the port components are entered on the thread of the installed dispatcher
// only (workers hand their work over through it). Without a dispatcher (a tool
// or fuzz target with one thread) there is no other thread to tell it from.
#include <cassert>

#include "platform/Dispatcher.h"

namespace platform {

inline bool OnMainThread() {
    const Dispatcher* main = MainDispatcher();
    return !main || main->isMainThread();
}

// An assert: compiled out with NDEBUG, like every other.
inline void CheckMainThread() { assert(OnMainThread() && "main-thread-only code entered on another thread"); }

}  // namespace platform
