// Identification: the replies of the master and the slave, the decoded
// record of the active controller, and the evaluation that picks the target
// and decides what the connect procedure does next.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "model/AdminLog.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "protocol/IxenPacketHeader1.h"

namespace {

using model::packet::kHeader1;
constexpr unsigned kBlock = 94;
using model::colour::kRed;
constexpr int kProgramVersion = 83;  // the newest firmware requirement this program serves
constexpr int kOldestFirmware = 34;

// Model names: our own series name per product line, then the model type.
struct ModelLine {
    int line;
    const char* series;
    std::initializer_list<int> types;  // empty: every type of the line
};
const ModelLine kModelLines[] = {
    {1, "Sequent", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 41, 42}},
    {2, "Duo", {3}},
    {3, "Pro", {3, 5, 6, 7, 11}},
    {4, "Mini", {1, 6, 7}},
    {5, "Diesel", {}},
    {6, "Marine", {3}},
    {7, "Direct", {1, 3, 5, 12, 13, 14, 17, 18, 19}},
};

std::string ModelName(int line, int type) {
    for (const ModelLine& l : kModelLines) {
        if (l.line != line) continue;
        if (l.types.size() == 0) return l.series;
        if (std::find(l.types.begin(), l.types.end(), type) != l.types.end())
            return std::string(l.series) + " " + std::to_string(type);
    }
    return line == 3 ? std::to_string(type) : std::string();
}

