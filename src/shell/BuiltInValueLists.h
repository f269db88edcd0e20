#pragma once
// Value lists that the program carries itself instead of the language files:
// the gas injector types (setting 9) and the gas-level sensor types (setting
// 15), one row per text variant. Names of models and sensor kinds read the
// same in every language.
#include <optional>
#include <string>

// The built-in text of an item, when (setting, variant, index) has one; an
// empty entry is an empty text (it ends the list).
std::optional<std::string> BuiltInValueText(int settingId, int variant, int index);
