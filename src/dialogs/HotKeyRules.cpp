/*
 * Applies a letter or digit press to an editor unless another editor already holds that key.
 */
#include "dialogs/HotKeyRules.h"

namespace hotkeys {

bool IsHotKeyTaken(const TKeyMap& keys, int key, int editor) {
    for (const auto& [number, code] : keys)
        if (number != editor && code == key) return true;
    return false;
}

TKeyPress PressHotKey(TKeyMap& keys, int key, int editor) {
    if (!IsPageKey(key)) return TKeyPress::Ignored;
    if (IsHotKeyTaken(keys, key, editor)) {
        // try_emplace leaves an existing key untouched and adds 0 only for an editor with no
        // entry.
        keys.try_emplace(editor, 0);
        return TKeyPress::Taken;
    }
    keys[editor] = key;
    return TKeyPress::Set;
}

}  // namespace hotkeys
