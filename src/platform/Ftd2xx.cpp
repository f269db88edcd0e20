/*
 * Implements the D2XX calls by reading sysfs under a settable root. scan walks USB devices and
 * their interfaces into FtdiDevice records; FT_CreateDeviceInfoList keeps them in lastList, which
 * FT_GetDeviceInfoList copies and FT_Open indexes, so FT_Open needs an earlier
 * FT_CreateDeviceInfoList. Each handle handed out is recorded in opened, as an information handle
 * or a tty handle from CreateFile, and markUse checks that map and the system's lock records to
 * flag a device in use. The mutex guards root, lastList and opened; the per-thread lastOpenFailure
 * records why this thread's last FT_W32_CreateFile failed.
 */
#include "platform/Ftd2xx.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/ComPortAliases.h"
#include "platform/DeviceAccess.h"
#include "platform/SysfsDevice.h"
#include "platform/WinError.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFtdiVendor = "0403";
constexpr const char* kFtdiDriver = "ftdi_sio";
constexpr const char* kVendorSpecificClass = "ff";

// One listed interface: the record handed to callers, plus the key markUse matches open handles by
// and the tty that FT_W32_CreateFile opens.
struct FtdiDevice {
    FT_DEVICE_LIST_INFO_NODE node{};  // Flags and ftHandle filled when listed
    std::string key;                  // the interface's sysfs folder
    std::string tty;                  // kernel name of its tty, empty when none is bound
    std::string devNode;              // the tty's device node
};

// An information handle of FT_Open: names a device, opens nothing.
struct InfoHandle : KernelObject {
    int waitFd() const override { return -1; }
    // acquire always reports not signalled, so a wait on this handle is never satisfied by it.
    bool acquire() override { return false; }
};

std::mutex mutex;  // guards everything below
std::string root = "/";
// Indexed by FT_Open and FT_GetDeviceInfoList; replaced only by FT_CreateDeviceInfoList and
// emptied by SetFtdiRoot.
std::vector<FtdiDevice> lastList;
struct Opened {
    FtdiDevice device;
    bool io;  // a Win32-style handle on the tty (else an information handle)
};
// Each handle this layer has handed out, holding a copy of the device record as it was when
// opened.
std::map<HANDLE, Opened> opened;
// Per thread, so another thread's failure cannot overwrite it before FtdiLastOpenFailure reads it.
thread_local FtdiOpenFailure lastOpenFailure;

// Text with no leading hexadecimal digits, including empty, or a value out of range yields 0.
std::uint32_t hexValue(const std::string& text) {
    try {
        return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    } catch (...) {
        return 0;
    }
}

// Maps the USB device release number to a chip type; any value not listed gives FT_DEVICE_UNKNOWN.
DWORD typeOf(std::uint32_t bcdDevice) {
    switch (bcdDevice) {
        case 0x0200: return FT_DEVICE_AM;
        case 0x0400: return FT_DEVICE_BM;
        case 0x0500: return FT_DEVICE_2232C;
        case 0x0600: return FT_DEVICE_232R;
        case 0x0700: return FT_DEVICE_2232H;
        case 0x0800: return FT_DEVICE_4232H;
        case 0x0900: return FT_DEVICE_232H;
        case 0x1000: return FT_DEVICE_X_SERIES;
        default: return FT_DEVICE_UNKNOWN;
    }
}

// Bus and port chain, one hexadecimal digit each, then the interface for a multi-interface chip.
DWORD locationOf(const SysfsDevice& usb, int interfaceIndex, bool multi) {
    DWORD loc = static_cast<DWORD>(std::atoi(usb.AttributeOr("busnum", "0").c_str()));
    std::istringstream chain(usb.AttributeOr("devpath"));
    // Each port shifts the value up one hex digit: bus 1 and devpath 4.2 give 1, 0x14, then 0x142;
    // a port above 15 keeps only its low digit.
    for (std::string port; std::getline(chain, port, '.');) loc = loc << 4 | (static_cast<DWORD>(std::atoi(port.c_str())) & 0xF);
    // Interface index k adds k + 1, so the second interface of that chip becomes 0x1422.
    if (multi) loc = loc << 4 | static_cast<DWORD>(interfaceIndex + 1);
    return loc;
}

