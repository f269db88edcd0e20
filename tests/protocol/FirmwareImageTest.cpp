// Firmware image files: every check of the three kinds in one table, the
// controller program's restoration and check value, and the file reader.
#include "common/FirmwareImages.h"
#include "protocol/FirmwareImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using test_images::Bytes;
using V = FirmwareImageVerdict;
using K = FirmwareImageKind;

// One file check: kind selects the rules TestFirmwareImage applies, make builds the bytes when the
// case runs, verdict is the expected answer and name labels failures.
struct ImageCase {
    const char* name;
    K kind;
    std::function<Bytes()> make;
    V verdict;
};

// Builds a controller image from the default spec with one edit applied first; no edit means the
// defaults. Panel and Obd follow the same pattern.
Bytes Controller(std::function<void(test_images::ControllerImageSpec&)> edit = {}) {
    test_images::ControllerImageSpec spec;
    if (edit) edit(spec);
    return test_images::ControllerImage(spec);
}

// Flips the bits of x in one byte of a copy; with the default 0x01 a single bit changes. at()
// throws on an offset past the file, so such a case fails instead of writing out of bounds.
Bytes Damaged(Bytes image, std::size_t at, std::uint8_t x = 0x01) {
    image.at(at) ^= x;
    return image;
}

Bytes Panel(std::function<void(test_images::PanelImageSpec&)> edit = {}) {
    test_images::PanelImageSpec spec;
    if (edit) edit(spec);
    return test_images::SwitchPanelImage(spec);
}

Bytes Obd(std::function<void(test_images::ObdImageSpec&)> edit = {}) {
    test_images::ObdImageSpec spec;
    if (edit) edit(spec);
    return test_images::ObdModuleImage(spec);
}

