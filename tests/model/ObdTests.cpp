// The model's OBD side over a recording link: the PID table and its decoder
// kinds, the OBD status of a block, trouble codes and their texts, the
// auto-erase list, the replies of the OBD source, the module's information,
// the advanced settings and the scanner ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LiveFrames.h"
#include "model/ImageReads.h"
#include "model/ObdTroubleCodeTable.h"
#include "model/ObdValueText.h"
#include "model/PacketLayout.h"
#include "model/Writers.h"
#include "protocol/IxenPacketHeader1.h"

namespace {

using model_test::Bytes;
using model_test::LiveFixture;
using model_test::LiveFrameSpec;
using model_test::LiveModel;
using model_test::Request;

struct Obd : LiveModel {
    explicit Obd(TObdSource source = osModule) {
        model.SetObdSource(source);
        events.codes.clear();  // what the link carries to the source: the fixture's, not the test's
        events.lengths.clear();
    }
    void Reply(int message, const Bytes& data, int deviceType = 4, int requestClass = 6) {
        Bytes frame = model_test::PlainReply(deviceType, requestClass, message, data);
        model.DispatchReply(frame.data(), unsigned(frame.size()));
    }
    // The module's settings answer, whole: ids 0-254 of these.
    void ModuleSettingsReply(const Bytes& ids) { Reply(139, Bytes(ids.begin(), ids.begin() + kModuleSettingIds)); }
    static constexpr std::ptrdiff_t kModuleSettingIds = 255;
    const TPidObd& Pid(int pid) { return model.GetPids()[std::size_t(model.FindPid(pid))]; }
    // Decodes one OBD block (link up, values present) holding these PID entries.
    void Block(const Bytes& entries, std::uint8_t linkByte = 0xC3) {
        Bytes b{0, linkByte, 0x00, 0x04, 0, 0};
        b.insert(b.end(), entries.begin(), entries.end());
        b[0] = std::uint8_t(b.size() - 1);
        model.DecodeObdLiveFrame(b.data(), b.size() - 1);
    }
    bool Sent(int requestClass, int code) const {
        for (const Request& r : link.requests)
            if (r.requestClass == requestClass && r.code == code) return true;
        return false;
    }
};

TEST(ObdPids, TableCoversEveryPidFromOneTo135WithItsDefinition) {
    TSterownik model;
    ASSERT_EQ(model.GetPids().size(), 135u);
    EXPECT_EQ(model.FindPid(0), -1);
    EXPECT_EQ(model.FindPid(1), 0);
    EXPECT_EQ(model.FindPid(135), 134);
    EXPECT_EQ(model.FindPid(136), -1);
    struct Case {
        int pid, bytes, decoder, unit;
        const char* format;
        double scale;
    } cases[] = {
        {0x0C, 2, 6, 1, "#,##0", 1},  {0x14, 2, 10, 16, "", 1}, {0x22, 1, 11, 13, "0.00", 0.079},
        {0x23, 1, 11, 13, "0.0", 10}, {0x4F, 4, 18, 24, "", 1}, {0x7F, 13, 0, 0, "0", 1},
        {0x81, 21, 0, 0, "0", 1},     {0x87, 0, 0, 0, "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        TPidObd p;
        model.GetPid(c.pid, p);
        EXPECT_EQ(p.pid, c.pid);
        EXPECT_EQ(p.byteCount, c.bytes);
        EXPECT_EQ(p.decoder, c.decoder);
        EXPECT_EQ(p.unit, c.unit);
        EXPECT_EQ(p.format, c.format);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
    }
}

TEST(ObdPids, AnUnknownPidClearsOnlyTheValueFieldsOfTheCallersRecord) {
    TSterownik model;
    TPidObd p;
    p.pid = 77, p.byteCount = 3, p.supported = 1, p.value[0] = 5, p.value[1] = 6, p.value[2] = 7;
    p.format = "0", p.unitText = "V", p.required = p.selected = p.raw = 1;
    model.GetPid(0x99 + 0x100, p);
    EXPECT_EQ(p.pid, 77);
    EXPECT_EQ(p.byteCount, 3);
    EXPECT_EQ(p.value[2], 7);
    EXPECT_EQ(p.supported + p.required + p.selected + p.raw, 0);
    EXPECT_EQ(p.value[0] + p.value[1], 0);
    EXPECT_TRUE(p.format.empty() && p.unitText.empty());
}

// Every decoder kind: the PID entry, the values it gives and the value's text.
TEST(ObdLive, EveryDecoderKindGivesItsValuesAndText) {
    struct Case {
        Bytes entry;  // PID byte, then its data bytes
        double v[4];
        const char* text;  // with unit (units named as the model's unit table has them before the GUI names them)
    };
    const double kNone = NAN;
    const Case cases[] = {
        {{0x02, 0x12, 0x34}, {0x1234, kNone}, "0x1234"},                       // 0: bit-encoded
        {{0x41, 0x01, 0x02, 0x03, 0x04}, {0x01020304, kNone}, "0x01020304"},    // 0: four bytes
        {{0x04, 0xFF}, {100, kNone}, "100.0"},                                 // 1
        {{0x05, 0x00}, {-40, kNone}, "-40"},                                   // 2
        {{0x06, 0x80}, {0, kNone}, "0.0"},                                     // 3
        {{0x07, 0x00}, {-100, kNone}, "-100.0"},                               // 3
        {{0x0A, 0x21}, {99, kNone}, "99"},                                     // 4
        {{0x0D, 0x78}, {120, kNone}, "120"},                                   // 5
        {{0x0C, 0x1A, 0xF8}, {1726, kNone}, "1,726"},                          // 6
        {{0x0C, 0x80, 0x00}, {8192, kNone}, "8,192"},                          // 6: no negative engine speed
        {{0x0C, 0xFF, 0xFF}, {16383.75, kNone}, "16,384"},                     // 6
        {{0x0E, 0x90}, {8, kNone}, "8.0"},                                     // 7
        {{0x10, 0x01, 0x2C}, {3, kNone}, "3.00"},                              // 8
        {{0x03, 0x02, 0x01}, {2, 1}, "CLOL"},                                  // 9
        {{0x14, 0x90, 0xFF}, {0.72, 255}, "0.720V 255.0%"},                    // 10: no trim
        {{0x14, 0x90, 0x80}, {0.72, 0}, "0.720V 0.0%"},                        // 10
        {{0x1F, 0x01, 0x00}, {256, kNone}, "256"},                             // 11
        {{0x22, 0x00, 0x64}, {7.9, kNone}, "7.90"},                            // 11 with its scale (one byte: B is the next)
        {{0x24, 0x80, 0x00, 0x40, 0x00}, {32768 * 2.0 / 65535, 16384 * 8.0 / 65535}, "1.0000 2.00003V"},  // 12
        {{0x34, 0x80, 0x00, 0x80, 0x80}, {1, 0.5}, "1.00000 0.500mA"},         // 13
        {{0x3C, 0x10, 0x00}, {369.6, kNone}, "369.6"},                         // 14
        {{0x42, 0x30, 0x39}, {12.345, kNone}, "12.345"},                       // 15
        {{0x43, 0x00, 0xFF}, {100, kNone}, "100.0"},                           // 16
        {{0x44, 0x80, 0x00}, {100, kNone}, "100.000%"},                        // 17
        {{0x4F, 0x01, 0x02, 0x03, 0x04}, {1, 2, 3, 40}, "1 2V 3mA 40.00kPa"},  // 18
        {{0x50, 0x05, 0x00, 0x00, 0x00}, {50, 0, 0, 0}, "50g/s"},              // 19
        {{0x53, 0x03, 0xE8}, {5, kNone}, "5.000"},                             // 20
        {{0x55, 0x80, 0x40}, {0, -50}, "0.0% -50.0%"},                         // 22
        {{0x59, 0x00, 0x64}, {1000, kNone}, "1000"},                           // 23
        {{0x5D, 0x69, 0x00}, {0, kNone}, "0.000"},                             // 24
        {{0x5E, 0x00, 0x64}, {5, kNone}, "5.00"},                              // 25
        {{0x1C, 0x06}, {6, kNone}, "EOBD"},                                    // 26
        {{0x1C, 0x22}, {34, kNone}, "34"},                                     // 26, beyond the table
        {{0x01, 0x83, 0x07, 0x65, 0x04}, {1, kNone}, "CHECK ON"},              // 27
        {{0x01, 0x03, 0x07, 0x65, 0x04}, {0, kNone}, "CHECK OFF"},             // 27
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.entry));
        Obd f;
        f.model.GetSetting(192).value = 1;
        f.Block(c.entry);
        const TPidObd& p = f.Pid(c.entry[0]);
        for (int i = 0; i < 4; ++i)
            if (!std::isnan(c.v[i])) {
                EXPECT_NEAR(p.value[i], c.v[i], 1e-9) << "value " << i + 1;
            }
        EXPECT_EQ(p.raw, c.entry.size() > 1 ? c.entry[1] : 0);
        EXPECT_EQ(model::FormatObdPidValue(p, true).substr(0, std::strlen(c.text)), c.text);
    }
}

TEST(ObdLive, KindTwentyOneAndUnknownKindsAndTheirTexts) {
    TSterownik model;
    model.DefinePid(0xF0, 2, 1, 0, "", 21);
    model.DefinePid(0xF1, 1, 1, 0, "", 99);
    model.GetSetting(192).value = 1;
    Bytes b{0, 0xC3, 0, 0x04, 0, 0, 0xF0, 0x80, 0x00, 0xF1, 0x05};
    b[0] = std::uint8_t(b.size() - 1);
    model.DecodeObdLiveFrame(b.data(), b.size() - 1);
    TPidObd p;
    model.GetPid(0xF0, p);
    EXPECT_EQ(p.value[0], 1);
    model.GetPid(0xF1, p);
    EXPECT_EQ(p.value[0], -1);
    EXPECT_EQ(p.value[1], -1);
    EXPECT_EQ(model::FormatObdPidValue(p, false), "0xFFFFFFFFFFFFFFFF");
}

