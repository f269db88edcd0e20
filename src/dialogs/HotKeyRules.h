#pragma once
// The program settings dialog's page keys without its widgets: which keys an
// editor takes, when a key is already another editor's, and what one key
// press does to the hot-key map (editor number -> key code; 0 = no key).
#include <map>

namespace hotkeys {

// The hot-key map: an editor's number (1-6; 0 is kept but used by no page) to a key code.
using TKeyMap = std::map<int, int>;

// Only letters and digits can be page keys; the codes are those of "0"-"9" and "A"-"Z".
constexpr bool IsPageKey(int key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'); }

// True when some other editor than `editor` holds `key`.
bool IsHotKeyTaken(const TKeyMap& keys, int key, int editor);

enum class TKeyPress {
    Ignored,  // not a page key: nothing changes
    Taken,    // another editor has it: the editor keeps its key (an entry of 0 is made when it had none)
    Set,      // the editor now holds the key
};
// One key pressed in editor `editor`, applied to the map.
TKeyPress PressHotKey(TKeyMap& keys, int key, int editor);

}  // namespace hotkeys
