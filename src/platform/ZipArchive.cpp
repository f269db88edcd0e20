#include "platform/ZipArchive.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <memory>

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

// WinZip AES: the key derivation's rounds, the password check and the
// authentication code (the first bytes of an HMAC-SHA1 over the encrypted data).
constexpr int kAesKeyRounds = 1000;
constexpr std::size_t kPasswordCheck = 2, kAuthenticationCode = 10;

// Key bytes of the WinZip AES strength of an entry (0: not AES); the salt has half as many.
std::size_t AesKeySize(zip_uint16_t method) {
    switch (method) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    case ZIP_EM_AES_256: return 32;
    default: return 0;
    }
}

// Checks the authentication code of an AES entry over its raw bytes (salt,
// password check, encrypted data, code). An empty text when it matches,
// otherwise why not.
std::string CheckAuthenticationCode(zip_t* archive, const zip_stat_t& stat, const std::string& password) {
    const std::size_t keySize = AesKeySize(stat.encryption_method), saltSize = keySize / 2;
    if (keySize == 0) return "not an AES entry";
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) || stat.comp_size < saltSize + kPasswordCheck + kAuthenticationCode)
        return "entry too short";
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> raw(zip_fopen_index(archive, stat.index, ZIP_FL_ENCRYPTED),
                                                         zip_fclose);
    if (!raw) return ArchiveError(archive);
    const auto readExactly = [&](std::uint8_t* to, std::size_t n) {
        return zip_fread(raw.get(), to, n) == zip_int64_t(n);
    };
    std::uint8_t head[16 + kPasswordCheck];
    if (!readExactly(head, saltSize + kPasswordCheck)) return "entry cut short";
    std::uint8_t keys[2 * 32 + kPasswordCheck];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), head, int(saltSize), kAesKeyRounds,
                               int(2 * keySize + kPasswordCheck), keys) != 1)
        return "key derivation failed";
    std::unique_ptr<EVP_MAC, void (*)(EVP_MAC*)> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, void (*)(EVP_MAC_CTX*)> mac(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr,
                                                             EVP_MAC_CTX_free);
    char sha1[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0), OSSL_PARAM_END};
    if (!mac || EVP_MAC_init(mac.get(), keys + keySize, keySize, params) != 1) return "no HMAC-SHA1";
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (zip_uint64_t left = stat.comp_size - saltSize - kPasswordCheck - kAuthenticationCode; left > 0;) {
        const std::size_t n = std::size_t(std::min<zip_uint64_t>(left, chunk.size()));
        if (!readExactly(chunk.data(), n)) return "entry cut short";
        EVP_MAC_update(mac.get(), chunk.data(), n);
        left -= n;
    }
    std::uint8_t stored[kAuthenticationCode], computed[EVP_MAX_MD_SIZE];
    std::size_t computedSize = 0;
    if (!readExactly(stored, sizeof stored) ||
        EVP_MAC_final(mac.get(), computed, &computedSize, sizeof computed) != 1 || computedSize < sizeof stored)
        return "entry cut short";
    return std::equal(stored, stored + sizeof stored, computed) ? std::string() : "authentication code does not match";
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
    // WinZip AES version 2 entries (as 7-Zip writes them) store a CRC of 0,
    // their authentication code stands for it. This libzip still compares
    // that 0 at the end of such an entry, and reports a code that does not
    // match with the same CRC error; so the code is checked here first, and
    // that CRC error at the end is then let through.
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool noCrc = zip_stat(archive_, name.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_CRC) &&
                       stat.crc == 0 && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                       AesKeySize(stat.encryption_method) > 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0;
    if (noCrc) {
        if (const std::string problem = CheckAuthenticationCode(archive_, stat, password_); !problem.empty()) {
            zip_fclose(file);
            error_ = name + ": " + problem;
            return Read::unreadable;
        }
    }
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
