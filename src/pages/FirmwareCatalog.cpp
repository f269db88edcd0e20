/*
 * Recognises firmware images of three kinds by a mark and a header check. It gathers them from zip
 * archives and from .img files under the given roots, and lists for one device the images meant
 * for its target word. Archive members are classified and kept as catalog entries with their head
 * bytes. Files are found by extension and size, their head is read, and it is checked against the
 * kind's header test. ForEachImage feeds catalog entries and then files to a per-kind filter,
 * which adds rows to a Listing and offers some of them to Consider. Finish sorts the rows newest
 * first and sets newer when the device's own date is older than the newest offered row.
 */
#include "pages/FirmwareCatalog.h"
#include "pages/FirmwareImageLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/CalendarDate.h"
#include "platform/ResourceArchive.h"
#include "protocol/FirmwareImage.h"
#include "shell/DateTimeValue.h"

namespace pages {
namespace {

namespace fs = std::filesystem;

using namespace firmware_layout;
// An image shorter than this is no image of any kind.
constexpr std::size_t kSmallestEntry = 16;
// Builds of 67 and above for this target word drive the digital switch-over switch.
constexpr std::uint8_t kDigitalSwitchBuild = 67;
// This target word is compared whole with an image head's target word through SameWord.
constexpr std::uint8_t kDigitalSwitchTarget[4] = {0x00, 0x05, 0x04, 0x01};
// Mode bytes of a controller image.
enum : std::uint8_t { kDualMaster = 1, kDualSlave = 2, kSumming = 4 };
// The smallest files the scans read, and how many header bytes.
constexpr std::uint64_t kControllerSmallestFile = 4096, kObdSmallestFile = 32, kPanelSmallestFile = 75;
// These are the header bytes read for controller and OBD files; panel files read the whole head
// size.
constexpr unsigned kControllerHeadRead = 32, kObdHeadRead = 32;
constexpr const char* kImageExtension = ".img";


// Byte 0 must be '@', and bytes 1-14 must equal bytes 1-14 of one of the marks; each mark's own
// first byte is not compared.
bool HasControllerMark(const std::uint8_t* bytes) {
    if (bytes[0] != '@') return false;
    return std::any_of(std::begin(IxenFileMark1Array), std::end(IxenFileMark1Array),
                       [bytes](const char(&mark)[15]) { return std::memcmp(mark + 1, bytes + 1, 14) == 0; });
}

bool HasObdModuleMark(const std::uint8_t* bytes) {
    // The mark text is copied into 14 zeroed bytes, so for a text of n characters the image's
    // bytes n to 13 must also be zero.
    char mark[14] = {};
    std::memcpy(mark, IxenFileMark2_OBD_LPG, ::strnlen(IxenFileMark2_OBD_LPG, sizeof mark));  // then zero bytes
    return std::memcmp(mark, bytes, sizeof mark) == 0;
}

bool HasSwitchPanelMark(const std::uint8_t* bytes) { return std::memcmp(IxenFileMark3_LPGFirm, bytes, 6) == 0; }

TFirmwareHead HeadOf(const std::uint8_t* bytes, std::size_t size) {
    TFirmwareHead head{};
    // Shorter input leaves the rest of the head zero.
    std::memcpy(head.data(), bytes, std::min<std::size_t>(size, kFirmwareHeadRead));
    return head;
}

TFirmwareDate DateAt(const TFirmwareHead& head, unsigned at, unsigned bytes) {
    TFirmwareDate date{};
    // The bytes past `bytes` stay zero; panel dates copy only 3 bytes and leave the time at zero.
    std::copy_n(head.begin() + at, bytes, date.begin());
    return date;
}

bool EndsWithNoCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    // The ending is compared letter by letter through tolower on unsigned char, so ".IMG" matches
    // ".img".
    return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The first `read` bytes of a file that is still a regular file of the size
// listed; false when fewer arrive. Opened without blocking, so a pipe or
// device put in the file's place is refused, not waited on.
bool ReadHead(const std::string& path, std::uint64_t size, unsigned read, TFirmwareHead& head) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    // The size must still be the listed one, so a file that changed since it was listed is
    // refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == size;
    unsigned got = 0;
    while (ok && got < read) {
        const ssize_t n = ::read(fd, head.data() + got, read - got);
        // An interrupted read is retried. A return of 0 (end of file) or an error stops the loop
        // short, and the result is false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += unsigned(n);
    }
    ::close(fd);
    return ok && got == read;
}

// Rows in the making: the row counter, the newest date and the chosen row.
struct Listing {
    TFirmwareListing result;
    TFirmwareDate newest{};
    // Row numbers run from 1 in the order rows are added, before any sorting.
    int counter = 1;