TEST(ObdLive, ValuesAKindLeavesAloneKeepThoseOfTheEntryBefore) {
    Obd f;
    f.model.GetSetting(192).value = 1;
    f.Block({0x4F, 1, 2, 3, 4, 0x04, 0xFF});
    EXPECT_EQ(f.Pid(0x04).value[0], 100);
    EXPECT_EQ(f.Pid(0x04).value[1], 2);
    EXPECT_EQ(f.Pid(0x04).value[3], 40);
    f.Block({0x04, 0xFF});  // a fresh block starts from 0
    EXPECT_EQ(f.Pid(0x04).value[1], 0);
}

TEST(ObdLive, ShortBlocksReadMissingWordsAsZeroAndAnUnknownPidEndsTheBlock) {
    Obd f;
    f.model.GetSetting(192).value = 1;
    f.Block({0x0C, 0x1A});  // the word's second byte is missing
    EXPECT_EQ(f.Pid(0x0C).value[0], 0);
    EXPECT_EQ(f.Pid(0x0C).raw, 0x1A);
    f.Block({0x02, 0x12});  // bit-encoded: missing bytes count as 0
    EXPECT_EQ(f.Pid(0x02).value[0], 0x1200);
    f.Block({0x0D, 0x50, 0x99, 0x44, 0x05, 0x20});
    EXPECT_EQ(f.Pid(0x0D).value[0], 0x50);
    EXPECT_EQ(f.Pid(0x05).value[0], 0);  // behind the unknown PID 0x99: not read
}

TEST(ObdLive, StatusFieldsOfTheBlock) {
    struct Case {
        int protocolSetting;
        std::uint8_t link, errors, mode;
        int linkState, protocol, errorNumber, valuesFlag, modeValue;
        bool pending;
    } cases[] = {
        {1, 0xC3, 0, 0x04, 12, 3, 0, 1, 0, false},
        {1, 0xD3, 0, 0x09, 0, 3, 0, 2, 1, true},    // with a protocol set only 12 is up
        {1, 0x23, 0, 0x02, 0, 3, 0, 0, 2, true},
        {0, 0xC3, 0, 0x03, -1, -1, 0, 0, 0, false},
        {1, 0xC3, 0x05, 0, 14, 3, 3, 0, 0, false},
        {1, 0xC3, 0x20, 0, 14, 3, 6, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.link) * 1000 + c.errors);
        Obd f;
        f.model.GetSetting(192).value = c.protocolSetting;
        Bytes b{5, c.link, c.errors, c.mode, 0, 0};
        f.model.DecodeObdLiveFrame(b.data(), 5);
        EXPECT_EQ(f.model.GetTransmission().obdLinkState, c.linkState);
        EXPECT_EQ(f.model.GetTransmission().obdProtocol, c.protocol);
        EXPECT_EQ(f.model.ObdErrorNumber(), c.errorNumber);
        EXPECT_EQ(f.model.ObdValuesFlag(), c.valuesFlag);
        EXPECT_EQ(f.model.ObdModeValue(), c.modeValue);
        EXPECT_EQ(f.model.IsObdPending(), c.pending);
    }
    // Only bits 6-7 set: the error number stays.
    Obd f;
    f.model.GetSetting(192).value = 1;
    Bytes b{5, 0xC3, 0x04, 0, 0, 0};
    f.model.DecodeObdLiveFrame(b.data(), 5);
    b[2] = 0xC0;
    f.model.DecodeObdLiveFrame(b.data(), 5);
    EXPECT_EQ(f.model.ObdErrorNumber(), 3);
}

TEST(ObdLive, TheLinkComingUpReReadsTheObdDataOfTheSource) {
    for (TObdSource source : {osController, osModule}) {
        SCOPED_TRACE(int(source));
        Obd f(source);
        f.model.GetSetting(192).value = 1;
        f.model.GetSetting(118).value = 0x10;  // OBD maps
        f.model.MarkObdPending();
        f.Block({});
        EXPECT_FALSE(f.model.IsObdPending());
        const int cls = source == osController ? 5 : 6;
        EXPECT_TRUE(f.Sent(cls, 135));
        EXPECT_TRUE(f.Sent(cls, 133));
        EXPECT_EQ(f.Sent(1, 0x80), source == osController);  // setting values
        EXPECT_EQ(f.Sent(6, 139), source == osModule);
        EXPECT_TRUE(f.Sent(1, 0x30) && f.Sent(1, 0x31));     // OBD maps
        f.link.requests.clear();
        f.Block({});
        EXPECT_TRUE(f.link.requests.empty());
    }
}

TEST(ObdLive, AControllerBehindAnObdOnlyLinkRestartsTheConnectionOnce) {
    Obd f;
    f.model.SetObdModuleOnly(true);
    Bytes b{5, 0xC0, 0, 0x80, 0, 0};
    f.model.DecodeObdLiveFrame(b.data(), 5);
    EXPECT_TRUE(f.model.IsControllerAnnounced());
    EXPECT_TRUE(f.Sent(0, 0));  // identification asked again
    f.link.requests.clear();
    f.model.SetObdModuleOnly(true);
    f.model.DecodeObdLiveFrame(b.data(), 5);
    EXPECT_TRUE(f.link.requests.empty());
    b[3] = 0;
    f.model.DecodeObdLiveFrame(b.data(), 5);
    EXPECT_FALSE(f.model.IsControllerAnnounced());
}

TEST(ObdLive, TheRecordCarriesFuelTrimsAndFuelSystemStatus) {
    LiveFixture f;
    f.model.SetObdSource(osController);
    f.model.GetSetting(192).value = 1;
    f.model.ControllerInfo().numbers[TSterownik::kLiveRecordPositionNumber] = 60;
    LiveFrameSpec spec;
    spec.obd = {0xC3, 0, 0x04, 7, 9, 0x06, 0x81, 0x07, 0x82, 0x08, 0x83, 0x09, 0x84, 0x03, 0x02, 0x04};
    const std::uint8_t* record = f.feed(spec);
    EXPECT_EQ(record[0], 0x81);
    EXPECT_EQ(record[3], 0x84);
    EXPECT_EQ(record[4], 7);
    EXPECT_EQ(record[5], 9);
    EXPECT_EQ(record[58], 2);
    EXPECT_EQ(record[59], 4);
}

TEST(ObdLive, ModuleLiveValuesAreDecodedRecordedAndAnnounced) {
    Obd f;
    f.model.GetSetting(192).value = 1;
    f.Reply(129, {0xC3, 0, 0x04, 0, 0, 0x0C, 0x1A, 0xF8});
    EXPECT_EQ(f.Pid(0x0C).value[0], 1726);
    EXPECT_EQ(f.events.codes.back(), ceObdLiveFrame);
    EXPECT_EQ(f.model.ObdScannerIndex(), 1u);
    const std::uint8_t* slot = f.model.images().obdScannerRing + TSterownik::kObdScannerRecordSize;
    EXPECT_EQ(slot[0], 0x80);
    EXPECT_EQ(slot[5], 129);
    EXPECT_EQ(slot[12], 0x1A);
    EXPECT_EQ(slot[14], 0);  // nothing beyond the reply
    // With the controller as the source the module's values are only recorded.
    Obd c(osController);
    c.model.GetSetting(192).value = 1;
    c.Reply(129, {0xC3, 0, 0x04, 0, 0, 0x0C, 0x1A, 0xF8});
    EXPECT_EQ(c.Pid(0x0C).value[0], 0);
    EXPECT_EQ(c.model.ObdScannerIndex(), 1u);
}

TEST(ObdLive, ScannerRingFillsSlotOneFirstAndSlotZeroAfterTheWrap) {
    TSterownik model;
    std::uint8_t record[TSterownik::kObdScannerRecordSize];
    for (unsigned i = 1; i <= 1800; ++i) {
        std::memset(record, int(i & 0xFF), sizeof record);
        record[1] = std::uint8_t(i >> 8);
        model.AppendObdScannerRecord(record, sizeof record);
    }
    EXPECT_EQ(model.ObdScannerIndex(), 0u);
    const std::uint8_t* ring = model.images().obdScannerRing;
    EXPECT_EQ(ring[0], 1800 & 0xFF);
    EXPECT_EQ(ring[1], 1800 >> 8);
    EXPECT_EQ(ring[128], 1);
    EXPECT_EQ(ring[1799 * 128], 1799 & 0xFF);
    model.AppendObdScannerRecord(record, 0);
    EXPECT_EQ(model.ObdScannerIndex(), 0u);
}

TEST(ObdCodes, ListsEndAtTheFirstZeroWordAndEachReplyAsksForTheNext) {
    for (auto [deviceType, cls] : {std::pair{1, 5}, std::pair{4, 6}}) {
        SCOPED_TRACE(cls);
        Obd f(cls == 5 ? osController : osModule);
        f.model.ObdReadCurrentErrors();
        ASSERT_EQ(f.link.requests.size(), 1u);
        EXPECT_EQ(f.link.requests[0].code, 3);
        EXPECT_EQ(f.link.requests[0].requestClass, cls);
        f.Reply(3, {0x03, 0x01, 0x00, 0x00, 0x04, 0x20}, deviceType, cls);
        f.Reply(7, {0x41, 0x23, 0xC1, 0x00}, deviceType, cls);
        f.Reply(10, {0x04, 0x20}, deviceType, cls);
        const auto& codes = f.model.GetObdErrors();
        ASSERT_EQ(codes.size(), 4u);
        EXPECT_EQ(codes[0].code, "P0301");
        EXPECT_EQ(codes[0].kind, okStored);
        EXPECT_EQ(codes[1].code, "C0123");
        EXPECT_EQ(codes[2].code, "U0100");
        EXPECT_EQ(codes[2].kind, okPending);
        EXPECT_EQ(codes[3].code, "P0420");
        EXPECT_EQ(codes[3].kind, okPermanent);
        EXPECT_TRUE(f.Sent(cls, 7) && f.Sent(cls, 10));
        const std::vector<std::int32_t> expected{ceObdStoredCodes, ceObdPendingCodes, ceObdPermanentCodes};
        EXPECT_EQ(f.events.codes, expected);
        // Erased codes: the acknowledgement reads the list afresh; until that answer it shows what was read.
        f.Reply(4, {}, deviceType, cls);
        EXPECT_EQ(f.model.GetObdErrors().size(), 4u);
        EXPECT_EQ(f.link.requests.back().code, 3);
    }
}