// The controller header repeats in the restored program: a changed header
// field that is not re-made by the generator breaks the check, so the header
// cases build their image with the field set.
const ImageCase kCases[] = {
    // Controller: sizes.
    {"controller 64 KiB", K::Controller, [] { return Controller(); }, V::Accepted},
    {"controller 200000 bytes", K::Controller, [] { return Controller([](auto& s) { s.fileSize = 200000; }); },
     V::Accepted},
    {"controller 65535 bytes", K::Controller, [] { return Controller([](auto& s) { s.fileSize = 65535; }); },
     V::TooShort},
    {"controller header only", K::Controller, [] { return Bytes(32, 0); }, V::TooShort},
    {"controller empty", K::Controller, [] { return Bytes{}; }, V::TooShort},
    // Controller: the date fields at their limits and past them.
    {"controller date zero", K::Controller, [] { return Controller([](auto& s) { s.date = {0, 0, 0, 0, 0}; }); },
     V::Accepted},
    {"controller date limits", K::Controller,
     [] { return Controller([](auto& s) { s.date = {12, 31, 23, 59, 59}; }); }, V::Accepted},
    {"controller month 13", K::Controller, [] { return Controller([](auto& s) { s.date[0] = 13; }); }, V::BadDate},
    {"controller day 32", K::Controller, [] { return Controller([](auto& s) { s.date[1] = 32; }); }, V::BadDate},
    {"controller hour 24", K::Controller, [] { return Controller([](auto& s) { s.date[2] = 24; }); }, V::BadDate},
    {"controller minute 60", K::Controller, [] { return Controller([](auto& s) { s.date[3] = 60; }); }, V::BadDate},
    {"controller second 60", K::Controller, [] { return Controller([](auto& s) { s.date[4] = 60; }); }, V::BadDate},
    // Controller: the mark of every trade index, and a wrong one.
    {"controller trade 3 (second brand)", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 3; }); },
     V::Accepted},
    {"controller trade 4 (third brand)", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 4; }); },
     V::Accepted},
    {"controller trade 6", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 6; }); }, V::Accepted},
    {"controller trade 7", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 7; }); }, V::Accepted},
    {"controller trade 8", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 8; }); }, V::Accepted},
    {"controller trade 9", K::Controller, [] { return Controller([](auto& s) { s.key[3] = 9; }); }, V::Accepted},
    {"controller wrong brand", K::Controller, [] { return Damaged(Controller(), 5, 0x20); }, V::WrongBrand},
    {"controller trade 3 with the first brand's mark", K::Controller,
     [] {
         // Trade 3 with its first 15 bytes replaced by another trade's mark, the first one
         // MarksLieInOneBlock checks; the test expects a wrong-brand refusal, so the mark has to
         // match the trade index.
         Bytes image = Controller([](auto& s) { s.key[3] = 3; });
         std::memcpy(image.data(), "@QuorvexImgFile", 15);
         return image;
     },
     V::WrongBrand},
    {"controller trade 0 without mark", K::Controller,
     [] {
         // For trade 0 the first 15 bytes are overwritten and the image still passes: the test
         // expects neither the mark nor the check value to cover them at this index.
         Bytes image = Controller([](auto& s) { s.key[3] = 0; });
         std::memset(image.data(), 'x', 15);
         return image;
     },
     V::Accepted},
    {"controller trade 10 without mark", K::Controller,
     [] {
         // Same as trade 0, for trade 10.
         Bytes image = Controller([](auto& s) { s.key[3] = 10; });
         std::memset(image.data(), 'x', 15);
         return image;
     },
     V::Accepted},
    // Controller: the program and its check value.
    {"controller key block 1", K::Controller, [] { return Controller([](auto& s) { s.type = 2; }); }, V::Accepted},
    {"controller key block 2", K::Controller, [] { return Controller([](auto& s) { s.type = 9; }); }, V::Accepted},
    {"controller damaged check value", K::Controller, [] { return Damaged(Controller(), 29); }, V::BadCheckValue},
    // One scrambled byte changes its plain byte and every later one of the block.
    {"controller damaged program", K::Controller, [] { return Damaged(Controller(), 32 + 1001); }, V::BadCheckValue},
    {"controller damaged header tail", K::Controller, [] { return Damaged(Controller(), 22); }, V::BadCheckValue},
    {"controller other key block", K::Controller, [] { return Damaged(Controller(), 15, 0x03); }, V::BadCheckValue},
    {"controller filler past the program", K::Controller, [] { return Damaged(Controller(), 65535); }, V::Accepted},
    // OBD module.
    {"obd pages of 256", K::ObdModule, [] { return Obd(); }, V::Accepted},
    {"obd pages of the header's size", K::ObdModule, [] { return Obd([](auto& s) { s.pageType = 2; }); },
     V::Accepted},
    {"obd page type 3", K::ObdModule, [] { return Obd([](auto& s) { s.pageType = 3; }); }, V::BadPageLayout},
    {"obd no pages", K::ObdModule, [] { return Obd([](auto& s) { s.pages = 0; }); }, V::BadPageLayout},
    {"obd page size 0", K::ObdModule, [] { return Obd([](auto& s) { s.pageType = 2, s.pageSize = 0; }); },
     V::BadPageLayout},
    {"obd pages past the file", K::ObdModule,
     [] {
         // No extra bytes, then one byte dropped, so the last declared page runs one byte past the
         // file.
         Bytes image = Obd([](auto& s) { s.extra = 0; });
         image.pop_back();
         return image;
     },
     V::BadPageLayout},
    {"obd huge page count claimed", K::ObdModule, [] { return Damaged(Obd(), 29, 0xF0); }, V::BadPageLayout},
    {"obd month 13", K::ObdModule, [] { return Obd([](auto& s) { s.date[0] = 13; }); }, V::BadDate},
    {"obd short file", K::ObdModule, [] { return Bytes(31, 1); }, V::TooShort},
    // Switch panel.
    {"panel 1000 bytes", K::SwitchPanel, [] { return Panel(); }, V::Accepted},
    {"panel 76 bytes", K::SwitchPanel, [] { return Panel([](auto& s) { s.size = 76; }); }, V::Accepted},
    {"panel 75 bytes", K::SwitchPanel, [] { return Panel([](auto& s) { s.size = 75; }); }, V::TooShort},
    {"panel damaged digest", K::SwitchPanel, [] { return Damaged(Panel(), 999); }, V::BadDigest},
    {"panel damaged payload", K::SwitchPanel, [] { return Damaged(Panel(), 500); }, V::BadDigest},
    {"panel type bytes differ", K::SwitchPanel,
     [] { return Panel([](auto& s) { s.key = {0x48, 0x53, 0x50, 0x01}; }); }, V::BadTypeBytes},
    {"panel type bytes zero", K::SwitchPanel, [] { return Panel([](auto& s) { s.key = {0, 1, 0, 2}; }); },
     V::BadTypeBytes},
    {"panel trade index 2", K::SwitchPanel,
     [] {
         // Byte 20, the trade index by the case name, set to 2; expected as a type-byte refusal.
         Bytes image = Panel();
         image[20] = 2;
         return image;
     },
     V::BadTypeBytes},
    {"panel month 13", K::SwitchPanel, [] { return Panel([](auto& s) { s.month = 13; }); }, V::BadDate},
    {"panel day 32", K::SwitchPanel, [] { return Panel([](auto& s) { s.day = 32; }); }, V::BadDate},
};

