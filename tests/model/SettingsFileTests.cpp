// Settings and oscilloscope files: what the program writes (judged by 7-Zip),
// files of every layout version, the notifications of each outcome, bad files
// and the upload's writes and count.
#include <gtest/gtest.h>

#include <cstring>

#include "model/ArchiveFixtures.h"
#include "model/ModelFakes.h"
#include "util/FormatSettings.h"

namespace {

using namespace model_test;
using test_common::ScratchDir;

// A live model with recorders for its dialogs and messages.
struct FileModel : LiveModel {
    // Every service the file code uses is a recorder: scripted open and save answers, a transfer
    // window whose boxes and upload flag the test sets, and a record of questions and warnings.
    FileModel() {
        model::Services s;
        s.openDialog = &open;
        s.saveDialog = &save;
        s.transferWindow = &transfer;
        s.messages = &messages;
        model.SetServices(s);
    }
    ScriptedDialog open, save;
    ScriptedTransferWindow transfer;
    RecordedMessages messages;
};

// Fills every image a file carries with distinct bytes.
void FillImages(TSterownik& m) {
    auto& im = m.images();
    // A fixed linear congruential sequence seeded with 99 supplies the bytes, taking the higher
    // bits of each step. Every run fills the same distinct-looking bytes, so a saved model and a
    // loaded one can be compared byte for byte.
    unsigned x = 99;
    auto fill = [&](std::uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) p[i] = std::uint8_t((x = x * 1103515245u + 12345u) >> 16);
    };
    fill(im.identification, 512);
    // Byte 5 is fixed after the fill. A file whose byte 5 is 2 is refused as another product line
    // (see the outcome test), so a random byte here could make a saved file unloadable.
    im.identification[5] = 3;
    im.identification[73] = 0, im.identification[74] = 2;
    fill(im.settingsTable, 1024);
    fill(im.settingValues, 256);
    fill(im.petrolMap, 1024);
    fill(im.gasMap, 1024);
    fill(im.errorBlock, 128);
    fill(im.vehicleBlock, 256);
    fill(im.history, 512);
    fill(im.correctionMap1, 1024);
    fill(im.multiplierTable, 512);
    fill(&im.obdMaps[0][0], 4096);
    fill(im.correctionMap2, 1024);
    // These values pass 255 (700 + 25 * 255 = 7075), so a load that kept only one byte per sample
    // would show up.
    for (int i = 0; i < 256; ++i) im.rpmSamples[0][i] = 700 + 25 * std::uint32_t(i), im.rpmSamples[1][i] = 5000 - i;
    for (int i = 0; i < 512; ++i) im.refuelRegister[i] = 100000 + std::uint32_t(i);
}

// Copies raw bytes into a vector so that EXPECT_EQ can compare them and print any difference.
std::vector<std::uint8_t> CopyBytes(const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + n};
}

TEST(SettingsFile, ASavedSettingsFileHoldsItsEntriesAsSevenZipReadsThem) {
    ScratchDir dir;
    FileModel f;
    FillImages(f.model);
    f.model.ArchiveState().workLog = {{7, 12.5}, {3, 0.1}};
    f.model.SaveArchive(akSettings, dir / "car.wSet");
    // A successful save raises only ceArchiveSaved and remembers the folder, with a trailing
    // slash.
    EXPECT_EQ(f.events.codes, std::vector<std::int32_t>{ceArchiveSaved});
    EXPECT_EQ(f.model.ArchiveState().settingsFolder, dir.path().string() + "/");

    std::string listing;
    // 7-Zip's technical listing names each entry. The absence of any "Encrypted = -" line means no
    // entry is stored without encryption.
    ASSERT_EQ(test_common::SevenZip({"l", "-slt", "-p" + f.model.ArchivePassword(), dir / "car.wSet"}, &listing), 0);
    EXPECT_NE(listing.find("Path = header"), std::string::npos);
    EXPECT_NE(listing.find("Path = rsp"), std::string::npos);
    EXPECT_EQ(listing.find("Path = scope"), std::string::npos);
    EXPECT_EQ(listing.find("Path = ixenobdscannerInfo"), std::string::npos);  // no OBD module
    EXPECT_EQ(listing.find("Encrypted = -"), std::string::npos);

    const auto header = test_common::SevenZipExtract(dir / "car.wSet", f.model.ArchivePassword(), "header", dir);
    EXPECT_EQ(header, HeaderEntry(6));
    const auto set = test_common::SevenZipExtract(dir / "car.wSet", f.model.ArchivePassword(), "set", dir);
    // The set entry of layout 6 is 13952 bytes. The petrol map follows identification, table and
    // values (512 + 1024 + 256). The two RPM arrays of 256 four-byte samples sit at 6272 and 7296,
    // and the refuel register fills the last 512 bytes from 13440.
    ASSERT_EQ(set.size(), 13952u);
    const auto& im = f.model.images();
    EXPECT_EQ(CopyBytes(set.data(), 512), CopyBytes(im.identification, 512));
    EXPECT_EQ(CopyBytes(set.data() + 512 + 1024 + 256, 1024), CopyBytes(im.petrolMap, 1024));
    EXPECT_EQ(CopyBytes(set.data() + 6272, 1024), CopyBytes(im.rpmSamples[1], 1024));  // the second array first
    EXPECT_EQ(CopyBytes(set.data() + 7296, 1024), CopyBytes(im.rpmSamples[0], 1024));
    EXPECT_EQ(CopyBytes(set.data() + 13440, 512), CopyBytes(im.refuelRegister, 512));
    const auto rsp = test_common::SevenZipExtract(dir / "car.wSet", f.model.ArchivePassword(), "rsp", dir);
    // The work log is written as "code;time" lines ending in CR LF, in the order held.
    EXPECT_EQ(std::string(rsp.begin(), rsp.end()), "7;12.5\r\n3;0.1\r\n");

    // With the OBD module as the source, its information and settings go along.
    f.model.SetObdSource(2);
    // With source 2, a 320-byte module entry is added. Its settings start at byte 64, so setting
    // 200 is byte 264.
    std::memset(f.model.images().obdModuleSettings, 0x42, 256);
    f.model.SaveArchive(akSettings, dir / "module.wSet");
    const auto module =
        test_common::SevenZipExtract(dir / "module.wSet", f.model.ArchivePassword(), "ixenobdscannerInfo", dir);
    ASSERT_EQ(module.size(), 320u);
    EXPECT_EQ(module[64 + 200], 0x42);
}

