// The eight translated language files against English: each holds every
// English key, in its own words, with the values English names at that key,
// and names itself in section [0].
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LanguageFileTexts.h"
#include "ReviewedListItemWords.h"

namespace {

using lang_test::Key;
using lang_test::languageFile;
using Texts = std::map<Key, std::string>;

struct Language {
    const char* file;
    const char* id;
    const char* version;
    const char* name;
    const char* nozzle;  // the stem of the file's word for a gas injector's nozzle, in lower case
};

const Language kLanguages[] = {
    {"Polish.lng", "1", "0.5", "Polish (Polski)", "dysz"},
    {"Russian.lng", "3", "0.5", "Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)",  // a Latin P
     "\xD0\xB6\xD0\xB8\xD0\xBA\xD0\xBB\xD1\x91\xD1\x80"},  // жиклёр
    {"Spanish.lng", "4", "0.3", "Espa\xC3\xB1ol", "boquill"},
    {"Turkish.lng", "6", "0.1", "T\xC3\xBCrk\xC3\xA7" "e", "meme"},
    {"Serbian.lng", "7", "0.4", "Srpski", "dizn"},
    {"Greek.lng", "9", "0.4", "Greek (\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)",
     "\xCE\xB1\xCE\xBA\xCF\x81\xCE\xBF\xCF\x86"},  // ακροφ(ύσιο)
    {"Hungarian.lng", "10", "0.3", "Hungarian (Magyar)", "f\xC3\xBAv\xC3\xB3k"},  // fúvók(a)
    {"Cesky.lng", "11", "0.5", "Czech(\xC4\x8C" "esky)", "trys"},
};
static_assert(std::size(kLanguages) == lang_test::kTranslatedFiles, "a column of reviewed list words per file");

// Texts a translation may keep as English writes them: codes, units, protocol
// and product names, and the few words that are the same in some language
// (reviewed: "Gas" in Spanish and Serbian, "Firmware", "Standard", "Model", "Program",
// "Bank", "Error", "No", "RPM", "OK", "E-mail").
const std::set<std::string> kSameWords = {
    "%", "C", "V", "Hz", "Pa", "kPa", "bar", "psi", "Ohm", "g/s", "h", "l", "l/h", "km", "km/h", "mA", "mV", "min",
    "mm", "ms", "s", "s/div", "\xC2\xB5", "\xC2\xB0", "\xC2\xB0" "C", "\xC2\xB0" "F",
    "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "L1", "L2",
    "ADC11", "ADC15", "MAF", "MAP", "MAP [bar]", "OBD", "OBD - MAF", "OBD - MAP", "OBD firmware", "PID", "PRO",
    "LPG", "CNG", "Valvetronic", "Digital RGB", "MASTER/SLAVE", "Master", "Slave", "Lambda 1", "Lambda 2",
    "ISO 15765 CAN (11/500)", "ISO 15765 CAN (29/500)", "ISO 15765 CAN (11/250)", "ISO 15765 CAN (29/250)",
    "ISO 9141", "SAE J1850 PWM", "SAE J1850 VPW", "B1 -> B2", "B2 -> B1",
    "Gas", "Firmware", "Standard", "Model", "Bank", "Bank 1", "Bank 2", "Error", "No", "No.", "RPM", "RPM [x1000]",
    "OK", "E-mail", "Corr. 4", "Corr. 5", "Factor [%]", "Program", "VIN", "8PB-4LPG", "IXEN-OBD Scanner",
    "Test", "Intro", "Auto",
};

std::size_t Count(const std::string& text, char c) { return std::size_t(std::count(text.begin(), text.end(), c)); }

std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What in a text names a value, in its order: each number, and each name of a
// standard or bus of the OBD protocols (ISO 9141, ISO 14230 = KWP2000,
// ISO 15765 = CAN, SAE J1850 PWM and VPW). A decimal comma reads as English's
// point: each translated file's language writes the comma.
std::vector<std::string> Figures(const std::string& text) {
    static const std::regex figure(R"(\b(?:ISO|SAE|CAN|KWP|J1850|PWM|VPW)(?![A-Za-z])|\d+(?:[.,]\d+)?)");
    std::vector<std::string> figures;
    for (std::sregex_iterator m(text.begin(), text.end(), figure), end; m != end; ++m) {
        std::string found = m->str();
        std::replace(found.begin(), found.end(), ',', '.');
        figures.push_back(found);
    }
    return figures;
}

// A translation's figures held against English's. Hungarian writes the unit
// of engine speed as "1/min" where English writes "RPM": that 1 is the unit's.
std::vector<std::string> TranslatedFigures(const std::string& englishText, std::string text) {
    static const std::regex rpm(R"(\bRPM\b)");
    if (std::regex_search(englishText, rpm))
        for (auto at = text.find("1/min"); at != std::string::npos; at = text.find("1/min", at))
            text.erase(at, 1);
    return Figures(text);
}

// Value list items: setting, item + 10, variant.
bool IsListItem(const Key& key) {
    static const std::regex item(R"(\d{3}\d{2}_\d)");
    return key.first == "9" && std::regex_match(key.second, item);
}

TEST(LanguageFiles, EachHoldsEveryEnglishKeyInItsOwnWords) {
    int duplicates = 0;
    const auto english = languageFile("English.lng");
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file, &duplicates);
        EXPECT_EQ(duplicates, 0) << language.file;
        for (const auto& [key, englishText] : english) {
            if (key.first.empty() || key.first == "0") continue;  // comments before [0]; the file's own data
            const auto found = texts.find(key);
            if (found == texts.end()) {
                ADD_FAILURE() << language.file << " lacks [" << key.first << "]" << key.second;
                continue;
            }
            const std::string& text = found->second;
            const std::string where = std::string(language.file) + " [" + key.first + "]" + key.second;
            if (!englishText.empty()) {
                EXPECT_FALSE(text.empty()) << where;
            }
            if (!englishText.empty() && text == englishText) {
                EXPECT_TRUE(kSameWords.count(text)) << where << " is still English: " << text;
            }
            // Markers the program fills or reads stay as English writes them.
            EXPECT_EQ(Count(text, '%'), Count(englishText, '%')) << where;
            EXPECT_EQ(Count(text, '&'), Count(englishText, '&')) << where;
        }
        for (const auto& entry : texts)
            EXPECT_TRUE(english.count(entry.first))
                << language.file << " holds [" << entry.first.first << "]" << entry.first.second << ", unknown to English";
    }
}

