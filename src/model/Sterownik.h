#pragma once
// TSterownik: the single in-memory model of the connected controller. One
// object lives for the whole run, on the GUI thread, and is called on that
// thread only: its entry points (connecting, the transport's events, commands,
// setting writes, calibration, image transfers) check it in debug builds with
// platform::CheckMainThread. Its member functions are defined in one source
// file per topic.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/Closure.h"
#include "platform/Time.h"
#include "model/ArchiveFiles.h"
#include "model/ControllerEvent.h"
#include "model/ControllerLink.h"
#include "model/ControllerState.h"
#include "model/ImageTransfer.h"
#include "model/Definitions.h"
#include "model/ImageReads.h"
#include "model/LiveRecord.h"
#include "model/Obd.h"
#include "model/ObdCodeErasure.h"
#include "model/ModelServices.h"
#include "model/Records.h"
#include "model/SettingNumbers.h"
#include "model/SettingReadOrder.h"
#include "model/SettingsWriteLoss.h"
#include "model/Writers.h"
#include "protocol/IxenPacket.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketSet.h"
#include "protocol/TxQueItem.h"

using TControllerEventHandler = Closure<void(std::int32_t code, void* data, std::int32_t length)>;
using TControllerLogHandler = Closure<void(const std::string& text, std::uint32_t colour)>;
using TParameterMenuHandler = Closure<void(std::int32_t parameterId)>;
// Builds curve page `page`'s whole table from that curve's points in `settings` (256 bytes) into `table`; false,
// the table untouched, for a curve with no points.
using TCurveTableHandler = Closure<bool(int page, const std::uint8_t* settings, std::uint8_t* table)>;

// Where a short command goes in the transmit queue: into the place of the newest waiting copy among the
// waiting items from `from` up to `before`, else in front of item `before` (at the end when past it).
struct TQueueSlot {
    std::size_t from = 0;
    std::size_t before = SIZE_MAX;
};

class TSterownik {
public:
    static constexpr int kSettingSlots = 300;
    static constexpr int kUnitSlots = 50;
    static constexpr int kParameterSlots = 256;
    static constexpr std::size_t kScopeBufferSize = 10485760;
    static constexpr std::size_t kObdScannerRingSize = 230400;

    // Every controller memory image and buffer, allocated once with the model
    // (about 11 MB, so never on the stack).
    struct Images {
        std::uint8_t freezeFrames[2048];        // area 1
        std::uint8_t obdMaps[4][1024];          // area 3
        std::uint8_t correctionMap2[1024];      // area 4
        std::uint8_t history[512];              // area 5
        std::uint8_t settingsTable[1024];       // area 6: {default, flags, min, max} per id
        std::uint8_t vehicleBlock[256];         // area 7
        std::uint8_t settingValues[256];        // area 8
        std::uint8_t curveWorkPage[256];        // area 9, pages 0-5 land here
        std::uint8_t curvePages[3][256];        // area 9, pages 0-2 as written
        std::uint32_t refuelRegister[512];      // area 9, pages 6-7
        std::uint8_t correctionMap1[1024];      // area 10
        std::uint8_t multiplierTable[512];      // area 11
        std::uint8_t petrolMap[1024];           // area 12
        std::uint8_t gasMap[1024];              // area 13
        std::uint8_t identification[512];
        std::uint8_t errorBlock[128];
        std::uint8_t liveFrame[1024];
        std::uint8_t liveStatus[12];
        std::uint8_t obdModuleInfo[64];
        std::uint8_t obdModuleSettings[256];
        std::uint8_t switchClassic[2];
        std::uint8_t switchRgb[229];
        std::uint8_t scope[kScopeBufferSize];
        std::uint8_t obdScannerRing[kObdScannerRingSize];
        std::uint32_t rpmSamples[2][256];
        // Settings-file layout: per version row, the byte sizes of its sections.
        std::uint32_t archiveLayout[10][22];
    };

    TSterownik();
    ~TSterownik();
    TSterownik(const TSterownik&) = delete;
    TSterownik& operator=(const TSterownik&) = delete;

    // The transport; set and cleared by the owner, never owned.
    model::ControllerLink* Transport = nullptr;

    Images& images() { return *images_; }
    const Images& images() const { return *images_; }

    // --- Callbacks and notifications ---
    void SetEventHandler(TControllerEventHandler handler);
    void RaiseEvent(std::int32_t code, void* data = nullptr, std::int32_t length = 0);
    void SetLogHandler(TControllerLogHandler handler);
    bool HasLogHandler() const { return static_cast<bool>(logHandler_); }
    void Log(const std::string& text, std::uint32_t colour);
    void SetParameterMenuHandler(TParameterMenuHandler handler);
    // Installed by the main window directly (the map chart's interpolation).
    TCurveTableHandler CurveTableHandler;
    // False without a handler: nothing built.
    bool BuildCurveTablePage(int page, const std::uint8_t* settings, std::uint8_t* table);

    // --- GUI services ---
    void SetServices(const model::Services& services) { services_ = services; }
    // The settings-transfer window, made with the page that owns it.
    void SetTransferWindow(model::SettingsTransferWindow* window) { services_.transferWindow = window; }
    const model::Services& GetServices() const { return services_; }
    // The gas-level indicator window while it exists, else null.
    void SetGasLevelSpinners(model::GasLevelSpinners* spinners) { gasLevelSpinners_ = spinners; }

    // --- Link state ---
    TLinkStage GetLinkStage() const { return linkStage_; }
    // The writes the last loss took before the device confirmed them (ceWritesLost).
    const std::vector<model::UnconfirmedWrite>& LostWrites() const { return lostWrites_; }
    // That loss ended no link: the device's values are being read again on it.
    bool LostWritesLinkGoesOn() const { return lostWritesLinkGoesOn_; }
    void SetLinkStage(TLinkStage stage);
    void SetObdSource(std::int32_t source);
    std::int32_t ObdSource() const { return obd_.source; }  // 0: no OBD source
    // What the link can carry now (WriteReach.cpp). A write reaches a device only over a link that is up to
    // it: not while disconnected, while the link is set up or set up again, nor (for the controller) over a
    // link of the OBD module alone, to a controller in its loader or reset and not yet answering, nor to the
    // OBD module in its loader; the OBD settings go to the OBD source, never with none or both. While a device
    // cannot be reached every writer (model/Writers.h) refuses before it stores anything (nothing shown as saved
    // that no device holds, nothing held to be sent later), and ceWriteReachChanged tells the window when any
    // of these changes, so that it greys what writes to a device it cannot reach.
    bool CanWrite(model::TWriter writer) const;
    // A writer that writes this image back (whole, or bytes of it the installer did not choose): CanWrite(writer),
    // and the image this device's whole answer on this link (ImageReads.h), or a settings file's section the
    // upload puts in its place.
    bool CanWrite(model::TWriter writer, model::TImage image) const;
    bool CanWriteController() const;
    bool CanWriteObdModule() const;
    bool CanWriteObdSource() const;
    // The change of a setting: CanWrite of its writer (model::SettingWriter) (SettingValues.cpp).
    bool CanWriteSetting(int id) const;
    // The installer's choice of the OBD source (the chooser, the administration window): the new source's
    // settings, its supported PIDs and PID selection are read.
    void ChangeObdSource(std::int32_t source);
    // The OBD settings the model shows and writes from are the source's own. From every way to a source (the
    // installer's choice, a new identification, a link of the module alone) until its own settings come, what
    // the model holds of them is another device's or an earlier link's: every OBD control is off and nothing is
    // written from them (the protocol dialog's fields and saves, the OBD settings and the MAF source, whose change
    // writes a user PID, the auto-erase list, its clearing and its counter's reset). The one rule the OBD
    // controls' enabled state reads.
    bool ObdSettingsAwaited() const { return obdSettingsAwaited_ != 0 && obdSettingsAwaited_ == obd_.source; }
    // A setting whose change waits with them: the OBD settings (192-239) and the MAF source.
    static bool WaitsForObdSettings(int id);
    // This setting's change waits for the OBD source's own settings now.
    bool SettingAwaited(int id) const { return WaitsForObdSettings(id) && ObdSettingsAwaited(); }
    const TObslugaOBD& GetObdHandling() const { return obd_; }
    TTransmisjaBiezaca& GetTransmission() { return transmission_; }
    const TInformacjeSterownik& GetControllerInfo() const { return controllerInfo_; }
    TInformacjeSterownik& ControllerInfo() { return controllerInfo_; }
    const TSwitchPanelLayout& GetSwitchPanelLayout() const { return switchLayouts_[1]; }
    bool IsLive() const { return transmission_.liveData != 0; }
    bool IsObdModuleOnly() const { return obdOnly_ != 0; }
    void SetObdModuleOnly(bool on) { obdOnly_ = on ? 1 : 0; }
    std::int32_t TargetDevice() const { return targetDevice_; }
    void SetTargetDevice(std::int32_t device) { targetDevice_ = device; }
    std::uint8_t IgnitionWireFlag() const { return ignitionWire_; }
    void ClearIgnitionWireFlag() { ignitionWire_ = 0; }
    std::int32_t GetUnitSystem() const { return unitSystem_; }
    TLogOptions& LogOptions() { return logOptions_; }

