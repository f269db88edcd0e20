#pragma once
// detail of the settings and oscilloscope files: the entries, the sections of
// the "set" entry by layout version, and the images a file holds, read and
// checked in full before the model uses any of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ArchiveFiles.h"
#include "platform/ByteBuffer.h"

namespace model {

inline constexpr int kArchiveVersion = 6;
inline constexpr std::size_t kHeaderEntrySize = 100;
inline constexpr std::size_t kOldSetEntrySize = 4608;
inline constexpr std::size_t kModuleInfoSize = 64;
inline constexpr std::size_t kModuleEntrySize = 64 + 256;
// Work-state registers are a few thousand lines; a text entry beyond this is no register.
inline constexpr std::size_t kRegisterEntryLimit = 4u << 20;
// A file named from outside (command line, drop) is opened only below this
// size: the largest file this program writes is far smaller.
inline constexpr std::uint64_t kArchiveFileLimit = 64u << 20;

inline constexpr char kHeaderEntry[] = "header";
inline constexpr char kSetEntry[] = "set";
inline constexpr char kWorkLogEntry[] = "rsp";
inline constexpr char kOldWorkLogEntry[] = "rsp.rsp";
inline constexpr char kRecordingEntry[] = "scope";
inline constexpr char kOldRecordingEntry[] = "trs.trs";
inline constexpr char kScannerEntry[] = "ixenobdscanner";
inline constexpr char kModuleEntry[] = "ixenobdscannerInfo";

struct ArchiveImage {
    int version = 0;
    std::uint8_t identification[512] = {};
    std::uint8_t settingsTable[1024] = {};
    std::uint8_t settingValues[256] = {};
    std::uint8_t petrolMap[1024] = {};
    std::uint8_t gasMap[1024] = {};
    std::uint8_t errorBlock[128] = {};
    std::uint8_t vehicleBlock[256] = {};
    std::uint8_t history[512] = {};
    std::uint8_t correctionMap1[1024] = {};
    std::uint8_t multiplierTable[512] = {};
    std::int32_t rpmSamples[2][256] = {};
    std::uint8_t obdMaps[4][1024] = {};
    std::uint8_t correctionMap2[1024] = {};
    std::uint32_t refuelRegister[128] = {};

    bool hasModuleData = false;
    std::uint8_t moduleInfo[64] = {};
    std::uint8_t moduleSettings[256] = {};

    bool hasWorkLogOld = false;
    std::vector<TZdarzenieRejestruStanuPracy> workLog;
    std::vector<TZdarzenieRejestruStanuPracyOld> workLogOld;

    bool hasRecording = false;
    platform::ByteBuffer recording;
    bool hasScanner = false;
    platform::ByteBuffer scanner;
};

// One section of the "set" entry: its layout column, where the file's bytes
// land (32-bit values are little-endian in the file, as in memory here).
struct SetSection {
    int column;
    std::uint8_t* bytes;
    std::size_t size;
};

// The sections of a layout version (1 to 6) in file order.
std::vector<SetSection> SetSections(ArchiveImage& image, int version, const std::uint32_t (&layout)[10][22]);
// The bytes of "set" in a version: those it must hold, and all of them.
std::size_t SetEntryRequired(int version, const std::uint32_t (&layout)[10][22]);
std::size_t SetEntryFull(int version, const std::uint32_t (&layout)[10][22]);
// Fills the image from a "set" entry of the version; false when it is too short or too long.
bool ReadSetEntry(ArchiveImage& image, const platform::ByteBuffer& set, const std::uint32_t (&layout)[10][22]);

// The lines of a text entry, as a string list reads them (CR LF, LF or CR; a
// last line break adds no line).
std::vector<std::string_view> TextLines(std::string_view text);
std::vector<TZdarzenieRejestruStanuPracy> ParseWorkLog(std::string_view text);
std::string FormatWorkLog(const util::GrowingLog<TZdarzenieRejestruStanuPracy>& log);
std::vector<TZdarzenieRejestruStanuPracyOld> ParseOldWorkLog(std::string_view text);

// The folder part of a file name, with its trailing separator.
std::string FolderOf(const std::string& fileName);

// A typed text (a vehicle make or model) as part of a file name: path
// separators and control characters replaced and no leading dot, so it can
// neither leave the chosen folder nor make a hidden file; whenEmpty for an
// empty text.
std::string FileNamePart(const std::string& text, const char* whenEmpty);

}  // namespace model
