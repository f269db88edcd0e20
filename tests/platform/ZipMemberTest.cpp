// ZIP members read from memory: the archives the build makes of text resources,
// archives 7-Zip writes, and damaged ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/Resources.h"
#include "platform/ZipMember.h"

namespace {

namespace fs = std::filesystem;
using platform::ExtractZipMember;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder with one text file, packed by 7-Zip with the given extra switches.
std::vector<std::uint8_t> SevenZip(const std::string& text, const std::string& switches) {
    const fs::path dir = fs::temp_directory_path() / ("zipmember-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "member.txt", std::ios::binary) << text;
    const std::string command = "cd '" + dir.string() + "' && 7z a -tzip -mm=Deflate " + switches +
                                " archive.zip member.txt >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::uint8_t> bytes = ReadFile(dir / "archive.zip");
    fs::remove_all(dir);
    return bytes;
}

TEST(ZipMember, TextResourcesArriveAsTheCommittedFiles) {
    struct Case {
        long id;
        const char* member;
    } cases[] = {{9997, "Dtc_eng.csv"}, {9998, "Dtc_pl.csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const auto archive = platform::FindResource(c.id);
        ASSERT_TRUE(archive);
        const auto member = ExtractZipMember(*archive, c.member);
        ASSERT_TRUE(member);
        EXPECT_EQ(*member, ReadFile(fs::path(HALVANE_SOURCE_DIR) / "resources" / c.member));
        EXPECT_LT(archive->size(), member->size());  // deflated, not stored
        EXPECT_FALSE(ExtractZipMember(*archive, "Other.csv"));
        EXPECT_FALSE(ExtractZipMember(*archive, c.member, member->size() - 1));
    }
}

TEST(ZipMember, ReadsWhat7ZipWritesAndRefusesEncryptedMembers) {
    const std::string text = "P0301; Cylinder 1: misfire detected\n";
    const auto plain = SevenZip(text, "");
    ASSERT_FALSE(plain.empty()) << "7z missing";
    const auto member = ExtractZipMember(plain, "member.txt");
    ASSERT_TRUE(member);
    EXPECT_EQ(std::string(member->begin(), member->end()), text);
    EXPECT_FALSE(ExtractZipMember(SevenZip(text, "-pSecret"), "member.txt"));
}

TEST(ZipMember, DamagedArchivesGiveNothing) {
    const auto archive = platform::FindResource(9997);
    ASSERT_TRUE(archive);
    std::vector<std::uint8_t> bytes(archive->begin(), archive->end());
    EXPECT_FALSE(ExtractZipMember({}, "Dtc_eng.csv"));
    // Cut short: the central directory is gone.
    EXPECT_FALSE(ExtractZipMember(std::span(bytes.data(), bytes.size() / 2), "Dtc_eng.csv"));
    // A flipped byte in the packed data fails the check value (or the inflation).
    std::vector<std::uint8_t> flipped = bytes;
    flipped[flipped.size() / 3] ^= 0x5A;
    EXPECT_FALSE(ExtractZipMember(flipped, "Dtc_eng.csv"));
}

}  // namespace