TEST(SettingsFile, SaveAndLoadKeepEveryImageByteForByte) {
    ScratchDir dir;
    FileModel saved;
    FillImages(saved.model);
    // Rows are 32 bytes wide here, so row 3, column 7 is byte 103.
    saved.model.images().petrolMap[3 * 32 + 7] = 0xA7;  // row 3, column 7
    saved.model.SaveArchive(akSettings, dir / "round.wSet");

    FileModel loaded;
    loaded.model.LoadArchive(akSettings, dir / "round.wSet", false);
    // ceArchiveSavedScope comes last on a successful load as well as on a save, and the tests use
    // it as the mark of success.
    ASSERT_EQ(loaded.events.codes.back(), ceArchiveSavedScope);
    const auto& a = saved.model.images();
    const auto& b = loaded.model.images();
    EXPECT_EQ(b.petrolMap[3 * 32 + 7], 0xA7);
    EXPECT_EQ(b.rpmSamples[0][255], a.rpmSamples[0][255]);
    // A sample above 255 proves the full width was kept rather than a single byte.
    EXPECT_GT(b.rpmSamples[0][255], 255u);
#define SAME(field) EXPECT_EQ(0, std::memcmp(a.field, b.field, sizeof a.field)) << #field
    SAME(identification);
    SAME(settingValues);
    SAME(petrolMap);
    SAME(gasMap);
    SAME(errorBlock);
    SAME(vehicleBlock);
    SAME(history);
    SAME(correctionMap1);
    SAME(multiplierTable);
    SAME(obdMaps);
    SAME(correctionMap2);
    SAME(rpmSamples);
#undef SAME
    EXPECT_EQ(0, std::memcmp(a.refuelRegister, b.refuelRegister, 512));
    // The settings records follow the loaded values.
    EXPECT_EQ(loaded.model.GetSetting(40).value, a.settingValues[40]);
}

TEST(SettingsFile, ModuleSettingsReadFromAFileAreSavedAsRead) {
    // Settings 192 to 231 belong to the OBD module: a file's module settings,
    // and a change made to them while the file is shown, must be what the
    // next save writes, or opening that file brings back other values. The
    // settings section keeps the controller's own.
    ScratchDir dir;
    // The file is made of distinct sections from seed 21. The module values follow 69 + 7 * (id -
    // 192) in a byte: 192 gives 69 and 231 gives 342 - 256 = 86, so each id differs from its
    // neighbours.
    const FileSections file(21);
    std::vector<std::uint8_t> module(320, 0);
    for (int id = 192; id <= 231; ++id) module[64 + id] = std::uint8_t(69 + 7 * (id - 192));
    FileModel f;
    f.model.SetObdSource(2);
    f.model.LoadArchive(akSettings,
                        PackWithSevenZip(dir, "module.wSet", f.model.ArchivePassword(),
                                         {{"header", HeaderEntry(6)}, {"set", file.Set(6)}, {"ixenobdscannerInfo", module}}),
                        false);
    ASSERT_EQ(f.events.codes.back(), ceArchiveSavedScope);
    const TNastawa& changed = f.model.GetSetting(200);
    // Picks whichever limit differs from the current value, so the change can be seen after the
    // reload.
    const int newValue = changed.value == changed.minimum ? changed.maximum : changed.minimum;
    // Stored as the module's answer stores it: a file shown takes no installer's edit (no link carries one).
    f.model.StoreSettingValue(200, newValue);
    ASSERT_EQ(f.model.GetSetting(200).value, newValue);
    f.model.SaveArchive(akSettings, dir / "again.wSet");

    FileModel g;
    g.model.LoadArchive(akSettings, dir / "again.wSet", false);
    ASSERT_EQ(g.events.codes.back(), ceArchiveSavedScope);
    for (int id = 192; id <= 231; ++id) {
        SCOPED_TRACE(id);
        const int expected = id == 200 ? newValue : module[64 + id];
        EXPECT_EQ(g.model.GetSetting(id).value, expected);
        EXPECT_EQ(g.model.images().obdModuleSettings[id], expected);
        // For these ids the controller's own image keeps the set section's bytes. Only the module
        // image and the setting records carry the module values.
        EXPECT_EQ(g.model.images().settingValues[id], file.values[std::size_t(id)]);
    }
    const auto saved = test_common::SevenZipExtract(dir / "again.wSet", f.model.ArchivePassword(), "ixenobdscannerInfo", dir);
    ASSERT_EQ(saved.size(), 320u);
    // An untouched id, 195, is written back exactly as the file held it.
    EXPECT_EQ(saved[64 + 195], module[64 + 195]);
    EXPECT_EQ(saved[64 + 200], newValue);
}

