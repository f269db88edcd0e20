// Every image a writer writes back (the settings table's pages, a curve page, an OBD map, the correction maps of
// both banks, the multiplier table, the vehicle block, the switch panel's block, the PID selection), each after
// another controller, panel and car on the port, with its read lost once, never read, or its answer cut: no write
// carries a byte this device did not answer on this link. Written, the device holds its own bytes with only the
// installer's change; refused, the device keeps what it held. With the whole answer, only the chosen bytes change.
// In process on virtual time, against the simulated controller with its own OBD and an RGB switch panel.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "model/Obd.h"
#include "model/Records.h"
#include "model/Sterownik.h"
#include "session/InProcessFixture.h"
#include "session/LinkContents.h"
#include "sim/SwitchPanel.h"

// Named: the unity build joins this file's unnamed namespace with its neighbours'.
namespace answered_on_this_link {

using Bytes = std::vector<std::uint8_t>;

// The devices' answers: the master's page reads (context 1) and its OBD's (context 5), the panel's settings.
constexpr std::uint8_t kMasterPage = 0x22, kMasterObd = 0x2A, kPanelSettings = 8;
constexpr std::uint8_t kPidSelection = 133;
constexpr std::size_t kMapPage = 500, kPanelPiece = 2 + 68;  // a piece: its offset word, then its bytes
constexpr int kChangedCell = 3;                              // a map's, table's or block's byte the installer changes
// The tries of a read: the controller's eleven retries, the panel's one.
constexpr unsigned kControllerTries = 12, kPanelTries = 2;

using link_contents::CellOf;
using link_contents::Link;

// The settings table: the earlier controller declares four pages and offers setting 150 with 0-200; this one
// declares two, and has none.
constexpr int kUndeclared = 150;
constexpr std::uint8_t kEarlierPages = 4, kThisPages = 2, kHeldValue = 100, kAskedValue = 180;

// The car's PID selection behind the controller's OBD on each link, and the PID the installer ticks.
const Bytes kEarlierSelection{0x05, 0x10}, kThisSelection{0x0C, 0x0D};
constexpr std::uint8_t kTicked = 0x04;

// What came before the write on the port and on this link.
enum class Before { AnotherDevice, ReadLostOnce, NeverRead, CutAnswer, WholeAnswer };
constexpr const char* kBeforeNames[] = {"AnotherDevice", "ReadLostOnce", "NeverRead", "CutAnswer", "WholeAnswer"};

// How the image comes on a link: the connect procedure reads it before the link is live, a page asks for it on the
// live link, or (the settings table's page) this controller declares none.
enum class Read { Procedure, Page, Undeclared };

struct AnsweredOnThisLink;

struct Image {
    const char* name;
    Read read;
    std::function<bool(AnsweredOnThisLink&)> ask;  // the page's read
    int format;                                    // its answer's: the device and message of the frame
    std::uint8_t device, message;
    std::function<bool(const sim::Request&)> isRead;  // the request that reads it
    unsigned tries;
    std::size_t whole;                               // the answer's data bytes (the panel: a piece's)
    std::function<Bytes(AnsweredOnThisLink&)> kept;  // what the device holds of the image
    std::function<bool(AnsweredOnThisLink&)> write;  // the installer's change and the writer
    std::function<void(Bytes&)> change;              // what that write changes in the device's bytes
};

const std::vector<Image>& Images();
using Case = std::tuple<std::size_t, Before>;

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [row, before] = info.param;
    return std::string(Images()[row].name) + "_" + kBeforeNames[int(before)];
}

struct AnsweredOnThisLink : InProcessSession, ::testing::WithParamInterface<Case> {
    AnsweredOnThisLink() : InProcessSession(Config()) {}
    static sim::BusConfig Config() {
        sim::BusConfig config = InProcessSession::Config();
        config.obdModule = false;  // the controller's own OBD is the source
        return config;
    }