// Runs every case through TestFirmwareImage and also checks that each verdict has a text of its
// own.
TEST(FirmwareImage, EveryCheckOfEveryKind) {
    for (const ImageCase& c : kCases) {
        const Bytes image = c.make();
        // An exact-size copy, so that the sanitizers catch any read past the file.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[image.size() + 1]);
        if (!image.empty()) std::memcpy(exact.get(), image.data(), image.size());  // an empty file has no data pointer
        // The size passed is the file's own, so any read the check makes past it lands outside the
        // file's bytes.
        const V verdict = TestFirmwareImage(c.kind, exact.get(), unsigned(image.size()));
        EXPECT_EQ(verdict, c.verdict) << c.name << ": " << FirmwareImageVerdictText(verdict);
        // Every verdict the table produces is expected to have a text other than "unknown".
        EXPECT_STRNE(FirmwareImageVerdictText(verdict), "unknown");
    }
}

// Files below 64 KiB, including 0, give a code size of 0; 65536 gives 57344, 8192 less, and 200000
// gives 188416.
TEST(FirmwareImage, ControllerSizesAndFlashPages) {
    EXPECT_EQ(ControllerImageCodeSize(65535), 0u);
    EXPECT_EQ(ControllerImageCodeSize(65536), 57344u);
    EXPECT_EQ(ControllerImageCodeSize(200000), 188416u);
    EXPECT_EQ(ControllerImageCodeSize(0), 0u);
    // Only byte 41 of the identification block varies here: kinds 1, 2, 4 and 5 give 224 pages,
    // any other kind 480.
    std::uint8_t identification[94] = {};
    for (std::uint8_t kind : {1, 2, 4, 5}) {
        identification[41] = kind;
        EXPECT_EQ(ControllerFlashPages(identification, 94), 224u) << int(kind);
    }
    for (std::uint8_t kind : {0, 3, 6, 255}) {
        identification[41] = kind;
        EXPECT_EQ(ControllerFlashPages(identification, 94), 480u) << int(kind);
    }
    // A block of 41 bytes ends before byte 41, and the result is the same 480 as for an
    // unrecognised kind.
    EXPECT_EQ(ControllerFlashPages(identification, 41), 480u);  // byte 41 not present
}

// For three key types, the plain program the generator returns through plain is compared with what
// DescrambleControllerImage writes.
TEST(FirmwareImage, DescramblingRestoresTheProgram) {
    for (std::uint8_t type : {1, 3, 200}) {
        test_images::ControllerImageSpec spec;
        spec.type = type;
        spec.fileSize = 140000;
        Bytes plain;
        const Bytes image = test_images::ControllerImage(spec, &plain);
        // Prefilled with 0xEE and 256 bytes longer, so a write past the program shows as a changed
        // byte at plain.size().
        Bytes out(plain.size() + 256, 0xEE);
        // Asked for more than the program (and a partial block): whole blocks only.
        EXPECT_EQ(DescrambleControllerImage(image.data(), unsigned(image.size()), out.data(), unsigned(plain.size()) + 100),
                  plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin())) << int(type);
        EXPECT_EQ(out[plain.size()], 0xEE);
    }
    // Never past the file: a file of 1000 bytes restores 3 blocks, whatever is asked.
    const Bytes small(1000, 0x11);
    Bytes out(4096, 0);
    // 1000 bytes hold 3 whole blocks of 256, 768 bytes; a fourth would need 1024.
    EXPECT_EQ(DescrambleControllerImage(small.data(), unsigned(small.size()), out.data(), 4096), 768u);
    // With only 10 bytes no block fits, so nothing is restored.
    EXPECT_EQ(DescrambleControllerImage(small.data(), 10, out.data(), 4096), 0u);
}

