#pragma once
// An automatic calibration against the simulated controller and its idling
// engine, in process on virtual time. The fixture answers the model's events
// as the main window does (a success stops the calibration) and keeps the
// calibration events as a compact trace.
#include <string>
#include <vector>

#include "session/InProcessFixture.h"
#include "sim/IdleEngine.h"

struct CalibrationSession : InProcessSession {
    sim::IdleEngine engine{bus.master()};
    std::vector<std::string> trace;  // calibration events, consecutive repeats once
    std::vector<TZdarzenia> restarts;  // the machine's own wait reasons (900-903), as frames bring them
    bool stopOnSuccess = true;

    CalibrationSession() { model.SetEventHandler(TControllerEventHandler(this, &CalibrationSession::OnCalibrationEvent)); }

    void OnCalibrationEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceLiveFrame)
            for (TZdarzenia reason : model.GetTransmission().waitReasons)
                if (reason >= 900) restarts.push_back(reason);
        const TKalibracjaPanel& p = model.GetTransmission().calibration;
        std::string token;
        switch (code) {
        case ceCalibrationStage: token = "S" + std::to_string(p.stage); break;
        case ceCalibrationNotice: token = "N" + std::to_string(p.noticeCode); break;
        case ceCalibrationFault: token = "F" + std::to_string(p.faultCode); break;
        case ceCalibrationSuccess: token = "OK"; break;
        default: return;
        }
        if (trace.empty() || trace.back() != token) trace.push_back(token);
        if (code == ceCalibrationSuccess && stopOnSuccess) model.StopCalibration();
    }

    // The trace as one text, leaving out the "no question" notices that only
    // confirm a good operating point after another one of them.
    std::string Trace() const {
        std::string text;
        std::string last;
        for (const std::string& t : trace) {
            if (t == last || (t == "N-1" && (last.empty() || last[0] != 'N'))) continue;
            if (!text.empty()) text += ' ';
            text += t;
            last = t;
        }
        return text;
    }

    bool FirstReadsDone() const {
        for (const sim::LoggedRequest& r : bus.log())
            if (r.text == "read area 11 page 0" && r.answered) return true;
        return false;
    }
    bool ConnectAndSettle() { return ConnectToLive() && RunUntil([&] { return FirstReadsDone(); }); }

    sim::EngineState& Engine() { return bus.master().engine(); }
    std::uint8_t ControllerSetting(int id) { return bus.master().memory().area(8)[std::size_t(id)]; }
    // The controller calibrates no more and every gas channel is on.
    bool ControllerReleased() { return Engine().calibrationMode == 0 && Engine().gasChannelMask == 0xFF; }
    bool Ended() { return !model.KalibracjaAktywna() && ControllerReleased(); }

    void Start(bool settingsTest = true, bool connectionTest = true, bool allInjectors = false,
               bool withoutPressureCheck = false) {
        trace.clear();
        model.StartCalibration(settingsTest, connectionTest, allInjectors, withoutPressureCheck);
    }
    // Runs until the calibration has ended and the controller is released,
    // then lets the rest of the stop (reads, multiplier refill) go out.
    bool RunToEnd(unsigned limitMs = 600000) {
        if (!RunUntil([&] { return Ended(); }, limitMs)) return false;
        Run(2000);
        return true;
    }
    bool RunToStage(int stage, unsigned limitMs = 600000) {
        return RunUntil([&] { return model.GetTransmission().calibration.stage == stage; }, limitMs);
    }
};
