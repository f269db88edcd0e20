// The mail account as the options file holds it: no built-in value, what is
// missing named, nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/SevenZip.h"
#include "platform/MailAccount.h"
#include "platform/OptionsFile.h"

using namespace platform;

// For a file that was never written, all four required options are reported, in this fixed order.
TEST(MailAccount, WithoutOptionsThereIsNoAccountAndEveryMissingPartIsNamed) {
    test_common::ScratchDir dir;
    OptionsFile options(dir / "options.ini");
    const MailAccount account = ReadMailAccount(options);
    EXPECT_EQ(MissingMailOptions(account),
              (std::vector<std::string>{"MailHost", "MailUser", "MailPassword", "MailSupportAddress"}));
    // Reading wrote nothing: no default, least of all a secret, lands in the file.
    EXPECT_FALSE(std::filesystem::exists(options.Path()));
}

TEST(MailAccount, ASetAccountIsReadAsWrittenAndUnusableValuesAreNamed) {
    test_common::ScratchDir dir;
    OptionsFile options(dir / "options.ini");
    options.WriteText("MailHost", "smtp.maker.test");
    options.WriteText("MailUser", "reports@maker.test");
    options.WriteText("MailPassword", "pa55_word");
    options.WriteText("MailSupportAddress", "support@maker.test");
    MailAccount account = ReadMailAccount(options);
    EXPECT_TRUE(MissingMailOptions(account).empty());
    EXPECT_EQ(account.endpoint.host, "smtp.maker.test");
    // With only the required four written, the account takes port 587, plain SMTP off, no CA file
    // and a 60-second timeout.
    EXPECT_EQ(account.endpoint.port, 587);
    EXPECT_EQ(account.endpoint.user, "reports@maker.test");
    EXPECT_EQ(account.endpoint.password, "pa55_word");
    EXPECT_EQ(account.supportAddress, "support@maker.test");
    EXPECT_FALSE(account.endpoint.plainAllowed);
    EXPECT_EQ(account.endpoint.caFile, "");
    EXPECT_EQ(account.endpoint.timeoutSeconds, 60);

    // The optional options, once written, replace each of those results as written.
    options.WriteInteger("MailPort", 2525);
    options.WriteInteger("MailPlainSmtp", 1);
    options.WriteInteger("MailTimeout", 5);
    options.WriteText("MailCaFile", "/etc/workshop/ca.pem");
    account = ReadMailAccount(options);
    EXPECT_EQ(account.endpoint.port, 2525);
    EXPECT_TRUE(account.endpoint.plainAllowed);
    EXPECT_EQ(account.endpoint.timeoutSeconds, 5);
    EXPECT_EQ(account.endpoint.caFile, "/etc/workshop/ca.pem");

    // Each row spoils exactly one option: the text is written when it is non-null, otherwise the
    // integer, as with port 0, the out-of-range port 70000, and timeout 0.
    const struct {
        const char* option;
        const char* text;     // written as a text
        int number;           // written as an integer when no text
    } unusable[] = {
        {"MailHost", "smtp.maker.test/evil?x", 0},
        {"MailHost", "user@smtp.maker.test", 0},
        {"MailPort", nullptr, 0},
        {"MailPort", nullptr, 70000},
        {"MailUser", "reports", 0},
        {"MailSupportAddress", "support@maker.test\r\nBcc: x@y.z", 0},
        {"MailTimeout", nullptr, 0},
    };
    for (const auto& u : unusable) {
        // A separate file per row, emptied by DeleteAll at the end, so each row starts from the
        // four valid required options plus the one spoiled value.
        OptionsFile copy(dir / "copy.ini");
        for (const char* name : {"MailHost", "MailUser", "MailPassword", "MailSupportAddress"})
            copy.WriteText(name, options.ReadText(name).value());
        if (u.text) copy.WriteText(u.option, u.text);
        else copy.WriteInteger(u.option, u.number);
        // Only the spoiled option may be named, which shows that each check looks at its own
        // option alone.
        EXPECT_EQ(MissingMailOptions(ReadMailAccount(copy)), std::vector<std::string>{u.option}) << u.option;
        copy.DeleteAll();
    }
}

TEST(MailAccount, TheOptionsFileThatHoldsThePasswordIsTheUsersAlone) {
    test_common::ScratchDir dir;
    OptionsFile options(dir / "options.ini");
    options.WriteText("MailPassword", "pa55_word");
    // After the password is written, no group or other permission bit may be set on the file.
    const auto permissions = std::filesystem::status(options.Path()).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}