    TFirmwareRow& Add(int mark, std::string name, long resourceId) {
        TFirmwareRow row;
        row.mark = mark;
        row.number = counter++;
        row.name = std::move(name);
        row.resourceId = resourceId;
        result.rows.push_back(std::move(row));
        return result.rows.back();
    }
    void Consider(const TFirmwareRow& row) {
        // Only a strictly newer date is chosen, so among equal dates the first offered row stays
        // chosen. Dates compare byte by byte, year first, so {25,3,1} beats {24,12,31}.
        if (row.date > newest) {
            newest = row.date;
            result.chosen = row.number;
        }
    }
    // Newest first; equal dates keep the order they were added in.
    TFirmwareListing Finish(bool deviceOlder) {
        // Sorting moves rows, but chosen keeps the row's number, not its position.
        std::stable_sort(result.rows.begin(), result.rows.end(),
                         [](const TFirmwareRow& a, const TFirmwareRow& b) { return a.date > b.date; });
        result.newer = result.chosen >= 0 && deviceOlder;
        return std::move(result);
    }
};

// Every catalog entry of a kind, then every file, each through add (head, mark, name, resource id).
template <class Add>
void ForEachImage(const TFirmwareSources& sources, TFirmwareKind kind, Add&& add) {
    // Catalog entries come first. Every file row gets the file mark and resource id 0, which
    // FirmwareNameText uses to tell files from catalog entries.
    if (sources.catalog)
        for (const ProgFileInfo_t_& entry : *sources.catalog)
            if (entry.kind == kind) add(entry.head, sources.resourceMark, entry.name, entry.resourceId);
    if (sources.files)
        for (const TFirmwareFile& file : *sources.files) add(file.head, kFileMark, file.path, 0L);
}

std::string ThreeNumbers(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

// The note is a mode label, then either Tester for special-use builds or the digital-switch note,
// joined by ", ". Mode 0 adds no label, so with neither build note it is empty. An unknown mode 3
// gives "3".
std::string ControllerNote(const TFirmwareHead& head, const std::string& digitalSwitchNote) {
    std::vector<std::string> parts;
    switch (head[kMode]) {
    case 0: break;
    case kDualMaster: parts.emplace_back("Dual:[Master]"); break;
    case kDualSlave: parts.emplace_back("Dual:[Slave]"); break;
    case kSumming: parts.emplace_back("[8PB-4LPG]"); break;
    default: parts.push_back(std::to_string(head[kMode])); break;
    }
    if (head[kBuild] >= kSpecialUseBuild) parts.emplace_back("Tester");
    else if (head[kBuild] >= kDigitalSwitchBuild && SameWord(head.data() + kTarget, kDigitalSwitchTarget))
        parts.push_back(digitalSwitchNote);
    std::string note;
    for (const std::string& part : parts) note += (note.empty() ? "" : ", ") + part;
    return note;
}

}  // namespace

std::optional<TFirmwareKind> ClassifyFirmwareImage(const std::uint8_t* bytes, std::size_t size) {
    // Null, too short or too large input has no kind. The controller test comes first, then OBD,
    // then switch panel.
    if (!bytes || size < kSmallestEntry || size > kFirmwareImageMaxSize) return std::nullopt;
    const unsigned length = unsigned(size);
    if (HasControllerMark(bytes) && IsControllerImageHeaderValid(bytes, length)) return TFirmwareKind::Controller;
    if (HasObdModuleMark(bytes) && IsObdModuleImageHeaderValid(bytes, length)) return TFirmwareKind::ObdModule;
    if (HasSwitchPanelMark(bytes) && IsSwitchPanelImageHeaderValid(bytes, length)) return TFirmwareKind::SwitchPanel;
    return std::nullopt;
}

void ListZipFirmware(platform::ResourceBytes archive, long resourceId, std::vector<ProgFileInfo_t_>& catalog) {
    // ZipMembers is given the largest image size. Each member that classifies keeps its kind, name
    // and head with the archive's resource id; others are skipped.
    std::vector<platform::ZipMember> members = platform::ZipMembers(archive, kFirmwareImageMaxSize);
    catalog.reserve(catalog.size() + members.size());
    for (const platform::ZipMember& member : members) {
        const std::optional<TFirmwareKind> kind = ClassifyFirmwareImage(member.bytes.data(), member.bytes.size());
        if (!kind) continue;
        catalog.push_back({*kind, member.name, HeadOf(member.bytes.data(), member.bytes.size()), resourceId});
    }
}

std::vector<TFirmwareFile> ScanFirmwareFolder(const std::string& folder, std::string_view extension,
                                              std::uint64_t minSize, unsigned read) {
    std::vector<TFirmwareFile> files;
    std::error_code error;
    // A missing or unreadable folder ends the loop quietly, leaving an empty or partial list.
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code statError;
        // Regular files only (a link to one counts): a pipe or device is never opened.
        if (!entry.is_regular_file(statError) || !EndsWithNoCase(entry.path().filename().string(), extension))
            continue;
        const std::uint64_t size = entry.file_size(statError);
        // Files whose size cannot be read, or lies outside minSize up to the largest image size,
        // are skipped.
        if (statError || size < minSize || size > kFirmwareImageMaxSize) continue;
        TFirmwareFile file{entry.path().string(), size, {}};
        // The read is capped at the head's size.
        if (ReadHead(file.path, size, std::min<unsigned>(read, kFirmwareHeadRead), file.head))
            files.push_back(std::move(file));
    }
    // Files are sorted by path, so the order does not depend on the directory's own order.
    std::sort(files.begin(), files.end(), [](const TFirmwareFile& a, const TFirmwareFile& b) { return a.path < b.path; });
    return files;
}

