#pragma once
// The calibration page's texts, answers and limits without widgets: the stage
// caption, the fault and question texts, the answer a question's button gives,
// the multiplier the slider writes, the corrections that make a start ask
// first, and the detected injection type's text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TKalibracjaPanel;
class TModulJezyka;

namespace pages {

// The stage caption of the panel: settings check, connection test, or the idle
// calibration with its step "(n/total)"; empty for any other phase.
std::string CalibrationStageText(const TKalibracjaPanel& panel, TModulJezyka& language);

// The fault text of a fault code; faults 11 and 12 name the cylinder, 13 the
// gas injectors that failed the connection test. Unknown codes: empty.
std::string CalibrationFaultText(int code, int cylinder, const std::vector<std::int32_t>& injectors,
                                 TModulJezyka& language);

// The question of notice codes 0-5; empty for any other code.
std::string CalibrationNoticeText(int code, TModulJezyka& language);

// The answer the continue button gives the model for the notice shown:
// speed 0, MAP 1, reducer temperature 2 (too high or too low alike); none for other codes.
std::optional<int> CalibrationNoticeAnswer(int noticeCode);

// The idle multiplier (model::setting::kTrackedMultiplier) the slider sets: its
// base (Tag) plus its position, kept within what the controller takes.
inline constexpr int kCalibrationMultiplierMinimum = 70;
inline constexpr int kCalibrationMultiplierMaximum = 200;
int CalibrationSliderMultiplier(int position, int base);

// The lines " - text\n" of the non-default corrections (the map chart's
// correction flags), in the order the start question lists them.
std::string CalibrationCorrectionLines(int correctionFlags, TModulJezyka& language);

// The detected petrol injection type: "-" undetermined (-1), the three types,
// empty for other codes.
std::string InjectionTypeText(int code, TModulJezyka& language);

}  // namespace pages