    // --- Request senders (Requests.cpp) ---
    bool SendCommand(int requestClass, int code, const void* data, unsigned length, unsigned timeOutMs,
                     unsigned retries, int tag);
    bool SendRawCommand(int requestClass, int code, const std::vector<std::uint8_t>& bytes, unsigned timeOutMs,
                        unsigned retries, int tag);
    // A request put at a chosen place in the transmit queue (the end is SendPacketData's), sent when its turn comes.
    bool QueueAt(TTxQueItem item, std::size_t at);
    // A request's reply time-out beyond its line time, and its further attempts after a reply loss.
    static constexpr unsigned kReplyTimeOutMs = 250, kReplyRetries = 11;
    bool SendShortCommand(int requestClass, int code, std::uint8_t argument, unsigned timeOutMs, unsigned retries,
                          const TQueueSlot& slot = {});
    bool SendControlCommand(int command, std::uint8_t argument, unsigned timeOutMs = kReplyTimeOutMs,
                            unsigned retries = kReplyRetries);
    bool SendObdModuleShortCommand(int code, unsigned timeOutMs, unsigned retries);
    bool ReadPage(int area, int page);
    bool WriteBlock(int requestClass, int code, unsigned offset, unsigned length, unsigned pageSize,
                    unsigned areaSize, const void* data);
    bool WriteArea(int area, const std::uint8_t* image, unsigned offset, unsigned length, unsigned pageSize,
                   unsigned areaSize);
    bool WriteCurvePage(int page);
    bool WriteMap(int area, unsigned chunk, unsigned windowOffset, unsigned windowLength, const std::uint8_t* image,
                  unsigned imageLength, unsigned imageRowWidth);
    bool SendIdentify(int device, bool talkFirst, unsigned extraTimeOutMs, unsigned retries);
    bool SetAccessLock(bool store, const std::uint8_t* code);
    // Places a format-2 item into the queue (item and packet null on failure);
    // true when a gap frame went in front of it.
    bool BuildDevicePacket(TTxQueItem*& item, std::uint8_t*& packet, int command, int device, unsigned packetSize);
    // Where the format-2 packet starts in such an item: behind its gap frame when it has one.
    static unsigned DevicePacketStart(const TTxQueItem& item);
    bool SendDevicePacket(TTxQueItem* item, std::uint8_t* packet, unsigned extraTimeOutMs, bool talkAfter,
                          bool awaitReply);
    bool SendDeviceCommand(int device, int command, const void* data, unsigned length, unsigned extraTimeOutMs,
                           unsigned retries, bool awaitReply);
    bool SendDeviceCommandShort(int device, int command, unsigned extraTimeOutMs, unsigned retries, bool awaitReply);
    void ClearTxQueue();
    bool IsReadQueued() const;
    bool IsAreaReadInFlight(int area) const;
    // The talk request (class 1, message 241, no data) as one item.
    static bool IsTalkRequest(const TTxQueItem& item);
    // The link's clock, 100-ns units, as the transport stamps its items.
    static std::uint64_t SystemTime();

    // --- Command wrappers the session and the dispatcher use (Commands.cpp) ---
    bool BeepCalibrationFault() { return SendControlCommand(17, 2); }
    // The model's own channel mask (ChannelMask.cpp).
    bool SendChannelMask(std::uint8_t mask) { return QueueChannelMask(mask, false); }
    bool ErasePetrolMap() { return SendControlCommand(6, 0); }
    bool EraseGasMap() { return SendControlCommand(7, 0); }
    bool ReadErrorBlock() { return SendCommand(0, 2, nullptr, 0, 250, 11, 0); }
    bool ReadHistory() { return ReadPage(5, 0); }
    bool ReadArea9Page(int page);
    bool ReadRefuelRegister();
    bool ReadCorrectionMap1() { return ReadPage(10, 0); }
    bool ReadCorrectionMap2() { return ReadPage(4, 0); }
    bool ReadMultiplierTable() { return ReadPage(11, 0); }
    bool ReadPetrolMap() { return ReadPage(12, 0); }
    bool ReadGasMap() { return ReadPage(13, 0); }
    bool ControllerSilent();
    bool ControllerTalk();
    void SetAutoRead(bool on);
    bool AutoRead() const { return autoRead_ != 0; }
    bool HasSecondBank() { return (GetSetting(118).value & 0x40) != 0; }
    bool IsNotModel41() const { return ModelType() != 41; }
    bool IsNotModel41Or42() const { return ModelType() != 41 && ModelType() != 42; }

