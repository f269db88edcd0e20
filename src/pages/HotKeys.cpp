#include "pages/HotKeys.h"

#include <cstdio>

#include "model/SwitchPanelInfo.h"
#include "util/CodePage1250.h"

namespace {

// The number of each page of KlawiszeZakladek, in its order.
constexpr int kPageKeyNumbers[kHotKeyPageCount] = {1, 2, 3, 5, 4, 6};
// The panel's year byte counts from 2000.
constexpr int kPanelYearBase = 2000;

}  // namespace

std::string HotKeyOptionName(int number) { return "H_KEY_" + std::to_string(number); }

THotKeyMap LoadHotKeyMap(const std::function<std::int32_t(const std::string& name)>& read) {
    THotKeyMap map;
    for (int n = 0; n < kHotKeyNumbers; ++n) map[n] = read(HotKeyOptionName(n));
    return map;
}

THotKeyCodes PageKeys(const THotKeyMap& map) {
    THotKeyCodes keys{};
    for (int i = 0; i < kHotKeyPageCount; ++i) {
        const auto at = map.find(kPageKeyNumbers[i]);
        keys[std::size_t(i)] = at == map.end() ? 0 : at->second;
    }
    return keys;
}

int HotKeyPage(const THotKeyCodes& keys, std::int32_t key) {
    if (key == 0) return -1;
    for (int i = 0; i < kHotKeyPageCount; ++i)
        if (keys[std::size_t(i)] == key) return i;
    return -1;
}

bool IsAdministrationKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_F9) return false;
    const Qt::KeyboardModifiers held = modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    return (held & Qt::AltModifier) || held == (Qt::ControlModifier | Qt::ShiftModifier);
}

std::string SwitchPanelSerialWithDate(const std::uint8_t* info) {
    namespace si = model::switchinfo;
    std::string serial(reinterpret_cast<const char*>(info + si::kSerial), si::kSerialLength);
    const auto end = serial.find_last_not_of(std::string(" \0", 2));
    serial.erase(end == std::string::npos ? 0 : end + 1);
    char date[32];
    std::snprintf(date, sizeof date, " (%d-%02d-%02d)", kPanelYearBase + info[si::kYear], info[si::kMonth],
                  info[si::kDay]);
    return util::Cp1250ToUtf8(serial) + date;
}