// A read sent again crossing a late answer: each list answered twice, in every order the two reads' answers
// may interleave, lists each code once.
TEST(ObdCodes, EachListAnsweredTwiceListsItsCodesOnce) {
    const Bytes stored{0x03, 0x01}, pending{0x04, 0x20}, permanent{0xC1, 0x00};
    const std::vector<std::vector<int>> orders{{3, 7, 10, 3, 7, 10}, {3, 3, 7, 7, 10, 10}, {3, 7, 3, 7, 10, 10},
                                               {3, 7, 7, 10, 10},    {3, 7, 10, 10},       {3, 7, 10, 7}};
    for (auto [deviceType, cls] : {std::pair{1, 5}, std::pair{4, 6}}) {
        for (const std::vector<int>& order : orders) {
            SCOPED_TRACE(::testing::PrintToString(order) + " class " + std::to_string(cls));
            Obd f(cls == 5 ? osController : osModule);
            for (int message : order)
                f.Reply(message, message == 3 ? stored : message == 7 ? pending : permanent, deviceType, cls);
            std::vector<std::string> listed;
            for (const TBladObd& code : f.model.GetObdErrors())
                listed.push_back(std::to_string(code.kind) + " " + code.code);
            std::sort(listed.begin(), listed.end());  // the page lists them kind by kind
            EXPECT_EQ(listed, (std::vector<std::string>{"47 P0301", "48 P0420", "49 U0100"}));
        }
    }
}

TEST(ObdCodes, WithoutASingleSourceNothingIsAsked) {
    for (TObdSource source : {osNone, osBoth}) {
        Obd f(source);
        EXPECT_FALSE(f.model.ObdReadCurrentErrors());
        EXPECT_FALSE(f.model.ObdReadPidList());
        EXPECT_FALSE(f.model.ObdSelectPids({0x0C}));
        EXPECT_FALSE(f.model.ObdClearErrors());
        EXPECT_TRUE(f.link.requests.empty());
    }
}

TEST(ObdCodes, TextTablesOfBothLanguagesAndUnknownCodes) {
    TSterownik model;
    EXPECT_EQ(model.TroubleCodeText("P0301"), "Unknown code");
    model.LoadTroubleCodeTexts(0);
    EXPECT_GT(model.TroubleCodeTextCount(), 500u);
    EXPECT_EQ(model.TroubleCodeText("P0301"), "Cylinder 1: misfire detected");
    EXPECT_EQ(model.TroubleCodeText("U0100"), "Lost communication with the engine control module A");
    const std::size_t size = model.TroubleCodeTextCount();
    EXPECT_EQ(model.TroubleCodeText("P9999"), "Unknown code");
    EXPECT_EQ(model.TroubleCodeTextCount(), size);
    model.LoadTroubleCodeTexts(1);
    EXPECT_EQ(model.TroubleCodeText("P0301"), "Cylinder 1: wykryto wypadanie zapłonów");
    EXPECT_EQ(model.TroubleCodeText("P9999"), "Nieznany kod");
    EXPECT_EQ(model.TroubleCodeTextCount(), size);  // one description per code in each language
}