    // --- Command wrappers, capability checks and text helpers (CommandWrappers.cpp) ---
    // Controller commands (class 4), 11 retries and 250 ms unless said otherwise
    // (the calibration's own are with the calibration).
    bool SetInjectorChannel(int channel, bool on);
    bool FactorySettings() { return SendControlCommand(3, 0); }
    // Stops the poll, empties the queue, resets (no retry, 500 ms) and asks
    // for the identification; false when either was not queued. No write
    // reaches the controller until it has answered that identification.
    bool ResetController();
    bool ClearErrors() { return SendControlCommand(9, 0); }
    bool EraseRpmCorrection() { return SendControlCommand(16, 100); }
    bool BeeperTest() { return SendControlCommand(17, 2); }
    bool EraseChangeHistory() { return SendControlCommand(18, std::uint8_t(session_)); }
    bool TightnessTest() { return SendControlCommand(20, 0); }
    // With the engine running shows the text in a warning box and sends nothing.
    bool TightnessTestPrompt(const std::string& text);
    bool ForcePetrol() { return SendControlCommand(24, 0); }
    bool ForceGas() { return SendControlCommand(24, 1); }
    // Build below 54: ceNeedsNewerFirmware; not on gas while setting 113 bit 1
    // asks for gas: ceSwitchTestNeedsGas; otherwise command 25.
    bool SwitchTest();
    void EraseMultiplier() {}
    // Writes of the images, only while the link carries them (CanWrite; the maps' own are with the settings
    // files); refused, a copy changes no image. Map 1, and with injectors on a second bank map 2 as its copy.
    bool WriteCorrectionMaps(unsigned offset, unsigned length);
    bool CopyCorrectionMap1To2();
    bool CopyCorrectionMap2To1();
    bool WriteCurveTable(int page) { return WriteCurvePage(page); }
    // Setting helpers: store the value and write its byte.
    bool SetInjectorSwitchedOff(int injector, bool on) {
        if (!CanWrite(model::TWriter::InjectorSettings)) return false;
        const TWriting writing = Writing(model::TWriter::InjectorSettings);
        return WriteSettingBit(179, injector, on);
    }
    bool SetInjectorBank(int injector, int bank);
    bool SetPressureOption(bool on, int bit);
    bool SetPressureCorrection5Bar(bool on) { return SetPressureOption(on, 2); }
    bool SetPressureTable(bool on) { return SetPressureOption(on, 1); }
    // The counter shown, the OBD source's: the other device keeps its own count.
    bool ResetObdEraseCounter();
    bool SetInspection(bool on, int due);
    // To the controller's own OBD or to the OBD module, by the OBD source.
    bool WriteRawSetting(int id, std::uint8_t value);
    // Model options.
    void SetLogLiveTransmission(bool on) { logOptions_.traffic = on ? logOptions_.traffic | 1 : logOptions_.traffic & ~1u; }
    void SetLogRxSpeed(bool on) { logOptions_.traffic = on ? logOptions_.traffic | 2 : logOptions_.traffic & ~2u; }
    void SetLogObdLive(bool on) { logOptions_.liveObd = on ? 1 : 0; }
    void SetLogOnWireEcho(bool on) { logOptions_.echo = on ? 1 : 0; }
    void SetLogWorkState(bool on) { logOptions_.workState = on ? 1 : 0; }
    // Chart options the administration window adds to the controller's own
    // (bit 3: the idle multiplier slider); the map chart ORs them in.
    void SetChartOptionOverride(std::uint8_t bits) { chartOptionOverride_ = bits; }
    std::uint8_t ChartOptionOverride() const { return chartOptionOverride_; }
    void SetGasLevelRequest(bool on) { SetLiveRequestBit(6, on); }
    void SetCalibrationDataRequest(bool on) { SetLiveRequestBit(5, on); }
    void InitLiveRequestCode() { liveRequestCode_ = std::uint8_t((liveRequestCode_ & 0xF0) | 10); }
    void ShowSoftwareIdentity();
    // Accessors.
    std::int32_t GetLinkStatus() const { return transmission_.linkStatus; }
    std::int32_t GetWorkMode() const { return transmission_.workMode; }
    std::int32_t GetIgnitionState() const { return transmission_.ignition; }
    std::int32_t GetIdentificationWord() const { return images_->identification[68]; }
    // Capability checks: they read the identification, the settings or the
    // OBD handling and send nothing.
    bool HasRailPressureEmulator() const { return controllerInfo_.variant & 1; }
    bool HasFreezeFrames() { return SettingBit(119, 6); }
    bool HasInjectorSwitchOff() { return SettingBit(118, 0); }
    bool IsPressureCorrection5Bar() { return SettingBit(31, 2); }
    bool IsPressureTable() { return SettingBit(31, 1); }
    bool IsChannelEnabled(int channel) const {
        return channel >= 0 && channel < 32 && (transmission_.channelMask >> channel & 1);
    }
    bool IsInjectorSwitchedOff(int injector) { return SettingBit(179, injector); }
    bool HasInjectorChannel(int index) const { return index >= 0 && index < ChannelCount(); }
    int InjectorBank(int injector) { return SettingBit(191, injector) ? 2 : 1; }
    bool HasBank2Injector() { return (GetSetting(191).value & 0xFF) != 0; }
    bool IsModelRange12To19() const { return ModelType() >= 12 && ModelType() <= 19; }
    bool IsNotModel41Wrap() const { return IsNotModel41(); }
    bool IsNotModel41Or42Wrap() const { return IsNotModel41Or42(); }
    bool SupportsAccessLock() const { return ModelType() > 41 && FirmwareBuild() >= 90; }
    bool HasModel42Option() { return ModelType() == 42 && FirmwareBuild() >= 60 && GetSetting(243).value == 0; }
    bool IsModel42Option() { return ModelType() != 41 && !HasModel42Option(); }
    // The switch type: setting 112 as the table or the controller gives it.
    int SwitchType() const;
    bool HasDigitalSwitchPanel() const { return SwitchType() > 2; }
    bool HasClassicSwitchPanel() const { return SwitchType() <= 2; }
    // "d.dd.dd" of the last five hexadecimal digits (0x20814 gives "2.08.14").
    static std::string FormatVersionTextOf(std::uint32_t number);
    static std::string FormatVersionText() { return FormatVersionTextOf(0x20814); }

    // --- Firmware image transfer (FirmwareTransfer.cpp) ---
    // The window the main window's progress bars read.
    const TImageTransfer& GetImageTransfer() const { return imageTransfer_; }
    // Checks a controller image against the connected controller (program
    // size, flash pages, target word, check value) and sets the transfer up;
    // ResetController then brings the controller into its bootloader.
    bool PrepareControllerImageTransfer(std::vector<std::uint8_t> image);
    // Checks an OBD-module image against the module's information and sets
    // the transfer up; ObdModuleBootOn then starts it.
    bool PrepareObdModuleImageTransfer(std::vector<std::uint8_t> image);
    // The switch panel's transfer (device 4): checked and started at once.
    bool StartImageTransfer(std::vector<std::uint8_t> image, int device);
    // Ends or aborts the transfer; one cut short raises its device's done event.
    void EndImageTransfer();
    // Sends the controller back to its application after an upload.
    void RestartAfterUpload();
    // A format-1 reply that moves the transfer on; true when its handling ends here.
    bool ContinueImageTransfer(const std::uint8_t* packet, unsigned size);
    // The final loss of a request awaiting this reply ends the transfer.
    void OnImageTransferReplyLoss(const TIxenPacketsMsg& awaited);

    // --- Switch panel (SwitchPanel.cpp) ---
    // The largest number of bytes one settings write carries (distinct from a length).
    struct SwitchPanelChunk {
        unsigned bytes;
    };
    const std::uint8_t* GetSwitchPanelInfo() const { return switchPanelInfo_; }  // 55 bytes
    const std::uint8_t* GetSwitchPanelFirmwareId() const { return switchPanelFirmwareId_; }  // 43 bytes
    std::uint32_t SwitchPanelBlockSize() const;   // loader block size, information bytes 49-50
    std::uint32_t SwitchPanelBlockCount() const;  // loader block count, information bytes 51-52
    void ClearSwitchPanelInfo();
    bool ReadSwitchPanelInfo();
    bool SwitchPanelReadBlock(bool withOffset);
    bool SwitchPanelReadSettings();
    // Writes length bytes from the panel offset in packets of at most chunk
    // bytes; only with a digital panel. The model's copy is not changed.
    bool SwitchPanelWrite(unsigned offset, const std::uint8_t* data, unsigned length, SwitchPanelChunk chunk);
    bool SwitchPanelWriteAt(unsigned offset, const std::uint8_t* data, unsigned length);
    bool SwitchPanelSetBrightness(std::uint8_t value);
    bool SwitchPanelSetVolume(std::uint8_t value);
    bool SwitchPanelSetIntro(bool on);
    // The settings writes above can reach the panel now: the link carries them and the panel is a digital one.
    bool CanWriteSwitchPanel() const;
    bool SwitchPanelWriteSettings();
    // The one way the pages change the RGB block: the bytes go into the
    // model's copy first, then to the panel in one packet (when it is digital).
    bool SwitchPanelUpdateSettings(unsigned offset, const std::uint8_t* data, unsigned length);
    bool SwitchPanelTest();
    bool SwitchPanelSoundTest(std::uint8_t sound);
    // mode 0, 1, 2 select the mode byte 0x01, 0x04, 0x80; number goes in the low four bits.
    bool SwitchPanelLedTest(std::uint8_t colour, int mode, int number);
    // Stores a settings block: kind 0 classic, 1 RGB, -1 as the information says; false, nothing stored, for a
    // block shorter than its kind's.
    bool OnSwitchPanelBlock(const std::uint8_t* data, unsigned length, int kind);
    void DispatchSwitchPanelReply(const std::uint8_t* packet, unsigned size, bool& canTransmit);

