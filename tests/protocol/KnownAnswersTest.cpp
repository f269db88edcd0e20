// The C++ coding against the vectors of the independent generator
// (tests/protocol/known_answers.py -> data/known_answers.txt).
#include "Frames.h"
#include "protocol/IxenPacket.h"
#include "harness/ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using testing_frames::Bytes;

// One line of the vector file: its kind word, its name=value fields and its line number, which
// failure messages report.
struct Vector {
    std::string kind;
    std::map<std::string, std::string> fields;
    int line = 0;

    // Parses a decimal field; a missing name throws from map::at.
    unsigned Number(const std::string& name) const { return unsigned(std::stoul(fields.at(name))); }
    // Reads a hex field two digits at a time, so "0a1b" gives bytes 0x0A and 0x1B. The value "-"
    // stands for no bytes, and an odd last digit is dropped.
    Bytes Hex(const std::string& name) const {
        const std::string& s = fields.at(name);
        Bytes b;
        if (s == "-") return b;
        for (size_t i = 0; i + 1 < s.size(); i += 2) b.push_back(std::uint8_t(std::stoul(s.substr(i, 2), nullptr, 16)));
        return b;
    }
};

std::vector<Vector> LoadVectors() {
    // If the file cannot be opened, getline fails at once and the list is empty, which
    // FileIsPresentAndCoversEveryKind then reports.
    std::ifstream in(test_paths::TestDataDir() + "/known_answers.txt");
    std::vector<Vector> all;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines and lines starting with '#' are skipped but still counted, so v.line matches
        // the file.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Vector v;
        v.line = number;
        words >> v.kind;
        for (std::string word; words >> word;) {
            // For a word without '=', find gives npos and npos + 1 wraps to 0, so the name and the
            // value both become the whole word.
            const auto eq = word.find('=');
            v.fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        all.push_back(v);
    }
    return all;
}

// The vectors are loaded once per suite in SetUpTestSuite and shared by every test. Of returns
// those of one kind in file order.
class KnownAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vectors_ = LoadVectors(); }
    std::vector<Vector> Of(const std::string& kind) const {
        std::vector<Vector> out;
        for (const auto& v : vectors_)
            if (v.kind == kind) out.push_back(v);
        return out;
    }
    static inline std::vector<Vector> vectors_;
};

// Each kind the tests below read must have at least one line, so a missing or cut file cannot pass
// by running empty loops.
TEST_F(KnownAnswers, FileIsPresentAndCoversEveryKind) {
    for (const char* kind : {"write", "read", "code2", "f1", "gap", "masked3", "f2"})
        EXPECT_FALSE(Of(kind).empty()) << kind;
}

// For each write and read vector, the encoder with the line's seed must give the generator's coded
// bytes. The matching decoder, run in place, must then give the plain bytes back.
TEST_F(KnownAnswers, Format1CodingsWithExplicitSeeds) {
    using H = IxenPacketHeader1_t_;
    for (const char* kind : {"write", "read"}) {
        const bool write = std::string(kind) == "write";
        for (const auto& v : Of(kind)) {
            const Bytes plain = v.Hex("plain"), coded = v.Hex("coded");
            const auto seed = std::uint8_t(v.Number("seed"));
            const unsigned n = unsigned(plain.size());
            Bytes out(n);
            (write ? H::WriteEncodeExKey : H::ReadEncodeExKey)(out.data(), plain.data(), n, seed);
            EXPECT_EQ(out, coded) << "line " << v.line;
            Bytes inPlace = coded;  // destination may equal the source
            (write ? H::WriteDecodeExKey : H::ReadDecodeExKey)(inPlace.data(), inPlace.data(), n, seed);
            EXPECT_EQ(inPlace, plain) << "line " << v.line;
        }
    }
}

// Format 2 coding uses the line's key and is checked the same way, including the in-place decode.
TEST_F(KnownAnswers, Format2CodingWithExplicitKeys) {
    for (const auto& v : Of("code2")) {
        const Bytes plain = v.Hex("plain"), coded = v.Hex("coded");
        const auto key = std::uint8_t(v.Number("key"));
        Bytes out(plain.size());
        IxenPacketHeader2_t_::Encode(out.data(), plain.data(), unsigned(plain.size()), key);
        EXPECT_EQ(out, coded) << "line " << v.line;
        IxenPacketHeader2_t_::Decode(out.data(), out.data(), unsigned(out.size()), key);
        EXPECT_EQ(out, plain) << "line " << v.line;
    }
}

