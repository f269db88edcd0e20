// The module's texts: which reply is which, the configuration and network
// list fields, the access-point command and when a reply read in pieces is whole.
#include <gtest/gtest.h>

#include <string>

#include "ports/ModuleReplies.h"

namespace {

using ports::ReplyKind;

// Copies every byte of s, embedded NULs included, so cases built as std::string(text, n) reach the
// parsers with exactly n bytes.
TByteString B(const std::string& s) { return TByteString(s.begin(), s.end()); }

// The cases pin the rules: a six-letter code, optionally followed by one NUL, names the reply.
// Fewer letters is Ignored, so "APOKK\0" still leaves five. A seventh byte that is not NUL makes
// the reply Unknown. A comma after TCCONF or APLIST marks a reply with fields.
TEST(ModuleReplies, EachReplyIsKnownByItsSixLettersAndLength) {
    const struct {
        std::string bytes;
        ReplyKind kind;
    } cases[] = {
        {"APOKKK", ReplyKind::Accepted},
        {std::string("APOKKK\0", 7), ReplyKind::Accepted},  // one trailing NUL does not count
        {"APOKKK\r", ReplyKind::Unknown},                    // a carriage return does
        {"ALCONN", ReplyKind::Accepted},
        {"CONREJ", ReplyKind::Refused},
        {"TCDISC", ReplyKind::Closed},
        {"NEWAPN", ReplyKind::Other},
        {"TCCONF", ReplyKind::Other},  // six bytes: no fields, nothing to parse
        {"APOKK", ReplyKind::Ignored},
        {std::string("APOKK\0", 6), ReplyKind::Ignored},
        {"", ReplyKind::Ignored},
        {"TCCONF,a", ReplyKind::Config},
        {"APLIST,n,1", ReplyKind::NetworkList},
        {"APOKKKK", ReplyKind::Unknown},
    };
    for (const auto& c : cases) {
        const TByteString b = B(c.bytes);
        EXPECT_EQ(c.kind, ports::ClassifyReply(b.data(), b.size())) << '"' << c.bytes << '"';
    }
}

// Unlike replies, a trailing NUL is not forgiven here: "IP\0" is three bytes and fails, and the
// match is case-sensitive.
TEST(ModuleReplies, AnnouncementIsExactlyTheTwoBytes) {
    for (const auto& [text, expected] : {std::pair<std::string, bool>{"IP", true}, {"IPX", false}, {"I", false},
                                         {"ip", false}, {std::string("IP\0", 3), false}}) {
        const TByteString b = B(text);
        EXPECT_EQ(expected, ports::IsAnnouncement(b.data(), b.size())) << text;
    }
}

TEST(ModuleReplies, ConfigurationFieldsFillTheRecordInOrder) {
    TIxenConnectConfig config;
    // Twenty-three characters plus a terminating NUL. After the six-letter code and its comma come
    // eight fields, and the test expects them to fill Text1, Text2, the three Key texts, Flag1,
    // Flag2 and Number in that order.
    const TByteString reply = B(std::string("TCCONF,a,b,c,d,e,1,0,42\0", 24));
    const ports::ConfigFields fields = ports::SplitConfigReply(reply.data(), reply.size());
    ASSERT_EQ(8u, fields.count);
    // True because the fields change the record; the repeat call below, with nothing new, returns
    // false.
    EXPECT_TRUE(ports::ApplyConfigFields(fields, config));
    EXPECT_EQ("a", config.Text1);
    EXPECT_EQ("b", config.Text2);
    EXPECT_EQ("c", config.Key.Text1);
    EXPECT_EQ("d", config.Key.Text2);
    EXPECT_EQ("e", config.Key.Text3);
    EXPECT_TRUE(config.Flag1);
    EXPECT_FALSE(config.Flag2);
    EXPECT_EQ(42, config.Number);
    // The same texts again change nothing that names the module.
    EXPECT_FALSE(ports::ApplyConfigFields(fields, config));
}

// Traces: in "yes,0,many,9" the flag text "yes" reads as false, "many" reads as 0, and "9" is a
// ninth field that is dropped. In ",,,,,,-3,," empty texts are applied as empty, while "-3" sets
// Flag1. A lone trailing comma yields zero fields.
TEST(ModuleReplies, ConfigurationEdges) {
    const struct {
        std::string reply;
        std::size_t count;
        std::string text1, text2;
        bool flag1;
        std::int32_t number;
    } cases[] = {
        // Missing fields keep their old values (the record starts as "old", "old2", flag on, 7).
        {"TCCONF,x", 1, "x", "old2", true, 7},
        {"TCCONF,x,y", 2, "x", "y", true, 7},
        // Text where a number belongs reads as 0; a ninth field is ignored.
        {"TCCONF,a,b,c,d,e,yes,0,many,9", 8, "a", "b", false, 0},
        {"TCCONF,,,,,,-3,,", 8, "", "", true, 0},
        {"TCCONF,", 0, "old", "old2", true, 7},
        {"TCCONFa,b", 2, "", "b", true, 7},  // byte 6 is the separator, whatever it is
    };
    for (const auto& c : cases) {
        // A fresh record with known old values each time, so a field the reply left out shows up
        // as unchanged.
        TIxenConnectConfig config;
        config.Text1 = "old";
        config.Text2 = "old2";
        config.Flag1 = true;
        config.Number = 7;
        const TByteString b = B(c.reply);
        const ports::ConfigFields fields = ports::SplitConfigReply(b.data(), b.size());
        EXPECT_EQ(c.count, fields.count) << c.reply;
        // The return value is not checked here; only the resulting record matters.
        ports::ApplyConfigFields(fields, config);
        EXPECT_EQ(c.text1, config.Text1) << c.reply;
        EXPECT_EQ(c.text2, config.Text2) << c.reply;
        EXPECT_EQ(c.flag1, config.Flag1) << c.reply;
        EXPECT_EQ(c.number, config.Number) << c.reply;
    }
}

// Fields pair as name then strength. A name with no strength after it is dropped, and non-numeric
// or empty strength text becomes NoValue. "APLIST," gives no pair, but "APLIST,," gives one: an
// empty name with an empty strength.
TEST(ModuleReplies, NetworkListPairsNamesWithStrengths) {
    const struct {
        std::string reply;
        TWLANList expected;
    } cases[] = {
        {"APLIST,net1,-60,net2,-75,net3", {{"net1", -60}, {"net2", -75}}},
        {std::string("APLIST,a,-1\0", 12), {{"a", -1}}},
        {"APLIST,a,strong", {{"a", TWLANItem::NoValue}}},
        {"APLIST,", {}},
        {"APLIST,,", {{"", TWLANItem::NoValue}}},
    };
    for (const auto& c : cases) {
        const TByteString b = B(c.reply);
        EXPECT_EQ(c.expected, ports::ParseNetworkList(b.data(), b.size())) << c.reply;
    }
}

// Both texts are always written, even empty, between commas. The keep-alive command reuses the six
// letters the module sends back as Accepted.
TEST(ModuleReplies, AccessPointCommandCarriesBothTextsBeforeTheCarriageReturn) {
    EXPECT_EQ(B("NEWAPN,a,b\r"), ports::AccessPointCommand("a", "b"));
    EXPECT_EQ(B("NEWAPN,,\r"), ports::AccessPointCommand("", ""));
    EXPECT_EQ(B("APOKKK\r"), ports::CommandBytes(ports::CMD_chk));
}

// A known six-letter code without fields is whole at six bytes. TCCONF and APLIST replies need a
// NUL or carriage return at the end. Unknown letters wait for more bytes. Any kLongestReply bytes
// count as whole, whatever they are.
TEST(ModuleReplies, AReplyReadInPiecesIsWholeAtItsEnd) {
    const struct {
        std::string bytes;
        bool whole;
    } cases[] = {
        {"APO", false},
        {"APOKKK", true},
        {"CONREJ", true},
        {"NEWAPN", true},
        {"TCCONF", false},  // fields follow
        {"TCCONF,a,b", false},
        {std::string("TCCONF,a,b\0", 11), true},
        {"APLIST,a,1\r", true},
        {"XXXXXX", false},
        {"", false},
        {std::string(ports::kLongestReply, 'x'), true},  // as long as a reply may be
    };
    for (const auto& c : cases) {
        const TByteString b = B(c.bytes);
        EXPECT_EQ(c.whole, ports::ReplyComplete(b.data(), b.size())) << c.bytes.substr(0, 20);
    }
}

}  // namespace
