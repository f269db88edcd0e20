#pragma once
// The trouble-code description tables: "code; description" lines.
#include <map>
#include <string>
#include <string_view>

namespace model {

// Adds the lines of one table to the map: UTF-8 behind a byte-order mark,
// otherwise the 8-bit code page. Blanks around key and description are cut,
// later ";" stay in the description, lines without ";" or without a key are
// skipped, and a later line of the same code replaces an earlier one.
void ReadTroubleCodeTable(std::string_view text, std::map<std::string, std::string>& table);

}  // namespace model
