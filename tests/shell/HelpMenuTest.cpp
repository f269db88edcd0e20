// The Help menu from the main window: the About box filled from the program,
// the language file and the build; the documentation folder and the driver
// installers beside the program; the update item that only stops its timer.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogs/FrmAbout.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "shell/ModulJezyka.h"
#include "ui/DesktopOpen.h"
#include "harness/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;

struct HelpMenu : gui_test::TemporaryHome {
    HelpMenu() : TemporaryHome("help-menu") {
        paths.ProgramFolder = (root / "program").string();
        fs::create_directories(root / "program" / "Drivers");
        ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            return int(ui::idOk);
        });
        previousDesktop = ui::SetDesktopHook([this](const ui::DesktopRequest& r) {
            desktop.push_back(r);
            return true;
        });
    }
    ~HelpMenu() override { ui::SetDesktopHook(previousDesktop); }
    std::vector<std::string> boxes;
    std::vector<ui::DesktopRequest> desktop;
    ui::DesktopHook previousDesktop;

    // The About item, with `inside` run while the box shows.
    void RunAbout(TFrmGui& window, const std::function<void(TFrmAbout&)>& inside) {
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            auto* about = gui_test::Find<TFrmAbout>(window, "TFrmAbout");
            inside(*about);
            ran = true;
            about->close();
        });
        gui_test::Find<QAction>(window, "menuOProgramie")->trigger();
        EXPECT_TRUE(ran);
    }
};

TEST_F(HelpMenu, TheAboutBoxShowsTheProgramTheLanguageAndTheBuild) {
    auto window = Start();
    RunAbout(*window, [&](TFrmAbout& about) {
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(about.windowTitle(), "About");
        EXPECT_EQ(about.lblNazwaProgramu->text(), "HALVANE System ver. 1.0.0.0 [RC 2]");
        EXPECT_EQ(about.lblWersjaProgramu->text(), "1.0.0.0");
        EXPECT_EQ(about.lblNazwaProducenta->text(), "Halvane");
        EXPECT_EQ(about.lblJezykAplikacji->text(), "English");
        EXPECT_EQ(about.lblWersjaJezyka->text(), QString::fromStdString(window->ModulJezyka->GetText("0", "1")));
        EXPECT_EQ(about.lblDataKompilacji->text().toStdString(), window->UstawieniaSystemowe.DataKompilacji);
        EXPECT_EQ(about.lblGodzinaKompilacji->text().toStdString(), window->UstawieniaSystemowe.CzasKompilacji);
        // No FTDI device is open: the installed driver keeps the form's text.
        EXPECT_EQ(about.lblSterownikiAktualne->text(), "0.00.00");
        EXPECT_EQ(about.lblSterownikiZalecane->text(), "2.08.14");
        EXPECT_TRUE(about.Label22->isHidden());
    });
}

TEST_F(HelpMenu, ALanguageFileWithoutItsHeaderSectionShowsNoLanguageNameOrVersion) {
    paths.Languages = [](int id) -> std::optional<std::vector<std::string>> {
        auto lines = CarriedLanguageFile(id);
        if (!lines) return lines;
        // Section [0] and its lines left out.
        std::vector<std::string> without;
        bool skipping = false;
        for (const std::string& line : *lines) {
            if (line.starts_with('[')) skipping = line == "[0]";
            if (!skipping) without.push_back(line);
        }
        return without;
    };
    auto window = Start();
    RunAbout(*window, [](TFrmAbout& about) {
        EXPECT_EQ(about.lblJezykAplikacji->text(), "");
        EXPECT_EQ(about.lblWersjaJezyka->text(), "");
    });
}

