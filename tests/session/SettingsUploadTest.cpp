// A settings file uploaded to the simulated controller (in process, on virtual time) while an earlier change is
// still on the line, unconfirmed: its acknowledgement is not the upload's. The upload is reported done, as the
// window takes it (the progress at its count, the link set up again), only with every byte the upload writes in
// the controller, and the link set up again keeps them there. Its curve pages: each only the table built from
// that curve's own points in the file, whatever the model held before; a curve without points leaves the
// controller's page as it is.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "model/ArchiveFiles.h"
#include "model/PacketLayout.h"
#include "session/InProcessFixture.h"
#include "session/LinkContents.h"

// Named: the unity build puts this file beside others with names of their own.
namespace settings_upload {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The areas of the sections uploaded, as the controller keeps them.
constexpr unsigned kSettingsArea = 8, kMultiplierArea = 11, kVehicleArea = 7;
// The upload writes the settings up to the working-time lock, and the multiplier table's first page.
constexpr int kUploadedSettings = 252, kUploadedMultipliers = 256, kVehicleBlock = 256;
// What the file holds other than the controller: a setting, a multiplier.
constexpr int kFileSetting = 41, kFileMultiplier = 7;

struct EarlierWrite {
    const char* name;
    unsigned area;  // the area it writes, whose acknowledgement comes first
    std::function<bool(TSterownik&)> write;
    bool vehicleBlock;  // the vehicle data uploaded too: the upload's last write is then the vehicle block's
};

// A file to upload, in a folder of the test's own.
struct UploadSession : InProcessSession {
    const fs::path dir = fs::temp_directory_path() / ("halvane-upload-" + std::to_string(::getpid()));
    const std::string file = (dir / "file.wSet").string();

    UploadSession() { fs::create_directories(dir); }
    ~UploadSession() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    Bytes Area(unsigned area, int count, int first = 0) {
        const std::uint8_t* p = bus.master().memory().area(area).data() + first;
        return Bytes(p, p + count);
    }
};

struct UploadBehindAWrite : UploadSession, ::testing::WithParamInterface<EarlierWrite> {
    // What the upload writes, and whether each report of done found it in the controller.
    Bytes settings, multipliers, vehicle;
    std::vector<bool> doneWithEveryByte;

    UploadBehindAWrite() { model.SetEventHandler(TControllerEventHandler(this, &UploadBehindAWrite::OnUploadEvent)); }

    bool EveryByteInTheController() {
        return Area(kSettingsArea, kUploadedSettings) == settings &&
               Area(kMultiplierArea, kUploadedMultipliers) == multipliers &&
               (vehicle.empty() || Area(kVehicleArea, kVehicleBlock) == vehicle);
    }
    // As the window takes the progress: at its count the upload is done, and the link is set up again.
    void OnUploadEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code != ceUploadStep || model.GetUploadStepsDone() != model.GetUploadStepCount()) return;
        doneWithEveryByte.push_back(EveryByteInTheController());
        model.FinishSettingsUpload();
    }
    // The earlier write sent and awaiting its acknowledgement.
    bool OnTheLine(unsigned area) const {
        const TTxQueItem& item = model.Transport->GetCurTxItem();
        if (item.AwaitsNothing() || item.Bytes.size() < item.ReplyPos + model::packet::kHeader1) return false;
        const IxenPacketHeader1_t_* h = model::packet::Header1(item.Bytes.data() + item.ReplyPos);
        return h->Dev.Context() == 2 && unsigned(h->Message >> 4) == area;
    }
};