TEST(SettingsFile, FilesOfEveryLayoutVersionLoad) {
    ScratchDir dir;
    // Layouts 0 to 6 each get their own seed (version + 5), so a byte taken from the wrong section
    // would not match by chance.
    for (int version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        const FileSections file(unsigned(version) + 5);
        std::map<std::string, std::vector<std::uint8_t>> entries = {{"set", file.Set(version)}};
        // From layout 1 on, of the three log lines only "12;45000.25" is whole, and the lines with
        // a non-numeric code or time are dropped. Layout 0 has no header and keeps its log as text
        // in rsp.rsp, split into date and event at three blanks. A line without them becomes the
        // date, with "-" as the event.
        if (version > 0) {
            entries["header"] = HeaderEntry(version);
            entries["rsp"] = Text("12;45000.25\r\nabc;45000\r\n12;x\r\n");
        } else {
            entries["rsp.rsp"] = Text("2024-01-31 14:25   Start\r\nno three blanks\r\n");
        }
        if (version >= 5) {
            std::vector<std::uint8_t> module(320, 0);
            module[64 + 200] = 77;
            entries["ixenobdscannerInfo"] = module;
        }
        FileModel f;
        const std::string name = "v" + std::to_string(version) + ".wSet";
        f.model.LoadArchive(akSettings, PackWithSevenZip(dir, name, f.model.ArchivePassword(), entries), false);
        ASSERT_EQ(f.events.codes.back(), ceArchiveSavedScope);
        const auto& im = f.model.images();
        EXPECT_EQ(CopyBytes(im.petrolMap, 1024), file.petrolMap);
        EXPECT_EQ(CopyBytes(im.gasMap, 1024), file.gasMap);
        EXPECT_EQ(CopyBytes(im.vehicleBlock, 256), file.vehicle);
        EXPECT_EQ(CopyBytes(im.correctionMap1, 1024), file.correction1);
        EXPECT_EQ(CopyBytes(im.multiplierTable, 512), file.multipliers);
        // The settings section is the controller's image; a module entry's OBD settings are shown over it.
        EXPECT_EQ(CopyBytes(im.settingValues, 256), file.values);
        if (version >= 5) {
            EXPECT_EQ(im.obdModuleSettings[200], 77);
            EXPECT_EQ(f.model.GetSetting(200).value, 77);
        }
        if (version >= 1) {
            EXPECT_EQ(CopyBytes(im.history, 512), file.history);
        }
        if (version >= 2) {
            EXPECT_EQ(std::int32_t(im.rpmSamples[0][10]), file.rpm1[10]);
            EXPECT_EQ(std::int32_t(im.rpmSamples[1][10]), file.rpm2[10]);
            EXPECT_EQ(CopyBytes(im.obdMaps[3], 1024), file.obdMaps[3]);
        }
        EXPECT_EQ(CopyBytes(im.correctionMap2, 1024),
                  version >= 3 ? file.correction2 : std::vector<std::uint8_t>(1024, 100));
        // Before layout 3 there is no second correction map and the image is filled with 100
        // instead. Before layout 6 there is no refuel register and it is left at 0.
        EXPECT_EQ(im.refuelRegister[5], version >= 6 ? 70005u : 0u);
        const auto& state = f.model.ArchiveState();
        if (version == 0) {
            ASSERT_EQ(state.workLogOld.size(), 2u);
            EXPECT_EQ(state.workLogOld[0].first, "2024-01-31 14:25");
            EXPECT_EQ(state.workLogOld[0].second, "Start");
            EXPECT_EQ(state.workLogOld[1].first, "no three blanks");
            EXPECT_EQ(state.workLogOld[1].second, "-");
        } else {
            ASSERT_EQ(state.workLog.size(), 1u);
            EXPECT_EQ(state.workLog[0].code, 12);
            EXPECT_DOUBLE_EQ(state.workLog[0].time, 45000.25);
        }
    }
}

TEST(SettingsFile, AVersion2FileMayLackItsRpmAndObdSections) {
    ScratchDir dir;
    const FileSections file(3);
    // The RPM arrays begin at 6272 (see the save test). The 1000 bytes kept hold the first 250
    // four-byte samples, so sample 100 is read, sample 255 stays 0 and the OBD maps stay 0.
    auto set = file.Set(2);
    set.resize(6272 + 1000);  // the second RPM array cut short, the rest missing
    FileModel f;
    f.model.LoadArchive(akSettings,
                        PackWithSevenZip(dir, "short.wSet", f.model.ArchivePassword(),
                                         {{"header", HeaderEntry(2)}, {"set", set}}),
                        false);
    ASSERT_EQ(f.events.codes.back(), ceArchiveSavedScope);
    EXPECT_EQ(std::int32_t(f.model.images().rpmSamples[1][100]), file.rpm2[100]);
    EXPECT_EQ(f.model.images().rpmSamples[1][255], 0u);
    EXPECT_EQ(f.model.images().obdMaps[0][0], 0);
}

