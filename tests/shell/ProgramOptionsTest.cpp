// The options the main window loads at start, the save folders it hands the
// model, and the data folder, with the options file in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QByteArray>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "model/Sterownik.h"
#include "pages/ReadingsPanel.h"
#include "platform/OptionsFile.h"
#include "shell/FrmGui.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a temporary home from gui_test::TemporaryHome, which the tests use to start
// the main window and to read the options file.
struct ProgramOptions : gui_test::TemporaryHome {
    ProgramOptions() : TemporaryHome("program-options") {}
};

TEST_F(ProgramOptions, AFirstStartStoresEveryOptionItReadsWithItsDefault) {
    // This start begins with no options file, so every option in the table below must be in the
    // file with its default afterwards.
    auto window = Start();
    // The expected data folder is "Halvane System" under the home's documents folder, and the save
    // folders "12", "13" and "14" all default to it.
    const std::string data = (root / "documents" / "Halvane System").string();
    using Value = std::variant<int, std::string>;
    // A variant for each entry lets one table hold both integers and texts; the loop reads each
    // entry with the reader that matches its type.
    const std::pair<const char*, Value> expected[] = {
        {"0", 2},        {"1", 1},          {"4", 1},          {"5", 1},          {"6", 0},
        {"11", 50},      {"12", data},      {"13", data},      {"14", data},      {"18", 1},
        {"19", 0},       {"20", 0x0000FF},  {"21", 0xFF0000},  {"22", 0x00A600},  {"23", 0x0000A0},
        {"25", 1},       {"26", 1},         {"27", 1},         {"30", ""},        {"31", ""},
        {"32", ""},      {"33", 0},         {"40", 0},         {"41", 0x008000},  {"47", 0},
        {"1000", 0},     {"1001", 0},       {"1002", ""},      {"1003", ""},      {"1004", ""},
        {"1005", 1},
    };
    const auto stored = Stored();
    for (const auto& [name, value] : expected) {
        if (const int* number = std::get_if<int>(&value))
            EXPECT_EQ(stored.ReadInteger(name), *number) << name;
        else
            EXPECT_EQ(stored.ReadText(name), std::get<std::string>(value)) << name;
    }
    // The first start also creates a Firmware folder inside the data folder.
    EXPECT_TRUE(fs::is_directory(data + "/Firmware"));
    // No secret is written: without the option the files keep the built-in password.
    EXPECT_FALSE(stored.Exists("ArchivePassword"));
    EXPECT_FALSE(window->Sterownik->ArchivePassword().empty());
    // The model's file dialogs start in the save folders.
    EXPECT_EQ(window->Sterownik->ArchiveState().settingsFolder, data);
    EXPECT_EQ(window->Sterownik->ArchiveState().scopeFolder, data);
    EXPECT_TRUE(window->StartViewShowing());
}

TEST_F(ProgramOptions, TheHiddenLambdaReadingsItemTogglesItsOptionAndTheNextStartTakesIt) {
    {
        auto window = Start();
        // The item is found by its object name even though it is not visible.
        auto* item = gui_test::Find<QAction>(*window, "Pokaukryjwskazaniasondlambda1");
        EXPECT_FALSE(item->isVisible());
        ASSERT_TRUE(window->PokazOdczytySond);
        // Each trigger flips PokazOdczytySond and writes "27" at once, as the reads between the
        // triggers show.
        item->trigger();
        EXPECT_FALSE(window->PokazOdczytySond);
        EXPECT_EQ(Stored().ReadInteger("27"), 0);
        item->trigger();
        EXPECT_TRUE(window->PokazOdczytySond);
        EXPECT_EQ(Stored().ReadInteger("27"), 1);
        // The third trigger leaves the readings off, so the next start reads "27" as 0.
        item->trigger();
    }
    EXPECT_FALSE(Start()->PokazOdczytySond);
}

