// Composing a mail: the pieces that keep a typed text from breaking the
// mail (addresses, header words, line ends, base64). The whole mail is read
// back by Python's email package in MailSendTest.cpp.
#include <gtest/gtest.h>

#include <string>

#include "platform/MailMessage.h"

using namespace platform;

// Only a bare local@domain is accepted; display names, angle brackets, commas, a second @, CR LF
// and non-ASCII letters are refused.
TEST(MailMessage, AddressesThatCouldBreakAHeaderOrTheEnvelopeAreRefused) {
    const struct {
        const char* address;
        bool plain;
    } cases[] = {
        {"support@example.com", true},
        {"a.b+report@mail.example.co.uk", true},
        {"", false},
        {"example.com", false},
        {"@example.com", false},
        {"support@", false},
        {"a@b@example.com", false},
        {"support@example.com\r\nBcc: x@example.com", false},
        {"support@example.com>", false},
        {"<support@example.com", false},
        {"Support <support@example.com>", false},
        {"a,b@example.com", false},
        {"zgłoszenia@example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMailAddress(c.address), c.plain) << c.address;
    // The form is plain but the length is 255 characters (250 + 5), and that must be refused on
    // length alone.
    EXPECT_FALSE(IsMailAddress(std::string(250, 'a') + "@b.cd"));
}

// Each lone LF, lone CR or CR LF pair becomes exactly one CR LF. For example, "a\n\r\nb\r" gives
// a, CRLF, the CRLF kept as it is, b, then the trailing CR as CRLF.
TEST(MailMessage, EveryLineEndBecomesCrLf) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"one", "one"},
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\n\r\nb\r", "a\r\n\r\nb\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithCrLf(c.in), c.out) << c.in;
}

// Every non-empty result ends in CR LF, and empty input gives an empty string with no line end at
// all.
TEST(MailMessage, Base64LinesMatchTheStandardVectorsAndKeepTheirLength) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"f", "Zg==\r\n"},
        {"fo", "Zm8=\r\n"},
        {"foo", "Zm9v\r\n"},
        {"foob", "Zm9vYg==\r\n"},
        {"fooba", "Zm9vYmE=\r\n"},
        {"foobar", "Zm9vYmFy\r\n"},
    };
    for (const auto& c : cases) {
        const std::string in = c.in;
        EXPECT_EQ(Base64Lines(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), c.out) << c.in;
    }
    // 1000 bytes make 334 groups of 4, that is 1336 characters. With at most 76 per line, that
    // means at least 18 lines.
    const std::string long_(1000, '\xff');
    const std::string lines = Base64Lines(reinterpret_cast<const std::uint8_t*>(long_.data()), long_.size());
    std::size_t start = 0;
    for (std::size_t end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 76u);
    // start must land exactly at the end, so the text ends in CR LF with no unterminated tail.
    EXPECT_EQ(start, lines.size());
}

// Each line of the result must be one complete encoded word of at most 75 characters, so a typed
// CR LF can never begin a line of its own.
TEST(MailMessage, HeaderTextIsOneLogicalLineOfShortEncodedWords) {
    for (const std::string& text : {std::string("Jan Kowalski"), std::string("Zażółć gęślą jaźń\r\nBcc: x@example.com"),
                                   std::string(200, 'x'), std::string("ąęśćżźńół") + std::string(100, 'a') + "ł"}) {
        const std::string header = EncodeHeaderText(text);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = header.find("\r\n", start);
            // When no CR LF remains, the rest of the header is the last line.
            const std::string line = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Continuation lines start with a space; each holds one encoded word.
            const std::string word = start == 0 ? line : line.substr(1);
            // Lines after the first are folded, so each must open with a space to continue the
            // same header.
            if (start != 0) {
                EXPECT_EQ(line.front(), ' ');
            }
            EXPECT_LE(word.size(), 75u) << text;
            EXPECT_EQ(word.rfind("=?utf-8?B?", 0), 0u) << word;
            EXPECT_EQ(word.substr(word.size() - 2), "?=") << word;
            if (end == std::string::npos) break;
            start = end + 2;
        }
    }
    // Empty text, and text that is only a line break, both encode to nothing rather than to an
    // empty encoded word.
    EXPECT_EQ(EncodeHeaderText(""), "");
    EXPECT_EQ(EncodeHeaderText("\r\n"), "");
}
