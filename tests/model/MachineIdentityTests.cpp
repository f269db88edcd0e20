/*
 * Checks the program-specific machine identity in two ways. One test hashes a fixed raw id with
 * ProgramMachineIdentityOf, a pure function. The other reads this system's own id through
 * ProgramMachineIdentity, which may be absent.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "model/MachineIdentity.h"

namespace {

// The result must be 32 uppercase hex characters, differ from the input, and contain no 00 or FF
// byte pair. Surrounding whitespace must not change it, one changed input character must change
// it, and whitespace-only input must give an empty id.
TEST(MachineIdentity, ProgramSpecificHashOfTheMachineId) {
    const std::string raw = "4c4c4544003a4b1080365ac04f5a3332";
    const std::string id = model::ProgramMachineIdentityOf(raw);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_NE(id, raw);
    for (char c : id) EXPECT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F')) << id;
    for (std::size_t i = 0; i < 32; i += 2) {
        const std::string pair = id.substr(i, 2);
        EXPECT_NE(pair, "00");
        EXPECT_NE(pair, "FF");
    }
    EXPECT_EQ(model::ProgramMachineIdentityOf(" " + raw + "\n"), id);
    EXPECT_NE(model::ProgramMachineIdentityOf("4c4c4544003a4b1080365ac04f5a3333"), id);
    EXPECT_EQ(model::ProgramMachineIdentityOf("  \n"), "");
}

TEST(MachineIdentity, ThisPcHasOne) {
    const std::string id = model::ProgramMachineIdentity();
    // A system without a readable id skips the test instead of failing. A second call must return
    // the same id.
    if (id.empty()) GTEST_SKIP() << "no machine id on this system";
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(model::ProgramMachineIdentity(), id);
}

}  // namespace