// One code of every generic family in both languages. Generic codes count on
// in decimal: cylinder 10 is P0310 and the sensor after P0139 is P0140, so
// P030A stays unknown and P013A is a code of its own.
TEST(ObdCodes, EveryFamilyHasItsTexts) {
    struct Case {
        const char* code;
        const char* english;
        const char* polish;
    } cases[] = {
        {"P0033", "Turbocharger or supercharger bypass valve control: circuit fault",
         "Sterowanie zaworem obejściowym turbosprężarki lub sprężarki: usterka obwodu"},
        {"P0140", "Oxygen sensor, bank 1 sensor 2: no activity detected", "Sonda lambda, rząd 1 czujnik 2: brak aktywności"},
        {"P0272", "Cylinder 4: contribution or balance fault", "Cylinder 4: błąd udziału lub wyrównania"},
        {"P0310", "Cylinder 10: misfire detected", "Cylinder 10: wykryto wypadanie zapłonów"},
        {"P0420", "Catalyst system efficiency below threshold, bank 1", "Sprawność katalizatora poniżej progu, rząd 1"},
        {"P0562", "System voltage low", "Napięcie instalacji zbyt niskie"},
        {"P0606", "Control module: processor fault", "Moduł sterujący: usterka procesora"},
        {"P0741", "Torque converter clutch solenoid: performance problem or stuck off",
         "Elektrozawór sprzęgła przemiennika momentu: niewłaściwe działanie lub zablokowany w pozycji wyłączonej"},
        {"P0868", "Transmission fluid pressure low", "Ciśnienie oleju skrzyni biegów zbyt niskie"},
        {"P0962", "Pressure control solenoid A: control circuit low", "Elektrozawór regulacji ciśnienia A: niskie napięcie w obwodzie sterowania"},
        {"P0A80", "Replace hybrid battery pack", "Wymienić akumulator trakcyjny układu hybrydowego"},
        {"P2096", "Post-catalyst fuel trim, bank 1: system too lean", "Korekta paliwa za katalizatorem, rząd 1: mieszanka zbyt uboga"},
        {"P2302", "Ignition coil A: secondary circuit fault", "Cewka zapłonowa A: usterka obwodu wtórnego"},
        {"P2A03", "Oxygen sensor, bank 2 sensor 1: circuit range or performance problem",
         "Sonda lambda, rząd 2 czujnik 1: obwód poza zakresem lub niewłaściwe działanie"},
        {"P3417", "Cylinder 3 deactivation, intake valve control: circuit open", "Wyłączanie cylindra 3, sterowanie zaworem ssącym: przerwa w obwodzie"},
        {"C0035", "Wheel speed sensor, left front: circuit fault", "Czujnik prędkości koła, lewe przednie: usterka obwodu"},
        {"B0001", "Deployment control of the driver frontal stage 1 airbag: fault",
         "Sterowanie wyzwoleniem poduszki kierowcy czołowej, stopień 1: usterka"},
        {"U0027", "Low speed CAN bus: (-) line shorted to the (+) line", "Wolna magistrala CAN: zwarcie linii (-) z linią (+)"},
        {"U0401", "Invalid data received from the engine control module A", "Nieprawidłowe dane odebrane: moduł sterowania silnikiem A"},
        {"U0302", "Software incompatibility with the transmission control module",
         "Niezgodność oprogramowania: moduł sterowania skrzynią biegów"},
        {"P2174", "Throttle actuator control system: sudden low air flow detected",
         "Układ sterowania przepustnicą: wykryto nagły spadek przepływu powietrza"},
        {"P2444", "Secondary air injection pump, bank 1: stuck on", "Pompa powietrza wtórnego, rząd 1: zablokowana w pozycji włączonej"},
        {"P000C", "Camshaft position, intake A, bank 2: slow response", "Położenie wałka rozrządu dolotowego A, rząd 2: wolna reakcja"},
        {"P0A0B", "High voltage system interlock: performance problem",
         "Blokada bezpieczeństwa układu wysokiego napięcia: niewłaściwe działanie"},
        {"P0A20", "Drive motor torque sensor: circuit high input", "Czujnik momentu silnika napędowego: wysoki sygnał w obwodzie"},
        {"P0AA6", "Hybrid battery voltage system: isolation fault",
         "Układ wysokiego napięcia akumulatora trakcyjnego: uszkodzenie izolacji"},
        {"P2056", "Reductant injector, bank 2 unit 2: circuit open", "Wtryskiwacz reduktora, rząd 2 jednostka 2: przerwa w obwodzie"},
        {"P2216", "NOx sensor, bank 2: circuit high input", "Czujnik NOx, rząd 2: wysoki sygnał w obwodzie"},
        {"P2417", "Oxygen sensor signals swapped, bank 2 sensor 2 / bank 2 sensor 3",
         "Zamienione sygnały sond lambda, rząd 2 czujnik 2 / rząd 2 czujnik 3"},
        {"P2527", "Vacuum reservoir pressure sensor: circuit low input", "Czujnik ciśnienia zbiornika podciśnienia: niski sygnał w obwodzie"},
        {"P2821", "Pressure control solenoid H: control circuit open", "Elektrozawór regulacji ciśnienia H: przerwa w obwodzie sterowania"},
        {"U0315", "Software incompatibility with the anti-lock brake system module", "Niezgodność oprogramowania: moduł ABS"},
        // Invalid data names the modules in the software-incompatibility order, from the gateways on 301 places
        // after the lost communication.
        {"U0415", "Invalid data received from the anti-lock brake system module", "Nieprawidłowe dane odebrane: moduł ABS"},
        {"U0422", "Invalid data received from the body control module", "Nieprawidłowe dane odebrane: moduł nadwozia"},
        {"U0452", "Invalid data received from the restraints control module",
         "Nieprawidłowe dane odebrane: moduł poduszek powietrznych"},
        {"U0119", "Lost communication with the fuel-fired heater", "Utrata komunikacji: nagrzewnica paliwowa"},
        // The hybrid machines' stretch numbers on in hex up to the inverters.
        {"P0A3C", "Drive motor A inverter over temperature", "Przegrzanie falownika silnika napędowego A"},
        {"P0A60", "Drive motor A phase V current: fault", "Prąd fazy V silnika napędowego A: usterka"},
        {"P0A77", "Generator phase W current: too high", "Prąd fazy W generatora: zbyt wysoki"},
        {"P0AA5", "Hybrid battery negative contactor: circuit stuck open",
         "Stycznik ujemny akumulatora trakcyjnego: obwód zablokowany w pozycji otwartej"},
        // A vehicle running on two fuels: the second shutoff valve and the fuel mode lamp; actuator supply B
        // follows directly from P2669.
        {"P2666", "Fuel shutoff valve B: control circuit low", "Zawór odcięcia paliwa B: niskie napięcie w obwodzie sterowania"},
        {"P2668", "Fuel mode indicator lamp control circuit: fault", "Obwód sterowania kontrolki rodzaju paliwa: usterka"},
        {"P2669", "Actuator supply voltage B: circuit open", "Napięcie zasilania nastawników B: przerwa w obwodzie"},
        {"P2671", "Actuator supply voltage B: circuit high voltage", "Napięcie zasilania nastawników B: wysokie napięcie w obwodzie"},
        {"P2672", "Unknown code", "Nieznany kod"},
        // The 14 V power module and the hybrid battery's current sensor, in the hex-numbered hybrid block.
        {"P0A8D", "14 V power module system voltage low", "Napięcie instalacji modułu zasilania 14 V zbyt niskie"},
        {"P0A8F", "14 V power module system: performance problem", "Układ modułu zasilania 14 V: niewłaściwe działanie"},
        {"P0AC0", "Hybrid battery pack current sensor: circuit range or performance problem",
         "Czujnik prądu akumulatora trakcyjnego: obwód poza zakresem lub niewłaściwe działanie"},
        {"P0AC4", "Hybrid powertrain control module requests the malfunction lamp",
         "Moduł sterowania hybrydowym układem napędowym żąda włączenia kontrolki MIL"},
        {"P0ADB", "Hybrid battery positive contactor: control circuit low",
         "Stycznik dodatni akumulatora trakcyjnego: niskie napięcie w obwodzie sterowania"},
        {"P0AE7", "Hybrid battery precharge contactor: control circuit high",
         "Stycznik ładowania wstępnego akumulatora trakcyjnego: wysokie napięcie w obwodzie sterowania"},
        {"P0AEE", "Drive motor inverter temperature sensor A: circuit range or performance problem",
         "Czujnik temperatury A falownika silnika napędowego: obwód poza zakresem lub niewłaściwe działanie"},
        {"P2580", "Turbocharger or supercharger speed sensor: circuit low input",
         "Czujnik prędkości obrotowej turbosprężarki lub sprężarki: niski sygnał w obwodzie"},
        // Lost communication with the door nodes and the later body modules.
        {"U0215", "Lost communication with the door switch A", "Utrata komunikacji: przełącznik drzwi A"},
        {"U0228", "Lost communication with the door window motor G", "Utrata komunikacji: silnik podnośnika szyby drzwi G"},
        {"U0233", "Lost communication with the side obstacle detection control module, right",
         "Utrata komunikacji: moduł wykrywania przeszkód z boku, prawy"},
        {"U0238", "Lost communication with the digital audio control module D", "Utrata komunikacji: moduł cyfrowego audio D"},
        {"U0293", "Lost communication with the hybrid powertrain control module",
         "Utrata komunikacji: moduł sterowania hybrydowym układem napędowym"},
        // The hybrid battery's temperature sensor A numbers on in hex; the code before it has no known text.
        {"P0A9B", "Hybrid battery temperature sensor A: circuit fault", "Czujnik temperatury A akumulatora trakcyjnego: usterka obwodu"},
        {"P0A9F", "Hybrid battery temperature sensor A: circuit intermittent",
         "Czujnik temperatury A akumulatora trakcyjnego: sygnał przerywany w obwodzie"},
        {"P0A9A", "Unknown code", "Nieznany kod"},
        {"P0AC7", "Hybrid battery temperature sensor B: circuit range or performance problem",
         "Czujnik temperatury B akumulatora trakcyjnego: obwód poza zakresem lub niewłaściwe działanie"},
        {"P0ACF", "Hybrid battery temperature sensor C: circuit intermittent",
         "Czujnik temperatury C akumulatora trakcyjnego: sygnał przerywany w obwodzie"},
        {"P0AC5", "Unknown code", "Nieznany kod"},
        {"U0253", "Lost communication with the accessory protocol interface module", "Utrata komunikacji: moduł interfejsu akcesoriów"},
        {"U0554", "Unknown code", "Nieznany kod"},  // no invalid-data code outside the gateway-to-telephone stretch
        // Codes numbered in hex inside the decimal blocks.
        {"P050B", "Cold start ignition timing: performance problem", "Kąt wyprzedzenia zapłonu przy zimnym rozruchu: niewłaściwe działanie"},
        {"P061B", "Control module: torque calculation performance problem", "Moduł sterujący: niewłaściwe obliczanie momentu obrotowego"},
        {"P062F", "Control module: EEPROM error", "Moduł sterujący: błąd pamięci EEPROM"},
        {"P20EE", "SCR NOx catalyst efficiency below threshold, bank 1",
         "Sprawność katalizatora SCR redukcji NOx poniżej progu, rząd 1"},
        {"P219B", "Air-fuel ratio imbalance between cylinders, bank 2", "Nierównomierny skład mieszanki między cylindrami, rząd 2"},
        {"P242F", "Diesel particulate filter: ash accumulation", "Filtr cząstek stałych: nadmierne nagromadzenie popiołu"},
        {"P244B", "Diesel particulate filter differential pressure too high, bank 1",
         "Różnica ciśnień na filtrze cząstek stałych zbyt duża, rząd 1"},
        {"P2BAD", "NOx emission limit exceeded: cause unknown", "Przekroczony limit emisji NOx: przyczyna nieznana"},
        {"P043F", "Evaporative emission leak detection reference orifice: high flow",
         "Kalibrowany otwór odniesienia wykrywania wycieków oparów paliwa: zbyt duży przepływ"},
        {"P04DB", "Crankcase ventilation system disconnected", "Układ odpowietrzenia skrzyni korbowej odłączony"},
        {"P026A", "Charge air cooler efficiency below threshold", "Sprawność chłodnicy powietrza doładowującego poniżej progu"},
        {"P06DD", "Engine oil pressure control: stuck off", "Sterowanie ciśnieniem oleju silnikowego: zablokowane w pozycji wyłączonej"},
        {"P20EF", "SCR NOx catalyst efficiency below threshold, bank 2",
         "Sprawność katalizatora SCR redukcji NOx poniżej progu, rząd 2"},
        // Hex-numbered codes inside a decimal family, and a NOx inducement code.
        {"P060E", "Control module: throttle position performance problem",
         "Moduł sterujący: niewłaściwe przetwarzanie położenia przepustnicy"},
        {"P063A", "Generator voltage sense: circuit fault", "Obwód pomiaru napięcia alternatora: usterka obwodu"},
        {"P2BA7", "NOx emission limit exceeded: empty reductant tank", "Przekroczony limit emisji NOx: pusty zbiornik reduktora"},
        // Codes the standard leaves reserved stay unknown.
        {"U0332", "Unknown code", "Nieznany kod"},
        {"U0446", "Unknown code", "Nieznany kod"},
        {"P2350", "Unknown code", "Nieznany kod"},
        {"P030A", "Unknown code", "Nieznany kod"},
        {"P013A", "Oxygen sensor, bank 1 sensor 2: slow response, rich to lean",
         "Sonda lambda, rząd 1 czujnik 2: wolna reakcja przy przejściu z bogatej na ubogą"},
        {"P014A", "Oxygen sensor, bank 2 sensor 2: delayed response, rich to lean",
         "Sonda lambda, rząd 2 czujnik 2: opóźniona reakcja przy przejściu z bogatej na ubogą"},
        {"P015D", "Oxygen sensor, bank 2 sensor 1: delayed response, lean to rich",
         "Sonda lambda, rząd 2 czujnik 1: opóźniona reakcja przy przejściu z ubogiej na bogatą"},
        {"P015E", "Unknown code", "Nieznany kod"},
        // The makers' own blocks have no generic texts.
        {"P1234", "Unknown code", "Nieznany kod"},
        {"P3000", "Unknown code", "Nieznany kod"},
        {"P3399", "Unknown code", "Nieznany kod"},
        {"U1000", "Unknown code", "Nieznany kod"},
        {"U3000", "Unknown code", "Nieznany kod"},
    };
    TSterownik model;
    // Polish has its own table; every other language (English, Russian, Spanish, Czech, ...) reads the English one.
    for (int language : {1, 2, 3, 4, 11}) {
        model.LoadTroubleCodeTexts(language);
        for (const Case& c : cases)
            EXPECT_EQ(model.TroubleCodeText(c.code), language == 1 ? c.polish : c.english) << c.code << " in language " << language;
    }
}

TEST(ObdCodes, TableLines) {
    std::map<std::string, std::string> table;
    model::ReadTroubleCodeTable("P1600; Loss of KAM Power; Open Circuit\r\n"
                                "  P0001 ;  first  \n"
                                "no separator\n"
                                "; no key\n"
                                "\n"
                                "P0001; second\n"
                                "P0002;\n"
                                "C0035; Ko\xB3o",  // code page 1250 without a mark
                                table);
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table["P1600"], "Loss of KAM Power; Open Circuit");
    EXPECT_EQ(table["P0001"], "second");
    EXPECT_EQ(table["P0002"], "");
    EXPECT_EQ(table["C0035"], "Koło");
    table.clear();
    model::ReadTroubleCodeTable("\xEF\xBB\xBFP0301; Ko\xC5\x82o", table);
    EXPECT_EQ(table["P0301"], "Koło");
}

