/*
 * Finds resources by scanning the compiled-in table in order and returns a view of the first
 * matching record's bytes without copying them.
 */
#include "platform/Resources.h"

namespace platform {

namespace {
ResourceBytes bytesOf(const detail::ResourceRecord& r) {
    return {reinterpret_cast<const std::uint8_t*>(r.data), r.size};
}
}  // namespace

std::optional<ResourceBytes> FindResource(long id) {
    if (id == 0) return std::nullopt;
    for (const auto& r : detail::resourceTable())
        if (r.id == id) return bytesOf(r);
    return std::nullopt;
}

std::optional<ResourceBytes> FindResource(std::string_view name) {
    for (const auto& r : detail::resourceTable())
        if (r.data && name == r.name) return bytesOf(r);
    return std::nullopt;
}

}  // namespace platform
