#pragma once
// The text and the display value of one live reading, shared by the readings
// list, the bottom readings panel and the gauge windows.
#include <string>

#include "model/Definitions.h"

class TAfr;

// The value in its display unit: degrees Fahrenheit for unit 26 (kept in
// degrees Celsius), psi for unit 27 (kept in bar), unchanged otherwise.
double LiveDisplayValue(const TParametrBiezacy& param);

// The shown text. A reading flagged for AFR shows the AFR of its voltage with
// one decimal and no unit; any other the display value in its own format,
// followed (withUnit) by " <unit> " when its unit is shown, else by one blank.
std::string FormatLiveValue(const TParametrBiezacy& param, const TAfr& afr, bool withUnit);

// The unit FormatLiveValue puts after the value: nothing for a reading shown
// as AFR or one whose unit is not shown.
std::string LiveUnitText(const TParametrBiezacy& param);
