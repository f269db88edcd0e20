/*
 * Turns two fields of the panel's information reply into page text: the serial number, cut of
 * padding and converted from code page 1250 to UTF-8, and the production date.
 */
#include "model/SwitchPanelInfo.h"

#include <cstdio>
#include <string_view>

#include "util/CodePage1250.h"

namespace model::switchinfo {

namespace {
// The panel's year byte counts from 2000.
constexpr int kYearBase = 2000;

// Zero bytes count as padding along with blanks and control bytes.
bool IsPadding(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string SerialText(const std::uint8_t* info) {
    std::string_view serial(reinterpret_cast<const char*>(info + kSerial), kSerialLength);
    while (!serial.empty() && IsPadding(serial.back())) serial.remove_suffix(1);
    while (!serial.empty() && IsPadding(serial.front())) serial.remove_prefix(1);
    return util::Cp1250ToUtf8(serial);
}

std::string DateText(const std::uint8_t* info) {
    char date[16];
    std::snprintf(date, sizeof date, "%d-%02d-%02d", kYearBase + info[kYear], info[kMonth], info[kDay]);
    return date;
}

}  // namespace model::switchinfo