// The auto-erase list: slots from setting 216, each the code's second byte (its
// last two digits) then its first (letter and first digits); "want" is the
// code as the OBD reply carries it, first byte low.
TEST(ObdCodes, AutoEraseList) {
    using Codes = std::vector<std::string>;
    struct Case {
        const char* name;
        TObdSource source;
        int moduleVersion;
        bool eraseAllIn, ignoreMarker;
        Codes codes;
        std::vector<std::uint16_t> slots;  // the 16-bit codes slot by slot
        bool eraseAllOut;
    } cases[] = {
        {"marker in the list", osController, 0, false, false, {"P0301", "P0420", "U3FFF"}, {0xFFFF, 0x0103, 0x2004}, true},
        {"marker ignored", osController, 0, false, true, {"P0301", "P0420", "U3FFF"}, {0x0103, 0x2004}, false},
        {"flag on entry", osController, 0, true, true, {"P0301"}, {0xFFFF, 0x0103}, true},
        {"invalid skipped", osController, 0, false, false, {"P030", "X0301", "c0123"}, {0x2341}, false},
        {"ten codes, eight slots", osController, 0, false, false,
         {"P0001", "P0002", "P0003", "P0004", "P0005", "P0006", "P0007", "P0008", "P0009", "P0010"},
         {0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700, 0x0800}, false},
        {"erase all drops the last", osController, 0, true, false,
         {"P0001", "P0002", "P0003", "P0004", "P0005", "P0006", "P0007", "P0008"},
         {0xFFFF, 0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700}, true},
        {"old module, eight slots", osModule, 11, false, false, {"P0301"}, {0x0103}, false},
        {"newer module, sixteen slots", osModule, 12, false, false,
         {"P0001", "P0002", "P0003", "P0004", "P0005", "P0006", "P0007", "P0008", "P0009"},
         {0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0x0600, 0x0700, 0x0800, 0x0900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Obd f(c.source);
        f.model.images().obdModuleInfo[12] = std::uint8_t(c.moduleVersion);
        f.model.FormatObdModuleInfo();
        const int slots = f.model.ObdErrorSlots();
        EXPECT_EQ(slots, c.moduleVersion >= 12 ? 16 : 8);
        const bool controller = c.source == osController;
        std::uint8_t* image = controller ? f.model.images().settingValues : f.model.images().obdModuleSettings;
        std::fill_n(image + 216, 32, 0x77);  // old contents are cleared
        bool eraseAll = c.eraseAllIn;
        f.model.SaveObdErrorList(eraseAll, c.ignoreMarker, c.codes);
        EXPECT_EQ(eraseAll, c.eraseAllOut);
        for (int s = 0; s < slots; ++s) {
            const std::uint16_t want = s < int(c.slots.size()) ? c.slots[std::size_t(s)] : 0;
            EXPECT_EQ(image[216 + 2 * s], want >> 8) << "slot " << s;
            EXPECT_EQ(image[217 + 2 * s], want & 0xFF) << "slot " << s;
            if (controller) {
                EXPECT_EQ(f.model.GetSetting(216 + 2 * s).value, want >> 8);
            }
        }
        ASSERT_FALSE(f.link.requests.empty());
        const Request& w = f.link.requests.back();
        EXPECT_EQ(w.kind, Request::Write);
        EXPECT_EQ(w.requestClass, controller ? 2 : 6);
        EXPECT_EQ(w.offset, 216u);
        EXPECT_EQ(w.data.size(), std::size_t(controller ? 16 : 2 * slots));
        EXPECT_TRUE(std::equal(w.data.begin(), w.data.end(), image + 216));
    }
}

TEST(ObdCodes, ClearingTheAutoEraseListWritesZerosAndReadsThemBack) {
    Obd c(osController);
    std::fill_n(c.model.images().settingValues + 216, 16, 0x55);
    c.model.ClearObdErrorList();
    EXPECT_EQ(c.model.images().settingValues[223], 0);
    EXPECT_TRUE(c.Sent(2, 0x8F) && c.Sent(1, 0x80));
    Obd m(osModule);
    std::fill_n(m.model.images().obdModuleSettings + 216, 32, 0x55);
    m.model.ClearObdErrorList();
    EXPECT_EQ(m.model.images().obdModuleSettings[231], 0);
    EXPECT_EQ(m.model.images().obdModuleSettings[232], 0x55);  // 8 slots on this module
    EXPECT_TRUE(m.Sent(6, 140) && m.Sent(6, 139));
}

TEST(ObdReplies, SupportedPidsFromTheBitmapWithTheEcuList) {
    Obd f;
    f.model.images().obdModuleInfo[12] = 16;
    f.model.FormatObdModuleInfo();
    f.model.GetSetting(192).value = 3;
    Bytes data(49, 0);
    // PIDs 0x01, 0x0C, 0x20, then 0x21 and 0x40, then 0x60; the fourth word is not reached.
    data[0] = 0x80, data[1] = 0x10, data[3] = 0x01;
    data[4] = 0x80, data[7] = 0x01;
    data[8] = 0x00, data[9] = 0x00, data[11] = 0x01;
    data[12] = 0xFF;
    data[32] = 0x12;  // two ECUs, the first selected
    const Bytes ecus{0x18, 0xDA, 0xF1, 0x10, 0x18, 0xDA, 0xF1, 0x18};
    std::copy(ecus.begin(), ecus.end(), data.begin() + 33);
    f.model.GetPids();
    f.Reply(135, data);
    for (int pid : {0x01, 0x0C, 0x20, 0x21, 0x40}) EXPECT_TRUE(f.Pid(pid).supported) << pid;
    EXPECT_FALSE(f.Pid(0x41).supported);
    EXPECT_TRUE(f.Pid(0x60).supported);   // the third word is read: the second has its top bit
    EXPECT_FALSE(f.Pid(0x61).supported);  // the third has not, so the fourth is not read
    EXPECT_EQ(f.model.GetObdHandling().ecuCount, 2);
    EXPECT_EQ(f.model.GetObdHandling().selectedEcu, 1);
    EXPECT_EQ(f.model.GetObdHandling().text, "$18DAF110 $18DAF118");
    EXPECT_EQ(f.events.codes.back(), ceObdPidsSupported);
}

TEST(ObdReplies, EcuListWithoutASelectionLeavesOutTheConfiguredAddress) {
    Obd f(osController);
    f.model.ControllerInfo().firmwareBuild = 60;
    f.model.GetSetting(192).value = 2;
    // 7E8 as the protocol dialog stores it for CAN with 11-bit identifiers: the low byte in 200.
    f.model.GetSetting(200).value = 0xE8, f.model.GetSetting(201).value = 0x07;
    Bytes data(49, 0);
    data[32] = 0x02;
    const Bytes ecus{0x00, 0x00, 0x07, 0xE8, 0x00, 0x00, 0x07, 0xE9};
    std::copy(ecus.begin(), ecus.end(), data.begin() + 33);
    f.Reply(135, data, 1, 5);
    EXPECT_EQ(f.model.GetObdHandling().text, " $07E9");
    // An older controller reports no ECUs: the list stays.
    f.model.ControllerInfo().firmwareBuild = 53;
    data[32] = 0x01;
    f.Reply(135, data, 1, 5);
    EXPECT_EQ(f.model.GetObdHandling().ecuCount, 2);
}

TEST(ObdReplies, PidSelectionMarksRequiredAndSelectedPids) {
    Obd f;
    f.Reply(133, {2, 4, 0x0C, 0x0D, 0x05, 0x10});
    EXPECT_TRUE(f.Pid(0x0C).required && f.Pid(0x0D).required);
    EXPECT_TRUE(f.Pid(0x05).selected && f.Pid(0x10).selected);
    EXPECT_FALSE(f.Pid(0x05).required);
    f.Reply(133, {0, 1, 0x05});
    EXPECT_FALSE(f.Pid(0x0C).required);
    EXPECT_TRUE(f.Pid(0x05).selected);
    EXPECT_EQ(f.events.codes.back(), ceObdPidsSelected);
}

// The PID answers of either source are taken only whole: the selection as long as its count byte says, the supported
// PIDs at their one length. A cut one is handed back as lost (asked again), the PIDs as they were; the selection a
// tick writes back is the source's own only once its whole answer came, and a supported-PIDs answer, which clears
// the marks, leaves it to be read again.
TEST(ObdReplies, CutPidAnswersAreAskedAgainAndTheSelectionIsWrittenOnlyFromAWholeOne) {
    for (auto [source, type, cls] : {std::tuple{osController, 1, 5}, std::tuple{osModule, 4, 6}}) {
        SCOPED_TRACE(cls);
        Obd f(source);
        const auto selectable = [&] {
            return f.model.CanWrite(model::TWriter::PidSelection, model::TImage::PidSelection);
        };
        EXPECT_FALSE(selectable()) << "never read";
        f.Reply(133, {0, 3, 0x05, 0x0C}, type, cls);  // one PID short of its count
        EXPECT_EQ(f.link.rejected, 1);
        EXPECT_FALSE(f.Pid(0x05).selected);
        EXPECT_FALSE(selectable());
        f.Reply(133, {0, 3, 0x05, 0x0C, 0x0D}, type, cls);
        EXPECT_EQ(f.link.rejected, 1);
        EXPECT_TRUE(f.Pid(0x05).selected && f.Pid(0x0D).selected);
        EXPECT_TRUE(selectable());

        Bytes supported(49, 0);
        supported[0] = 0x80;  // PID 1
        f.Reply(135, Bytes(supported.begin(), supported.begin() + 32), type, cls);
        EXPECT_EQ(f.link.rejected, 2) << "the ECUs cut off";
        EXPECT_TRUE(f.Pid(0x05).selected) << "nothing of it taken";
        f.Reply(135, supported, type, cls);
        EXPECT_EQ(f.link.rejected, 2);
        EXPECT_TRUE(f.Pid(0x01).supported);
        EXPECT_FALSE(selectable()) << "its marks cleared: the selection is read again";
        EXPECT_FALSE(f.model.ObdSelectPids({0x05}));
    }
}

TEST(ObdReplies, SelectingPidsSendsTheCountThenTheBytesAndReadsTheSelectionBack) {
    for (auto [source, cls] : {std::pair{osController, 5}, std::pair{osModule, 6}}) {
        Obd f(source);
        f.model.SetTargetDevice(2);
        f.link.lineMsPerByte = 1;
        f.Reply(133, {0, 0}, source == osController ? 1 : 4, cls);  // the source's selection, none chosen
        ASSERT_TRUE(f.model.ObdSelectPids({0x05, 0x0C}));
        const Request& r = f.link.requests.back();
        EXPECT_EQ(r.timeOutMs, 250u + 2 + 13);  // the line time of the selection and its header
        EXPECT_EQ(r.requestClass, cls);
        EXPECT_EQ(r.code, 134);
        EXPECT_EQ(r.data, (Bytes{2, 0x05, 0x0C}));
        EXPECT_EQ(r.slave, cls == 5);
        EXPECT_EQ(r.retries, 11u);
        f.Reply(134, {}, source == osController ? 1 : 4, cls);
        EXPECT_EQ(f.link.requests.back().code, 133);
    }
}

// The module's settings as its answers bring them: a byte written after the read was asked for stays as the
// model wrote it, also in the module's image (what is written next and saved with a file), against the answer
// of every read asked before the write, however many; a read asked after the write brings the module's. The
// controller's image keeps the controller's byte throughout.
TEST(ObdReplies, TheModulesSettingsKeepWhatWasWrittenAfterTheirReadsWereAskedFor) {
    Obd f;
    Bytes settings(256, 0);
    settings[192] = 1;
    constexpr int kModuleSettings = 139;
    const std::uint8_t controllers = f.model.images().settingValues[192];
    ASSERT_TRUE(f.model.SendObdModuleCommand(kModuleSettings));
    ASSERT_TRUE(f.model.SendObdModuleCommand(kModuleSettings));
    f.model.SetSettingValue(192, 3);
    ASSERT_TRUE(f.Sent(6, 140));
    for (int answer = 1; answer <= 2; ++answer) {
        SCOPED_TRACE(answer);
        f.ModuleSettingsReply(settings);
        EXPECT_EQ(f.model.GetSetting(192).value, 3);
        EXPECT_EQ(f.model.images().settingValues[192], controllers);
        EXPECT_EQ(f.model.images().obdModuleSettings[192], 3);
    }
    ASSERT_TRUE(f.model.SendObdModuleCommand(kModuleSettings));
    settings[192] = 5;
    f.ModuleSettingsReply(settings);
    EXPECT_EQ(f.model.GetSetting(192).value, 5);
    EXPECT_EQ(f.model.images().obdModuleSettings[192], 5);
}

// A read the link sent again is answered twice, and the second answer comes once the read has left the line:
// the module answered it before a write queued behind that read, so it brings back no byte of that write,
// even with a newer read waiting behind the write. That newer read's own answer is the module's whole.
TEST(ObdReplies, ARepeatedSettingsReadsSecondAnswerBringsBackNothingWrittenAfterIt) {
    Obd f;
    f.link.hold = true;
    const auto answer = [&](std::uint8_t value) {
        const Bytes frame = model_test::CodedReply(4, 6, 139, Bytes(Obd::kModuleSettingIds, value));
        bool canTransmit = true;
        f.model.OnConnectionPacketReceived(frame.data(), frame.size(), frame.size(), ptIxenPacket1, 0,
                                           TIxenPacketState{0, 0}, IxenPacketReplyMsg_t_::Make(0xFFFF, 0xFFFF),
                                           canTransmit);
    };
    ASSERT_TRUE(f.model.ReadObdModuleSettings());
    f.link.SendAll();
    answer(1);  // the first answer, its read on the line
    ASSERT_EQ(f.model.GetSetting(192).value, 1);
    f.link.SetInFlight(TTxQueItem{});
    f.model.SetSettingValue(192, 3);
    ASSERT_TRUE(f.model.ReadObdModuleSettings());
    ASSERT_EQ(f.link.que.size(), 2u);
    f.link.SetInFlight(f.link.que.front());  // the write on the line, the new read behind it
    answer(1);
    EXPECT_EQ(f.model.GetSetting(192).value, 3);
    EXPECT_EQ(f.model.images().obdModuleSettings[192], 3);
    f.link.SendAll();
    answer(2);
    EXPECT_EQ(f.model.GetSetting(192).value, 2);
}

TEST(ObdModuleInfo, NormalAndLoaderInformation) {
    TSterownik model;
    std::uint8_t* info = model.images().obdModuleInfo;
    info[11] = 1, info[12] = 16, info[13] = 2;
    std::memcpy(info + 17, "  OBD-0042   ", 13);
    info[52] = 20;
    const std::uint8_t date[] = {26, 1, 15, 12, 30, 5};
    std::memcpy(info + 54, date, sizeof date);
    model.FormatObdModuleInfo();
    const TInformacjeModuluOBD& m = model.GetObdModuleInfo();
    EXPECT_FALSE(m.bootloader);
    EXPECT_EQ(m.serial, "OBD-0042");
    EXPECT_EQ(m.versionText, "1.16.20   (2026-01-15 12:30:05)");
    EXPECT_EQ(m.versionThird, 2);
    EXPECT_FALSE(model.IsObdModuleLoaderBusy());
    info[55] = 13;  // no such month: the date stays empty
    model.FormatObdModuleInfo();
    EXPECT_EQ(model.GetObdModuleInfo().versionText, "1.16.20   ()");
    info[0] = 1, info[49] = 2;
    model.FormatObdModuleInfo();
    EXPECT_TRUE(model.GetObdModuleInfo().bootloader);
    EXPECT_EQ(model.GetObdModuleInfo().versionText, "1.16");
    EXPECT_TRUE(model.IsObdModuleLoaderBusy());
}

TEST(ObdModuleInfo, ALoaderThatIsBusyGetsNoRefreshOrSettingsWrite) {
    Obd f;
    f.model.images().obdModuleInfo[0] = 1;
    f.model.images().obdModuleInfo[49] = 1;
    f.model.FormatObdModuleInfo();
    EXPECT_FALSE(f.model.ObdRefresh());
    EXPECT_FALSE(f.model.WriteObdModuleSettings(216, 2));
    EXPECT_TRUE(f.link.requests.empty());
    f.model.images().obdModuleInfo[49] = 0;
    f.model.FormatObdModuleInfo();
    EXPECT_TRUE(f.model.ObdRefresh());
    ASSERT_EQ(f.link.requests.size(), 3u);
    EXPECT_EQ(f.link.requests[0].code, 139);
    EXPECT_EQ(f.link.requests[1].code, 135);
    EXPECT_EQ(f.link.requests[2].code, 133);
}

TEST(ObdModuleInfo, LoaderCommandsCarryTheSessionByteAndAskForTheInformation) {
    Obd f;
    ASSERT_TRUE(f.model.ObdModuleBootOn());
    ASSERT_EQ(f.link.requests.size(), 2u);
    EXPECT_EQ(f.link.requests[0].code, 240);
    EXPECT_EQ(f.link.requests[1].code, 241);
    EXPECT_EQ(f.link.requests[1].data.size(), 1u);
    EXPECT_GE(f.link.requests[1].data[0], 1);
    EXPECT_LE(f.link.requests[1].data[0], 250);
    f.model.ObdModuleBootOff();
    EXPECT_EQ(f.link.requests[2].code, 243);
}

TEST(ObdAdvanced, EcuAddressAndUserValues) {
    TSterownik model;
    model.GetSetting(192).value = 3;  // CAN with 29-bit identifiers
    model.GetSetting(200).value = 0x10, model.GetSetting(201).value = 0xF1;
    model.GetSetting(202).value = 0xDA, model.GetSetting(203).value = 0x18;
    EXPECT_EQ(model.EcuAddressText(), "18DA10F1");
    const std::string values[4] = {"1f", "zz", " 7 ", "123"};
    const TZaawansowaneOBDWartosci r = TSterownik::FormatAdvancedObd(" 7e8 ", values);
    EXPECT_EQ(r.address, 0x7E8);
    EXPECT_FALSE(r.addressUnreadable);
    EXPECT_EQ(r.addressText, "000007E8");
    EXPECT_EQ(r.values[0], 0x1F);
    EXPECT_EQ(r.texts[0], "1F");
    EXPECT_EQ(r.texts[2], "07");
    // Not read as 0, nor cut to the field's width: kept as given, marked.
    EXPECT_TRUE(r.valueUnreadable[1]);
    EXPECT_EQ(r.texts[1], "zz");
    EXPECT_TRUE(r.valueUnreadable[3]);
    EXPECT_EQ(r.texts[3], "123");
    EXPECT_FALSE(r.valueUnreadable[0] || r.valueUnreadable[2]);
}

// A text that is no hexadecimal number of its field's width (the address up to eight digits, a PID up to two,
// blanks around them allowed) is never written as some number: under every protocol and for both sources the
// save is refused and neither the settings nor the line see anything. Readable texts next to them still are.
TEST(ObdAdvanced, AnUnreadableEcuAddressOrUserPidWritesNothing) {
    const char* addresses[] = {"", "   ", "xyz", "7G0", "0x7E8", "7 E8", "-1", "+7E8", "123456789", "000000042"};
    const char* pids[] = {"", "  ", "zz", "7G", "0x", "-1", "+7", "123", "0x1F"};
    const Bytes untouched{0xA5, 0xA5, 0xA5, 0xA5, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
    const std::string readablePids[4] = {"1F", "0A", "07", "04"};
    for (TObdSource source : {osController, osModule}) {
        Obd f(source);
        std::uint8_t* image = source == osController ? f.model.images().settingValues : f.model.images().obdModuleSettings;
        std::copy(untouched.begin(), untouched.end(), image + 200);
        for (int protocol = 0; protocol <= 10; ++protocol) {
            f.model.GetSetting(192).value = protocol;
            for (const char* typed : addresses) {
                SCOPED_TRACE(std::string("\"") + typed + "\" protocol " + std::to_string(protocol) +
                             (source == osController ? " controller" : " module"));
                EXPECT_FALSE(f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(typed, readablePids)));
            }
        }
        for (const char* typed : pids) {
            for (int field = 0; field < 4; ++field) {
                SCOPED_TRACE(std::string("\"") + typed + "\" field " + std::to_string(field) +
                             (source == osController ? " controller" : " module"));
                std::string texts[4] = {"1F", "0A", "07", "04"};
                texts[field] = typed;
                EXPECT_FALSE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("42", texts)));
            }
        }
        EXPECT_EQ(Bytes(image + 200, image + 212), untouched);
        EXPECT_TRUE(f.link.requests.empty());
        // Zero typed as such is an address and a PID like any other.
        f.model.GetSetting(192).value = 1;
        const std::string zeros[4] = {"0", "00", " 0", "0 "};
        EXPECT_TRUE(f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd("00000000", zeros)));
        EXPECT_TRUE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("00000000", zeros)));
        EXPECT_EQ(Bytes(image + 200, image + 212), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(ObdAdvanced, TheEcuAddressIsWrittenInTheFormOfTheProtocolOrNotAtAll) {
    struct Case {
        int protocol;
        std::int32_t address;
        Bytes settings;  // 200 to 203; empty: the protocol's layout cannot hold the address
    } cases[] = {
        {3, 0x18DA10F1, {0x10, 0xF1, 0xDA, 0x18}},
        {5, 0x18DA33F1, {0x33, 0xF1, 0xDA, 0x18}},
        {2, 0x7FF, {0xFF, 0x07, 0, 0}},
        {4, 0x7E8, {0xE8, 0x07, 0, 0}},
        {8, 0x34, {0x34, 0, 0, 0}},
        // Never a part of the address in place of the whole.
        {3, 0x10, {}},
        {5, 0x18DAF110, {}},
        {2, 0xFFFF, {}},
        {8, 0x1234, {}},
    };
    const Bytes untouched{0xA5, 0xA5, 0xA5, 0xA5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        for (TObdSource source : {osController, osModule}) {
            SCOPED_TRACE(source == osController ? "controller" : "module");
            Obd f(source);
            f.model.GetSetting(192).value = c.protocol;
            std::uint8_t* image =
                source == osController ? f.model.images().settingValues : f.model.images().obdModuleSettings;
            std::copy(untouched.begin(), untouched.end(), image + 200);
            TZaawansowaneOBDWartosci r;
            r.address = c.address;
            const bool written = f.model.WriteAdvancedObdA(r);
            if (c.settings.empty()) {
                EXPECT_FALSE(written);
                EXPECT_EQ(Bytes(image + 200, image + 204), untouched);
                EXPECT_TRUE(f.link.requests.empty());
                continue;
            }
            EXPECT_TRUE(written);
            EXPECT_EQ(Bytes(image + 200, image + 204), c.settings);
            ASSERT_FALSE(f.link.requests.empty());
            const Request& w = f.link.requests.front();
            EXPECT_EQ(w.offset, 200u);
            EXPECT_EQ(w.data, c.settings);
            EXPECT_TRUE(source == osController ? f.Sent(1, 0x80) : f.Sent(6, 139));
        }
    }
    Obd f(osController);
    TZaawansowaneOBDWartosci r;
    r.values[0] = 0x1FF, r.values[3] = 0x42;
    f.model.WriteAdvancedObdB(r);
    EXPECT_EQ(Bytes(f.model.images().settingValues + 208, f.model.images().settingValues + 212), (Bytes{0xFF, 0, 0, 0x42}));
    EXPECT_EQ(f.link.requests.front().offset, 208u);
}

// The user PIDs saved are the model's settings at once, for the module as for the controller: the MAF
// source's PID, written next from the settings, builds on them, not on the PIDs before, also while the
// source's settings are still on their way back.
TEST(ObdAdvanced, SavedUserPidsAreTheModelsSettingsAtOnceForBothSources) {
    for (TObdSource source : {osController, osModule}) {
        SCOPED_TRACE(source == osController ? "controller" : "module");
        Obd f(source);
        const std::string texts[4] = {"1F", "0A", "7", "04"};
        ASSERT_TRUE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("42", texts)));
        const Bytes written{0x1F, 0x0A, 0x07, 0x04};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.model.GetSetting(208 + i).value, written[std::size_t(i)]) << i;
        const std::uint8_t* image =
            source == osController ? f.model.images().settingValues : f.model.images().obdModuleSettings;
        EXPECT_EQ(Bytes(image + 208, image + 212), written);
        ASSERT_FALSE(f.link.requests.empty());
        EXPECT_EQ(f.link.requests.front().offset, 208u);
        EXPECT_EQ(f.link.requests.front().data, written);
        EXPECT_TRUE(source == osController ? f.Sent(1, 0x80) : f.Sent(6, 139)) << "read back";
    }
}

