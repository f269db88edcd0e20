// Firmware image files: marks, header tests, the controller program's check.
#include "protocol/FirmwareImage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Resources.h"
#include "util/BitOrder.h"
#include "util/MessageDigest5.h"

// Each of the seven file marks fills its 15-byte array exactly, with no terminator; in this file
// they are compared only with memcmp over fixed lengths.
const IxenImageMarks IxenMarks = {
    {
        {'@', 'Q', 'u', 'o', 'r', 'v', 'e', 'x', 'I', 'm', 'g', 'F', 'i', 'l', 'e'},
        {'@', 'D', 'R', 'A', 'V', 'I', 'K', ' ', 'I', 'm', 'g', 'F', 'i', 'l', 'e'},
        {'@', 'S', 'i', 'n', 't', 'u', 'R', 'a', 'n', 'v', 'e', 'l', 'I', 'm', 'g'},
        {'@', ' ', 'Q', 'Y', 'X', ' ', 'I', 'm', 'g', ' ', 'F', 'i', 'l', 'e', ' '},
        {'@', 'T', 'E', 'V', 'R', 'O', ' ', 'I', 'm', 'g', ' ', 'F', 'i', 'l', 'e'},
        {'@', ' ', 'J', 'V', 'Q', ' ', 'I', 'm', 'g', ' ', 'F', 'i', 'l', 'e', ' '},
        {'@', 'P', 'E', 'M', 'U', ' ', 'I', 'm', 'g', ' ', 'F', 'i', 'l', 'e', ' '},
    },
    {'@', 'Q', 'u', 'o', 'r', 'v', 'e', 'x'},
    "ImgObdLpg",
    "LPGFW-1.00",
};

const char (&IxenFileMark1Array)[7][15] = IxenMarks.fileMark1;
const char* const IxenFileMark1_Quorvex = IxenMarks.fileMark1[0];
const char* const IxenFileMark1_Dravik = IxenMarks.fileMark1[1];
const char* const IxenFileMark1_Sintu = IxenMarks.fileMark1[2];
const char* const IxenFileMark1_QYX = IxenMarks.fileMark1[3];
const char* const IxenFileMark1_Tevro = IxenMarks.fileMark1[4];
const char* const IxenFileMark1_JVQ = IxenMarks.fileMark1[5];
const char* const IxenFileMark1_Pemu = IxenMarks.fileMark1[6];
// Indexed by the header's trade index 0 to 9; several indices share the first mark. Only indices 1
// to 9 are checked against the image.
const char* const IxenFirmMark1_ByTrade[10] = {
    IxenMarks.fileMark1[0], IxenMarks.fileMark1[0], IxenMarks.fileMark1[0], IxenMarks.fileMark1[1],
    IxenMarks.fileMark1[2], IxenMarks.fileMark1[0], IxenMarks.fileMark1[3], IxenMarks.fileMark1[4],
    IxenMarks.fileMark1[5], IxenMarks.fileMark1[6],
};
const char* const IxenTradeMark_Quorvex = IxenMarks.tradeQuorvex;
const char* const IxenFileMark2_OBD_LPG = IxenMarks.obdLpg;
const char* const IxenFileMark3_LPGFirm = IxenMarks.lpgFirm;
// Two names for the same mark.
const char* const IxenFirmMark3_LPGFirm = IxenMarks.lpgFirm;