void copyText(char* field, std::size_t size, const std::string& text) {
    // Zero-fills the field and copies at most size - 1 bytes, so the result is always terminated
    // and longer text is cut.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

bool naturalLess(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    // Orders by name length first, so numbered names with one prefix sort numerically: usb2 before
    // usb10.
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

std::vector<fs::path> sortedEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing or unreadable directory yields an empty list instead of throwing; an error partway
    // stops with what was read.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end(), naturalLess);
    return out;
}

std::vector<FtdiDevice> scan(const std::string& at) {
    std::vector<FtdiDevice> out;
    std::error_code ec;
    // Without a resolvable root/sys the scan returns no devices.
    const fs::path sysRoot = fs::canonical(fs::path(at) / "sys", ec);
    if (ec) return out;
    for (const fs::path& entry : sortedEntries(sysRoot / "bus/usb/devices")) {
        const std::string name = entry.filename().string();
        if (name.find(':') != std::string::npos) continue;  // an interface, taken with its device
        const SysfsDevice usb(sysRoot, entry);
        // Skips entries SysfsDevice rejects and those without an idVendor attribute.
        if (!usb || !usb.Attribute("idVendor")) continue;
        std::vector<SysfsDevice> interfaces;
        bool ftdi = usb.AttributeOr("idVendor") == kFtdiVendor;
        for (const fs::path& sub : sortedEntries(usb.Dir())) {
            // Interface folders carry the device's name followed by a colon; only those belong to
            // this device.
            if (sub.filename().string().rfind(name + ":", 0) != 0) continue;
            SysfsDevice i(sysRoot, sub);
            if (i.Driver() == kFtdiDriver) ftdi = true;
            // A device counts as FTDI by vendor id or by any interface bound to ftdi_sio, but only
            // interfaces bound to that driver or of the vendor-specific class are listed.
            if (i.Driver() == kFtdiDriver || i.AttributeOr("bInterfaceClass") == kVendorSpecificClass)
                interfaces.push_back(std::move(i));
        }
        if (!ftdi) continue;
        const bool multi = interfaces.size() > 1;
        for (std::size_t k = 0; k < interfaces.size(); ++k) {
            FtdiDevice d;
            d.key = interfaces[k].Dir().string();
            for (const fs::path& sub : sortedEntries(interfaces[k].Dir()))
                if (sub.filename().string().rfind("ttyUSB", 0) == 0) d.tty = sub.filename().string();
            // Without a tty devNode stays empty, and FT_W32_CreateFile refuses the device.
            if (!d.tty.empty()) d.devNode = (fs::path(at) / "dev" / d.tty).lexically_normal().string();
            // Interfaces are lettered A, B ... in sorted order; a lone interface gets no suffix.
            const std::string suffix = multi ? std::string(1, static_cast<char>('A' + k)) : std::string();
            d.node.Type = typeOf(hexValue(usb.AttributeOr("bcdDevice")));
            d.node.ID = hexValue(usb.AttributeOr("idVendor")) << 16 | hexValue(usb.AttributeOr("idProduct"));
            d.node.LocId = locationOf(usb, static_cast<int>(k), multi);
            const std::string serial = usb.AttributeOr("serial");
            // An empty serial stays empty instead of becoming just the letter.
            copyText(d.node.SerialNumber, sizeof d.node.SerialNumber, serial.empty() ? serial : serial + suffix);
            copyText(d.node.Description, sizeof d.node.Description,
                     usb.AttributeOr("product") + (multi ? " " + suffix : std::string()));
            out.push_back(std::move(d));
        }
    }
    return out;
}

// Whether another program holds the node: a lock on it (flock, fcntl) or a lock file.
bool heldElsewhere(const FtdiDevice& d, const std::string& at) {
    // Without a tty there is nothing to lock, so the device counts as free.
    if (d.tty.empty()) return false;
    std::error_code ec;
    if (fs::exists(fs::path(at) / "run/lock" / ("LCK.." + d.tty), ec)) return true;
    struct stat st{};
    // A node that cannot be stat'ed counts as free.
    if (::stat(d.devNode.c_str(), &st) != 0) return false;
    char wanted[64];
    // Builds the major:minor:inode form that /proc/locks lists for a locked file, from the
    // filesystem device holding the node, e.g. 00:05:1234.
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream locks(fs::path(at) / "proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string field;
        // Any whitespace-separated field equal to it matches, whatever lock type or process the
        // line names.
        while (fields >> field)
            if (field == wanted) return true;
    }
    return false;
}

// Flags and handle of a listed device; with the mutex held.
void markUse(FtdiDevice& d, const std::string& at) {
    // Recomputed each call, since the record may be a copy from an earlier scan.
    d.node.Flags = 0;
    d.node.ftHandle = nullptr;
    for (const auto& [h, o] : opened)
        if (o.io && o.device.key == d.key) {
            d.node.Flags |= FT_FLAGS_OPENED;
            d.node.ftHandle = h;
            return;
        }
    if (heldElsewhere(d, at)) {  // the driver library tells nothing of such a device
        d.node.Flags |= FT_FLAGS_OPENED;
        d.node.Type = FT_DEVICE_UNKNOWN;
        copyText(d.node.SerialNumber, sizeof d.node.SerialNumber, "");
        copyText(d.node.Description, sizeof d.node.Description, "");
    }
}

const Opened* findOpened(FT_HANDLE h) {
    auto it = opened.find(h);
    return it == opened.end() ? nullptr : &it->second;
}

// Records errno and text for FtdiLastOpenFailure and sets the Windows last error.
BOOL fail(DWORD error, int err, const std::string& why) {
    lastOpenFailure = {err, why};
    SetLastError(error);
    return FALSE;
}

}  // namespace

