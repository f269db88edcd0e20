// Every read's answer cut short, after a first link with another controller on the port (another serial, other
// memory, another OBD module's settings): the identification, a page of every area the model reads, the OBD
// module's settings. A cut answer is never taken: it is asked again and the whole one stands, so the next write
// of that image carries no byte of the earlier controller and no fill into this one. And an OBD module that always
// answers its settings short is an optional device lost: the controller's link stays live, nothing is written to
// the module, and the installer is told once. In process on virtual time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/Obd.h"
#include "model/Writers.h"
#include "session/BothObdSources.h"
#include "session/LinkContents.h"
#include "sim/ObdModule.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace whole_answer {

using Bytes = std::vector<std::uint8_t>;

// The master's answers: its identification (context 0), its page reads (context 1).
constexpr std::uint8_t kMasterIdentification = 0x20, kMasterPage = 0x22;
constexpr std::uint8_t kModuleSettings = 139;
constexpr std::size_t kMapPage = 500;
constexpr int kChangedCell = 3;  // a map's or a table's cell the installer changes, in the first row

using link_contents::CellOf;
using link_contents::kEarlierCar;
using link_contents::kThisCar;
using link_contents::Link;
using link_contents::VehicleBlock;

inline Bytes Range(const std::uint8_t* p, std::size_t first, std::size_t count) {
    return Bytes(p + first, p + first + count);
}

// Change history records (area 5, 32-byte slots): the earlier controller's in slots 1-3, this one's in 1-4 of a later
// day, so the next change goes to slot 4 after the earlier's and to slot 5 after this one's.
constexpr std::size_t kHistorySlot = 32;
void GiveHistory(Bytes& area, Link link) {
    std::fill(area.begin(), area.end(), 0xFF);
    const int records = link == Link::Earlier ? 3 : 4;
    for (int slot = 1; slot <= records; ++slot) {
        std::uint8_t* b = area.data() + slot * kHistorySlot;
        std::fill(b, b + kHistorySlot, std::uint8_t(link == Link::Earlier ? 0x11 : 0x22));
        b[0] = 2025 & 0xFF, b[1] = 2025 >> 8, b[2] = link == Link::Earlier ? 3 : 6, b[3] = std::uint8_t(slot);
        b[4] = 2;  // a settings change
        b[5] = std::uint8_t(slot);
    }
}

// A setting in the second half of a settings table page (the last page's ends it): the earlier controller lets it
// reach 200, this one 150.
constexpr int kInPage0 = 32, kLastOfPage3 = 255;
constexpr std::uint8_t kEarlierMaximum = 200, kThisMaximum = 150, kHeldValue = 100, kAskedValue = 180;
void GiveSetting(sim::Controller& c, int id, Link link) {
    std::uint8_t* row = c.memory().area(6).data() + id * 4;
    row[0] = kHeldValue, row[1] = 1, row[2] = 0, row[3] = link == Link::Earlier ? kEarlierMaximum : kThisMaximum;
    c.memory().area(8)[std::size_t(id)] = kHeldValue;
}

struct WholeAnswer;

// One read: the frame of its answer, how it is asked, the next write of its image and what that write changes.
struct Read {
    const char* name;
    std::uint8_t deviceByte, message;
    sim::Target target;
    unsigned context;
    std::size_t whole;                        // the answer's data bytes
    std::size_t alsoWhole;                    // a shorter answer the packet table gives it too (0: none)
    std::function<Bytes(WholeAnswer&)> kept;  // what the device holds of the image
    std::function<void(WholeAnswer&)> write;  // the installer's change and the write of the image
    std::function<void(Bytes&)> change;       // what that write changes in the device's bytes
};

enum class Cut { To8, Half, OneShort, Whole };
using Case = std::tuple<std::size_t, Cut>;  // the read's row, the cut

std::size_t DataBytes(const Read& read, Cut cut) {
    switch (cut) {
    case Cut::To8: return 8;
    case Cut::Half: return read.whole / 2;
    case Cut::OneShort: return read.whole - 1;
    case Cut::Whole: break;
    }
    return read.whole;
}

