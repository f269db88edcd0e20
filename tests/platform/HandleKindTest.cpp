// A handle names one kind of kernel object: every call of another kind finds
// it invalid (error 6), as does any call once it is closed, under either time
// source (each makes waitable timers of its own class).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PtyPair.h"
#include "platform/CommApi.h"
#include "platform/Event.h"
#include "platform/VirtualTime.h"
#include "platform/WaitableTimer.h"
#include "platform/WinError.h"

using namespace platform;

namespace {

// Pairs a kind label with one call on a handle; the helper compares this label with the handle's
// own kind to decide whether the call must succeed or fail with ERROR_INVALID_HANDLE.
struct KindCall {
    std::string kind;
    std::function<BOOL(HANDLE)> call;
};

// Returns two calls for each of the three kinds, so every handle meets six calls, and exactly two
// of them are its own.
std::vector<KindCall> CallsOfEachKind() {
    return {
        {"event", [](HANDLE h) { return SetEvent(h); }},
        {"event", [](HANDLE h) { return ResetEvent(h); }},
        {"timer", [](HANDLE h) {
             // A negative due time counts from now in 100-nanosecond units, so the timer is set
             // without firing before the handle is closed.
             const std::int64_t due = -10'000'000;  // 1 s from now: never reached here
             return SetWaitableTimer(h, &due, 0, nullptr, FALSE);
         }},
        {"timer", [](HANDLE h) { return CancelWaitableTimer(h); }},
        {"device", [](HANDLE h) {
             // ClearCommError fills both out-parameters, so both must point at real storage even
             // though the test ignores their contents.
             COMSTAT status{};
             DWORD errors = 0;
             return ClearCommError(h, &errors, &status);
         }},
        {"device", [](HANDLE h) {
             DWORD lines = 0;
             return GetCommModemStatus(h, &lines);
         }},
    };
}

// Takes ownership of h and closes it. The first loop checks each call while the handle is open,
// the second checks every call again on the now-stale value, so h must not be used after this
// returns.
void ExpectOnlyItsOwnKindFindsIt(const std::string& kind, HANDLE h) {
    for (const auto& c : CallsOfEachKind()) {
        // Clears the last error first, so that an error left by an earlier call cannot satisfy the
        // ERROR_INVALID_HANDLE check.
        SetLastError(0);
        const BOOL ok = c.call(h);
        if (c.kind == kind) {
            EXPECT_TRUE(ok) << kind << " handle, " << c.kind << " call: error " << GetLastError();
        } else {
            EXPECT_FALSE(ok) << kind << " handle, " << c.kind << " call";
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << kind << " handle, " << c.kind << " call";
        }
    }
    CloseHandle(h);
    for (const auto& c : CallsOfEachKind()) {
        SetLastError(0);
        EXPECT_FALSE(c.call(h)) << "closed " << kind << " handle, " << c.kind << " call";
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << "closed " << kind << " handle, " << c.kind << " call";
    }
}

void ExpectEachKindFoundOnlyAsItself() {
    // Each handle is created inline and handed to the helper, which is the only place it gets
    // closed.
    ExpectOnlyItsOwnKindFindsIt("event", CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ExpectOnlyItsOwnKindFindsIt("timer", CreateWaitableTimerW(nullptr, FALSE, nullptr));
    testing_pty::PtyPair pty;
    // An empty path means no pseudo-terminal was made; the ASSERT leaves this helper before
    // CreateFile is tried on it.
    ASSERT_FALSE(pty.path.empty());
    const HANDLE device = CreateFile(pty.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    ExpectOnlyItsOwnKindFindsIt("device", device);
}

}  // namespace

TEST(HandleKind, EachKindIsFoundOnlyAsItselfAndNotOnceClosed) {
    ExpectEachKindFoundOnlyAsItself();
    // The same checks run again while virtualTime is in scope, so the timers made under it are
    // held to the same kind rules.
    ScopedVirtualTime virtualTime;
    ExpectEachKindFoundOnlyAsItself();
}
