// The encrypted ZIP layer, judged by 7-Zip in both directions.
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <numeric>

#include "common/SevenZip.h"

namespace {

using platform::ZipReader;
using platform::ZipWriter;
using test_common::ScratchDir;

// One password shared by every archive written or read in this file.
const std::string kPassword = "0123456789abcdefghijklmnopqrstuv";

// Deterministic pseudo-random bytes. The same size and seed always give the same content, so
// written and read data can be compared byte for byte.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    unsigned x = seed;
    for (auto& b : bytes) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 16);
    return bytes;
}

std::vector<std::uint8_t> AsVector(const platform::ByteBuffer& bytes) { return {bytes.begin(), bytes.end()}; }

// Writes every entry under kPassword with one fixed timestamp. Each step is asserted, so a failed
// write stops the calling test at once.
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    ZipWriter writer;
    ASSERT_TRUE(writer.Create(path, kPassword)) << writer.Error();
    for (const auto& [name, bytes] : entries) ASSERT_TRUE(writer.Add(name, bytes.data(), bytes.size(), 1700000000));
    ASSERT_TRUE(writer.Close()) << writer.Error();
}

// Our writer's archive is handed to 7-Zip. Its technical listing must show AES-256 for all three
// entries, the empty one included. No entry may be listed as unencrypted, and extraction must give
// the original bytes.
TEST(ZipArchive, SevenZipListsOurEntriesAsAes256AndExtractsThemByteForByte) {
    ScratchDir dir;
    const auto header = Pattern(100, 1);
    const auto set = Pattern(13952, 2);
    const std::vector<std::uint8_t> empty;
    WriteArchive(dir / "a.wSet", {{"header", header}, {"set", set}, {"rsp", empty}});

    std::string listing;
    ASSERT_EQ(test_common::SevenZip({"l", "-slt", "-p" + kPassword, dir / "a.wSet"}, &listing), 0) << listing;
    std::size_t aesEntries = 0;
    // Counts every occurrence of the method line. Advancing past each match keeps the same line
    // from being counted twice.
    for (std::size_t at = 0; (at = listing.find("Method = AES-256", at)) != std::string::npos; ++at) ++aesEntries;
    EXPECT_EQ(aesEntries, 3u) << listing;
    EXPECT_NE(listing.find("Encrypted = +"), std::string::npos);
    EXPECT_EQ(listing.find("Encrypted = -"), std::string::npos) << listing;

    EXPECT_EQ(test_common::SevenZipExtract(dir / "a.wSet", kPassword, "set", dir), set);
    EXPECT_EQ(test_common::SevenZipExtract(dir / "a.wSet", kPassword, "header", dir), header);
    std::string out;
    // Testing with a wrong password must make 7-Zip fail.
    EXPECT_NE(test_common::SevenZip({"t", "-pwrong-password", dir / "a.wSet"}, &out), 0) << out;
}

// The other direction: 7-Zip writes the archive and our reader must return both files unchanged.
TEST(ZipArchive, ArchivesThatSevenZipWritesWithAes256Load) {
    ScratchDir dir;
    const auto set = Pattern(4608, 3);
    const auto scope = Pattern(300000, 4);
    test_common::WriteFile(dir / "set", set);
    test_common::WriteFile(dir / "trs.trs", scope);
    test_common::SevenZipCreate(dir / "old.wScope", kPassword, {dir / "set", dir / "trs.trs"});

    ZipReader reader;
    ASSERT_TRUE(reader.Open(dir / "old.wScope", kPassword)) << reader.Error();
    platform::ByteBuffer bytes;
    EXPECT_EQ(reader.ReadEntry("set", 4608, bytes), ZipReader::Read::ok) << reader.Error();
    EXPECT_EQ(AsVector(bytes), set);
    // The second argument is the largest size the caller accepts. Here it is well above the 300000
    // bytes of the entry.
    EXPECT_EQ(reader.ReadEntry("trs.trs", 10485760, bytes), ZipReader::Read::ok);
    EXPECT_EQ(AsVector(bytes), scope);
}

// The large entry is more than five 524288-byte read chunks, so the chunk loop runs several times
// plus a 17-byte tail. The empty entry must read as ok with no bytes.
TEST(ZipArchive, ReadsEveryEntryWeWriteBack) {
    ScratchDir dir;
    const auto big = Pattern(5 * 524288 + 17, 5);  // several read chunks
    WriteArchive(dir / "b.zip", {{"scope", big}, {"rsp", {}}});
    ZipReader reader;
    ASSERT_TRUE(reader.Open(dir / "b.zip", kPassword));
    platform::ByteBuffer bytes;
    EXPECT_EQ(reader.ReadEntry("scope", big.size(), bytes), ZipReader::Read::ok);
    EXPECT_EQ(AsVector(bytes), big);
    EXPECT_EQ(reader.ReadEntry("rsp", 100, bytes), ZipReader::Read::ok);
    EXPECT_TRUE(bytes.empty());
}

