#pragma once
// Why a device node cannot be opened, in words the installer can act on: a
// node the user may not open names the group that owns it and how to join it
// (dialout on Debian), or, where no group may open it (the superuser's
// group, or a mode without group access), that its permissions must change.
#include <string>

namespace platform {

// The text for errno err of an open of path; empty when err is 0.
std::string DeviceOpenFailureText(const std::string& path, int err);

}  // namespace platform
