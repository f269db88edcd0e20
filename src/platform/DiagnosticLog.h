#pragma once
// Lines for the installer or the service engineer about why something below
// the ports failed (a device the user may not open, a device in use). The
// program routes them to its administration log; by default they go to
// standard error.
#include <functional>
#include <string>

namespace platform {

void DiagnosticLog(const std::string& line);
// Replaces where the lines go; an empty sink goes back to standard error.
void SetDiagnosticLogSink(std::function<void(const std::string&)> sink);

}  // namespace platform