    sim::Controller& Master() { return bus.master(); }
    std::uint8_t* Area(unsigned area) { return Master().memory().area(area).data(); }
    Bytes& Panel() { return bus.panel()->settings(); }
    Bytes Selection() {
        Bytes selected = bus.obdVehicle().selected;
        std::sort(selected.begin(), selected.end());
        return selected;
    }

    // The devices on the port for this link.
    void Give(Link on) {
        Master().identity().serial = on == Link::Earlier ? "SIM-EARLIER-0007" : "SIM-THIS-0001";
        Master().identity().settingsTablePages = on == Link::Earlier ? kEarlierPages : kThisPages;
        for (unsigned area : {3u, 4u, 9u, 10u, 11u})
            for (std::size_t i = 0; i < Master().memory().area(area).size(); ++i)
                Area(area)[i] = CellOf(on, i);
        const Bytes car = link_contents::VehicleBlock(link_contents::CarOf(on));
        std::copy(car.begin(), car.end(), Area(7));
        std::uint8_t* row = Area(6) + kUndeclared * 4;
        row[0] = kHeldValue, row[1] = on == Link::Earlier ? 1 : 0, row[2] = 0, row[3] = 200;
        Area(8)[kUndeclared] = kHeldValue;
        for (std::size_t i = 0; i < Panel().size(); ++i)
            Panel()[i] = CellOf(on, i);
        bus.obdVehicle().selected = on == Link::Earlier ? kEarlierSelection : kThisSelection;
    }
    bool LiveWith(const std::string& serial) {
        return RunUntil([&] { return model.GetLinkStage() == lsLive && model.GetControllerInfo().serial == serial; },
                        40000);
    }
    // Every read the pages ask for on the live link, answered.
    void AskEveryPagesRead() {
        for (const Image& image : Images())
            if (image.ask) image.ask(*this);
        Run(6000);
    }
    // The read's next tries unanswered: lost past its retries, once.
    unsigned unansweredLeft = 0;
    void LoseTheRead(const Image& image) {
        unansweredLeft = image.tries;
        bus.faults().answerLost = [this, &image](const sim::Request& r) {
            if (unansweredLeft == 0 || !image.isRead(r)) return false;
            --unansweredLeft;
            return true;
        };
    }
    bool Asked(const Image& image) const {
        return std::any_of(bus.log().begin(), bus.log().end(),
                           [&](const sim::LoggedRequest& r) { return image.isRead(r.request); });
    }
};

bool PageRead(const sim::Request& r, unsigned area, unsigned page) {
    return r.format == 1 && r.target == sim::Target::Master && r.context() == 1 && r.message == area * 16 + page;
}

// A map's cell in its first row changed on the chart, then the whole map written.
Image MapImage(const char* name, Read read, unsigned area, unsigned page, std::uint8_t* (*image)(TSterownik&),
               bool (*write)(TSterownik&)) {
    return Image{name,
                 read,
                 read == Read::Page ? std::function<bool(AnsweredOnThisLink&)>([area, page](AnsweredOnThisLink& t) {
                     return t.model.ReadPage(int(area), int(page));
                 })
                                    : nullptr,
                 1,
                 kMasterPage,
                 std::uint8_t(area * 16 + page),
                 [area, page](const sim::Request& r) { return PageRead(r, area, page); },
                 kControllerTries,
                 kMapPage,
                 [area, page](AnsweredOnThisLink& t) {
                     return Bytes(t.Area(area) + page * kMapPage, t.Area(area) + (page + 1) * kMapPage);
                 },
                 [area, page, image, write](AnsweredOnThisLink& t) {
                     image(t.model)[kChangedCell] = std::uint8_t(t.Area(area)[page * kMapPage + kChangedCell] + 1);
                     return write(t.model);
                 },
                 [](Bytes& b) { ++b[kChangedCell]; }};
}