// The installer changes the OBD source: the new source's settings, supported PIDs and PID selection are read,
// and until its settings come the model holds the source before's, so neither the protocol dialog's saves nor
// the auto-erase list write anything; once they came, they write to the new source.
TEST(ObdAdvanced, AChangedSourceIsWrittenOnlyOnceItsSettingsCame) {
    const std::string pids[4] = {"1F", "22", "33", "44"};
    for (const auto& [from, to] : {std::pair{osController, osModule}, std::pair{osModule, osController}}) {
        const bool module = to == osModule;
        SCOPED_TRACE(module ? "controller to module" : "module to controller");
        Obd f(from);
        f.model.SetLinkStage(lsLive);
        f.model.GetSetting(192).value = 1;
        f.model.ChangeObdSource(to);
        EXPECT_EQ(f.model.ObdSource(), to);
        EXPECT_TRUE(module ? f.Sent(6, 139) : f.Sent(1, 0x80)) << "its settings";
        EXPECT_TRUE(f.Sent(module ? 6 : 5, 135) && f.Sent(module ? 6 : 5, 133)) << "its PIDs";
        EXPECT_TRUE(f.model.ObdSettingsAwaited());
        const auto writes = [&] {
            int n = 0;
            for (const Request& r : f.link.requests) n += r.kind == Request::Write;
            return n;
        };
        bool eraseAll = false;
        EXPECT_FALSE(f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd("42", pids)));
        EXPECT_FALSE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("42", pids)));
        f.model.SaveObdErrorList(eraseAll, false, {"P0300"});
        EXPECT_EQ(writes(), 0);

        Bytes settings(256, 0);
        settings[192] = 1;
        if (module) {
            f.ModuleSettingsReply(settings);
        } else {
            Bytes frame = model_test::PlainReply(1, 1, 0x80, settings);
            f.model.DispatchReply(frame.data(), unsigned(frame.size()));
        }
        EXPECT_FALSE(f.model.ObdSettingsAwaited());
        EXPECT_TRUE(f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd("42", pids)));
        EXPECT_TRUE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("42", pids)));
        f.model.SaveObdErrorList(eraseAll, false, {"P0300"});
        EXPECT_EQ(writes(), 3);
        for (const Request& r : f.link.requests) {
            if (r.kind != Request::Write) continue;
            EXPECT_EQ(r.requestClass, module ? 6 : 2) << r.offset;
        }
    }
}

