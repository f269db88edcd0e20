#include "platform/ZipArchive.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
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
constexpr std::size_t kPasswordCheck = 2, kAuthenticationCode = 10, kAesBlock = 16;
// Raw bytes are read, authenticated, deciphered and inflated in chunks of this
// many bytes (a multiple of the AES block: the counter runs on across chunks).
constexpr std::size_t kAesChunk = 16 * 1024;

// Key bytes of the WinZip AES strength of an entry (0: not AES); the salt has half as many.
std::size_t AesKeySize(zip_uint16_t method) {
    switch (method) {
    case ZIP_EM_AES_128: return 16;
    case ZIP_EM_AES_192: return 24;
    case ZIP_EM_AES_256: return 32;
    default: return 0;
    }
}

const EVP_CIPHER* AesEcb(std::size_t keySize) {
    return keySize == 16 ? EVP_aes_128_ecb() : keySize == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
}

// WinZip AES's counter mode: the counter is a little-endian number from 1 in
// the block's first 8 bytes (OpenSSL's CTR counts big-endian), so the key
// stream is enciphered here from the counters, many blocks per call.
class WinZipAesCounter {
public:
    bool Init(const EVP_CIPHER* cipher, const std::uint8_t* key) {
        ctx_.reset(EVP_CIPHER_CTX_new());
        return ctx_ && EVP_EncryptInit_ex(ctx_.get(), cipher, nullptr, key, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) == 1;
    }
    // Deciphers the next n bytes of the stream; n is a multiple of the block but for the last bytes.
    bool Apply(std::uint8_t* data, std::size_t n) {
        const std::size_t blocks = (n + kAesBlock - 1) / kAesBlock;
        for (std::size_t b = 0; b < blocks; ++b) {
            ++counter_;
            for (std::size_t i = 0; i < 8; ++i) counters_[b * kAesBlock + i] = std::uint8_t(counter_ >> (8 * i));
        }
        int length = 0;
        if (EVP_EncryptUpdate(ctx_.get(), stream_, &length, counters_, int(blocks * kAesBlock)) != 1) return false;
        for (std::size_t i = 0; i < n; ++i) data[i] ^= stream_[i];
        return true;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx_{nullptr, EVP_CIPHER_CTX_free};
    std::uint64_t counter_ = 0;
    std::uint8_t counters_[kAesChunk] = {}, stream_[kAesChunk];
};

// An AES entry (stored or deflated), read in one pass over its raw bytes:
// each chunk is authenticated, deciphered and inflated or copied straight
// into out, and the authentication code compared at the end. That code is
// the check for damage (WinZip AES version 2, as 7-Zip writes it, stores a
// CRC of 0); a CRC that is there is compared too. Read whole through libzip,
// the entry would be deciphered a block at a time without the processor's
// AES instructions, its code would not be compared at all where inflating
// ends before the data does, and a CRC of 0 would be computed only to fail.
ZipReader::Read ReadAesEntry(zip_t* archive, const zip_stat_t& stat, const std::string& password,
                             std::size_t limit, ByteBuffer& out, std::string& error) {
    using Read = ZipReader::Read;
    const auto fail = [&](const std::string& why) {
        out.clear();
        error = why;
        return Read::unreadable;
    };
    const std::size_t keySize = AesKeySize(stat.encryption_method), saltSize = keySize / 2;
    if (stat.comp_size < saltSize + kPasswordCheck + kAuthenticationCode) return fail("entry too short");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> raw(zip_fopen_index(archive, stat.index, ZIP_FL_ENCRYPTED),
                                                         zip_fclose);
    if (!raw) return fail(ArchiveError(archive));
    const auto readExactly = [&](std::uint8_t* to, std::size_t n) {
        return zip_fread(raw.get(), to, n) == zip_int64_t(n);
    };
    std::uint8_t head[16 + kPasswordCheck];
    if (!readExactly(head, saltSize + kPasswordCheck)) return fail("entry cut short");
    std::uint8_t keys[2 * 32 + kPasswordCheck];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), head, int(saltSize), kAesKeyRounds,
                               int(2 * keySize + kPasswordCheck), keys) != 1)
        return fail("key derivation failed");
    if (!std::equal(head + saltSize, head + saltSize + kPasswordCheck, keys + 2 * keySize)) {
        zip_error_t wrong;
        zip_error_init_with_code(&wrong, ZIP_ER_WRONGPASSWD);
        const std::string text = zip_error_strerror(&wrong);
        zip_error_fini(&wrong);
        return fail(text);
    }
    WinZipAesCounter cipher;
    if (!cipher.Init(AesEcb(keySize), keys)) return fail("no AES");
    std::unique_ptr<EVP_MAC, void (*)(EVP_MAC*)> hmac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, void (*)(EVP_MAC_CTX*)> mac(hmac ? EVP_MAC_CTX_new(hmac.get()) : nullptr,
                                                             EVP_MAC_CTX_free);
    char sha1[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0), OSSL_PARAM_END};
    if (!mac || EVP_MAC_init(mac.get(), keys + keySize, keySize, params) != 1) return fail("no HMAC-SHA1");

    const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
    z_stream z{};
    if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail("no inflater");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> inflater(deflated ? &z : nullptr, inflateEnd);
    // Grows with what really arrives: a declared size is never trusted beyond
    // the limit, but within it saves the copies of a growing buffer. One byte
    // past the limit tells a longer entry from one that fits.
    const std::size_t most = limit + 1;
    out.resize(std::size_t(std::min<zip_uint64_t>(stat.size, limit)) + 1);
    std::size_t have = 0;
    const auto room = [&] {
        if (have == out.size()) out.resize(std::min(most, 2 * out.size()));
        return out.size() - have;
    };
    bool ended = !deflated, over = false;
    std::uint8_t chunk[kAesChunk];
    for (zip_uint64_t left = stat.comp_size - saltSize - kPasswordCheck - kAuthenticationCode; left > 0;) {
        const std::size_t n = std::size_t(std::min<zip_uint64_t>(left, kAesChunk));
        left -= n;
        if (!readExactly(chunk, n)) return fail("entry cut short");
        if (EVP_MAC_update(mac.get(), chunk, n) != 1 || !cipher.Apply(chunk, n)) return fail("cannot decipher");
        // Past the deflated data or the limit, the rest is still read for the
        // authentication code at its end.
        if (!deflated) {
            for (std::size_t at = 0; at < n && !over;) {
                if (have == most) {
                    over = true;
                    break;
                }
                const std::size_t m = std::min(n - at, room());
                std::copy(chunk + at, chunk + at + m, out.data() + have);
                have += m;
                at += m;
            }
            continue;
        }
        z.next_in = chunk;
        z.avail_in = uInt(n);
        while (z.avail_in > 0 && !ended && !over) {
            if (have == most) {
                over = true;
                break;
            }
            z.next_out = out.data() + have;
            z.avail_out = uInt(std::min<std::size_t>(room(), UINT_MAX));
            const int result = inflate(&z, Z_NO_FLUSH);
            have = z.total_out;
            if (result == Z_STREAM_END) ended = true;
            else if (result != Z_OK) return fail("data damaged");
        }
    }
    std::uint8_t stored[kAuthenticationCode], computed[EVP_MAX_MD_SIZE];
    std::size_t computedSize = 0;
    if (!readExactly(stored, sizeof stored) ||
        EVP_MAC_final(mac.get(), computed, &computedSize, sizeof computed) != 1 || computedSize < sizeof stored)
        return fail("entry cut short");
    if (!std::equal(stored, stored + sizeof stored, computed)) return fail("authentication code does not match");
    if (over || have > limit) {
        out.resize(limit);
        error = "longer than " + std::to_string(limit) + " bytes";
        return Read::tooLong;
    }
    if (!ended) return fail("entry cut short");
    if (have != stat.size) return fail("size does not match the directory");
    if (stat.crc != 0 && crc32_z(0, out.data(), have) != stat.crc) return fail("CRC error");
    out.resize(have);
    return Read::ok;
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