const std::vector<Image>& Images() {
    static const std::vector<Image> images = {
        // A setting of a page this controller does not declare, asked at a value the earlier one allowed.
        {"SettingsTablePage", Read::Undeclared, nullptr, 1, kMasterPage, 0x61,
         [](const sim::Request& r) { return PageRead(r, 6, 1); }, kControllerTries, 256,
         [](AnsweredOnThisLink& t) { return Bytes{t.Area(8)[kUndeclared]}; },
         [](AnsweredOnThisLink& t) { return t.model.SetSettingValue(kUndeclared, kAskedValue); }, [](Bytes&) {}},
        // The chart's curve: a cell of the page changed, then the page written.
        {"CurvePage", Read::Page, [](AnsweredOnThisLink& t) { return t.model.ReadArea9Page(0); }, 1, kMasterPage, 0x90,
         [](const sim::Request& r) { return PageRead(r, 9, 0); }, kControllerTries, 256,
         [](AnsweredOnThisLink& t) { return Bytes(t.Area(9), t.Area(9) + 256); },
         [](AnsweredOnThisLink& t) {
             t.model.images().curveWorkPage[kChangedCell] = std::uint8_t(t.Area(9)[kChangedCell] + 1);
             return t.model.WriteCurvePage(0);
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        MapImage(
            "ObdPetrolMap", Read::Page, 3, 0, [](TSterownik& m) -> std::uint8_t* { return m.images().obdMaps[0]; },
            [](TSterownik& m) { return m.WriteObdPetrolMap1(); }),
        MapImage(
            "CorrectionMap", Read::Procedure, 10, 0,
            [](TSterownik& m) -> std::uint8_t* { return m.images().correctionMap1; },
            [](TSterownik& m) { return m.WriteCorrectionMap1(0, kMapPage); }),
        MapImage(
            "SecondCorrectionMap", Read::Procedure, 4, 0,
            [](TSterownik& m) -> std::uint8_t* { return m.images().correctionMap2; },
            [](TSterownik& m) { return m.WriteCorrectionMap2(0, kMapPage); }),
        {"MultiplierTable", Read::Procedure, nullptr, 1, kMasterPage, 0xB0,
         [](const sim::Request& r) { return PageRead(r, 11, 0); }, kControllerTries, 256,
         [](AnsweredOnThisLink& t) { return Bytes(t.Area(11), t.Area(11) + 256); },
         [](AnsweredOnThisLink& t) {
             t.model.images().multiplierTable[kChangedCell] = std::uint8_t(t.Area(11)[kChangedCell] + 1);
             return t.model.WriteMultiplierTable();
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        // The vehicle page: the mileage typed over what the block says.
        {"VehicleBlock", Read::Procedure, nullptr, 1, kMasterPage, 0x70,
         [](const sim::Request& r) { return PageRead(r, 7, 0); }, kControllerTries, 256,
         [](AnsweredOnThisLink& t) { return Bytes(t.Area(7), t.Area(7) + 256); },
         [](AnsweredOnThisLink& t) {
             TInformacjeSamochod car = t.model.GetVehicleInfo();
             car.mileage += 1;
             return t.model.WriteVehicleInfo(car);
         },
         [](Bytes& b) { b = link_contents::MileageRaised(Link::This); }},
        // The switch panel page: a settings file's colour put over the block shown, and the whole block written.
        {"SwitchPanelBlock", Read::Page, [](AnsweredOnThisLink& t) { return t.model.ReadSwitchPanelInfo(); }, 2,
         sim::SwitchPanel::kDevice, kPanelSettings,
         [](const sim::Request& r) {
             return r.format == 2 && r.target == sim::Target::SwitchPanel && r.message == kPanelSettings &&
                    r.data.size() <= 2;
         },
         kPanelTries, kPanelPiece, [](AnsweredOnThisLink& t) { return t.Panel(); },
         [](AnsweredOnThisLink& t) {
             t.model.images().switchRgb[kChangedCell] = std::uint8_t(t.Panel()[kChangedCell] + 1);
             return t.model.SwitchPanelWriteSettings();
         },
         [](Bytes& b) { ++b[kChangedCell]; }},
        // The OBD page's PID grid: one more PID ticked beside those the grid shows ticked.
        {"PidSelection", Read::Page, [](AnsweredOnThisLink& t) { return t.model.ObdReadPidSelection(); }, 1, kMasterObd,
         kPidSelection,
         [](const sim::Request& r) {
             return r.format == 1 && r.target == sim::Target::Master && r.context() == 5 && r.message == kPidSelection;
         },
         kControllerTries, 2 + kThisSelection.size(), [](AnsweredOnThisLink& t) { return t.Selection(); },
         [](AnsweredOnThisLink& t) {
             std::vector<std::uint8_t> grid{0};
             for (const TPidObd& p : t.model.GetPids())
                 if (p.selected && !p.required) grid.push_back(std::uint8_t(p.pid));
             grid.push_back(kTicked);
             return t.model.ObdSelectPids(grid);
         },
         [](Bytes& b) {
             b.push_back(kTicked);
             std::sort(b.begin(), b.end());
         }},
    };
    return images;
}

TEST_P(AnsweredOnThisLink, NoWriteCarriesAByteThisDeviceDidNotAnswerOnThisLink) {
    const auto [row, before] = GetParam();
    const Image& image = Images()[row];

    // The earlier controller, panel and car, every image read.
    if (before != Before::NeverRead) {
        Give(Link::Earlier);
        model.Connect();
        ASSERT_TRUE(LiveWith("SIM-EARLIER-0007"));
        AskEveryPagesRead();
        model.Disconnect();
        Run(500);
    }

    // This controller, panel and car on the port.
    Give(Link::This);
    if (before == Before::CutAnswer)
        bus.faults().shortFrames = {image.device, image.message, image.whole / 2, 1, image.format};
    if (before == Before::ReadLostOnce) LoseTheRead(image);
    bus.clearLog();
    const int procedures = Count(ceConnectStarted);
    model.Connect();
    ASSERT_TRUE(LiveWith("SIM-THIS-0001"));
    Run(3000);  // the procedure's reads behind the settings (the second bank's correction map)
    // Its page asks for it on this link, but where it was never asked for.
    if (image.ask && before != Before::AnotherDevice && before != Before::NeverRead) {
        ASSERT_TRUE(image.ask(*this));
        Run(3000);
    }
    // Lost past its retries; a controller's read lost sets the link up again, whose procedure reads its own again.
    if (before == Before::ReadLostOnce) {
        ASSERT_TRUE(RunUntil([&] { return unansweredLeft == 0; }, 40000)) << "never asked";
        Run(1000);
        if (image.format == 1) {
            ASSERT_TRUE(RunUntil(
                [&] { return Count(ceConnectStarted) > procedures + 1 && model.GetLinkStage() == lsLive; }, 40000));
        }
        Run(3000);
    }
    ASSERT_TRUE(before != Before::CutAnswer || !image.ask || Asked(image));
    EXPECT_EQ(bus.faults().shortFrames.count, 0u) << "the answer was not cut";

    // The installer's change, written or refused.
    const Bytes held = image.kept(*this);
    Bytes changed = held;
    image.change(changed);
    const bool answered = image.read == Read::Procedure ||
                          (image.read == Read::Page && (before == Before::CutAnswer || before == Before::WholeAnswer));
    EXPECT_EQ(image.write(*this), answered)
        << (answered ? "refused" : "taken") << " after " << kBeforeNames[int(before)];
    Run(3000);
    EXPECT_EQ(image.kept(*this), answered ? changed : held)
        << "the device holds another device's bytes, a fill, or lacks the change";
}

INSTANTIATE_TEST_SUITE_P(EveryImage, AnsweredOnThisLink,
                         ::testing::Combine(::testing::Range(std::size_t(0), Images().size()),
                                            ::testing::Values(Before::AnotherDevice, Before::ReadLostOnce,
                                                              Before::NeverRead, Before::CutAnswer,
                                                              Before::WholeAnswer)),
                         CaseName);

}  // namespace answered_on_this_link
