#pragma once
// What a gauge window shows of its live parameter: the dial's name and unit,
// its range in the chosen unit system, and the value on every live frame.
#include <string>

#include "model/Definitions.h"

class TForm1;

// The value a dial shows: the display value, in thousands for the engine speed (reading 1).
double GaugeValue(int id, const TParametrBiezacy& param);

// Dresses the dial for the reading's name and unit: reading 1 counts in
// thousands, the pressure dials (3, 4, 12) span 0..80 psi or 0..5 bar and the
// temperature dials (5, 6, 11) -40..180 degrees F or -40..80 degrees C.
void RefreshGaugeDial(TForm1& window, const TParametrBiezacy& param, const std::string& shortName,
                      const std::string& unitText);
