#pragma once
// A device directory of sysfs under a root that may be a fixture tree: its
// attributes, its bus (subsystem), its driver and its parent.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SysfsDevice {
public:
    SysfsDevice() = default;
    SysfsDevice(std::filesystem::path sysRoot, std::filesystem::path dir);

    explicit operator bool() const { return !dir_.empty(); }
    const std::filesystem::path& Dir() const { return dir_; }
    std::string Name() const { return dir_.filename().string(); }

    // An attribute's text without the trailing newline; nullopt when absent.
    std::optional<std::string> Attribute(const std::string& name) const;
    std::string AttributeOr(const std::string& name, const std::string& fallback = {}) const;
    // A value of the uevent attribute (DEVNAME, DEVTYPE ...).
    std::string Uevent(const std::string& key) const;
    // The last component of a link of the directory ("subsystem", "driver"), empty without it.
    std::string LinkName(const std::string& link) const;
    std::string Subsystem() const { return LinkName("subsystem"); }
    std::string Driver() const { return LinkName("driver"); }
    // The device a link leads to ("device"), none when it is missing.
    SysfsDevice Follow(const std::string& link) const;
    // The parent device directory; none above sys/devices.
    SysfsDevice Parent() const;

private:
    std::filesystem::path sysRoot_;  // Root/sys, canonical
    std::filesystem::path dir_;      // canonical
};

}  // namespace platform
