/*
 * Opens an archive held in memory through a libzip buffer source, looks the member up by name, and
 * refuses it when it is encrypted or declares more than maxSize bytes. It then reads exactly the
 * declared size and makes sure nothing follows. Every failure gives nothing rather than part of
 * the bytes.
 */
#include "platform/ZipMember.h"

#include <memory>
#include <string>

#include <zip.h>

namespace platform {

namespace {
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
}  // namespace

std::optional<std::vector<std::uint8_t>> ExtractZipMember(std::span<const std::uint8_t> archive,
                                                          std::string_view member, std::size_t maxSize) {
    if (archive.empty()) return std::nullopt;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!zip) {
        // Open failed, so the archive did not take the source, and it is freed here; on success
        // the archive owns it and ArchiveCloser frees both.
        zip_source_free(source);
        return std::nullopt;
    }
    const std::string name(member);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) return std::nullopt;
    // The limit is checked against the declared size before any allocation, so a huge declared
    // size costs nothing.
    if (stat.size > maxSize) return std::nullopt;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(zip.get(), name.c_str(), 0));
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
        // A short read or an error before the declared size is reached means the member is shorter
        // than declared or damaged.
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    // The stored check value is tested once the whole member was read.
    char tail;
    // Anything other than 0 means bytes beyond the declared size or a failed check, and both
    // reject the member.
    if (zip_fread(file.get(), &tail, 1) != 0) return std::nullopt;
    return bytes;
}

}  // namespace platform
