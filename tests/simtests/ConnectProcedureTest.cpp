// The connect procedure as the program runs it, request by request, against a
// master with a slave, an OBD module and a switch panel on the bus.
#include <gtest/gtest.h>

#include "SimClient.h"

namespace {

using namespace simtest;

constexpr std::uint8_t kSession = 0x5A, kModuleSession = 0x31;

sim::BusConfig masterSlaveConfig() {
    sim::BusConfig config;
    config.slave = config.master;
    config.slave->serial = "SIM-SLAVE";
    return config;
}

Bytes cat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

bool isObdFollowUp(const Frame& f) { return f.device() == 0x8C && f.message() == 129 && f.size() >= 11; }

class ConnectProcedure : public ::testing::Test {
protected:
    Client client{masterSlaveConfig()};

    // The master's answer to a page read, with the OBD module's values behind it
    // when the reply announces them.
    Frame readPage(unsigned area, unsigned page, std::size_t size, bool followUp) {
        auto frames = client.exchange(readRequest(area, page));
        EXPECT_EQ(frames.size(), followUp ? 2u : 1u) << "area " << area << " page " << page;
        if (frames.empty()) return {};
        EXPECT_EQ(frames[0].device(), 0x22);
        EXPECT_EQ(frames[0].message(), area * 16 + page);
        EXPECT_EQ(frames[0].size(), size) << "area " << area << " page " << page;
        if (followUp && frames.size() == 2) {
            EXPECT_TRUE(isObdFollowUp(frames[1]));
        }
        return frames[0];
    }

    void identify() {
        const auto module = client.exchange(request1(6, 241, Bytes{kModuleSession}));
        ASSERT_EQ(module.size(), 1u);
        EXPECT_EQ(module[0].device(), 0x8C);
        EXPECT_EQ(module[0].message(), 241);
        EXPECT_EQ(module[0].size(), 70u);

        const auto slave = client.exchange(request1(0, 0, Bytes{kSession}, true));
        ASSERT_EQ(slave.size(), 1u);
        EXPECT_EQ(slave[0].device(), 0x41);
        EXPECT_EQ(slave[0].size(), 100u);
        EXPECT_EQ(slave[0].data[42], 2);  // role: slave

        // Talk request and identification go out in one write.
        const auto master = client.exchange(cat(request1(1, 0xF1), request1(0, 0, Bytes{kSession})));
        ASSERT_EQ(master.size(), 1u);
        EXPECT_EQ(master[0].device(), 0x20);
        EXPECT_EQ(master[0].size(), 100u);
        const Bytes& id = master[0].data;
        EXPECT_EQ(id[0], 0);   // not in its bootloader
        EXPECT_EQ(id[1], 7);   // model type
        EXPECT_EQ(id[4], 4);   // channels
        EXPECT_EQ(id[42], 1);  // role: master
        EXPECT_EQ(id[47], 83);
        EXPECT_EQ(id[72], 4);  // settings-table pages
        EXPECT_EQ(id[78], 25); // map row width
    }
};

TEST_F(ConnectProcedure, FromIdentificationToLiveFrames) {
    identify();
    sim::Controller& master = client.bus.master();

    // Settings table, as many pages as the identification names, then the values.
    for (unsigned page = 0; page < 4; ++page) {
        const Frame f = readPage(6, page, 262, true);
        const ByteView expected = *master.memory().page(6, page);
        EXPECT_EQ(f.data, Bytes(expected.begin(), expected.end()));
    }
    const Frame values = readPage(8, 0, 262, true);
    EXPECT_EQ(values.data, master.memory().area(8));
    EXPECT_EQ(values.data[1], 4);    // cylinders follow the channel count
    EXPECT_EQ(values.data[112], 3);  // a switch panel is on the bus

    const auto errors = client.exchange(request1(0, 2));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].size(), 134u);
    EXPECT_EQ(errors[0].data, master.memory().errorBlock());
    EXPECT_TRUE(isObdFollowUp(errors[1]));

    readPage(7, 0, 262, true);
    const Frame history = readPage(5, 0, 518, false);  // 518 bytes announce no follow-up
    EXPECT_EQ(history.data, Bytes(512, 0xFF));        // an empty history
    for (unsigned area : {12u, 13u, 10u}) readPage(area, 0, 506, true);
    const Frame multiplier = readPage(11, 0, 518, false);  // the whole table
    EXPECT_EQ(Bytes(multiplier.data.begin(), multiplier.data.begin() + 256), Bytes(256, 128));
    EXPECT_EQ(Bytes(multiplier.data.begin() + 256, multiplier.data.end()), Bytes(256, 100));
    readPage(9, 6, 262, true);
    readPage(9, 7, 262, true);
    const Frame bank2 = readPage(4, 0, 506, true);
    EXPECT_EQ(bank2.data, Bytes(500, 100));

    // The first-connection record goes into slot 0 and is read back.
    Bytes record(32, 0);
    record[0] = 0xEA;
    record[1] = 0x07;
    record[2] = 1;
    record[3] = 15;
    const auto ack = client.exchange(writeRequest(5, 0, record));
    ASSERT_EQ(ack.size(), 2u);
    EXPECT_TRUE(isObdFollowUp(ack[1]));
    EXPECT_EQ(ack[0].device(), 0x24);
    EXPECT_EQ(ack[0].message(), 0x5F);
    EXPECT_EQ(ack[0].data, (Bytes{0, 0, 32, 0}));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), readPage(5, 0, 518, false).data.begin()));

    // Live frames: the master's, the slave's state behind it, then the OBD values.
    for (int poll = 0; poll < 3; ++poll) {
        const auto live = client.exchange(request1(3, 10), 100 * kMs);
        ASSERT_EQ(live.size(), 3u);
        EXPECT_EQ(live[0].device(), 0x26);
        EXPECT_EQ(live[0].message(), 10);
        EXPECT_EQ(live[0].data[0], kSession);
        EXPECT_EQ(live[1].device(), 0x41);
        EXPECT_EQ(live[1].message(), 1);
        EXPECT_EQ(live[1].size(), 13u);
        EXPECT_TRUE(isObdFollowUp(live[2]));
    }

    // The log holds every request, decoded, in order and with its time.
    const auto& log = client.bus.log();
    const std::vector<std::string> expected = {
        "obd module 241 arg 49", "identify session 0x5A (slave)", "talk", "identify session 0x5A",
        "read area 6 page 0", "read area 6 page 1", "read area 6 page 2", "read area 6 page 3",
        "read area 8 page 0", "read error block", "read area 7 page 0", "read area 5 page 0",
        "read area 12 page 0", "read area 13 page 0", "read area 10 page 0", "read area 11 page 0",
        "read area 9 page 6", "read area 9 page 7", "read area 4 page 0",
        "write area 5 offset 0 length 32", "read area 5 page 0",
        "live frame code 10", "live frame code 10", "live frame code 10"};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].text, expected[i]) << i;
        if (i > 0) {
            EXPECT_GE(log[i].request.time, log[i - 1].request.time);
        }
    }
    EXPECT_EQ(log[1].request.target, sim::Target::Slave);
    EXPECT_EQ(log[0].request.target, sim::Target::ObdModule);
    EXPECT_FALSE(log[2].answered);  // the talk request has no answer
    EXPECT_EQ(log.back().request.time, log[log.size() - 2].request.time + 100 * kMs);
}

