// Controller commands: acknowledged with their argument, with their effect on
// the controller's memory.
#include <gtest/gtest.h>

#include "SimClient.h"

namespace {

using namespace simtest;

// Each case sends one context-4 command with its argument, then checks the master's memory after
// the acknowledgement.
TEST(Commands, EffectsOnMemory) {
    struct Case {
        const char* what;
        std::uint8_t command, arg;
        std::function<void(sim::Memory&)> check;
    } cases[] = {
        {"factory settings", 3, 0, [](sim::Memory& m) {
             // Area 8 byte 7 was set to 1 before the command, so reading 100 shows the default was
             // restored.
             EXPECT_EQ(m.area(8)[7], 100);  // default back
             EXPECT_EQ(m.area(12), Bytes(500, 0));
         }},
        {"erase petrol map", 6, 0, [](sim::Memory& m) {
             EXPECT_EQ(m.area(12), Bytes(500, 0));
             EXPECT_EQ(m.area(13), Bytes(500, 0x5A));
         }},
        {"erase gas map", 7, 0, [](sim::Memory& m) { EXPECT_EQ(m.area(13), Bytes(500, 0)); }},
        {"clear errors", 9, 0, [](sim::Memory& m) {
             EXPECT_EQ(m.errorBlock()[3], 0);
             // The value is taken from errorBlock()[2] + 4 + code. For error 1 set with value 9 in
             // the setup, both the flag byte and that value slot must end at zero.
             EXPECT_EQ(m.errorBlock()[m.errorBlock()[2] + 4 + 1], 0);
         }},
        {"fill multiplier", 13, 90, [](sim::Memory& m) { EXPECT_EQ(m.area(11), Bytes(512, 90)); }},
        {"erase rpm correction", 16, 100, [](sim::Memory& m) {
             EXPECT_EQ(m.area(10), Bytes(500, 100));
             EXPECT_EQ(m.area(4), Bytes(500, 100));
         }},
        {"erase history", 18, 0x12, [](sim::Memory& m) { EXPECT_EQ(m.area(5), Bytes(512, 0xFF)); }},
        {"erase obd petrol maps", 22, 0, [](sim::Memory& m) {
             // Only the first 500 bytes and byte 1000 must be zero; byte 500 keeps the 0x5A fill.
             EXPECT_EQ(Bytes(m.area(3).begin(), m.area(3).begin() + 500), Bytes(500, 0));
             EXPECT_EQ(m.area(3)[500], 0x5A);
             EXPECT_EQ(m.area(3)[1000], 0);
         }},
    };
    // Every case gets a fresh client. Areas are filled with 0x5A, so an erased area and an
    // untouched one, such as area 13 under command 6, can be told apart.
    for (const auto& c : cases) {
        Client client(quietBus());
        sim::Controller& master = client.bus.master();
        for (unsigned area : {3u, 4u, 5u, 10u, 11u, 12u, 13u})
            std::fill(master.memory().area(area).begin(), master.memory().area(area).end(), 0x5A);
        master.memory().area(8)[7] = 1;
        master.setError(1, true, 9);
        const Frame ack = client.ask(request1(4, c.command, Bytes{c.arg}));
        // The acknowledgement echoes the command as its message and the argument as its only data
        // byte.
        EXPECT_EQ(ack.device(), 0x28) << c.what;
        EXPECT_EQ(ack.message(), c.command);
        EXPECT_EQ(ack.data, Bytes{c.arg}) << c.what;
        SCOPED_TRACE(c.what);
        c.check(master.memory());
    }
}

TEST(Commands, ChannelMaskAndReset) {
    Client client(quietBus());
    // The session 0x21 is identified first, so the live frame read after the reset shows whether
    // the reset cleared it.
    client.ask(request1(0, 0, Bytes{0x21}));
    client.ask(request1(4, 2, Bytes{0x05}));
    EXPECT_EQ(client.bus.master().engine().gasChannelMask, 0x05);
    // A reset is not answered and forgets the session: live frames carry 0 until identified again.
    EXPECT_TRUE(client.exchange(request1(4, 5, Bytes{0x21})).empty());
    EXPECT_EQ(client.ask(request1(3, 10)).data[0], 0);
}

TEST(Commands, SilenceUntilTalk) {
    Client client(quietBus());
    Bytes silence = request1(1, 0xF0);
    // The "IXEN" mark follows the silence request as the reader expects. It is skipped rather than
    // counted as garbage.
    silence.insert(silence.end(), {'I', 'X', 'E', 'N'});
    EXPECT_TRUE(client.exchange(silence).empty());
    EXPECT_TRUE(client.exchange(request1(3, 10)).empty());
    EXPECT_TRUE(client.exchange(readRequest(8, 0)).empty());
    // The talk request itself gets no reply. Only the next live-frame request shows that the
    // master answers again.
    EXPECT_TRUE(client.exchange(request1(1, 0xF1)).empty());
    EXPECT_EQ(client.ask(request1(3, 10)).message(), 10);
}

TEST(ErrorBlock, ErrorsSetByATestShowInTheBlock) {
    Client client(quietBus());
    sim::Controller& master = client.bus.master();
    master.setError(3, true, 5);     // byte 3 bit 3
    master.setError(22, false, 12);  // eighth of the second group: byte 4 bit 7
    master.setInjectorError(20, 3, true, 2);
    const Bytes block = client.ask(request1(0, 2)).data;
    ASSERT_EQ(block.size(), 128u);
    // The byte at index 2 locates the value slots: a code's value sits at p + 4 + code.
    const unsigned p = block[2];
    EXPECT_EQ(block[3], 0x08);
    EXPECT_EQ(block[4], 0x00);
    EXPECT_EQ(block[p + 4 + 3], 5);
    EXPECT_EQ(block[p + 4 + 15], 12);
    EXPECT_EQ(block[7], 0x04);            // code 20, channel 3
    EXPECT_EQ(block[p + 36 + 2], 2);
}

}  // namespace

namespace {

TEST(LockCode, PresentedWithTheSettingsReadInOneWrite) {
    simtest::Client client(quietBus());
    simtest::Bytes code{0x12, 0x34, 0x56};
    // The code is masked with mask3 before sending, and the master is expected to keep the
    // unmasked bytes, as the last check shows.
    sim::f1::mask3(code);
    simtest::Bytes write = simtest::request1(1, 0xF3, code);
    const simtest::Bytes read = simtest::readRequest(8, 0);
    write.insert(write.end(), read.begin(), read.end());
    // Fifteen bytes hold the lock-code frame and the read frame in one write; the reply with
    // message 0x80 is the read of area 8 page 0.
    ASSERT_EQ(write.size(), 15u);
    const auto frames = client.exchange(write);
    ASSERT_EQ(frames.size(), 1u);  // only the read is answered
    EXPECT_EQ(frames[0].message(), 0x80);
    EXPECT_EQ(client.bus.master().lastLockCode(), (simtest::Bytes{0x12, 0x34, 0x56}));
}

}  // namespace
