#pragma once
// Kernel objects behind Windows-style handles. A handle is a key into one
// process-wide table, so a handle closed on one thread while another still
// names it reads as invalid (error 6) instead of freed memory.
#include <memory>

#include "platform/WinError.h"
#include "platform/WinTypes.h"

namespace platform {

// Something a thread can wait for: signalled while its file descriptor is
// readable and a wait on it may be satisfied.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Readable (POLLIN) whenever the object may be signalled and a waiter
    // watches it (see watch).
    virtual int waitFd() const = 0;
    // Completes a wait on the object: true when it is signalled, consuming the
    // signal of auto-reset objects. False when another waiter took it first.
    virtual bool acquire() = 0;
    // A waiter is about to sleep on waitFd (true) or has woken (false). True
    // when the object is signalled already and the waiter need not sleep. An
    // object may leave its descriptor alone while nobody watches it.
    virtual bool watch(bool) { return false; }

    // The kinds a handle is looked up as (LookupHandleAs); a class derived
    // from one of them keeps its kind. Compared instead of a dynamic_cast, as
    // every transfer and event of a port looks its handles up.
    enum class Kind { Other, Event, WaitableTimer, SerialDevice };
    virtual Kind kind() const { return Kind::Other; }
};

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null with last error 6 for an invalid or closed one.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// The same for a handle that must name a T (of T's kind): one of another kind is invalid too.
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    auto object = LookupHandle(handle);
    if (object && object->kind() == T::kKind) return std::static_pointer_cast<T>(std::move(object));
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}
BOOL CloseHandle(HANDLE handle);

}  // namespace platform
