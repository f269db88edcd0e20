#pragma once
// The pages of the main window's page control, in the order of the window's
// form: vehicle data, settings, wizard, calibration, maps, oscilloscope,
// errors, OBD, controller information, firmware, parameter choice, switch
// panel, OBD map; a page not built yet takes its place when it is. A page's
// index is its place in this list and nowhere else; its sheet name is the
// object name the window gives it (and tests find it by); its caption is the
// tab's text. A new page takes its place in the list and its id in TPageId.
#include <cstddef>
#include <cstdint>

enum class TPageId : int {
    Vehicle,         // the vehicle and installer data, the service interval and the working-time lock
    Settings,        // the advanced settings
    Wizard,          // the configuration wizard (no work mode shows its tab)
    Calibration,     // the automatic calibration
    Map,             // the map chart
    Scope,           // the main oscilloscope
    Errors,          // the controller's errors and the work-state log
    Obd,             // the car's OBD: PIDs and values, trouble codes, the auto-erase list
    ControllerInfo,  // the controller information and its change history
    Firmware,        // the firmware catalogs and uploads
    SwitchPanel,     // the dashboard switch panel (shown for a digital panel)
    Readings,        // the live readings' side column (a page of our own, after the controller's pages)
};

struct TPageEntry {
    TPageId id;
    const char* sheet;    // the tab sheet's object name
    const char* caption;  // the tab's text
    // The sheet's Tag, unique among the sheets: the key of its caption in the
    // language texts (a component Tag: section 6, key Tag x 100, or a
    // negative Tag's encoded section and key).
    std::int32_t captionTag;
};

inline constexpr TPageEntry kPages[] = {
    {TPageId::Vehicle, "tbsInformacjeAuta", "Vehicle data", 7125},
    {TPageId::Settings, "tbsTrybZaawansowany", "Settings", 140},
    {TPageId::Wizard, "tbsWizard", "Wizard", 482},
    {TPageId::Calibration, "tbsKalibracja", "Calibration", 65},
    {TPageId::Map, "tbsMapa", "Maps", 481},
    {TPageId::Scope, "tbsOscyloskop", "Oscilloscope", -400012},
    {TPageId::Errors, "tbsBledy", "Errors", 139},
    {TPageId::Obd, "tbsOBD", "OBD", -300007},  // the link state's "OBD": no page text of its own
    {TPageId::ControllerInfo, "tbsSterownikInformacje", "Information", 483},
    {TPageId::Firmware, "tbsFirmware", "Firmware", 487},
    {TPageId::SwitchPanel, "tbsCentralkaCyfrowa", "Gas switch", 484},
    {TPageId::Readings, "Readings", "Readings", 485},
};
inline constexpr int kPageCount = static_cast<int>(std::size(kPages));

// The index of a page in PageControlMain.
constexpr int PageIndex(TPageId id) { return static_cast<int>(id); }
constexpr const TPageEntry& PageEntry(TPageId id) { return kPages[PageIndex(id)]; }
constexpr const char* SheetName(TPageId id) { return PageEntry(id).sheet; }

// The vehicle data page's sheet, which the window does not build yet: places
// that name it find no sheet and leave it be until the page joins kPages.
inline constexpr const char* kVehicleDataSheet = "tbsInformacjeAuta";

namespace page_registry_detail {
constexpr bool InIdOrder() {
    for (int i = 0; i < kPageCount; ++i)
        if (PageIndex(kPages[i].id) != i) return false;
    return true;
}
constexpr bool TagsUnique() {
    for (int i = 0; i < kPageCount; ++i)
        for (int j = 0; j < i; ++j)
            if (kPages[i].captionTag == kPages[j].captionTag) return false;
    return true;
}
}  // namespace page_registry_detail
static_assert(page_registry_detail::InIdOrder(), "kPages lists every page at the index of its id");
static_assert(page_registry_detail::TagsUnique(), "every sheet has a Tag of its own");
