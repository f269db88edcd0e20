// What the link can carry: which device a write reaches in each state of the
// link, every writer's refusal of what cannot reach its device (nothing
// stored, nothing queued), and the one notification when that changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ModelFakes.h"
#include "model/Writers.h"

using namespace model_test;

namespace {

// The link's states as the model knows them; a live link to a controller in its loader (identified as live: it
// sends no live frames), to a controller reset that has not answered since, and to an OBD module in its loader,
// at work or waiting for an image.
enum class Link {
    NoTransport,
    PortClosed,
    SetUp,
    Live,
    ModuleAlone,
    ControllerLoader,
    ResetNotYetAnswered,
    ModuleLoaderBusy,
    ModuleLoaderWaiting
};
constexpr Link kLinks[] = {Link::NoTransport,
                           Link::PortClosed,
                           Link::SetUp,
                           Link::Live,
                           Link::ModuleAlone,
                           Link::ControllerLoader,
                           Link::ResetNotYetAnswered,
                           Link::ModuleLoaderBusy,
                           Link::ModuleLoaderWaiting};

const char* Name(Link link) {
    switch (link) {
    case Link::NoTransport: return "no transport";
    case Link::PortClosed: return "port closed";
    case Link::SetUp: return "set up, not live";
    case Link::Live: return "live";
    case Link::ModuleAlone: return "the OBD module alone";
    case Link::ControllerLoader: return "the controller in its loader";
    case Link::ResetNotYetAnswered: return "the controller reset, not yet answering";
    case Link::ModuleLoaderBusy: return "the OBD module's loader at work";
    case Link::ModuleLoaderWaiting: return "the OBD module's loader waiting for an image";
    }
    return "";
}

void Enter(LiveModel& f, Link link, int source) {
    const bool live = link == Link::Live || link == Link::PortClosed || link == Link::ControllerLoader ||
                      link == Link::ResetNotYetAnswered || link == Link::ModuleLoaderBusy ||
                      link == Link::ModuleLoaderWaiting;
    f.model.GetTransmission().liveData = live ? 1 : 0;
    f.model.SetObdModuleOnly(link == Link::ModuleAlone);
    f.link.open = link != Link::PortClosed;
    if (link == Link::NoTransport) f.model.Transport = nullptr;
    f.model.ControllerInfo().bootloader = link == Link::ControllerLoader;
    if (link == Link::ModuleLoaderBusy || link == Link::ModuleLoaderWaiting) {
        std::uint8_t* info = f.model.images().obdModuleInfo;
        info[0] = 1;                                        // its loader
        info[49] = link == Link::ModuleLoaderBusy ? 1 : 0;  // at work
        f.model.FormatObdModuleInfo();
    }
    if (link == Link::ResetNotYetAnswered) {
        f.model.ResetController();
        f.link.requests.clear();  // the reset's and the identification's: the link's, not the test's
    }
    f.model.SetObdSource(source);
    f.events.codes.clear();
}

TEST(WriteReach, EachDeviceIsReachedOnlyOverALinkUpToIt) {
    for (Link link : kLinks) {
        for (int source : {osNone, osController, osModule, osBoth}) {
            SCOPED_TRACE(std::string(Name(link)) + ", source " + std::to_string(source));
            LiveModel f;
            Enter(f, link, source);
            const bool controller =
                link == Link::Live || link == Link::ModuleLoaderBusy || link == Link::ModuleLoaderWaiting;
            const bool module = link == Link::Live || link == Link::ModuleAlone || link == Link::ControllerLoader ||
                                link == Link::ResetNotYetAnswered;
            EXPECT_EQ(f.model.CanWriteController(), controller);
            EXPECT_EQ(f.model.CanWriteObdModule(), module);
            EXPECT_EQ(f.model.CanWriteObdSource(), source == osController ? controller
                                                   : source == osModule   ? module
                                                                          : false);
            // A setting goes to its device: the OBD settings to the source, the MAF source with its PID.
            EXPECT_EQ(f.model.CanWriteSetting(36), controller);
            EXPECT_EQ(f.model.CanWriteSetting(200), f.model.CanWriteObdSource());
            EXPECT_EQ(f.model.CanWriteSetting(240), controller);
            EXPECT_EQ(f.model.CanWriteSetting(model::setting::kMafSource),
                      controller && (source == osNone || f.model.CanWriteObdSource()));
            EXPECT_TRUE(f.model.CanWriteSetting(261)) << "in the model only";
        }
    }
}

// One writer as the installer's controls reach it; it reports what it took (true) or refused.
struct Writer {
    const char* name;
    std::function<bool(TSterownik&)> write;
    // The settings it changes in the model and on the device (first id, count); the device it goes to.
    int first;
    int count;
    bool toModule;
};

std::vector<int> Values(TSterownik& m, int first, int count) {
    std::vector<int> values;
    for (int id = first; id < first + count; ++id)
        values.push_back(m.GetSetting(id).value);
    return values;
}

// Every writer takes a change exactly when the link carries it to its device; refused, the model keeps the values
// before (nothing shows as saved) and nothing waits in the queue to be sent later.
TEST(WriteReach, EveryWriterRefusesBeforeItStoresWhatTheLinkCannotCarry) {
    const auto pids = [](const char* first) {
        const std::string texts[4] = {first, "22", "33", "44"};
        return TSterownik::FormatAdvancedObd("00000042", texts);
    };
    const Writer writers[] = {
        {"a setting", [](TSterownik& m) { return m.SetSettingValue(37, 1); }, 37, 1, false},
        {"a bit of a setting", [](TSterownik& m) { return m.SetInjectorBank(2, 2); }, 191, 1, false},
        {"the service interval", [](TSterownik& m) { return m.SetInspection(true, 300); }, 120, 3, false},
        {"the gas level sensor", [](TSterownik& m) { return m.SetSettingValue(15, 3); }, 15, 5, false},
        {"an OBD setting", [](TSterownik& m) { return m.SetSettingValue(192, 3); }, 192, 1, true},
        {"the user PIDs", [&](TSterownik& m) { return m.WriteAdvancedObdB(pids("1F")); }, 208, 4, true},
        {"the ECU address", [&](TSterownik& m) { return m.WriteAdvancedObdA(pids("11")); }, 200, 4, true},
        {"a raw OBD setting", [](TSterownik& m) { return m.WriteRawSetting(196, 1); }, 196, 1, true},
        {"the erase counter's reset", [](TSterownik& m) { return m.ResetObdEraseCounter(); }, 194, 1, true},
        {"the auto-erase list",
         [](TSterownik& m) {
             bool eraseAll = false;
             m.SaveObdErrorList(eraseAll, false, {"P0420"});
             return m.Transport && !static_cast<FakeLink*>(m.Transport)->requests.empty();
         },
         216, 2, true},
    };
    for (const Writer& w : writers) {
        for (Link link : kLinks) {
            for (int source : {osNone, osController, osModule, osBoth}) {
                SCOPED_TRACE(std::string(w.name) + ", " + Name(link) + ", source " + std::to_string(source));
                LiveModel f;
                f.model.StoreSettingValue(192, 1);  // protocol 1: the address is 000000xx
                Enter(f, link, source);
                const bool reaches = w.toModule ? f.model.CanWriteObdSource() : f.model.CanWriteController();
                const std::vector<int> before = Values(f.model, w.first, w.count);
                const bool took = w.write(f.model);
                EXPECT_EQ(took, reaches);
                if (!reaches) {
                    EXPECT_EQ(Values(f.model, w.first, w.count), before);
                    EXPECT_TRUE(f.link.requests.empty());
                    EXPECT_TRUE(f.link.que.empty());
                    continue;
                }
                // Written to the device that keeps it: the controller's area 8, or the module's settings.
                const bool module = w.toModule && source == osModule;
                bool written = false;
                for (const Request& r : f.link.requests)
                    written = written || (r.kind == Request::Write && r.offset == unsigned(w.first) &&
                                          r.requestClass == (module ? 6 : 2));
                EXPECT_TRUE(written);
            }
        }
    }
}

TEST(WriteReach, TheVehicleDataAndTheSwitchPanelGoOnlyOverALiveLinkToTheController) {
    for (Link link : {Link::NoTransport, Link::PortClosed, Link::SetUp, Link::Live, Link::ModuleAlone}) {
        SCOPED_TRACE(Name(link));
        LiveModel f;
        f.model.StoreSettingValue(112, 3);  // a digital switch panel
        // The vehicle block and the panel's block, each the device's answer.
        f.PageAnswer(7, 0, std::vector<std::uint8_t>(256, 0));
        const std::vector<std::uint8_t> block(229, 7);
        ASSERT_TRUE(f.model.OnSwitchPanelBlock(block.data(), unsigned(block.size()), 1));
        Enter(f, link, osNone);
        const bool live = link == Link::Live;
        TInformacjeSamochod car = f.model.GetVehicleInfo();
        car.vin = "WVWZZZ1JZ3W386752";
        EXPECT_EQ(f.model.WriteVehicleInfo(car), live);
        const std::uint8_t brightness = f.model.images().switchClassic[0];
        EXPECT_EQ(f.model.SwitchPanelSetBrightness(std::uint8_t(brightness + 1)), live);
        EXPECT_EQ(f.model.images().switchClassic[0], live ? brightness + 1 : brightness);
        const std::uint8_t colour = f.model.images().switchRgb[10];
        const std::uint8_t changed = std::uint8_t(colour + 1);
        EXPECT_EQ(f.model.SwitchPanelUpdateSettings(10, &changed, 1), live);
        EXPECT_EQ(f.model.images().switchRgb[10], live ? changed : colour);
        if (!live) {
            EXPECT_TRUE(f.link.requests.empty());
        }
    }
}

// The window hears once when what the link carries changes, whichever road changed it, and never otherwise.
TEST(WriteReach, TheWindowIsToldOnceWhenWhatTheLinkCarriesChanges) {
    LiveModel f;  // live: noted when the handler was set
    const auto told = [&] {
        const int n = int(std::count(f.events.codes.begin(), f.events.codes.end(), ceWriteReachChanged));
        f.events.codes.clear();
        return n;
    };
    f.model.RaiseEvent(ceLiveFrame);
    EXPECT_EQ(told(), 0);
    f.model.SetObdSource(osBoth);  // both answered: the chooser asks
    EXPECT_EQ(told(), 1) << "the MAF source, written beside no OBD source before, waits for the choice now";
    f.model.SetObdSource(osModule);
    EXPECT_EQ(told(), 1);
    f.model.RaiseEvent(ceLiveFrame);
    EXPECT_EQ(told(), 0);
    f.link.open = false;  // the port lost
    f.model.OnConnectionClosed("COM1", 0, 0);
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(f.model.CanWriteObdSource());
    f.link.open = true;  // open again: a new link is set up, with nothing to carry yet
    f.model.RestartConnectProcedure(true, true);
    EXPECT_EQ(told(), 0);
    f.model.GetTransmission().liveData = 1;  // its first live frame
    f.model.RaiseEvent(ceLinkStageChanged);
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(f.model.CanWriteController());
}

// A controller reset finds its loader, which the identification takes for a live link, and the module's
// information says when its loader is at work: the window hears that the controller (or the module) takes no
// write now, and when it does again.
TEST(WriteReach, TheWindowIsToldWhenALoaderTakesTheDevice) {
    LiveModel f;
    f.model.SetObdSource(osModule);
    const auto told = [&] {
        const int n = int(std::count(f.events.codes.begin(), f.events.codes.end(), ceWriteReachChanged));
        f.events.codes.clear();
        return n;
    };
    told();
    f.model.ControllerInfo().bootloader = true;  // the loader's identification
    f.model.RaiseEvent(ceIdentified);
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(f.model.CanWrite(model::TWriter::Setting));
    EXPECT_FALSE(f.model.CanWrite(model::TWriter::AccessLock));
    EXPECT_TRUE(f.model.CanWrite(model::TWriter::PidSelection)) << "the module stays";
    f.model.ControllerInfo().bootloader = false;  // back in its program
    f.model.RaiseEvent(ceIdentified);
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(f.model.CanWrite(model::TWriter::Setting));

    std::uint8_t* info = f.model.images().obdModuleInfo;
    info[0] = info[49] = 1;  // the module's loader at work
    f.model.FormatObdModuleInfo();
    f.model.RaiseEvent(ceObdModuleInfo);
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(f.model.CanWrite(model::TWriter::PidSelection));
    EXPECT_TRUE(f.model.CanWrite(model::TWriter::Setting));

    // A reset: the controller takes no write from the moment it is sent, its loader's answer still to come.
    ASSERT_TRUE(f.model.ResetController());
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(f.model.CanWrite(model::TWriter::Setting));
}

// A link of the OBD module alone set up again (its module reported a controller) carries nothing until the new
// procedure's evaluation: a source picked meanwhile (the administration window) cannot be written to.
TEST(WriteReach, AModuleAloneLinkSetUpAgainCarriesNothingUntilItsEvaluation) {
    LiveModel f;
    Enter(f, Link::ModuleAlone, osModule);
    ASSERT_TRUE(f.model.CanWriteObdSource());
    f.model.RestartConnectProcedure(false, true);
    EXPECT_FALSE(f.model.IsObdModuleOnly());
    f.model.ChangeObdSource(osModule);
    EXPECT_FALSE(f.model.CanWriteObdModule());
    EXPECT_FALSE(f.model.CanWriteObdSource());
    f.link.requests.clear();
    EXPECT_FALSE(f.model.SetSettingValue(200, 9));
    EXPECT_FALSE(f.model.WriteObdModuleSettings(200, 4));
    for (const Request& r : f.link.requests)
        EXPECT_NE(r.kind, Request::Write);
}

}  // namespace