void SetFtdiRoot(const std::string& at) {
    std::lock_guard lock(mutex);
    root = at;
    // Emptied so FT_Open finds nothing until FT_CreateDeviceInfoList rescans the new root.
    lastList.clear();
}

FT_STATUS FT_CreateDeviceInfoList(DWORD* count) {
    if (!count) return FT_INVALID_PARAMETER;
    std::lock_guard lock(mutex);
    lastList = scan(root);
    // The flags are a snapshot of the handles and locks present now.
    for (FtdiDevice& d : lastList) markUse(d, root);
    *count = static_cast<DWORD>(lastList.size());
    return FT_OK;
}

std::vector<FT_DEVICE_LIST_INFO_NODE> FtdiDeviceList() {
    std::lock_guard lock(mutex);
    std::vector<FT_DEVICE_LIST_INFO_NODE> out;
    // Scans afresh without touching lastList, so indices held for FT_Open stay valid.
    for (FtdiDevice& d : scan(root)) {
        markUse(d, root);
        out.push_back(d.node);
    }
    return out;
}

FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* list, DWORD* count) {
    if (!list || !count) return FT_INVALID_PARAMETER;
    std::lock_guard lock(mutex);
    // Copies the smaller of room and entries: room 2 with 3 entries copies and reports 2.
    const DWORD n = std::min<DWORD>(*count, static_cast<DWORD>(lastList.size()));
    for (DWORD i = 0; i < n; ++i) list[i] = lastList[i].node;
    *count = n;
    return FT_OK;
}

FT_STATUS FT_Open(int index, FT_HANDLE* handle) {
    if (!handle) return FT_INVALID_PARAMETER;
    *handle = nullptr;
    std::lock_guard lock(mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= lastList.size()) return FT_DEVICE_NOT_FOUND;
    FtdiDevice device = lastList[static_cast<std::size_t>(index)];
    // Re-marks a copy of the entry, so a device opened since the list was made is refused too.
    markUse(device, root);
    if (device.node.Flags & FT_FLAGS_OPENED) return FT_DEVICE_NOT_OPENED;
    const HANDLE h = RegisterHandle(std::make_shared<InfoHandle>());
    if (!h) return FT_INSUFFICIENT_RESOURCES;
    opened[h] = {device, false};
    *handle = h;
    return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    std::lock_guard lock(mutex);
    const Opened* o = findOpened(handle);
    // Only information handles close here; tty handles go through FT_W32_CloseHandle, and unknown
    // ones are refused.
    if (!o || o->io) return FT_INVALID_HANDLE;
    opened.erase(handle);
    CloseHandle(handle);
    return FT_OK;
}

