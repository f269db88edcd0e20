#pragma once
// Builds firmware image files for tests and benchmarks, from the file layout
// alone (header fields, the program scrambled with the key table, the check
// value, the MD5 trailer), over the same placeholder key table the program
// reads. The scrambling here is the inverse of the program's descrambling,
// written apart from it, so a fault in one does not cancel out in the other.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Resources.h"
#include "util/MessageDigest5.h"

namespace test_images {

using Bytes = std::vector<std::uint8_t>;

inline const std::uint8_t* KeyTable() {
    static const std::array<std::uint8_t, 3072> table = [] {
        std::array<std::uint8_t, 3072> t{};
        if (auto r = platform::FindResource("IxenProgKey1"))
            std::memcpy(t.data(), r->data(), std::min<std::size_t>(r->size(), t.size()));
        return t;
    }();
    return table.data();
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

inline void AppendMd5(Bytes& image) {
    std::uint8_t digest[16];
    TMessageDigest5 md5;
    md5.AddData(image.data(), unsigned(image.size()));
    md5.FinalDigest(digest);
    image.insert(image.end(), digest, digest + 16);
}

struct ControllerImageSpec {
    unsigned fileSize = 65536;
    std::uint8_t type = 1;                         // byte 15: key block 0
    std::array<std::uint8_t, 4> key{2, 1, 4, 3};   // bytes 17-20 (byte 20 is the trade index)
    std::uint8_t targetDevice = 1;                 // byte 16
    std::uint8_t build = 90;                       // byte 21
    std::uint8_t year = 0;                         // byte 22: year - 2000
    std::array<std::uint8_t, 5> date{6, 30, 12, 45, 10};  // month, day, hour, minute, second
    std::uint8_t seed = 7;                         // program contents
};

// The program size of a file: whole 64 KiB less 8 KiB.
inline unsigned CodeSize(unsigned fileSize) {
    const unsigned whole = fileSize / 65536 * 65536;
    return whole > 8192 ? whole - 8192 : 0;
}

// The brand mark of a trade index (1..9), 15 characters from '@'.
inline const char* BrandMark(unsigned trade) {
    static const char* const marks[] = {"@QuorvexImgFile", "@DRAVIK ImgFile", "@SintuRanvelImg", "@ QYX Img File ",
                                        "@TEVRO Img File", "@ JVQ Img File ", "@PEMU Img File "};
    static const int byTrade[] = {0, 0, 0, 1, 2, 0, 3, 4, 5, 6};
    return marks[byTrade[trade <= 9 ? trade : 0]];
}

// Scrambles one 256-byte program block i into out: the inverse of the
// restore rule (out = in[k] ^ S0[j] ^ c ^ b, c chained from the plain bytes).
inline void ScrambleBlock(const std::uint8_t* keyBlock, const std::uint8_t* plain, unsigned i, std::uint8_t* out) {
    const std::uint8_t* S0 = keyBlock;
    const unsigned a = keyBlock[768 + (i & 255)];
    const std::uint8_t b = keyBlock[512 + (i & 255)];
    std::uint8_t c = keyBlock[256 + (i & 255)];
    for (unsigned j = 0; j < 256; ++j) {
        const unsigned k = j == 11 ? a : (j == a ? 11 : j);
        out[k] = std::uint8_t(plain[j] ^ S0[j] ^ c ^ b);
        c = std::uint8_t(plain[j] ^ S0[j]);
    }
}

// A controller image whose program passes the check. The plain program is
// returned in 'program' when given.
inline Bytes ControllerImage(const ControllerImageSpec& spec = {}, Bytes* program = nullptr) {
    Bytes image(spec.fileSize, 0);
    const unsigned n = CodeSize(spec.fileSize);
    if (spec.fileSize >= 32) {
        std::memcpy(image.data(), BrandMark(spec.key[3]), 15);  // byte 0 untested, 1..14 the mark
        image[15] = spec.type;
        image[16] = spec.targetDevice;
        std::memcpy(image.data() + 17, spec.key.data(), 4);
        image[21] = spec.build;
        image[22] = spec.year;
        std::memcpy(image.data() + 23, spec.date.data(), 5);
    }
    Bytes plain(n);
    for (unsigned i = 0; i < n; ++i) plain[i] = std::uint8_t(i * 31 + spec.seed + (i >> 8));
    if (n >= 256) {
        std::memcpy(plain.data() + n - 16, image.data() + 16, 12);
        std::uint32_t sum = 0;
        std::uint8_t x = 0;
        for (unsigned i = 0; i < n - 4; ++i) {  // the check value itself is not counted
            sum += plain[i];
            x ^= plain[i];
        }
        const std::uint32_t swapped = (sum >> 24) | ((sum >> 8) & 0xFF00u) | ((sum << 8) & 0xFF0000u) | (sum << 24);
        const std::uint32_t check = (swapped & 0xFFFFFF00u) | x;
        PutLe32(image.data() + 28, check);
        PutLe32(plain.data() + n - 4, check);
        const unsigned type = spec.type;
        const std::uint8_t* keyBlock = KeyTable() + 1024 * (type == 1 ? 0 : (type == 2 || type == 3) ? 1 : 2);
        for (unsigned i = 0; i < n / 256; ++i) ScrambleBlock(keyBlock, plain.data() + 256 * i, i, image.data() + 32 + 256 * i);
    }
    // What lies past the program (the loader's part of the file) is filler.
    for (unsigned i = 32 + n; i < spec.fileSize; ++i) image[i] = std::uint8_t(i ^ 0xA5);
    if (program) *program = plain;
    return image;
}

struct ObdImageSpec {
    std::uint8_t pageType = 1;       // byte 31: 1 pages of 256, 2 of the size in bytes 14-15
    std::uint16_t pageSize = 128;    // bytes 14-15
    std::uint8_t pages = 8;          // byte 29
    std::array<std::uint8_t, 4> key{0, 1, 16, 0};  // bytes 17-20
    std::array<std::uint8_t, 5> date{3, 14, 9, 26, 53};
    std::uint8_t year = 0;           // byte 22: year - 2000
    std::uint8_t build = 0;          // byte 21: the last of the version numbers (bytes 18 and 19 are in the key)
    unsigned extra = 16;             // bytes after the pages
};

inline Bytes ObdModuleImage(const ObdImageSpec& spec = {}) {
    const unsigned page = spec.pageType == 1 ? 256 : spec.pageType == 2 ? spec.pageSize : 0;
    Bytes image(32 + page * spec.pages + spec.extra, 0);
    std::memcpy(image.data(), "ImgObdLpg", 9);
    image[14] = std::uint8_t(spec.pageSize);
    image[15] = std::uint8_t(spec.pageSize >> 8);
    std::memcpy(image.data() + 17, spec.key.data(), 4);
    std::memcpy(image.data() + 23, spec.date.data(), 5);
    image[22] = spec.year;
    image[21] = spec.build;
    image[29] = spec.pages;
    image[31] = spec.pageType;
    for (std::size_t i = 32; i < image.size(); ++i) image[i] = std::uint8_t(i * 7 + 3);
    return image;
}

struct PanelImageSpec {
    unsigned size = 1000;                            // with the 16-byte trailer
    std::array<std::uint8_t, 4> key{0x48, 0x53, 0x48, 0x01};  // bytes 16-19; 16 and 18 equal
    std::uint8_t month = 5, day = 17;                // bytes 22, 23
    std::uint8_t year = 0;                           // byte 21: year - 2000
    std::array<std::uint8_t, 3> version{1, 2, 3};    // bytes 24-26
};

inline Bytes SwitchPanelImage(const PanelImageSpec& spec = {}) {
    Bytes image(spec.size - 16, 0);
    std::memcpy(image.data(), "LPGFW-1.00", 10);
    std::memcpy(image.data() + 16, spec.key.data(), 4);
    image[20] = 1;
    image[21] = spec.year;
    image[22] = spec.month;
    image[23] = spec.day;
    std::memcpy(image.data() + 24, spec.version.data(), 3);
    for (std::size_t i = 59; i < image.size(); ++i) image[i] = std::uint8_t(i * 13 + 1);
    AppendMd5(image);
    return image;
}

}  // namespace test_images
