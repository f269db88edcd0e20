// The language module: loading a language with English behind it, lookups and
// their placeholders, value lists, the texts the program carries.
#include <gtest/gtest.h>

#include <map>

#include "shell/ModulJezyka.h"

namespace {

using Lines = std::vector<std::string>;

// Language files of a test, with a count of how often each was read.
struct Files {
    // The lines served for each language id. An id missing from this map reads as a language with
    // no file.
    std::map<int, Lines> files;
    // Every request per id is counted, whether or not a file exists, so a test can prove each file
    // was read exactly once.
    std::map<int, int> reads;
    // The callback captures this object, so the Files must outlive the TModulJezyka built from it.
    // Changes made to files after construction are seen by later loads, which the test of a failed
    // load relies on.
    TModulJezyka::LanguageSource source() {
        return [this](int id) -> std::optional<Lines> {
            // The count rises before the lookup, so a read of a missing file still counts.
            ++reads[id];
            const auto it = files.find(id);
            // std::nullopt is what the module receives for a language that has no file.
            if (it == files.end()) return std::nullopt;
            // The lines are returned by value; the test's own map stays as it is.
            return it->second;
        };
    }
};

// The fallback table. [9] holds 00101 written with no text and three list items 00810_0 to
// 00812_0. [10] holds Yes and No. [11] holds key 072 twice, so a test can see which duplicate is
// kept.
const Lines kEnglish = {
    "[0]",           "0 = 2",
    "2 = English",   "",
    "[9]",           "00101 =",
    "00810_0 = LPG", "00811_0 = CNG",
    "00812_0 = Off", "[10]",
    "077 = Yes",     "078 = No",
    "[11]",          "066 = Controller does not respond",
    "072 = Application has already been started!",
    "072 = A later English duplicate",
};
// Exercises the parser as well as the texts: a comment after a section header, a line "12 =" with
// no text, a comment line, a replacement for [11]072 and for one [9] list item, and 00811_0
// written empty.
const Lines kRussian = {
    "[0] // Section of the file", "0 = 3",
    "2 = Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)",
    "[11]", "072 = \xD0\x9F\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBE\xD0\xB6\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 \xD1\x83\xD0\xB6\xD0\xB5 \xD0\xB7\xD0\xB0\xD0\xBF\xD1\x83\xD1\x89\xD0\xB5\xD0\xBD\xD0\xBE!",
    "12 =", "// 10 a comment",
    "[9]", "00810_0 = \xD0\x93\xD0\x91\xD0\x9E",
    "00811_0 =",  // written empty on purpose: stays empty, English does not fill it
};

// Russian entries win, English fills only the keys Russian lacks, and each file is read once.
TEST(ModulJezyka, ALanguageLoadsWithEnglishBehindItKeyByKey) {
    Files files;
    files.files = {{ljEnglish, kEnglish}, {ljRussian, kRussian}};
    TModulJezyka texts(files.source());
    ASSERT_TRUE(texts.LoadLanguage(ljRussian));
    // Only the first two bytes are compared. That is enough to tell the Russian entry for 072 from
    // the English one, which starts with "A".
    EXPECT_EQ(texts.MessageText(72).substr(0, 2), "\xD0\x9F");                      // Russian where Russian has it
    // Key 066 exists only in the English file, so it comes from the fallback.
    EXPECT_EQ(texts.MessageText(66), "Controller does not respond");                // English for the key it lacks
    EXPECT_EQ(texts.GetText("0", "2"), "Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)");
    std::string text = "untouched";
    // The value is preset so the check shows that TryGetText overwrote it with the empty text
    // Russian stored.
    EXPECT_TRUE(texts.TryGetText("9", "00811_0", text));
    EXPECT_EQ(text, "");                                                             // kept empty
    // The empty "12 =" line leaves no entry behind, neither under an empty section name nor
    // elsewhere.
    EXPECT_FALSE(texts.TryGetText("", "12", text));                                  // "12 =" stores nothing
    // One read per file, even though English is consulted behind Russian.
    EXPECT_EQ(files.reads[ljRussian], 1);
    EXPECT_EQ(files.reads[ljEnglish], 1);
}

// Ids 5, 8 and 42 have no file in this source. Loading them still succeeds on English alone.
TEST(ModulJezyka, EnglishIsReadOnceAndStandsInForLanguagesNotCarried) {
    for (int id : {int(ljEnglish), 5, 8, 42}) {
        Files files;
        files.files = {{ljEnglish, kEnglish}};
        TModulJezyka texts(files.source());
        // The load succeeds even when the requested language has no file of its own, because
        // English stands in for it.
        ASSERT_TRUE(texts.LoadLanguage(id)) << id;
        // English is read once, whether it is the language asked for or the fallback behind
        // another.
        EXPECT_EQ(files.reads[ljEnglish], 1) << id;
        // Read as the language itself, English keeps its later duplicate; read
        // behind another language, its first one.
        EXPECT_EQ(texts.MessageText(72), id == ljEnglish ? "A later English duplicate" : "Application has already been started!")
            << id;
    }
}

// A failed load leaves the old table in place; a successful one replaces the table entirely rather
// than merging into it.
TEST(ModulJezyka, ALoadThatStoresNothingKeepsThePreviousTexts) {
    Files files;
    files.files = {{ljEnglish, kEnglish}};
    TModulJezyka texts(files.source());
    ASSERT_TRUE(texts.LoadLanguage(ljEnglish));
    // From here every read returns std::nullopt, including the English fallback.
    files.files.clear();
    // Neither a Polish nor an English file is available, so nothing is stored and the load reports
    // false.
    EXPECT_FALSE(texts.LoadLanguage(ljPolish));
    // The English table loaded before is still served.
    EXPECT_EQ(texts.GeneralText(77), "Yes");
    // Polish now has only [10]077, and English still cannot be read.
    files.files = {{ljPolish, {"[10]", "077 = Tak"}}};
    ASSERT_TRUE(texts.LoadLanguage(ljPolish));  // replaces the table as a whole
    EXPECT_EQ(texts.GeneralText(77), "Tak");
    std::string text;
    // 078 came from the earlier English table. It is gone, which shows the new load replaced
    // rather than merged.
    EXPECT_FALSE(texts.TryGetText("10", "078", text));
}

// Missing or empty texts come back as a placeholder of the form "[section] -key". Asking for a
// missing key also records it.
TEST(ModulJezyka, LookupsGivePlaceholdersAndLeaveTheKeysTheyMissed) {
    Files files;
    files.files = {{ljEnglish, kEnglish}};
    TModulJezyka texts(files.source());
    // The return value is not checked here; later assertions show the English table loaded.
    texts.LoadLanguage(ljEnglish);
    std::string text;
    // An entry with empty text yields the placeholder by default.
    EXPECT_EQ(texts.GetText("9", "00101"), "[9] -00101");  // an empty text reads as missing
    // Passing true as the third argument returns the stored empty text instead of the placeholder.
    EXPECT_EQ(texts.GetText("9", "00101", true), "");
    EXPECT_TRUE(texts.TryGetText("9", "00101", text));
    EXPECT_EQ(text, "");
    // This must run before the GetText below. After that call the same key succeeds with an empty
    // text.
    EXPECT_FALSE(texts.TryGetText("11", "999", text));
    EXPECT_EQ(texts.GetText("11", "999"), "[11] -999");
    // GetText on a missing key stores the key with empty text, so TryGetText now finds it.
    EXPECT_TRUE(texts.TryGetText("11", "999", text));  // the lookup left the key behind
    EXPECT_EQ(text, "");
    using Keys = std::vector<std::pair<std::string, std::string>>;
    // Only the key absent from the file is listed. [9]00101 is in the file, so returning a
    // placeholder for it does not count as missing.
    EXPECT_EQ(texts.KeysAskedButMissing(), (Keys{{"11", "999"}}));  // [9]00101 is in the file, though empty
    // Pairs each getter's result with the placeholder it must give when the English file lacks its
    // key.
    struct Getter {
        std::string got;
        const char* placeholder;
    };
    // Each placeholder names the section and key the getter looked up. FormText(24) and
    // FormHintText(24) differ only in the key's last two digits ("002400" against "002401").
    // TextByTag(24) reaches the same key as FormText(24).
    const Getter getters[] = {
        {texts.WorkModeText(3), "[1] -3"},        {texts.FormText(24), "[6] -002400"},
        {texts.FormHintText(24), "[6] -002401"},  {texts.ParameterName(1), "[8] -00100"},
        {texts.ParameterShortName(13), "[8] -01301"}, {texts.SettingText(8, 5), "[9] -00815_0"},
        {texts.MessageText(5), "[11] -005"},      {texts.ObdPidText("010C"), "[16] -010C"},
        {texts.TextByTag(24), "[6] -002400"},     {texts.TextByTag(-301000020), "[10] -020"},
        {texts.TextByTag(-500900900), "[9] -00900"}, {texts.TextByTag(-100001), "[1] -1"},
    };
    // Every getter falls through to its placeholder, because none of these keys is in kEnglish.
    for (const auto& g : getters) EXPECT_EQ(g.got, g.placeholder);
}

// Lists are built from numbered texts. They end at the first missing or empty text, and can be
// reordered or filtered by callbacks.
TEST(ModulJezyka, ValueListsStopAtTheFirstEmptyTextAndFollowTheCallbacks) {
    Files files;
    files.files = {{ljEnglish, kEnglish}};
    TModulJezyka texts(files.source());
    texts.LoadLanguage(ljEnglish);
    // Each FillValueList call replaces the list's contents; the empty result further down shows
    // nothing is kept from the call before.
    std::vector<TValueListItem> list;
    // Reduces the list to text and value pairs so a whole list can be compared at once.
    const auto texts_of = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& item : list) out.emplace_back(item.Text, item.Value);
        return out;
    };
    using V = std::vector<std::pair<std::string, int>>;
    // List 8 reads [9] keys 00810_0, 00811_0 and so on, as SettingText(8, 5)'s placeholder "[9]
    // -00815_0" shows. Key 00813_0 is absent, so a range of 0 to 10 yields three items.
    texts.FillValueList(8, 0, 10, list, 0, false);  // texts stop at item 3
    EXPECT_EQ(texts_of(), (V{{"LPG", 0}, {"CNG", 1}, {"Off", 2}}));
    // An item below the lowest value is skipped, not treated as the end: LPG, value 0, is dropped
    // and CNG and Off remain.
    texts.FillValueList(8, 1, 10, list, 0, false);  // below the lowest value: skipped
    EXPECT_EQ(texts_of(), (V{{"CNG", 1}, {"Off", 2}}));
    // Position i takes item 2 - i, so the list runs Off, CNG, LPG, each keeping its own value.
    texts.FillValueList(8, 0, 2, list, 0, false, [](int i) { return 2 - i; });
    EXPECT_EQ(texts_of(), (V{{"Off", 2}, {"CNG", 1}, {"LPG", 0}}));
    // The second callback drops an item by returning -1. Index 1 (CNG) is left out and the others
    // keep their values.
    texts.FillValueList(8, 0, 2, list, 0, false, {}, [](int index) { return index == 1 ? -1 : index; });
    EXPECT_EQ(texts_of(), (V{{"LPG", 0}, {"Off", 2}}));
    // In bit mode a list with no texts of its own falls back to the No and Yes texts the English
    // file holds under [10].
    texts.FillValueList(77, 0, 1, list, 0, false, {}, {}, true);  // a bit-mode list without its own texts
    EXPECT_EQ(texts_of(), (V{{"No", 0}, {"Yes", 1}}));
    // Without bit mode, list 77 has no texts, so the list comes back empty.
    texts.FillValueList(77, 0, 1, list, 0, false);
    EXPECT_TRUE(list.empty());
    // Lists 9 and 15 do not depend on the file. The fifth argument picks the variant: 1 gives 10
    // and 8 items, 0 gives 27.
    texts.FillValueList(9, 0, 40, list, 1, false);  // the built-in injector list, short variant
    EXPECT_EQ(list.size(), 10u);
    texts.FillValueList(9, 0, 40, list, 0, false);
    EXPECT_EQ(list.size(), 27u);
    texts.FillValueList(15, 0, 40, list, 1, false);
    EXPECT_EQ(list.size(), 8u);
}

