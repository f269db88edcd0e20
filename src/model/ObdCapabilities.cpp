// What the OBD source can do, by the controller's firmware build or the OBD module's version.
#include "model/Sterownik.h"

namespace {
constexpr int kControllerBuildWithExtension = 66;
constexpr int kModuleVersionWithExtension = 16;
constexpr int kModuleVersionWithSixteenSlots = 12;
}  // namespace

bool TSterownik::HasObdExtension() const {
    if (obd_.source == osController) return FirmwareBuild() >= kControllerBuildWithExtension;
    if (obd_.source == osModule) return ObdModuleVersion() >= kModuleVersionWithExtension;
    return false;
}

int TSterownik::ObdErrorSlots() const {
    return obd_.source == osModule && ObdModuleVersion() >= kModuleVersionWithSixteenSlots ? 16 : 8;
}