TEST_P(UploadBehindAWrite, IsDoneOnlyWithEveryByteInTheController) {
    const EarlierWrite& earlier = GetParam();
    ASSERT_TRUE(ConnectToLive());
    Run(1000);
    // A file of another car: one setting and one multiplier other than the controller's.
    const int setting = model.GetSetting(kFileSetting).value;
    const std::uint8_t multiplier = model.images().multiplierTable[kFileMultiplier];
    model.StoreSettingValue(kFileSetting, setting + 1);
    model.images().multiplierTable[kFileMultiplier] = std::uint8_t(multiplier + 3);
    model.SaveArchive(akSettings, file);
    model.StoreSettingValue(kFileSetting, setting);
    model.images().multiplierTable[kFileMultiplier] = multiplier;

    ASSERT_TRUE(earlier.write(model));
    ASSERT_TRUE(RunUntil([&] { return OnTheLine(earlier.area); }, 5000));
    auto& chosen = model.ArchiveState().uploadSections;
    chosen.fill(0);
    chosen[model::usSettings] = 1;
    chosen[model::usVehicleBlock] = earlier.vehicleBlock ? 1 : 0;
    model.LoadArchive(akSettings, file, true);
    ASSERT_TRUE(model.IsUploadRunning());
    const TSterownik::Images& written = model.images();
    settings.assign(written.settingValues, written.settingValues + kUploadedSettings);
    multipliers.assign(written.multiplierTable, written.multiplierTable + kUploadedMultipliers);
    if (earlier.vehicleBlock) vehicle.assign(written.vehicleBlock, written.vehicleBlock + kVehicleBlock);
    ASSERT_EQ(settings[kFileSetting], setting + 1);

    ASSERT_TRUE(RunUntil([&] { return !model.IsUploadRunning(); }));
    EXPECT_EQ(doneWithEveryByte, std::vector<bool>{true}) << "reported done before the upload's writes arrived";
    EXPECT_EQ(Count(ceUploadFailed), 0);
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
    EXPECT_TRUE(EveryByteInTheController()) << "the link set up again dropped a write of the upload";
}

INSTANTIATE_TEST_SUITE_P(Earlier, UploadBehindAWrite,
                         ::testing::Values(EarlierWrite{"MultiplierCell", kMultiplierArea,
                                                        [](TSterownik& m) {
                                                            ++m.images().multiplierTable[5];
                                                            return m.WriteMultiplierTable();
                                                        },
                                                        false},
                                           EarlierWrite{"Setting", kSettingsArea,
                                                        [](TSterownik& m) {
                                                            const TNastawa& s = m.GetSetting(37);
                                                            return m.SetSettingValue(
                                                                37, s.value < s.maximum ? s.value + 1 : s.value - 1);
                                                        },
                                                        false},
                                           EarlierWrite{"VehicleData", kVehicleArea,
                                                        [](TSterownik& m) {
                                                            TInformacjeSamochod car = m.GetVehicleInfo();
                                                            car.vin = "WVWZZZ1JZ3W386752";
                                                            return m.WriteVehicleInfo(car);
                                                        },
                                                        true}),
                         [](const ::testing::TestParamInfo<EarlierWrite>& row) { return std::string(row.param.name); });

// What the model held in its curve work page before the upload: this controller's page 0, read by the maps page
// on this link; an earlier controller's page 0; the program's own fill.
enum class Before { PageZeroRead, AnotherController, FreshProgram };
constexpr const char* kBeforeNames[] = {"PageZeroRead", "AnotherController", "FreshProgram"};
enum class Curves { Empty, EveryCurveWithPoints };

constexpr unsigned kCurveArea = 9;
constexpr int kCurvePage = 256, kCurvePages = 3;
// Each curve's eight points (x, y) from these settings; a curve without a point has every y 0.
constexpr int kCurveBases[kCurvePages] = {128, 144, 160};
constexpr int kCurvePoints = 8;

using link_contents::CellOf;
using link_contents::Link;

struct CurvePagesUpload : UploadSession, ::testing::WithParamInterface<std::tuple<Before, Curves>> {
    CurvePagesUpload() {
        model.SetEventHandler(TControllerEventHandler(this, &CurvePagesUpload::OnUploadEvent));
        model.CurveTableHandler = TCurveTableHandler(this, &CurvePagesUpload::Build);
    }
    // As the window takes the progress: at its count the upload is done, and the link is set up again.
    void OnUploadEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceUploadStep && model.GetUploadStepsDone() == model.GetUploadStepCount())
            model.FinishSettingsUpload();
    }
    // The map chart's builder stands in (the window installs it): a table from the curve's points alone, a ramp
    // from its first point's y, and none for a curve without points.
    bool Build(int curve, const std::uint8_t* settings, std::uint8_t* table) {
        const std::uint8_t* points = settings + kCurveBases[curve];
        for (int i = 0; i < kCurvePoints; ++i) {
            const std::uint8_t y = points[2 * i + 1];
            if (y == 0) continue;
            for (int x = 0; x < kCurvePage; ++x)
                table[x] = std::uint8_t(y + x / 16);
            return true;
        }
        return false;
    }
    // The controller on the port for this link: its serial and its three curve pages.
    void Give(Link on) {
        bus.master().identity().serial = on == Link::Earlier ? "SIM-EARLIER-0007" : "SIM-THIS-0001";
        std::uint8_t* pages = bus.master().memory().area(kCurveArea).data();
        for (std::size_t i = 0; i < std::size_t(kCurvePages * kCurvePage); ++i)
            pages[i] = CellOf(on, i);
    }
    Bytes OwnPage(Link on, int page) {
        Bytes bytes;
        for (int i = page * kCurvePage; i < (page + 1) * kCurvePage; ++i)
            bytes.push_back(CellOf(on, std::size_t(i)));
        return bytes;
    }
    const std::uint8_t* WorkPage() { return model.images().curveWorkPage; }
};