const std::vector<Read>& Reads();

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [row, cut] = info.param;
    static const char* const kCuts[] = {"CutTo8", "CutToHalf", "OneShort", "Whole"};
    return std::string(Reads()[row].name) + "_" + kCuts[int(cut)];
}

struct WholeAnswer : InProcessSession, ::testing::WithParamInterface<Case> {
    WholeAnswer() : InProcessSession(Config()) {}
    static sim::BusConfig Config() {
        sim::BusConfig config = InProcessSession::Config();
        config.master.variant = 0;  // the module is the one OBD source: its settings are read and written
        return config;
    }

    sim::Controller& Master() { return bus.master(); }
    std::uint8_t* Area(unsigned area) { return Master().memory().area(area).data(); }
    std::uint8_t* ModuleSettings() { return bus.obdModule()->settings.data(); }

    // The devices on the port for this link: the earlier ones, or this controller and module.
    void Give(Link on) {
        Master().identity().serial = on == Link::Earlier ? "SIM-EARLIER-0007" : "SIM-THIS-0001";
        for (unsigned area : {3u, 4u, 9u, 10u, 11u, 12u, 13u}) {
            Bytes& bytes = Master().memory().area(area);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = CellOf(on, i);
        }
        GiveHistory(Master().memory().area(5), on);
        const Bytes car = VehicleBlock(on == Link::Earlier ? kEarlierCar : kThisCar);
        std::copy(car.begin(), car.end(), Area(7));
        for (int id : {kInPage0, kLastOfPage3})
            GiveSetting(Master(), id, on);
        if (on == Link::Earlier)
            both_sources::Give(ModuleSettings(), 0x6B, {0x55, 0x66, 0x77, 0x88}, 7);
        else
            both_sources::Give(ModuleSettings(), 0x7C, {0x12, 0x23, 0x34, 0x45}, 2);
    }
    bool LiveWith(const std::string& serial) {
        return RunUntil([&] { return model.GetLinkStage() == lsLive && model.GetControllerInfo().serial == serial; },
                        40000);
    }
    // The reads the connect procedure leaves to the pages: the OBD maps, a curve page, the module's settings.
    void AskThePagesReads() {
        model.ReadObdMaps();
        model.ReadArea9Page(0);
        model.ReadObdModuleSettings();
        Run(6000);
    }
    int Asks(const Read& read) const {
        int asks = 0;
        for (const sim::LoggedRequest& r : bus.log())
            asks += r.request.target == read.target && r.request.context() == read.context &&
                    r.request.message == read.message;
        return asks;
    }
};

// A map's cell in its first row changed on the chart, then the whole map written.
Read MapRead(const char* name, unsigned area, unsigned page, std::uint8_t* (*image)(TSterownik&),
             bool (*write)(TSterownik&)) {
    return Read{name,
                kMasterPage,
                std::uint8_t(area * 16 + page),
                sim::Target::Master,
                1,
                kMapPage,
                0,
                [area](WholeAnswer& t) { return Bytes(t.Master().memory().area(area)); },
                [area, page, image, write](WholeAnswer& t) {
                    image(t.model)[kChangedCell] = std::uint8_t(t.Area(area)[page * kMapPage + kChangedCell] + 1);
                    EXPECT_TRUE(write(t.model));
                },
                [page](Bytes& b) { ++b[page * kMapPage + kChangedCell]; }};
}

// A settings table page: a setting of this controller's range asked beyond it, as the earlier one's allowed.
Read SettingsTableRead(const char* name, unsigned page, int id) {
    return Read{name,
                kMasterPage,
                std::uint8_t(0x60 + page),
                sim::Target::Master,
                1,
                256,
                0,
                [id](WholeAnswer& t) { return Bytes{t.Area(8)[id]}; },
                [id](WholeAnswer& t) { t.model.SetSettingValue(id, kAskedValue); },
                [](Bytes&) {}};
}