std::vector<std::string> FirmwareFolders(const std::vector<std::string>& roots, TFirmwareKind kind) {
    std::vector<std::string> folders;
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        // Switch-panel files are looked for in Firmware_switch before Firmware under each
        // non-empty root.
        if (kind == TFirmwareKind::SwitchPanel) folders.push_back((fs::path(root) / "Firmware_switch").string());
        folders.push_back((fs::path(root) / "Firmware").string());
    }
    return folders;
}

std::vector<TFirmwareFile> ScanFirmwareFiles(const std::vector<std::string>& roots, TFirmwareKind kind) {
    // The controller limits are the default; the OBD and panel kinds take their own minimum size,
    // head length and header test.
    std::uint64_t smallest = kControllerSmallestFile;
    unsigned read = kControllerHeadRead;
    bool (*test)(const std::uint8_t*, unsigned) = IsControllerImageHeaderValid;
    if (kind == TFirmwareKind::ObdModule) {
        smallest = kObdSmallestFile;
        read = kObdHeadRead;
        test = IsObdModuleImageHeaderValid;
    } else if (kind == TFirmwareKind::SwitchPanel) {
        smallest = kPanelSmallestFile;
        read = kFirmwareHeadRead;
        test = IsSwitchPanelImageHeaderValid;
    }
    std::vector<TFirmwareFile> files;
    for (const std::string& folder : FirmwareFolders(roots, kind))
        for (TFirmwareFile& file : ScanFirmwareFolder(folder, kImageExtension, smallest, read))
            if (test(file.head.data(), unsigned(file.size))) files.push_back(std::move(file));
    return files;
}