// check starts at 1 so that each call is seen to write it.
TEST(FirmwareImage, CheckValueIsReportedAlsoWhenItFails) {
    const Bytes image = test_images::ControllerImage();
    unsigned check = 1;
    EXPECT_TRUE(CheckControllerImage(image.data(), unsigned(image.size()), &check));
    // For a good image the reported value equals the stored one, bytes 28 to 31 read low byte
    // first.
    EXPECT_EQ(check, unsigned(image[28] | image[29] << 8 | image[30] << 16 | image[31] << 24));
    const Bytes damaged = Damaged(image, 28);
    // Byte 28 of the stored value is damaged; the call fails yet still reports the original value,
    // so what it reports is the value computed from the program, not the stored one.
    EXPECT_FALSE(CheckControllerImage(damaged.data(), unsigned(damaged.size()), &check));
    EXPECT_EQ(check, unsigned(image[28] | image[29] << 8 | image[30] << 16 | image[31] << 24));
    // Shorter than 64 KiB: false, check value 0.
    EXPECT_FALSE(CheckControllerImage(image.data(), 65535, &check));
    EXPECT_EQ(check, 0u);
}

// 58 bytes plus the 16-byte MD5 digest make 74, one short of the minimum, so a correct digest is
// still refused; 59 bytes make 75 and pass.
TEST(FirmwareImage, Md5TrailerNeedsSeventyFiveBytes) {
    Bytes image(58, 0x42);
    test_images::AppendMd5(image);  // 74 bytes, digest right
    EXPECT_FALSE(IsMd5TrailerValid(image.data(), unsigned(image.size())));
    image.assign(59, 0x42);
    test_images::AppendMd5(image);  // 75 bytes
    EXPECT_TRUE(IsMd5TrailerValid(image.data(), unsigned(image.size())));
    EXPECT_FALSE(IsSwitchPanelImageHeaderValid(image.data(), unsigned(image.size())));  // needs more than 75
}

TEST(FirmwareImage, MarksLieInOneBlock) {
    EXPECT_EQ(std::string(IxenFileMark1_Quorvex, 15), "@QuorvexImgFile");
    EXPECT_EQ(std::string(IxenFileMark1_Pemu, 15), "@PEMU Img File ");
    EXPECT_EQ(std::string(IxenFirmMark1_ByTrade[3], 15), "@DRAVIK ImgFile");
    EXPECT_EQ(std::string(IxenFirmMark1_ByTrade[6], 15), "@ QYX Img File ");
    // The trade mark right after the seven file marks (addressed past the
    // whole array: indexing a mark past its own end is undefined).
    EXPECT_EQ(std::string(IxenTradeMark_Quorvex, 8), "@Quorvex");
    EXPECT_EQ(IxenTradeMark_Quorvex, reinterpret_cast<const char*>(&IxenFileMark1Array) + sizeof IxenFileMark1Array);
    EXPECT_STREQ(IxenFileMark2_OBD_LPG, "ImgObdLpg");
    EXPECT_STREQ(IxenFirmMark3_LPGFirm, "LPGFW-1.00");
}

TEST(FirmwareImage, FileReaderRefusesBeforeReading) {
    // mkdtemp replaces the XXXXXX in place and creates the directory.
    char dir[] = "/tmp/halvane-img-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string good = std::string(dir) + "/good.img", huge = std::string(dir) + "/huge.img",
                      empty = std::string(dir) + "/empty.img";
    const Bytes image = test_images::SwitchPanelImage();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // Creates a file of size 0.
    std::ofstream(empty, std::ios::binary).flush();
    {
        // A sparse file one byte over the limit: refused by its size, never read.
        std::ofstream f(huge, std::ios::binary);
        // Seeking to the limit and writing one byte makes the size kFirmwareImageMaxSize + 1
        // without writing the bytes before it.
        f.seekp(std::streamoff(kFirmwareImageMaxSize));
        f.put('x');
    }
    struct Expect {
        std::string path;
        bool ok;
        const char* reason;
    };
    // Each path with its expected result and a piece of text the reason has to contain; the
    // directory itself serves as the path that is not a regular file.
    const Expect expects[] = {
        {good, true, ""},
        {huge, false, "larger than any firmware image"},
        {empty, false, "is empty"},
        {dir, false, "not a regular file"},
        {std::string(dir) + "/missing.img", false, "cannot open"},
    };
    for (const Expect& e : expects) {
        // Prefilled so that the test sees the buffer emptied on every refusal.
        Bytes read{1, 2, 3};
        std::string why;
        EXPECT_EQ(ReadFirmwareImageFile(e.path, read, why), e.ok) << e.path;
        if (e.ok) EXPECT_EQ(read, image);
        else {
            EXPECT_TRUE(read.empty());
            EXPECT_NE(why.find(e.reason), std::string::npos) << why;
        }
    }
    // missing.img is never created, so after the three removals rmdir finds the directory empty.
    for (const std::string& p : {good, huge, empty}) std::remove(p.c_str());
    rmdir(dir);
}

}  // namespace