namespace {

// Header fields of a controller image (the OBD module's date sits at the same place).
constexpr unsigned kImageType = 15;
constexpr unsigned kTradeIndex = 20;
constexpr unsigned kMonth = 23, kDay = 24, kHour = 25, kMinute = 26, kSecond = 27;
constexpr unsigned kCheckValue = 28;
constexpr unsigned kHeaderTail = 16;  // the restored program's last 16 bytes repeat header bytes 16..31
// Whole 64-KiB units of a controller image, less the 8 KiB the boot loader keeps.
constexpr unsigned kImageUnit = 65536, kLoaderReserve = 8192;
// The smallest controller image the header test looks at.
constexpr unsigned kControllerHeaderMinimum = 4352;
constexpr unsigned kMd5 = TMessageDigest5::HashSize;
// The smallest image that can carry an MD5 trailer (the loaders' own limit).
constexpr unsigned kMd5ImageMinimum = 75;

// Each date and time byte has only an upper bound, so a day or month of 0 passes.
bool DateFieldsValid(const std::uint8_t* image) {
    return image[kDay] <= 31 && image[kMonth] <= 12 && image[kSecond] <= 59 && image[kMinute] <= 59 &&
           image[kHour] <= 23;
}

// Reads four bytes little-endian; for example, the bytes 78 56 34 12 give 0x12345678.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Restores block i of the program (256 bytes at file offset 32 + 256 i).
void RestoreBlock(const std::uint8_t* key, const std::uint8_t* in, unsigned i, std::uint8_t* out) {
    // The key block holds four 256-byte rows. Row 0 is indexed by the position in the block; rows
    // 1 to 3 are indexed by the block number, cut to 8 bits, so block 256 uses the same row
    // entries as block 0.
    const std::uint8_t* S0 = key;
    const std::uint8_t i8 = std::uint8_t(i);
    const unsigned a = key[768 + i8];
    const std::uint8_t b = key[512 + i8];
    std::uint8_t c = key[256 + i8];
    // Position 11 trades places with position a.
    constexpr unsigned kSwapped = 11;
    for (unsigned j = 0; j < kControllerImageBlock; ++j) {
        // If a is 40, byte 11 is read from in[40] and byte 40 from in[11]. If a is 11, nothing
        // moves.
        const unsigned k = j == kSwapped ? a : (j == a ? kSwapped : j);
        out[j] = std::uint8_t(in[k] ^ S0[j] ^ c ^ b);
        // Each output byte feeds the next one, so a block can only be restored from its first byte
        // on.
        c = std::uint8_t(out[j] ^ S0[j]);
    }
}

}  // namespace

const std::uint8_t* IxenProgKey1() {
    // The table is loaded once, on the first call, from the resource. At most the table's size is
    // copied, and a missing resource leaves the table as it was initialised.
    static const std::array<std::uint8_t, kIxenProgKey1Size> table = [] {
        std::array<std::uint8_t, kIxenProgKey1Size> t{};
        if (auto bytes = platform::FindResource("IxenProgKey1"))
            std::copy_n(bytes->begin(), std::min<std::size_t>(bytes->size(), t.size()), t.begin());
        return t;
    }();
    return table.data();
}

// The kind byte at offset 41 selects 224 pages for kinds 1, 2, 4 and 5, and 480 for any other
// kind, including a missing or too short identification.
unsigned ControllerFlashPages(const std::uint8_t* identification, unsigned size) {
    constexpr unsigned kFlashKind = 41;
    const unsigned kind = identification && size > kFlashKind ? identification[kFlashKind] : 0;
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 ? 224 : 480;
}

// For example, a size of 200000 rounds down to 196608, which gives 188416. Any size under 65536
// rounds down to 0 and gives 0.
unsigned ControllerImageCodeSize(unsigned size) {
    const unsigned whole = size / kImageUnit * kImageUnit;
    return whole > kLoaderReserve ? whole - kLoaderReserve : 0;
}

// Header byte 15 picks the key block: type 1 picks block 0, types 2 and 3 pick block 1, and any
// other type picks block 2, at offsets 0, 1024 and 2048.
const std::uint8_t* ImageKeyBlock(const std::uint8_t* image, unsigned imageSize) {
    if (!image || imageSize <= kImageType) return nullptr;
    const std::uint8_t type = image[kImageType];
    const unsigned block = type == 1 ? 0 : (type == 2 || type == 3) ? 1 : 2;
    return IxenProgKey1() + block * 1024;
}

