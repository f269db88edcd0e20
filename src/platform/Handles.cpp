/*
 * Maps handles to shared kernel objects in one process-wide table guarded by a mutex.
 * RegisterHandle hands out keys counting up from 0x104, LookupHandle returns a shared owner so the
 * object outlives a concurrent close, and CloseHandle drops the table's reference.
 */
#include "platform/Handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/WinError.h"

namespace platform {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x100;  // small values are never handles, so 0 and 1 stay invalid
};

HandleTable& table() {
    static HandleTable* t = new HandleTable;  // lives to the end; threads may close handles at exit
    return *t;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // Incremented before use, so the first handle is 0x104 and each later one 4 higher; under the
    // lock no two callers get the same key.
    t.next += 4;
    t.objects.emplace(t.next, std::move(object));
    return reinterpret_cast<HANDLE>(t.next);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it != t.objects.end()) return it->second;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> doomed;  // released outside the lock: its destructor may block
    auto& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it != t.objects.end()) {
            doomed = std::move(it->second);
            t.objects.erase(it);
        }
    }
    // Closing an unknown or already closed handle fails with error 6.
    if (!doomed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
