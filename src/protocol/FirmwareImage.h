#pragma once
// Firmware image files of the controller, the OBD module and the switch panel:
// the brand marks, the header sanity tests, the controller program's size,
// descrambling and check value, and the MD5 trailer. An image comes from the
// user's disk: every function takes the bytes present and reads nothing past
// them, whatever a header field claims.
#include <cstdint>
#include <string>
#include <vector>

// The marks, laid out as one block: the catalogs find the trade mark right
// after the seven 15-character file marks.
struct IxenImageMarks {
    char fileMark1[7][15];
    char tradeQuorvex[8];
    char obdLpg[10];
    char lpgFirm[11];
};
extern const IxenImageMarks IxenMarks;

extern const char (&IxenFileMark1Array)[7][15];
extern const char* const IxenFileMark1_Quorvex;
extern const char* const IxenFileMark1_Dravik;
extern const char* const IxenFileMark1_Sintu;
extern const char* const IxenFileMark1_QYX;
extern const char* const IxenFileMark1_Tevro;
extern const char* const IxenFileMark1_JVQ;
extern const char* const IxenFileMark1_Pemu;
// Indexed by the trade index of a controller image (0..9).
extern const char* const IxenFirmMark1_ByTrade[10];
extern const char* const IxenTradeMark_Quorvex;  // 8 characters, no terminator
extern const char* const IxenFileMark2_OBD_LPG;
extern const char* const IxenFileMark3_LPGFirm;
extern const char* const IxenFirmMark3_LPGFirm;

// The 3072-byte key table (three key blocks of four 256-byte sub-tables),
// shared with the controllers' boot loaders; read from the resources once.
const std::uint8_t* IxenProgKey1();
constexpr unsigned kIxenProgKey1Size = 3072;

// Header layout of a controller image.
constexpr unsigned kControllerImageHeader = 32;
constexpr unsigned kControllerImageBlock = 256;

// 224 pages when identification byte 41 is 1, 2, 4 or 5, else 480.
unsigned ControllerFlashPages(const std::uint8_t* identification, unsigned size);
// The program size of a controller image file of size bytes.
unsigned ControllerImageCodeSize(unsigned size);
// The key block of the image's type (header byte 15); null for a short image.
const std::uint8_t* ImageKeyBlock(const std::uint8_t* image, unsigned imageSize);
// Restores size / 256 whole blocks of the program into out (which holds size
// bytes); only blocks lying wholly within the image are restored. Returns the
// bytes restored.
unsigned DescrambleControllerImage(const std::uint8_t* image, unsigned imageSize, void* out, unsigned size);
// Computes the check value of the program (stored in check when given) and
// tests it against the header.
bool CheckControllerImage(const std::uint8_t* image, unsigned size, unsigned* check = nullptr);
bool IsControllerImageHeaderValid(const std::uint8_t* image, unsigned size);

unsigned ObdModuleImagePageSize(const std::uint8_t* image, unsigned imageSize, unsigned type);
unsigned ObdModuleImageSize(const std::uint8_t* image, unsigned size);
bool IsObdModuleImageHeaderValid(const std::uint8_t* image, unsigned size);

bool IsSwitchPanelImageHeaderValid(const std::uint8_t* image, unsigned size);
bool IsMd5TrailerValid(const std::uint8_t* image, unsigned size);

// The full test of one kind of image, with the reason of a refusal.
enum class FirmwareImageKind { Controller, ObdModule, SwitchPanel };
enum class FirmwareImageVerdict {
    Accepted,
    TooShort,       // less than the kind's smallest image
    TooLarge,       // more than any image of the kind can be
    BadDate,        // a date or time field out of range
    WrongBrand,     // the file mark is not the one of its trade index
    BadTypeBytes,   // switch panel: type bytes differ or are 0, trade index not 1
    BadPageLayout,  // OBD module: no page size, no pages, or pages past the file
    BadCheckValue,  // controller: the program does not match its check value
    BadDigest,      // the MD5 trailer does not match
};
FirmwareImageVerdict TestFirmwareImage(FirmwareImageKind kind, const std::uint8_t* image, unsigned size);
const char* FirmwareImageVerdictText(FirmwareImageVerdict verdict);

// The largest image file of any kind: an OBD-module image of 255 pages of
// 65,535 bytes behind its header, with a digest trailer.
constexpr std::uint64_t kFirmwareImageMaxSize = 32 + 65535ull * 255 + 16;

// Reads an image file whole; refuses (false, with the reason) a file that is
// not a regular file, is empty, or is larger than kFirmwareImageMaxSize, before
// reading it.
bool ReadFirmwareImageFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& why);
