#include "pages/CalibrationRules.h"

#include <algorithm>
#include <iterator>

#include "model/Calibration.h"
#include "shell/ModulJezyka.h"

namespace pages {

namespace {

// The panel's phases that have a caption.
constexpr int kSettingsPhase = 1, kConnectionPhase = 2, kIdlePhase = 3;

// Faults 0-3 and 5-10 are keys 1-4 and 6-11 of the fault texts; 4 has none.
constexpr int kLastPlainFault = 10;
constexpr int kNoTextFault = 4;
constexpr int kUnstableTimeFault = 11, kNoTimeFault = 12, kInjectorFault = 13;
constexpr int kLinkRestartKey = 21;

// Questions 0-5 are keys 12-17 of the fault texts.
constexpr int kFirstQuestionKey = 12;
constexpr int kQuestionCount = 6;

struct CorrectionLine {
    int flags;
    const char* key;  // general texts
};
// The chart's correction flags in the order the start question names them.
constexpr CorrectionLine kCorrections[] = {
    {0x1 | 0x2, "072"},  // injection parameters
    {0x100, "068"},      // RPM
    {0x200, "071"},      // gas pressure
    {0x400, "069"},      // reducer temperature
    {0x800, "070"},      // gas temperature
};

}  // namespace

std::string CalibrationStageText(const TKalibracjaPanel& panel, TModulJezyka& language) {
    switch (panel.phase) {
    case kSettingsPhase: return language.GetText("10", "055");
    case kConnectionPhase: return language.GetText("10", "056");
    case kIdlePhase:
        return language.GetText("10", "057") + " (" + std::to_string(panel.subPhase) + "/" +
               std::to_string(panel.subPhaseCount) + ")";
    default: return {};
    }
}

std::string CalibrationFaultText(int code, int cylinder, const std::vector<std::int32_t>& injectors,
                                 TModulJezyka& language) {
    const auto text = [&](int key) { return language.GetText("18", std::to_string(key)); };
    if (code >= 0 && code <= kLastPlainFault && code != kNoTextFault) return text(code + 1);
    switch (code) {
    case kUnstableTimeFault: return text(19) + " : " + std::to_string(cylinder);
    case kNoTimeFault: return text(20) + " : " + std::to_string(cylinder);
    case kInjectorFault: {
        std::string list;
        for (std::int32_t injector : injectors) list += (list.empty() ? "" : ", ") + std::to_string(injector);
        return text(5) + " : " + list;
    }
    case model::kLinkRestartFault: return text(kLinkRestartKey);
    default: return {};
    }
}

std::string CalibrationNoticeText(int code, TModulJezyka& language) {
    if (code < 0 || code >= kQuestionCount) return {};
    return language.GetText("18", std::to_string(kFirstQuestionKey + code));
}

std::optional<int> CalibrationNoticeAnswer(int noticeCode) {
    // Codes 0-2 ask about a value too high, 3-5 about the same value too low.
    if (noticeCode < 0 || noticeCode >= kQuestionCount) return std::nullopt;
    return noticeCode % 3;
}

int CalibrationSliderMultiplier(int position, int base) {
    return std::clamp(base + position, kCalibrationMultiplierMinimum, kCalibrationMultiplierMaximum);
}

std::string CalibrationCorrectionLines(int correctionFlags, TModulJezyka& language) {
    std::string lines;
    for (const CorrectionLine& c : kCorrections)
        if (correctionFlags & c.flags) lines += " - " + language.GetText("10", c.key) + "\n";
    return lines;
}

std::string InjectionTypeText(int code, TModulJezyka& language) {
    static constexpr const char* kKeys[] = {"052", "053", "054"};  // sequential, semi-sequential, full group
    if (code == -1) return "-";
    if (code < 0 || code >= int(std::size(kKeys))) return {};
    return language.GetText("10", kKeys[code]);
}

}  // namespace pages