TEST(ZipArchive, EntriesAreReadOnlyAsFarAsTheReaderAsks) {
    ScratchDir dir;
    // 32 MiB of zeros deflate to a few KB: the reader must stop at its limit.
    const std::vector<std::uint8_t> bomb(32u << 20, 0);
    WriteArchive(dir / "bomb.zip", {{"set", bomb}, {"header", Pattern(100, 6)}});
    ZipReader reader;
    ASSERT_TRUE(reader.Open(dir / "bomb.zip", kPassword));
    platform::ByteBuffer bytes;
    // The entry inflates to 32 MiB, but the reader stops at the 13952-byte limit. It returns
    // tooLong while keeping exactly the limit's bytes.
    EXPECT_EQ(reader.ReadEntry("set", 13952, bytes), ZipReader::Read::tooLong);
    EXPECT_EQ(bytes.size(), 13952u);
    // The buffer may not have grown much past the limit, so the reader never allocated for the
    // whole inflated size.
    EXPECT_LE(bytes.capacity(), 13952u + 65536u);
    // An entry exactly at the limit is not too long.
    EXPECT_EQ(reader.ReadEntry("header", 100, bytes), ZipReader::Read::ok);
    EXPECT_EQ(bytes.size(), 100u);
}

// Each open failure must leave a non-empty error text. Error texts must never contain the
// password.
TEST(ZipArchive, FailuresKeepTheirCauseAndNeverTheirPassword) {
    ScratchDir dir;
    WriteArchive(dir / "c.zip", {{"header", Pattern(100, 7)}});
    const auto whole = test_common::ReadFile(dir / "c.zip");
    // Half the file is kept, which cuts off the central directory at the end.
    test_common::WriteFile(dir / "truncated.zip", {whole.begin(), whole.begin() + whole.size() / 2});
    test_common::WriteFile(dir / "text.zip", {'n', 'o', ' ', 'z', 'i', 'p'});

    struct Case {
        const char* what;
        std::string path;
    } cannotOpen[] = {
        {"missing file", dir / "none.zip"},
        {"not a ZIP", dir / "text.zip"},
        {"truncated ZIP", dir / "truncated.zip"},
        {"a folder", dir.path().string()},
    };
    for (const Case& c : cannotOpen) {
        ZipReader reader;
        EXPECT_FALSE(reader.Open(c.path, kPassword)) << c.what;
        EXPECT_FALSE(reader.Error().empty()) << c.what;
    }

    ZipReader reader;
    // Open succeeds with a wrong password, so the password is only checked when an entry is read.
    // The read then fails as unreadable with an empty buffer. The error must not echo the
    // password, part of which is "wrong password".
    ASSERT_TRUE(reader.Open(dir / "c.zip", "a wrong password of 32 letters!!"));
    platform::ByteBuffer bytes;
    EXPECT_EQ(reader.ReadEntry("header", 100, bytes), ZipReader::Read::unreadable);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(reader.Error().find("wrong password"), std::string::npos);
    // An entry name the archive does not hold is missing, not unreadable.
    EXPECT_EQ(reader.ReadEntry("set", 100, bytes), ZipReader::Read::missing);

    ZipWriter writer;
    const auto header = Pattern(100, 9);
    // The && chain stops at the first failing step, whichever it is. The overall result must be
    // false, and whatever error was kept must not contain the password.
    EXPECT_FALSE(writer.Create(dir / "no-such-folder/x.zip", kPassword) &&
                 writer.Add("header", header.data(), header.size(), 0) && writer.Close());
    EXPECT_EQ(writer.Error().find(kPassword), std::string::npos);
}

// The first entry's data of an archive (after its local header) starts here.
std::size_t FirstEntryData(const std::vector<std::uint8_t>& archive) {
    const auto le16 = [&](std::size_t at) { return std::size_t(archive[at] | archive[at + 1] << 8); };
    // The local file header is 30 fixed bytes, followed by the name (length at offset 26) and the
    // extra field (length at offset 28), both little-endian.
    return 30 + le16(26) + le16(28);
}

// ... and ends here, with its 10 bytes of authentication code.
std::size_t FirstEntryEnd(const std::vector<std::uint8_t>& archive) {
    const auto le32 = [&](std::size_t at) {
        return std::size_t(archive[at] | archive[at + 1] << 8 | archive[at + 2] << 16 |
                           std::uint32_t(archive[at + 3]) << 24);
    };
    // The compressed size at offset 18 of the local header covers the whole encrypted payload, so
    // data start plus that size is where the entry ends.
    return FirstEntryData(archive) + le32(18);
}

