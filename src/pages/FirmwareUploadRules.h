#pragma once
// The rules of a firmware upload from the main window, without widgets: the
// warning a controller image needs before it is sent, how an armed controller
// transfer starts by the controller's work mode, and the image of a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pages {

// A controller image longer than this has a header the warnings may read.
constexpr std::size_t kControllerWarningHeader = 32;

// The warning a controller image needs before the upload question.
enum class TControllerImageWarning {
    None,
    SpecialUse,       // build 200 or more: [11]100
    ChangesDefaults,  // its program holds no copy of the controller's default settings: [11]102
};

// The settings image's defaults (bytes 0, 4, ... 508 of the 1024-byte area-6
// image) found in the program at one start position, every fourth byte.
bool ProgramHoldsDefaultSettings(const std::uint8_t* program, std::size_t size, const std::uint8_t* settingsTable);

// The warning of an image for the connected controller: the special-use build
// first; else, for a program of more than 512 bytes and a controller running
// its application, the default-settings search over the restored program.
TControllerImageWarning ControllerImageWarning(const std::vector<std::uint8_t>& image, bool controllerInLoader,
                                               const std::uint8_t* settingsTable);

// How an armed controller transfer starts.
enum class TUploadStart {
    Now,              // petrol, the loader, or no status block yet
    WaitForPetrol,    // waiting or gas: [10]042, petrol requested, started by the first petrol frame
    SwitchOverFirst,  // switching over: [11]007, the transfer stays armed
};
TUploadStart ControllerUploadStart(bool controllerInLoader, const std::uint8_t* liveRecord, std::size_t size);

// A live record with a status block whose work-mode bits say petrol.
bool LiveRecordOnPetrol(const std::uint8_t* liveRecord, std::size_t size);

// A file's bytes, whole; empty when it cannot be opened, is no regular file,
// is larger than the largest image (checked before a byte is read) or cannot
// be read whole (the cause then in why, when given).
std::vector<std::uint8_t> ReadFirmwareFile(const std::string& path, std::string* why = nullptr);

}  // namespace pages
