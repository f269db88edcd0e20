#include <gtest/gtest.h>

#include <set>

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
        EXPECT_EQ(byId->data(), byName->data());
        // Placeholders: non-zero throughout, all 255 non-zero values in the first 255 bytes.
        for (std::size_t i = 0; i < byId->size(); ++i) EXPECT_NE((*byId)[i], 0) << c.name << " at " << i;
        EXPECT_EQ(std::set<std::uint8_t>(byId->begin(), byId->begin() + 255).size(), 255u);
    }
    EXPECT_FALSE(FindResource(0));
    EXPECT_FALSE(FindResource(99999));
    EXPECT_FALSE(FindResource("NoSuchResource"));
}