TEST(LanguageFiles, FiguresTellAValueFromAnother) {
    struct Case {
        const char* english;
        const char* translated;
        bool same;
    };
    const Case cases[] = {
        {"ISO 15765 CAN (11/500)", "ISO 15765 CAN (11/500)", true},
        {"ISO 14230 fast", "ISO 14230 rychl\xC3\xBD", true},  // a word translated
        {"2.5 bar", "2,5 \xD0\xB1\xD0\xB0\xD1\x80", true},    // a decimal comma, the unit in Cyrillic
        {"B1 -> B2", "\u04111 -> \u04112", true},             // Б1 -> Б2: a bank's letter of the language
        {"RPM", "1/min", true},
        {"Automatic", "ISO 9141-2", false},
        {"Switched off", "Automatic", true},  // no figures: the words' check below tells these apart
        {"ISO 15765 CAN (11/500)", "CAN 11 bit 500 kbit/s", false},
        {"ISO 15765 CAN (11/250)", "ISO 15765 CAN (250/11)", false},
        {"SAE J1850 PWM", "J1850 PWM", false},
        {"ISO 14230 fast", "KWP2000 fast", false},
        {"B1 -> B2", "B2 -> B1", false},
        {"2.5 bar", "25 bar", false},
        {"Supply voltage below 10.0 V", "Napon ispod 10,5 V", false},
        {"Engine speed", "1/min", false},  // "1/min" is only the unit where English writes RPM
    };
    for (const Case& c : cases)
        EXPECT_EQ(Figures(c.english) == TranslatedFigures(c.english, c.translated), c.same)
            << c.english << " / " << c.translated;
}

TEST(LanguageFiles, EachTextNamesTheNumbersAndProtocolsOfEnglish) {
    const auto english = languageFile("English.lng");
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        for (const auto& [key, englishText] : english) {
            if (key.first.empty() || key.first == "0") continue;  // the file's own data differs by design
            const auto found = texts.find(key);
            if (found == texts.end()) continue;  // a lacking key fails above
            EXPECT_EQ(TranslatedFigures(englishText, found->second), Figures(englishText))
                << language.file << " [" << key.first << "]" << key.second << ": " << found->second
                << "\n  English: " << englishText;
        }
    }
}