    // --- Session, link events and the poll (Session.cpp) ---
    void Connect();
    void Disconnect();
    void CloseLink();
    void RestartConnectProcedure(bool resetCounters, bool clearQueue);
    void NewSession();
    void OnPollTimer();
    bool PollStep();
    // The poll timer's phase: 0 stopped, 1 connecting, 2 identification evaluated, 3 polling.
    int PollTimerTag() const { return pollTag_; }
    bool PollTimerEnabled() const { return pollTimer_ != 0; }
    std::int32_t SessionByte() const { return session_; }
    std::uint8_t LiveRequestCode() const { return liveRequestCode_; }
    void SetLiveRequestCode(std::uint8_t code) { liveRequestCode_ = code; }
    bool IsSilent() const { return silent_ != 0; }
    void SetFileView(bool on) { fileView_ = on ? 1 : 0; }
    bool FileView() const { return fileView_ != 0; }
    std::int32_t SelectedDevice() const { return selectedDevice_; }
    void SelectTargetDevice(std::int32_t device);
    bool Presence(int flag) const { return flag >= 0 && flag < 7 && presence_[flag] != 0; }
    std::int32_t GetInspectionDue() { return GetSetting(121).value + 256 * GetSetting(122).value; }
    void MapSetting9Item(int position, int& value) const;
    void Setting15ItemFilter(int value, int& result) const;
    void Setting20ItemFilter(int value, int& result) const;

    // The transport's events, bound to the model by the owner. Types are
    // the transport's, narrowed to what the model reads.
    void OnConnectionOpening(const std::string& portName, std::uint32_t result);
    void OnConnectionOpen(const std::string& portName, std::uint32_t result);
    void OnConnectionModemLost(std::uint32_t result);
    void OnConnectionClosed(const std::string& portName, std::uint32_t result, std::uint32_t reason);
    void OnConnectionError(std::uint32_t errors, const std::string& errorNames);
    void OnConnectionTransmit(const TTxQueItem& item, const char* reasonName);
    void OnConnectionRxSpeed(std::uint32_t speed, std::uint64_t time);
    void OnConnectionPacketLoss(const void* bytes, unsigned count, std::uint32_t errors,
                                const std::string& errorNames);
    // portClosed: the item goes no more, whatever retries it had left.
    void OnConnectionReplyLoss(TTxQueItem& item, const char* reasonName, bool portClosed = false);
    void OnConnectionTxDropped(const TTxQueItem& item, const char* reasonName);

    // --- Reply dispatcher (Dispatcher.cpp) ---
    void OnConnectionPacketReceived(const void* buffer, std::size_t bufferSize, std::size_t packetLength,
                                    TIxenPacketType packetType, std::uint32_t commErrors,
                                    const TIxenPacketState& state, const IxenPacketReplyMsg_t_& expectedReply,
                                    bool& canTransmit);
    void DispatchReply(std::uint8_t* packet, unsigned size);
    bool ShouldLogReceived(TIxenPacketType format, const std::uint8_t* packet, unsigned size) const;
    std::int32_t SlaveReplyCredit() const { return slaveCredit_; }
    std::int32_t ObdModuleReplyCredit() const { return obdCredit_; }

    // --- Identification (Identification.cpp) ---
    TInformacjeSterownik DecodeIdentification(const std::uint8_t* block);
    void EvaluateIdentification();
    std::int32_t SwitchPanelWriteLimit() const { return switchWriteLimit_; }
    std::int32_t SwitchPanelReadLimit() const { return switchReadLimit_; }

    // --- Settings definitions and units ---
    void DefineSetting(int id, int defaultValue, int flags, int minimum, int maximum, int unit, double scale,
                       int offset, const char* format, int kind);
    // Ids outside the table give a spare record that nothing else reads.
    TNastawa& GetSetting(int id);
    void DefineUnit(int id);
    TJednostkaMiary GetUnit(int id) const;
    void SetUnitName(int id, const std::string& name);
    void ApplyUnitNames();
    void SetUnitSystem(int system);
    // The area-6 entry of an id below 256: {default, flags, minimum, maximum}.
    std::uint8_t TableByte(int id, int field) const;
    // The settings table's pages (area 6) the controller identified declares, page 0 among them.
    static constexpr int kSettingsTablePages = 4;
    static constexpr unsigned kSettingsTablePage = 256;
    int DeclaredSettingsPages() const;
    // Default, flags, minimum and maximum of settings 0 to 255 from the area-6 image
    // (SettingsTable.cpp); every arrival of the setting values runs it first.
    void ApplySettingsTable();

    // --- Live parameters ---
    void DefineLiveParameter(int id, int group, int available, int shown, int unit, const char* format,
                             int unitSuffix, double scale, int offset);
    TParametrBiezacy& GetLiveParameter(int id);
    double GetParameterValue(int id);
    int CountVisibleParameters() const;
    void SetInjectionTimeChannels(int channels);
    void ApplyParameterAvailability();
    void ApplyInjectionTimeScales();
    void SetLambdaDisplayMode(bool on, int mode);
    void BuildParameterMenu(model::ParameterMenu& menu);
    void OnParameterMenuClick(int tag);

    // --- Setting values and availability ---
    // The user's change of one setting; a value outside the setting's minimum and
    // maximum (the controller's table once read), or one the link cannot carry to its
    // device now (CanWriteSetting), is refused: nothing changes or is sent, and false.
    bool SetSettingValue(int id, int value);
    // Sends nothing: the value shown and the byte of the device it is shown from (ModuleShowsSetting).
    void StoreSettingValue(int id, int value);
    bool WriteSetting(int id, int value);
    // Settings 0-255 written as they are; writer: the change they belong to (the map chart's curve points are its
    // tables').
    bool WriteSettings(int firstId, int count, model::TWriter writer = model::TWriter::Setting);
    bool ReadSettingValues();
    bool WriteObdModuleSettings(int firstId, int count);
    void RecomputeSettings(bool reset);
    // The gas level sensor's type (15) with its preset thresholds (16-19), stored and written, and the
    // spinners set up; -1 sets them up from the stored type. False when a type given was refused.
    bool SetupSpinner(int sensorType);
    static bool GasLevelPreset(std::uint8_t thresholds[4], int type, int row);

    // --- Capability checks used by the rules ---
    std::int32_t ModelType() const { return controllerInfo_.modelType; }
    std::int32_t FirmwareBuild() const { return controllerInfo_.firmwareBuild; }
    std::int32_t ChannelCount() const { return controllerInfo_.channels; }
    bool HasRailPressure() const;
    bool HasControllerTemperature() const;
    bool IsModel41Or42() const { return ModelType() == 41 || ModelType() == 42; }
    double PetrolTimeScale() const { return images_->identification[82] * 0.001; }
    double GasTimeScale() const { return images_->identification[83] * 0.001; }

    // --- Records ---
    void BuildFreezeFrames();
    const std::vector<TRamkaZamrozona>& GetFreezeFrames() const { return freezeFrames_; }
    bool ReadFreezeFrames();
    static void ParseVehicleInfo(TInformacjeSamochod& record, const std::uint8_t* block);
    bool WriteVehicleInfo(const TInformacjeSamochod& record);
    TInformacjeSamochod& GetVehicleInfo() { return vehicleInfo_; }
    void ParseHistory();
    bool AddHistoryRecord(int kind);
    bool WriteHistoryRecord(const std::uint8_t* slotBytes, int slot);
    const std::vector<TRekordZmiana>& GetChangeHistory() const { return history_; }
    void ParseErrorBlock();
    void AddControllerError(const TBladSterownika& error);
    const std::vector<TBladSterownika>& GetCurrentErrors() const { return currentErrors_; }
    const std::vector<TBladSterownika>& GetStoredErrors() const { return storedErrors_; }

