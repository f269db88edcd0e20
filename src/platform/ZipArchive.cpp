#include "platform/ZipArchive.h"

#include <zip.h>

#include <algorithm>

namespace platform {

namespace {

// zlib's own default: libzip's default of 9 costs about twice the time for a
// few per cent on recordings of live frames.
constexpr zip_uint32_t kDeflateLevel = 6;

std::string ArchiveError(zip_t* archive) {
    zip_error_t* e = zip_get_error(archive);
    std::string text = zip_error_strerror(e);
    zip_error_clear(archive);
    return text;
}

std::string OpenError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

ZipWriter::~ZipWriter() {
    if (archive_) zip_discard(archive_);
}

bool ZipWriter::fail(const std::string& what) {
    error_ = what + ": " + ArchiveError(archive_);
    return false;
}

bool ZipWriter::Create(const std::string& path, const std::string& password) {
    if (archive_) zip_discard(archive_);
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        error_ = path + ": " + OpenError(code);
        return false;
    }
    password_ = password;
    return true;
}

bool ZipWriter::Add(const std::string& name, const void* data, std::size_t size, std::time_t modified) {
    if (!archive_) return error_ = "no archive", false;
    zip_source_t* source = zip_source_buffer(archive_, data, size, 0);
    if (!source) return fail(name);
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail(name);
    }
    const auto i = zip_uint64_t(index);
    if (zip_set_file_compression(archive_, i, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_encryption(archive_, i, ZIP_EM_AES_256, password_.c_str()) != 0 ||
        zip_file_set_mtime(archive_, i, modified, 0) != 0)
        return fail(name);
    return true;
}

bool ZipWriter::Close() {
    if (!archive_) return error_ = "no archive", false;
    if (zip_close(archive_) != 0) {
        fail("write");
        zip_discard(archive_);
        archive_ = nullptr;
        return false;
    }
    archive_ = nullptr;
    return true;
}

ZipReader::~ZipReader() { Close(); }

void ZipReader::Close() {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
}

bool ZipReader::Open(const std::string& path, const std::string& password) {
    Close();
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) {
        error_ = path + ": " + OpenError(code);
        return false;
    }
    password_ = password;
    return true;
}

bool ZipReader::Has(const std::string& name) const {
    return archive_ && zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

ZipReader::Read ZipReader::ReadEntry(const std::string& name, std::size_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!archive_ || !Has(name)) {
        error_ = name + ": no such entry";
        return Read::missing;
    }
    zip_file_t* file = zip_fopen_encrypted(archive_, name.c_str(), 0, password_.c_str());
    if (!file) {
        error_ = name + ": " + ArchiveError(archive_);
        return Read::unreadable;
    }
    // WinZip AES version 2 entries (as 7-Zip writes them) store no CRC, their
    // authentication code stands for it; this libzip still compares the CRC
    // field (0) at the end of such an entry and reports a CRC error there.
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool noCrc = zip_stat(archive_, name.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_CRC) &&
                       stat.crc == 0 && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                       stat.encryption_method != ZIP_EM_NONE && (stat.valid & ZIP_STAT_SIZE);
    // Grows with what really arrives: a declared size is never trusted beyond
    // the caller's limit, but within it saves the copies of a growing buffer.
    constexpr std::size_t kChunk = 1024 * 1024;
    if (stat.valid & ZIP_STAT_SIZE) out.reserve(std::size_t(std::min<zip_uint64_t>(stat.size, limit) + 1));
    Read result = Read::ok;
    for (;;) {
        const std::size_t have = out.size();
        // One byte past the limit tells a longer entry from one that fits.
        const std::size_t want = std::min(kChunk, limit + 1 - have);
        out.resize(have + want);
        const zip_int64_t n = zip_fread(file, out.data() + have, want);
        if (n < 0 && noCrc && have == stat.size &&
            zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC) {
            out.resize(have);
            break;
        }
        if (n < 0) {
            error_ = name + ": " + zip_error_strerror(zip_file_get_error(file));
            out.clear();
            result = Read::unreadable;
            break;
        }
        out.resize(have + std::size_t(n));
        if (out.size() > limit) {
            out.resize(limit);
            error_ = name + ": longer than " + std::to_string(limit) + " bytes";
            result = Read::tooLong;
            break;
        }
        if (n == 0) break;
    }
    zip_fclose(file);
    return result;
}

}  // namespace platform
