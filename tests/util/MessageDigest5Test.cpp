/*
 * Checks TMessageDigest5 against known MD5 values and against the system md5sum tool, feeding the
 * data whole or in pieces of sizes around the 64-byte block. Each test builds a digest with
 * AddData or the data constructor and reads it with FinalDigest. The tests also fix two state
 * rules. FinalDigest writes nothing when no bytes were added or after Reset. After FinalDigest,
 * the next AddData begins a new message.
 */
#include "util/MessageDigest5.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Renders bytes as lowercase two-digit hex, the form of the expected digests and of md5sum output;
// buf holds two digits and the terminator.
std::string hex(const unsigned char* p, size_t n) {
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", p[i]);
        s += buf;
    }
    return s;
}

// Feeds msg in chunks of piece bytes with a shorter last chunk, e.g. 65 bytes in pieces of 64 go
// as 64 then 1; piece must be nonzero or the loop never advances.
std::string digestInPieces(const std::string& msg, size_t piece) {
    TMessageDigest5 md;
    for (size_t at = 0; at < msg.size(); at += piece)
        md.AddData(msg.data() + at, unsigned(std::min(piece, msg.size() - at)));
    unsigned char out[TMessageDigest5::HashSize];
    md.FinalDigest(out);
    return hex(out, sizeof out);
}

struct Rfc1321Case {
    std::string message;
    const char* digest;
};

// RFC 1321, appendix A.5 (the empty message aside: this class gives no digest for it).
const Rfc1321Case kRfc1321[] = {
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    // 55, 56 and 64 bytes: one, two and two final transforms.
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
};

TEST(MessageDigest5, Rfc1321SuiteWholeAndInPieces) {
    for (const auto& c : kRfc1321) {
        // Pieces of 1, 63, 64 and 65 put chunk edges before, on and after the 64-byte block
        // boundary; the message's own size adds it in one call.
        for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(65), c.message.size()}) {
            EXPECT_EQ(digestInPieces(c.message, piece), c.digest) << c.message.size() << " bytes, pieces of " << piece;
        }
    }
}

TEST(MessageDigest5, ConstructorWithDataDigestsAtOnce) {
    TMessageDigest5 md("abc", 3);
    unsigned char out[16];
    md.FinalDigest(out);
    EXPECT_EQ(hex(out, 16), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MessageDigest5, NoDigestWithoutData) {
    unsigned char out[16];
    // A fill pattern that no digest step writes, so the final loop shows whether FinalDigest
    // touched out at all.
    std::fill(std::begin(out), std::end(out), 0xA5);
    TMessageDigest5 md;
    md.FinalDigest(out);
    md.AddData("x", 0);
    md.FinalDigest(out);
    md.AddData("abc", 3);
    md.Reset();
    md.FinalDigest(out);
    for (unsigned char b : out) EXPECT_EQ(b, 0xA5);
}

TEST(MessageDigest5, StartsAfreshAfterFinalDigest) {
    TMessageDigest5 md("something else entirely", 23);
    unsigned char out[16];
    md.FinalDigest(out);
    md.AddData("message digest", 14);
    md.FinalDigest(out);
    EXPECT_EQ(hex(out, 16), "f96b697d7cb7938d525a2f31aaf161d0");
}

// Random files of awkward sizes against the system's md5sum.
TEST(MessageDigest5, MatchesMd5sumOnRandomFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("md5test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::mt19937 rng(12345);
    for (size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 1000u, 4096u, 131072u + 7u}) {
        std::vector<unsigned char> data(size);
        for (auto& b : data) b = static_cast<unsigned char>(rng());
        const auto file = dir / ("f" + std::to_string(size));
        // The temporary stream is flushed and closed at the end of this statement, before md5sum
        // reads the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(size));

        std::string cmd = "md5sum '" + file.string() + "'";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[256] = {};
        // md5sum prints the 32 hex digits first on its line, which is what the comparison below
        // takes.
        ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
        pclose(pipe);

        unsigned char out[16];
        TMessageDigest5 md;
        // Splitting at a third puts the seam at an unaligned offset, e.g. 65 bytes go as 21 then
        // 44.
        md.AddData(data.data(), unsigned(size / 3));
        md.AddData(data.data() + size / 3, unsigned(size - size / 3));
        md.FinalDigest(out);
        EXPECT_EQ(hex(out, 16), std::string(line, 32)) << size << " bytes";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