// Frame1 with the line's fields must rebuild the generator's frame exactly. That frame must then
// report its coded flag, a valid checksum, its data length and its key.
TEST_F(KnownAnswers, Format1FramesPreparedAndRecovered) {
    for (const auto& v : Of("f1")) {
        const Bytes data = v.Hex("data"), expected = v.Hex("frame");
        const Bytes frame = testing_frames::Frame1(TDevType1(v.Number("type")), TBool8(v.Number("first")),
                                                   TDevContext1(v.Number("context")), std::uint8_t(v.Number("message")),
                                                   data, std::uint8_t(v.Number("key")), TBool8(v.Number("second")));
        ASSERT_EQ(frame, expected) << "line " << v.line;

        const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(expected.data());
        const unsigned size = unsigned(expected.size());
        EXPECT_EQ(h->Encoded(), v.Number("coded") == 1) << "line " << v.line;
        EXPECT_TRUE(h->IsCheckSumValid(size)) << "line " << v.line;
        EXPECT_EQ(h->GetDataLength(), data.size());
        EXPECT_EQ(h->GetKey(), v.Number("key"));

        // Three spare 0xEE bytes show that RetreiveData writes no more than the data length. Its
        // return value is the coded flag.
        Bytes plain(data.size() + 3, 0xEE);
        EXPECT_EQ(h->RetreiveData(size, plain.data(), unsigned(data.size())), v.Number("coded") == 1);
        EXPECT_EQ(Bytes(plain.begin(), plain.begin() + long(data.size())), data) << "line " << v.line;
        EXPECT_EQ(plain.back(), 0xEE);

        Bytes inPlace = expected;
        // The in-place form leaves the plain data behind the 6 header bytes.
        reinterpret_cast<IxenPacketHeader1_t_*>(inPlace.data())->RetreiveData(size);
        EXPECT_EQ(Bytes(inPlace.begin() + 6, inPlace.end()), data) << "line " << v.line;

        // The copying form of the preparation gives the same bytes.
        Bytes unprepared(expected.size());
        auto* src = reinterpret_cast<IxenPacketHeader1_t_*>(unprepared.data());
        // The seven-argument Initialize takes the second flag before the context, while Frame1
        // takes it last. The copying PrepareSend reads this plain source and writes the prepared
        // frame into copy.
        src->Initialize(TDevType1(v.Number("type")), TBool8(v.Number("first")), TBool8(v.Number("second")),
                        TDevContext1(v.Number("context")), std::uint8_t(v.Number("message")),
                        std::uint16_t(data.size()), std::uint8_t(v.Number("key")));
        std::copy(data.begin(), data.end(), unprepared.begin() + 6);
        Bytes copy(expected.size());
        src->PrepareSend(size, reinterpret_cast<IxenPacketHeader1_t_*>(copy.data()), size, false);
        EXPECT_EQ(copy, expected) << "line " << v.line;
    }
}

// Gap frames are built in a 10-byte buffer and masked ones in 9. The key goes straight into the
// top six bits of KeyLength, and PrepareSend without a new key keeps it, so the bytes can match
// the file.
TEST_F(KnownAnswers, GapAndMaskedFrames) {
    for (const auto& v : Of("gap")) {
        Bytes frame(10, 0xCC);
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(frame.data());
        ASSERT_TRUE(h->InitializeGapPacket(10, TDevType1(v.Number("type"))));
        h->KeyLength = std::uint8_t(v.Number("key") << 2);
        h->PrepareSend(10, false);
        EXPECT_EQ(frame, v.Hex("frame")) << "line " << v.line;
    }
    for (const auto& v : Of("masked3")) {
        const Bytes data = v.Hex("data");
        Bytes frame(9);
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(frame.data());
        ASSERT_TRUE(h->InitializeMaskedData3(9, data.data(), TDevType1(v.Number("type"))));
        // Unlike the gap frame, whose KeyLength is overwritten whole, the masked frame keeps its
        // two low length bits under the new key.
        h->KeyLength = std::uint8_t(v.Number("key") << 2 | (h->KeyLength & 3));
        h->PrepareSend(9, false);
        EXPECT_EQ(frame, v.Hex("frame")) << "line " << v.line;
    }
}

// Format 2 frames built from the line's fields must match the file, be valid with a valid
// checksum, and give the data back through RetreiveData.
TEST_F(KnownAnswers, Format2FramesPreparedAndRecovered) {
    for (const auto& v : Of("f2")) {
        const Bytes data = v.Hex("data"), expected = v.Hex("frame");
        const Bytes frame = testing_frames::Frame2(TDevType2(v.Number("source")), TDevType2(v.Number("destination")),
                                                   TDevContext2(v.Number("message")), data, std::uint8_t(v.Number("key")));
        ASSERT_EQ(frame, expected) << "line " << v.line;
        const auto* h = reinterpret_cast<const IxenPacketHeader2_t_*>(expected.data());
        EXPECT_TRUE(h->IsValid());
        EXPECT_TRUE(h->IsCheckSumValid(unsigned(expected.size())));
        Bytes plain(data.size());
        EXPECT_TRUE(h->RetreiveData(unsigned(expected.size()), plain.data(), unsigned(plain.size())));
        EXPECT_EQ(plain, data) << "line " << v.line;
    }
}

}  // namespace
