// The notice of writes a lost link (or a device that left them unanswered on a link that goes on) took
// unconfirmed: each change named as the installer made it (the protocol dialog's fields, a setting by its name, a
// run of settings by its ids, another writer's change by its control's caption, the settings it carries included)
// with its device, once; the calibration's own writes as the calibration's, in every language.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/ModulJezyka.h"
#include "shell/SettingsWriteLossNotice.h"
#include "util/LanguageFile.h"

namespace {

using model::SettingsDevice;
using model::TWriter;
using model::UnconfirmedWrite;
using Lines = std::vector<std::string>;

// Only the sections the notice reads are filled: section 6 holds writers' captions, section 9
// setting names, section 11 the notice's own words and section 19 the multiplier's caption.
// Setting 21's key is there with an empty text, so a range reaching 21 must fall back to the
// numbered form.
const Lines kLanguage = {
    "[0]",
    "0 = 2",
    "[6]",
    "001700 = Gas injectors",
    "014200 = Erase errors",
    "035000 = Gas switch settings",
    "035600 = Uptime lock",
    "048100 = Maps",
    "049800 = Corrections",
    "712500 = Vehicle data",
    "[9]",
    "01500 = Gas level sensor",
    "01600 = Level 1",
    "01700 = Level 2",
    "02000 = MAF source",
    "02100 =",
    "[11]",
    "191 = Not confirmed:",
    "192 = OBD protocol: ECU address",
    "193 = OBD protocol: user PIDs",
    "194 = Settings",
    "195 = controller",
    "196 = OBD module",
    "200 = OBD: PIDs selected for reading",
    "207 = What the calibration wrote itself",
    "213 = Not confirmed, read again now:",
    "[19]",
    "6 = Multiplier",
};

// One table row: a label for the trace, the unconfirmed writes handed to the notice, and the
// change lines expected from them in order.
struct NoticeCase {
    const char* what;
    std::vector<UnconfirmedWrite> writes;
    Lines changes;
};

// Every case is checked under both leads, so a change line never depends on whether the link
// ended.
TEST(SettingsWriteLossNotice, NamesEachChangeAsTheInstallerMadeItOnItsDevice) {
    // The loader ignores the id it is asked for and returns the table above, so loading English
    // gives exactly these texts.
    TModulJezyka language([](int) -> std::optional<Lines> { return kLanguage; });
    ASSERT_TRUE(language.LoadLanguage(ljEnglish));
    // The expected lines show the rules: a range names each named setting or else prints "Settings
    // first-last", one byte of the dialog's 4-byte field is no longer the dialog's, repeated
    // changes of one writer collapse to one line, and calibration writes become one line of their
    // own, whatever their writer.
    const NoticeCase cases[] = {
        {"the dialog's PIDs, each device",
         {{SettingsDevice::ObdModule, 208, 4}, {SettingsDevice::Controller, 208, 4}},
         {"OBD protocol: user PIDs (OBD module)", "OBD protocol: user PIDs (controller)"}},
        {"the dialog's address", {{SettingsDevice::Controller, 200, 4}}, {"OBD protocol: ECU address (controller)"}},
        {"the same bytes, one of them", {{SettingsDevice::ObdModule, 208, 1}}, {"Settings 208 (OBD module)"}},
        {"one setting by its name", {{SettingsDevice::Controller, 20, 1}}, {"MAF source (controller)"}},
        {"a few settings by their names",
         {{SettingsDevice::Controller, 15, 3}},
         {"Gas level sensor (controller)", "Level 1 (controller)", "Level 2 (controller)"}},
        {"one of them without a name", {{SettingsDevice::Controller, 20, 2}}, {"Settings 20-21 (controller)"}},
        {"a whole image", {{SettingsDevice::Controller, 0, 256}}, {"Settings 0-255 (controller)"}},
        {"a setting by its name whichever writer changed it",
         {{SettingsDevice::Controller, 20, 1, TWriter::MafSource},
          {SettingsDevice::ObdModule, 208, 4, TWriter::AdvancedObd}},
         {"MAF source (controller)", "OBD protocol: user PIDs (OBD module)"}},
        {"the maps, the multiplier table and the curve tables",
         {{SettingsDevice::Controller, 0, 0, TWriter::MapCells},
          {SettingsDevice::Controller, 0, 0, TWriter::MultiplierTable},
          {SettingsDevice::Controller, 0, 0, TWriter::CurveTable}},
         {"Maps (controller)", "Multiplier (controller)", "Corrections (controller)"}},
        {"the controller's other writers",
         {{SettingsDevice::Controller, 0, 0, TWriter::InjectorChannels},
          {SettingsDevice::Controller, 0, 0, TWriter::VehicleInfo},
          {SettingsDevice::Controller, 0, 0, TWriter::SwitchPanelSettings},
          {SettingsDevice::Controller, 0, 0, TWriter::AccessLock}},
         {"Gas injectors (controller)", "Vehicle data (controller)", "Gas switch settings (controller)",
          "Uptime lock (controller)"}},
        {"the car's codes and PIDs through each OBD source",
         {{SettingsDevice::ObdModule, 0, 0, TWriter::ObdCodeErase},
          {SettingsDevice::Controller, 0, 0, TWriter::ObdCodeErase},
          {SettingsDevice::ObdModule, 0, 0, TWriter::PidSelection}},
         {"Erase errors (OBD module)", "Erase errors (controller)", "OBD: PIDs selected for reading (OBD module)"}},
        {"a settings writer's write that carries no settings",
         {{SettingsDevice::Controller, 0, 0, TWriter::Setting}},
         {"Settings (controller)"}},
        {"the working-time lock by its caption: its bytes and its code one change",
         {{SettingsDevice::Controller, 252, 4, TWriter::AccessLock},
          {SettingsDevice::Controller, 0, 0, TWriter::AccessLock}},
         {"Uptime lock (controller)"}},
        {"the map chart's curve points and idle multiplier by the chart's control, each with its table",
         {{SettingsDevice::Controller, 95, 1, TWriter::MultiplierTable},
          {SettingsDevice::Controller, 128, 2, TWriter::CurveTable},
          {SettingsDevice::Controller, 0, 0, TWriter::MultiplierTable},
          {SettingsDevice::Controller, 56, 1, TWriter::MultiplierTable}},
         {"Multiplier (controller)", "Corrections (controller)"}},
        {"the calibration's stage bits, its results and its multiplier table refill: the calibration's, once",
         {{SettingsDevice::Controller, 61, 1, TWriter::Setting, true},
          {SettingsDevice::Controller, 0, 256, TWriter::Setting, true},
          {SettingsDevice::Controller, 0, 0, TWriter::MultiplierTable, true}},
         {"What the calibration wrote itself (controller)"}},
        {"the calibration's beside the installer's own change of the same setting",
         {{SettingsDevice::Controller, 16, 1, TWriter::Setting, true}, {SettingsDevice::Controller, 16, 1}},
         {"What the calibration wrote itself (controller)", "Level 1 (controller)"}},
    };
    // The lead says whether the loss ended the link or the link goes on, the device read again now.
    for (const bool linkGoesOn : {false, true}) {
        // Each case gets its own notice; nothing carries over between cases or between the two
        // leads.
        for (const NoticeCase& c : cases) {
            SCOPED_TRACE(c.what);
            // The writes are passed as given, so the order of the lines comes from the order of
            // the writes.
            const shell::SettingsWriteLossNotice notice = shell::NoticeOfLostWrites(c.writes, linkGoesOn, language);
            // The lead is chosen by the flag alone; the writes never change it.
            EXPECT_EQ(notice.lead, linkGoesOn ? "Not confirmed, read again now:" : "Not confirmed:");
            // The whole vector is compared, so a duplicated, missing or reordered line fails the
            // case.
            EXPECT_EQ(notice.changes, c.changes);
        }
    }
}

// The text of a key in a carried language file, as the file has it (none when it lacks the key).
std::string FileText(int languageId, const std::string& section, const std::string& key) {
    // The section the scan is in, taken from the last section header seen; before any header it
    // matches no section.
    std::string at;
    // The language must have a carried file; the value is required here, not checked.
    const std::vector<std::string> lines = CarriedLanguageFile(languageId).value();
    for (const std::string& raw : lines) {
        const util::LanguageLine line = util::ParseLanguageLine(raw);
        if (line.kind == util::LanguageLine::Kind::Section) at = line.section;
        // The first text line under the wanted section with the wanted key wins; the same key
        // under another section is skipped.
        if (line.kind == util::LanguageLine::Kind::Text && at == section && line.key == key) return line.text;
    }
    // An empty string stands for a missing key, which the test below catches because the expected
    // line would then be only the device suffix.
    return {};
}

// Unlike the first test, each language here is the real carried file, so the expected lines are
// built from that file's own texts.
TEST(SettingsWriteLossNotice, NamesTheCalibrationTheLockAndTheChartInEveryLanguage) {
    // Two writes are the calibration's, so they give one line; the lock, the curve point and the
    // multiplier point each give their writer's caption.
    const std::vector<UnconfirmedWrite> writes = {
        {SettingsDevice::Controller, 61, 1, TWriter::Setting, true},         // the calibration's stage bits
        {SettingsDevice::Controller, 0, 0, TWriter::MultiplierTable, true},  // the table refilled on its stop
        {SettingsDevice::Controller, 252, 4, TWriter::AccessLock},           // the lock
        {SettingsDevice::Controller, 128, 2, TWriter::CurveTable},           // a correction curve's point
        {SettingsDevice::Controller, 95, 1, TWriter::MultiplierTable},       // the multiplier curve's last point
    };
    // The nine language ids the program carries files for.
    for (const int id :
         {ljEnglish, ljPolish, ljRussian, ljSpanish, ljTurkish, ljSerbian, ljGreek, ljHungarian, ljCzech}) {
        SCOPED_TRACE(id);
        // Default-constructed, the module loads the carried file of the id it is given.
        TModulJezyka language;
        ASSERT_TRUE(language.LoadLanguage(TLanguageId(id)));
        // The device suffix the notice appends, in this language's words.
        const std::string controller = " (" + FileText(id, "11", "195") + ")";
        // Order: the calibration's line first, then the installer's changes as their writes come,
        // the curve table before the multiplier point.
        const Lines expected = {FileText(id, "11", "207") + controller, FileText(id, "6", "035600") + controller,
                                FileText(id, "6", "049800") + controller, FileText(id, "19", "6") + controller};
        // A missing text leaves only the suffix, so this tells a lacking file apart from a wrong
        // notice.
        for (const std::string& line : expected)
            ASSERT_NE(line, controller) << "a text the file lacks";
        // A non-English file whose calibration text equals the English one counts as untranslated.
        if (id != ljEnglish) {
            EXPECT_NE(expected[0], FileText(ljEnglish, "11", "207") + controller) << "untranslated";
        }
        // The link-ended lead is used; only the change lines are compared here.
        EXPECT_EQ(shell::NoticeOfLostWrites(writes, false, language).changes, expected);
    }
}

}  // namespace
