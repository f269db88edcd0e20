#pragma once
// What udev learnt of a device node (the USB id database's vendor and model
// names and the like): through libudev on the running system, or from the
// database files of a fixture tree (Root/run/udev/data/c<major>:<minor>).
#include <map>
#include <string>

namespace ports::detail {

// The properties of the character device "major:minor"; empty when udev has none.
std::map<std::string, std::string> UdevProperties(const std::string& root, const std::string& devnum);

}  // namespace ports::detail
