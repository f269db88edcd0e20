// The model object: construction, destruction, callbacks and the link stage.
#include "model/Sterownik.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Fills both 256-byte halves of the 512-byte table: bytes 0-255 with 128, bytes 256-511 with 100.
void TSterownik::ResetMultiplierTable() {
    std::memset(images_->multiplierTable, 128, 256);
    std::memset(images_->multiplierTable + 256, 100, 256);
}

TSterownik::TSterownik()
    // Value-initialised on the heap: every image starts at 0 without a stack copy.
    : images_(std::make_unique<Images>()),
      settings_(kSettingSlots),
      units_(kUnitSlots),
      parameters_(kParameterSlots) {
    Images& im = *images_;
    std::memset(im.correctionMap1, 100, sizeof im.correctionMap1);
    std::memset(im.correctionMap2, 100, sizeof im.correctionMap2);
    ResetMultiplierTable();
    std::memset(im.curveWorkPage, 128, sizeof im.curveWorkPage);
    FillArchiveLayout();

    // Until a controller is identified the model presents this one.
    controllerInfo_.modelType = 7;
    controllerInfo_.productLine = 3;
    controllerInfo_.channels = 8;
    controllerInfo_.firmwareBuild = 83;
    controllerInfo_.numbers[8] = 12;  // identification byte 69
    im.identification[1] = 7;
    im.identification[4] = 8;
    im.identification[5] = 3;
    im.identification[47] = 83;

    switchLayouts_[0] = {0, {110, 91, 67, 44, 34, 34, 14, 48}, -1};
    switchLayouts_[1] = {1, {81, 81, 23, 24, 34, 34, 5, 9}, -1};

    // The definitions are registered after the images are filled; RecomputeSettings(true) runs
    // last, with every table registered and the queue empty.
    RegisterUnits();
    RegisterSettings();
    RegisterLiveParameters();
    RegisterObdPids();

    ApplyUnitNames();
    ClearTxQueue();
    obd_ = TObslugaOBD{};
    RecomputeSettings(true);
}

// The timers are stopped even when the owner has already detached the transport, and the log
// handler is cleared so nothing is logged after this point.
TSterownik::~TSterownik() {
    // Normally the owner has detached and cleared the transport already.
    if (Transport) Transport->DetachAndClose();
    StopPollTimer();
    CancelReOpen();
    StopReleaseWait();
    logHandler_ = {};
}

// Only rows 1-6 are filled; rows 0 and 7-9 and each row's byte 11 keep the zeros of
// value-initialisation. For example, row 4 holds its number, the ten sizes in bytes 1-10, and 1024
// in bytes 12-18.
void TSterownik::FillArchiveLayout() {
    static constexpr std::uint32_t kSections[10] = {512, 1024, 256, 1024, 1024, 128, 256, 512, 1024, 512};
    auto& layout = images_->archiveLayout;
    for (std::uint32_t row = 1; row <= 6; ++row) {
        auto& r = layout[row];
        r[0] = row;
        std::copy(std::begin(kSections), std::end(kSections), r + 1);
        if (row >= 2) std::fill(r + 12, r + 18, 1024u);
        if (row >= 3) r[18] = 1024;
        if (row >= 5) {
            r[19] = 64;
            r[20] = 256;
        }
        if (row >= 6) r[21] = 512;
    }
}

void TSterownik::SetEventHandler(TControllerEventHandler handler) {
    eventHandler_ = handler;
    // The new handler is told at once, then given a settings-read event, so it starts from the
    // values the model already holds.
    RaiseEvent(ceHandlerSet);
    RaiseEvent(ceSettingsRead);
}

void TSterownik::RaiseEvent(std::int32_t code, void* data, std::int32_t length) {
    if (code == ceCalibrationFault) BeepCalibrationFault();
    // A copy: the handler may replace or clear itself while it runs.
    const TControllerEventHandler handler = eventHandler_;
    if (handler) handler(code, data, length);
    // Runs after every event, calibration faults included, so a change in what the link can carry
    // is checked after each notice.
    NoteWriteReach();
}

void TSterownik::SetLogHandler(TControllerLogHandler handler) { logHandler_ = handler; }

void TSterownik::Log(const std::string& text, std::uint32_t colour) {
    const TControllerLogHandler handler = logHandler_;
    if (handler) handler(text, colour);
}

void TSterownik::SetParameterMenuHandler(TParameterMenuHandler handler) { parameterMenuHandler_ = handler; }

bool TSterownik::BuildCurveTablePage(int page, const std::uint8_t* settings, std::uint8_t* table) {
    const TCurveTableHandler handler = CurveTableHandler;
    return handler && handler(page, settings, table);
}

void TSterownik::SetLinkStage(TLinkStage stage) {
    // Once live, the stage stays live. A change to any other stage raises the event, even when the
    // stage is unchanged.
    if (linkStage_ == lsLive) return;
    linkStage_ = stage;
    RaiseEvent(ceLinkStageChanged);
    // The panel flag is cleared only when live is reached, and it is cleared even when the panel
    // turns out not to be digital.
    if (linkStage_ == lsLive && std::exchange(switchPanelUnsure_, false) && HasDigitalSwitchPanel())
        ReadSwitchPanelInfo();
}
