// The rules of a firmware upload without widgets: the warning a controller
// image needs (special-use build, default settings that differ), how an armed
// transfer starts by the work mode of the last live frame, and a file's image
// read whole only after its size is known.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "common/FirmwareImages.h"
#include "model/LiveRecord.h"
#include "pages/FirmwareUploadRules.h"
#include "protocol/FirmwareImage.h"

namespace {

namespace fs = std::filesystem;
using namespace pages;
using test_images::Bytes;

// A settings image whose defaults (every fourth byte of 512) are the program's bytes from position p on.
std::array<std::uint8_t, 1024> DefaultsFrom(const Bytes& program, std::size_t p) {
    // Only the first 512 bytes of the 1024 are filled: each index divisible by 4 copies program[p
    // + i], and the rest get 0xEE. The last byte read is program[p + 508], so the program must
    // hold at least p + 509 bytes.
    std::array<std::uint8_t, 1024> table{};
    for (std::size_t i = 0; i < 512; ++i) table[i] = std::uint8_t(i % 4 == 0 ? program[p + i] : 0xEE);
    return table;
}

// By the table: build 200 always gives SpecialUse, even in the loader. A loader image with another
// build, or a file under 65536 bytes, is not searched and gives None. Otherwise the search decides
// between None and ChangesDefaults.
TEST(FirmwareUploadRules, AControllerImageIsWarnedForItsSpecialUseOrForDefaultsThatDiffer) {
    struct Case {
        const char* what;
        unsigned fileSize;
        std::uint8_t build;
        bool loader;
        bool defaultsInProgram;
        TControllerImageWarning warning;
    };
    const Case cases[] = {
        {"build 199, defaults found", 65536, 199, false, true, TControllerImageWarning::None},
        {"build 199, other defaults", 65536, 199, false, false, TControllerImageWarning::ChangesDefaults},
        {"build 200: no search", 65536, 200, false, false, TControllerImageWarning::SpecialUse},
        {"build 200 in the loader", 65536, 200, true, true, TControllerImageWarning::SpecialUse},
        {"the loader: no search", 65536, 90, true, false, TControllerImageWarning::None},
        {"under 64 KiB: no program, no search", 65535, 90, false, false, TControllerImageWarning::None},
        {"two 64 KiB units", 131072, 90, false, true, TControllerImageWarning::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_images::ControllerImageSpec spec;
        spec.fileSize = c.fileSize;
        spec.build = c.build;
        Bytes program;
        const Bytes image = test_images::ControllerImage(spec, &program);
        // The defaults lie at an odd place in the program, or nowhere in it.
        Bytes reference = program.size() >= 1000 ? program : Bytes(1000, 0x11);
        std::array<std::uint8_t, 1024> table = DefaultsFrom(reference, 333);
        // Index 68 is a multiple of 4, so it is a compared byte, and flipping it breaks the match
        // at 333.
        if (!c.defaultsInProgram) table[4 * 17] ^= 0x5A;
        EXPECT_EQ(ControllerImageWarning(image, c.loader, table.data()), c.warning);
    }
    // A header alone (32 bytes or fewer) asks nothing.
    EXPECT_EQ(ControllerImageWarning(Bytes(32, 0xFF), false, DefaultsFrom(Bytes(1000, 0), 0).data()),
              TControllerImageWarning::None);
}

TEST(FirmwareUploadRules, TheDefaultsAreSearchedAtEveryStartEveryFourthByte) {
    Bytes program(2000, 0x33);
    // Outside the window the program is all 0x33, and the compared bytes get values 1 to 128, so
    // the table can match only at start 777.
    for (std::size_t i = 0; i < 512; i += 4) program[777 + i] = std::uint8_t(i / 4 + 1);
    const auto table = DefaultsFrom(program, 777);
    EXPECT_TRUE(ProgramHoldsDefaultSettings(program.data(), program.size(), table.data()));
    // A length of 1288 ends one byte before 777 + 512. The last compared byte, 1285, is inside it,
    // yet the match fails, so the whole 512-byte window must fit.
    EXPECT_FALSE(ProgramHoldsDefaultSettings(program.data(), 777 + 511, table.data())) << "the window must fit";
    // A window starting exactly at the buffer's first byte is found as well.
    EXPECT_TRUE(ProgramHoldsDefaultSettings(program.data() + 777, 512, table.data()));
    // 508 is the highest multiple of 4 below 512.
    program[777 + 508] ^= 1;  // the last default
    EXPECT_FALSE(ProgramHoldsDefaultSettings(program.data(), program.size(), table.data()));
}

// 0x00 and 0xFC both mean petrol, so only the low two bits of the mode byte count. 1 and 3 wait
// for petrol, and 2 switches over first. A status length of 0, or the loader, starts at once.
TEST(FirmwareUploadRules, TheWorkModeOfTheLastLiveFrameDecidesHowAnArmedTransferStarts) {
    struct Case {
        const char* what;
        bool loader;
        std::uint8_t statusLength, modeByte;
        TUploadStart start;
        bool onPetrol;
    };
    const Case cases[] = {
        {"petrol", false, 4, 0x00, TUploadStart::Now, true},
        {"petrol, other bits set", false, 4, 0xFC, TUploadStart::Now, true},
        {"waiting", false, 4, 0x01, TUploadStart::WaitForPetrol, false},
        {"gas", false, 4, 0x03, TUploadStart::WaitForPetrol, false},
        {"switching over", false, 4, 0x02, TUploadStart::SwitchOverFirst, false},
        {"no status block yet", false, 0, 0x03, TUploadStart::Now, false},
        {"the loader", true, 4, 0x03, TUploadStart::Now, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is zeroed, so only the two bytes set below differ between cases.
        std::array<std::uint8_t, model::kLiveRecordSize> record{};
        record[model::kLiveStatusLength] = c.statusLength;
        record[model::kLiveModeByte] = c.modeByte;
        EXPECT_EQ(ControllerUploadStart(c.loader, record.data(), record.size()), c.start);
        EXPECT_EQ(LiveRecordOnPetrol(record.data(), record.size()), c.onPetrol);
    }
    // An absent record with length 0 starts at once and is not on petrol.
    EXPECT_EQ(ControllerUploadStart(false, nullptr, 0), TUploadStart::Now);
    EXPECT_FALSE(LiveRecordOnPetrol(nullptr, 0));
}

TEST(FirmwareUploadRules, AFileIsReadWholeOnlyWhenItIsARegularFileOfAnImagesSize) {
    // The process id keeps parallel runs apart. remove_all clears anything a failed earlier run
    // left behind.
    const fs::path root = fs::temp_directory_path() / ("halvane-upload-rules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const Bytes image = test_images::SwitchPanelImage();
    std::ofstream(root / "panel.img", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    EXPECT_EQ(ReadFirmwareFile((root / "panel.img").string()), image);

    { std::ofstream(root / "huge.img").put('x'); }
    // One byte over kFirmwareImageMaxSize, so the size alone must be refused before any reading.
    fs::resize_file(root / "huge.img", kFirmwareImageMaxSize + 1);
    // A FIFO is not a regular file. Opening it to read with no writer can block, so each read runs
    // on its own thread under a 20-second limit.
    ASSERT_EQ(::mkfifo((root / "pipe.img").c_str(), 0600), 0);
    for (const char* name : {"huge.img", "pipe.img", "missing.img"}) {
        SCOPED_TRACE(name);
        const std::string path = (root / name).string();
        auto read = std::async(std::launch::async, [path] {
            std::string why;
            const Bytes bytes = ReadFirmwareFile(path, &why);
            return std::make_pair(bytes, why);
        });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the read hung";
        const auto [bytes, why] = read.get();
        EXPECT_TRUE(bytes.empty());
        // The failure text must contain the full path passed in.
        EXPECT_NE(why.find(path), std::string::npos) << "the cause names the file: " << why;
    }
    // Removes the directory with the image, the oversized file and the FIFO.
    fs::remove_all(root);
}

}  // namespace
