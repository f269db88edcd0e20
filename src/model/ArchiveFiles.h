#pragma once
// What the model keeps for its settings (*.wSet) and oscilloscope (*.wScope)
// files: the work-state registers they carry, the dialog texts and folders,
// and the state of a settings upload.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/GrowingLog.h"

// One event of the work-state register: its code and the recording time in seconds.
struct TZdarzenieRejestruStanuPracy {
    std::int32_t code = 0;
    double time = 0.0;
};

// One event of the older files' register: two texts.
struct TZdarzenieRejestruStanuPracyOld {
    std::string first;
    std::string second;
};

// The dialogs' texts, set by the main window with its language.
struct TUstawienieDialogow {
    std::string settingsFilterName;
    std::string scopeFilterName;
    std::string openTitle;
    std::string saveTitle;
    std::string overwriteQuestion;
};

// The dialogs' initial folders.
struct TSciezkiZapisu {
    std::string settingsFolder;
    std::string scopeFolder;
};

// The 8-bit text of count stored bytes, unscrambled with the packet-format-2 coding under seed.
std::string DescrambleStoredText(std::uint8_t seed, const std::uint8_t* bytes, unsigned count);

// What a file holds and how it is opened; distinct from the upload flag.
enum TArchiveKind : int { akSettings = 0, akScope = 1 };

namespace model {

// The images a file holds, read and checked before any of them is used.
struct ArchiveImage;

// The sections an upload may write, after the upload flag itself.
enum UploadSection {
    usSettings,
    usVehicleBlock,
    usPetrolMap,
    usGasMap,
    usCorrectionMaps,
    usCurvePage1,
    usCurvePage2,
    usCurvePage0,
    usCount
};

struct ArchiveFiles {
    std::string lastArchiveName;
    std::string settingsFolder, scopeFolder;
    std::string settingsFilter, scopeFilter;
    std::string openTitle, saveTitle, overwriteQuestion;
    // Empty: the built-in password (never logged or shown).
    std::string password;

    std::array<std::uint8_t, usCount> uploadSections{};
    std::uint32_t uploadStepsDone = 0;
    std::uint32_t uploadStepCount = 0;
    // Writes of the running upload not yet acknowledged, by memory area.
    std::array<std::uint32_t, 16> uploadPending{};

    std::uint8_t reportFlag = 0;
    std::string reportFileName;
    std::uint8_t scopeFileLoaded = 0;
    std::uint32_t scopeLengthToSave = 0;
    std::uint32_t loadedScopeLength = 0;
    // Kept up to date by the vehicle page; they name a new file.
    std::string vehicleMake, vehicleModel;

    util::GrowingLog<TZdarzenieRejestruStanuPracy> workLog;
    std::vector<TZdarzenieRejestruStanuPracyOld> workLogOld;
};

}  // namespace model
