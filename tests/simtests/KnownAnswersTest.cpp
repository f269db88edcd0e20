// The simulator's coding against the known-answer vectors that the protocol
// work generates with its own, independent generator.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "sim/Coding.h"
#include "harness/ProgramFolder.h"

namespace {

using sim::Bytes;

// One line of the known-answer file: a kind word followed by name=value fields; line is kept for
// the trace message.
struct Vector {
    std::string kind;
    std::map<std::string, std::string> fields;
    int line = 0;
    // Decimal only; fields.at throws on a missing field, which fails the test.
    unsigned number(const std::string& name) const { return static_cast<unsigned>(std::stoul(fields.at(name))); }
    Bytes bytes(const std::string& name) const {
        const std::string& hex = fields.at(name);
        Bytes out;
        // A "-" value stands for empty data; otherwise the string is read as hex digit pairs, and
        // an odd last digit is ignored.
        if (hex == "-") return out;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return out;
    }
};

// If the file cannot be opened, getline fails at once and the list is empty, which the size check
// in the test reports.
std::vector<Vector> loadVectors() {
    std::ifstream in(test_paths::SourceDir() + "/tests/protocol/data/known_answers.txt");
    std::vector<Vector> vectors;
    std::string text;
    // Blank and comment lines are skipped but still counted, so line matches the line number in
    // the file.
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        Vector v;
        v.line = line;
        words >> v.kind;
        for (std::string field; words >> field;) {
            const auto eq = field.find('=');
            // A field without '=' gives npos, and npos + 1 wraps to 0, so both its name and its
            // value are the whole field.
            v.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
        vectors.push_back(std::move(v));
    }
    return vectors;
}

std::uint8_t deviceByte(const Vector& v) {
    // Bit 0x10 is set on top of f1::deviceByte when the vector's second field is nonzero.
    return static_cast<std::uint8_t>(sim::f1::deviceByte(v.number("type"), v.number("first") != 0, v.number("context")) |
                                     (v.number("second") ? 0x10 : 0));
}

TEST(KnownAnswers, EveryVectorMatches) {
    const auto vectors = loadVectors();
    ASSERT_GT(vectors.size(), 20u) << "known-answer file missing or empty";
    std::map<std::string, int> checked;
    for (const Vector& v : vectors) {
        SCOPED_TRACE("line " + std::to_string(v.line) + ": " + v.kind);
        if (v.kind == "write" || v.kind == "read" || v.kind == "code2") {
            Bytes coded = v.bytes("plain");
            // The plain bytes are kept so that decoding the coded bytes can be checked as a round
            // trip back to them.
            const Bytes plain = coded;
            if (v.kind == "write") sim::f1::writeEncode(coded, static_cast<std::uint8_t>(v.number("seed")));
            if (v.kind == "read") sim::f1::readEncode(coded, static_cast<std::uint8_t>(v.number("seed")));
            if (v.kind == "code2") sim::f2::encode(coded, static_cast<std::uint8_t>(v.number("key")));
            EXPECT_EQ(coded, v.bytes("coded"));
            if (v.kind == "write") sim::f1::writeDecode(coded, static_cast<std::uint8_t>(v.number("seed")));
            if (v.kind == "read") sim::f1::readDecode(coded, static_cast<std::uint8_t>(v.number("seed")));
            if (v.kind == "code2") sim::f2::decode(coded, static_cast<std::uint8_t>(v.number("key")));
            EXPECT_EQ(coded, plain);
        } else if (v.kind == "f1") {
            const Bytes frame = sim::f1::build(deviceByte(v), static_cast<std::uint8_t>(v.number("message")),
                                               v.bytes("data"), static_cast<std::uint8_t>(v.number("key")));
            EXPECT_EQ(frame, v.bytes("frame"));
            EXPECT_EQ(sim::f1::isCoded(deviceByte(v), static_cast<std::uint8_t>(v.number("message"))),
                      v.number("coded") != 0);
            EXPECT_EQ(sim::f1::plainData(v.bytes("frame")), v.bytes("data"));
        } else if (v.kind == "gap") {
            // A gap vector is an empty message-240 frame followed by four ASCII bytes.
            Bytes frame = sim::f1::build(sim::f1::deviceByte(v.number("type"), false, 1), 240, {},
                                         static_cast<std::uint8_t>(v.number("key")));
            frame.insert(frame.end(), {'I', 'X', 'E', 'N'});
            EXPECT_EQ(frame, v.bytes("frame"));
        } else if (v.kind == "masked3") {
            Bytes code = v.bytes("data");
            // mask3 changes the data in place before it goes into the message-243 frame.
            sim::f1::mask3(code);
            const Bytes frame = sim::f1::build(sim::f1::deviceByte(v.number("type"), false, 1), 243, code,
                                               static_cast<std::uint8_t>(v.number("key")));
            EXPECT_EQ(frame, v.bytes("frame"));
        } else if (v.kind == "f2") {
            const Bytes frame = sim::f2::build(static_cast<std::uint8_t>(v.number("message")),
                                               static_cast<std::uint8_t>(v.number("source")),
                                               static_cast<std::uint8_t>(v.number("destination")), v.bytes("data"),
                                               static_cast<std::uint8_t>(v.number("key")));
            EXPECT_EQ(frame, v.bytes("frame"));
            EXPECT_EQ(sim::f2::plainData(frame), v.bytes("data"));
        } else {
            ADD_FAILURE() << "unknown kind";
            // An unknown kind is reported and left out of the per-kind count.
            continue;
        }
        ++checked[v.kind];
    }
    // Each of the seven kinds must appear at least once, so a file that lost a whole kind fails
    // even if every remaining line matches.
    for (const char* kind : {"write", "read", "code2", "f1", "gap", "masked3", "f2"})
        EXPECT_GT(checked[kind], 0) << "no vectors of kind " << kind;
}

}  // namespace
