#pragma once
// The make and model lists of the vehicle page: "number;text" lines carried
// as ZIP resources (a make's number on each of its models' lines).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TVehicleListItem {
    int number = 0;
    std::string text;
};

inline constexpr long kVehicleBrandsResource = 9000;
inline constexpr long kVehicleModelsResource = 9001;
inline constexpr const char* kVehicleBrandsEntry = "Vehicle_Brands.csv";
inline constexpr const char* kVehicleModelsEntry = "Vehicle_Models.csv";

// The items of the lines, trimmed, empty ones skipped; with a filter only
// those of that number. A line that does not parse ends the list there.
std::vector<TVehicleListItem> ParseVehicleList(std::string_view text, std::optional<int> filter);
// The same from the entry of a resource; empty when the resource is missing.
std::vector<TVehicleListItem> LoadVehicleCsv(long resourceId, const char* entryName, std::optional<int> filter);