// While the new source's settings are awaited, the other writers of its OBD settings wait too: the MAF source
// (whose change writes the fourth user PID) is off, the auto-erase list's clearing and the erase counter's reset
// write nothing. Once the settings came, each is on again and writes to the new source.
TEST(ObdAdvanced, TheMafSourceTheListsClearingAndTheCounterWaitForAChangedSourcesSettings) {
    constexpr int kMafSource = 20, kEraseCounter = 194;
    for (const auto& [from, to] : {std::pair{osController, osModule}, std::pair{osModule, osController}}) {
        const bool module = to == osModule;
        SCOPED_TRACE(module ? "controller to module" : "module to controller");
        Obd f(from);
        f.model.SetLinkStage(lsLive);
        f.model.RecomputeSettings(true);
        ASSERT_TRUE(f.model.GetSetting(kMafSource).active);
        f.model.ChangeObdSource(to);
        f.link.requests.clear();
        EXPECT_FALSE(f.model.GetSetting(kMafSource).active);
        f.model.ClearObdErrorList();
        EXPECT_FALSE(f.model.ResetObdEraseCounter());
        EXPECT_TRUE(f.link.requests.empty());

        Bytes settings(256, 0);
        if (module) {
            f.ModuleSettingsReply(settings);
        } else {
            Bytes frame = model_test::PlainReply(1, 1, 0x80, settings);
            f.model.DispatchReply(frame.data(), unsigned(frame.size()));
        }
        EXPECT_TRUE(f.model.GetSetting(kMafSource).active);
        f.link.requests.clear();
        f.model.ClearObdErrorList();
        EXPECT_TRUE(f.model.ResetObdEraseCounter());
        ASSERT_FALSE(f.link.requests.empty());
        EXPECT_EQ(f.link.requests.front().requestClass, module ? 6 : 2) << "the list, to the new source";
        EXPECT_EQ(f.link.requests.front().offset, 216u);
        const auto counterWrite = [](const Request& r) {
            return r.kind == Request::Write && r.offset == kEraseCounter;
        };
        EXPECT_TRUE(std::any_of(f.link.requests.begin(), f.link.requests.end(), counterWrite));
    }
}

// While the new source's settings are awaited, the OBD settings themselves take no change: their controls are off
// (the protocol, the OBD maps' collection, the user ECU switch), and a change asked anyway is neither stored nor
// written. Once the settings came, a change is stored and written to the new source.
TEST(ObdAdvanced, TheObdSettingsTakeNoChangeUntilAChangedSourcesSettingsCame) {
    constexpr int kProtocol = 192, kObdMaps = 195, kUserEcu = 199;
    for (const auto& [from, to] : {std::pair{osController, osModule}, std::pair{osModule, osController}}) {
        const bool module = to == osModule;
        SCOPED_TRACE(module ? "controller to module" : "module to controller");
        Obd f(from);
        f.model.SetLinkStage(lsLive);
        f.model.GetTransmission().liveData = 1;
        f.model.GetSetting(kProtocol).value = 1;
        f.model.RecomputeSettings(true);
        for (int id : {kProtocol, kObdMaps, kUserEcu})
            ASSERT_TRUE(f.model.GetSetting(id).active) << id;
        f.model.ChangeObdSource(to);
        f.link.requests.clear();
        for (int id : {kProtocol, kObdMaps, kUserEcu})
            EXPECT_FALSE(f.model.GetSetting(id).active) << id;
        f.model.SetSettingValue(kProtocol, 6);
        EXPECT_EQ(f.model.GetSetting(kProtocol).value, 1);
        EXPECT_TRUE(f.link.requests.empty());

        Bytes settings(256, 0);
        settings[kProtocol] = 1;
        if (module) {
            f.ModuleSettingsReply(settings);
        } else {
            Bytes frame = model_test::PlainReply(1, 1, 0x80, settings);
            f.model.DispatchReply(frame.data(), unsigned(frame.size()));
        }
        for (int id : {kProtocol, kObdMaps, kUserEcu})
            EXPECT_TRUE(f.model.GetSetting(id).active) << id;
        f.link.requests.clear();
        f.model.SetSettingValue(kProtocol, 6);
        EXPECT_EQ(f.model.GetSetting(kProtocol).value, 6);
        ASSERT_FALSE(f.link.requests.empty());
        EXPECT_EQ(f.link.requests.front().requestClass, module ? 6 : 2) << "to the new source";
        EXPECT_EQ(f.link.requests.front().offset, unsigned(kProtocol));
    }
}

