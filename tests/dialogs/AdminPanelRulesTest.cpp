// The administration panel's rules without widgets: the strict hex entry, the
// dumps' lines and where they stop, the count of a dump, the bit byte, the
// hand-built two-header packet as the line carries it, and the calibration
// page's twelve values each in its own edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/AdminPanelRules.h"
#include "model/ControllerState.h"
#include "protocol/IxenPacketHeader1.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AdminPanelRules, HexEntryConvertsOnlyWholeTexts) {
    struct Case {
        const char* text;
        Bytes bytes;
        int badIndex;
    };
    const Case cases[] = {
        {"", {}, -1},
        {"A5", {0xA5}, -1},
        {"01 02 ff", {0x01, 0x02, 0xFF}, -1},
        {"  0102  a\t", {0x02, 0x01, 0x0A}, -1},  // a group is one number, low byte first
        {"123", {0x23, 0x01}, -1},
        {"0G", {}, 1},
        {"12 3x 45", {}, 4},
        {"12,34", {}, 2},
        {"-1", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const admin::THexEntry entry = admin::ParseHexEntry(c.text);
        EXPECT_EQ(entry.badIndex, c.badIndex);
        EXPECT_EQ(entry.bytes, c.bytes);
    }
}

TEST(AdminPanelRules, DumpCountIsTheNumberOrTenAndNeverNegative) {
    const std::pair<const char*, int> cases[] = {{"1000", 1000}, {"0", 0}, {"-5", 0}, {"", 10},
                                                 {"abc", 10},    {"7 ", 10}, {" 3", 3}, {"1.5", 10}};
    for (const auto& [text, n] : cases) EXPECT_EQ(admin::DumpRecordCount(text), n) << text;
}

// A store of records: each record's OBD block placed by byte 7 and the byte it points at.
Bytes Records(int count) {
    Bytes store(std::size_t(count) * 128);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* r = store.data() + i * 128;
        for (int j = 0; j < 128; ++j) r[j] = std::uint8_t(i + j);
        r[7] = 2;        // the table entry at byte 10
        r[10] = 49;      // k = (49 + 1) x 2 = 100
    }
    return store;
}

TEST(AdminPanelRules, FrameDumpLineHoldsTheBlockFromItsPlace) {
    const Bytes store = Records(1);
    const std::vector<std::string> lines = admin::ObdFrameDumpLines(store.data(), store.size(), 0);
    ASSERT_EQ(lines.size(), 1u);
    // k, byte k, then bytes 101..127; three more spaces after byte k + 6 = 106.
    EXPECT_EQ(lines[0],
              "100\t100\t65 66 67 68 69 6A    6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F ");
}

TEST(AdminPanelRules, FrameDumpStopsAtTheRecordAskedForEvenWhenItGivesNoLine) {
    Bytes store = Records(6);
    // Record 2 places its block outside the record (k = 128): no line.
    store[2 * 128 + 10] = 63;
    // Record 4's pointer leads past the record: no line either.
    store[4 * 128 + 7] = 120;
    struct Case {
        int last;
        std::size_t lines;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 4}, Case{99, 4}}) {
        const auto lines = admin::ObdFrameDumpLines(store.data(), store.size(), c.last);
        EXPECT_EQ(lines.size(), c.lines) << "up to record " << c.last;
    }
    EXPECT_TRUE(admin::ObdFrameDumpLines(store.data(), store.size(), -1).empty());
    EXPECT_EQ(admin::ObdFrameDumpLines(store.data(), store.size(), 1)[1].substr(0, 8), "100\t101\t");
}

TEST(AdminPanelRules, ModuleDumpGivesAThousandLinesTheFirstOneByteLonger) {
    Bytes ring(230400);
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = std::uint8_t(i);
    const std::vector<std::string> lines = admin::ObdModuleDumpLines(ring.data(), ring.size());
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[0].size(), 129u * 3);
    EXPECT_EQ(lines[0].substr(0, 9), "00 01 02 ");
    EXPECT_EQ(lines[0].substr(128 * 3), "80 ");
    EXPECT_EQ(lines[1].size(), 128u * 3);
    EXPECT_EQ(lines[1].substr(0, 3), "81 ");
    EXPECT_EQ(lines[999].substr(lines[999].size() - 3), "00 ");  // byte 128,000 = 0x1F400
    // A short recording gives its full lines only.
    EXPECT_EQ(admin::ObdModuleDumpLines(ring.data(), 300).size(), 2u);
}

TEST(AdminPanelRules, BitBoxesMakeOneByte) {
    const bool none[8] = {}, first[8] = {true}, last[8] = {false, false, false, false, false, false, false, true};
    const bool mixed[8] = {true, false, true, false, false, false, true, true};
    EXPECT_EQ(admin::BitByte(none), 0);
    EXPECT_EQ(admin::BitByte(first), 1);
    EXPECT_EQ(admin::BitByte(last), 128);
    EXPECT_EQ(admin::BitByte(mixed), 0xC5);
}

TEST(AdminPanelRules, PagePairIsTwoValidDataLessHeaders) {
    for (const bool slave : {false, true}) {
        const Bytes bytes = admin::PagePairRequest(slave);
        ASSERT_EQ(bytes.size(), 12u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto* h = reinterpret_cast<const IxenPacketHeader1_t_*>(bytes.data() + 6 * i);
            EXPECT_TRUE(h->IsValid());
            EXPECT_EQ(h->GetDataLength(), 0);
            EXPECT_EQ(h->Message, i == 0 ? 0xF4 : 0xF5);
            EXPECT_EQ(h->Dev.Type(), 0);
            EXPECT_EQ(h->Dev.Context(), 1);
            EXPECT_EQ(h->Dev.Value & 1, slave ? 1 : 0);
        }
    }
}

TEST(AdminPanelRules, EachCalibrationValueReachesItsOwnEditInItsFormat) {
    // Every value distinct, so that a value in the wrong edit shows.
    TTransmisjaBiezaca t;
    TKalibracjaPanel& p = t.calibration;
    p.multiplier = 123;
    p.meanCurrentTime = 2.123456789;
    p.referenceTime = 3.5;
    p.meanAveragedTime = 4.000000049;
    p.difference = -0.0123456;
    p.idleMultiplier = 1.17;
    p.correctionStep = -0.03;
    const double live[5] = {1.2, 0.85, 1.0078125, 0.9921875, 4.56};
    std::copy(std::begin(live), std::end(live), std::begin(t.calibrationValues));
    const std::pair<const char*, const char*> expected[] = {
        {"MnoznikIxen", "1.23"},
        {"wolneObrotyOdniesienieSrednia", "3.5000000"},
        {"kwo_arytm_cwb", "2.1234568"},
        {"kwo_wykl_cwb", "4.0000000"},
        {"DeltaCzasowWtryskuBenzyny", "-0.0123456"},
        {"MnoznikOdDeltyCzasowWtryskuBenzyny", "1.17"},
        {"ZmianaIleKrok", "-0.03"},
        {"LabeledEdit1", "1.20"},
        {"LabeledEdit2", "0.85"},
        {"LabeledEdit3", "1.00781"},
        {"LabeledEdit4", "0.99219"},
        {"LabeledEdit5", "4.56"},
    };
    const auto texts = admin::DiagnosticTexts(t);
    ASSERT_EQ(std::size(expected), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_STREQ(admin::kDiagnosticEdits[i].name, expected[i].first);
        EXPECT_EQ(texts[i], expected[i].second);
    }
}

}  // namespace
