#pragma once
// What the main window keeps from one live frame to the next, without a
// widget: engine speed lost and back (the work-state events it gives) and
// the wait-state text of the status line with its count of quiet frames, and
// the device notice that those frames leave on the line for a while.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "shell/WindowCodes.h"

// Engine speed of one frame: "RPM loss" when it drops to 0 (once), "RPM
// appearance" when it comes back, and for the first running frame of the run.
// lost: 1 after the loss was logged (ObrotyZanikly); seen: a running frame came.
std::optional<TWorkStateEvent> RpmFrame(bool running, int& lost, bool& seen);

// The wait states of one frame on the status line.
struct TWaitLineStep {
    std::optional<std::string> show;  // a new, non-empty text for the status line
    bool clearInfo = false;           // the info panel is emptied (enough quiet frames)
};

// The frames without a wait state after which the info panel is emptied.
inline constexpr int kQuietFramesToClearInfo = 15;

// reasons: the frame's wait reasons; text: a reason's text. last keeps the
// text shown last (OstatniTekstOczekiwania), quietFrames the frames in a row
// without a wait (LicznikRamekBezOczekiwania).
TWaitLineStep WaitLineFrame(std::span<const std::int32_t> reasons, const std::function<std::string(std::int32_t)>& text,
                            std::string& last, int& quietFrames);

// A calibration that ends takes its waits (the fuel it waited for) with it, so
// its end does not wait for the quiet frames: a wait text the frames no longer
// carry leaves the line now (true: empty the info panel), one the last frame
// still carried at the first frame without it. A wait that goes on resets
// the count as ever and stays on the line.
bool WaitLineCalibrationEnded(int& quietFrames);

// A device's notice on the status line (a device that does not answer, answers cut, writes it lost) outlives
// the quiet frames that empty the line for this long: on a live link one comes every 100 ms, and a notice
// of two sentences, some without a box, must be read first. Its time runs on the platform's clock.
inline constexpr std::uint32_t kDeviceNoticeHoldMs = 10'000;

// The device notice put on the status line last (TFrmGui::ShowDeviceNotice).
struct TDeviceNoticeHold {
    std::string text;           // empty: none
    std::uint32_t shownAt = 0;  // the tick count when it was put there
    // The line showing `shown` at tick count `now` stays: it is still this notice, within its time. A newer
    // text on the line ends the hold.
    bool Holds(const std::string& shown, std::uint32_t now) const;
};