FT_STATUS FT_GetComPortNumber(FT_HANDLE handle, std::int32_t* number) {
    if (!number) return FT_INVALID_PARAMETER;
    std::string node;
    {
        std::lock_guard lock(mutex);
        const Opened* o = findOpened(handle);
        if (!o) return FT_INVALID_HANDLE;
        node = o->device.devNode;
    }
    // The alias table is consulted outside the mutex; a missing tty and Assign's 0 both become -1.
    const unsigned n = node.empty() ? 0 : ComPortTable().Assign(node);
    *number = n == 0 ? -1 : static_cast<std::int32_t>(n);
    return FT_OK;
}

FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, DWORD* type, DWORD* id, char* serialNumber16, char* description64,
                           void*) {
    std::lock_guard lock(mutex);
    const Opened* o = findOpened(handle);
    if (!o) return FT_INVALID_HANDLE;
    const FT_DEVICE_LIST_INFO_NODE& node = o->device.node;
    if (type) *type = node.Type;
    if (id) *id = node.ID;
    // Copies the whole fixed fields, so callers need 16 and 64 bytes of room.
    if (serialNumber16) std::memcpy(serialNumber16, node.SerialNumber, sizeof node.SerialNumber);
    if (description64) std::memcpy(description64, node.Description, sizeof node.Description);
    return FT_OK;
}

FT_STATUS FT_GetDriverVersion(FT_HANDLE handle, DWORD* version) {
    if (!version) return FT_INVALID_PARAMETER;
    {
        std::lock_guard lock(mutex);
        if (!findOpened(handle)) return FT_INVALID_HANDLE;
    }
    utsname u{};
    unsigned major = 0, minor = 0, patch = 0;
    // Fails unless the release starts with at least major.minor; a missing patch stays 0.
    if (::uname(&u) != 0 || std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch) < 2) return FT_OTHER_ERROR;
    *version = (std::min(major, 255u) << 16) | (std::min(minor, 255u) << 8) | std::min(patch, 255u);
    return FT_OK;
}

