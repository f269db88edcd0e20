/*
 * Parses the vehicle page's "number;text" lists and reads them from a ZIP member held in a program
 * resource. LoadVehicleCsv finds the resource, takes the named member up to a size limit and hands
 * its bytes to ParseVehicleList, which keeps the lines whose number passes the filter.
 */
#include "pages/VehicleLists.h"

#include <charconv>

#include "platform/ResourceArchive.h"

namespace {

// The lists are small; a larger entry is no list of ours.
constexpr std::size_t kMaxListBytes = 4 * 1024 * 1024;

std::string_view Trim(std::string_view s) {
    // A newline is no blank here, since ParseVehicleList splits on it first; '\r' is trimmed so
    // CRLF lines parse.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<TVehicleListItem> ParseVehicleList(std::string_view text, std::optional<int> filter) {
    std::vector<TVehicleListItem> items;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        const std::size_t separator = line.find(';');
        // A line with no ';' or with no whole number before it ends the whole list, not only that
        // line: "12;Fiat\nbad\n13;Ford" gives only item 12.
        if (separator == std::string_view::npos) break;
        const std::string_view digits = Trim(line.substr(0, separator));
        int number = 0;
        const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || at != digits.data() + digits.size() || digits.empty()) break;
        // The text is everything after the first ';', further semicolons and leading blanks
        // included; the line was already trimmed at its end.
        if (!filter || *filter == number) items.push_back({number, std::string(line.substr(separator + 1))});
    }
    return items;
}

std::vector<TVehicleListItem> LoadVehicleCsv(long resourceId, const char* entryName, std::optional<int> filter) {
    const auto archive = platform::FindResource(resourceId);
    if (!archive) return {};
    const auto entry = platform::ZipMemberNamed(*archive, entryName, kMaxListBytes);
    if (!entry) return {};
    return ParseVehicleList(std::string_view(reinterpret_cast<const char*>(entry->data()), entry->size()), filter);
}
