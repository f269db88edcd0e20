#pragma once
// The main window's keys, free of widgets: the six page keys as the options
// keep them, which page a key opens, the keys that ask for the administration
// password, and the switch panel's serial number with its date.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <Qt>

#include "shell/PageRegistry.h"

// The hot-key numbers 0 to 6 are kept as options "H_KEY_0".."H_KEY_6" (0: no key).
inline constexpr int kHotKeyNumbers = 7;
std::string HotKeyOptionName(int number);

// The pages the six keys open, in the order of KlawiszeZakladek.
inline constexpr const char* kHotKeyPages[] = {SheetName(TPageId::Vehicle),     SheetName(TPageId::Settings),
                                               SheetName(TPageId::Calibration), SheetName(TPageId::Scope),
                                               SheetName(TPageId::Map),         SheetName(TPageId::Errors)};
inline constexpr int kHotKeyPageCount = static_cast<int>(std::size(kHotKeyPages));
using THotKeyCodes = std::array<std::int32_t, kHotKeyPageCount>;

// The hot-key map: hot-key number -> virtual-key code (the program settings dialog holds it).
using THotKeyMap = std::map<int, int>;
// The seven numbers read in their order (read: the option with default 0).
THotKeyMap LoadHotKeyMap(const std::function<std::int32_t(const std::string& name)>& read);
// KlawiszeZakladek: the keys of numbers 1, 2, 3, 5, 4, 6 (maps is number 4, the oscilloscope 5).
THotKeyCodes PageKeys(const THotKeyMap& map);

// The index in KlawiszeZakladek of the first page whose key this is, or -1; a code of 0 matches nothing.
int HotKeyPage(const THotKeyCodes& keys, std::int32_t key);

// The keys that ask for the administration password: Alt+F9, and Ctrl+Shift+F9, which reaches
// the program on desktops that take Alt+F9 for themselves (GNOME, KDE, Xfce).
bool IsAdministrationKey(int key, Qt::KeyboardModifiers modifiers);

// The switch panel's serial number followed by its production date, "serial (2024-03-07)",
// from its 55-byte information reply.
std::string SwitchPanelSerialWithDate(const std::uint8_t* info);
