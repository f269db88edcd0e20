/*
 * Returns the udev properties of a character device given as "major:minor". With the root "/", the
 * properties come from libudev. Under any other root, they come from the E: lines of the file
 * root/run/udev/data/c<devnum>. Both paths return a name-to-value map, empty when the device or
 * the file is missing.
 */
#include "ports/UdevDatabase.h"

#include <libudev.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ports::detail {

namespace {

std::map<std::string, std::string> fromLibudev(unsigned major, unsigned minor) {
    std::map<std::string, std::string> out;
    udev* context = udev_new();
    if (!context) return out;
    // 'c' selects a character device; a number with no such device leaves the map empty.
    if (udev_device* device = udev_device_new_from_devnum(context, 'c', makedev(major, minor))) {
        for (udev_list_entry* e = udev_device_get_properties_list_entry(device); e; e = udev_list_entry_get_next(e))
            if (const char* value = udev_list_entry_get_value(e)) out[udev_list_entry_get_name(e)] = value;
        udev_device_unref(device);
    }
    udev_unref(context);
    return out;
}

std::map<std::string, std::string> fromFiles(const std::string& root, const std::string& devnum) {
    std::map<std::string, std::string> out;
    std::ifstream in(std::filesystem::path(root) / "run/udev/data" / ("c" + devnum));
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3 || line.compare(0, 2, "E:") != 0) continue;
        const auto eq = line.find('=');
        // "E:ID_VENDOR=Foo" gives the key ID_VENDOR with the value Foo. A line without '=' is
        // skipped, and a later duplicate key overwrites an earlier one.
        if (eq != std::string::npos) out[line.substr(2, eq - 2)] = line.substr(eq + 1);
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> UdevProperties(const std::string& root, const std::string& devnum) {
    unsigned major = 0, minor = 0;
    char colon = 0;
    if (devnum.empty()) return {};
    if (std::filesystem::path(root) != "/") return fromFiles(root, devnum);
    std::istringstream parse(devnum);
    // "188:0" parses to 188 and 0; "188-0" fails the colon check and gives an empty map.
    if (!(parse >> major >> colon >> minor) || colon != ':') return {};
    return fromLibudev(major, minor);
}

}  // namespace ports::detail
