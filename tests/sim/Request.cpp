/*
 * Builds the readable text that the request log keeps for each decoded request. describe chooses
 * by format. Format 1 is read by context (bits 1-3 of the device byte) and message, and writes are
 * split further by the message's low nibble. Format 2 names the device and message, and adds a
 * read or write reading for message 8. Format-1 requests addressed to the slave get " (slave)"
 * appended.
 */
#include "sim/Request.h"

#include <cstdio>

namespace sim {

const char* targetName(Target target) {
    switch (target) {
    case Target::Master: return "master";
    case Target::Slave: return "slave";
    case Target::ObdModule: return "obd";
    case Target::SwitchPanel: return "panel";
    case Target::None: break;
    }
    return "none";
}

namespace {

// The buffer holds 95 characters plus the terminator, so snprintf cuts any longer text short
// instead of overflowing.
std::string format(const char* pattern, auto... args) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string describeWrite(const Request& r) {
    // The high nibble is the area and the low nibble the page. For example, 0x6F gives area 6 with
    // low 15, which selects the offset-and-length form below when four data bytes are there.
    const unsigned area = r.message >> 4, low = r.message & 15;
    // This is checked first because 0xFF would otherwise read as area 15 with low 15.
    if (r.message == 0xFF) return "firmware block";
    if (low == 15 && r.data.size() >= 4)
        return format("write area %u offset %u length %u", area, le16(r.data, 0), le16(r.data, 2));
    return format("write area %u page %u", area, low);
}

std::string describeFormat1(const Request& r) {
    const unsigned m = r.message;
    const unsigned arg = r.data.empty() ? 0 : r.data[0];
    switch (r.context()) {
    case 0:
        if (m == 0) return format("identify session 0x%02X", arg);
        if (m == 2) return "read error block";
        break;
    case 1:
        if (m == 0xF0) return "silence";
        if (m == 0xF1) return "talk";
        if (m == 0xF3) return "lock code";
        // Any other context-1 message is a page read: 0x83 gives "read area 8 page 3".
        return format("read area %u page %u", m >> 4, m & 15);
    case 2: return describeWrite(r);
    case 3: return format("live frame code %u", m);
    case 4: return format("command %u arg %u", m, arg);
    case 5: return format("obd %u", m);
    case 6: return format("obd module %u arg %u", m, arg);
    default: break;
    }
    // This covers contexts 0 and 7 with messages not named above.
    return format("context %u message %u", r.context(), m);
}

std::string describeFormat2(const Request& r) {
    std::string text = format("device %u message %u", r.destination, r.message);
    if (r.message == 8) {
        // With more than two data bytes this is a write. The offset comes from the first two bytes
        // and the length is the rest: five data bytes give length 3. Exactly two bytes give a read
        // at that offset, and fewer give a plain read.
        if (r.data.size() > 2) return text + format(" write offset %u length %zu", le16(r.data, 0), r.data.size() - 2);
        if (r.data.size() == 2) return text + format(" read offset %u", le16(r.data, 0));
        return text + " read";
    }
    return text;
}

}  // namespace

std::string describe(const Request& r) {
    std::string text = r.format == 1 ? describeFormat1(r) : describeFormat2(r);
    // Only format 1 carries the slave bit; format 2 requests never get the suffix.
    if (r.format == 1 && r.toSlave()) text += " (slave)";
    return text;
}

}  // namespace sim