    // --- Live data ---
    // The dispatcher's order for a live frame whose session byte matched:
    // StoreLiveFrame, ProcessLiveFrame (LiveRecord(), size), then
    // StampLiveRecord before the record goes out with ceLiveFrame.
    // Copies min(size, 512) bytes of a received frame into the live record and
    // clears the rest of it.
    void StoreLiveFrame(const std::uint8_t* packet, std::size_t size);
    std::uint8_t* LiveRecord() { return images_->liveFrame; }
    // Decodes a live frame; reads only the first min(length, 512) bytes.
    void ProcessLiveFrame(const std::uint8_t* record, std::size_t length);
    // Writes the state-32 flag, the header marks and the OBD bytes over the record.
    void StampLiveRecord();
    static std::vector<TZdarzenia> WorkStateReasons(int code, int data);
    static void AppendWorkStateReasons(std::vector<TZdarzenia>& reasons, int code, int data);
    // One hex line of bytes first .. first + count - 1 (those present) to the log.
    void LogPacketHex(const std::uint8_t* bytes, std::size_t size, std::size_t first, std::size_t count,
                      std::uint32_t colour);
    // Gas pressure shown absolute (plus MAP) instead of relative.
    void SetAbsolutePressure(bool on) { absolutePressure_ = on ? 1 : 0; }
    bool IsAbsolutePressure() const { return absolutePressure_ != 0; }
    bool IsState32() const { return state32_ != 0; }
    // Set by map rows of the OBD maps (bit 0 bank 1, bit 1 bank 2); the map chart clears them.
    std::uint8_t& PetrolObdMapChanged() { return obdMapChanged_[0]; }
    std::uint8_t& GasObdMapChanged() { return obdMapChanged_[1]; }
    // Which identification number is the live record's position N.
    static constexpr int kLiveRecordPositionNumber = 15;
    // --- Automatic calibration (Calibration*.cpp); main thread only ---
    // Runs on the following live frames; the options are the start dialog's boxes.
    void StartCalibration(bool settingsTest, bool connectionTest, bool allInjectorsAtOnce, bool withoutPressureCheck);
    // Takes the controller out of calibration mode with every gas channel on and
    // re-reads settings and multipliers; nothing when no calibration runs.
    void StopCalibration();
    // The installer accepts an out-of-range value: 0 speed, 1 MAP, 2 reducer temperature.
    void SetCalibrationAnswer(int kind);
    bool KalibracjaAktywna() const { return calibrationActive_ != 0; }
    // The 1-based cylinder that faults 11 and 12 name (0 when none).
    std::int32_t CalibrationFaultCylinder() const { return calibration_.faultCylinder; }
    // The measurements; failingInjectors lists the gas injectors of fault 13.
    const TKalibracjaWyniki& GetCalibrationResults() const { return calibrationResults_; }
    // One step of the machine, at the end of every live frame, with the frame's
    // calibration mode (0 without a calibration block).
    void RunCalibrationStep(std::int32_t mode);
    // Asks the next frame to restart the calibration averages.
    void ResetCalibrationAverages() { calibration_.resetAverages = 1; }
    // Calibration-side command wrappers (class 4).
    bool SendCalibrationMode(std::uint8_t mode) { return SendControlCommand(11, mode); }
    bool BeepCalibrationStart() { return SendControlCommand(17, 1); }
    // The change-over request, as the switch panel's button sends it.
    bool SwitchToPetrol() { return SendControlCommand(1, 0); }
    // The change-over request of the installer: only live and never during a calibration.
    bool RequestSwitchToPetrol();
    // Fills the multiplier table (image and controller) and settings 65 and 95 with one value; live only.
    bool SetMultiplierTable(std::uint8_t value);

    // --- OBD: PIDs, requests and trouble codes (ObdPids.cpp, ObdRequests.cpp, ObdTroubleCodes.cpp),
    // live OBD values and the scanner ring (ObdLive.cpp), the OBD module and the advanced
    // settings (ObdModule.cpp), capability checks (ObdCapabilities.cpp) ---
    static constexpr std::size_t kObdScannerRecordSize = 128;
    void DefinePid(int pid, int byteCount, double scale, int unit, const char* format, int decoder);
    // Index in the PID table, or -1.
    int FindPid(int pid) const;
    // Copies the PID's record; for a PID not in the table only the supported
    // flag, values 1 and 2, both texts and the three flag bytes of out are cleared.
    void GetPid(int pid, TPidObd& out) const;
    const std::vector<TPidObd>& GetPids() const { return pids_; }
    void StorePidValues(int pid, std::uint8_t raw, double value1, double value2, double value3, double value4);
    // Requests to the OBD source (class 5 the controller, 6 the module); false
    // and nothing sent without a single OBD source.
    bool ObdReadPidList();
    bool ObdReadPidSelection();
    bool ObdReadStoredErrors();
    bool ObdReadCurrentErrors();
    bool ObdClearErrors();
    // bytes: the count of PIDs of the first list, then the PIDs of both lists.
    bool ObdSelectPids(const std::vector<std::uint8_t>& bytes);
    // count 16-bit words, little-endian as received, up to the first 0.
    void ParseObdErrors(int kind, const std::uint8_t* words, unsigned count);
    const std::vector<TBladObd>& GetObdErrors() const { return obdErrors_; }
    void LoadTroubleCodeTexts(int language);
    // The description of a code, or the table's "unknown code" text; the table never grows.
    std::string TroubleCodeText(const std::string& code) const;
    std::size_t TroubleCodeTextCount() const { return troubleCodeTexts_.size(); }
    // The auto-erase list, to the OBD source; false, with nothing stored or sent, when refused.
    bool SaveObdErrorList(bool& eraseAll, bool ignoreMarker, const std::vector<std::string>& codes);
    bool ClearObdErrorList();
    bool ReadObdMaps();
    bool EraseObdPetrolMaps() { return SendControlCommand(22, 0); }
    bool EraseObdGasMaps() { return SendControlCommand(23, 0); }
    bool HasObdFuelTrims() { return (GetSetting(118).value & 0x20) != 0; }
    bool HasObdExtension() const;
    int ObdErrorSlots() const;
    bool IsObdLinkUp() const { return transmission_.obdLinkState == 12 || transmission_.obdLinkState == 13; }
    // An OBD block from its length byte; length = the bytes after it that were received.
    void DecodeObdLiveFrame(const std::uint8_t* block, std::size_t length);
    void FillObdRecordStamp(model::LiveRecordStamp& stamp) const;
    void MarkObdPending() { obdPending_ = 1; }
    bool IsObdPending() const { return obdPending_ != 0; }
    bool IsControllerAnnounced() const { return controllerAnnounced_ != 0; }
    std::int32_t ObdErrorNumber() const { return obdErrorNumber_; }
    std::int32_t ObdValuesFlag() const { return obdValuesFlag_; }
    std::int32_t ObdModeValue() const { return obdModeValue_; }
    std::int32_t ObdErrorBits() const { return obdErrorBits_; }
    void AppendObdScannerRecord(const std::uint8_t* bytes, std::size_t length);
    std::uint32_t ObdScannerIndex() const { return obdScannerIndex_; }
    // The OBD module.
    bool ObdModuleBootOn();
    bool ObdModuleBootOff();
    bool RequestObdModuleInfo();
    const TInformacjeModuluOBD& GetObdModuleInfo() const { return obdModuleInfo_; }
    bool HasObdModuleInfo() const { return obdModuleInfoReceived_ != 0; }
    // Decodes the module's 64-byte information image (received or loaded from a file).
    void FormatObdModuleInfo();
    // The number the module's capabilities are judged by (its minor version).
    std::int32_t ObdModuleVersion() const { return obdModuleInfo_.versionMinor; }
    bool IsObdModuleLoaderBusy() const { return obdModuleInfo_.loaderBusy != 0; }
    // A read of the module went unanswered past its retries beside a live controller (ceObdModuleUnanswered): it
    // reaches no write until its settings are read again (asked once it answers again) or a new link finds it.
    bool IsObdModuleUnanswered() const { return obdModuleUnanswered_; }
    bool ObdRefresh();
    bool SendObdModuleCommand(int code);
    bool ReadObdModuleSettings();
    // Settings 200-203 read in the layout of the OBD protocol (setting 192).
    std::uint32_t GetEcuAddress();
    std::string EcuAddressText();
    // The form of the addresses the OBD protocol's layout holds ("18DAxxF1").
    std::string EcuAddressForm();
    static TZaawansowaneOBDWartosci FormatAdvancedObd(const std::string& addressText, const std::string (&valueTexts)[4]);
    // False, with nothing written, when the address text was unreadable or the OBD protocol's layout cannot
    // hold the address: the address stored is always the one given, for the controller and the OBD module alike.
    // Nothing is written either while the source's settings are awaited, nor when the link cannot carry a
    // write to the OBD source (none, or both before the choice, included).
    bool WriteAdvancedObdA(const TZaawansowaneOBDWartosci& record);
    // False, with nothing written, when any of the four user values' texts was unreadable, while the source's
    // settings are awaited, or when the link cannot carry a write to the OBD source.
    bool WriteAdvancedObdB(const TZaawansowaneOBDWartosci& record);
    // 0 when thresholds 16 to 19 run the way the level-sensor preset does, 1 when they
    // must increase, 2 when they must decrease; the second form judges them with one
    // threshold (setting 16 to 19) at another value.
    int CheckGasLevelOrder();
    int CheckGasLevelOrder(int settingId, int value);