const std::vector<Read>& Reads() {
    static const std::vector<Read> reads = {
        // The identification gives the maps' row width: a correction map's cell, then the whole map written.
        {"Identification", kMasterIdentification, 0, sim::Target::Master, 0, sim::Identity::kBlockSize,
         sim::Identity::kBlockSize - 1, [](WholeAnswer& t) { return Bytes(t.Master().memory().area(10)); },
         [](WholeAnswer& t) {
             t.model.images().correctionMap1[kChangedCell] = std::uint8_t(t.Area(10)[kChangedCell] + 1);
             EXPECT_TRUE(t.model.WriteCorrectionMap1(0, kMapPage));
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        MapRead(
            "ObdPetrolMap", 3, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().obdMaps[0]; },
            [](TSterownik& m) { return m.WriteObdPetrolMap1(); }),
        MapRead(
            "SecondCorrectionMap", 4, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().correctionMap2; },
            [](TSterownik& m) { return m.WriteCorrectionMap2(0, kMapPage); }),
        // The change history: the next change's record goes after this controller's records, over none of them.
        {"ChangeHistory", kMasterPage, 0x50, sim::Target::Master, 1, 512, 0,
         [](WholeAnswer& t) { return Range(t.Area(5), 0, 5 * kHistorySlot); },
         [](WholeAnswer& t) {
             const int id = 37;
             EXPECT_TRUE(t.model.SetSettingValue(id, t.Area(8)[id] ? 0 : 1));
         },
         [](Bytes&) {}},
        SettingsTableRead("SettingsTablePage0", 0, kInPage0),
        SettingsTableRead("SettingsTablePage3", 3, kLastOfPage3),
        // The vehicle data: only the mileage changed.
        {"VehicleBlock", kMasterPage, 0x70, sim::Target::Master, 1, 256, 0,
         [](WholeAnswer& t) { return Range(t.Area(7), 0, 256); },
         [](WholeAnswer& t) {
             TInformacjeSamochod car = t.model.GetVehicleInfo();
             car.mileage += 1;
             EXPECT_TRUE(t.model.WriteVehicleInfo(car));
         },
         [](Bytes& b) { b = link_contents::MileageRaised(Link::This); }},
        // A curve page's cell changed, then the page written.
        {"CurvePage", kMasterPage, 0x90, sim::Target::Master, 1, 256, 0,
         [](WholeAnswer& t) { return Range(t.Area(9), 0, 768); },
         [](WholeAnswer& t) {
             t.model.images().curveWorkPage[kChangedCell] = std::uint8_t(t.Area(9)[kChangedCell] + 1);
             EXPECT_TRUE(t.model.WriteCurvePage(0));
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        MapRead(
            "CorrectionMap", 10, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().correctionMap1; },
            [](TSterownik& m) { return m.WriteCorrectionMap1(0, kMapPage); }),
        // The multiplier table: read whole, its first page the table's whole answer too; a cell changed.
        {"MultiplierTable", kMasterPage, 0xB0, sim::Target::Master, 1, 512, 256,
         [](WholeAnswer& t) { return Bytes(t.Master().memory().area(11)); },
         [](WholeAnswer& t) {
             t.model.images().multiplierTable[kChangedCell] = std::uint8_t(t.Area(11)[kChangedCell] + 1);
             EXPECT_TRUE(t.model.WriteMultiplierTable());
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        MapRead(
            "PetrolMap", 12, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().petrolMap; },
            [](TSterownik& m) { return m.WritePetrolMap(); }),
        MapRead(
            "GasMap", 13, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().gasMap; },
            [](TSterownik& m) { return m.WriteGasMap(); }),
        // The module's settings: the first user PID typed in the protocol dialog and saved with the other three.
        {"ObdModuleSettings", sim::ObdModule::kDeviceByte, kModuleSettings, sim::Target::ObdModule, 6, 255, 0,
         [](WholeAnswer& t) { return both_sources::ObdOf(t.ModuleSettings()); },
         [](WholeAnswer& t) {
             TZaawansowaneOBDWartosci pids;
             pids.values[0] = 0x1F;
             for (int i = 1; i < 4; ++i)
                 pids.values[i] = t.model.GetSetting(both_sources::kFirstPid + i).value;
             EXPECT_TRUE(t.model.WriteAdvancedObdB(pids));
         },
         [](Bytes& b) { b[both_sources::kFirstPid - both_sources::kFirstObd] = 0x1F; }},
    };
    return reads;
}

TEST_P(WholeAnswer, IsNeverTakenShortAndTheNextWriteCarriesOnlyThisControllersBytes) {
    const auto [row, cut] = GetParam();
    const Read& read = Reads()[row];
    const std::size_t data = DataBytes(read, cut);

    // The earlier controller and module, every image read.
    Give(Link::Earlier);
    model.Connect();
    ASSERT_TRUE(LiveWith("SIM-EARLIER-0007"));
    AskThePagesReads();
    model.Disconnect();
    Run(500);

    // This controller and module on the port, the read's first answer cut.
    Give(Link::This);
    Bytes expected = read.kept(*this);
    read.change(expected);
    if (cut != Cut::Whole) bus.faults().shortFrames = {read.deviceByte, read.message, data, 1};
    bus.clearLog();
    model.Connect();
    ASSERT_TRUE(LiveWith("SIM-THIS-0001"));
    AskThePagesReads();
    EXPECT_EQ(bus.faults().shortFrames.count, 0u) << "the answer was cut";
    const bool short_ = data < read.whole && data != read.alsoWhole;
    EXPECT_EQ(Asks(read) > 1, short_) << "a short answer is asked again, a whole one taken";

    read.write(*this);
    Run(3000);
    EXPECT_EQ(read.kept(*this), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryRead, WholeAnswer,
                         ::testing::Combine(::testing::Range(std::size_t(0), Reads().size()),
                                            ::testing::Values(Cut::To8, Cut::Half, Cut::OneShort, Cut::Whole)),
                         CaseName);

// An OBD module, the one OBD source, that always answers its settings short.
struct ModuleSettingsAlwaysShort : InProcessSession {
    ModuleSettingsAlwaysShort() : InProcessSession(WholeAnswer::Config()) {
        both_sources::Give(bus.obdModule()->settings.data(), 0x6B, {0x55, 0x66, 0x77, 0x88}, 7);
    }
};

TEST_F(ModuleSettingsAlwaysShort, LeaveTheControllersLinkLiveTheModuleUnwrittenAndAreToldOnce) {
    ASSERT_TRUE(ConnectToLive());
    const both_sources::ObdBytes held = both_sources::ModuleObd(bus);
    const int started = Count(ceConnectStarted);
    bus.faults().shortFrames = {sim::ObdModule::kDeviceByte, kModuleSettings, 100, 1000};
    for (int ask = 0; ask < 2; ++ask) {
        // As the window asks for the module's data, twice.
        model.ObdRefresh();
        for (int second = 0; second < 20; ++second) {
            Run(1000);
            ASSERT_EQ(model.GetLinkStage(), lsLive) << "after " << second << " s";
        }
    }
    EXPECT_EQ(Count(ceConnectStarted), started) << "the link is never set up again";
    EXPECT_EQ(Count(ceObdModuleUnanswered), 1) << "told once";
    EXPECT_TRUE(model.CanWriteController());
    EXPECT_FALSE(model.CanWriteObdSource());
    EXPECT_FALSE(model.CanWrite(model::TWriter::PidSelection));
    EXPECT_FALSE(model.ObdSelectPids({1, 0x0C}));
    TZaawansowaneOBDWartosci pids;
    pids.values[0] = 0x1F;
    EXPECT_FALSE(model.WriteAdvancedObdB(pids));
    Run(2000);
    EXPECT_EQ(both_sources::ModuleObd(bus), held);
}

}  // namespace whole_answer