TFirmwareListing ListControllerFirmware(const TFirmwareSources& sources, const std::uint8_t* identification,
                                        TControllerFilter filter) {
    Listing listing;
    // A device in its loader (loader byte 1) gets rows listed but none chosen, and is never marked
    // newer.
    const bool loader = identification[kIdLoader] == 1;
    ForEachImage(sources, TFirmwareKind::Controller,
                 [&](const TFirmwareHead& head, int mark, const std::string& name, long resourceId) {
                     const std::uint8_t mode = head[kMode], build = head[kBuild];
                     // The target word must match, and each filter both requires and excludes:
                     // SpecialUse lists only builds from kSpecialUseBuild up, MasterSlave only
                     // modes 1 and 2, Summing only mode 4, and any other filter none of those.
                     // Example: a mode 2 image of an ordinary build shows only under MasterSlave.
                     if (!SameWord(head.data() + kTarget, identification + kIdTarget) ||
                         (filter == TControllerFilter::SpecialUse) != (build >= kSpecialUseBuild) ||
                         (filter == TControllerFilter::MasterSlave) != (mode == kDualMaster || mode == kDualSlave) ||
                         (filter == TControllerFilter::Summing) != (mode == kSumming))
                         return;
                     TFirmwareRow& row = listing.Add(mark, name, resourceId);
                     const std::string note = ControllerNote(head, sources.digitalSwitchNote);
                     row.version = std::to_string(build) + (note.empty() ? "" : " (" + note + ")");
                     row.date = DateAt(head, kDate, 6);
                     // Only rows built for the device's own mode can be chosen.
                     if (!loader && mode == identification[kIdMode]) listing.Consider(row);
                 });
    const TFirmwareDate device = {identification[kIdDate],     identification[kIdDate + 1],
                                  identification[kIdDate + 2], identification[kIdDate + 3],
                                  identification[kIdDate + 4], identification[kIdDate + 5]};
    // newer is set when the device's 6-byte date is strictly older than the newest chosen row's
    // date.
    return listing.Finish(!loader && device < listing.newest);
}

TFirmwareListing ListObdModuleFirmware(const TFirmwareSources& sources, const std::uint8_t* moduleInfo) {
    Listing listing;
    const bool loader = moduleInfo[kIdLoader] == 1;
    ForEachImage(sources, TFirmwareKind::ObdModule,
                 [&](const TFirmwareHead& head, int mark, const std::string& name, long resourceId) {
                     if (!SameWord(head.data() + kTarget, moduleInfo + kObdInfoTarget)) return;
                     TFirmwareRow& row = listing.Add(mark, name, resourceId);
                     row.version = ThreeNumbers(head[kObdVersion1], head[kObdVersion2], head[kObdVersion3]);
                     row.date = DateAt(head, kDate, 6);
                     // As for controllers, a module in its loader has no row chosen.
                     if (!loader) listing.Consider(row);
                 });
    TFirmwareDate device{};
    std::copy_n(moduleInfo + kObdInfoDate, device.size(), device.begin());
    return listing.Finish(!loader && device < listing.newest);
}

TFirmwareListing ListSwitchPanelFirmware(const TFirmwareSources& sources, const std::uint8_t* switchInfo,
                                         const std::uint8_t* firmwareId) {
    Listing listing;
    ForEachImage(sources, TFirmwareKind::SwitchPanel,
                 [&](const TFirmwareHead& head, int mark, const std::string& name, long resourceId) {
                     // The panel's target word is at the start of switchInfo, but at kPanelTarget
                     // in the head.
                     if (!SameWord(head.data() + kPanelTarget, switchInfo)) return;
                     TFirmwareRow& row = listing.Add(mark, name, resourceId);
                     row.version = ThreeNumbers(head[kPanelVersion], head[kPanelVersion + 1], head[kPanelVersion + 2]);
                     row.date = DateAt(head, kPanelDate, 3);
                     row.withTime = false;
                     // Every matching panel row may be chosen; there is no loader check here.
                     listing.Consider(row);
                 });
    // The firmware id counts as known when any of its bytes is non-zero; otherwise newer stays
    // false.
    const bool known = std::any_of(firmwareId, firmwareId + kSwitchFirmwareIdBytes, [](std::uint8_t b) { return b; });
    // Only year, month and day are set; the zero time matches the rows' 3-byte dates.
    const TFirmwareDate device = {firmwareId[kPanelIdDate], firmwareId[kPanelIdDate + 1], firmwareId[kPanelIdDate + 2],
                                  0, 0, 0};
    return listing.Finish(known && device < listing.newest);
}

std::string FirmwareDateText(const TFirmwareDate& date, bool withTime) {
    double days = 0;
    // Year bytes count from 2000, and a date that does not encode gives an empty text. A time of
    // 12:30:00 adds 45000 / 86400 = 0.52 of a day.
    if (!model::TryEncodeDate(2000 + date[0], date[1], date[2], days)) return {};
    if (withTime) days += ((date[3] * 60.0 + date[4]) * 60.0 + date[5]) / 86400.0;
    return shell::DateTimeText(days).toStdString();
}

std::string FirmwareNameText(const TFirmwareRow& row) {
    // Only file rows (resource id 0) show a name, without its folder; catalog rows show none.
    return row.resourceId == 0 ? fs::path(row.name).filename().string() : std::string();
}

}  // namespace pages
