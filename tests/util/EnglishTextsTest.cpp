// The English language file against the program: every text the sources
// name is in it, and the file reads cleanly by the language file's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "LanguageFileTexts.h"
#include "harness/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

using lang_test::Key;
using lang_test::languageFile;
using lang_test::readFile;

// Formats a getter's number into a key, for example FormText with 12 and "%04u00" gives "001200".
std::string keyOf(unsigned number, const char* format) {
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    return key;
}

// Every text the program's sources name: "[11]072" written out, or a getter
// of the language module called with a number.
std::map<Key, std::string> textsNamedBySources() {
    struct Getter {
        const char* name;
        const char* section;
        const char* format;
    };
    // Each getter maps to its section and the key format it builds from its argument. For example,
    // ParameterShortName(7) names section "8", key "00701".
    const Getter getters[] = {
        {"WorkModeText", "1", "%u"},    {"IgnitionText", "2", "%u"},   {"ConnectionStateText", "3", "%u"},
        {"MenuText", "5", "%u"},        {"FormText", "6", "%04u00"},   {"FormHintText", "6", "%04u01"},
        {"UnitText", "7", "%u"},        {"ParameterName", "8", "%03u00"}, {"ParameterShortName", "8", "%03u01"},
        {"GeneralText", "10", "%03u"},  {"MessageText", "11", "%03u"}, {"ChangeKindText", "12", "%u"},
        {"ErrorGroupText", "13", "%u"}, {"ErrorText", "14", "%u"},     {"WaitStateText", "15", "%u"},
        {"FaultText", "18", "%u"},      {"ChartAxisText", "19", "%u"}, {"EventText", "20", "%u"},
    };
    // Matches a written key such as "[11]072": a section of one or two digits, then a key that
    // starts with a digit.
    const std::regex written(R"(\[(\d{1,2})\](\d[0-9A-Za-z_]*))");
    // Matches any identifier followed by a decimal literal in parentheses. Only names in the
    // getters table count, and calls whose argument is a variable or an expression are not seen.
    const std::regex byGetter(R"(\b(\w+)\((\d+)\))");
    // Matches only two string literals separated by a comma and exactly one blank.
    const std::regex byPair(R"re(\b(?:GetText|FindText|TryGetText)\("(\d+)", "([0-9A-Za-z_]+)")re");
    std::map<Key, std::string> named;
    const fs::path sources = test_paths::SourceDir();
    // Walks src under the source folder, reading only .cpp and .h files.
    for (const auto& entry : fs::recursive_directory_iterator(sources / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = readFile(entry.path());
        const std::string where = fs::relative(entry.path(), sources).string();
        // emplace keeps the first file found for a key, so a failure names the first file the
        // directory walk reached.
        for (std::sregex_iterator m(text.begin(), text.end(), written), end; m != end; ++m)
            named.emplace(Key{(*m)[1], (*m)[2]}, where);
        for (std::sregex_iterator m(text.begin(), text.end(), byPair), end; m != end; ++m)
            named.emplace(Key{(*m)[1], (*m)[2]}, where);
        for (std::sregex_iterator m(text.begin(), text.end(), byGetter), end; m != end; ++m)
            for (const auto& g : getters)
                if ((*m)[1] == g.name) named.emplace(Key{g.section, keyOf(std::stoul((*m)[2]), g.format)}, where);
    }
    return named;
}

TEST(EnglishTexts, EveryTextTheProgramNamesIsInTheEnglishFile) {
    const auto english = languageFile("English.lng");
    const auto named = textsNamedBySources();
    // Guards against a wrong source path or patterns that match nothing, which would let the next
    // check pass without testing a key.
    ASSERT_FALSE(named.empty());
    for (const auto& [key, where] : named)
        EXPECT_TRUE(english.count(key)) << "[" << key.first << "]" << key.second << " named in " << where
                                        << " has no English text";
}

// languageFile counts a key written twice and keeps its first text, so the count must be zero.
TEST(EnglishTexts, TheFileHasItsOwnDataAndNoKeyTwice) {
    int duplicates = 0;
    const auto english = languageFile("English.lng", &duplicates);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(english.at({"0", "0"}), "2");
    EXPECT_EQ(english.at({"0", "2"}), "English");
    EXPECT_EQ(english.at({"11", "072"}), "Application has already been started!");
    // Every live parameter has both names, every unit a name.
    for (unsigned id = 1; id <= 34; ++id) {
        // Ids 1 to 34 give keys such as "00500" and "00501" for id 5, the same keys ParameterName
        // and ParameterShortName build.
        EXPECT_TRUE(english.count({"8", keyOf(id, "%03u00")})) << id;
        EXPECT_TRUE(english.count({"8", keyOf(id, "%03u01")})) << id;
    }
    // Unit keys in [7] are plain decimals, "1" to "28", as UnitText's "%u" builds them.
    for (unsigned unit = 1; unit <= 28; ++unit) EXPECT_TRUE(english.count({"7", std::to_string(unit)})) << unit;
}

TEST(EnglishTexts, ValueListsHaveNoGapsBeforeTheirEnd) {
    // An empty or missing item ends a value list, so a list's items run
    // without a gap from its first item on.
    const auto english = languageFile("English.lng");
    // A key such as "00910_0" goes to list "009_0" as item 0.
    std::map<std::string, std::set<int>> lists;  // "sssvv" setting and variant -> items
    // Three digits of setting, two of item, then '_' and one variant digit.
    const std::regex item(R"((\d{3})(\d{2})_(\d))");
    for (const auto& [key, text] : english) {
        std::smatch m;
        // Only keys of section [9] that match the item pattern are value-list items; other keys of
        // [9] are skipped.
        if (key.first != "9" || !std::regex_match(key.second, m, item)) continue;
        EXPECT_FALSE(text.empty()) << "[9]" << key.second;
        // Items are numbered from 10, so subtracting 10 makes "10" item 0.
        lists[m[1].str() + "_" + m[3].str()].insert(std::stoi(m[2]) - 10);
    }
    for (const auto& [list, items] : lists) {
        ASSERT_FALSE(items.empty());
        // A set without gaps spans max - min + 1 items. For {0, 1, 3}, 3 - 0 + 1 = 4 differs from
        // the size 3. The first item need not be 0.
        EXPECT_EQ(*items.rbegin() - *items.begin() + 1, int(items.size())) << list << " has a gap";
    }
}

}  // namespace
