// The language menu and the choice of a language at run time.
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>
#include <unistd.h>

#include "shell/LanguageMenu.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"

namespace {

// The menu is built from LanguageMenuItems, then the test checks that an unknown id adds nothing,
// that the item tags follow the menu order, and that ticking marks only the item whose tag
// matches.
TEST(LanguageMenu, OneItemPerCarriedLanguageInMenuOrderAndOnlyTheCurrentOneTicked) {
    QMenu menu;
    for (const auto& item : LanguageMenuItems()) BuildLanguageMenu(&menu, item.Id, item.Caption);
    // Id 5 is not a carried language, so no action is added and the count below stays at 9.
    EXPECT_EQ(BuildLanguageMenu(&menu, 5, "no such language"), nullptr);
    ASSERT_EQ(menu.actions().size(), 9);
    const int order[] = {6, 2, 1, 3, 4, 10, 7, 9, 11};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ui::Tag(menu.actions()[i]), order[i]);
    EXPECT_EQ(menu.actions()[3]->text().at(9), QChar(u'P'));  // Latin, in "Russian (Pусский)"
    TickLanguageMenu(&menu, ljRussian);
    for (QAction* item : menu.actions()) EXPECT_EQ(item->isChecked(), ui::Tag(item) == ljRussian);
    TickLanguageMenu(&menu, 5);  // a stored id without an item: nothing ticked
    for (QAction* item : menu.actions()) EXPECT_FALSE(item->isChecked());
    // The loader returns the same lines for any id: one text, under key 2 of section [5].
    TModulJezyka texts([](int) { return std::optional<std::vector<std::string>>(std::vector<std::string>{"[5]", "2 = Language"}); });
    texts.LoadLanguage(ljEnglish);
    texts.TranslateForm(&menu);  // the items keep their own captions
    // Item 1 carries tag 2, the very key the loaded file translates as "Language", yet it keeps
    // "English".
    EXPECT_EQ(menu.actions()[1]->text(), "English");
    EXPECT_EQ(menu.actions()[2]->text(), "Polish (Polski)");
}

TEST(LanguageMenu, ChoosingALanguageStoresItLoadsItAndTranslatesTheMainWindow) {
    namespace fs = std::filesystem;
    // The folder is named by the process id so concurrent runs keep separate option storage, and
    // it is emptied first.
    const fs::path folder = fs::temp_directory_path() / ("halvane-language-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    TOpcjeProgramuRejestr options;
    options.SetRootKey(folder.string());
    options.OpenKey(TOpcjeProgramuRejestr::kProgramKey);
    TModulJezyka texts([](int id) -> std::optional<std::vector<std::string>> {
        if (id == ljEnglish) return std::vector<std::string>{"[5]", "2 = Language", "37 = Close all", "[8]", "00100 = RPM"};
        if (id == ljPolish) return std::vector<std::string>{"[5]", "2 = J\xC4\x99zyk"};
        return std::nullopt;
    });
    QWidget window;
    QAction languageMenu(&window);
    // Tag 2 matches key 2 of section [5], so translating the window sets this action's text.
    ui::SetTag(&languageMenu, 2);
    texts.SetMainForm(&window);
    int translations = 0;
    texts.OnTranslated = [&](QWidget* form) { translations += form == &window; };
    SelectLanguage(ljPolish, options, texts, &window);
    EXPECT_EQ(languageMenu.text(), "J\xC4\x99zyk");
    // The default 2 comes back only if nothing was stored, so reading ljPolish shows the choice
    // was written.
    EXPECT_EQ(options.ReadIntegerDef(kLanguageOption, 2), ljPolish);
    SelectLanguage(ljPolish, options, texts, &window);  // the language in use: loaded and translated again
    EXPECT_EQ(translations, 2);
    fs::remove_all(folder);

    QMenu gauges;
    // After translation, tag 1 reads "RPM" from section [8], tag 37 reads "Close all" from section
    // [5], and tag 0 keeps its design caption.
    for (int tag : {1, 0, 37}) ui::SetTag(gauges.addAction("design"), tag);
    SelectLanguage(ljEnglish, options, texts, &window);
    TranslateIndicatorMenu(&gauges, texts);
    EXPECT_EQ(gauges.actions()[0]->text(), "RPM");
    EXPECT_EQ(gauges.actions()[1]->text(), "design");
    EXPECT_EQ(gauges.actions()[2]->text(), "Close all");
    fs::remove_all(folder);
}

}  // namespace
