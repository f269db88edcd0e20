// The gas-level sensor presets: the four thresholds (settings 16 to 19) and
// the voltage scaling that follow the chosen sensor type (setting 15).
#include "model/Sterownik.h"
#include "model/Writers.h"

#include <iterator>

namespace {

// Thresholds for settings 16, 17, 18, 19 by sensor type, per preset row.
constexpr std::uint8_t kRow0[][4] = {
    {68, 60, 46, 32},   {32, 46, 60, 68},  {56, 36, 19, 7},  {7, 19, 36, 56},  {140, 120, 100, 70},
    {50, 100, 150, 200}, {25, 40, 80, 120}, {120, 80, 40, 25}, {165, 85, 36, 27}, {27, 36, 85, 165},
};
// Row 1 offers 8 sensor types and row 0 offers 10; GasLevelPreset refuses a type past its row's
// count.
constexpr std::uint8_t kRow1[][4] = {
    {25, 40, 75, 79}, {35, 65, 95, 120}, {60, 40, 20, 5},   {20, 40, 70, 90},
    {20, 40, 55, 75}, {25, 40, 80, 120}, {160, 135, 95, 10}, {17, 39, 80, 145},
};

// The index runs 0, 1, 2 (model 41) or 3 (model 42); index 0 stays 0 whatever the model.
constexpr double kVoltageMultipliers[] = {0.02, 0.021842, 0.011857, 0.011528};

// For example, row 0 type 1 on model 42 gives 1 * 3 = 3, so the multiplier is 0.011528.
int VoltageScaleIndex(int row, int type, int modelType) {
    int index = 0;
    if (row == 0 && (type == 0 || type == 1)) index = 1;
    if (row == 1 && (type == 2 || type == 4)) index = 1;
    if (modelType == 41) index *= 2;
    if (modelType == 42) index *= 3;
    return index;
}

}  // namespace

bool TSterownik::GasLevelPreset(std::uint8_t thresholds[4], int type, int row) {
    const std::uint8_t(*table)[4] = nullptr;
    int types = 0;
    if (row == 0) {
        table = kRow0;
        types = int(std::size(kRow0));
    } else if (row == 1) {
        table = kRow1;
        types = int(std::size(kRow1));
    }
    // An unknown row or an out-of-range type leaves the thresholds as they were and returns false.
    if (!table || type < 0 || type >= types) return false;
    for (int k = 0; k < 4; ++k) thresholds[k] = table[type][k];
    return true;
}

bool TSterownik::SetupSpinner(int sensorType) {
    // A type the link cannot carry to the controller is refused: the spinners show the stored one's.
    const bool refused = sensorType != -1 && !CanWrite(model::TWriter::Setting);
    if (refused) sensorType = -1;
    const std::uint8_t rowFlags = TableByte(15, 1);
    // The row is in bits 4-6 only when bit 7 is set: 0x90 gives row 1, and 0xA0 gives row 2, which
    // has no presets.
    const int row = (rowFlags & 0x80) ? (rowFlags >> 4) & 7 : 0;
    const bool given = sensorType != -1;
    const int type = given ? sensorType : settings_[15].value;

    std::uint8_t t[4];
    // These table bytes stay as the thresholds when the preset call refuses the type, because its
    // result is ignored.
    for (int k = 0; k < 4; ++k) t[k] = TableByte(16 + k, 0);
    GasLevelPreset(t, type, row);

    const double multiplier = kVoltageMultipliers[VoltageScaleIndex(row, type, ModelType())];
    const int offset = 0;
    parameters_[9].scale = multiplier;
    parameters_[9].offset = offset;

    bool written = true;
    // Setting 15 and the four thresholds are stored, then written as one range of five settings.
    if (given) {
        const TWriting writing = Writing(model::TWriter::Setting);
        StoreSettingValue(15, type);
        for (int k = 0; k < 4; ++k) StoreSettingValue(16 + k, t[k]);
        written = WriteSettings(15, 5);
    }

    if (model::GasLevelSpinners* spinners = gasLevelSpinners_) {
        for (int k = 0; k < 4; ++k) {
            model::SpinnerSetup setup;
            setup.min = TableByte(16 + k, 2);
            setup.max = TableByte(16 + k, 3);
            // With no given type, the spinner shows the stored value; its default is still the
            // preset.
            setup.position = given ? t[k] : settings_[16 + k].value;
            setup.defaultPosition = t[k];
            setup.valueMultiplier = multiplier;
            setup.valueOffset = offset * multiplier;
            spinners->SetupSpinner(k, setup);
        }
    }
    // The spinners are set up even when the type is refused or the write fails.
    return !refused && written;
}
