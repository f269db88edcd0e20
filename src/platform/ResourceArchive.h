#pragma once
// Resources carried as ZIP archives of one member (the language files and the
// data tables): the member's bytes, inflated.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace platform {

// The first member of a ZIP archive held in memory; nothing when the bytes
// are no readable archive or it has no member.
std::optional<std::vector<std::uint8_t>> FirstZipMember(ResourceBytes archive);

std::optional<std::vector<std::uint8_t>> FindZipResource(long id);
std::optional<std::vector<std::uint8_t>> FindZipResource(std::string_view name);

}  // namespace platform
