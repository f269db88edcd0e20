// The controller's settings table (area 6) applied to the setting records.
#include "model/Sterownik.h"

// Each of the 256 four-byte entries gives default, flags, minimum and maximum of
// the setting with the same id. The whole flag byte is taken, so the controller's
// presence, read-only and variant bits replace the built-in ones; value, offset,
// scale, unit and format keep their definitions.
void TSterownik::ApplySettingsTable() {
    for (int id = 0; id < 256; ++id) {
        TNastawa& s = settings_[id];
        s.defaultValue = TableByte(id, 0);
        s.flags = TableByte(id, 1);
        s.minimum = TableByte(id, 2);
        s.maximum = TableByte(id, 3);
    }
}
