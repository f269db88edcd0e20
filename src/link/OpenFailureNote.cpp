/*
 * Every failure updates the kept cause and flag, but only a cause that differs from the last
 * logged one is logged; Opened resets that memory.
 */
#include "link/OpenFailureNote.h"

#include "platform/DiagnosticLog.h"

void TOpenFailureNote::Failed(const std::string& Port, const std::string& Cause, bool PermissionDenied) {
    Cause_ = Cause;
    PermissionDenied_ = PermissionDenied;
    if (Cause == Told_) return;
    Told_ = Cause;
    platform::DiagnosticLog(Port + ": open failed: " + Cause);
}

void TOpenFailureNote::Opened() {
    Cause_.clear();
    Told_.clear();
    PermissionDenied_ = false;
}