// The widest text is remembered only when the last argument asks for measuring.
TEST(ModulJezyka, MeasuredListTextsKeepTheWidest) {
    Files files;
    files.files = {{ljEnglish, {"[9]", "00810_0 = a", "00811_0 = a much longer item", "00812_0 = mid"}}};
    TModulJezyka texts(files.source());
    texts.LoadLanguage(ljEnglish);
    std::vector<TValueListItem> list;
    // Measuring is off, so nothing is recorded.
    texts.FillValueList(8, 0, 5, list, 0, false);
    EXPECT_EQ(texts.GetLongestListText(), "");
    // Measuring is on. Of "a", "a much longer item" and "mid", the longest string is kept.
    texts.FillValueList(8, 0, 5, list, 0, true);
    EXPECT_EQ(texts.GetLongestListText(), "a much longer item");
}

// Built without a source, the module reads the language texts the program carries.
TEST(ModulJezyka, TheProgramCarriesNineLanguagesEachInItsOwnWords) {
    TModulJezyka texts;
    ASSERT_TRUE(texts.LoadLanguage(ljEnglish));
    EXPECT_EQ(texts.GetText("0", "2"), "English");
    EXPECT_EQ(texts.MessageText(72), "Application has already been started!");
    struct Carried {
        int id;
        const char* name;
        const char* started;  // [11]072, read back from the UTF-16 resource
    };
    // For each carried language: its own name under [0]2 and its [11]072 message.
    const Carried languages[] = {
        {ljPolish, "Polish (Polski)", "Program jest ju\xC5\xBC uruchomiony!"},
        {ljRussian, "Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)",
         "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 \xD1\x83\xD0\xB6\xD0\xB5 "
         "\xD0\xB7\xD0\xB0\xD0\xBF\xD1\x83\xD1\x89\xD0\xB5\xD0\xBD\xD0\xB0!"},
        {ljSpanish, "Espa\xC3\xB1ol", "\xC2\xA1" "El programa ya est\xC3\xA1 en marcha!"},
        {ljTurkish, "T\xC3\xBCrk\xC3\xA7" "e", "Program zaten \xC3\xA7" "al\xC4\xB1\xC5\x9F\xC4\xB1yor!"},
        {ljSerbian, "Srpski", "Program je ve\xC4\x87 pokrenut!"},
        {ljGreek, "Greek (\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)",
         "\xCE\xA4\xCE\xBF \xCF\x80\xCF\x81\xCF\x8C\xCE\xB3\xCF\x81\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xB1 \xCE\xB5\xCE\xBA\xCF\x84\xCE\xB5\xCE\xBB\xCE\xB5\xCE\xAF\xCF\x84\xCE\xB1\xCE\xB9 \xCE\xAE\xCE\xB4\xCE\xB7!"},
        {ljHungarian, "Hungarian (Magyar)", "A program m\xC3\xA1r fut!"},
        {ljCzech, "Czech(\xC4\x8C" "esky)", "Program ji\xC5\xBE b\xC4\x9B\xC5\xBE\xC3\xAD!"},
    };
    for (const auto& language : languages) {
        ASSERT_TRUE(texts.LoadLanguage(language.id)) << language.id;
        EXPECT_EQ(texts.GetText("0", "2"), language.name) << language.id;
        // [0]0 reads back the id of the language just loaded.
        EXPECT_EQ(texts.GetText("0", "0"), std::to_string(language.id)) << language.id;
        EXPECT_EQ(texts.MessageText(72), language.started) << language.id;
        // Guards against the English fallback standing in for a carried language.
        EXPECT_NE(texts.MessageText(72), "Application has already been started!") << language.id;
        // Every key this test asked for exists in each carried file.
        EXPECT_TRUE(texts.KeysAskedButMissing().empty()) << language.id;
    }
}

}  // namespace
