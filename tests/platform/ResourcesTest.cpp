/*
 * Tests the built-in resource lookup and the ZIP reader built on it. Raw resources are found both
 * by numeric id and by name, and both lookups must point at the same stored bytes. Language files
 * are fetched through FindZipResource, which yields the first member of an archive resource; each
 * must start with the UTF-16LE byte-order mark. FirstZipMember must yield nothing for input that
 * is not a complete archive.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ResourceArchive.h"
#include "platform/Resources.h"

using platform::FindResource;

TEST(Resources, MakerTablesAreFoundByIdAndNameWithTheirSizes) {
    struct Case {
        long id;
        const char* name;
        std::size_t size;
    } cases[] = {{20001, "KeyTranslator", 256}, {20002, "IxenProgKey1", 3072}};
    for (const auto& c : cases) {
        auto byId = FindResource(c.id);
        auto byName = FindResource(c.name);
        ASSERT_TRUE(byId && byName) << c.name;
        EXPECT_EQ(byId->size(), c.size);
        // Equal data pointers show that the id and the name reach one stored table, not two
        // copies.
        EXPECT_EQ(byId->data(), byName->data());
        // Placeholders: non-zero throughout, all 255 non-zero values in the first 255 bytes.
        for (std::size_t i = 0; i < byId->size(); ++i) EXPECT_NE((*byId)[i], 0) << c.name << " at " << i;
        // Together with the non-zero check, 255 distinct values in 255 bytes means those bytes
        // hold each of 1 to 255 exactly once.
        EXPECT_EQ(std::set<std::uint8_t>(byId->begin(), byId->begin() + 255).size(), 255u);
    }
    EXPECT_FALSE(FindResource(0));
    EXPECT_FALSE(FindResource(99999));
    EXPECT_FALSE(FindResource("NoSuchResource"));
}

TEST(ResourceArchive, LanguageFilesAreCarriedAsZipArchivesOfOneUtf16Member) {
    for (long id : {1L, 2L, 3L, 4L, 6L, 7L, 9L, 10L, 11L}) {
        const auto file = platform::FindZipResource(id);
        ASSERT_TRUE(file) << id;
        ASSERT_GE(file->size(), 2u) << id;
        EXPECT_EQ((*file)[0], 0xFF) << id;  // UTF-16LE byte-order mark
        EXPECT_EQ((*file)[1], 0xFE) << id;
    }
    const auto english = platform::FindZipResource("English.lng");
    ASSERT_TRUE(english);
    const char firstSection[] = {'[', 0, '0', 0, ']', 0};  // "[0]" in UTF-16LE
    EXPECT_NE(std::string(english->begin(), english->end()).find(std::string(firstSection, 6)), std::string::npos);
    EXPECT_FALSE(platform::FindZipResource(5));  // ids 5 and 8 have no language
}

TEST(ResourceArchive, BytesThatAreNoArchiveGiveNothing) {
    // These bytes are the ZIP local-header signature followed by far too few bytes for a full
    // header.
    const std::uint8_t notZip[] = {'P', 'K', 3, 4, 0, 0, 0};
    EXPECT_FALSE(platform::FirstZipMember(notZip));
    const auto key = platform::FindResource("KeyTranslator");
    ASSERT_TRUE(key);
    EXPECT_FALSE(platform::FirstZipMember(*key));
    auto english = platform::FindResource(2L);
    ASSERT_TRUE(english);
    // The archive is cut in half, so records it needs near its end are gone and reading must fail.
    std::vector<std::uint8_t> cut(english->begin(), english->begin() + english->size() / 2);
    EXPECT_FALSE(platform::FirstZipMember(cut));
}