TEST_F(ProgramOptions, StoredOptionsReachTheWindowTheReadingsPanelAndTheModel) {
    {
        auto options = Stored();
        // Each of these options is set to the opposite of its first-start default ("4", "18",
        // "1005" and "27" default to 1; "6", "19" and "47" default to 0). The window's values can
        // therefore only have come from the file.
        for (const char* name : {"4", "18", "1005", "27"}) ASSERT_TRUE(options.WriteInteger(name, 0));
        for (const char* name : {"6", "19", "47"}) ASSERT_TRUE(options.WriteInteger(name, 1));
        // "40" defaults to 0, so a stored 2 must show up as TrybPaneluCzasowWtrysku.
        ASSERT_TRUE(options.WriteInteger("40", 2));
        ASSERT_TRUE(options.WriteInteger("1", 0));  // the basic work mode
        ASSERT_TRUE(options.WriteText("12", "/srv/settings"));
        ASSERT_TRUE(options.WriteText("13", "/srv/scope"));
        ASSERT_TRUE(options.WriteText("14", "/srv/other"));
        ASSERT_TRUE(options.WriteText("30", "Jan Kowalski"));
        ASSERT_TRUE(options.WriteText("31", "jan@example.com"));
        ASSERT_TRUE(options.WriteText("32", "+48 600 000 000"));
        ASSERT_TRUE(options.WriteInteger("1000", ckComPort));
        ASSERT_TRUE(options.WriteInteger("1001", 7));
        ASSERT_TRUE(options.WriteText("1002", "/dev/ttyUSB7"));
        // The archive password is in the file only when it is set, and the model takes it from
        // there instead of its built-in one.
        ASSERT_TRUE(options.WriteText("ArchivePassword", "workshop-secret"));
    }
    auto window = Start();
    EXPECT_FALSE(window->PotwierdzZamkniecie);
    EXPECT_FALSE(window->InformacjaSterownikiFtdi);
    EXPECT_FALSE(window->AutoryzacjaBluetooth);
    EXPECT_FALSE(window->PokazOdczytySond);
    EXPECT_TRUE(window->DzwiekBledow);
    EXPECT_TRUE(window->InformujPrzyKazdymPolaczeniu);
    EXPECT_TRUE(window->KasujMapyBezPytania);
    EXPECT_EQ(window->TrybPracy, 0);
    EXPECT_TRUE(gui_test::Find<QAction>(*window, "menuTrybPodstawowy")->isChecked());
    // In the basic work mode the Settings page's tab is hidden.
    EXPECT_FALSE(gui_test::Find<QTabWidget>(*window, "PageControlMain")->isTabVisible(PageIndex(TPageId::Settings)));
    EXPECT_EQ(window->TrybPaneluCzasowWtrysku, 2);
    // The injection panel shows its header only.
    EXPECT_EQ(gui_test::Find<QWidget>(*window, "pnlCzasWtrysku")->maximumHeight(),
              gui_test::Find<QWidget>(*window, "pnlCzasWtryskuNaglowek")->height() + 1);
    EXPECT_EQ(window->ImieNazwisko, "Jan Kowalski");
    EXPECT_EQ(window->Email, "jan@example.com");
    EXPECT_EQ(window->Telefon, "+48 600 000 000");
    EXPECT_EQ(window->UstawieniaSystemowe.FolderInne, "/srv/other");
    EXPECT_EQ(window->ParametryPolaczenia.Rodzaj, ckComPort);
    EXPECT_EQ(window->ParametryPolaczenia.Numer, 7);
    EXPECT_EQ(window->ParametryPolaczenia.Nazwa, "/dev/ttyUSB7");
    EXPECT_EQ(window->Sterownik->ArchiveState().settingsFolder, "/srv/settings");
    EXPECT_EQ(window->Sterownik->ArchiveState().scopeFolder, "/srv/scope");
    EXPECT_EQ(Stored().ReadText("12"), "/srv/settings");  // taken back from the model unchanged
    EXPECT_EQ(window->Sterownik->ArchivePassword(), "workshop-secret");
}

TEST_F(ProgramOptions, AnOptionsFileThatCannotBeReadIsKeptAndTheInstallerToldOnce) {
    const fs::path file = root / "config" / "options.ini";
    fs::create_directories(file.parent_path());
    fs::create_symlink("options.ini", file);  // there, but a link to itself cannot be read
    int warnings = 0;
    // The hook counts warning boxes that mention the options file and answers OK to every box, so
    // no box waits for input.
    ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        if (r.text.find("options file") != std::string::npos && r.icon == ui::MessageIcon::Warning) ++warnings;
        return int(ui::idOk);
    });
    {
        auto window = Start();
        // The close runs the window's closing path, after which the link must still stand and
        // still point at itself.
        window->close();
    }
    // A single warning is expected across both the start and the close.
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(fs::is_symlink(file)) << "the file was replaced";
    EXPECT_EQ(fs::read_symlink(file), "options.ini");
}

TEST_F(ProgramOptions, WithoutDocumentsOrHomeFolderThereIsNoDataFolderAndNothingAtTheRoot) {
    const QByteArray home = qgetenv("HOME");
    // With HOME empty and no documents folder, the system has no folder to base the data folder
    // on.
    qputenv("HOME", QByteArray());
    paths.DocumentsFolder.clear();  // the user's own, which the system cannot name now
    // The folders are copied out inside the block so they can be checked after the window is gone.
    std::string data, settings, scope, other;
    {
        auto window = Start();
        data = window->UstawieniaSystemowe.FolderDanych;
        settings = window->UstawieniaSystemowe.FolderUstawien;
        scope = window->UstawieniaSystemowe.FolderOscyloskopu;
        other = window->UstawieniaSystemowe.FolderInne;
    }
    // HOME is put back before any check, so later tests in the same process see it as before.
    qputenv("HOME", home);
    EXPECT_EQ(data, "");
    for (const std::string& folder : {settings, scope, other}) EXPECT_EQ(folder, "");
    EXPECT_EQ(Stored().ReadText("12"), "");
    // These absolute paths are where the folders would land if they were built on an empty base,
    // and none of them may exist.
    for (const char* made : {"/Halvane System", "/Firmware", "/Documents/Halvane System"})
        EXPECT_FALSE(fs::exists(made)) << made;
}

}  // namespace
