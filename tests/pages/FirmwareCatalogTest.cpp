// The firmware catalogs without widgets: which images each device may take
// (target word, the controller's filter buttons), their notes and versions,
// newest first with the newest suitable one chosen, the folders and the file
// scan (extension in any case, sizes checked before a byte is read, pipes and
// devices never opened), and the images of a ZIP resource.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "common/FirmwareImages.h"
#include "pages/FirmwareCatalog.h"
#include "protocol/FirmwareImage.h"

namespace {

namespace fs = std::filesystem;
using namespace pages;
using test_images::Bytes;

// Tests the widget-free firmware catalog: which controller, OBD module and switch-panel images are
// listed and chosen, the name and date texts, the folder scan, and image extraction from a ZIP
// resource. Helpers build synthetic images through test_images, cut their heads the way a scan
// would and wrap them as files under /firmware, so the listing tests never touch the disk. The
// Folder fixture gives the scan tests a fresh temporary tree. kResourceMark marks images carried
// in the program, as opposed to rows from files, which are marked kFileMark.
constexpr int kResourceMark = 7;

// Copies at most kFirmwareHeadRead bytes into a zeroed head, so an image shorter than the head
// leaves the tail zero, as a scanned short file would.
TFirmwareHead Head(const Bytes& image) {
    TFirmwareHead head{};
    std::copy_n(image.begin(), std::min<std::size_t>(image.size(), kFirmwareHeadRead), head.begin());
    return head;
}

// An identification block of the simulated controller: target word 02 01 04 03.
struct Identification {
    // Byte 0 flags the loader, bytes 2 to 5 hold the target word, byte 42 holds the mode and bytes
    // 48 to 53 hold the firmware date; every other byte stays zero.
    std::array<std::uint8_t, 94> bytes{};
    Identification(std::uint8_t mode = 1, std::array<std::uint8_t, 6> date = {26, 1, 15, 0, 0, 0}, bool loader = false) {
        bytes[0] = loader ? 1 : 0;
        bytes[2] = 2, bytes[3] = 1, bytes[4] = 4, bytes[5] = 3;
        bytes[42] = mode;
        std::copy(date.begin(), date.end(), bytes.begin() + 48);
    }
};

// The default key equals Identification's target word, so an image built without a key matches the
// simulated controller.
Bytes Controller(std::uint8_t mode, std::uint8_t build, std::uint8_t year = 20, std::array<std::uint8_t, 4> key = {2, 1, 4, 3}) {
    test_images::ControllerImageSpec spec;
    spec.targetDevice = mode;
    spec.build = build;
    spec.year = year;
    spec.key = key;
    return test_images::ControllerImage(spec);
}

// Paths are numbered by position, so the first image is always /firmware/image0.img, which the
// listing tests compare against.
std::vector<TFirmwareFile> Files(const std::vector<Bytes>& images) {
    std::vector<TFirmwareFile> files;
    for (std::size_t i = 0; i < images.size(); ++i)
        files.push_back({"/firmware/image" + std::to_string(i) + ".img", images[i].size(), Head(images[i])});
    return files;
}

// Exactly one of the four filters lists each image, and no filter lists the mode 1 build 210
// image. Build 199 stays standard while build 200 goes to special use. The version adds the mode's
// note in parentheses, and mode 0 shows the bare build.
TEST(FirmwareCatalog, TheControllerListKeepsTheImagesOfItsTargetWordAndFilterWithTheirNotes) {
    struct Case {
        std::uint8_t mode, build;
        std::array<std::uint8_t, 4> key;
        std::optional<TControllerFilter> listedUnder;  // the one filter that lists it
        const char* version;
    };
    const std::array<std::uint8_t, 4> own{2, 1, 4, 3};
    const Case cases[] = {
        {0, 90, own, TControllerFilter::Standard, "90"},
        {3, 90, own, TControllerFilter::Standard, "90 (3)"},
        {1, 90, own, TControllerFilter::MasterSlave, "90 (Dual:[Master])"},
        {2, 90, own, TControllerFilter::MasterSlave, "90 (Dual:[Slave])"},
        {4, 90, own, TControllerFilter::Summing, "90 ([8PB-4LPG])"},
        {0, 200, own, TControllerFilter::SpecialUse, "200 (Tester)"},
        // Both a dual and a special-use image: one button at a time never lists it.
        {1, 210, own, std::nullopt, ""},
        {0, 199, own, TControllerFilter::Standard, "199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<TFirmwareFile> files = Files({Controller(c.mode, c.build, 20, c.key)});
        // The fourth field is the digital-switch note text, which build 90 under this target word
        // does not show.
        const TFirmwareSources sources{nullptr, &files, kResourceMark, "Digital switch-over switch"};
        for (TControllerFilter filter : {TControllerFilter::Standard, TControllerFilter::MasterSlave,
                                         TControllerFilter::Summing, TControllerFilter::SpecialUse}) {
            const TFirmwareListing listing = ListControllerFirmware(sources, Identification().bytes.data(), filter);
            ASSERT_EQ(listing.rows.size(), filter == c.listedUnder ? 1u : 0u) << int(filter);
            if (listing.rows.empty()) continue;
            EXPECT_EQ(listing.rows[0].version, c.version);
            EXPECT_EQ(listing.rows[0].mark, kFileMark);
            EXPECT_EQ(listing.rows[0].name, "/firmware/image0.img");
        }
    }
    // Another controller's image is never listed.
    const std::vector<TFirmwareFile> other = Files({Controller(0, 90, 20, {2, 1, 4, 4})});
    EXPECT_TRUE(ListControllerFirmware({nullptr, &other, kResourceMark, ""}, Identification().bytes.data(),
                                       TControllerFilter::Standard)
                    .rows.empty());
}

// With target word 00 05 04 01, build 66 keeps a bare version while build 67 gets the sources'
// note text appended in parentheses.
TEST(FirmwareCatalog, TheDigitalSwitchNoteNeedsItsTargetWordAndBuild67) {
    Identification id;
    id.bytes[2] = 0x00, id.bytes[3] = 0x05, id.bytes[4] = 0x04, id.bytes[5] = 0x01;
    for (const auto& [build, version] : {std::pair<std::uint8_t, const char*>{66, "66"}, {67, "67 (Digital switch)"}}) {
        const std::vector<TFirmwareFile> files = Files({Controller(0, build, 20, {0x00, 0x05, 0x04, 0x01})});
        const TFirmwareListing listing =
            ListControllerFirmware({nullptr, &files, kResourceMark, "Digital switch"}, id.bytes.data(), TControllerFilter::Standard);
        ASSERT_EQ(listing.rows.size(), 1u);
        EXPECT_EQ(listing.rows[0].version, version);
    }
}

TEST(FirmwareCatalog, RowsRunNewestFirstAndTheNewestOfTheControllersModeIsChosenWhenNewerThanItsFirmware) {
    // The program carries one image; two files lie in the folder. Dates by year.
    const Bytes carried = Controller(1, 90, 24);
    // This image is carried in the program under resource id 9999 and takes number 1, while the
    // two files take numbers 2 and 3 in order.
    std::vector<ProgFileInfo_t_> catalog = {{TFirmwareKind::Controller, "carried.img", Head(carried), 9999}};
    const std::vector<TFirmwareFile> files = Files({Controller(1, 91, 22), Controller(1, 92, 25)});
    const TFirmwareSources sources{&catalog, &files, kResourceMark, ""};
    struct Case {
        const char* what;
        Identification id;
        int chosen;
        bool newer;
    };
    // The newest image of the controller's mode (number 3, from 2025) is chosen whether or not it
    // is newer. Newer is true only while the firmware date is earlier than that image's. A
    // controller in its loader or of another mode gets no choice, and chosen stays -1.
    const Case cases[] = {
        {"older firmware", Identification(1, {23, 1, 1, 0, 0, 0}), 3, true},
        {"as new as the newest", Identification(1, {25, 6, 30, 12, 45, 10}), 3, false},
        {"newer firmware", Identification(1, {26, 1, 1, 0, 0, 0}), 3, false},
        {"the loader: nothing chosen", Identification(1, {23, 1, 1, 0, 0, 0}, true), -1, false},
        {"another mode: nothing chosen", Identification(2, {23, 1, 1, 0, 0, 0}), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TFirmwareListing listing = ListControllerFirmware(sources, c.id.bytes.data(), TControllerFilter::MasterSlave);
        ASSERT_EQ(listing.rows.size(), 3u);
        EXPECT_EQ(listing.rows[0].number, 3);  // 2025, the second file
        EXPECT_EQ(listing.rows[1].number, 1);  // 2024, carried in the program
        EXPECT_EQ(listing.rows[1].mark, kResourceMark);
        EXPECT_EQ(listing.rows[1].resourceId, 9999);
        EXPECT_EQ(listing.rows[2].number, 2);  // 2022
        EXPECT_EQ(listing.chosen, c.chosen);
        EXPECT_EQ(listing.newer, c.newer);
    }
}

// Only the image whose target word matches info bytes 10 to 13 is listed, so the other key drops
// out, and the kept row reads 1.16.9 for build 9.
TEST(FirmwareCatalog, TheObdModuleListKeepsItsTargetWordWithThreeVersionNumbers) {
    test_images::ObdImageSpec own;
    own.year = 24;
    own.build = 9;
    test_images::ObdImageSpec other = own;
    other.key = {0, 1, 17, 0};
    const std::vector<TFirmwareFile> files = Files({test_images::ObdModuleImage(own), test_images::ObdModuleImage(other)});
    std::array<std::uint8_t, 64> info{};
    info[10] = 0, info[11] = 1, info[12] = 16, info[13] = 0;
    info[54] = 23;  // its firmware: 2023
    TFirmwareListing listing = ListObdModuleFirmware({nullptr, &files, kResourceMark, ""}, info.data());
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].version, "1.16.9");
    EXPECT_TRUE(listing.newer);
    info[0] = 1;  // in its loader
    listing = ListObdModuleFirmware({nullptr, &files, kResourceMark, ""}, info.data());
    // In the loader nothing is chosen, and newer stays false even though the 2024 image is later
    // than the 2023 firmware.
    EXPECT_EQ(listing.chosen, -1);
    EXPECT_FALSE(listing.newer);
}

// The panel's identification counts only when id byte 0 is set, with its date at bytes 5 to 7. One
// day older makes the image newer, the same day does not, and an unread identification gives
// false.
TEST(FirmwareCatalog, TheSwitchPanelListComparesDatesOnlyAndNeedsTheFirmwareIdentification) {
    test_images::PanelImageSpec spec;
    spec.year = 24, spec.month = 3, spec.day = 9;
    const std::vector<TFirmwareFile> files = Files({test_images::SwitchPanelImage(spec)});
    const std::uint8_t info[4] = {0x48, 0x53, 0x48, 0x01};
    std::array<std::uint8_t, 43> id{};
    struct Case {
        const char* what;
        std::array<std::uint8_t, 3> panelDate;
        bool known;
        bool newer;
    };
    for (const Case& c : {Case{"older", {24, 3, 8}, true, true}, Case{"same day", {24, 3, 9}, true, false},
                          Case{"not read", {0, 0, 0}, false, false}}) {
        SCOPED_TRACE(c.what);
        // Cleared on each round so that the unread case does not inherit the previous case's date.
        id.fill(0);
        if (c.known) {
            id[0] = 1;
            std::copy(c.panelDate.begin(), c.panelDate.end(), id.begin() + 5);
        }
        const TFirmwareListing listing = ListSwitchPanelFirmware({nullptr, &files, kResourceMark, ""}, info, id.data());
        ASSERT_EQ(listing.rows.size(), 1u);
        EXPECT_EQ(listing.rows[0].version, "1.2.3");
        EXPECT_FALSE(listing.rows[0].withTime);
        EXPECT_EQ(listing.newer, c.newer);
    }
}

// A file row shows only its last path part, a row with a resource id shows nothing, and an
// impossible date gives an empty text.
TEST(FirmwareCatalog, ColumnThreeShowsAFilesNameAndNothingForAnImageOfTheProgram) {
    TFirmwareRow file;
    file.name = "/opt/halvane/Firmware/ctrl.img";
    EXPECT_EQ(FirmwareNameText(file), "ctrl.img");
    TFirmwareRow carried;
    carried.name = "ctrl.img";
    carried.resourceId = 9999;
    EXPECT_EQ(FirmwareNameText(carried), "");
    EXPECT_EQ(FirmwareDateText({0, 2, 30, 0, 0, 0}, true), "") << "no such day";
}

struct Folder : ::testing::Test {
    // The process id keeps parallel test processes apart; the tree is removed before use and again
    // in the destructor, so no run sees another run's leftovers.
    fs::path root = fs::temp_directory_path() / ("halvane-firmware-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(root);
        fs::create_directories(root / "Firmware");
    }
    ~Folder() override { fs::remove_all(root); }
    // Creates missing parent folders first, so tests can write straight into Firmware_switch or a
    // second root.
    static void Write(const fs::path& path, const Bytes& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(Folder, TheScanMatchesTheExtensionInAnyCaseAndChecksSizesBeforeReading) {
    const fs::path f = root / "Firmware";
    Write(f / "a.img", Bytes(4096, 1));
    Write(f / "b.IMG", Bytes(4096, 2));
    Write(f / "c.Img", Bytes(4096, 3));
    Write(f / "d.img", Bytes(4095, 4));      // below the smallest
    Write(f / "e.bin", Bytes(4096, 5));      // another extension
    fs::create_directory(f / "g.img");       // a folder
    // Larger than any image (sparse: no disk used): never read.
    { std::ofstream(f / "h.img").put('x'); }
    // resize_file grows the file without writing data, so only a size check keeps the scan from
    // reading it.
    fs::resize_file(f / "h.img", kFirmwareImageMaxSize + 1);
    // A pipe and a device by those names: never opened, so nothing waits on them.
    ASSERT_EQ(::mkfifo((f / "i.img").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", f / "j.img");

    // The scan runs on another thread so that a blocking open of the pipe fails the test after 20
    // seconds instead of hanging the suite. The arguments set 4096 bytes as the smallest size and
    // read 32 bytes of head.
    auto scan = std::async(std::launch::async, [&] { return ScanFirmwareFolder(f.string(), ".img", 4096, 32); });
    ASSERT_EQ(scan.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the scan hung on a special file";
    const std::vector<TFirmwareFile> files = scan.get();
    std::vector<std::string> names;
    for (const TFirmwareFile& file : files) names.push_back(fs::path(file.path).filename().string());
    // Only the three regular files of at least 4096 bytes whose extension is .img in some letter
    // case remain, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"a.img", "b.IMG", "c.Img"}));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1].head[0], 2);
    EXPECT_EQ(files[1].head[31], 2);
    EXPECT_EQ(files[1].head[32], 0) << "32 bytes read";
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ScanFirmwareFolder((root / "missing").string(), ".img", 0, 32).empty());
}

TEST_F(Folder, EveryRootIsLookedUpAndTheSwitchPanelReadsItsOwnFolderFirst) {
    const fs::path second = root / "second";
    Write(root / "Firmware" / "ctrl.img", Controller(0, 90));
    Write(second / "Firmware" / "ctrl.img", Controller(0, 91));  // the same name in another root
    Write(root / "Firmware" / "short.img", Bytes(5000, 0));  // too short for a program: no image
    Write(second / "Firmware_switch" / "panel.img", test_images::SwitchPanelImage());
    Write(root / "Firmware" / "panel.img", test_images::SwitchPanelImage());
    const std::vector<std::string> roots = {root.string(), second.string(), ""};

    // Within each root the panel's own Firmware_switch folder comes before Firmware, roots keep
    // their given order, and the empty root adds no folder.
    EXPECT_EQ(FirmwareFolders(roots, TFirmwareKind::SwitchPanel),
              (std::vector<std::string>{(root / "Firmware_switch").string(), (root / "Firmware").string(),
                                        (second / "Firmware_switch").string(), (second / "Firmware").string()}));
    // short.img passes the size check but is not a controller image, so only the two ctrl.img
    // files remain. Head byte 21 holds the build, here 91 in the second root's file.
    const std::vector<TFirmwareFile> controllers = ScanFirmwareFiles(roots, TFirmwareKind::Controller);
    ASSERT_EQ(controllers.size(), 2u) << "each file is listed with its own path";
    EXPECT_EQ(controllers[0].path, (root / "Firmware" / "ctrl.img").string());
    EXPECT_EQ(controllers[1].path, (second / "Firmware" / "ctrl.img").string());
    EXPECT_EQ(controllers[1].head[21], 91);
    const std::vector<TFirmwareFile> panels = ScanFirmwareFiles(roots, TFirmwareKind::SwitchPanel);
    ASSERT_EQ(panels.size(), 2u);
    // The first root has no Firmware_switch folder, so its panel image comes from Firmware, while
    // the second root's comes from Firmware_switch.
    EXPECT_EQ(panels[0].path, (root / "Firmware" / "panel.img").string());
    EXPECT_EQ(panels[1].path, (second / "Firmware_switch" / "panel.img").string());
    EXPECT_TRUE(ScanFirmwareFiles(roots, TFirmwareKind::ObdModule).empty());
}

TEST_F(Folder, AZipResourceListsItsImagesByKindWithTheirNamesAndSource) {
    const Bytes controller = Controller(0, 90), obd = test_images::ObdModuleImage(), panel = test_images::SwitchPanelImage();
    const Bytes junk(5000, 0x40), tiny(15, '@');
    const fs::path path = root / "images.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : {std::pair<const char*, const Bytes*>{"ctrl.img", &controller},
                                      {"junk.img", &junk}, {"obd.img", &obd}, {"tiny.img", &tiny}, {"panel.img", &panel}}) {
        // With freep 0 the archive takes no ownership of the buffers, which stay alive until
        // zip_close writes them.
        zip_source_t* source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
        ASSERT_GE(zip_file_add(archive, name, source, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<ProgFileInfo_t_> catalog;
    // Of the five entries, one image of each kind is kept, in entry order, while the 5000-byte
    // junk entry and the 15-byte tiny entry are dropped.
    ListZipFirmware(bytes, 9999, catalog);
    ASSERT_EQ(catalog.size(), 3u);
    EXPECT_EQ(catalog[0].kind, TFirmwareKind::Controller);
    EXPECT_EQ(catalog[0].name, "ctrl.img");
    EXPECT_EQ(catalog[0].resourceId, 9999);
    EXPECT_EQ(catalog[0].head[21], 90);
    EXPECT_EQ(catalog[0].head[59], 0) << "59 bytes kept";
    EXPECT_EQ(catalog[1].kind, TFirmwareKind::ObdModule);
    EXPECT_EQ(catalog[2].kind, TFirmwareKind::SwitchPanel);
    // No archive at all (the resources ship empty) adds nothing.
    ListZipFirmware(Bytes{}, 9990, catalog);
    // Bytes that are not a ZIP archive are also ignored, leaving the three entries in place.
    ListZipFirmware(junk, 9990, catalog);
    EXPECT_EQ(catalog.size(), 3u);
}

}  // namespace