    // --- Settings and oscilloscope files (SettingsFile*.cpp, SettingsUpload.cpp, MapWrites.cpp) ---
    // Results arrive as notifications. A failed load changes no image.
    void SaveArchive(TArchiveKind kind, const std::string& fileName);
    void LoadArchive(TArchiveKind kind, const std::string& fileName, bool upload);
    void SaveFileDialog(TArchiveKind kind, const std::string& pattern, const std::string& folder,
                        const std::string& filter);
    void OpenFileDialog(bool scope, const std::string& pattern, const std::string& folder, const std::string& filter);
    void SaveSettingsFile();
    // Copies at most the oscilloscope buffer's size of data first.
    void SaveScopeFile(const std::uint8_t* data, std::size_t length);
    // The recording of a problem report, saved without a dialog: a saved file
    // raises ceReportArchiveSaved with its name kept; a failed one leaves the
    // report flag clear.
    void SaveReportRecording(const std::uint8_t* data, std::size_t length, const std::string& fileName);
    void OpenSettingsFile();
    void OpenScopeFile();
    void QuickLoadSettings();
    void SetDialogTexts(const TUstawienieDialogow& texts);
    void SetInitialFolders(const TSciezkiZapisu& folders);
    void SetTransferFormItems(const std::vector<std::string>& items);
    // The archive password: the program's option when set, else the built-in one.
    std::string ArchivePassword() const;
    void SetArchivePassword(const std::string& password) { archive_.password = password; }
    model::ArchiveFiles& ArchiveState() { return archive_; }
    const model::ArchiveFiles& ArchiveState() const { return archive_; }
    const std::string& GetLoadedFileName() const { return archive_.lastArchiveName; }
    bool IsUploadRunning() const { return uploadRunning_ != 0; }
    // One acknowledged write of the given memory area; counts only the upload's own writes.
    void CountUploadStep(int area);
    void FinishSettingsUpload();
    std::uint32_t GetUploadStepCount() const { return archive_.uploadStepCount; }
    std::uint32_t GetUploadStepsDone() const { return archive_.uploadStepsDone; }
    bool HasObdMaps() { return (GetSetting(118).value & 0x10) != 0; }
    bool WritePetrolMap();
    bool WriteGasMap();
    bool WriteObdPetrolMap1();
    bool WriteObdGasMap1();
    bool WriteObdPetrolMap2();
    bool WriteObdGasMap2();
    bool WriteCorrectionMap1(unsigned offset, unsigned length);
    bool WriteCorrectionMap2(unsigned offset, unsigned length);
    bool WriteMultiplierTable();
    bool WriteCurvePage0() { return WriteCurvePage(0); }
    bool WriteCurvePage1() { return WriteCurvePage(1); }
    bool WriteCurvePage2() { return WriteCurvePage(2); }

    // The PC identity written into the change history (set by the main window).
    void SetMachineIdentity(const std::string& identity) { machineIdentity_ = identity; }
    const std::string& MachineIdentity() const { return machineIdentity_; }
    // The byte that identifies this build of the PC software (0 without a logo).
    std::uint8_t SoftwareIdentity() const;

private:
    // Queues a gas-injector channel mask, the installer's (the injector boxes) or the model's own, and keeps the
    // mask the boxes show the one the controller is sent last (ChannelMask.cpp).
    bool QueueChannelMask(std::uint8_t mask, bool installers);
    // The format-1 frame answers the request on the line (its first answer: a request the link sent again
    // may be answered twice, and the second comes when the request has left the line).
    bool AnswersRequestOnTheLine(const std::uint8_t* frame, unsigned size) const;
    void RegisterUnits();
    void RegisterSettings();
    void RegisterLiveParameters();
    void FillArchiveLayout();
    int NextHistorySlot() const;

    // Live-frame decoding, one block each; each returns where the next block starts.
    void DecodeWorkState(const model::ReceivedBytes& frame);
    void RaiseWorkStateEvents();
    std::size_t DecodeSensorBlock(const model::ReceivedBytes& frame, std::size_t pos);
    void ApplyLevelIndicator(std::uint8_t levelByte);
    std::size_t DecodeInjectionTimes(const model::ReceivedBytes& frame, std::size_t pos);
    std::size_t DecodeObdBlock(const model::ReceivedBytes& frame, std::size_t pos);
    std::size_t DecodeMapRowBlock(const model::ReceivedBytes& frame, std::size_t pos);
    void DecodeCalibrationBlock(const model::ReceivedBytes& frame, std::size_t pos);

    std::unique_ptr<Images> images_;
    // The settings table as the program's definitions fill it (DefineSetting), before any controller's.
    std::array<std::uint8_t, kSettingsTablePages * kSettingsTablePage> definedSettingsTable_{};

    std::vector<TNastawa> settings_;
    std::vector<TJednostkaMiary> units_;
    std::vector<TParametrBiezacy> parameters_;
    TNastawa spareSetting_;
    TParametrBiezacy spareParameter_;

    std::vector<TRamkaZamrozona> freezeFrames_;
    TInformacjeSamochod vehicleInfo_;
    std::vector<TRekordZmiana> history_;
    std::vector<TBladSterownika> currentErrors_;
    std::vector<TBladSterownika> storedErrors_;

    TTransmisjaBiezaca transmission_;
    TInformacjeSterownik controllerInfo_;
    TObslugaOBD obd_;
    TSwitchPanelLayout switchLayouts_[2];

    TControllerEventHandler eventHandler_;
    TControllerLogHandler logHandler_;
    TParameterMenuHandler parameterMenuHandler_;
    model::Services services_;
    model::GasLevelSpinners* gasLevelSpinners_ = nullptr;

