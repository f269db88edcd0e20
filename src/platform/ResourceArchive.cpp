#include "platform/ResourceArchive.h"

#include <zip.h>

namespace platform {

namespace {

// Largest member read from a resource: the program's own data, so a bound
// only against a damaged build.
constexpr zip_uint64_t kLargestMember = 64u << 20;

}  // namespace

std::optional<std::vector<std::uint8_t>> FirstZipMember(ResourceBytes archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> result;
    zip_stat_t stat;
    if (zip_get_num_entries(zip, 0) > 0 && zip_stat_index(zip, 0, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size <= kLargestMember) {
        if (zip_file_t* member = zip_fopen_index(zip, 0, 0)) {
            std::vector<std::uint8_t> bytes(stat.size);
            if (zip_fread(member, bytes.data(), bytes.size()) == zip_int64_t(bytes.size())) result = std::move(bytes);
            zip_fclose(member);
        }
    }
    zip_discard(zip);  // read only: nothing to write back
    return result;
}

std::optional<std::vector<std::uint8_t>> FindZipResource(long id) {
    const auto bytes = FindResource(id);
    return bytes ? FirstZipMember(*bytes) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FindZipResource(std::string_view name) {
    const auto bytes = FindResource(name);
    return bytes ? FirstZipMember(*bytes) : std::nullopt;
}

}  // namespace platform
