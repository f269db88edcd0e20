#pragma once
// The pages of the main window's page control, in the order of the window's
// form: vehicle data, settings, wizard, calibration, maps, oscilloscope,
// errors, OBD, controller information, firmware and switch panel. The
// parameter choice sheet, hidden at start and shown or filled by nothing, is
// not made; the OBD map is a view tab of the maps page (kSubSheets). A page's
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
};
inline constexpr int kPageCount = static_cast<int>(std::size(kPages));

// The index of a page in PageControlMain.
constexpr int PageIndex(TPageId id) { return static_cast<int>(id); }
constexpr const TPageEntry& PageEntry(TPageId id) { return kPages[PageIndex(id)]; }
constexpr const char* SheetName(TPageId id) { return PageEntry(id).sheet; }

// The sheets inside the pages, by the names their page's tab control gives
// them (the object name of a sheet, the tab's data of a view tab): the maps'
// view tabs, the OBD page's sheets and the wizard's steps, each in its page's
// order. A sheet's name is written here and read everywhere else.
enum class TSubSheetId : int {
    MapBars,
    MapTimes,
    Map2D,
    Map3D,
    MapTable,
    MapCorrections,
    MapObd,
    MapPower,
    ObdPids,
    ObdCodes,
    ObdErase,
    ObdModule,
    WizardStart,
    WizardVehicle,
    WizardInstallation,
    WizardUser,
    WizardCalibration,
    WizardEnd,
};

struct TSubSheetEntry {
    TSubSheetId id;
    TPageId page;       // the page whose tab control holds it
    const char* sheet;  // its name
};

inline constexpr TSubSheetEntry kSubSheets[] = {
    {TSubSheetId::MapBars, TPageId::Map, "tbsMapaSlupki"},
    {TSubSheetId::MapTimes, TPageId::Map, "tbsCzasy"},
    {TSubSheetId::Map2D, TPageId::Map, "tbsMapa2D"},
    {TSubSheetId::Map3D, TPageId::Map, "tbsMapa3D"},
    {TSubSheetId::MapTable, TPageId::Map, "tbsMapaTabela"},
    {TSubSheetId::MapCorrections, TPageId::Map, "tbsMapaKorekty"},
    {TSubSheetId::MapObd, TPageId::Map, "tbsMapaOBD"},
    {TSubSheetId::MapPower, TPageId::Map, "tbsMapaMoc"},
    {TSubSheetId::ObdPids, TPageId::Obd, "tbsObdUstawienia"},
    {TSubSheetId::ObdCodes, TPageId::Obd, "tbsObdBledy"},
    {TSubSheetId::ObdErase, TPageId::Obd, "tbsKasowanieBledowObd"},
    {TSubSheetId::ObdModule, TPageId::Obd, "tbsModulOBD"},
    {TSubSheetId::WizardStart, TPageId::Wizard, "tbsWStart"},
    {TSubSheetId::WizardVehicle, TPageId::Wizard, "tbsWDaneAuta"},
    {TSubSheetId::WizardInstallation, TPageId::Wizard, "tbsWParametryInstalacji"},
    {TSubSheetId::WizardUser, TPageId::Wizard, "tbsWUstawieniaUzytkownika"},
    {TSubSheetId::WizardCalibration, TPageId::Wizard, "tbsWKalibracja"},
    {TSubSheetId::WizardEnd, TPageId::Wizard, "tbsWKoniec"},
};

constexpr const char* SubSheetName(TSubSheetId id) { return kSubSheets[static_cast<int>(id)].sheet; }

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
constexpr bool SameName(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}
// A name finds one sheet: no page or sheet shares its name with another.
constexpr bool SheetNamesUnique() {
    constexpr int subSheets = static_cast<int>(std::size(kSubSheets));
    const auto name = [](int i) { return i < kPageCount ? kPages[i].sheet : kSubSheets[i - kPageCount].sheet; };
    for (int i = 0; i < kPageCount + subSheets; ++i)
        for (int j = 0; j < i; ++j)
            if (SameName(name(i), name(j))) return false;
    return true;
}
constexpr bool SubSheetsInIdOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kSubSheets)); ++i)
        if (static_cast<int>(kSubSheets[i].id) != i) return false;
    return true;
}
}  // namespace page_registry_detail
static_assert(page_registry_detail::InIdOrder(), "kPages lists every page at the index of its id");
static_assert(page_registry_detail::TagsUnique(), "every sheet has a Tag of its own");
static_assert(page_registry_detail::SubSheetsInIdOrder(), "kSubSheets lists every sheet at the index of its id");
static_assert(page_registry_detail::SheetNamesUnique(), "every page and sheet has a name of its own");
