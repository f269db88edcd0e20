/*
 * Formats one live reading for display, switching to its AFR when the reading is flagged for it.
 */
#include "pages/LiveValue.h"

#include "controls/Afr.h"
#include "model/UnitConversion.h"
#include "util/DelphiFormat.h"

double LiveDisplayValue(const TParametrBiezacy& param) { return DisplayValue(param.value, param.unit); }

std::string LiveUnitText(const TParametrBiezacy& param) {
    // Empty for an AFR reading or one whose unit suffix is 0.
    return param.afrDisplay == 0 && param.unitSuffix != 0 ? param.unitText : std::string();
}

std::string FormatLiveValue(const TParametrBiezacy& param, const TAfr& afr, bool withUnit) {
    if (param.afrDisplay != 0) return util::FormatFloat("0.0", afr.ToAfr(param.value));
    std::string text = util::FormatFloat(param.format, LiveDisplayValue(param));
    if (!withUnit) return text;
    // The value, a blank, the unit and a trailing blank; without a unit just the trailing blank.
    if (param.unitSuffix != 0) return text + " " + param.unitText + " ";
    return text + " ";
}