TEST(SettingsFile, RegisterTimesReadUnderEitherDecimalSeparator) {
    ScratchDir dir;
    const FileSections file(4);
    FileModel f;
    // FormatSettings is shared by all the code. It is put back to '.' right after the save, so the
    // load reads under the other separator and later tests see the default.
    util::FormatSettings().DecimalSeparator = U',';
    f.model.ArchiveState().workLog = {{7, 12.5}};
    f.model.SaveArchive(akSettings, dir / "comma.wSet");
    util::FormatSettings().DecimalSeparator = U'.';
    const auto rsp = test_common::SevenZipExtract(dir / "comma.wSet", f.model.ArchivePassword(), "rsp", dir);
    EXPECT_EQ(std::string(rsp.begin(), rsp.end()), "7;12,5\r\n");  // the file keeps the user's format
    f.model.ArchiveState().workLog.clear();
    f.model.images().identification[5] = 3;
    f.model.LoadArchive(akSettings, dir / "comma.wSet", false);
    ASSERT_EQ(f.model.ArchiveState().workLog.size(), 1u);
    // The time written as "12,5" is read back as 12.5 while the separator is '.'.
    EXPECT_DOUBLE_EQ(f.model.ArchiveState().workLog[0].time, 12.5);
}

// The notifications of each outcome, in order.
TEST(SettingsFile, EachOutcomeRaisesItsNotificationsInOrder) {
    ScratchDir dir;
    const FileSections file(6);
    FileSections otherLine(6);
    otherLine.identification[5] = 2;
    std::vector<std::uint8_t> module(320, 1);
    // A fresh model's password is the built-in one that every archive below is packed with.
    const std::string password = TSterownik().ArchivePassword();
    const std::string settings =
        PackWithSevenZip(dir, "s.wSet", password, {{"header", HeaderEntry(6)}, {"set", file.Set(6)}, {"rsp", {}}});
    const std::string scope = PackWithSevenZip(
        dir, "s.wScope", password,
        {{"header", HeaderEntry(6)}, {"set", file.Set(6)}, {"ixenobdscannerInfo", module}, {"scope", {1, 2, 3}}});
    const std::string other =
        PackWithSevenZip(dir, "o.wSet", password, {{"header", HeaderEntry(6)}, {"set", otherLine.Set(6)}});

    using V = std::vector<std::int32_t>;
    // Recomputing the loaded settings raises its own notification first.
    const V readout = {ceSettingsRecomputed, ceHistoryRead, ceErrorsRead, ceWorkLogLoaded, ceIdentificationLoaded, ceSettingsLoaded,
                       ceMapsLoaded, ceVehicleInfoRead, ceHistoryRead};
    // Each row gives the archive kind opened, the dialog's answer, whether the transfer window
    // asks for an upload, whether the transmission runs on petrol, and the events expected before
    // the final success mark.
    struct Case {
        const char* what;
        TArchiveKind kind;
        std::string path;
        bool upload;
        bool petrol;
        V events;
    } cases[] = {
        {"cannot open", akSettings, dir / "missing.wSet", false, true, {ceArchiveOpenError}},
        {"wrong product line", akSettings, other, false, true, {ceArchiveInvalid}},
        {"readout of a settings file", akSettings, settings, false, true, readout},
        {"readout of an oscilloscope file with module data", akScope, scope, false, true,
         {ceSettingsRecomputed, ceHistoryRead, ceErrorsRead, ceWorkLogLoaded, ceIdentificationLoaded, ceObdSettingsRead, ceSettingsLoaded,
          ceMapsLoaded, ceVehicleInfoRead, ceHistoryRead, ceScopeObdLoaded, ceObdModuleInfoLoaded, ceScopeLoaded}},
        {"upload", akSettings, settings, true, true, {ceUploadStarted}},
        {"upload refused off petrol", akSettings, settings, true, false, {ceUploadRefused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileModel f;
        f.model.GetTransmission().workMode = c.petrol ? wmPetrol : wmGas;
        f.open.answer = c.path;
        f.transfer.upload = c.upload;
        // The chbxNastawy box is ticked in every row. The row's upload flag then decides between a
        // readout and an upload.
        f.transfer.boxes[model::SettingsTransferWindow::chbxNastawy] = true;
        if (c.kind == akScope) {
            f.model.OpenScopeFile();
        } else {
            f.model.OpenSettingsFile();
        }
        // Every outcome except the three failures ends with ceArchiveSavedScope, which the rows
        // leave out of their lists.
        V expected = c.events;
        if (expected != V{ceArchiveOpenError} && expected != V{ceUploadRefused} && expected != V{ceArchiveInvalid})
            expected.push_back(ceArchiveSavedScope);
        // A readout closes the link first: nothing is carried to the controller then.
        V got;
        for (std::int32_t code : f.events.codes)
            if (code != ceLinkClosed && code != ceWriteReachChanged) got.push_back(code);
        EXPECT_EQ(got, expected);
    }
}

TEST(SettingsFile, ABadFileGetsAClearErrorAndChangesNothing) {
    ScratchDir dir;
    const FileSections file(8);
    const std::string password = TSterownik().ArchivePassword();
    using V = std::vector<std::int32_t>;
    // These two events together mark a file that opened but could not be read. A file that cannot
    // be opened at all raises only ceArchiveOpenError.
    const V unreadable = {ceArchiveOpenError, ceArchiveInvalid};
    auto set6 = file.Set(6);
    auto shortSet = set6;
    // The layout 6 set entry must be exactly 13952 bytes: one byte short and one byte extra are
    // both refused.
    shortSet.resize(13952 - 1);
    auto longSet = set6;
    longSet.push_back(0);
    test_common::WriteFile(dir / "text.wSet", Text("this is no archive"));
    const std::string good = PackWithSevenZip(dir, "good.wSet", password, {{"header", HeaderEntry(6)}, {"set", set6}});
    const auto whole = test_common::ReadFile(good);
    // Two thirds of a good archive keeps its start but loses the ZIP central directory at the end,
    // so it does not open.
    test_common::WriteFile(dir / "truncated.wSet", {whole.begin(), whole.begin() + long(whole.size() * 2 / 3)});
    std::filesystem::create_directory(dir / "folder.wSet");
    // A valid file larger than any this program writes: an extra entry stored uncompressed.
    test_common::WriteFile(dir / "filler", std::vector<std::uint8_t>((64u << 20) + 1));
    std::string out;
    // The oversize archive is stored (-mx0) with AES-256 under the right password, so only its
    // size can make it fail.
    ASSERT_EQ(test_common::SevenZip({"a", "-tzip", "-mx0", "-mem=AES256", "-p" + password, "-bd", dir / "oversize.wSet",
                                     dir / "good.wSet.parts/header", dir / "good.wSet.parts/set", dir / "filler"},
                                    &out),
              0)
        << out;

    // One byte flipped inside the "set" entry that 7-Zip wrote (it carries no CRC).
    auto damaged = whole;
    // Flips bit 5 of the middle byte of the archive, which lies inside the set entry.
    damaged[damaged.size() / 2] ^= 0x20;
    test_common::WriteFile(dir / "damaged.wSet", damaged);
    // A header that is there but cannot be decrypted: not the older layout.
    const std::string foreignHeader = PackWithSevenZip(dir, "fh.wSet", password, {{"set", set6}});
    // The header is added under another password to an archive whose set entry uses the right one.
    test_common::WriteFile(dir / "fh.wSet.parts/header", HeaderEntry(6));
    ASSERT_EQ(test_common::SevenZip({"a", "-tzip", "-mem=AES256", "-pnot the password", "-bd", foreignHeader,
                                     dir / "fh.wSet.parts/header"},
                                    &out),
              0)
        << out;

    struct Case {
        const char* what;
        std::string path;
        V events;
    } cases[] = {
        {"missing file", dir / "none.wSet", {ceArchiveOpenError}},
        {"damaged set entry", dir / "damaged.wSet", unreadable},
        {"header under another password", foreignHeader, unreadable},
        {"header too short for its version byte",
         PackWithSevenZip(dir, "sh.wSet", password, {{"header", {2, 0x24, 1}}, {"set", set6}}), unreadable},
        {"not a ZIP", dir / "text.wSet", {ceArchiveOpenError}},
        {"truncated ZIP", dir / "truncated.wSet", {ceArchiveOpenError}},
        {"a folder", dir / "folder.wSet", {ceArchiveOpenError}},
        {"a device", "/dev/zero", {ceArchiveOpenError}},
        {"a file over 64 MiB", dir / "oversize.wSet", {ceArchiveOpenError}},
        {"no set entry", PackWithSevenZip(dir, "noset.wSet", password, {{"header", HeaderEntry(6)}}), unreadable},
        {"short set entry", PackWithSevenZip(dir, "short.wSet", password, {{"header", HeaderEntry(6)}, {"set", shortSet}}),
         unreadable},
        {"oversize set entry",
         PackWithSevenZip(dir, "long.wSet", password, {{"header", HeaderEntry(6)}, {"set", longSet}}), unreadable},
        {"short old layout", PackWithSevenZip(dir, "old.wSet", password, {{"set", std::vector<std::uint8_t>(4607)}}),
         unreadable},
        {"wrong password", PackWithSevenZip(dir, "pw.wSet", "not the password", {{"header", HeaderEntry(6)}, {"set", set6}}),
         unreadable},
        {"version 7", PackWithSevenZip(dir, "v7.wSet", password, {{"header", HeaderEntry(7)}, {"set", set6}}),
         {ceArchiveTooNew}},
        {"oversize header",
         PackWithSevenZip(dir, "hdr.wSet", password, {{"header", std::vector<std::uint8_t>(101, 6)}, {"set", set6}}),
         unreadable},
        {"oversize module entry",
         PackWithSevenZip(dir, "mod.wSet", password,
                          {{"header", HeaderEntry(6)}, {"set", set6}, {"ixenobdscannerInfo", std::vector<std::uint8_t>(321)}}),
         unreadable},
        // A set entry that inflates to 64 MiB: only the bytes the layout needs are read.
        {"huge set entry",
         PackWithSevenZip(dir, "huge.wSet", password, {{"header", HeaderEntry(6)}, {"set", std::vector<std::uint8_t>(64u << 20)}}),
         unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileModel f;
        FillImages(f.model);
        // Images is copied to the heap because its scanner ring alone exceeds 230399 bytes. The
        // copy is compared whole with memcmp after the refused load.
        auto before = std::make_unique<TSterownik::Images>(f.model.images());
        const int settingBefore = f.model.GetSetting(40).value;
        // An upload is requested too, so a refused file must neither start one nor queue any
        // write.
        f.model.LoadArchive(akSettings, c.path, true);
        EXPECT_EQ(f.events.codes, c.events);
        EXPECT_EQ(0, std::memcmp(before.get(), &f.model.images(), sizeof *before));
        EXPECT_EQ(f.model.GetSetting(40).value, settingBefore);
        EXPECT_FALSE(f.model.IsUploadRunning());
        EXPECT_TRUE(f.link.requests.empty());
    }
}

// The module entry holds the module's information and settings whole (320 bytes) or is not there (the file was
// saved with the controller as the OBD source): one of any other size is damaged, and the file is refused as the
// other damaged entries refuse it, changing nothing.
TEST(SettingsFile, AModuleEntryOfAnyOtherSizeThanAWholeOneRefusesTheFile) {
    ScratchDir dir;
    const FileSections file(9);
    const std::string password = TSterownik().ArchivePassword();
    struct Case {
        const char* what;
        std::size_t moduleEntry;  // 0: none
        bool accepted;
    } cases[] = {
        {"no module entry", 0, true},
        {"a whole module entry", 320, true},
        {"a module entry of 319 bytes", 319, false},
        {"a module entry of 10 bytes", 10, false},
        {"a module entry of 321 bytes", 321, false},
    };
    // The address placed at setting 200 in the module entry. It is shown only when the entry is
    // whole.
    constexpr std::uint8_t kFilesEcuAddress = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::vector<std::uint8_t>> entries = {{"header", HeaderEntry(6)}, {"set", file.Set(6)}};
        if (c.moduleEntry > 0) {
            std::vector<std::uint8_t> module(c.moduleEntry, 0);
            // A 10-byte entry has no byte 264, so only longer entries get the address.
            if (module.size() > 64 + 200) module[64 + 200] = kFilesEcuAddress;
            entries["ixenobdscannerInfo"] = module;
        }
        const std::string path =
            PackWithSevenZip(dir, "module" + std::to_string(c.moduleEntry) + ".wSet", password, entries);
        FileModel f;
        FillImages(f.model);
        auto before = std::make_unique<TSterownik::Images>(f.model.images());
        f.model.LoadArchive(akSettings, path, false);
        if (c.accepted) {
            ASSERT_FALSE(f.events.codes.empty());
            EXPECT_EQ(f.events.codes.back(), ceArchiveSavedScope);
            EXPECT_EQ(CopyBytes(f.model.images().settingValues, 256), file.values);
            // With no module entry, setting 200 shows the set section's own byte.
            EXPECT_EQ(f.model.GetSetting(200).value, c.moduleEntry > 0 ? kFilesEcuAddress : file.values[200]);
        } else {
            // Wrong sizes are refused with the same pair of events as the other damaged entries,
            // and the images stay as they were.
            EXPECT_EQ(f.events.codes, (std::vector<std::int32_t>{ceArchiveOpenError, ceArchiveInvalid}));
            EXPECT_EQ(0, std::memcmp(before.get(), &f.model.images(), sizeof *before));
        }
    }
}

TEST(SettingsFile, AnOscilloscopeFileBringsItsRecordingAndScannerRing) {
    ScratchDir dir;
    FileModel saved;
    FillImages(saved.model);
    // The recording is 300 pages of 512 bytes, each byte holding its page number, 153600 bytes in
    // all.
    std::vector<std::uint8_t> recording(512 * 300);
    for (std::size_t i = 0; i < recording.size(); ++i) recording[i] = std::uint8_t(i / 512);
    // This is the ring's last byte, so a load that stopped short would miss it.
    saved.model.images().obdScannerRing[230399] = 9;
    // The answer has no extension, so the file is saved as rec.wScope, the name loaded below.
    saved.save.answer = dir / "rec";
    saved.model.SaveScopeFile(recording.data(), recording.size());
    EXPECT_EQ(saved.save.requests.size(), 1u);

    FileModel loaded;
    // A byte set past the recording before the load must come back 0, so no tail of an older
    // recording survives.
    loaded.model.images().scope[recording.size() + 10] = 0x55;  // a stale byte past the recording
    loaded.model.LoadArchive(akScope, dir / "rec.wScope", false);
    ASSERT_EQ(loaded.events.codes.back(), ceArchiveSavedScope);
    const auto& state = loaded.model.ArchiveState();
    EXPECT_EQ(state.loadedScopeLength, recording.size());
    EXPECT_EQ(state.scopeFileLoaded, 1);
    EXPECT_EQ(CopyBytes(loaded.model.images().scope, recording.size()), recording);
    EXPECT_EQ(loaded.model.images().scope[recording.size() + 10], 0);
    EXPECT_EQ(loaded.model.images().obdScannerRing[230399], 9);
}

TEST(SettingsFile, SaveDialogNamesTheFileAndAsksBeforeOverwriting) {
    ScratchDir dir;
    FileModel f;
    f.model.SetDialogTexts({"Settings", "Scope", "Open", "Save", "Overwrite?"});
    // In the suggested name the make is upper-cased and its slash replaced by '_', giving the
    // prefix checked below followed by 15 more characters.
    f.model.ArchiveState().vehicleMake = "Skoda/../x";
    f.save.answer = dir / "car.wSet.backup";
    f.model.SaveSettingsFile();
    ASSERT_EQ(f.save.requests.size(), 1u);
    const auto& request = f.save.requests[0];
    EXPECT_EQ(request.filter, "Settings (*.wSet)|*.wSet");
    EXPECT_EQ(request.title, "Save");
    EXPECT_EQ(request.fileName.rfind("SKODA_.._X_Model_", 0), 0u) << request.fileName;
    EXPECT_EQ(request.fileName.size(), std::string("SKODA_.._X_Model_").size() + 15);
    EXPECT_TRUE(std::filesystem::exists(dir / "car.wSet.backup"));  // contains the extension: kept as chosen

    // An answer without the extension gets .wSet added.
    f.save.answer = dir / "plain";
    f.model.SaveSettingsFile();
    EXPECT_TRUE(std::filesystem::exists(dir / "plain.wSet"));
    const auto first = test_common::ReadFile(dir / "plain.wSet");
    f.model.images().petrolMap[0] ^= 1;
    // messages.yes starts false, so the overwrite question is answered No and the file stays as
    // first written.
    f.model.SaveSettingsFile();  // exists: the answer No keeps it
    EXPECT_EQ(f.messages.questions, std::vector<std::string>{"Overwrite?"});
    EXPECT_EQ(test_common::ReadFile(dir / "plain.wSet"), first);
    f.messages.yes = true;
    // Answered Yes, the file is rewritten with the changed petrol byte.
    f.model.SaveSettingsFile();
    EXPECT_NE(test_common::ReadFile(dir / "plain.wSet"), first);

    // A save that cannot be written says why and raises nothing.
    f.events.codes.clear();
    f.model.SaveArchive(akSettings, dir / "no-such-folder/x.wSet");
    EXPECT_TRUE(f.events.codes.empty());
    ASSERT_EQ(f.messages.warnings.size(), 1u);
    // The warning text must not contain the archive password.
    EXPECT_EQ(f.messages.warnings[0].find(f.model.ArchivePassword()), std::string::npos);
}

TEST(SettingsFile, ThePasswordIsASettingWithABuiltInDefault) {
    ScratchDir dir;
    FileModel f;
    const std::string builtIn = f.model.ArchivePassword();
    EXPECT_EQ(builtIn.size(), 32u);
    // The file is saved under another password. Once the password is changed again, the same file
    // no longer opens and raises the unreadable pair.
    f.model.SetArchivePassword("another password");
    f.model.SaveArchive(akSettings, dir / "p.wSet");
    f.model.SetArchivePassword("");
    f.events.codes.clear();
    f.model.LoadArchive(akSettings, dir / "p.wSet", false);
    EXPECT_EQ(f.events.codes, (std::vector<std::int32_t>{ceArchiveOpenError, ceArchiveInvalid}));
}

// The writes an upload queues, the count of their acknowledgements and its end.
struct Upload : FileModel {
    // Builds the file the upload tests load: every image filled and saved to up.wSet. The lock
    // bytes 252 to 255 are changed after the save, so the file's and the controller's differ.
    // Events raised during setup are cleared.
    Upload() {
        model.CurveTableHandler = TCurveTableHandler(this, &Upload::BuildCurve);
        FillImages(model);
        model.SaveArchive(akSettings, dir / "up.wSet");
        std::memset(model.images().settingValues + 252, 0xEE, 4);  // this controller's lock
        model.GetSetting(118).value = 0x50;                          // OBD maps and a second bank
        events.codes.clear();
        file = model.images();
    }
    // The settings section uploaded, its two writes (the settings, the multiplier table) waiting in the queue.
    void UploadSettingsHeld() {
        // Marks only the settings section and holds the link, so its two writes stay in the queue
        // for the test to inspect or lose.
        model.ArchiveState().uploadSections[model::usSettings] = 1;
        link.hold = true;
        model.LoadArchive(akSettings, dir / "up.wSet", true);
    }
    // The map chart's builder stands in: every curve of the file with points, each page a table of its own.
    bool BuildCurve(int page, const std::uint8_t*, std::uint8_t* table) {
        // Each page's table is filled with 0x40 + page, so a written table tells its page: the
        // write at offset 512 must carry 0x42 in all 256 bytes.
        std::memset(table, kCurveTable + page, 256);
        return true;
    }
    static constexpr int kCurveTable = 0x40;
    ScratchDir dir;
    TSterownik::Images file;  // what the file holds
};

TEST(SettingsUpload, WritesTheChosenSectionsButNeverTheLock) {
    auto u = std::make_unique<Upload>();
    // The model's settings 0 to 251 are zeroed, so the written data must come from the file and
    // not from the model.
    std::memset(u->model.images().settingValues, 0, 252);
    u->model.ArchiveState().uploadSections.fill(1);
    // Every section except the vehicle block is chosen, so no write of area 7 appears below.
    u->model.ArchiveState().uploadSections[model::usVehicleBlock] = 0;
    u->link.requests.clear();
    u->model.LoadArchive(akSettings, u->dir / "up.wSet", true);

    std::vector<std::pair<int, unsigned>> writes;  // area, offset
    for (const Request& r : u->link.requests) {
        ASSERT_EQ(r.kind, Request::Write);
        writes.push_back({r.code >> 4, r.offset});
        if (r.code >> 4 == 8) {
            EXPECT_EQ(r.offset, 0u);
            EXPECT_EQ(r.data.size(), 252u);  // settings 252-255 stay the controller's
            EXPECT_EQ(0, std::memcmp(r.data.data(), u->file.settingValues, 252));
        }
        if (r.code >> 4 == 9) {
            EXPECT_EQ(r.data, std::vector<std::uint8_t>(256, std::uint8_t(Upload::kCurveTable + r.offset / 256)));
        }
    }
    // Thirteen writes in this exact order. The curve pages go last, at offsets 0, 256 and 512, one
    // write per page.
    const std::vector<std::pair<int, unsigned>> expected = {
        {8, 0}, {11, 0}, {12, 0}, {3, 0}, {3, 1000}, {13, 0}, {3, 500}, {3, 1500}, {4, 0}, {10, 0},
        {9, 0}, {9, 256}, {9, 512}};
    EXPECT_EQ(writes, expected);
    // The model keeps its own lock byte after the upload.
    EXPECT_EQ(u->model.images().settingValues[252], 0xEE);
    EXPECT_EQ(u->model.GetUploadStepCount(), 13u);
    // Every writer greyed before the progress shows.
    EXPECT_EQ(u->events.codes, (std::vector<std::int32_t>{ceWriteReachChanged, ceUploadStarted, ceArchiveSavedScope}));

    // Only the upload's own writes count, each once.
    u->model.CountUploadStep(5);
    // Areas 5 and 7 are not among the upload's writes, so answers for them count nothing.
    u->model.CountUploadStep(7);
    EXPECT_EQ(u->model.GetUploadStepsDone(), 0u);
    // One answer per expected write brings the count to 13. The extra answer for area 8 after that
    // adds nothing.
    for (const auto& [area, offset] : expected) u->model.CountUploadStep(area);
    u->model.CountUploadStep(8);
    EXPECT_EQ(u->model.GetUploadStepsDone(), 13u);
    u->model.FinishSettingsUpload();
    EXPECT_FALSE(u->model.IsUploadRunning());
}

TEST(SettingsUpload, AVersion1FileWritesItsMapsWithoutObdPages) {
    ScratchDir dir;
    const FileSections file(10);
    FileModel f;
    f.model.GetSetting(118).value = 0x50;
    f.model.ArchiveState().uploadSections[model::usPetrolMap] = 1;
    f.model.ArchiveState().uploadSections[model::usGasMap] = 1;
    f.model.LoadArchive(akSettings,
                        PackWithSevenZip(dir, "v1.wSet", f.model.ArchivePassword(),
                                         {{"header", HeaderEntry(1)}, {"set", file.Set(1)}}),
                        true);
    std::vector<int> areas;
    for (const Request& r : f.link.requests) areas.push_back(r.code >> 4);
    // A layout 1 file has no OBD pages, so even with setting 118 at 0x50 only the two map writes,
    // areas 12 and 13, go out.
    EXPECT_EQ(areas, (std::vector<int>{12, 13}));
    EXPECT_EQ(CopyBytes(f.model.images().petrolMap, 1024), file.petrolMap);
}

TEST(SettingsUpload, AWriteFinallyLostEndsTheUploadWithAnError) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "link closed" : "retries spent");
        auto u = std::make_unique<Upload>();
        // Both ways of losing a write end the upload with ceUploadFailed, and answers arriving
        // afterwards no longer count.
        u->UploadSettingsHeld();
        ASSERT_TRUE(u->model.IsUploadRunning());
        ASSERT_EQ(u->link.que.size(), 2u);
        TTxQueItem item = u->link.que.front();
        if (closed) {
            u->model.OnConnectionClosed("COM1", 0, 0);
        } else {
            // A copy of the first queued item with no retries left, reported as lost.
            item.Retries = 0;
            u->model.OnConnectionReplyLoss(item, "time-out");
        }
        EXPECT_FALSE(u->model.IsUploadRunning());
        EXPECT_NE(std::find(u->events.codes.begin(), u->events.codes.end(), ceUploadFailed), u->events.codes.end());
        u->model.CountUploadStep(8);
        EXPECT_EQ(u->model.GetUploadStepsDone(), 0u);
    }
}