TEST_F(HelpMenu, TheDocumentationFolderBesideTheProgramOpensWithTheDesktopOrIsSaidWhereItWasLookedFor) {
    auto window = Start();
    boxes.clear();
    const std::string folder = (root / "program" / "Docs").string() + "/";
    // Not shipped beside this program: said, with the folder it was looked for in.
    gui_test::Find<QAction>(*window, "menuDokumentacja")->trigger();
    EXPECT_TRUE(desktop.empty());
    EXPECT_EQ(boxes, std::vector<std::string>{window->ModulJezyka->GetText("11", "183") + "\n" + folder});
    boxes.clear();
    fs::create_directories(root / "program" / "Docs");
    gui_test::Find<QAction>(*window, "menuDokumentacja")->trigger();
    ASSERT_EQ(desktop.size(), 1u);
    EXPECT_EQ(desktop[0].kind, ui::DesktopRequest::Kind::Open);
    EXPECT_EQ(desktop[0].target, folder);
    EXPECT_TRUE(boxes.empty());  // a refusal of the desktop says nothing
}

// The program as built carries its documentation in the Docs folder beside it, and it
// describes the window as it is: the vehicle data page and the settings-file menu are there.
TEST_F(HelpMenu, TheBuiltProgramsDocumentationIsBesideItAndNamesWhatTheWindowHas) {
    const fs::path readme = fs::path(test_paths::FromProgramFolder(HALVANE_PROGRAM_DOCS_FROM_PROGRAM)) / "README.md";
    ASSERT_TRUE(fs::is_regular_file(readme)) << readme;
    std::ifstream in(readme);
    const QString text = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    auto window = Start();
    auto* tabs = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    const int vehicle = tabs->indexOf(gui_test::Find<QWidget>(*window, "tbsInformacjeAuta"));
    ASSERT_GE(vehicle, 0);
    EXPECT_TRUE(text.contains(tabs->tabText(vehicle) + " page", Qt::CaseInsensitive)) << tabs->tabText(vehicle).toStdString();
    const QString settingsFiles = gui_test::Find<QMenu>(*window, "menuPlikiUstawien")->title();
    EXPECT_TRUE(text.contains("\"" + settingsFiles + "\"")) << settingsFiles.toStdString();
    EXPECT_FALSE(text.contains("no vehicle", Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains("no menu items", Qt::CaseInsensitive));
}

TEST_F(HelpMenu, ADriverInstallerRunsOnlyWhenAnExecutableIsDeliveredBesideTheProgram) {
    auto window = Start();
    boxes.clear();
    const fs::path drivers = root / "program" / "Drivers";
    std::ofstream(drivers / "Ftdi") << "#!/bin/sh\n";
    fs::permissions(drivers / "Ftdi", fs::perms::owner_all);
    std::ofstream(drivers / "PL2303") << "not a program\n";  // there, but not executable
    gui_test::Find<QAction>(*window, "menuInstalujFTDI")->trigger();
    ASSERT_EQ(desktop.size(), 1u);
    EXPECT_EQ(desktop[0].kind, ui::DesktopRequest::Kind::Run);
    EXPECT_EQ(desktop[0].target, (drivers / "Ftdi").string());
    EXPECT_EQ(desktop[0].workingFolder, drivers.string() + "/");
    EXPECT_TRUE(boxes.empty());
    // Without an installer of the workshop's own: Linux's own driver, and what to check.
    gui_test::Find<QAction>(*window, "menuInstalacjaPL2303")->trigger();
    EXPECT_EQ(desktop.size(), 1u);
    ASSERT_EQ(boxes, std::vector<std::string>{window->ModulJezyka->GetText("11", "182")});
    EXPECT_NE(boxes[0].find("pl2303"), std::string::npos);
    fs::remove(drivers / "Ftdi");
    gui_test::Find<QAction>(*window, "menuInstalujFTDI")->trigger();
    EXPECT_EQ(desktop.size(), 1u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], window->ModulJezyka->GetText("11", "181"));
    for (const char* part : {"ftdi_sio", "Linux kernel", "dialout", "/dev/ttyUSB"})
        EXPECT_NE(boxes[1].find(part), std::string::npos) << part;
}

TEST_F(HelpMenu, TheUpdateItemIsHiddenAndItsTimerOnlyStopsItself) {
    auto window = Start();
    auto* item = gui_test::Find<QAction>(*window, "menuSprawdzAktualizacje");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    auto* timer = gui_test::Find<QTimer>(*window, "tmrSprawdzAktualizacjeOnline");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());  // started when the window showed
    EXPECT_EQ(timer->interval(), 10000);
    item->trigger();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(desktop.empty());
}

}  // namespace