ZipReader::Read ZipReader::ReadEntry(const std::string& name, std::size_t limit, ByteBuffer& out) {
    out.clear();
    if (!archive_ || !Has(name)) {
        error_ = name + ": no such entry";
        return Read::missing;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t kAesNeeds = ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE |
                                       ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_INDEX;
    if (zip_stat(archive_, name.c_str(), 0, &stat) == 0 && (stat.valid & kAesNeeds) == kAesNeeds &&
        AesKeySize(stat.encryption_method) > 0 &&
        (stat.comp_method == ZIP_CM_DEFLATE || stat.comp_method == ZIP_CM_STORE)) {
        const Read result = ReadAesEntry(archive_, stat, password_, limit, out, error_);
        if (result != Read::ok) error_ = name + ": " + error_;
        return result;
    }
    zip_file_t* file = zip_fopen_encrypted(archive_, name.c_str(), 0, password_.c_str());
    if (!file) {
        error_ = name + ": " + ArchiveError(archive_);
        return Read::unreadable;
    }
    constexpr std::size_t kChunk = 1024 * 1024;
    if (stat.valid & ZIP_STAT_SIZE) out.reserve(std::size_t(std::min<zip_uint64_t>(stat.size, limit) + 1));
    Read result = Read::ok;
    for (;;) {
        const std::size_t have = out.size();
        // One byte past the limit tells a longer entry from one that fits.
        const std::size_t want = std::min(kChunk, limit + 1 - have);
        out.resize(have + want);
        const zip_int64_t n = zip_fread(file, out.data() + have, want);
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
