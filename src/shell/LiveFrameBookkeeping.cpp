/*
 * Per-frame bookkeeping for the live view. Its state lives in caller-owned variables passed by
 * reference, so these functions hold none of their own.
 */
#include "shell/LiveFrameBookkeeping.h"

#include <algorithm>

std::optional<TWorkStateEvent> RpmFrame(bool running, int& lost, bool& seen) {
    if (!running && lost == 0) {
        lost = 1;
        return wseRpmLost;
    }
    // Because of !seen, the first running frame reports appearance even when no loss came before
    // it.
    if (running && (lost == 1 || !seen)) {
        lost = 0;
        seen = true;
        return wseRpmAppeared;
    }
    return std::nullopt;
}

TWaitLineStep WaitLineFrame(std::span<const std::int32_t> reasons, const std::function<std::string(std::int32_t)>& text,
                            std::string& last, int& quietFrames) {
    TWaitLineStep step;
    std::string waits;
    int sum = 0;
    for (const std::int32_t reason : reasons) {
        if (!waits.empty()) waits += " / ";
        waits += text(reason);
        sum += reason;
    }
    if (waits != last) {
        last = waits;
        if (!waits.empty()) step.show = waits;
    }
    if (sum == 0) {
        // The count keeps rising past the threshold, so clearInfo is set on every quiet frame from
        // the 15th on.
        if (++quietFrames >= kQuietFramesToClearInfo) step.clearInfo = true;
    } else {
        quietFrames = 0;
    }
    return step;
}

bool WaitLineCalibrationEnded(int& quietFrames) {
    if (quietFrames > 0) {
        quietFrames = std::max(quietFrames, kQuietFramesToClearInfo);
        return true;
    }
    // At one below the threshold, the next quiet frame clears the panel straight away.
    quietFrames = kQuietFramesToClearInfo - 1;
    return false;
}

bool TDeviceNoticeHold::Holds(const std::string& shown, std::uint32_t now) const {
    // Unsigned: the tick count wraps.
    return !text.empty() && shown == text && now - shownAt < kDeviceNoticeHoldMs;
}
