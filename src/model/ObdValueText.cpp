/*
 * Turns a PID's stored values into display text, choosing by decoder kind. Decoders 9, 26 and 27
 * get fixed texts. The decoders listed in kJoined join up to four values, each through its own
 * picture. Any other PID with a unit prints value[0] through its format picture, followed by a
 * space and the unit text when asked. Everything else shows value[0] as hexadecimal, two digits
 * per byte.
 */
#include "model/ObdValueText.h"

#include <cstdio>
#include <iterator>

#include "protocol/Obdiag.h"
#include "util/DelphiFormat.h"
#include "util/Extended.h"

namespace model {

namespace {

// SAE J1979 PID 0x1C, numbers 1 to 33.
constexpr const char* kStandards[] = {
    "OBD-II as defined by the CARB",
    "OBD as defined by the EPA",
    "OBD and OBD-II",
    "OBD-I",
    "Not meant to comply with any OBD standard",
    "EOBD",
    "EOBD and OBD-II",
    "EOBD and OBD",
    "EOBD, OBD and OBD II",
    "JOBD",
    "JOBD and OBD II",
    "JOBD and EOBD",
    "JOBD, EOBD, and OBD II",
    "Reserved",
    "Reserved",
    "Reserved",
    "Engine Manufacturer Diagnostics (EMD)",
    "Engine Manufacturer Diagnostics Enhanced (EMD+)",
    "Heavy Duty On-Board Diagnostics (Child/Partial) (HD OBD-C)",
    "Heavy Duty On-Board Diagnostics (HD OBD)",
    "World Wide Harmonized OBD (WWH OBD)",
    "Reserved",
    "Heavy Duty Euro OBD Stage I without NOx control (HD EOBD-I)",
    "Heavy Duty Euro OBD Stage I with NOx control (HD EOBD-I N)",
    "Heavy Duty Euro OBD Stage II without NOx control (HD EOBD-II)",
    "Heavy Duty Euro OBD Stage II with NOx control (HD EOBD-II N)",
    "Reserved",
    "Brazil OBD Phase 1 (OBDBr-1)",
    "Brazil OBD Phase 2 (OBDBr-2)",
    "Korean OBD (KOBD)",
    "India OBD I (IOBD I)",
    "India OBD II (IOBD II)",
    "Heavy Duty Euro OBD Stage VI (HD EOBD-IV)",
};

// Pictures of the joined forms: value 1 to value 4, with and without units.
struct Joined {
    int decoder;
    // Unused picture slots are null and are skipped, so decoder 17 prints only value[0].
    const char* withUnit[4];
    const char* plain[4];
};
constexpr Joined kJoined[] = {
    {10, {"0.000'V '", "0.0'%'"}, {"0.000' '", "0.0"}},
    {12, {"0.0000' '", "0.00000'V'"}, {"0.0000' '", "0.00000"}},
    {13, {"0.00000' '", "0.000'mA'"}, {"0.00000' '", "0.000"}},
    {17, {"0.000'%'"}, {"0.000"}},
    {18, {"0' '", "0'V '", "0'mA '", "0.00'kPa'"}, {"0' '", "0' '", "0' '", "0.00"}},
    {19, {"0'g/s'"}, {"0"}},
    {22, {"0.0'% '", "0.0'%'"}, {"0.0' '", "0.0"}},
};

// Values pass through util::TruncExtended before use as codes, standard numbers or hex.
long long Whole(double v) { return static_cast<long long>(util::TruncExtended(v)); }

}  // namespace

std::string ObdStandardText(int standard) {
    // Standards 1 to 33 index the table from 0, so 6 gives "EOBD"; 0 or 34 come back as "0" or
    // "34".
    if (standard >= 1 && standard <= int(std::size(kStandards))) return kStandards[standard - 1];
    return std::to_string(standard);
}

std::string FormatObdPidValue(const TPidObd& pid, bool withUnit) {
    switch (pid.decoder) {
    case 9: return obdiag::FuelSystemStatusText(std::uint8_t(Whole(pid.value[0])), std::uint8_t(Whole(pid.value[1])));
    case 26: return ObdStandardText(int(Whole(pid.value[0])));
    // Only exactly 1 reads as on; any other value, 0.5 included, is off.
    case 27: return pid.value[0] == 1 ? "CHECK ON" : "CHECK OFF";
    default: break;
    }
    for (const Joined& j : kJoined) {
        if (j.decoder != pid.decoder) continue;
        std::string text;
        for (int i = 0; i < 4; ++i) {
            const char* picture = withUnit ? j.withUnit[i] : j.plain[i];
            if (picture) text += util::FormatFloat(picture, pid.value[i]);
        }
        return text;
    }
    if (pid.unit != 0) {
        const std::string value = util::FormatFloat(pid.format, pid.value[0]);
        // An empty unitText prints the bare value even when withUnit is set.
        return withUnit && !pid.unitText.empty() ? value + " " + pid.unitText : value;
    }
    char hex[32];
    // The width is twice byteCount: a 2-byte PID holding 258 shows 0x0102, while PIDs of zero
    // bytes get no padding, so 0 shows 0x0.
    std::snprintf(hex, sizeof hex, "0x%0*llX", 2 * pid.byteCount, static_cast<unsigned long long>(Whole(pid.value[0])));
    return hex;
}

}  // namespace model
