#pragma once
// The firmware catalogs of the controller, the OBD module and the switch
// panel, without widgets: which images a device may take, from the images
// the program carries in its resources and the image files in the firmware
// folders, as grid rows sorted newest first, with the newest suitable image
// chosen. Every entry remembers its own source, so an image is loaded from
// where it was listed and nowhere else.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace pages {

enum class TFirmwareKind : std::int32_t { Controller = 0, ObdModule = 1, SwitchPanel = 2 };

// The head of an image the catalog keeps: its first 59 bytes (fewer for a
// shorter image), the rest zero.
constexpr std::size_t kFirmwareHeadSize = 60;
constexpr unsigned kFirmwareHeadRead = 59;
using TFirmwareHead = std::array<std::uint8_t, kFirmwareHeadSize>;

// One image carried in the program's resources: a member of a ZIP resource.
struct ProgFileInfo_t_ {
    TFirmwareKind kind = TFirmwareKind::Controller;
    std::string name;  // the member's name
    TFirmwareHead head{};
    long resourceId = 0;  // the resource that holds it
};

// The kind of an image by its marks and header test; nothing for anything else.
std::optional<TFirmwareKind> ClassifyFirmwareImage(const std::uint8_t* bytes, std::size_t size);

// Appends the images among the members of a ZIP archive (members shorter
// than 16 bytes, larger than any image, or of no kind are skipped). An
// unreadable archive adds nothing.
void ListZipFirmware(platform::ResourceBytes archive, long resourceId, std::vector<ProgFileInfo_t_>& catalog);

// One image file found in a folder, with the head read from it.
struct TFirmwareFile {
    std::string path;
    std::uint64_t size = 0;
    TFirmwareHead head{};
};

// The regular files of a folder whose names end in extension in any case,
// of at least minSize bytes and at most the largest image there is, each
// with its first `read` bytes (a file that yields fewer is left out); by
// name. The size is checked before a byte is read, and a file that stops
// being a regular file between the listing and the read (a pipe put in its
// place) is left out without waiting on it. A missing folder lists nothing.
std::vector<TFirmwareFile> ScanFirmwareFolder(const std::string& folder, std::string_view extension,
                                              std::uint64_t minSize, unsigned read);

// The folders of one kind below the roots, in lookup order: every root's
// "Firmware" (the switch panel: "Firmware_switch" and then "Firmware").
std::vector<std::string> FirmwareFolders(const std::vector<std::string>& roots, TFirmwareKind kind);

// The files a kind's scan reads from those folders (its smallest file and header bytes, its header test).
std::vector<TFirmwareFile> ScanFirmwareFiles(const std::vector<std::string>& roots, TFirmwareKind kind);

// The controller list's filter (the four radio buttons on the firmware tab).
enum class TControllerFilter { Standard, MasterSlave, Summing, SpecialUse };

// Column 0's mark of a file row; a resource row carries the program's icon index.
constexpr int kFileMark = 1;

// A date as the headers hold it: year - 2000, month, day, hour, minute, second.
using TFirmwareDate = std::array<std::uint8_t, 6>;

struct TFirmwareRow {
    int mark = kFileMark;       // column 0
    int number = 0;             // the row number it got when added
    std::string version;        // column 1
    TFirmwareDate date{};       // column 2, as a value
    bool withTime = true;       // column 2 shows the time too (not for the switch panel)
    std::string name;           // column 3: the file's path or the member's name
    long resourceId = 0;        // the member's resource; 0 for a file
};

struct TFirmwareListing {
    std::vector<TFirmwareRow> rows;  // newest first (equal dates in the order added)
    int chosen = -1;                 // the number of the newest suitable row, -1 for none
    bool newer = false;              // the chosen image is newer than the device's firmware
};

// What a listing needs from outside: the images carried in the program,
// the files of the kind's folders, and the icon index of a resource row.
struct TFirmwareSources {
    const std::vector<ProgFileInfo_t_>* catalog = nullptr;
    const std::vector<TFirmwareFile>* files = nullptr;
    int resourceMark = 0;
    // The note of a build of 67 or more for the digital switch-over switch ([6]027300).
    std::string digitalSwitchNote;
};

// Identification block bytes read here: 0 loader flag, 2-5 target word, 42 mode byte, 48-53 firmware date.
constexpr std::size_t kIdentificationBytes = 54;
// Module information bytes read here: 0 loader flag, 10-13 target word, 54-59 firmware date.
constexpr std::size_t kObdModuleInfoBytes = 60;
// Switch-panel bytes read here: information 0-3 target word; firmware identification 5-7 its date.
constexpr std::size_t kSwitchInfoBytes = 4, kSwitchFirmwareIdBytes = 43;

TFirmwareListing ListControllerFirmware(const TFirmwareSources& sources, const std::uint8_t* identification,
                                        TControllerFilter filter);
TFirmwareListing ListObdModuleFirmware(const TFirmwareSources& sources, const std::uint8_t* moduleInfo);
TFirmwareListing ListSwitchPanelFirmware(const TFirmwareSources& sources, const std::uint8_t* switchInfo,
                                         const std::uint8_t* firmwareId);

// The text of column 2 in the locale's short date (and long time) format.
std::string FirmwareDateText(const TFirmwareDate& date, bool withTime);
// What column 3 shows: a file's name without its folder, nothing for a resource row.
std::string FirmwareNameText(const TFirmwareRow& row);

}  // namespace pages
