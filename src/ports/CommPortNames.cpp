// Port numbers, port names (COM3) and device file names (\\.\COM3).
#include <filesystem>

#include "ports/CommEnumerator.h"

namespace TCommEnumerator {

namespace {
constexpr const char* kDeviceNameSpace = "\\\\.\\";

bool isDeviceName(const std::string& name) { return CommPortId(name, true) != 0 || CommPortId(name, false) != 0; }
}  // namespace

std::string CommPortName(unsigned Number, bool Com) { return (Com ? "COM" : "LPT") + std::to_string(Number); }

std::string CommPortName(const std::string& Path) {
    // Cuts after the last backslash or colon, so "\\.\COM3" gives "COM3", and a name with neither
    // comes back whole.
    const auto cut = Path.find_last_of("\\:");
    return cut == std::string::npos ? Path : Path.substr(cut + 1);
}

std::string CommFileName(const std::string& PortName) {
    // A name that already carries the device prefix is returned unchanged, so applying this twice
    // gives the same text.
    if (PortName.rfind(kDeviceNameSpace, 0) == 0) return PortName;
    if (isDeviceName(PortName)) return kDeviceNameSpace + PortName;  // a device name stands for itself anywhere
    std::error_code ec;
    // Any other name is a file path, made absolute and normalised. If that fails, the name comes
    // back as given.
    const auto full = std::filesystem::absolute(PortName, ec);
    return ec ? PortName : full.lexically_normal().string();
}

std::string CommFileName(unsigned Number, bool Com) { return CommFileName(CommPortName(Number, Com)); }

unsigned CommPortId(const std::string& PortName, bool Com) {
    // Only the first "COM" (or "LPT") counts, and everything after it must be digits. "\\.\COM12"
    // gives 12, while "COM" alone, "COM1a" and values above 0xFFFFFFFF give 0.
    const auto at = PortName.find(Com ? "COM" : "LPT");
    if (at == std::string::npos || at + 3 == PortName.size()) return 0;
    std::uint64_t n = 0;
    for (std::size_t i = at + 3; i < PortName.size(); ++i) {
        const char c = PortName[i];
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit in 64 bits, so the value never wraps before it is rejected.
        if (n > 0xFFFFFFFFu) return 0;
    }
    return static_cast<unsigned>(n);
}

bool CommPortId(const std::string& PortName, unsigned& Id, bool Com) {
    // COM0 also yields false, because 0 stands for "no number".
    Id = CommPortId(PortName, Com);
    return Id != 0;
}

}  // namespace TCommEnumerator
