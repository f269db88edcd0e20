#pragma once
// The writers of the list (model/Writers.h) as their controls reach them, each a case that writes and tells what
// the model holds of the change and what its device keeps, against the simulated controller, its OBD module,
// switch panel and car in process on virtual time, with one OBD source on the bus.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "model/ArchiveFiles.h"
#include "model/ImageReads.h"
#include "model/Writers.h"
#include "session/BothObdSources.h"

// Named: the unity build puts the files that use it beside others with cases of their own.
namespace every_writer {

namespace fs = std::filesystem;
using model::TWriter;

enum class Source { Controller, Module };  // the one OBD source on the bus
// The device a case writes to, as the installer sees it.
enum class To { Controller, ObdSource, ControllerAndObdSource };

using Bytes = std::vector<std::uint8_t>;

inline Bytes Range(const std::uint8_t* p, int first, int count) { return Bytes(p + first, p + first + count); }

// The codes the model holds of the car, as the OBD page lists them: kind and code.
inline std::vector<std::string> Codes(const TSterownik& model) {
    std::vector<std::string> codes;
    for (const TBladObd& c : model.GetObdErrors())
        codes.push_back(std::to_string(c.kind) + " " + c.code);
    return codes;
}

// A request only a writer sends: an area write (but the change history's record, the connect procedure's own),
// the channel mask, the multiplier table's fill, the lock code, the car's codes erased, a PID selection, the OBD
// module's settings, a switch panel settings write.
inline bool IsWrite(const sim::Request& r) {
    if (r.format == 2) return r.message == 8 && r.data.size() > 2;
    switch (r.context()) {
    case 1: return r.message == 0xF3;
    case 2: return r.message >> 4 != 5;
    case 4: return r.message == 2 || r.message == 13;
    case 5: return r.message == 4 || r.message == 134;
    case 6: return r.message == 4 || r.message == 134 || r.message == 140;
    default: return false;
    }
}

inline sim::BusConfig BusWith(Source source) {
    sim::BusConfig config;
    config.bytePeriod = sim::kBytePeriod19200;
    if (source == Source::Controller)
        config.obdModule = false;  // the controller's own OBD
    else
        config.master.variant = 0;  // no built-in OBD: the module
    return config;
}

struct WriterSession : InProcessSession {
    const Source source;
    const fs::path dir = fs::temp_directory_path() / ("halvane-writers-" + std::to_string(::getpid()));
    const std::string file = (dir / "other-car.wSet").string();

    explicit WriterSession(Source onTheBus) : InProcessSession(BusWith(onTheBus)), source(onTheBus) {
        // Each device with OBD settings of its own, an erase counter and a code in the car to erase.
        both_sources::Give(bus.master().memory().area(8).data(), 0x5A, {0x11, 0x22, 0x33, 0x44}, 3);
        if (bus.obdModule()) both_sources::Give(bus.obdModule()->settings.data(), 0x6B, {0x55, 0x66, 0x77, 0x88}, 7);
        bus.obdVehicle().stored = {{0x03, 0x00}};
        fs::create_directories(dir);
    }
    ~WriterSession() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Live, with the source's own OBD settings read (the module's as the main window asks for them) and the images
    // the pages read.
    bool ToLive() {
        if (!ConnectToLive()) return false;
        if (source == Source::Module) model.ObdRefresh();
        return RunUntil([&] { return !model.ObdSettingsAwaited() && model.ObdSource() != osNone; }) &&
               ReadThePagesImages();
    }
    // The images a page reads on the live link before its control writes them back, as the pages ask for them: the
    // chart's first curve page, the OBD page's PID selection, the switch panel page's block.
    bool ReadThePagesImages() {
        model.ReadArea9Page(0);
        model.ObdReadPidSelection();
        model.ReadSwitchPanelInfo();
        const bool read = RunUntil([&] {
            return model.CanWrite(TWriter::CurveTable, model::CurvePage(0)) &&
                   model.CanWrite(TWriter::PidSelection, model::TImage::PidSelection) && model.CanWriteSwitchPanel();
        });
        Run(500);  // the line quiet again: no read in flight when a case resets the controller
        return read;
    }
    // A file of another car: the controller's settings but one.
    void SaveOtherCar() {
        const int before = model.GetSetting(kFileSetting).value;
        model.StoreSettingValue(kFileSetting, before + 1);
        model.SaveArchive(akSettings, file);
        model.StoreSettingValue(kFileSetting, before);
    }
    // The OBD source's settings: on the device, and the model's image of that device.
    std::uint8_t* SourceDevice() {
        return source == Source::Module ? bus.obdModule()->settings.data() : bus.master().memory().area(8).data();
    }
    std::uint8_t* SourceImage() {
        return source == Source::Module ? model.images().obdModuleSettings : model.images().settingValues;
    }
    std::uint8_t* Settings() { return bus.master().memory().area(8).data(); }
    std::uint8_t* Area(unsigned area) { return bus.master().memory().area(area).data(); }
    // A value of the setting other than the controller's, in its range.
    int Other(int id) {
        const int value = Settings()[id];
        return value < model.GetSetting(id).maximum ? value + 1 : value - 1;
    }

