/*
 * Holds language texts as maps from section to key to text, loaded from line files, and answers
 * lookups in them. LoadLanguage fills the maps from the chosen language and then from English,
 * with the chosen language's texts winning. A lookup through FindText adds an empty entry for each
 * unknown key and records it in asked_, which KeysAskedButMissing reports. Each typed getter uses
 * a fixed section and builds its key by formatting a number. The lines come from a source
 * function, which by default is the carried archive.
 */
#include "shell/ModulJezyka.h"

#include <cstdio>

#include "platform/ResourceArchive.h"
#include "shell/ComponentTagKey.h"
#include "util/LanguageFile.h"
#include "util/TextLines.h"

TModulJezyka::TModulJezyka() : TModulJezyka(CarriedLanguageFile) {}

TModulJezyka::TModulJezyka(LanguageSource source) : source_(std::move(source)) {}

std::optional<std::vector<std::string>> CarriedLanguageFile(int languageId) {
    // The archive entry is looked up by the language id. A missing entry gives nothing, so
    // LoadLanguage skips that pass.
    const auto file = platform::FindZipResource(long(languageId));
    if (!file) return std::nullopt;
    return util::DecodeTextLines(*file);
}

std::string TModulJezyka::MissingText(const std::string& section, const std::string& key) {
    return "[" + section + "] -" + key;
}

std::string TModulJezyka::FindText(const std::string& section, const std::string& key) {
    // Both operator[] and try_emplace insert, so an unknown section or key is created empty. Later
    // lookups then find the empty text and do not record the key again.
    auto& keys = Texts_[section];
    const auto [it, added] = keys.try_emplace(key);  // a text not found stays behind, empty
    // A key is recorded only when it is added here, so a key whose loaded text is empty never
    // appears in asked_.
    if (added) asked_[section][key];
    return it->second;
}

std::vector<std::pair<std::string, std::string>> TModulJezyka::KeysAskedButMissing() const {
    std::vector<std::pair<std::string, std::string>> missing;
    for (const auto& [section, keys] : asked_)
        for (const auto& entry : keys) missing.emplace_back(section, entry.first);
    return missing;
}

// Unlike FindText, this creates nothing, so it can tell an absent key from an empty text.
bool TModulJezyka::TryGetText(const std::string& section, const std::string& key, std::string& text) const {
    const auto s = Texts_.find(section);
    if (s == Texts_.end()) return false;
    const auto k = s->second.find(key);
    if (k == s->second.end()) return false;
    text = k->second;
    return true;
}

std::string TModulJezyka::GetText(const std::string& section, const std::string& key, bool allowEmpty) {
    std::string text = FindText(section, key);
    // An empty text, whether missing or loaded empty, becomes a placeholder unless allowEmpty is
    // set: section 11 with key 007 gives "[11] -007".
    if (text.empty() && !allowEmpty) return MissingText(section, key);
    return text;
}

std::string TModulJezyka::TextByTag(std::int32_t tag) {
    const TTagKey at = DecodeComponentTag(tag);
    return GetText(at.Section(), at.Key());
}

std::string TModulJezyka::numbered(const char* section, const char* format, unsigned number) {
    char key[32];
    // FormText(12) formats its key with "%04u00" as "001200", and FormHintText(12) gives "001201".
    std::snprintf(key, sizeof key, format, number);
    return GetText(section, key);
}

