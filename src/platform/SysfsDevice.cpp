/*
 * Reads a sysfs device directory: the constructor canonicalizes the path, which also resolves
 * links such as "device", and the attribute, uevent and link reads all go through that path; a
 * path that cannot be resolved yields an empty device that tests false.
 */
#include "platform/SysfsDevice.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

SysfsDevice::SysfsDevice(fs::path sysRoot, fs::path dir) : sysRoot_(std::move(sysRoot)) {
    std::error_code ec;
    dir_ = fs::canonical(dir, ec);
    if (ec) dir_.clear();
}

std::optional<std::string> SysfsDevice::Attribute(const std::string& name) const {
    std::ifstream in(dir_ / name);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string value = text.str();
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) value.pop_back();
    return value;
}

std::string SysfsDevice::AttributeOr(const std::string& name, const std::string& fallback) const {
    return Attribute(name).value_or(fallback);
}

std::string SysfsDevice::Uevent(const std::string& key) const {
    std::ifstream in(dir_ / "uevent");
    // The key must be followed directly by '=', so DEVTYPE does not match a DEVTYPEX line;
    // "DEVTYPE=usb_device" gives "usb_device", and a missing file or key gives an empty string.
    for (std::string line; std::getline(in, line);)
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    return {};
}

std::string SysfsDevice::LinkName(const std::string& link) const {
    std::error_code ec;
    const fs::path target = fs::read_symlink(dir_ / link, ec);
    // For a target such as "../../bus/usb" only "usb" is returned.
    return ec ? std::string() : target.filename().string();
}

SysfsDevice SysfsDevice::Follow(const std::string& link) const {
    std::error_code ec;
    if (!fs::is_symlink(dir_ / link, ec)) return {};
    return SysfsDevice(sysRoot_, dir_ / link);
}

SysfsDevice SysfsDevice::Parent() const {
    const fs::path parent = dir_.parent_path();
    const fs::path top = sysRoot_ / "devices";
    // Only directories strictly below sys/devices are devices.
    auto rel = parent.lexically_relative(top);
    // With dir_ at devices/pci0000:00 the parent is devices itself, rel is "." and no device is
    // returned; a parent outside the tree gives a rel starting with "..", and unrelated paths give
    // an empty one.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
    return SysfsDevice(sysRoot_, parent);
}

}  // namespace platform
