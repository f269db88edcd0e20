/*
 * Asks the kernel's rfcomm layer through ioctls on a raw Bluetooth socket, opened and closed
 * within each call, and asks BlueZ over the system D-Bus. Addresses pass between the kernel's six
 * bytes, least significant first, and a 48-bit number through addressOf and setAddress. The D-Bus
 * reply is walked container by container, and a parse failure returns what was gathered up to that
 * point.
 */
#include "ports/BluetoothNames.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

namespace ports {

namespace {

// The kernel's rfcomm device record (include/net/bluetooth/rfcomm.h).
struct RfcommDevInfo {
    // The field order and the padding the compiler adds must match the kernel's record, since the
    // ioctl writes it byte for byte.
    std::int16_t id;
    std::uint32_t flags;
    std::uint16_t state;
    std::uint8_t src[6];  // least significant byte first
    std::uint8_t dst[6];
    std::uint8_t channel;
};
// The kernel's binding request and device list (the same header).
struct RfcommDevReq {
    std::int16_t id;
    std::uint32_t flags;
    std::uint8_t src[6];
    std::uint8_t dst[6];
    std::uint8_t channel;
};
struct RfcommDevListHeader {
    std::uint16_t count;  // the records follow, aligned as a record
};
// The offset of the first record is the header's size rounded up to a record's alignment; where a
// record aligns to 4, the records start at byte 4, not 2.
constexpr std::size_t kRfcommListRecords = alignof(RfcommDevInfo) > sizeof(RfcommDevListHeader)
                                               ? alignof(RfcommDevInfo)
                                               : sizeof(RfcommDevListHeader);
constexpr int kAfBluetooth = 31;
constexpr int kBtProtoRfcomm = 3;
constexpr unsigned long kRfcommCreateDev = _IOW('R', 200, int);
constexpr unsigned long kRfcommGetDevList = _IOR('R', 210, int);
constexpr unsigned long kRfcommGetDevInfo = _IOR('R', 211, int);
// The kernel's own limit of rfcomm ttys.
constexpr std::uint16_t kRfcommMaxDevices = 256;

// The last byte becomes the most significant: {0x55,0x44,0x33,0x22,0x11,0x00} gives
// 0x001122334455. setAddress is the inverse.
std::uint64_t addressOf(const std::uint8_t (&bytes)[6]) {
    std::uint64_t address = 0;
    for (int i = 5; i >= 0; --i) address = address << 8 | bytes[i];
    return address;
}

void setAddress(std::uint8_t (&bytes)[6], std::uint64_t address) {
    for (int i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>(address >> (8 * i));
}

// A D-Bus call to BlueZ that does not answer in this time is given up.
constexpr std::uint64_t kBlueZCallTimeoutUs = 2'000'000;

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};

// One org.bluez.Device1 property dictionary (a{sv}): its address and name.
bool readDevice(sd_bus_message* reply, std::uint64_t& address, std::string& name) {
    std::string alias;
    // Address, Name and Alias are read as string variants. Every other key, or a wanted one that
    // fails to read, goes to the skip, so the reader stays on the next entry. Alias stands in only
    // when no Name came.
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "{sv}") < 0) return false;
    while (sd_bus_message_enter_container(reply, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(reply, "s", &key) < 0) return false;
        const bool wanted = !std::strcmp(key, "Address") || !std::strcmp(key, "Name") || !std::strcmp(key, "Alias");
        const char* value = nullptr;
        if (wanted && sd_bus_message_read(reply, "v", "s", &value) >= 0 && value) {
            if (!std::strcmp(key, "Address")) address = ParseBluetoothAddress(value);
            else if (!std::strcmp(key, "Name")) name = value;
            else alias = value;
        } else if (sd_bus_message_skip(reply, "v") < 0) {
            return false;
        }
        if (sd_bus_message_exit_container(reply) < 0) return false;
    }
    if (name.empty()) name = alias;
    // Leaves the property array, so the caller is positioned to exit the interface entry.
    return sd_bus_message_exit_container(reply) >= 0;
}

}  // namespace

