/*
 * Turns the stored hot-key options into the six page keys and finds the page of a pressed key; it
 * also tells the administration key chords and joins the switch panel's serial and date.
 */
#include "pages/HotKeys.h"

#include "model/SwitchPanelInfo.h"

namespace {

// The number of each page of KlawiszeZakladek, in its order.
constexpr int kPageKeyNumbers[kHotKeyPageCount] = {1, 2, 3, 5, 4, 6};

}  // namespace

std::string HotKeyOptionName(int number) { return "H_KEY_" + std::to_string(number); }

THotKeyMap LoadHotKeyMap(const std::function<std::int32_t(const std::string& name)>& read) {
    THotKeyMap map;
    // Number 0 is read too, though no page takes it.
    for (int n = 0; n < kHotKeyNumbers; ++n) map[n] = read(HotKeyOptionName(n));
    return map;
}

THotKeyCodes PageKeys(const THotKeyMap& map) {
    THotKeyCodes keys{};
    for (int i = 0; i < kHotKeyPageCount; ++i) {
        const auto at = map.find(kPageKeyNumbers[i]);
        // A number missing from the map gives 0, which matches no key.
        keys[std::size_t(i)] = at == map.end() ? 0 : at->second;
    }
    return keys;
}

int HotKeyPage(const THotKeyCodes& keys, std::int32_t key) {
    // 0 means no key, so pages without a key never match.
    if (key == 0) return -1;
    for (int i = 0; i < kHotKeyPageCount; ++i)
        if (keys[std::size_t(i)] == key) return i;
    return -1;
}

bool IsAdministrationKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_F9) return false;
    // Other modifiers are ignored: Alt+Shift+F9 counts through Alt, Ctrl+F9 alone does not.
    const Qt::KeyboardModifiers held = modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    return (held & Qt::AltModifier) || held == (Qt::ControlModifier | Qt::ShiftModifier);
}

std::string SwitchPanelSerialWithDate(const std::uint8_t* info) {
    return model::switchinfo::SerialText(info) + " (" + model::switchinfo::DateText(info) + ")";
}
