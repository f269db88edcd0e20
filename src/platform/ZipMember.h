#pragma once
// Reads one member of a ZIP archive held in memory (a resource, a received
// block). Every size comes from the archive itself, so a damaged or hostile
// archive gives nothing rather than a read past its bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The member's bytes, or nothing when the archive cannot be read, has no such
// member, the member is encrypted, or it is larger than maxSize.
std::optional<std::vector<std::uint8_t>> ExtractZipMember(std::span<const std::uint8_t> archive,
                                                          std::string_view member,
                                                          std::size_t maxSize = 64u << 20);

}  // namespace platform