    TLinkStage linkStage_ = lsIdle;
    std::uint8_t obdOnly_ = 0;
    // What the link could carry when it was last told (ceWriteReachChanged), one bit a predicate, and the images
    // read on this link that a control greys on above them.
    std::uint32_t writeReach_ = 0;
    model::ImageReads imageReads_;
    // A read of (area, page) or of the PID selection answered whole, or lost: its image's state, and the news.
    void NotePageAnswered(int area, int page);
    void NoteReadLost(const IxenPacketMsg1_t_& awaited);
    bool LinkOpen() const;
    bool Reaches(model::TWriteDevice device) const;
    void NoteWriteReach();
    std::int32_t targetDevice_ = 1;
    std::uint8_t ignitionWire_ = 0;
    std::int32_t unitSystem_ = 0;
    std::string machineIdentity_;

    // Firmware transfer and switch panel steps.
    bool OnLoaderIdentification(const std::uint8_t* packet, unsigned size);
    void OnLoaderBlockAck(const std::uint8_t* packet, unsigned size, bool obd);
    bool SendImageBlock(bool obd, std::uint32_t at, std::uint32_t n);
    std::uint32_t SwitchPanelLoaderBlock() const;
    bool OnSwitchLoaderReply(int message, const std::uint8_t* packet, unsigned size);
    void OnSwitchPanelSettingsReply(const std::uint8_t* packet, unsigned size);
    unsigned LineTime(unsigned bytes) const;
    TImageTransfer imageTransfer_;
    std::uint8_t switchPanelInfo_[55] = {};
    std::uint8_t switchPanelFirmwareId_[43] = {};
    std::vector<std::uint8_t> switchBlockBuffer_;
    // The panel the settings block was read from (its kind and serial): another panel's information leaves the
    // block unread.
    std::string switchBlockPanel_;
    // The serial the last information answer named: the information is cleared while it is read anew, and a block
    // answered meanwhile is still that panel's.
    std::string switchInfoSerial_;

    // One byte of the controller's image (area 8) or of the module's settings image: each holds only its own
    // device's bytes. The value shown follows the byte of the device it is shown from: the OBD source's for the
    // OBD settings (192-239), the controller's for every other.
    void StoreControllerSetting(int id, int value);
    void StoreModuleSetting(int id, int value);
    bool ModuleShowsSetting(int id) const;

    // Command wrappers' steps.
    bool WriteSettingBit(int id, int bit, bool on);
    bool SettingBit(int id, int bit) { return bit >= 0 && bit < 31 && (GetSetting(id).value >> bit & 1); }
    void SetLiveRequestBit(int bit, bool on);

    // Session state.
    void RestoreUndeclaredSettingsPages();
    void OnIdentificationReply(const std::uint8_t* packet, unsigned size, bool slave);
    // An answer too short to use counts as lost (see Dispatcher.cpp).
    void RejectReply();
    void OnSettingValues(const std::uint8_t* data, unsigned n);
    void OnLiveFrame(const std::uint8_t* packet, unsigned size);
    void DispatchPageRead(int area, int page, const std::uint8_t* data, unsigned n);
    void DispatchWriteAck(int area, int low, const std::uint8_t* packet, unsigned size);
    void DispatchCommandAck(int command);
    void DispatchObdReply(int requestClass, const std::uint8_t* packet, unsigned size);
    void UnpackMap(std::uint8_t* image, const std::uint8_t* data, unsigned n, std::uint8_t fill);
    // The multiplier table as the model starts with it: its first page neutral, the rest as a new controller's.
    void ResetMultiplierTable();
    void RepeatSwitchPanelRequest(const TTxQueItem& item);
    // The final loss of a switch panel settings write (false for any other request): told at once, the panel
    // read again.
    bool OnSwitchPanelWriteLost(const TTxQueItem& item);
    void StartPollTimer();
    void StopPollTimer();
    void ReOpenPaced();
    void CancelReOpen();
    TTxBytes FrameBytes(unsigned size, std::uint8_t*& frame);

    std::int32_t session_ = 0;
    std::int32_t obdModuleSession_ = 0;
    std::int32_t selectedDevice_ = 1;
    std::uint8_t presence_[7] = {};
    // The connect procedure follows a line that went quiet: its one question to the OBD module may have gone
    // out before the line came back. Set by the roads that find the line quiet; cleared by an evaluation and by
    // a procedure that starts a new link.
    bool lineWasQuiet_ = false;
    // The evaluation waits for the answer, or the loss, of the OBD module's question asked again.
    bool moduleAskedAgain_ = false;
    bool AskObdModuleAgainFirst();
    void OnObdModuleAskedAgain();
    bool obdModuleUnanswered_ = false;
    // The loss of a request of the module's data (a read or a write of its settings, codes or PIDs) is the loss
    // of an optional device.
    void OnObdModuleRequestLost();
    void OnObdModuleSettingsTaken();
    // A module beside the live controller that lost a read (or whose information was never whole) is asked
    // again once it answers again, at most once a pace after its last loss: what it was asked (its settings or
    // its information) while that read is on its way, else 0.
    static constexpr std::uint64_t kObdModuleAskBackPaceMs = 5000;
    std::uint64_t obdModuleLostAt_ = 0;
    std::uint8_t obdModuleAskedBack_ = 0;
    void NoteObdModuleLoss();
    void OnObdModuleAnswered();
    // Answers never whole (CutAnswerSeries.cpp): the read whose last answer was refused as not whole, while it
    // is on its way (the switch panel's block read apart, as its answers are of the other format); and for each
    // device, the read that went with none of its answers whole, from the first such loss (the installer told
    // then) until that read is answered whole.
    // A trouble code list's request awaits no answer (the car takes its time), so a list cut short is asked again
    // here, counted until one comes whole.
    enum TCutAnswerDevice { cadController, cadObdModule, cadSwitchPanel, cadCount };
    std::uint16_t cutAnswer_ = 0;
    bool switchBlockCut_ = false;
    unsigned cutCodeListAsks_ = 0;
    std::uint16_t cutSeries_[cadCount] = {};
    void NoteCutAnswer(const std::uint8_t* packet);
    void NoteWholeAnswer(const std::uint8_t* packet);
    void NoteCutReadLost(std::uint16_t id);
    void NoteSwitchBlockCut() { switchBlockCut_ = true; }
    void NoteSwitchBlockWhole();
    void NoteSwitchBlockReadLost();
    void TellCutSeries(TCutAnswerDevice device, std::uint16_t id);
    std::uint64_t pollTimer_ = 0;  // the platform timer's id while enabled
    platform::TimeSource* pollTimeSource_ = nullptr;
    // Re-opens after failed opens, at most one a second.
    static constexpr std::uint64_t kReopenPaceMs = 1000;
    std::uint64_t reopenTimer_ = 0;
    platform::TimeSource* reopenTimeSource_ = nullptr;
    std::uint64_t lastReopen_ = 0;
    bool reopened_ = false;
    int pollTag_ = 0;
    std::uint8_t autoRead_ = 0;
    std::int32_t errorTicks_ = 0;
    std::uint8_t historyPending_ = 0;
    std::uint8_t silent_ = 0;
    std::uint8_t liveRequestCode_ = 10;
    std::uint8_t fileView_ = 0;
    std::uint8_t factorySettings_ = 0;
    // The writes and reads of the controller's setting values and of the OBD
    // module's settings: what an answer may bring back over what was written.
    model::SettingReadOrder settingValuesOrder_;
    model::SettingReadOrder moduleSettingsOrder_;
    // The reply being dispatched is a repeated request's second answer (see AnswersRequestOnTheLine).
    bool repeatedAnswer_ = false;
    // A reset sent and no identification answered since: the controller takes no write (WriteReach.cpp).
    bool resetUnanswered_ = false;
    // The module's loader switched on and no information answered since: the module takes no write.
    bool moduleBootUnanswered_ = false;
    // The OBD source whose own settings are awaited since the way to it (0: none).
    std::int32_t obdSettingsAwaited_ = 0;
    std::uint8_t uploadRunning_ = 0;
    // An upload started and the link not set up again since: no writer writes (WriteReach.cpp).
    bool uploadHoldsLink_ = false;
    std::uint8_t calibrationActive_ = 0;
    // The OBD maps changed by live frames: [0] petrol, [1] gas; bit 0 bank 1, bit 1 bank 2.
    std::uint8_t obdMapChanged_[2] = {};
    std::int32_t slaveCredit_ = 0;
    std::int32_t obdCredit_ = 0;
    std::int32_t switchWriteLimit_ = -1;
    std::int32_t switchReadLimit_ = -1;
    std::string serialText_;
    std::uint8_t masterBlock_[94] = {};
    std::uint8_t slaveBlock_[94] = {};
    TLogOptions logOptions_;
    std::uint8_t chartOptionOverride_ = 0;
    // The received packet whose data is recovered for dispatching.
    std::vector<std::uint8_t> rxPacket_;
    // Request arrays handed back by the transport, reused by the next request.
    TTxBytes frameSpares_[4];