// A write of the same area queued before the upload is acknowledged as the upload's own would be.
TEST(SettingsUpload, OnlyTheAnswerToTheUploadsOwnWriteOnTheLineCountsAStep) {
    auto u = std::make_unique<Upload>();
    u->UploadSettingsHeld();
    ASSERT_TRUE(u->model.IsUploadRunning());
    ASSERT_EQ(u->link.que.size(), 2u);
    TTxQueItem earlier = u->link.que.front();
    // With its tag set to 0, the copy is not the upload's own write. While it is on the line an
    // answer for area 8 counts nothing; once the upload's own write is, the same answer counts
    // one.
    earlier.Tag = 0;
    u->link.SetInFlight(earlier);
    u->model.CountUploadStep(8);
    EXPECT_EQ(u->model.GetUploadStepsDone(), 0u);
    u->link.SetInFlight(u->link.que.front());
    u->model.CountUploadStep(8);
    EXPECT_EQ(u->model.GetUploadStepsDone(), 1u);
}

TEST(SettingsUpload, AnUploadThatCannotWriteEndsAtOnce) {
    auto u = std::make_unique<Upload>();
    u->model.GetTransmission().liveData = 0;  // no live data: the controller takes no writes
    u->model.ArchiveState().uploadSections[model::usSettings] = 1;
    u->model.LoadArchive(akSettings, u->dir / "up.wSet", true);
    EXPECT_FALSE(u->model.IsUploadRunning());
    std::vector<std::int32_t> got;  // but the news that the link carries nothing to the controller now
    for (std::int32_t code : u->events.codes)
        if (code != ceWriteReachChanged) got.push_back(code);
    // The refused upload still ends with the success mark of the file load itself, right after
    // ceUploadFailed.
    EXPECT_EQ(got, (std::vector<std::int32_t>{ceUploadFailed, ceArchiveSavedScope}));
}

TEST(SettingsUpload, QuickLoadUploadsAllButTheVehicleBlockOnPetrolOnly) {
    auto u = std::make_unique<Upload>();
    u->open.answer = u->dir / "up.wSet";
    // Off petrol the quick load is refused before any write is queued.
    u->model.GetTransmission().workMode = wmGas;
    u->model.QuickLoadSettings();
    EXPECT_EQ(u->events.codes, std::vector<std::int32_t>{ceUploadRefused});
    EXPECT_TRUE(u->link.requests.empty());

    u->model.GetTransmission().workMode = wmPetrol;
    u->model.QuickLoadSettings();
    // On petrol all 13 writes of the full upload go out, none of them to area 7, the vehicle
    // block.
    for (const Request& r : u->link.requests) EXPECT_NE(r.code >> 4, 7);
    EXPECT_EQ(u->link.requests.size(), 13u);
}

TEST(SettingsUpload, CountWithoutAnUploadRaisesNothing) {
    FileModel f;
    // With no upload running, an answer raises nothing.
    f.model.CountUploadStep(8);
    EXPECT_TRUE(f.events.codes.empty());
}

}  // namespace