TEST(LanguageFiles, ValueListsNameEachValueAsEnglishDoes) {
    // An item English writes alike in several lists reads alike in each file,
    // and items English tells apart stay apart, so no value reads as another.
    // "None" and "Standard" may agree with the gender of their setting's noun.
    const std::set<std::string> kGendered = {"None", "Standard"};
    const auto english = languageFile("English.lng");
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        std::map<std::string, std::pair<std::string, std::string>> byEnglish, byText;  // text -> other text, key
        for (const auto& [key, englishText] : english) {
            const auto found = texts.find(key);
            if (!IsListItem(key) || found == texts.end()) continue;
            const std::string& text = found->second;
            const std::string where = std::string(language.file) + " [9]" + key.second;
            const auto [asEnglish, firstEnglish] = byEnglish.try_emplace(englishText, text, key.second);
            if (!firstEnglish && asEnglish->second.first != text && !kGendered.count(englishText))
                ADD_FAILURE() << where << " " << text << " and [9]" << asEnglish->second.second << " "
                              << asEnglish->second.first << " both stand for " << englishText;
            const auto [asText, firstText] = byText.try_emplace(text, englishText, key.second);
            if (!firstText && asText->second.first != englishText)
                ADD_FAILURE() << where << " and [9]" << asText->second.second << " both read " << text << " for "
                              << englishText << " and " << asText->second.first;
        }
    }
}

// A value-list item that no number or protocol name tells from an item English writes otherwise: a swap of two
// of them keeps every figure where it was, so only words hold it. It is held by its reviewed words, or else by
// the keys English writes alike (a caption, a message or another list's item) that no reviewed row holds.
struct WordOnlyItem {
    Key key;
    const lang_test::ListItemWords* reviewed;  // null: held by its twins
    std::vector<Key> twins;
};

const lang_test::ListItemWords* ReviewedWords(const Key& key) {
    if (!IsListItem(key)) return nullptr;
    for (const lang_test::ListItemWords& row : lang_test::kReviewedListItemWords)
        if (key.second == row.key) return &row;
    return nullptr;
}

std::vector<WordOnlyItem> WordOnlyItems(const Texts& english) {
    std::map<Key, std::vector<std::string>> figures;  // each list item's
    for (const auto& [key, text] : english)
        if (IsListItem(key)) figures.emplace(key, Figures(text));
    std::vector<WordOnlyItem> items;
    for (const auto& entry : figures) {
        // Named apart: clang 14 lets no lambda capture a structured binding.
        const Key& key = entry.first;
        const std::vector<std::string>& itsFigures = entry.second;
        const std::string& text = english.at(key);
        const bool toldByFigures = std::none_of(figures.begin(), figures.end(), [&](const auto& other) {
            return other.second == itsFigures && english.at(other.first) != text;
        });
        if (toldByFigures) continue;
        WordOnlyItem item{key, ReviewedWords(key), {}};
        for (const auto& [other, otherText] : english)
            if (other != key && otherText == text && !other.first.empty() && other.first != "0" &&
                !ReviewedWords(other))
                item.twins.push_back(other);
        items.push_back(std::move(item));
    }
    return items;
}

// What lets a word-only item of one file (its column among the reviewed words) read as another value: a text
// other than its reviewed words, or other than the file's text at a key English writes alike; an item with
// neither has nothing that holds it.
std::vector<std::string> ItemFaults(const WordOnlyItem& item, const Texts& texts, std::size_t column) {
    const auto textAt = [&texts](const Key& key) {
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    };
    const std::string text = textAt(item.key);
    const std::string where = "[9]" + item.key.second + " " + text;
    if (item.reviewed) {
        if (text == item.reviewed->words[column]) return {};
        return {where + " where its reviewed words are " + item.reviewed->words[column]};
    }
    if (item.twins.empty()) return {where + " has no reviewed words, nor a key English writes alike"};
    std::vector<std::string> faults;
    for (const Key& twin : item.twins)
        if (textAt(twin) != text)
            faults.push_back(where + " unlike [" + twin.first + "]" + twin.second + " " + textAt(twin));
    return faults;
}

std::vector<std::string> WordOnlyItemFaults(const std::vector<WordOnlyItem>& items, const Texts& texts,
                                            std::size_t column) {
    std::vector<std::string> faults;
    for (const WordOnlyItem& item : items) {
        auto own = ItemFaults(item, texts, column);
        faults.insert(faults.end(), own.begin(), own.end());
    }
    return faults;
}

