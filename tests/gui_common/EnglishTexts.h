#pragma once
// A language module with the English texts loaded, for a fixture to derive from
// before the widgets that take the texts are made.
#include "shell/ModulJezyka.h"

namespace gui_test {

struct EnglishTexts {
    TModulJezyka language;
    EnglishTexts() { language.LoadLanguage(ljEnglish); }
};

}  // namespace gui_test
