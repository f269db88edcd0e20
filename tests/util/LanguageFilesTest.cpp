// The eight translated language files against English: each holds every
// English key, in its own words, and names itself in section [0].
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "LanguageFileTexts.h"

namespace {

using lang_test::Key;
using lang_test::languageFile;

struct Language {
    const char* file;
    const char* id;
    const char* version;
    const char* name;
};

const Language kLanguages[] = {
    {"Polish.lng", "1", "0.5", "Polish (Polski)"},
    {"Russian.lng", "3", "0.5", "Russian (P\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9)"},  // a Latin P
    {"Spanish.lng", "4", "0.3", "Espa\xC3\xB1ol"},
    {"Turkish.lng", "6", "0.1", "T\xC3\xBCrk\xC3\xA7" "e"},
    {"Serbian.lng", "7", "0.4", "Srpski"},
    {"Greek.lng", "9", "0.4", "Greek (\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)"},
    {"Hungarian.lng", "10", "0.3", "Hungarian (Magyar)"},
    {"Cesky.lng", "11", "0.5", "Czech(\xC4\x8C" "esky)"},
};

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
    "ISO 9141-2", "KWP2000 5 baud", "KWP2000 fast", "J1850 PWM", "J1850 VPW", "CAN 11 bit 500 kbit/s",
    "CAN 29 bit 500 kbit/s", "CAN 11 bit 250 kbit/s", "CAN 29 bit 250 kbit/s", "B1 -> B2", "B2 -> B1",
    "Gas", "Firmware", "Standard", "Model", "Bank", "Bank 1", "Bank 2", "Error", "No", "No.", "RPM", "RPM [x1000]",
    "OK", "E-mail", "Corr. 4", "Corr. 5", "Factor [%]", "Program", "VIN", "8PB-4LPG", "IXEN-OBD Scanner",
    "Test", "Intro", "Auto",
};

std::size_t Count(const std::string& text, char c) { return std::size_t(std::count(text.begin(), text.end(), c)); }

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

TEST(LanguageFiles, SectionZeroNamesTheLanguageItsIdAndVersion) {
    for (const Language& language : kLanguages) {
        const auto texts = languageFile(language.file);
        EXPECT_EQ(texts.at({"0", "0"}), language.id) << language.file;
        EXPECT_EQ(texts.at({"0", "1"}), language.version) << language.file;
        EXPECT_EQ(texts.at({"0", "2"}), language.name) << language.file;
    }
}

}  // namespace
