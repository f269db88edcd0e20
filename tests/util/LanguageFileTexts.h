#pragma once
// The language files as the repository keeps them (UTF-8, resources/lang),
// read by the language file's own line rules, for the tests that hold them
// against each other and against the program.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "util/LanguageFile.h"
#include "harness/ProgramFolder.h"

namespace lang_test {

using Key = std::pair<std::string, std::string>;  // section, key

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Section -> key -> text of one file; a key written twice counts in duplicates and keeps its first text.
inline std::map<Key, std::string> languageFile(const std::string& name, int* duplicates = nullptr) {
    std::map<Key, std::string> texts;
    std::istringstream lines(readFile(std::filesystem::path(test_paths::SourceDir()) / "resources" / "lang" / name));
    std::string raw, section;
    while (std::getline(lines, raw)) {
        const auto line = util::ParseLanguageLine(raw);
        if (line.kind == util::LanguageLine::Kind::Section) section = line.section;
        if (line.kind != util::LanguageLine::Kind::Text) continue;
        if (!texts.emplace(Key{section, line.key}, line.text).second && duplicates) ++*duplicates;
    }
    return texts;
}

}  // namespace lang_test
