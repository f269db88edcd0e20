// Requests to the OBD source: class 5 goes to the controller's built-in OBD,
// class 6 to the OBD module. Without a single OBD source (none, or both
// answered and the installer has not chosen yet) nothing is sent.
#include <algorithm>
#include <optional>

#include "model/ImageReads.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

namespace {
using model::packet::kControllerObdClass;
using model::packet::kObdModuleClass;
using model::packet::kObdRetries;
constexpr unsigned kObdTimeOutMs = 250;
}  // namespace

bool TSterownik::SendObdRequest(int code, int tag) {
    if (obd_.source != osController && obd_.source != osModule) return false;
    return SendObdRequestTo(obd_.source == osController ? kControllerObdClass : kObdModuleClass, code, tag);
}

bool TSterownik::SendObdRequestTo(int requestClass, int code, int tag) {
    return SendCommand(requestClass, code, nullptr, 0, kObdTimeOutMs, kObdRetries, tag);
}

bool TSterownik::ObdReadPidList() { return SendObdRequest(model::packet::kObdSupportedPids); }

bool TSterownik::ObdReadPidSelection() { return SendObdRequest(model::packet::kObdPidSelection); }

bool TSterownik::ObdReadStoredErrors() { return SendObdRequest(model::packet::kObdStoredCodes); }

// The car's codes, read or erased, and the PID selection below, only over a link that carries them to the
// source: sent while the link is set up they would go into its procedure, sent to a loader they would never be
// answered. The list stays as it is until a read's answer replaces it.
bool TSterownik::ObdReadCurrentErrors() {
    if (!CanWriteObdSource() || !ObdReadStoredErrors()) return false;
    codeErasure_.ReadAsked(SystemTime());
    return true;
}

// With every whole answer, while the link carries them: the codes read behind an erasure whose lists do not come
// are asked again, and the erasure told if they never come.
void TSterownik::WaitForErasedCodes() {
    std::optional<model::UnconfirmedWrite> told;
    switch (codeErasure_.Check(SystemTime())) {
    case model::CodeErasure::Due::Nothing: return;
    case model::CodeErasure::Due::ReadAgain:
        if (ObdReadCurrentErrors()) return;
        told = codeErasure_.LinkEnded();  // no read reaches the OBD source now: one is owed to the link back
        break;
    case model::CodeErasure::Due::GiveUp: told = codeErasure_.GiveUp(); break;
    }
    if (!told) return;
    model::AddOnce(unconfirmedWrites_, *told);
    ReportLostWrites(true);
}

// Confirmed by the codes read after it (its acknowledgement asks for them), not by the acknowledgement itself.
bool TSterownik::ObdClearErrors() {
    if (!CanWrite(model::TWriter::ObdCodeErase)) return false;
    const TWriting writing = Writing(model::TWriter::ObdCodeErase);
    if (!SendObdRequest(model::packet::kObdEraseCodes, writeTag_)) return false;
    codeErasure_.Sent(obd_.source == osModule ? model::SettingsDevice::ObdModule : model::SettingsDevice::Controller,
                      SystemTime());
    return true;
}

bool TSterownik::ObdSelectPids(const std::vector<std::uint8_t>& bytes) {
    // The selection is the installer's change of the source's own, answered on this link.
    if (!CanWrite(model::TWriter::PidSelection, model::TImage::PidSelection)) return false;
    const TWriting writing = Writing(model::TWriter::PidSelection);
    const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
    std::vector<std::uint8_t> data(n + 1);
    data[0] = static_cast<std::uint8_t>(n);
    std::copy_n(bytes.begin(), n, data.begin() + 1);
    // The reply is the request's own message; the slave's flag goes with class 5 only (SendCommand).
    const int requestClass = obd_.source == osController ? kControllerObdClass : kObdModuleClass;
    // The wait covers the line time of the whole selection (n + 13 bytes);
    // SendCommand adds that of a 12-byte packet by itself.
    const unsigned selection = LineTime(unsigned(n) + 13), packet = LineTime(12);
    const unsigned timeOut = kObdTimeOutMs + (selection > packet ? selection - packet : 0);
    return SendCommand(requestClass, model::packet::kObdPidSelectionWrite, data.data(), unsigned(data.size()), timeOut,
                       kObdRetries, writeTag_);
}

bool TSterownik::ReadObdMaps() {
    if (IsObdModuleOnly() || obd_.source == osNone) return false;
    bool queued = ReadPage(3, 0) && ReadPage(3, 1);
    if (HasSecondBank()) queued = ReadPage(3, 2) && ReadPage(3, 3) && queued;
    return queued;
}
