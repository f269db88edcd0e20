// The result blocks that the calibration writes to the administration log.
#include <string>

#include "model/AdminLog.h"
#include "model/Sterownik.h"
#include "util/DelphiFormat.h"

namespace {
using namespace model::colour;
using util::FormatFloat;
}  // namespace

// Returns before building any text when no log handler is set. The deviation and averaged-time
// lines cover all eight channels whatever the cylinder count. The figures below them are the ones
// SettingsTestStage checks: the caller's count of nonzero channels, the cylinders from setting 1,
// engine speed, and the detected against the set injection type.
void TSterownik::LogSettingsTestResults(int activeChannels) {
    if (!HasLogHandler()) return;
    const TKalibracjaWyniki& r = calibrationResults_;
    std::string text = "Odchylenie Bieżący PB - Średni PB\n\n";
    for (int i = 0; i < TKalibracjaWyniki::kChannels; ++i)
        text += "B" + std::to_string(i + 1) + " = " + FormatFloat("0 %", r.settingsDeviations[i]) + " ";
    text += "\n\n\n";
    for (int i = 0; i < TKalibracjaWyniki::kChannels; ++i)
        text += "B" + std::to_string(i + 1) + " = " + FormatFloat("0.00 [ms]", r.averagedCopy[i]) + " ";
    Log("\n ==== TEST NASTAW WYNIKI ====\n", kGreen);
    Log(text, kPurple);
    Log("Ilość aktywnych wtryskiwaczy benzynowych - " + std::to_string(activeChannels), kPurple);
    Log("Ilość ustawionych cylindrów              - " + std::to_string(GetSetting(1).value), kPurple);
    Log("Wartość obrotów                          - " + FormatFloat("0", GetLiveParameter(1).value), kPurple);
    Log("Wykryty typu wtrysku benzyny             - " + std::to_string(transmission_.injectionType), kPurple);
    Log("Ustawiony typu wtrysku benzyny           - " + std::to_string(GetSetting(4).value), kPurple);
    Log(" ============================\n\n", kGreen);
}

// One line for each calibration cylinder: that injector's row of channel deviations, then its
// speed, load and MAP deviations. An injector with no stored record, because the test ended before
// it, shows zeros from a default record. Its gas pressure deviation is stored but not printed.
void TSterownik::LogConnectionTestResults() {
    if (!HasLogHandler()) return;
    const TKalibracjaWyniki& r = calibrationResults_;
    Log("\n ====         TEST PODŁĄCZENIA WERYFIKACJA WYNIKÓW        ====", kGreen);
    Log(" ====               WARTOŚCI ODCHYŁEK                     ====\n", kGreen);
    // The figures 19, 30, 35 and 25 are the same numbers as the channel, speed, load and MAP
    // limits ConnectionTestStep applies, so a change to those limits needs this text changed too.
    Log(" Cw < 19 % Obr < 30 % Obc < 35 % CK < 25 % CG < 30 %\n", kPurple);
    Log(" ==== TEST PODŁĄCZENIA ODCHYŁKI % OD BIEŻĄCYCH PARAMETRÓW ====\n\n", kGreen);
    const int c = CalibrationCylinders();
    for (int injector = 0; injector < c; ++injector) {
        std::string line;
        for (int i = 0; i < c; ++i)
            line += "B" + std::to_string(i + 1) + " = " + FormatFloat("0 % ", r.channelDeviations[injector][i]);
        const auto found = r.injectorResults.find(injector);
        const TTestPodlaczeniaBiezaceParametry d =
            found != r.injectorResults.end() ? found->second : TTestPodlaczeniaBiezaceParametry{};
        line += " WG" + std::to_string(injector + 1) + " - " + " ; Obr = " + FormatFloat("0 %", d.speed) +
                " Obc = " + FormatFloat("0 %", d.load) + " CK  = " + FormatFloat("0 %", d.map);
        Log(line, kPurple);
    }
    Log("\n ============================\n", kGreen);
}