std::string TrimmedSerial(const std::uint8_t* bytes) {
    std::string s(reinterpret_cast<const char*>(bytes), 32);
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(s.begin(), s.end(), blank);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void TSterownik::OnIdentificationReply(const std::uint8_t* packet, unsigned size, bool slave) {
    const std::uint8_t* data = packet + kHeader1;
    // Whole (DispatchReply): the application's block, or its loader's up to the controller's role (byte 42).
    const unsigned n = reinterpret_cast<const IxenPacketHeader1_t_*>(packet)->DataBytesWithin(size);
    const int modelType = data[1];
    switchWriteLimit_ = modelType == 41 ? -1 : 80;
    switchReadLimit_ = modelType >= 41 ? -1 : 80;

    // Another controller than the one shown: its OBD maps are not ours, nor any image read before.
    if (std::memcmp(data + 9, images_->identification + 9, 32) != 0) {
        std::memset(images_->obdMaps, 0, sizeof images_->obdMaps);
        imageReads_.Forget();
        RaiseEvent(ceMapsChanged);
    }

    // The loader's shorter block leaves no bytes of an earlier one behind.
    std::uint8_t* block = slave ? slaveBlock_ : masterBlock_;
    const unsigned count = std::min(kBlock, n);
    std::memcpy(block, data, count);
    std::memset(block + count, 0, kBlock - count);

    if (ContinueImageTransfer(packet, size)) return;

    const std::uint8_t obd = (data[2] & 2) ? 1 : 0;
    if (slave) {
        presence_[4] = 1;
        presence_[5] = obd;
    } else if (data[0] != 0) {
        presence_[0] = 1;
    } else if (data[42] == 1) {
        presence_[2] = 1;
        presence_[3] = obd;
    } else {
        presence_[0] = 1;
        presence_[1] = obd;
    }
    obdOnly_ = 0;
    resetUnanswered_ = false;
    SetLinkStage(lsIdentified);
    if (!slave) EvaluateIdentification();
}

int TSterownik::DeclaredSettingsPages() const {
    const std::int32_t pages = controllerInfo_.numbers[9];  // identification byte 72
    return pages > 1 && pages <= kSettingsTablePages ? pages : 1;
}

// The table's pages this controller does not declare are never read: they hold the program's own definitions, as
// a fresh model's, never an earlier controller's (whose ranges and presence would let through a value this one never
// offered) nor zeros (which would show every setting defined there absent, at 0-0, and refuse its writes).
static_assert(sizeof(TSterownik::Images::settingsTable) ==
              std::size_t(TSterownik::kSettingsTablePages) * TSterownik::kSettingsTablePage);
void TSterownik::RestoreUndeclaredSettingsPages() {
    const std::size_t declared = std::size_t(DeclaredSettingsPages()) * kSettingsTablePage;
    std::copy(definedSettingsTable_.begin() + declared, definedSettingsTable_.end(), images_->settingsTable + declared);
}

TInformacjeSterownik TSterownik::DecodeIdentification(const std::uint8_t* b) {
    TInformacjeSterownik r;
    r.bootloader = b[0] == 1;
    r.brand = "Halvane";
    r.modelType = b[1];
    r.variant = b[2];
    r.versionMajor = b[3];
    r.channels = b[4];
    r.productLine = b[5];
    SetInjectionTimeChannels(b[4]);
    r.modelName = ModelName(b[5], b[1]);
    r.versionText = std::to_string(b[3]) + "." + std::to_string(b[4]);
    r.serial = TrimmedSerial(b + 9);
    r.roleByte = b[42];
    if (r.bootloader) r.role = b[42] == 3 ? 2 : b[42] <= 2 ? b[42] : 0;

    if (!r.bootloader) {
        r.firmwareBuild = b[47];
        r.versionText += "." + std::to_string(b[47]);
        if (b[2] != 0) r.versionText += "." + std::to_string(b[2]);
        char date[16];
        std::snprintf(date, sizeof date, "20%u-%02u-%02u", unsigned(b[48]), unsigned(b[49]), unsigned(b[50]));
        r.productionDate = date;
        const std::int32_t numbers[17] = {
            b[57], b[58] << 8 | b[59], b[60], b[61], b[62] << 8 | b[63], b[64], b[65], b[66], b[69], b[72],
            b[73] | b[74] << 8, b[78], b[82], b[83], b[68],
            (b[68] == 0 || b[68] == 2) ? 128 : 0, (b[68] == 0 || b[68] == 2) ? 100 : 0,
        };
        std::copy(std::begin(numbers), std::end(numbers), r.numbers);
        auto timeFormat = [](std::uint8_t kind) { return kind == 4 ? "0.00" : kind == 100 ? "0.0" : ""; };
        for (int id = 13; id <= 28; ++id) GetLiveParameter(id).format = timeFormat(id % 2 ? b[82] : b[83]);
        serialText_ = r.serial;
    }
    r.number = b[84];
    r.fullName = r.brand.empty() ? r.modelName : r.brand + " " + r.modelName;
    r.displayText = r.fullName + "   " + r.versionText;
    if (r.roleByte == 1) r.displayText += " MASTER";
    else if (r.roleByte == 2) r.displayText += " SLAVE";
    return r;
}

// A controller's answer in a procedure that follows a quiet line shows the line back; the procedure's question
// to the OBD module, asked once and first, may have gone out before that. Taken as absent, a module the installer
// chose would be replaced by the controller's OBD without a word: it is asked once more, on the line now live,
// and the evaluation goes on with its answer or its loss.
bool TSterownik::AskObdModuleAgainFirst() {
    const bool controller = presence_[0] || presence_[2] || presence_[4];
    if (!lineWasQuiet_ || presence_[6] || !controller) return false;
    lineWasQuiet_ = false;
    // A question that did not go out has neither an answer nor a loss to wait for.
    moduleAskedAgain_ = RequestObdModuleInfo();
    return moduleAskedAgain_;
}

void TSterownik::OnObdModuleAskedAgain() {
    if (std::exchange(moduleAskedAgain_, false)) EvaluateIdentification();
}

void TSterownik::EvaluateIdentification() {
    if (AskObdModuleAgainFirst()) return;
    lineWasQuiet_ = false;
    StopPollTimer();
    pollTag_ = 2;
    const bool master = presence_[2], slave = presence_[4];
    targetDevice_ = !slave ? 1 : master ? selectedDevice_ : 2;
    std::memcpy(images_->identification, targetDevice_ == 2 ? slaveBlock_ : masterBlock_, kBlock);
    controllerInfo_ = DecodeIdentification(images_->identification);
    if (presence_[3] || presence_[5]) presence_[1] = 1;

    if (HasLogHandler()) {
        Log("\n--== Ocena wyników ==--\n", 0xFF0000);
        static const char* const kLabels[7] = {
            "Sterownik\t\t-> ",        "Sterownik z OBD\t\t-> ",  "Sterownik Master\t-> ", "Sterownik Master z OBD\t-> ",
            "Sterownik Slave\t\t-> ", "Sterownik Slave z OBD\t-> ", "Moduł OBD\t\t-> ",
        };
        for (int i = 0; i < 7; ++i) Log(std::string(kLabels[i]) + TrueFalse(presence_[i]), 0x000000);
    }

    if (presence_[0] || presence_[1] || slave || master) {
        RaiseEvent(master || slave ? ceSlavePresent : ceSlaveAbsent);
        if (images_->identification[0] == 1) {
            if (HasLogHandler()) Log("Sterownik jest w BOOTLOADERZE", 0xFF00FF);
            controllerInfo_.needsNewerProgram = controllerInfo_.needsNewerFirmware = false;
            transmission_.liveData = 1;
            linkStage_ = lsLive;  // directly: the bootloader sends no live frames
            RaiseEvent(ceIdentified);
            return;
        }
        ApplyInjectionTimeScales();
        transmission_.channelMask = images_->identification[66];
        controllerInfo_.needsNewerProgram = controllerInfo_.needsNewerFirmware = false;
        if (images_->identification[57] > kProgramVersion) {
            if (HasLogHandler()) Log("\nWymagany nowszy soft konfiguracyjny", kRed);
            controllerInfo_.needsNewerProgram = true;
        } else if (controllerInfo_.firmwareBuild < kOldestFirmware) {
            if (HasLogHandler()) Log("\nWymagane nowsze firmware", kRed);
            controllerInfo_.needsNewerFirmware = true;
        }
        const std::int32_t found = (presence_[1] ? osController : osNone) | (presence_[6] ? osModule : osNone);
        // An identification answered again on a live link (late, or after a reset) keeps the link's source, the
        // installer's choice among both too, with what it awaits: the link stage stays live, so no handling check
        // would ask again, and "both" would leave the controller's settings read in, nothing awaited and every
        // Save writing nowhere.
        const bool chosen = obd_.source == osController || obd_.source == osModule;
        const bool kept = linkStage_ == lsLive && (found == obd_.source || (found == osBoth && chosen));
        if (!kept) {
            // A new link: what its procedure does not read again, its pages ask for.
            imageReads_.Forget();
            SetObdSource(found);
            // A new link's OBD settings are awaited from its source: the procedure reads the controller's, the
            // OBD handling check the module's.
            obdSettingsAwaited_ = found == osBoth ? 0 : found;
        }
        RestoreUndeclaredSettingsPages();
        RaiseEvent(ceIdentified);
        ReadPage(6, 0);
        return;
    }
    if (presence_[6]) {
        obdOnly_ = 1;
        imageReads_.Forget();
        // Each link of the module's alone waits for the module's word of a controller afresh: the word
        // that restarted the procedure last time is still marked and would keep this link for ever.
        controllerAnnounced_ = 0;
        SetObdSource(osModule);
        // What the model holds of the OBD settings came from the link before (the controller's, when it was
        // there): the module's own are awaited, and read at once.
        obdSettingsAwaited_ = osModule;
        ReadObdModuleSettings();
        RecomputeSettings(true);
        RaiseEvent(ceObdModuleOnly);
        return;
    }
    lineWasQuiet_ = true;  // nothing answered
    RestartConnectProcedure(false, true);
}
