// A disconnect while a calibration runs (the installer, the program closing,
// the system going to sleep) first takes the controller out of calibration
// mode with every gas channel on; the port closes once those requests are
// answered or lost, at the latest after kReleaseWaitMs.
#include "model/Sterownik.h"
#include "platform/Time.h"

namespace {
// Time for the stop's requests, retries included.
constexpr std::uint64_t kReleaseWaitMs = 3000;
constexpr unsigned kReleaseCheckMs = 20;
}  // namespace

bool TSterownik::DeferDisconnectForCalibration() {
    if (releaseTimer_) return true;
    if (!calibrationActive_ || !Transport || !Transport->IsValid()) return false;
    StopPollTimer();
    pollTag_ = 0;
    StopCalibration();
    releaseTimeSource_ = &platform::Time();
    releaseDeadline_ = releaseTimeSource_->monotonic100ns() + kReleaseWaitMs * 10000;
    releaseTimer_ = releaseTimeSource_->startTimer(kReleaseCheckMs, true, [this] {
        const bool sent = !Transport || !Transport->IsValid() ||
                          (Transport->GetTxQue().empty() && Transport->GetCurTxItem().AwaitsNothing());
        if (!sent && releaseTimeSource_->monotonic100ns() < releaseDeadline_) return;
        StopReleaseWait();
        Disconnect();
    });
    return true;
}

void TSterownik::StopReleaseWait() {
    if (!releaseTimer_) return;
    releaseTimeSource_->stopTimer(releaseTimer_);
    releaseTimer_ = 0;
}
