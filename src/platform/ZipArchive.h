#pragma once
// ZIP archives whose entries are all encrypted with WinZip AES-256 under one
// password (libzip). One object per save or load, as the settings and
// oscilloscope files use them. Failures return false and keep their cause in
// Error(); the password is never part of an error text.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/ByteBuffer.h"

struct zip;

namespace platform {

// Writes a new archive. Entries are added from buffers that must stay alive
// until Close(); Close() writes a temporary file and renames it over the
// target, so a failed save leaves an existing file as it was.
class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates the archive at path (replacing a file of that name on Close).
    bool Create(const std::string& path, const std::string& password);
    // Adds one deflated, encrypted entry stamped with modified.
    bool Add(const std::string& name, const void* data, std::size_t size, std::time_t modified);
    bool Close();
    const std::string& Error() const { return error_; }

private:
    bool fail(const std::string& what);
    zip* archive_ = nullptr;
    std::string password_;
    std::string error_;
};

// Reads entries of an archive. An entry is read only up to the bytes its
// reader asks for, whatever size the archive declares for it.
class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Open(const std::string& path, const std::string& password);
    bool Has(const std::string& name) const;

    enum class Read { ok, missing, unreadable, tooLong };
    // Up to limit bytes of the entry into out. tooLong when the entry holds
    // more than limit bytes (out then holds the first limit bytes); unreadable
    // when it cannot be decrypted or inflated (a wrong password among them).
    Read ReadEntry(const std::string& name, std::size_t limit, ByteBuffer& out);
    void Close();
    const std::string& Error() const { return error_; }

private:
    zip* archive_ = nullptr;
    std::string password_;
    std::string error_;
};

}  // namespace platform
