#pragma once
// The cause of a port's failed open, in words the installer can act on: kept
// for the caller and written to the diagnostic log once per cause (a port
// that keeps failing for the same reason does not fill the log). A cause that
// only the user can mend (a tty the user may not open) marks the port so
// that it is not re-opened on its own.
#include <string>

class TOpenFailureNote {
public:
    void Failed(const std::string& Port, const std::string& Cause, bool PermissionDenied);
    // A good open: the next failure is told again.
    void Opened();
    const std::string& Cause() const { return Cause_; }
    bool PermissionDenied() const { return PermissionDenied_; }

private:
    std::string Cause_;
    std::string Told_;
    bool PermissionDenied_ = false;
};
