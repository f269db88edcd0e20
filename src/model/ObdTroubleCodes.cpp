// OBD trouble codes: the list read from the car, their descriptions from the
// program's tables, and the list of codes the OBD source erases by itself.
#include <algorithm>
#include <vector>

#include "model/ObdTroubleCodeTable.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/ResourceArchive.h"
#include "protocol/Obdiag.h"
#include "util/CodePage1250.h"

using model::TWriter;

namespace {

// The tables: a ZIP resource each, its one member ("Dtc_eng.csv", "Dtc_pl.csv")
// of "code; description" lines.
struct CodeTable {
    long resource;
    const char* unknown;  // what an unknown code shows
};
constexpr CodeTable kEnglishTable{9997, "Unknown code"};
constexpr CodeTable kPolishTable{9998, "Nieznany kod"};
constexpr int kPolish = 1;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The auto-erase list: two bytes a slot from setting 216; 0xFFFF first means "erase every code".
constexpr int kFirstSlotId = 216;
constexpr int kControllerSlotBytes = 16;
constexpr std::uint16_t kEraseAll = 0xFFFF;
// How many codes the OBD source erased by itself.
constexpr int kEraseCounterId = 194;

}  // namespace

void TSterownik::ParseObdErrors(int kind, const std::uint8_t* words, unsigned count) {
    if (!words) return;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t code = std::uint16_t(words[2 * i] | words[2 * i + 1] << 8);
        if (code == 0) break;
        obdErrors_.push_back({kind, obdiag::TroubleCodeToText(code)});
    }
}

// An answer taken twice (a read sent again crossing a late answer) lists each code once.
void TSterownik::ReplaceObdErrors(int kind, const std::uint8_t* words, unsigned count) {
    std::erase_if(obdErrors_, [kind](const TBladObd& code) { return code.kind == kind; });
    ParseObdErrors(kind, words, count);
}

void TSterownik::LoadTroubleCodeTexts(int language) {
    troubleCodeTexts_.clear();
    const CodeTable& table = language == kPolish ? kPolishTable : kEnglishTable;
    unknownCodeText_ = table.unknown;
    const auto member = platform::FindZipResource(table.resource);
    if (!member) return;
    model::ReadTroubleCodeTable(
        std::string_view(reinterpret_cast<const char*>(member->data()), member->size()), troubleCodeTexts_);
}

void model::ReadTroubleCodeTable(std::string_view text, std::map<std::string, std::string>& table) {
    std::string converted;
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        text.remove_prefix(kUtf8Mark.size());
    } else {
        converted = util::Cp1250ToUtf8(text);
        text = converted;
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t separator = line.find(';');
        if (separator == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, separator));
        if (key.empty()) continue;
        table[std::string(key)] = std::string(Trim(line.substr(separator + 1)));
    }
}

std::string TSterownik::TroubleCodeText(const std::string& code) const {
    const auto found = troubleCodeTexts_.find(code);
    if (found != troubleCodeTexts_.end()) return found->second;
    return unknownCodeText_.empty() ? kEnglishTable.unknown : unknownCodeText_;
}

bool TSterownik::WriteObdSettings(int firstId, int count) {
    if (obd_.source == osController) return WriteSettings(firstId, count);
    if (obd_.source == osModule) return WriteObdModuleSettings(firstId, count);
    return false;
}

bool TSterownik::SaveObdErrorList(bool& eraseAll, bool ignoreMarker, const std::vector<std::string>& codes) {
    // Only to a source the link reaches, and not while the list shown is the source before's (until the new
    // source's settings come).
    if (!CanWrite(TWriter::AutoEraseList) || ObdSettingsAwaited()) return false;
    const TWriting writing = Writing(TWriter::AutoEraseList);
    const bool controller = obd_.source == osController;
    const int slots = ObdErrorSlots();
    const std::size_t count = std::min(codes.size(), std::size_t(slots));
    // Slot i as bytes at id 216 + 2i: the code's second byte, then its first.
    std::vector<std::uint16_t> stored;
    for (std::size_t i = 0; i < count; ++i) {
        bool valid = false;
        const std::uint16_t code = obdiag::TextToTroubleCodeWord(codes[i], &valid);
        if (!valid) continue;
        if (code == kEraseAll) {
            if (!ignoreMarker) eraseAll = true;
            continue;
        }
        stored.push_back(code);
    }
    if (eraseAll) {
        stored.insert(stored.begin(), kEraseAll);
        if (stored.size() > std::size_t(slots)) stored.resize(std::size_t(slots));
    }

    const int bytes = controller ? kControllerSlotBytes : 2 * slots;
    // The source's image (the module's slots run past the OBD settings, into ids the controller uses otherwise).
    const auto store = [&](int id, int value) {
        if (controller)
            StoreControllerSetting(id, value);
        else
            StoreModuleSetting(id, value);
    };
    for (int k = 0; k < bytes; ++k)
        store(kFirstSlotId + k, 0);
    for (std::size_t i = 0; i < stored.size() && int(2 * i + 1) < bytes; ++i) {
        const int id = kFirstSlotId + int(2 * i);
        store(id, stored[i] >> 8);
        store(id + 1, stored[i] & 0xFF);
    }
    return WriteObdSettings(kFirstSlotId, bytes);
}

bool TSterownik::ClearObdErrorList() {
    if (!CanWrite(TWriter::AutoEraseList) || ObdSettingsAwaited()) return false;
    const TWriting writing = Writing(TWriter::AutoEraseList);
    if (obd_.source == osController) {
        for (int k = 0; k < kControllerSlotBytes; ++k)
            StoreControllerSetting(kFirstSlotId + k, 0);
        const bool written = WriteSettings(kFirstSlotId, kControllerSlotBytes);
        ReadSettingValues();
        return written;
    }
    const int bytes = 2 * ObdErrorSlots();
    for (int k = 0; k < bytes; ++k)
        StoreModuleSetting(kFirstSlotId + k, 0);
    const bool written = WriteObdModuleSettings(kFirstSlotId, bytes);
    ReadObdModuleSettings();
    return written;
}

bool TSterownik::ResetObdEraseCounter() {
    if (ObdSettingsAwaited() || !CanWrite(TWriter::ObdEraseCounter)) return false;
    const TWriting writing = Writing(TWriter::ObdEraseCounter);
    if (obd_.source != osModule) return WriteSetting(kEraseCounterId, 0);
    StoreModuleSetting(kEraseCounterId, 0);
    return WriteObdModuleSettings(kEraseCounterId, 1);
}
