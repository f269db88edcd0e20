#pragma once
// Resources compiled into the program from resources/ (see resources.list):
// found by numeric id or by name, as the program's RCDATA resources are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

using ResourceBytes = std::span<const std::uint8_t>;

// The bytes of the resource with this id; nothing when there is none (or id 0).
std::optional<ResourceBytes> FindResource(long id);
// The bytes of the resource with this name; nothing when there is none.
std::optional<ResourceBytes> FindResource(std::string_view name);

namespace detail {
struct ResourceRecord {
    long id;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
std::span<const ResourceRecord> resourceTable();
}  // namespace detail

}  // namespace platform