// The text must be exactly 17 characters with ':' at positions 2, 5, 8, 11 and 14; each hex digit
// shifts the value by 4 bits. "0:11:22:33:44:55" has 16 characters and gives 0, and so does
// "00:00:00:00:00:00".
std::uint64_t ParseBluetoothAddress(const std::string& text) {
    if (text.size() != 17) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        const char c = text[i];
        if (i % 3 == 2) {
            if (c != ':') return 0;
            continue;
        }
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return 0;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::uint64_t RfcommRemoteAddress(const std::string& ttyName) {
    // Only "rfcomm" followed by at least one digit is taken; "rfcomm12" gives id 12, while
    // "rfcomm" alone or "rfcommx" gives 0.
    if (ttyName.rfind("rfcomm", 0) != 0 || ttyName.size() == 6) return 0;
    int id = 0;
    for (std::size_t i = 6; i < ttyName.size(); ++i) {
        // The check before each new digit stops the number from growing without bound on a long
        // run of digits.
        if (ttyName[i] < '0' || ttyName[i] > '9' || id > 0xFFFF) return 0;
        id = id * 10 + (ttyName[i] - '0');
    }
    const int s = ::socket(kAfBluetooth, SOCK_RAW | SOCK_CLOEXEC, kBtProtoRfcomm);
    if (s < 0) return 0;  // no Bluetooth in this kernel
    RfcommDevInfo info{};
    info.id = static_cast<std::int16_t>(id);
    const bool ok = ::ioctl(s, kRfcommGetDevInfo, &info) == 0;
    ::close(s);
    if (!ok) return 0;
    return addressOf(info.dst);
}

std::vector<std::uint64_t> RfcommBoundAddresses() {
    std::vector<std::uint64_t> out;
    const int s = ::socket(kAfBluetooth, SOCK_RAW | SOCK_CLOEXEC, kBtProtoRfcomm);
    if (s < 0) return out;
    // The buffer is sized for the header plus the kernel's limit of records, and the count is set
    // to that capacity before the call; the kernel then writes the real count back.
    std::vector<std::uint8_t> buffer(kRfcommListRecords + kRfcommMaxDevices * sizeof(RfcommDevInfo));
    RfcommDevListHeader header{kRfcommMaxDevices};
    std::memcpy(buffer.data(), &header, sizeof header);
    const bool ok = ::ioctl(s, kRfcommGetDevList, buffer.data()) == 0;
    ::close(s);
    if (!ok) return out;
    std::memcpy(&header, buffer.data(), sizeof header);
    // The count is bounded by the capacity as well, so a larger count cannot read past the buffer.
    // Records are copied out with memcpy because the byte buffer gives no alignment for a direct
    // cast.
    for (std::uint16_t i = 0; i < header.count && i < kRfcommMaxDevices; ++i) {
        RfcommDevInfo info;
        std::memcpy(&info, buffer.data() + kRfcommListRecords + i * sizeof info, sizeof info);
        out.push_back(addressOf(info.dst));
    }
    return out;
}

int BindRfcomm(std::uint64_t adapter, std::uint64_t device, std::uint8_t channel) {
    const int s = ::socket(kAfBluetooth, SOCK_RAW | SOCK_CLOEXEC, kBtProtoRfcomm);
    if (s < 0) return errno;
    RfcommDevReq request{};
    request.id = -1;  // the next free number
    setAddress(request.src, adapter);
    setAddress(request.dst, device);
    request.channel = channel;
    // errno is taken before close, which could change it, so the caller gets the ioctl's own
    // cause.
    const int result = ::ioctl(s, kRfcommCreateDev, &request) < 0 ? errno : 0;
    ::close(s);
    return result;
}

// Asks BlueZ's object manager for its whole tree and walks object path, then interface, then
// properties. Only org.bluez.Device1 entries are read, and those without a parsable address are
// dropped. Any failed step returns the devices found so far, and the unique_ptrs release the bus
// and both messages.
std::vector<std::pair<std::uint64_t, std::string>> BlueZDevices() {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    sd_bus* raw = nullptr;
    if (sd_bus_open_system(&raw) < 0) return out;
    std::unique_ptr<sd_bus, BusUnref> bus(raw);
    sd_bus_message* rawCall = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &rawCall, "org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                       "GetManagedObjects") < 0)
        return out;
    std::unique_ptr<sd_bus_message, MessageUnref> call(rawCall);
    sd_bus_message* rawReply = nullptr;
    if (sd_bus_call(bus.get(), call.get(), kBlueZCallTimeoutUs, nullptr, &rawReply) < 0) return out;
    std::unique_ptr<sd_bus_message, MessageUnref> reply(rawReply);
    sd_bus_message* m = reply.get();

    // a{oa{sa{sv}}}: object path -> interface -> properties.
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{oa{sa{sv}}}") < 0) return out;
    while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        if (sd_bus_message_read(m, "o", &path) < 0) return out;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sa{sv}}") < 0) return out;
        while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sa{sv}") > 0) {
            const char* interface = nullptr;
            if (sd_bus_message_read(m, "s", &interface) < 0) return out;
            if (!std::strcmp(interface, "org.bluez.Device1")) {
                std::uint64_t address = 0;
                std::string name;
                if (!readDevice(m, address, name)) return out;
                if (address != 0) out.emplace_back(address, name);
            } else if (sd_bus_message_skip(m, "a{sv}") < 0) {
                return out;
            }
            if (sd_bus_message_exit_container(m) < 0) return out;
        }
        // The first exit leaves the object's interface array, the second its dictionary entry.
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0) return out;
    }
    return out;
}

}  // namespace ports