TEST(ZipArchive, AnEntryWithOneFlippedByteInItsDataOrItsAuthenticationCodeIsUnreadable) {
    // Our entries are deflated and carry no CRC; with a flip in the code alone
    // the data still decrypts and inflates to the right bytes.
    ScratchDir dir;
    const auto set = Pattern(20000, 10);
    WriteArchive(dir / "e.zip", {{"set", set}});
    const auto whole = test_common::ReadFile(dir / "e.zip");
    // One flip halfway through the encrypted payload and one in the last byte of the
    // authentication code. Either one alone must make the entry unreadable.
    struct Case {
        const char* where;
        std::size_t at;
    } cases[] = {{"encrypted data", (FirstEntryData(whole) + FirstEntryEnd(whole)) / 2},
                 {"authentication code", FirstEntryEnd(whole) - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto bytes = whole;
        // Flips one bit of one byte in a fresh copy of the archive, so each case sees only its own
        // damage.
        bytes[c.at] ^= 0x40;
        test_common::WriteFile(dir / "damaged.zip", bytes);
        ZipReader reader;
        ASSERT_TRUE(reader.Open(dir / "damaged.zip", kPassword));
        platform::ByteBuffer out;
        EXPECT_EQ(reader.ReadEntry("set", set.size(), out), ZipReader::Read::unreadable);
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(reader.Error().empty());
    }
}

TEST(ZipArchive, AnEntryThatSevenZipWroteReadsOnlyWhileItsAuthenticationCodeMatches) {
    // 7-Zip's AES entries carry no CRC; only their authentication code shows
    // damage. Bytes that do not compress are stored, so one flipped byte
    // reads as a wrong byte; deflated bytes may still inflate.
    std::vector<std::uint8_t> compressible(13952);
    // Runs of byte 100 broken by i % 7 values compress well, so 7-Zip deflates this entry. The
    // Pattern bytes do not compress and are stored.
    for (std::size_t i = 0; i < compressible.size(); ++i) compressible[i] = std::uint8_t(i % 29 < 20 ? 100 : i % 7);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"stored", Pattern(13952, 11)}, {"deflated", compressible}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        test_common::WriteFile(dir / "set", c.bytes);
        test_common::SevenZipCreate(dir / "7z.wSet", kPassword, {dir / "set"});
        ZipReader reader;
        platform::ByteBuffer read;
        ASSERT_TRUE(reader.Open(dir / "7z.wSet", kPassword));
        EXPECT_EQ(reader.ReadEntry("set", c.bytes.size(), read), ZipReader::Read::ok) << reader.Error();
        EXPECT_EQ(AsVector(read), c.bytes);

        const auto archive = test_common::ReadFile(dir / "7z.wSet");
        constexpr std::size_t kAesHeader = 16 + 2;  // salt and password check
        const std::size_t code = FirstEntryEnd(archive) - 1;
        // The data flip lands 100 bytes past the salt and password check, inside the encrypted
        // payload. The other flip hits the code's last byte.
        for (const std::size_t at : {FirstEntryData(archive) + kAesHeader + 100, code}) {
            SCOPED_TRACE(at == code ? "authentication code" : "encrypted data");
            auto damaged = archive;
            damaged[at] ^= 0x20;
            test_common::WriteFile(dir / "damaged.wSet", damaged);
            std::string out;
            // 7-Zip itself must reject each damaged copy before our reader is required to reject
            // it too.
            ASSERT_NE(test_common::SevenZip({"t", "-p" + kPassword, dir / "damaged.wSet"}, &out), 0) << out;
            ASSERT_TRUE(reader.Open(dir / "damaged.wSet", kPassword));
            EXPECT_EQ(reader.ReadEntry("set", c.bytes.size(), read), ZipReader::Read::unreadable);
            EXPECT_TRUE(read.empty());
            EXPECT_FALSE(reader.Error().empty());
        }
    }
}

// Creating a writer over an existing archive must leave that file as it was until Close succeeds.
TEST(ZipArchive, AFailedSaveLeavesTheExistingFile) {
    ScratchDir dir;
    WriteArchive(dir / "d.zip", {{"header", Pattern(100, 8)}});
    const auto before = test_common::ReadFile(dir / "d.zip");
    {
        ZipWriter writer;
        ASSERT_TRUE(writer.Create(dir / "d.zip", kPassword));
        // Destroyed without Close: nothing is written.
    }
    EXPECT_EQ(test_common::ReadFile(dir / "d.zip"), before);
}

}  // namespace