TEST(LanguageFiles, WordOnlyListItemsReadAsReviewedOrAsTheKeysEnglishWritesAlike) {
    // "Switched off" and "Automatic", or ISO 14230 "fast" and "slow", differ in words only: swapped, every
    // figure stays and each list still reads apart, while the window names one value for the other.
    const auto english = languageFile("English.lng");
    const auto items = WordOnlyItems(english);
    for (const lang_test::ListItemWords& row : lang_test::kReviewedListItemWords) {
        const auto item = std::find_if(items.begin(), items.end(), [&](auto& i) { return i.key.second == row.key; });
        EXPECT_NE(item, items.end()) << row.key << " is no word-only list item";
        EXPECT_EQ(english.at({"9", row.key}), row.english) << row.key;
    }
    for (std::size_t column = 0; column < std::size(kLanguages); ++column)
        for (const std::string& fault : WordOnlyItemFaults(items, languageFile(kLanguages[column].file), column))
            ADD_FAILURE() << kLanguages[column].file << " " << fault;
}

TEST(LanguageFiles, ASwapOfTwoWordOnlyListItemsIsSeen) {
    const auto english = languageFile("English.lng");
    const auto items = WordOnlyItems(english);
    // Setting 192's "Switched off" and "Automatic", and its ISO 14230 fast and slow, in every file.
    const std::pair<Key, Key> kSwaps[] = {
        {{"9", "19210_0"}, {"9", "19211_0"}},
        {{"9", "19216_0"}, {"9", "19217_0"}},
    };
    for (std::size_t column = 0; column < std::size(kLanguages); ++column) {
        auto texts = languageFile(kLanguages[column].file);
        for (const auto& [a, b] : kSwaps) {
            std::swap(texts.at(a), texts.at(b));
            EXPECT_FALSE(WordOnlyItemFaults(items, texts, column).empty())
                << kLanguages[column].file << " [9]" << a.second << " <-> [9]" << b.second;
            std::swap(texts.at(a), texts.at(b));
        }
        // And every other two word-only items the file writes apart: the swap shows in the check of one of the
        // two items it moved.
        for (auto a = items.begin(); a != items.end(); ++a)
            for (auto b = std::next(a); b != items.end(); ++b) {
                if (texts.at(a->key) == texts.at(b->key)) continue;
                std::swap(texts.at(a->key), texts.at(b->key));
                EXPECT_FALSE(ItemFaults(*a, texts, column).empty() && ItemFaults(*b, texts, column).empty())
                    << kLanguages[column].file << " [9]" << a->key.second << " <-> [9]" << b->key.second;
                std::swap(texts.at(a->key), texts.at(b->key));
            }
    }
}

TEST(LanguageFiles, AUnitInBracketsIsTheFilesOwnUnit) {
    // A caption's unit in brackets reads as the file's text for that unit in
    // [7], which the live values show, so a unit reads one way in a language.
    const auto english = languageFile("English.lng");
    std::map<std::string, std::string> unitKeys;  // English unit text -> its first key in [7]
    for (const auto& [key, text] : english)
        if (key.first == "7") unitKeys.try_emplace(text, key.second);
    const std::regex bracketed(R"(\[([^\]]+)\])");
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        for (const auto& [key, englishText] : english) {
            const auto found = texts.find(key);
            if (key.first == "7" || found == texts.end()) continue;
            for (std::sregex_iterator m(englishText.begin(), englishText.end(), bracketed), end; m != end; ++m) {
                const auto unit = unitKeys.find((*m)[1]);
                if (unit == unitKeys.end()) continue;
                const std::string own = "[" + texts.at({"7", unit->second}) + "]";
                EXPECT_NE(found->second.find(own), std::string::npos)
                    << language.file << " [" << key.first << "]" << key.second << ": " << found->second << " lacks "
                    << own << " of [7]" << unit->second;
            }
        }
    }
}

TEST(LanguageFiles, EachTextOnNozzlesCallsThemByTheFilesWord) {
    // The calibration's multiplier errors send the installer to change the
    // gas injectors' nozzles: a text that names the injectors instead sends
    // him to other parts.
    const auto english = languageFile("English.lng");
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        for (const auto& [key, englishText] : english) {
            const auto found = texts.find(key);
            if (AsciiLower(englishText).find("nozzle") == std::string::npos || found == texts.end()) continue;
            EXPECT_NE(AsciiLower(found->second).find(language.nozzle), std::string::npos)
                << language.file << " [" << key.first << "]" << key.second << ": " << found->second;
        }
    }
}

TEST(LanguageFiles, SectionZeroNamesTheLanguageItsIdAndVersion) {
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        EXPECT_EQ(texts.at({"0", "0"}), language.id) << language.file;
        EXPECT_EQ(texts.at({"0", "1"}), language.version) << language.file;
        EXPECT_EQ(texts.at({"0", "2"}), language.name) << language.file;
    }
}

}  // namespace