std::string TModulJezyka::WorkModeText(int mode) { return GetText("1", std::to_string(mode)); }
std::string TModulJezyka::IgnitionText(int state) { return GetText("2", std::to_string(state)); }
std::string TModulJezyka::ConnectionStateText(int state) { return GetText("3", std::to_string(state)); }
std::string TModulJezyka::MenuText(int number) { return GetText("5", std::to_string(number)); }
// A positive tag is a menu number in section 5; zero and negative tags go through the
// component-tag decoding.
std::string TModulJezyka::MenuItemText(std::int32_t tag) { return tag > 0 ? MenuText(tag) : TextByTag(tag); }
std::string TModulJezyka::FormText(unsigned number) { return numbered("6", "%04u00", number); }
std::string TModulJezyka::FormHintText(unsigned number) { return numbered("6", "%04u01", number); }
std::string TModulJezyka::UnitText(int unitCode) { return GetText("7", std::to_string(unitCode)); }
std::string TModulJezyka::ParameterName(unsigned parameterId) { return numbered("8", "%03u00", parameterId); }
std::string TModulJezyka::ParameterShortName(unsigned parameterId) { return numbered("8", "%03u01", parameterId); }
std::string TModulJezyka::GeneralText(unsigned number) { return numbered("10", "%03u", number); }
std::string TModulJezyka::MessageText(unsigned number) { return numbered("11", "%03u", number); }
std::string TModulJezyka::ChangeKindText(int kind) { return GetText("12", std::to_string(kind)); }
std::string TModulJezyka::ErrorGroupText(int group) { return GetText("13", std::to_string(group)); }
std::string TModulJezyka::ErrorText(int error) { return GetText("14", std::to_string(error)); }
std::string TModulJezyka::WaitStateText(int state) { return GetText("15", std::to_string(state)); }
std::string TModulJezyka::ObdPidText(const std::string& modeAndPid) { return GetText("16", modeAndPid); }
std::string TModulJezyka::FaultText(int fault) { return GetText("18", std::to_string(fault)); }
std::string TModulJezyka::ChartAxisText(int number) { return GetText("19", std::to_string(number)); }
std::string TModulJezyka::EventText(int event) { return GetText("20", std::to_string(event)); }

std::string TModulJezyka::SettingText(unsigned settingId, unsigned item) {
    char key[32];
    // The item is offset by 10 before formatting: setting 7 with item 2 gives the key "00712_0".
    std::snprintf(key, sizeof key, "%03u%u_0", settingId, item + 10);
    return GetText("9", key);
}

std::string TModulJezyka::SettingCaptionKey(unsigned textId) {
    char key[16];
    // The key is the text id times 100 in at least five digits: 42 gives "04200".
    std::snprintf(key, sizeof key, "%05u", 100 * textId);
    return key;
}

bool TModulJezyka::LoadLanguageResource(int languageId, std::vector<std::string>* list) const {
    // A null list fails without touching anything. Otherwise the list is cleared first, so a
    // failed load leaves it empty.
    if (!list) return false;
    list->clear();
    auto lines = source_ ? source_(languageId) : std::nullopt;
    if (!lines) return false;
    *list = std::move(*lines);
    return true;
}

bool TModulJezyka::LoadLanguage(int languageId) {
    std::vector<int> passes{languageId};
    // English is a second pass only for other languages, so a language without a file still loads
    // English.
    if (languageId != ljEnglish) passes.push_back(ljEnglish);
    bool stored = false;
    std::string section;  // carries from one pass to the next, as the files are read back to back
    std::vector<std::string> lines;
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        if (!LoadLanguageResource(passes[pass], &lines)) continue;
        for (const auto& raw : lines) {
            util::LanguageLine line = util::ParseLanguageLine(raw);
            if (line.kind == util::LanguageLine::Kind::Section) {
                section = std::move(line.section);
                continue;
            }
            if (line.kind != util::LanguageLine::Kind::Text) continue;
            if (!stored) {
                Texts_.clear();  // only a load that stores something replaces the texts
                asked_.clear();
                stored = true;
            }
            // Text lines that come before any section header go into the section with the empty
            // name.
            auto& keys = Texts_[section];
            // The first pass overwrites on duplicates, so within the chosen language the last line
            // for a key wins.
            if (pass == 0)
                keys[line.key] = std::move(line.text);
            else
                keys.try_emplace(line.key, std::move(line.text));  // English fills only what is missing
        }
    }
    // Returns false when no pass produced a text line; the earlier texts and the asked list are
    // then kept.
    return stored;
}
