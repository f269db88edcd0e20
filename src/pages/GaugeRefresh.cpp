/*
 * Dresses a gauge window for its live parameter. It sets the dial's text and unit, and picks the
 * scale for pressure and temperature dials by the parameter's unit.
 */
#include "pages/GaugeRefresh.h"

#include "model/LiveParameterIds.h"
#include "pages/GaugeWindow.h"
#include "pages/LiveValue.h"

namespace {
using model::live::kEngineSpeed;
constexpr double kThousands = 0.001;
}  // namespace

double GaugeValue(int id, const TParametrBiezacy& param) {
    // Engine speed is shown in thousands: 2500 reads as 2.5 on its dial.
    return id == kEngineSpeed ? LiveDisplayValue(param) * kThousands : LiveDisplayValue(param);
}

void RefreshGaugeDial(TForm1& window, const TParametrBiezacy& param, const std::string& shortName,
                      const std::string& unitText) {
    window.SetText(shortName);
    switch (window.Id()) {
    case kEngineSpeed:
        window.SetUnit("x1000 " + unitText);
        window.SetValue(GaugeValue(kEngineSpeed, param));
        break;
    // Pressures and temperatures name their unit too: their scale alone does not tell bar from psi or
    // degrees Celsius from Fahrenheit.
    case 3: case 4: case 12:
        window.SetUnit(unitText);
        // The psi scale has 8 divisions of 10 and the bar scale 10 divisions of 0.5. Both keep the
        // template's subdivisions.
        if (param.unit == kUnitPsi) window.SetRange(0, 80, 8, window.Look().subDivisions);
        else window.SetRange(0, 5, 10, window.Look().subDivisions);
        break;
    case 5: case 6: case 11:
        window.SetUnit(unitText);
        if (param.unit == kUnitFahrenheit) {
            // The Fahrenheit dial has 11 divisions of 20 degrees, and the Celsius dial 12 of 10.
            // Each has its own threshold band.
            window.SetRange(-40, 180, 11, 3);
            window.SetThreshold(-5, 33);
        } else {
            window.SetRange(-40, 80, 12, 4);
            window.SetThreshold(-20, 33);
        }
        break;
    default:
        window.SetUnit(unitText);
        window.SetValue(GaugeValue(window.Id(), param));
    }
}
