// End to end through a LAN module: the module announces itself on loopback,
// the LAN port opens through it and the real model and transport reach live
// data from the simulated controller behind it, as they do over a serial line.
#include <gtest/gtest.h>

#include "LanFixture.h"
#include "platform/Time.h"
#include "ports/IxenLANPort.h"
#include "session/LiveSessionFixture.h"

namespace session_test {
template <>
TIxenLANPort MakePort<TIxenLANPort>() {
    return TIxenLANPort{nullptr, lan_test::LoopbackSettings()};
}
}  // namespace session_test

namespace {

struct LanSession : session_test::LiveSessionFixture<TIxenLANPort> {
    sim::Bus bus;
    std::unique_ptr<sim::LanModule> module;

    LanSession() {
        sim::LanModuleConfig config;
        config.udpPort = port.Client()->GetUDPPort();
        config.announceEveryMs = 1000;
        module = std::make_unique<sim::LanModule>(bus, config);
    }
    ~LanSession() override {
        model.Transport = nullptr;
        link.UnbindEvents();
        conn.Close();
        module->stop();
    }
    void SetUp() override {
        ASSERT_TRUE(module->start());
        port.Client()->SetTCPPort(module->tcpPort());
    }
    void WithBus(const std::function<void(sim::Bus&)>& f) override {
        module->withBus([&](sim::Bus& b) { return f(b), 0; });
    }
    // The module as the connection menu lists it, then chosen as the port.
    bool ChooseListedModule() {
        if (!PumpUntil([&] { return port.GetDeviceList()->size() == 1; }, 5000)) return false;
        conn.SetPortName((*port.GetDeviceList())[0].Address);
        return true;
    }
};

TEST_F(LanSession, AnAnnouncedModuleCarriesTheModelToLiveData) {
    ASSERT_TRUE(ChooseListedModule());
    EXPECT_EQ(module->address(), (*port.GetDeviceList())[0].Address);
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    const TSterownik::Images& im = model.images();
    Sim([&](sim::Bus& b) {
        EXPECT_EQ(0, std::memcmp(im.settingValues, b.master().memory().area(8).data(), 256));
        return 0;
    });
    const int frames = Count(ceLiveFrame);
    ASSERT_TRUE(PumpUntil([&] { return Count(ceLiveFrame) >= frames + 10; }));
}

TEST_F(LanSession, ASettingChangeReachesTheController) {
    ASSERT_TRUE(ChooseListedModule());
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    model.SetSettingValue(32, 140);
    model.SetSettingValue(32, 150);
    ASSERT_TRUE(PumpUntil([&] { return Sim([](sim::Bus& b) { return b.master().memory().area(8)[32] == 150; }); }));
}

TEST_F(LanSession, AModuleThatFallsSilentClosesThePortAndAConnectAfterItsReturnReachesLiveData) {
    ASSERT_TRUE(ChooseListedModule());
    ASSERT_TRUE(ConnectToLive());
    events.clear();
    module->setFaults({.silent = true});
    ASSERT_TRUE(PumpUntil([&] { return Count(ceLinkClosed) >= 1; }));
    EXPECT_FALSE(port.IsValid());
    module->setFaults({});
    ASSERT_TRUE(ConnectToLive());
}

// Every test here ends so: the port with its socket workers and the module end
// before the dispatcher goes away, so no worker's report finds it gone.
TEST(LanSessionEnd, ThePortItsSocketWorkersAndTheModuleEndBeforeTheDispatcher) {
    struct Session : LanSession {
        void TestBody() override {}
    };
    // The clock's timer thread lives as long as the process: started before counting.
    platform::Time().stopTimer(platform::Time().startTimer(1000, false, [] {}));
    const std::size_t before = test_common::ThreadCount();
    std::size_t atRemoval = 0;
    bool stillInstalled = false;
    {
        Session session;
        session.SetUp();
        ASSERT_TRUE(session.ChooseListedModule());
        ASSERT_TRUE(session.ConnectToLive());
        EXPECT_GT(test_common::ThreadCount(), before);
        session.dispatcher.atRemoval = [&] {
            atRemoval = test_common::ThreadCount();
            stillInstalled = platform::MainDispatcher() == &session.dispatcher;
        };
    }
    EXPECT_TRUE(stillInstalled);
    EXPECT_EQ(atRemoval, before);
}

}  // namespace
