#pragma once
// The main window's language menu: one item per language the program carries,
// captioned in its own language (not from the language files), its Tag the
// language id; and the choice of a language at run time.
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TModulJezyka;
class TOpcjeProgramuRejestr;

struct TLanguageMenuItem {
    int Id;
    const char* Caption;
};

// The items in the order the menu shows them.
const std::vector<TLanguageMenuItem>& LanguageMenuItems();

// Adds the item when the program carries that language; null otherwise.
QAction* BuildLanguageMenu(QMenu* menu, int languageId, const std::string& caption);
// Ticks the one item whose Tag is the current language, unticks the others.
void TickLanguageMenu(QMenu* menu, int currentLanguage);
// Stores the choice as option "0", loads it and translates the main window
// (whose translation ends in the module's OnTranslated).
void SelectLanguage(int languageId, TOpcjeProgramuRejestr& options, TModulJezyka& texts, QWidget* mainForm);
// Re-captions the gauges menu: Tag 37 "Close all" ([5]37), Tag n a live
// parameter's long name ([8] n x 100), Tag 0 left alone.
void TranslateIndicatorMenu(QMenu* menu, TModulJezyka& texts);

// Option "0": the language id.
constexpr const char* kLanguageOption = "0";