TEST_F(ConnectProcedure, SlaveAnswersItsOwnRequests) {
    identify();
    const auto table = client.exchange(readRequest(6, 0, true));
    ASSERT_EQ(table.size(), 1u);  // slave replies announce nothing
    EXPECT_EQ(table[0].device(), 0x43);
    EXPECT_EQ(table[0].size(), 262u);
    const auto live = client.exchange(request1(3, 10, {}, true));
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].device(), 0x47);
    EXPECT_EQ(live[0].data[0], kSession);
}

TEST(Configuration, AbsentDevicesStaySilent) {
    sim::BusConfig config;
    config.obdModule = false;
    config.panel.reset();
    Client client(config);
    EXPECT_TRUE(client.exchange(request1(6, 241, Bytes{1})).empty());
    EXPECT_TRUE(client.exchange(request1(0, 0, Bytes{9}, true)).empty());
    EXPECT_TRUE(client.exchange(request2(5, 4)).empty());
    // Without an OBD module nothing follows the master's replies.
    EXPECT_EQ(client.exchange(readRequest(8, 0)).size(), 1u);
    EXPECT_EQ(client.exchange(readRequest(8, 0)).front().data[112], 2);  // no switch panel
    EXPECT_EQ(client.exchange(request1(3, 10)).size(), 1u);
}

TEST(Configuration, IdentificationFields) {
    sim::BusConfig config;
    config.obdModule = false;
    config.master.modelType = 41;
    config.master.channels = 8;
    config.master.firmwareBuild = 90;
    config.master.productLine = 1;
    config.master.serial = "ABC";
    config.master.extra[84] = 0x77;
    Client client(config);
    const Frame id = client.ask(request1(0, 0, Bytes{3}));
    EXPECT_EQ(id.data[1], 41);
    EXPECT_EQ(id.data[4], 8);
    EXPECT_EQ(id.data[5], 1);
    EXPECT_EQ(id.data[47], 90);
    EXPECT_EQ(Bytes(id.data.begin() + 9, id.data.begin() + 13), (Bytes{'A', 'B', 'C', ' '}));
    EXPECT_EQ(id.data[84], 0x77);
    // Eight channels: a 32-byte injection-time block in the live frame.
    const Frame live = client.ask(request1(3, 10));
    EXPECT_EQ(live.data[1 + 1 + 9 + 33], 32);
}

TEST(Configuration, BootloaderAnswersOnlyItsIdentification) {
    sim::BusConfig config;
    config.obdModule = false;
    config.master.bootloader = true;
    Client client(config);
    const Frame id = client.ask(request1(0, 0, Bytes{3}));
    EXPECT_EQ(id.size(), 50u);
    EXPECT_EQ(id.data[0], 1);
    EXPECT_TRUE(client.exchange(readRequest(8, 0)).empty());
    EXPECT_TRUE(client.exchange(request1(3, 10)).empty());
}

TEST(Configuration, ObdModuleFromItsLoader) {
    Client client;
    client.bus.obdModule()->bootloader = true;
    const Frame info = client.ask(request1(6, 241, Bytes{7}));
    EXPECT_EQ(info.size(), 56u);
    EXPECT_EQ(info.data[0], 1);
}

}  // namespace

namespace {

TEST(RequestLog, KeepsTheNewestEntriesUpToItsLimit) {
    sim::BusConfig config;
    config.obdModule = false;
    config.logLimit = 3;
    simtest::Client client(config);
    std::vector<std::string> seen;
    client.bus.setObserver([&](const sim::LoggedRequest& e) { seen.push_back(e.text); });
    for (unsigned area : {7u, 8u, 10u, 11u, 12u}) client.exchange(simtest::readRequest(area, 0));
    ASSERT_EQ(client.bus.log().size(), 3u);
    EXPECT_EQ(client.bus.log().front().text, "read area 10 page 0");
    EXPECT_EQ(seen.size(), 5u);  // the observer saw every one
}

}  // namespace