    static constexpr int kFileSetting = 41;
};

// One writer as a control reaches it: the control's own change of an image first (the map chart's cell), then
// the model entry. What the model holds of the change and what the device keeps of it, alike when written.
struct Case {
    TWriter writer;
    const char* what;
    To to;
    std::function<bool(WriterSession&)> write;
    std::function<Bytes(WriterSession&)> held;  // nothing: the entry stores nothing
    std::function<Bytes(WriterSession&)> kept;
    std::function<void(WriterSession&)> control = [](WriterSession&) {};
};

inline std::vector<Case> Cases() {
    using T = WriterSession;
    const auto setting = [](TWriter writer, const char* what, To to, int id, int count = 1) {
        return Case{writer,
                    what,
                    to,
                    [id](T& t) { return t.model.SetSettingValue(id, t.Other(id)); },
                    [id, count](T& t) { return Range(t.model.images().settingValues, id, count); },
                    [id, count](T& t) { return Range(t.Settings(), id, count); }};
    };
    const auto obd = [](TWriter writer, const char* what, std::function<bool(T&)> write, int first, int count) {
        return Case{writer,
                    what,
                    To::ObdSource,
                    std::move(write),
                    [first, count](T& t) { return Range(t.SourceImage(), first, count); },
                    [first, count](T& t) { return Range(t.SourceDevice(), first, count); }};
    };
    const auto pids = [](const char* address, const char* first) {
        const std::string texts[4] = {first, "22", "33", "44"};
        return TSterownik::FormatAdvancedObd(address, texts);
    };
    const auto cell = [](T& t, std::uint8_t* image, int at, unsigned area, int deviceAt) {
        image[at] = std::uint8_t(t.Area(area)[deviceAt] + 1);
    };
    return {
        setting(TWriter::Setting, "a settings page control", To::Controller, 37),
        setting(TWriter::Setting, "the calibration page's slider", To::Controller, 55),
        setting(TWriter::Setting, "a gas level threshold", To::Controller, 16),
        setting(TWriter::Setting, "the gas level sensor and its thresholds", To::Controller, 15, 5),
        obd(
            TWriter::ObdSetting, "an OBD setting", [](T& t) { return t.model.SetSettingValue(205, 9); }, 205, 1),
        setting(TWriter::MafSource, "the MAF source", To::ControllerAndObdSource, 20),
        {TWriter::ServiceInterval, "the service interval", To::Controller,
         [](T& t) { return t.model.SetInspection(true, 300); },
         [](T& t) { return Range(t.model.images().settingValues, 120, 3); },
         [](T& t) { return Range(t.Settings(), 120, 3); }},
        {TWriter::MapCells, "a correction map's cell", To::Controller,
         [](T& t) { return t.model.WriteCorrectionMap1(0, 32); },
         [](T& t) { return Range(t.model.images().correctionMap1, 3, 1); },
         [](T& t) { return Range(t.Area(10), 3, 1); },
         [cell](T& t) { cell(t, t.model.images().correctionMap1, 3, 10, 3); }},
        {TWriter::MapCells, "the correction map copied to the second bank", To::Controller,
         [](T& t) { return t.model.CopyCorrectionMap1To2(); },
         [](T& t) { return Range(t.model.images().correctionMap2, 3, 1); }, [](T& t) { return Range(t.Area(4), 3, 1); },
         [cell](T& t) { cell(t, t.model.images().correctionMap1, 3, 4, 3); }},
        {TWriter::MultiplierTable, "a multiplier table's cell", To::Controller,
         [](T& t) { return t.model.WriteMultiplierTable(); },
         [](T& t) { return Range(t.model.images().multiplierTable, 5, 1); },
         [](T& t) { return Range(t.Area(11), 5, 1); },
         [cell](T& t) { cell(t, t.model.images().multiplierTable, 5, 11, 5); }},
        {TWriter::MultiplierTable, "the multiplier table filled", To::Controller,
         [](T& t) { return t.model.SetMultiplierTable(std::uint8_t(t.Area(11)[0] + 7)); },
         [](T& t) { return Range(t.model.images().multiplierTable, 0, 256); },
         [](T& t) { return Range(t.Area(11), 0, 256); }},
        {TWriter::CurveTable, "a curve table's page", To::Controller, [](T& t) { return t.model.WriteCurveTable(0); },
         [](T& t) { return Range(t.model.images().curvePages[0], 3, 1); }, [](T& t) { return Range(t.Area(9), 3, 1); },
         [cell](T& t) { cell(t, t.model.images().curveWorkPage, 3, 9, 3); }},
        {TWriter::InjectorChannels, "a gas injector switched off", To::Controller,
         [](T& t) { return t.model.SetInjectorChannel(1, false); },
         [](T& t) { return Bytes{std::uint8_t(t.model.GetTransmission().channelMask)}; },
         [](T& t) { return Bytes{t.bus.master().engine().gasChannelMask}; }},
        {TWriter::InjectorSettings, "an injector's switch-off", To::Controller,
         [](T& t) { return t.model.SetInjectorSwitchedOff(1, true); },
         [](T& t) { return Range(t.model.images().settingValues, 179, 1); },
         [](T& t) { return Range(t.Settings(), 179, 1); }},
        {TWriter::InjectorSettings, "an injector's bank", To::Controller,
         [](T& t) { return t.model.SetInjectorBank(2, 2); },
         [](T& t) { return Range(t.model.images().settingValues, 191, 1); },
         [](T& t) { return Range(t.Settings(), 191, 1); }},
        {TWriter::PressureOptions, "\"Korekta 5 bar\"", To::Controller,
         [](T& t) { return t.model.SetPressureCorrection5Bar(true); },
         [](T& t) { return Range(t.model.images().settingValues, 31, 1); },
         [](T& t) { return Range(t.Settings(), 31, 1); }},
        {TWriter::PressureOptions, "\"Tabelka od ciśnienia\"", To::Controller,
         [](T& t) { return t.model.SetPressureTable(true); },
         [](T& t) { return Range(t.model.images().settingValues, 31, 1); },
         [](T& t) { return Range(t.Settings(), 31, 1); }},
        obd(
            TWriter::ObdMonitor, "\"Monitor OBD\"", [](T& t) { return t.model.WriteRawSetting(193, 1); }, 193, 1),
        obd(
            TWriter::AutoEraseList, "the auto-erase list",
            [](T& t) {
                bool eraseAll = false;
                return t.model.SaveObdErrorList(eraseAll, false, {"P0300"});
            },
            216, 16),
        obd(
            TWriter::AutoEraseList, "the auto-erase list's erase-all box",
            [](T& t) {
                bool eraseAll = true;
                return t.model.SaveObdErrorList(eraseAll, false, {"P0300"});
            },
            216, 16),
        obd(
            TWriter::AutoEraseList, "the auto-erase list cleared", [](T& t) { return t.model.ClearObdErrorList(); },
            216, 16),
        {TWriter::ObdCodeErase, "\"Erase codes\"", To::ObdSource, [](T& t) { return t.model.ObdClearErrors(); },
         [](T&) { return Bytes{}; }, [](T& t) { return Bytes{std::uint8_t(t.bus.obdVehicle().erasures)}; }},
        obd(
            TWriter::ObdEraseCounter, "\"Reset counter\"", [](T& t) { return t.model.ResetObdEraseCounter(); }, 194, 1),
        {TWriter::PidSelection, "the PID selection", To::ObdSource,
         [](T& t) {
             return t.model.ObdSelectPids({1, 0x0C, 0x0D});
         },
         [](T&) { return Bytes{}; }, [](T& t) { return t.bus.obdVehicle().selected; }},
        {TWriter::VehicleInfo, "the vehicle data", To::Controller,
         [](T& t) {
             TInformacjeSamochod car = t.model.GetVehicleInfo();
             car.vin = "WVWZZZ1JZ3W386752";
             return t.model.WriteVehicleInfo(car);
         },
         [](T& t) { return Range(t.model.images().vehicleBlock, 0, 256); },
         [](T& t) { return Range(t.Area(7), 0, 256); }},
        {TWriter::SwitchPanelSettings, "a switch panel colour", To::Controller,
         [](T& t) {
             const std::uint8_t colour = std::uint8_t(t.bus.panel()->settings()[10] + 1);
             return t.model.SwitchPanelUpdateSettings(10, &colour, 1);
         },
         [](T& t) { return Range(t.model.images().switchRgb, 10, 1); },
         [](T& t) { return Range(t.bus.panel()->settings().data(), 10, 1); }},
        {TWriter::SwitchPanelSettings, "the switch panel's intro", To::Controller,
         [](T& t) { return t.model.SwitchPanelSetIntro(!(t.bus.panel()->settings()[67] & 0x80)); },
         [](T& t) { return Range(t.model.images().switchRgb, 67, 1); },
         [](T& t) { return Range(t.bus.panel()->settings().data(), 67, 1); }},
        obd(
            TWriter::AdvancedObd, "the user PIDs",
            [pids](T& t) { return t.model.WriteAdvancedObdB(pids("000007E1", "1F")); }, 208, 4),
        obd(
            TWriter::AdvancedObd, "the ECU address",
            [pids](T& t) { return t.model.WriteAdvancedObdA(pids("000007E1", "1F")); }, 200, 4),
        {TWriter::SettingsUpload, "a settings file's settings uploaded", To::Controller,
         [](T& t) {
             auto& chosen = t.model.ArchiveState().uploadSections;
             chosen.fill(0);
             chosen[model::usSettings] = 1;
             const int started = t.Count(ceUploadStarted);
             t.model.LoadArchive(akSettings, t.file, true);
             return t.Count(ceUploadStarted) > started;
         },
         [](T& t) { return Range(t.model.images().settingValues, T::kFileSetting, 1); },
         [](T& t) { return Range(t.Settings(), T::kFileSetting, 1); }},
        {TWriter::AccessLock, "the working-time lock", To::Controller,
         [](T& t) {
             const std::uint8_t code[3] = {1, 2, 3};
             return t.model.SetAccessLock(true, code);
         },
         [](T& t) { return Range(t.model.images().settingValues, 252, 4); },
         [](T& t) { return Range(t.Settings(), 252, 4); }},
        {TWriter::AccessLock, "the working-time lock's code", To::Controller,
         [](T& t) {
             const std::uint8_t code[3] = {1, 2, 3};
             return t.model.SetAccessLock(false, code);
         },
         [](T&) { return Bytes{}; },
         [](T& t) {
             Bytes kept = t.bus.master().lastLockCode();
             kept.push_back(t.Settings()[252]);
             return kept;
         }},
    };
}

}  // namespace every_writer