    // OBD (Obd*.cpp).
    void RegisterObdPids();
    bool SendObdRequest(int code, int tag = 0);  // tag: the writer's (writeTag_) for a write
    bool SendObdRequestTo(int requestClass, int code, int tag = 0);  // to this source's class
    void ResetObdSessionState();
    void OnObdLiveValues(const std::uint8_t* packet, unsigned size);
    void OnObdPidSelection(const std::uint8_t* data, unsigned n);
    void OnObdSupportedPids(const std::uint8_t* data, unsigned n, unsigned size);
    bool WriteObdSettings(int firstId, int count);
    // The protocol dialog's ECU address or user PIDs, stored and written to the OBD source (ObdModule.cpp).
    using TObdDialogField = std::array<std::uint8_t, model::setting::kObdDialogFieldSize>;
    bool WriteObdDialogField(int firstId, const TObdDialogField& values);
    std::vector<TPidObd> pids_;
    // ParseObdErrors in place of the codes of that kind an earlier answer left.
    void ReplaceObdErrors(int kind, const std::uint8_t* words, unsigned count);
    std::vector<TBladObd> obdErrors_;
    model::CodeErasure codeErasure_;  // "Erase codes" until the codes read after it are answered
    void WaitForErasedCodes();
    std::map<std::string, std::string> troubleCodeTexts_;
    std::string unknownCodeText_;
    TInformacjeModuluOBD obdModuleInfo_;
    std::uint8_t obdModuleInfoReceived_ = 0;
    std::uint8_t obdPending_ = 0;           // re-read the OBD data when the OBD link comes up
    std::uint8_t controllerAnnounced_ = 0;  // the module reported a controller behind it
    std::int32_t obdErrorBits_ = 0;
    std::int32_t obdValuesFlag_ = 0;
    std::int32_t obdModeValue_ = 0;
    std::int32_t obdErrorNumber_ = 0;
    std::uint32_t obdScannerIndex_ = 0;
    // The last live reply of the OBD module, as the scanner ring records it.
    std::uint8_t obdLiveRecord_[IxenPacketHeader1_t_::PacketLength_MAX] = {};

    // Settings and oscilloscope files.
    model::ArchiveFiles archive_;
    // The tag the writers give their queue items: the writer whose change is queued (Writing), the upload's own
    // mark while it queues.
    int writeTag_ = 0;
    // For its life, the writes sent are the writer's (model::WriterTag), unless an outer writer or the upload
    // queues them: a writer's entry makes one before it sends, so that a loss names the change as its control
    // showed it. Under the calibration's own steps they are the calibration's (model::CalibrationTag).
    class TWriting {
    public:
        TWriting(int& tag, std::int32_t mark) : tag_(tag), before_(tag) {
            if (tag == 0) tag = mark;
        }
        ~TWriting() { tag_ = before_; }
        TWriting(const TWriting&) = delete;
        TWriting& operator=(const TWriting&) = delete;

    private:
        int& tag_;
        const int before_;
    };
    [[nodiscard]] TWriting Writing(model::TWriter writer) {
        return TWriting(writeTag_, calibrationWrites_ ? model::CalibrationTag() : model::WriterTag(writer));
    }
    // For its life, the writer entries called write for the calibration, not for their controls: its stage bits,
    // its results and the multiplier table it refills are none of the installer's changes.
    class TCalibrationWrites {
    public:
        explicit TCalibrationWrites(bool& on) : on_(on), before_(on) { on = true; }
        ~TCalibrationWrites() { on_ = before_; }
        TCalibrationWrites(const TCalibrationWrites&) = delete;
        TCalibrationWrites& operator=(const TCalibrationWrites&) = delete;

    private:
        bool& on_;
        const bool before_;
    };
    [[nodiscard]] TCalibrationWrites CalibrationWrites() { return TCalibrationWrites(calibrationWrites_); }
    bool calibrationWrites_ = false;
    void ApplyReadout(const model::ArchiveImage& file, TArchiveKind kind);
    // The recording a scope file will hold: at most the buffer's size of data.
    void KeepRecordingForSave(const std::uint8_t* data, std::size_t length);
    bool UploadSections(const model::ArchiveImage& file);
    void EndUpload(bool failed);
    void OnUploadWriteLost(const TTxQueItem& item);
    static bool IsUploadWrite(const TTxQueItem& item);
    // The upload queues a file's sections now.
    bool UploadQueuing() const;
    bool UploadHoldsTheLink() const;

    // Writes the device has not confirmed, gathered while a loss is handled (SettingsWriteLoss.cpp); the notice
    // goes once all of them are known.
    void NoteUnconfirmedWrite(const TTxQueItem& item);
    void NoteUnconfirmedWritesInQueue();
    void ReportLostWrites(bool linkGoesOn = false);
    std::vector<model::UnconfirmedWrite> unconfirmedWrites_;
    std::vector<model::UnconfirmedWrite> lostWrites_;
    bool lostWritesLinkGoesOn_ = false;
    bool switchPanelUnsure_ = false;  // a write of the panel's settings lost: read them again on the live link

    // Automatic calibration.
    void CalibrationFault(std::int32_t code);
    void CalibrationStageDone(int n);
    bool CalibrationPrecondition(std::int32_t mode);
    void TrackCalibrationMultiplier();
    bool CalibrationFuelReady();
    bool CalibrationOperatingPoint();
    bool CalibrationPause();
    void UpdateCalibrationAverages();
    bool CalibrationReducerGuard();
    bool CalibrationRequests();
    // False when the frame ends without a progress event.
    bool CalibrationStage();
    void CalibrationProgress();
    void SettingsTestStage();
    void ConnectionTestStep();
    void TakeConnectionTestReference();
    void IdleAdjustmentStep();
    void CollectIdleSamples(bool collect);
    void LogSettingsTestResults(int activeChannels);
    void LogConnectionTestResults();
    int CalibrationCylinders() const;
    // True while a disconnect waits for the calibration's stop to reach the controller.
    bool DeferDisconnectForCalibration();
    void StopReleaseWait();
    model::CalibrationMachine calibration_;
    TKalibracjaWyniki calibrationResults_;
    std::uint64_t releaseTimer_ = 0;
    platform::TimeSource* releaseTimeSource_ = nullptr;
    std::uint64_t releaseDeadline_ = 0;

    // Live data.
    std::int32_t state32_ = 0;          // code 32 seen, until a code below 32
    std::uint8_t state32Announced_ = 0;  // code 32 raised ceWorkStateEvent
    std::uint8_t absolutePressure_ = 0;
    // Blink counters of the switch-panel picture and whether gas was last on.
    struct IndicatorState {
        int pressureCounter = 0, stoppedCounter = 0, petrolRequestCounter = 0, waitingCounter = 0;
        bool gasModeMemory = false;
    } indicator_;
};
