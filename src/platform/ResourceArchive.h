#pragma once
// Resources carried as ZIP archives of one member (the language files and the
// data tables): the member's bytes, inflated.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace platform {

// The first member of a ZIP archive held in memory; nothing when the bytes
// are no readable archive or it has no member.
std::optional<std::vector<std::uint8_t>> FirstZipMember(ResourceBytes archive);

// Every member of a ZIP archive held in memory, in archive order, each read
// whole when it is at most maxSize bytes (a larger one keeps its name and
// no bytes); empty when the bytes are no readable archive.
struct ZipMember {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
std::vector<ZipMember> ZipMembers(ResourceBytes archive, std::size_t maxSize);
// The member of that name, read whole when it is at most maxSize bytes.
std::optional<std::vector<std::uint8_t>> ZipMemberNamed(ResourceBytes archive, std::string_view name,
                                                        std::size_t maxSize);

std::optional<std::vector<std::uint8_t>> FindZipResource(long id);
std::optional<std::vector<std::uint8_t>> FindZipResource(std::string_view name);

}  // namespace platform
