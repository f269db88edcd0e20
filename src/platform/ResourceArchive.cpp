/*
 * Reads the members of ZIP archives held in memory through libzip. Each public function wraps the
 * bytes in a MemoryZip for the length of the call, which opens them read only and discards the
 * archive when it goes out of scope. Every read is bounded by a size limit checked against the
 * member's stat before any byte is inflated. The FindZipResource overloads chain a lookup of a
 * compiled-in resource into a read of its first member.
 */
#include "platform/ResourceArchive.h"

#include <zip.h>

#include <string>

namespace platform {

namespace {

// Largest member read from a resource: the program's own data, so a bound
// only against a damaged build.
constexpr zip_uint64_t kLargestMember = 64u << 20;

// An archive in memory, opened read only and discarded with the object.
class MemoryZip {
public:
    explicit MemoryZip(ResourceBytes archive) {
        zip_error_t error;
        zip_error_init(&error);
        // With freep 0 the source reads the caller's bytes in place and never frees them, so
        // archive must stay alive as long as the object.
        zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
        if (source) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            // After a failed open the source still belongs to us; after a successful one the
            // archive owns it.
            if (!zip_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~MemoryZip() {
        if (zip_) zip_discard(zip_);  // read only: nothing to write back
    }
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    zip_int64_t Count() const { return zip_ ? zip_get_num_entries(zip_, 0) : 0; }
    zip_int64_t Find(std::string_view name) const {
        // The view is copied to get a terminated string; a missing name gives -1, which Read turns
        // into nothing.
        return zip_ ? zip_name_locate(zip_, std::string(name).c_str(), 0) : -1;
    }
    const char* Name(zip_int64_t index) const { return zip_get_name(zip_, zip_uint64_t(index), 0); }
    // The member's bytes; nothing when it is larger than limit or cannot be read.
    std::optional<std::vector<std::uint8_t>> Read(zip_int64_t index, zip_uint64_t limit) const {
        zip_stat_t stat;
        // A name not found (negative index), a member of unknown size or one over the limit gives
        // nothing before any member is opened.
        if (!zip_ || index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || stat.size > limit)
            return std::nullopt;
        zip_file_t* member = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!member) return std::nullopt;
        std::optional<std::vector<std::uint8_t>> result;
        std::vector<std::uint8_t> bytes(stat.size);
        // A short read leaves result empty, so a partly read member is never returned.
        if (zip_fread(member, bytes.data(), bytes.size()) == zip_int64_t(bytes.size())) result = std::move(bytes);
        zip_fclose(member);
        return result;
    }

private:
    zip_t* zip_ = nullptr;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> FirstZipMember(ResourceBytes archive) {
    const MemoryZip zip(archive);
    return zip.Count() > 0 ? zip.Read(0, kLargestMember) : std::nullopt;
}

std::vector<ZipMember> ZipMembers(ResourceBytes archive, std::size_t maxSize) {
    const MemoryZip zip(archive);
    std::vector<ZipMember> members;
    for (zip_int64_t i = 0; i < zip.Count(); ++i) {
        const char* name = zip.Name(i);
        // A null name becomes an empty one, and a member that cannot be read keeps its place with
        // no bytes.
        ZipMember member{name ? name : "", {}};
        if (auto bytes = zip.Read(i, maxSize)) member.bytes = std::move(*bytes);
        members.push_back(std::move(member));
    }
    return members;
}

std::optional<std::vector<std::uint8_t>> ZipMemberNamed(ResourceBytes archive, std::string_view name,
                                                        std::size_t maxSize) {
    const MemoryZip zip(archive);
    return zip.Read(zip.Find(name), maxSize);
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