// The module's settings answer lands in the model's OBD settings only while the module is the source: a read of
// the module asked before the controller became the source (work state 252 asks for the controller's settings and
// then the module's) answers after the controller's own, and the model keeps the controller's; a save then
// writes the typed PID beside them. The module's answer still updates the module's own image.
TEST(ObdReplies, TheModulesSettingsAnsweredAfterTheControllerBecameTheSourceStayOutOfItsSettings) {
    Obd f(osModule);
    f.model.SetLinkStage(lsLive);
    ASSERT_TRUE(f.model.ReadSettingValues());
    ASSERT_TRUE(f.model.ReadObdModuleSettings());
    f.model.ChangeObdSource(osController);
    EXPECT_TRUE(f.model.ObdSettingsAwaited());
    Bytes controller(256, 0), module(256, 0);
    const Bytes controllerPids{0x11, 0x22, 0x33, 0x44}, modulePids{0x55, 0x66, 0x77, 0x88};
    std::copy(controllerPids.begin(), controllerPids.end(), controller.begin() + 208);
    std::copy(modulePids.begin(), modulePids.end(), module.begin() + 208);
    controller[200] = 0x5A, module[200] = 0x6B;
    Bytes frame = model_test::PlainReply(1, 1, 0x80, controller);
    f.model.DispatchReply(frame.data(), unsigned(frame.size()));
    EXPECT_FALSE(f.model.ObdSettingsAwaited());
    f.ModuleSettingsReply(module);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.model.GetSetting(208 + i).value, controllerPids[std::size_t(i)]) << i;
        EXPECT_EQ(f.model.images().settingValues[208 + i], controllerPids[std::size_t(i)]) << i;
        EXPECT_EQ(f.model.images().obdModuleSettings[208 + i], modulePids[std::size_t(i)]) << i;
    }
    EXPECT_EQ(f.model.GetSetting(200).value, 0x5A);
    f.link.requests.clear();
    const std::string texts[4] = {"1F", "22", "33", "44"};
    ASSERT_TRUE(f.model.WriteAdvancedObdB(TSterownik::FormatAdvancedObd("5A", texts)));
    ASSERT_FALSE(f.link.requests.empty());
    EXPECT_EQ(f.link.requests.front().requestClass, 2);
    EXPECT_EQ(f.link.requests.front().data, (Bytes{0x1F, 0x22, 0x33, 0x44}));
}

// What the protocol dialog shows is what settings 200-203 hold, and saving the shown address again writes
// the same bytes: before and after the source's settings are read back, for every protocol's form.
TEST(ObdAdvanced, TheShownEcuAddressSavesBackUnchanged) {
    struct Case {
        int protocol;
        const char* typed;
        Bytes settings;  // 200 to 203
        const char* shown;
    } cases[] = {
        {0, "42", {0x42, 0, 0, 0}, "00000042"},
        {1, "42", {0x42, 0, 0, 0}, "00000042"},
        {2, "7e8", {0xE8, 0x07, 0, 0}, "000007E8"},
        {4, "7E8", {0xE8, 0x07, 0, 0}, "000007E8"},
        {3, "18da10f1", {0x10, 0xF1, 0xDA, 0x18}, "18DA10F1"},
        {5, "18DA33F1", {0x33, 0xF1, 0xDA, 0x18}, "18DA33F1"},
        {3, "18DA00F1", {0x00, 0xF1, 0xDA, 0x18}, "18DA00F1"},
        {8, "34", {0x34, 0, 0, 0}, "00000034"},
    };
    const std::string noValues[4];
    for (const Case& c : cases) {
        for (TObdSource source : {osController, osModule}) {
            SCOPED_TRACE(std::string(c.typed) + " protocol " + std::to_string(c.protocol) +
                         (source == osController ? " controller" : " module"));
            Obd f(source);
            f.model.GetSetting(192).value = c.protocol;
            const auto stored = [&] {
                const std::uint8_t* image =
                    source == osController ? f.model.images().settingValues : f.model.images().obdModuleSettings;
                return Bytes(image + 200, image + 204);
            };
            f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(c.typed, noValues));
            EXPECT_EQ(stored(), c.settings);
            EXPECT_EQ(f.model.EcuAddressText(), c.shown);
            // Read back as the source sends them (the module its whole settings block).
            for (int i = 0; i < 4; ++i) f.model.GetSetting(200 + i).value = 0;
            if (source == osModule) {
                Bytes settings(256, 0);
                settings[192] = std::uint8_t(c.protocol);
                std::copy(c.settings.begin(), c.settings.end(), settings.begin() + 200);
                f.ModuleSettingsReply(settings);
            } else {
                for (int i = 0; i < 4; ++i) f.model.GetSetting(200 + i).value = c.settings[std::size_t(i)];
            }
            const std::string shown = f.model.EcuAddressText();
            EXPECT_EQ(shown, c.shown);
            f.link.requests.clear();
            f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(shown, noValues));
            EXPECT_EQ(stored(), c.settings);
            ASSERT_FALSE(f.link.requests.empty());
            EXPECT_EQ(f.link.requests.front().data, c.settings);
            EXPECT_EQ(f.model.EcuAddressText(), c.shown);
        }
    }
}

// The protocol changes under an address saved in the layout of the one before, and the address now shown is
// saved as it stands: the source keeps its bytes and the same address shows again, or the new protocol's
// layout cannot hold it and nothing is sent, the model naming the form the new protocol takes.
TEST(ObdAdvanced, AfterAProtocolChangeTheShownEcuAddressSavesBackOrIsRefused) {
    const struct {
        int from;
        const char* typed;
        int to;
        const char* shown;  // read in the new protocol's layout
        const char* form;   // the form named when the save is refused; empty: it saves back
    } cases[] = {
        {4, "7E8", 3, "0000E807", "18DAxxF1"},
        {3, "18DA10F1", 4, "18DAF110", "00000xxx (xxx = 000-7FF)"},
        {1, "42", 3, "00004200", "18DAxxF1"},
        {4, "7E8", 1, "000007E8", "000000xx"},
        {3, "18DA10F1", 1, "18DAF110", "000000xx"},
        {4, "700", 3, "00000007", "18DAxxF1"},
        {4, "42", 1, "00000042", ""},
        {1, "42", 4, "00000042", ""},
        {2, "7E8", 4, "000007E8", ""},
        {3, "18DA10F1", 5, "18DA10F1", ""},
    };
    const std::string noValues[4];
    for (const auto& c : cases) {
        for (TObdSource source : {osController, osModule}) {
            SCOPED_TRACE(std::string(c.typed) + " protocol " + std::to_string(c.from) + " -> " + std::to_string(c.to) +
                         (source == osController ? " controller" : " module"));
            Obd f(source);
            const std::uint8_t* image =
                source == osController ? f.model.images().settingValues : f.model.images().obdModuleSettings;
            f.model.GetSetting(192).value = c.from;
            ASSERT_TRUE(f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(c.typed, noValues)));
            const Bytes before(image + 200, image + 204);
            f.model.GetSetting(192).value = c.to;
            ASSERT_EQ(f.model.EcuAddressText(), c.shown);
            f.link.requests.clear();
            const bool saved = f.model.WriteAdvancedObdA(TSterownik::FormatAdvancedObd(c.shown, noValues));
            EXPECT_EQ(Bytes(image + 200, image + 204), before);
            EXPECT_EQ(f.model.EcuAddressText(), c.shown);
            if (*c.form) {
                EXPECT_FALSE(saved);
                EXPECT_TRUE(f.link.requests.empty());
                EXPECT_EQ(f.model.EcuAddressForm(), c.form);
            } else {
                EXPECT_TRUE(saved);
                ASSERT_FALSE(f.link.requests.empty());
                EXPECT_EQ(f.link.requests.front().data, before);
            }
        }
    }
}

TEST(ObdMaps, ReadOnlyWithASourceAndTheSecondBankWhenPresent) {
    Obd f(osController);
    f.model.GetSetting(118).value = 0;
    EXPECT_TRUE(f.model.ReadObdMaps());
    EXPECT_EQ(f.link.requests.size(), 2u);
    f.model.GetSetting(118).value = 0x40;
    f.model.ReadObdMaps();
    EXPECT_EQ(f.link.requests.size(), 6u);
    EXPECT_EQ(f.link.requests.back().code, 0x33);
    Obd none(osNone);
    EXPECT_FALSE(none.model.ReadObdMaps());
    Obd only;
    only.model.SetObdModuleOnly(true);
    EXPECT_FALSE(only.model.ReadObdMaps());
}

TEST(GasLevel, ThresholdOrderFollowsThePreset) {
    TSterownik model;
    std::uint8_t preset[4];
    int rising = -1, falling = -1;
    for (int type = 0; type < 16; ++type) {
        if (!TSterownik::GasLevelPreset(preset, type, 0)) continue;
        if (preset[0] < preset[3] && rising < 0) rising = type;
        if (preset[0] >= preset[3] && falling < 0) falling = type;
    }
    ASSERT_GE(rising, 0);
    ASSERT_GE(falling, 0);
    auto order = [&](int type, int a, int b, int c, int d) {
        model.GetSetting(15).value = type;
        model.GetSetting(16).value = a, model.GetSetting(17).value = b;
        model.GetSetting(18).value = c, model.GetSetting(19).value = d;
        return model.CheckGasLevelOrder();
    };
    // A preset's own thresholds are always in order.
    for (int type = 0; TSterownik::GasLevelPreset(preset, type, 0); ++type)
        EXPECT_EQ(order(type, preset[0], preset[1], preset[2], preset[3]), 0) << "type " << type;
    EXPECT_EQ(order(rising, 50, 100, 150, 200), 0);
    EXPECT_EQ(order(rising, 200, 150, 100, 50), 1);
    EXPECT_EQ(order(rising, 50, 100, 100, 200), 1);  // strictly
    EXPECT_EQ(order(falling, 40, 30, 20, 10), 0);
    EXPECT_EQ(order(falling, 10, 20, 30, 40), 2);
    EXPECT_EQ(order(falling, 40, 30, 30, 10), 2);

    // One threshold judged at another value, the settings left as they are.
    order(rising, 50, 100, 150, 200);
    EXPECT_EQ(model.CheckGasLevelOrder(17, 160), 1);
    EXPECT_EQ(model.CheckGasLevelOrder(17, 149), 0);
    EXPECT_EQ(model.CheckGasLevelOrder(19, 151), 0);
    EXPECT_EQ(model.GetSetting(17).value, 100);
    // Without a preset nothing is out of order.
    EXPECT_EQ(order(200, 9, 1, 9, 1), 0);
}

}  // namespace
