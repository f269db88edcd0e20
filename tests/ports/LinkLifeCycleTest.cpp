// The link to one module through its states, with the connection (7 s,
// 14 s while closing) and validation (3 s) timers on virtual time and the
// module on loopback answering, refusing or keeping silent.
#include <functional>

#include "LanFixture.h"

namespace lan_test {
namespace {

// One life-cycle scenario: run drives the fixture, events lists the expected link events, and
// status is the expected final link status.
struct LinkCase {
    const char* name;
    std::function<void(LanClientFixture&)> run;
    std::vector<std::string> events;  // from the first Connect on
    TIdStatus status;                 // at the end
};

void Connected(LanClientFixture& f) {
    // An ASSERT failure here returns only from this helper; gtest still marks the test failed.
    ASSERT_TRUE(f.client->Connect(f.host(), Id_IPv4));
    ASSERT_TRUE(f.Linked());
}

const std::vector<std::string> kLinked = {"status 1", "connecting 0", "status 2", "connect 0", "connected 0"};

// An attempt that ends before the link is up: open failed (110) in every event.
const std::vector<std::string> kOpenFailed = {"status 1",           "connecting 0",        "status 3", "connect 110",
                                              "disconnecting 110 r2", "disconnected 110 r2", "status 4"};

// a is taken by value, so the shared lists stay unchanged and the result is a fresh copy with b
// appended.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const LinkCase kCases[] = {
    {"accepted", [](LanClientFixture& f) { Connected(f); }, kLinked, hsConnected},
    {"refused by the module",
     [](LanClientFixture& f) {
         f.lan().setFaults({.refuseLink = true});
         ASSERT_TRUE(f.client->Connect(f.host(), Id_IPv4));
         ASSERT_TRUE(f.Pump([&] { return f.rec.Has("status 4"); }));
     },
     kOpenFailed, hsDisconnected},
    {"TCP connection refused",
     [](LanClientFixture& f) {
         f.lan().setFaults({.refuseTcp = true});
         // Lets the refusal fault take hold before Connect; Connect's own result is not checked in
         // this case.
         f.Settle();
         f.client->Connect(f.host(), Id_IPv4);
         ASSERT_TRUE(f.Pump([&] { return f.rec.Has("status 4"); }));
     },
     kOpenFailed, hsDisconnected},
    {"a module that never answers times out",
     [](LanClientFixture& f) {
         f.lan().setFaults({.silent = true});
         ASSERT_TRUE(f.client->Connect(f.host(), Id_IPv4));
         // 6900 ms is just under the 7 s connection timer, so the link is still connecting; the
         // next 200 ms cross it. The final disconnected event then reports 1460 instead of 110.
         f.Advance(6900);
         EXPECT_EQ(hsConnecting, f.client->GetLinkStatus());
         f.Advance(200);
     },
     {"status 1", "connecting 0", "status 3", "connect 110", "disconnecting 110 r2", "disconnected 1460 r2",
      "status 4"},
     hsDisconnected},
    {"closed on request",
     [](LanClientFixture& f) {
         Connected(f);
         f.client->Disconnect();
         ASSERT_TRUE(f.Pump([&] { return f.rec.Has("status 4"); }));
         EXPECT_FALSE(f.lan().linked());
     },
     Then(kLinked, {"status 3", "disconnecting 0 r0", "disconnected 0 r0", "status 4"}), hsDisconnected},
    {"a responsive module keeps the link through validations",
     [](LanClientFixture& f) {
         Connected(f);
         f.Advance(20000);
         // Within 20 s, at least the command sent on linking plus five validations must be seen.
         EXPECT_GE(f.Commands("APOKKK"), 1 + 5);  // one keep-alive every 3 s
     },
     kLinked, hsConnected},
    {"a module that falls silent ends the link with 1460",
     [](LanClientFixture& f) {
         Connected(f);
         f.lan().setFaults({.silent = true});
         // Just under 7 s of silence the link still holds; 200 ms more ends it.
         f.Advance(6900);
         EXPECT_EQ(hsConnected, f.client->GetLinkStatus());
         f.Advance(200);
         // After the timeout, the module's status entry is gone.
         EXPECT_EQ(nullptr, f.client->GetModemStatus(f.host(), Id_IPv4));  // and leaves the lists
     },
     Then(kLinked, {"status 3", "disconnecting 1460 r2", "disconnected 1460 r2", "status 4"}), hsDisconnected},
    {"a close that is never confirmed completes after 14 s",
     [](LanClientFixture& f) {
         Connected(f);
         f.lan().setFaults({.silent = true});
         f.client->Disconnect();
         // 13900 ms is just under the 14 s closing timer; the request reason 0 on disconnecting
         // becomes 1460 with reason 2 when the timer fires.
         f.Advance(13900);
         EXPECT_EQ(hsDisconnecting, f.client->GetLinkStatus());
         f.Advance(200);
     },
     Then(kLinked, {"status 3", "disconnecting 0 r0", "disconnected 1460 r2", "status 4"}), hsDisconnected},
    {"connecting the connected module again re-opens it",
     [](LanClientFixture& f) {
         Connected(f);
         ASSERT_TRUE(f.client->Connect(f.host(), Id_IPv4));
         // The re-open passes through disconnected (status 4) before linking again, so both
         // conditions are needed.
         ASSERT_TRUE(f.Pump([&] { return f.rec.Has("status 4") && f.client->GetLinkStatus() == hsConnected; }));
         std::vector<std::string> sent = f.lan().commands();
         std::erase(sent, "TCCONF");  // the module's configuration is read on the side
         // Expected command order: link, close of the old link, link again.
         EXPECT_EQ((std::vector<std::string>{"APOKKK", "TCDISC", "APOKKK"}), sent);
     },
     Then(kLinked, {"status 3", "disconnecting 0 r1", "disconnected 0 r1", "status 4", "status 1", "connecting 0",
                    "status 2", "connect 0", "connected 0"}),
     hsConnected},
};

struct LinkLifeCycle : LanClientFixture, ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkLifeCycle, StatesEventsAndErrors) {
    const LinkCase& c = GetParam();
    c.run(*this);
    // Pumps briefly so events still in flight are recorded before the comparison.
    Settle();
    // Only the link's own events count here; the module lists report on their own.
    std::vector<std::string> link;
    // Keeps events starting with "status", "connect" or "disconnect"; the "connect" prefix also
    // covers connecting and connected.
    for (const std::string& e : rec.events)
        if (e.rfind("status", 0) == 0 || e.rfind("connect", 0) == 0 || e.rfind("disconnect", 0) == 0)
            link.push_back(e);
    EXPECT_EQ(c.events, link);
    EXPECT_EQ(c.status, client->GetLinkStatus());
}

// Keeps only letters and digits, so "refused by the module" becomes "refusedbythemodule", a valid
// test name.
std::string CaseName(const ::testing::TestParamInfo<LinkCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Runs StatesEventsAndErrors once per entry of kCases, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(Lan, LinkLifeCycle, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace lan_test
