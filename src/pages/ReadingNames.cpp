#include "pages/ReadingNames.h"

#include <cstdio>

#include "model/LiveParameterIds.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "pages/ReadingIds.h"
#include "shell/ModulJezyka.h"

namespace {

using model::setting::kEngineType;
using model::setting::kMafSource;
constexpr int kEngineWithMaf = 2;
// MAF sources 0..3 put the MAF signal on the first lambda reading (even) or the second (odd).
using model::live::kLambda1;
using model::live::kLambda2;
constexpr int kLastMafSource = 3;

}  // namespace

std::string TReadingNames::Name(int id, bool shortName) const {
    if (id == kLambda1 || id == kLambda2) {
        if (model_.GetLiveParameter(id).afrDisplay != 0) return "AFR";
        const int mafSource = model_.GetSetting(kMafSource).value;
        if (model_.GetSetting(kEngineType).value == kEngineWithMaf && mafSource >= 0 && mafSource <= kLastMafSource &&
            (mafSource & 1) == id - kLambda1)
            return language_.GetText("10", "104");
    }
    // Section 8 names the controller's parameters only: an OBD reading is named by its PID's text (mode 1).
    if (IsObdReading(id)) {
        char modeAndPid[8];
        std::snprintf(modeAndPid, sizeof modeAndPid, "01%02X", unsigned(ObdPidOfReading(id)) & 0xFFu);
        return language_.ObdPidText(modeAndPid);
    }
    std::string name = shortName ? language_.ParameterShortName(unsigned(id)) : language_.ParameterName(unsigned(id));
    if (id == model::live::kGasPressure && model_.IsAbsolutePressure()) name += " ABS";
    return name;
}

std::string TReadingNames::Unit(int id) const {
    if (!IsLiveParameterReading(id)) return {};
    return language_.UnitText(model_.GetLiveParameter(id).unit);
}