FT_HANDLE FT_W32_CreateFile(const void* nameOrLocation, DWORD, DWORD, void*, DWORD, DWORD flags, HANDLE) {
    // Only the low three bits choose how the device is named, and exactly one of the three modes
    // must be set: flags 3 is refused.
    const DWORD by = flags & 7;
    if (by != FT_OPEN_BY_SERIAL_NUMBER && by != FT_OPEN_BY_DESCRIPTION && by != FT_OPEN_BY_LOCATION) {
        fail(ERROR_INVALID_PARAMETER, EINVAL, "no way to name the device was given");
        return INVALID_HANDLE_VALUE;
    }
    // For FT_OPEN_BY_LOCATION the pointer value itself carries the location id, cut to 32 bits.
    const auto location = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(nameOrLocation));
    const std::string text = by == FT_OPEN_BY_LOCATION || !nameOrLocation ? std::string()
                                                                          : static_cast<const char*>(nameOrLocation);
    std::string wanted;
    FtdiDevice device;
    bool found = false;
    {
        std::lock_guard lock(mutex);
        wanted = by == FT_OPEN_BY_SERIAL_NUMBER ? "serial number " + text
                 : by == FT_OPEN_BY_DESCRIPTION ? "description \"" + text + "\""
                                                : "location " + std::to_string(location);
        // Scans afresh instead of using lastList, so no FT_CreateDeviceInfoList is needed; the
        // first match in sysfs order wins.
        for (const FtdiDevice& d : scan(root)) {
            // Compares with the fixed-size fields, so a serial longer than 15 characters matches
            // only by its first 15; empty text never matches.
            const bool match = by == FT_OPEN_BY_SERIAL_NUMBER ? !text.empty() && text == d.node.SerialNumber
                               : by == FT_OPEN_BY_DESCRIPTION ? !text.empty() && text == d.node.Description
                                                              : location != 0 && location == d.node.LocId;
            if (match) {
                device = d;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        fail(ERROR_FILE_NOT_FOUND, ENODEV, "no FTDI device with " + wanted + " is connected");
        return INVALID_HANDLE_VALUE;
    }
    if (device.devNode.empty()) {
        fail(ERROR_FILE_NOT_FOUND, ENODEV, "the FTDI device with " + wanted + " has no tty: the ftdi_sio driver is not bound to it");
        return INVALID_HANDLE_VALUE;
    }
    // Checked first so a permission problem is reported with its own errno and installer text
    // instead of CreateFile's error.
    if (::access(device.devNode.c_str(), R_OK | W_OK) != 0) {
        const int err = errno;
        fail(ErrorFromErrno(err), err, DeviceOpenFailureText(device.devNode, err));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h = CreateFile(device.devNode, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Maps CreateFile's Windows error back to an errno: access denied becomes EBUSY, not found
        // ENOENT, anything else EIO with the error's own text.
        const int err = error == ERROR_ACCESS_DENIED ? EBUSY : error == ERROR_FILE_NOT_FOUND ? ENOENT : 0;
        fail(error, err ? err : EIO, err ? DeviceOpenFailureText(device.devNode, err) : device.devNode + ": " + ErrorToStr(error));
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard lock(mutex);
    // Recorded only after CreateFile succeeds, under the lock taken again.
    opened[h] = {device, true};
    // A good open clears this thread's failure record.
    lastOpenFailure = {};
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL FT_W32_CloseHandle(FT_HANDLE handle) {
    {
        std::lock_guard lock(mutex);
        const Opened* o = findOpened(handle);
        // Information handles are refused; any other handle, recorded or not, is erased and passed
        // to CloseHandle, which reports an invalid one.
        if (o && !o->io) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        opened.erase(handle);
    }
    return CloseHandle(handle);
}

BOOL FT_W32_ReadFile(FT_HANDLE h, void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped) {
    // The W32 calls forward unchanged to the serial driver's functions of the same names; nothing
    // here checks that the handle came from FT_W32_CreateFile.
    return ReadFile(h, buffer, size, read, overlapped);
}
BOOL FT_W32_WriteFile(FT_HANDLE h, const void* buffer, DWORD size, DWORD* written, OVERLAPPED* overlapped) {
    return WriteFile(h, buffer, size, written, overlapped);
}
BOOL FT_W32_GetOverlappedResult(FT_HANDLE h, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
    return GetOverlappedResult(h, overlapped, transferred, wait);
}
BOOL FT_W32_WaitCommEvent(FT_HANDLE h, DWORD* events, OVERLAPPED* overlapped) {
    return WaitCommEvent(h, events, overlapped);
}
BOOL FT_W32_CancelIo(FT_HANDLE h) { return CancelIo(h); }
BOOL FT_W32_ClearCommBreak(FT_HANDLE h) { return ClearCommBreak(h); }
BOOL FT_W32_SetCommBreak(FT_HANDLE h) { return SetCommBreak(h); }
BOOL FT_W32_ClearCommError(FT_HANDLE h, DWORD* errors, COMSTAT* status) { return ClearCommError(h, errors, status); }
BOOL FT_W32_GetCommModemStatus(FT_HANDLE h, DWORD* status) { return GetCommModemStatus(h, status); }
BOOL FT_W32_PurgeComm(FT_HANDLE h, DWORD flags) { return PurgeComm(h, flags); }
BOOL FT_W32_SetCommMask(FT_HANDLE h, DWORD mask) { return SetCommMask(h, mask); }
BOOL FT_W32_SetCommState(FT_HANDLE h, DCB* dcb) { return SetCommState(h, dcb); }
BOOL FT_W32_SetCommTimeouts(FT_HANDLE h, COMMTIMEOUTS* timeouts) { return SetCommTimeouts(h, timeouts); }
// Returns the calling thread's last error, whatever handle is given.
DWORD FT_W32_GetLastError(FT_HANDLE) { return GetLastError(); }

// Errno 0 and no text until this thread's first failed FT_W32_CreateFile.
FtdiOpenFailure FtdiLastOpenFailure() { return lastOpenFailure; }

}  // namespace platform
