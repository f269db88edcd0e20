// The Help menu: the About box, the documentation folder, the driver
// installers delivered beside the program (without one, what Linux's own
// driver needs), and the update item, which only stops its timer (the
// program makes no update request).
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "dialogs/FrmAbout.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "platform/Ftd2xx.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "shell/ProgramVersion.h"
#include "ui/ComponentTag.h"
#include "ui/DesktopOpen.h"
#include "ui/MessageBox.h"

namespace {

// The Help menu ([5]83) and its items: "About" ([4]1), then [5]84 to [5]87.
constexpr std::int32_t kHelpMenuTag = 83;
constexpr std::int32_t kAboutTag = -static_cast<std::int32_t>(4 * kTagSectionFactor + 1);
constexpr std::int32_t kDocumentationTag = 84, kFtdiTag = 85, kPl2303Tag = 86, kUpdatesTag = 87;
// The update item's timer: started when the window shows, stopped by its first expiry.
constexpr int kUpdateCheckMs = 10000;
// The installers' folder beside the program, and their names: Linux executables carry no ".exe".
constexpr const char* kDriversFolder = "Drivers/";
constexpr const char* kFtdiInstaller = "Ftdi";
constexpr const char* kPl2303Installer = "PL2303";
// Linux carries both adapters' drivers in its kernel: without an installer of the
// workshop's own, the item says so and what to check ([11] keys).
struct TKernelDriver {
    const char* installer;
    const char* messageKey;
};
constexpr TKernelDriver kKernelDrivers[] = {{kFtdiInstaller, "181"}, {kPl2303Installer, "182"}};
// Said when the documentation folder is not beside the program, before its path.
constexpr const char* kNoDocumentationKey = "183";

// The distributor, as the About box names it.
constexpr const char* kProducer = "Halvane";
constexpr const char* kWebsite = "https://www.halvane.com";
constexpr const char* kSupportWebsite = "https://www.halvane.com/support";
constexpr const char* kSupportMail = "support@halvane.com";
constexpr const char* kCopyright = "Copyright \u00A9 Halvane. All rights reserved.";

}  // namespace

void TFrmGui::createHelpMenu() {
    pages_->about = std::make_unique<TFrmAbout>(this);
    menuPomoc = menuBar()->addMenu(QStringLiteral("Help"));
    menuPomoc->setObjectName(QStringLiteral("menuPomoc"));
    ui::SetTag(menuPomoc->menuAction(), kHelpMenuTag);
    const auto item = [this](QAction*& action, const char* name, std::int32_t tag, const char* caption, auto handler) {
        action = menuPomoc->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        ui::SetTag(action, tag);
        connect(action, &QAction::triggered, this, handler);
    };
    item(menuOProgramie, "menuOProgramie", kAboutTag, "About", [this] { ShowAbout(); });
    item(menuDokumentacja, "menuDokumentacja", kDocumentationTag, "Documentation", [this] { OpenDocumentation(); });
    item(menuInstalujFTDI, "menuInstalujFTDI", kFtdiTag, "Install FTDI drivers",
         [this] { RunDriverInstaller(kFtdiInstaller); });
    item(menuInstalacjaPL2303, "menuInstalacjaPL2303", kPl2303Tag, "Install PL2303 drivers",
         [this] { RunDriverInstaller(kPl2303Installer); });
    item(menuSprawdzAktualizacje, "menuSprawdzAktualizacje", kUpdatesTag, "Check for updates",
         [this] { menuSprawdzAktualizacjeClick(); });
    menuSprawdzAktualizacje->setVisible(false);
    tmrSprawdzAktualizacjeOnline = new QTimer(this);
    tmrSprawdzAktualizacjeOnline->setObjectName(QStringLiteral("tmrSprawdzAktualizacjeOnline"));
    tmrSprawdzAktualizacjeOnline->setInterval(kUpdateCheckMs);
    connect(tmrSprawdzAktualizacjeOnline, &QTimer::timeout, this, [this] { menuSprawdzAktualizacjeClick(); });
}

TFrmAbout& TFrmGui::AboutBox() { return *pages_->about; }

void TFrmGui::ShowAbout() {
    TFrmAbout& about = AboutBox();
    TAboutTexts t;
    t.Program = UpdateTitle(0);
    t.Producer = kProducer;
    t.Version = std::string(shell::kFileVersion);
    t.BuildDate = UstawieniaSystemowe.DataKompilacji;
    t.BuildTime = UstawieniaSystemowe.CzasKompilacji;
    ModulJezyka->TryGetText("0", "2", t.Language);  // a missing entry shows nothing
    ModulJezyka->TryGetText("0", "1", t.LanguageVersion);
    t.Website = kWebsite;
    t.SupportWebsite = kSupportWebsite;
    t.SupportMail = kSupportMail;
    // The driver of the FTDI port while it is open; otherwise the label keeps what it shows.
    if (DWORD version = 0; platform::FT_GetDriverVersion(ftdiPort_->GetCommHandle(), &version) == platform::FT_OK)
        t.DriverInUse = TSterownik::FormatVersionTextOf(version);
    t.DriverRecommended = TSterownik::FormatVersionText();
    t.Copyright = kCopyright;
    about.Fill(t);
    about.Label22->setText(QString::fromStdString(UpdateTitle(1)));
    ModulJezyka->TranslateForm(&about);
    about.exec();  // centred on the window, its owner
}

void TFrmGui::OpenDocumentation() {
    const std::string& folder = UstawieniaSystemowe.FolderDokumentacji;
    if (QFileInfo(QString::fromStdString(folder)).isDir()) {
        ui::OpenWithDesktop(folder);
        return;
    }
    ui::ShowMessageBox(this, ModulJezyka->GetText("11", kNoDocumentationKey) + "\n" + folder,
                       ui::MessageIcon::Information, ui::MessageButtons::Ok);
}

void TFrmGui::RunDriverInstaller(const std::string& fileName) {
    const std::string folder = folderProgramu_ + kDriversFolder;
    const QFileInfo installer(QString::fromStdString(folder + fileName));
    if (installer.isFile() && installer.isExecutable()) {
        ui::RunDetached(installer.absoluteFilePath().toStdString(), folder);
        return;
    }
    const auto driver = std::find_if(std::begin(kKernelDrivers), std::end(kKernelDrivers),
                                     [&](const TKernelDriver& d) { return fileName == d.installer; });
    if (driver != std::end(kKernelDrivers)) {
        ui::ShowMessageBox(this, ModulJezyka->GetText("11", driver->messageKey), ui::MessageIcon::Information,
                           ui::MessageButtons::Ok);
        return;
    }
    ui::ShowMessageBox(nullptr, ModulJezyka->GetText("11", "040"), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}

void TFrmGui::menuSprawdzAktualizacjeClick() { tmrSprawdzAktualizacjeOnline->stop(); }
