// A settings file uploaded to the simulated controller (in process, on virtual time) while an earlier change is
// still on the line, unconfirmed: its acknowledgement is not the upload's. The upload is reported done, as the
// window takes it (the progress at its count, the link set up again), only with every byte the upload writes in
// the controller, and the link set up again keeps them there.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "model/ArchiveFiles.h"
#include "model/PacketLayout.h"
#include "session/InProcessFixture.h"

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

struct UploadBehindAWrite : InProcessSession, ::testing::WithParamInterface<EarlierWrite> {
    const fs::path dir = fs::temp_directory_path() / ("halvane-upload-" + std::to_string(::getpid()));
    const std::string file = (dir / "file.wSet").string();
    // What the upload writes, and whether each report of done found it in the controller.
    Bytes settings, multipliers, vehicle;
    std::vector<bool> doneWithEveryByte;

    UploadBehindAWrite() {
        fs::create_directories(dir);
        model.SetEventHandler(TControllerEventHandler(this, &UploadBehindAWrite::OnUploadEvent));
    }
    ~UploadBehindAWrite() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    Bytes Area(unsigned area, int count) {
        const std::uint8_t* p = bus.master().memory().area(area).data();
        return Bytes(p, p + count);
    }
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

}  // namespace settings_upload