unsigned DescrambleControllerImage(const std::uint8_t* image, unsigned imageSize, void* out, unsigned size) {
    const std::uint8_t* key = ImageKeyBlock(image, imageSize);
    if (!key || !out || imageSize < kControllerImageHeader) return 0;
    // Only whole blocks that fit both the output and the file after the header are restored. For
    // example, a file with 600 bytes after the header and a large output gives 2 blocks, and the
    // function returns 512.
    const unsigned blocks = std::min(size, imageSize - kControllerImageHeader) / kControllerImageBlock;
    auto* target = static_cast<std::uint8_t*>(out);
    for (unsigned i = 0; i < blocks; ++i)
        RestoreBlock(key, image + kControllerImageHeader + i * kControllerImageBlock, i,
                     target + i * kControllerImageBlock);
    return blocks * kControllerImageBlock;
}

bool CheckControllerImage(const std::uint8_t* image, unsigned size, unsigned* check) {
    // A null image gives a code size of 0, so ok is false and the image is never read.
    const unsigned n = image ? ControllerImageCodeSize(size) : 0;
    // The code size is at most the file less 8 KiB, so every block lies within the file.
    bool ok = n >= kControllerImageBlock;
    std::uint32_t sum = 0;
    std::uint8_t x = 0;
    if (ok) {
        const std::uint8_t* key = ImageKeyBlock(image, size);
        const unsigned blocks = n / kControllerImageBlock;
        std::uint8_t block[kControllerImageBlock];
        for (unsigned i = 0; i < blocks; ++i) {
            RestoreBlock(key, image + kControllerImageHeader + i * kControllerImageBlock, i, block);
            const bool last = i + 1 == blocks;
            // The last four bytes carry the check value itself.
            const unsigned counted = last ? kControllerImageBlock - 4 : kControllerImageBlock;
            for (unsigned j = 0; j < counted; ++j) {
                sum += block[j];
                x ^= block[j];
            }
            // The last restored block's final 16 bytes must equal header bytes 16 to 31, besides
            // the sum test.
            if (last && std::memcmp(block + kControllerImageBlock - 16, image + kHeaderTail, 16) != 0) ok = false;
        }
    }
    // The low byte of the reordered sum is replaced by the XOR of the counted bytes. The value is
    // written to check even when the image fails.
    const unsigned value = (BitOrder::revbyte32(sum) & 0xFFFFFF00u) | x;
    if (check) *check = value;
    // The value is compared with header bytes 28 to 31, read little-endian.
    return ok && Le32(image + kCheckValue) == value;
}

bool IsControllerImageHeaderValid(const std::uint8_t* image, unsigned size) {
    // The code size is either 0 or at least 57344, so any size under 65536 fails here, whatever
    // the 4352 minimum allows.
    if (!image || size < kControllerHeaderMinimum || ControllerImageCodeSize(size) < 16) return false;
    if (!DateFieldsValid(image)) return false;
    const unsigned trade = image[kTradeIndex];
    // Byte 0 is skipped, so only bytes 1 to 14 of the mark are compared. A trade index of 0, or of
    // 10 and above, skips the check.
    if (trade >= 1 && trade <= 9 && std::memcmp(IxenFirmMark1_ByTrade[trade] + 1, image + 1, 14) != 0) return false;
    return true;
}

unsigned ObdModuleImagePageSize(const std::uint8_t* image, unsigned imageSize, unsigned type) {
    constexpr unsigned kPageSize = 14;
    if (type == 1) return 256;
    // For type 2, the page size is the little-endian value at bytes 14 and 15. Type 1 is fixed at
    // 256, and any other type gives 0.
    if (type == 2 && image && imageSize > kPageSize + 1) return unsigned(image[kPageSize] | image[kPageSize + 1] << 8);
    return 0;
}

unsigned ObdModuleImageSize(const std::uint8_t* image, unsigned size) {
    constexpr unsigned kPageCount = 29, kPageType = 31;
    if (!image || size < kControllerImageHeader) return 0;
    // Page count byte 29 times the page size of type byte 31. For example, type 1 with 8 pages
    // gives 2048.
    return ObdModuleImagePageSize(image, size, image[kPageType]) * image[kPageCount];
}

