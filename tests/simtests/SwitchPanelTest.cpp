// The switch panel behind the controller, in format 2.
#include <gtest/gtest.h>

#include <string>

#include "SimClient.h"

namespace {

using namespace simtest;

// Builds a bus without the OBD module and with the given panel kind, so only the panel and the
// controller answer.
sim::BusConfig panelBus(sim::PanelKind kind) {
    sim::BusConfig config;
    config.obdModule = false;
    config.panel = kind;
    return config;
}

// Sends a silence request and the mark so that the following bytes are read as format 2. With an
// empty argument, it only switches the line mode.
Bytes gapThen(const Bytes& format2) {
    Bytes out = request1(1, 0xF0);
    out.insert(out.end(), {'I', 'X', 'E', 'N'});
    out.insert(out.end(), format2.begin(), format2.end());
    return out;
}

TEST(SwitchPanel, InformationAndFirmwareIdentification) {
    Client client(panelBus(sim::PanelKind::Rgb));
    // As the program sends it: the gap frame, the request, then talk.
    const auto info = client.exchange(gapThen(request2(5, 4)), 50 * kMs, 2);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].size(), 65u);
    EXPECT_EQ(info[0].bytes[2], 4);  // from the panel
    EXPECT_EQ(info[0].bytes[3], 1);  // to the PC
    EXPECT_EQ(info[0].data[4], 2);   // RGB
    EXPECT_NE(info[0].data[53], 0);  // asks for the firmware identification
    // After the software version (5-7): the program's state, the serial number padded with blanks to its
    // 32 characters (9-40), then year - 2000, month and day.
    const Bytes& data = info[0].data;
    EXPECT_EQ(data[8], 1) << "the program runs";
    // 14 characters of serial plus 18 blanks fill the 32-character field.
    EXPECT_EQ(std::string(data.begin() + 9, data.begin() + 41), "SIM-PANEL-0042" + std::string(18, ' '));
    EXPECT_EQ(Bytes(data.begin() + 41, data.begin() + 44), (Bytes{24, 5, 17}));
    // A serial number that fills the field keeps the date behind it.
    const std::string full = "HSP-RGB-2024-0517-000000000042AZ";
    // The serial is exactly 32 characters, so it fills the field with no padding.
    client.bus.panel()->setSerial(full);
    const Frame again = client.ask(request2(5, 4), 2);
    EXPECT_EQ(std::string(again.data.begin() + 9, again.data.begin() + 41), full);
    EXPECT_EQ(Bytes(again.data.begin() + 41, again.data.begin() + 44), (Bytes{24, 5, 17}));
    const Frame id = client.ask(request2(6, 4), 2);
    EXPECT_EQ(id.size(), 53u);
    EXPECT_EQ(id.message(), 6);
    // The talk request switches the line back to format 1, so the controller's own request is
    // answered again.
    client.exchange(request1(1, 0xF1));
    EXPECT_EQ(client.ask(request1(3, 10)).message(), 10);  // the controller talks again
}

TEST(SwitchPanel, WholeBlockReadCarriesTheKind) {
    Client client(panelBus(sim::PanelKind::Rgb));
    client.exchange(gapThen({}));
    const Frame block = client.ask(request2(8, 4), 2);
    // The answer is the 10 frame bytes, the 2-byte kind and the 229 settings bytes: 241 in all.
    EXPECT_EQ(block.size(), 10u + 2 + 229);
    EXPECT_EQ(sim::le16(block.data, 0), 1);
    EXPECT_EQ(Bytes(block.data.begin() + 2, block.data.end()), client.bus.panel()->settings());

    Client classic(panelBus(sim::PanelKind::Classic));
    classic.exchange(gapThen({}));
    const Frame small = classic.ask(request2(8, 4), 2);
    // The classic answer is 10 + 2 + 2, since its settings are two bytes long.
    EXPECT_EQ(small.size(), 14u);
    EXPECT_EQ(sim::le16(small.data, 0), 0);
}

TEST(SwitchPanel, ReadInPiecesOf68) {
    Client client(panelBus(sim::PanelKind::Rgb));
    client.exchange(gapThen({}));
    Bytes assembled;
    // 229 settings bytes split as 3*68 + 25, so the last piece, at offset 204, carries 25 bytes.
    for (unsigned offset : {0u, 68u, 136u, 204u}) {
        Bytes arg;
        sim::putLe16(arg, offset);
        const Frame piece = client.ask(request2(8, 4, arg), 2);
        EXPECT_EQ(sim::le16(piece.data, 0), offset);
        EXPECT_EQ(piece.data.size() - 2, offset == 204 ? 25u : 68u);
        assembled.insert(assembled.end(), piece.data.begin() + 2, piece.data.end());
    }
    EXPECT_EQ(assembled, client.bus.panel()->settings());
}

TEST(SwitchPanel, WritesAreAppliedAndAcknowledged) {
    Client client(panelBus(sim::PanelKind::Rgb));
    client.exchange(gapThen({}));
    Bytes write;
    sim::putLe16(write, 67);
    write.push_back(0x85);
    const Frame ack = client.ask(request2(8, 4, write), 2);
    // The acknowledgement is the 10 frame bytes plus the echoed 2-byte offset.
    EXPECT_EQ(ack.size(), 12u);
    EXPECT_EQ(sim::le16(ack.data, 0), 67);
    EXPECT_EQ(client.bus.panel()->settings()[67], 0x85);
    // Past the end of the block: refused.
    Bytes bad;
    // Offset 228 plus two bytes would end at 230, one past the 229-byte block, so no answer comes.
    sim::putLe16(bad, 228);
    bad.insert(bad.end(), {1, 2});
    EXPECT_TRUE(client.exchange(request2(8, 4, bad), 50 * kMs, 2).empty());
}

TEST(SwitchPanel, TestsAndFactoryReset) {
    Client client(panelBus(sim::PanelKind::Classic));
    client.exchange(gapThen({}));
    EXPECT_EQ(client.ask(request2(127, 4, Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x01, 0x00}), 2).size(), 10u);
    EXPECT_EQ(client.ask(request2(128, 4, Bytes{3}), 2).size(), 10u);
    // Message 129 answers with one byte more than messages 127 and 128.
    EXPECT_EQ(client.ask(request2(129, 4, Bytes{0x20, 0x01, 0x02}), 2).size(), 11u);
    EXPECT_EQ(client.bus.panel()->lastTest(), 129u);
    // Changing a setting first lets the check below show that message 4 restores the classic
    // defaults {8, 4}.
    client.bus.panel()->settings()[0] = 1;
    EXPECT_EQ(client.ask(request2(4, 4), 2).size(), 10u);
    EXPECT_EQ(client.bus.panel()->settings(), (Bytes{8, 4}));
    EXPECT_EQ(client.bus.log().back().request.target, sim::Target::SwitchPanel);
    EXPECT_EQ(client.bus.log().back().text, "device 4 message 4");
}

}  // namespace
