/*
 * Builds the language menu and handles the choice of language. LanguageMenuItems gives captions in
 * each language's own script. BuildLanguageMenu adds a checkable item only when a resource exists
 * for that id, and stores the id as its Tag. TickLanguageMenu then compares Tags with the current
 * id. SelectLanguage stores, loads and retranslates in that order. TranslateIndicatorMenu
 * re-captions the gauges menu by each item's Tag.
 */
#include "shell/LanguageMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/Resources.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"

namespace {
constexpr int kCloseAllGauges = 37;
}

const std::vector<TLanguageMenuItem>& LanguageMenuItems() {
    // Built once, on the first call; vector order is the menu order.
    static const std::vector<TLanguageMenuItem> items = {
        {ljTurkish, "Turkish (T\xC3\xBCrk)"},
        {ljEnglish, "English"},
        {ljPolish, "Polish (Polski)"},
        {ljRussian, "Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)"},  // a Latin P, then Cyrillic
        {ljSpanish, "Spanish (Espa\xC3\xB1ol)"},
        {ljHungarian, "Hungarian (Magyar)"},
        {ljSerbian, "Serbian (Srpski)"},
        {ljGreek, "Greek (\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)"},
        {ljCzech, "Czech (\xC4\x8C" "esky)"},
    };
    return items;
}

QAction* BuildLanguageMenu(QMenu* menu, int languageId, const std::string& caption) {
    // Returns null when the menu is missing or no resource exists for the id, so a caller has to
    // skip that language.
    if (!menu || !platform::FindResource(long(languageId))) return nullptr;
    QAction* item = menu->addAction(QString::fromStdString(caption));
    item->setCheckable(true);
    ui::SetTag(item, languageId);
    ui::SetOwnedElsewhere(item);  // captioned in its own language, never translated
    return item;
}

void TickLanguageMenu(QMenu* menu, int currentLanguage) {
    if (!menu) return;
    // Each action is compared with the current id. If none matches, every item ends up unticked.
    for (QAction* item : menu->actions()) item->setChecked(ui::Tag(item) == currentLanguage);
}

void SelectLanguage(int languageId, TOpcjeProgramuRejestr& options, TModulJezyka& texts, QWidget* mainForm) {
    // Stored first, then loaded, so that TranslateForm uses the newly loaded texts.
    options.WriteInteger(kLanguageOption, languageId);
    texts.LoadLanguage(languageId);
    texts.TranslateForm(mainForm);
}

void TranslateIndicatorMenu(QMenu* menu, TModulJezyka& texts) {
    if (!menu) return;
    for (QAction* item : menu->actions()) {
        const auto tag = ui::Tag(item);
        // An item with Tag 0 keeps the text it has.
        if (tag == 0) continue;
        item->setText(QString::fromStdString(tag == kCloseAllGauges ? texts.MenuText(kCloseAllGauges)
                                                                    : texts.ParameterName(unsigned(tag))));
    }
}