bool IsObdModuleImageHeaderValid(const std::uint8_t* image, unsigned size) {
    const unsigned program = ObdModuleImageSize(image, size);
    // The pages must lie within the file: they are sent from it as they stand.
    return program > 0 && program <= size - kControllerImageHeader && DateFieldsValid(image);
}

bool IsSwitchPanelImageHeaderValid(const std::uint8_t* image, unsigned size) {
    constexpr unsigned kType1 = 16, kType2 = 18, kPanelMonth = 22, kPanelDay = 23;
    // Type bytes 16 and 18 must match and be non-zero, the trade index must be 1, and the day and
    // month come from bytes 23 and 22.
    return image && size > kMd5ImageMinimum && image[kTradeIndex] == 1 && image[kType1] == image[kType2] &&
           image[kType1] != 0 && image[kPanelDay] <= 31 && image[kPanelMonth] <= 12;
}

bool IsMd5TrailerValid(const std::uint8_t* image, unsigned size) {
    if (!image || size < kMd5ImageMinimum) return false;
    std::uint8_t digest[kMd5];
    // The digest covers all but the last 16 bytes, which must equal it.
    TMessageDigest5(image, size - kMd5).FinalDigest(digest);
    return std::memcmp(digest, image + size - kMd5, kMd5) == 0;
}

FirmwareImageVerdict TestFirmwareImage(FirmwareImageKind kind, const std::uint8_t* image, unsigned size) {
    using V = FirmwareImageVerdict;
    // A null image counts as too short, and any size above the limit counts as too large.
    if (!image || size > kFirmwareImageMaxSize) return image ? V::TooLarge : V::TooShort;
    switch (kind) {
    case FirmwareImageKind::Controller:
        // The tests run from the cheapest to the most specific, so a short file is reported as
        // short before its date or mark is read.
        if (size < kControllerHeaderMinimum || ControllerImageCodeSize(size) < 16) return V::TooShort;
        if (!DateFieldsValid(image)) return V::BadDate;
        if (!IsControllerImageHeaderValid(image, size)) return V::WrongBrand;
        return CheckControllerImage(image, size) ? V::Accepted : V::BadCheckValue;
    case FirmwareImageKind::ObdModule:
        if (size < kControllerImageHeader) return V::TooShort;
        if (!DateFieldsValid(image)) return V::BadDate;
        return IsObdModuleImageHeaderValid(image, size) ? V::Accepted : V::BadPageLayout;
    case FirmwareImageKind::SwitchPanel:
        if (size <= kMd5ImageMinimum) return V::TooShort;
        // The panel test is repeated in part to tell a date failure from a type failure; the size
        // test above keeps bytes 22 and 23 inside the file.
        if (!IsSwitchPanelImageHeaderValid(image, size)) return image[23] > 31 || image[22] > 12 ? V::BadDate
                                                                                                 : V::BadTypeBytes;
        return IsMd5TrailerValid(image, size) ? V::Accepted : V::BadDigest;
    }
    // Reached only for a kind value outside the enum.
    return V::TooShort;
}

const char* FirmwareImageVerdictText(FirmwareImageVerdict verdict) {
    switch (verdict) {
    case FirmwareImageVerdict::Accepted: return "image accepted";
    case FirmwareImageVerdict::TooShort: return "file too short for a firmware image";
    case FirmwareImageVerdict::TooLarge: return "file larger than any firmware image";
    case FirmwareImageVerdict::BadDate: return "date or time in the header out of range";
    case FirmwareImageVerdict::WrongBrand: return "image mark does not match its trade index";
    case FirmwareImageVerdict::BadTypeBytes: return "image type bytes or trade index invalid";
    case FirmwareImageVerdict::BadPageLayout: return "page size or page count invalid, or pages past the file";
    case FirmwareImageVerdict::BadCheckValue: return "program does not match the check value";
    case FirmwareImageVerdict::BadDigest: return "MD5 trailer does not match";
    }
    return "unknown";
}