TEST_P(CurvePagesUpload, EachPageIsTheControllersOwnOrBuiltFromItsCurvesPointsInTheFile) {
    const auto [before, curves] = GetParam();
    if (before == Before::AnotherController) {
        Give(Link::Earlier);
        ASSERT_TRUE(ConnectToLive());
        ASSERT_TRUE(model.ReadArea9Page(0));
        ASSERT_TRUE(RunUntil([&] { return Bytes(WorkPage(), WorkPage() + kCurvePage) == OwnPage(Link::Earlier, 0); }));
        model.Disconnect();
        Run(500);
    }
    Give(Link::This);
    ASSERT_TRUE(ConnectToLive(40000));
    Run(3000);  // the procedure's reads behind the settings
    if (before == Before::PageZeroRead) {
        ASSERT_TRUE(model.ReadArea9Page(0));
        ASSERT_TRUE(RunUntil([&] { return Bytes(WorkPage(), WorkPage() + kCurvePage) == OwnPage(Link::This, 0); }));
    }

    // The file: this controller's settings with the curves emptied, or each curve with two points of its own.
    std::uint8_t* settings = model.images().settingValues;
    for (int curve = 0; curve < kCurvePages; ++curve) {
        std::uint8_t* points = settings + kCurveBases[curve];
        std::fill(points, points + 2 * kCurvePoints, std::uint8_t(0));
        if (curves == Curves::Empty) continue;
        points[1] = std::uint8_t(40 + 30 * curve);  // (0, y) and (255, y + 10)
        points[2 * kCurvePoints - 2] = 255;
        points[2 * kCurvePoints - 1] = std::uint8_t(50 + 30 * curve);
    }
    const Bytes fileSettings(settings, settings + 256);
    model.SaveArchive(akSettings, file);

    // As quick load sends it: every section but the vehicle block.
    auto& chosen = model.ArchiveState().uploadSections;
    chosen.fill(1);
    chosen[model::usVehicleBlock] = 0;
    model.LoadArchive(akSettings, file, true);
    ASSERT_EQ(Count(ceUploadStarted), 1);
    ASSERT_TRUE(RunUntil([&] { return !model.IsUploadRunning(); }, 60000));
    EXPECT_EQ(Count(ceUploadFailed), 0);
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }, 40000));

    for (int page = 0; page < kCurvePages; ++page) {
        SCOPED_TRACE(page);
        Bytes expected = OwnPage(Link::This, page);
        if (curves == Curves::EveryCurveWithPoints) {
            ASSERT_TRUE(Build(page, fileSettings.data(), expected.data()));
        }
        EXPECT_EQ(Area(kCurveArea, kCurvePage, page * kCurvePage), expected)
            << "another page's table, another controller's, or the program's fill";
    }
}

INSTANTIATE_TEST_SUITE_P(WorkPage, CurvePagesUpload,
                         ::testing::Combine(::testing::Values(Before::PageZeroRead, Before::AnotherController,
                                                              Before::FreshProgram),
                                            ::testing::Values(Curves::Empty, Curves::EveryCurveWithPoints)),
                         [](const ::testing::TestParamInfo<std::tuple<Before, Curves>>& row) {
                             return std::string(kBeforeNames[int(std::get<0>(row.param))]) +
                                    (std::get<1>(row.param) == Curves::Empty ? "CurvesEmpty" : "EveryCurveWithPoints");
                         });

}  // namespace settings_upload
