// Start-up: the window's construction, the options and language, the
// single-instance guard, the data folder, the model and its transport, and the
// first connection or the command-line file once the window shows.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "link/SerialPort.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/ComPortAliases.h"
#include "protocol/TIxenConnection.h"
#include "ports/IxenLANPort.h"
#include "shell/BluetoothPortsInstall.h"
#include "shell/ConnectionMenuTags.h"
#include "shell/DeviceChangeMonitor.h"
#include "shell/SessionEndSignals.h"
#include "shell/SleepMonitor.h"
#include "shell/FrmGui.h"
#include "shell/PageControl.h"
#include "shell/LanguageMenu.h"
#include "shell/ModelDialogs.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/SingleInstanceLock.h"
#include "shell/SystemServices.h"
#include "shell/WindowFit.h"
#include "ui/ComponentTag.h"
#include "ui/ElidedLabel.h"
#include "ui/MessageBox.h"
#include "ui/StillGeometry.h"

TFrmGui* FrmGui = nullptr;

namespace {

using shell::kConnectTag;
constexpr std::int32_t kConnectionMenuTag = 4;  // [5]4 "Connection"
// A plugged adapter raises its uevents within a few hundred milliseconds.
constexpr int kDeviceChangeQuietMs = 500;
// Room left and right of the connection state on the status line, inside its colour.
constexpr int kStatusLineStateMargin = 6;

}  // namespace

TFrmGui::TFrmGui(const TStartupPaths& paths, std::string commandLineFile, QWidget* parent)
    : QMainWindow(parent), commandLineFile_(std::move(commandLineFile)) {
    FrmGui = this;
    folderProgramu_ =
        (paths.ProgramFolder.empty() ? QCoreApplication::applicationDirPath().toStdString() : paths.ProgramFolder) + "/";
    UstawieniaSystemowe.FolderDokumentacji = folderProgramu_ + "Docs/";
    UstawieniaSystemowe.DataKompilacji = __DATE__;
    UstawieniaSystemowe.CzasKompilacji = __TIME__;
    buildLayout();
    buildLanguageMenu();

    // The model, then the transport wired to it (the model uses it and never owns it).
    sterownik_ = std::make_unique<TSterownik>();
    Sterownik = sterownik_.get();
    // The line as the controller speaks it, the transport's defaults.
    serialPort_ =
        std::make_unique<TSerialPort>(nullptr, TIxenConnection::DefaultBaudRate, TIxenConnection::DefaultParity,
                                      TIxenConnection::DefaultDataBits, TIxenConnection::DefaultStopBits);
    serialPort_->SynchronousOpen = false;  // opens in the background and retries while the device is away
    createFtdiAndLanPorts(paths);
    ixenConnection_ = std::make_unique<TIxenConnection>(nullptr);
    ixenConnection_->SetCommPort(serialPort_.get());
    link_ = std::make_unique<model::IxenConnectionLink>(*ixenConnection_, *sterownik_);
    link_->BindEvents();
    Sterownik->Transport = link_.get();

    BlokadaAktualizacjiFirmware = BlokadaLaczenia = PolaczenieGotowe = false;
    formCreate(paths);
    if (!drugaKopia_) startSystemEvents(paths);
}

void TFrmGui::formCreate(const TStartupPaths& paths) {
    drugaKopia_ = false;
    opcje_ = std::make_unique<TOpcjeProgramuRejestr>();
    if (!paths.OptionsFolder.empty()) opcje_->SetRootKey(paths.OptionsFolder);
    opcje_->OpenKey("Software\\Halvane\\Halvane System");
    platform::SetComPortStore(opcje_->File());

    modulJezyka_ = paths.Languages ? std::make_unique<TModulJezyka>(paths.Languages) : std::make_unique<TModulJezyka>();
    ModulJezyka = modulJezyka_.get();
    opcje_->ReadIntegerDef(kLanguageOption, UstawieniaSystemowe.Jezyk);  // writes "0" first on a fresh start
    ModulJezyka->LoadLanguage(UstawieniaSystemowe.Jezyk);  // still English: a refusal below reads English

    WieleKopiiProgramu = opcje_->ReadBoolDef("33", false);
    instanceLock_ = std::make_unique<shell::SingleInstanceLock>(paths.RuntimeFolder);
    if (!WieleKopiiProgramu && instanceLock_->OtherCopyRunning()) {
        drugaKopia_ = true;
        instanceLock_.reset();
        messageBox("11", "072");
        return;  // never shown; main() ends the program and the window shuts down in order
    }

    // The window's position and size as the last run left them, when the user asked to keep them.
    opcje_->RestoreWindow(this, "3", "2", "7", "8", "9", "10");

    // Every translation of this window ends in its run-time texts.
    ModulJezyka->SetMainForm(this);
    ModulJezyka->OnTranslated = [this](QWidget* form) { ApplyLanguage(form); };

    buildWorkModeMenu();
    // The model's services before the pages: a page hands the model windows of its own
    // (the settings-file selection), which setting the services afterwards would drop.
    modelDialogs_ = std::make_unique<TModelDialogs>(this);
    // The change-history records the program writes carry this PC's identity and, in the
    // first-connection record, the software-identity byte computed from the logo.
    Sterownik->SetMachineIdentity(TMachineGUID().Get());
    logo_ = std::make_unique<TLogoPicture>(kLogoResource);
    model::Services services = modelDialogs_->Services();
    if (!logo_->Empty()) services.logo = logo_.get();
    Sterownik->SetServices(services);
    createPages();

    // The data folder and its Firmware subfolder; a failure is not reported. Without a
    // documents or home folder there is none, and nothing is made at the root.
    const TFolderySpecjalne folders;
    UstawieniaSystemowe.FolderDanych =
        paths.DocumentsFolder.empty() ? folders.DataFolder() : folders.DataFolder(paths.DocumentsFolder);
    if (!UstawieniaSystemowe.FolderDanych.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(UstawieniaSystemowe.FolderDanych + "/Firmware", ignored);
    }

    // The stored options, then the stored language.
    LoadProgramOptions();
    ModulJezyka->LoadLanguage(UstawieniaSystemowe.Jezyk);

    setWindowTitle(QString::fromStdString(UpdateTitle(-1)));
    // Registering raises codes 0 and 4 at once: every object they reach exists by now.
    Sterownik->SetEventHandler(TControllerEventHandler(this, &TFrmGui::OnControllerEvent));
}

void TFrmGui::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    fitOnMonitor();
    // The connection starts from the event loop, after the window is on screen.
    QTimer::singleShot(0, this, [this] { formShow(); });
}

void TFrmGui::fitOnMonitor() {
    // A maximised or full-screen window is the system's to place.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* monitor = QGuiApplication::screenAt(frameGeometry().center());
    if (!monitor) monitor = screen();
    if (!monitor) return;
    // The designed (or remembered) size where the monitor has room for it and its frame, else the
    // monitor's work area; pages that need more than that scroll.
    const QSize fitted = shell::ClientFittedInside(frameGeometry(), size(), monitor->availableGeometry());
    if (fitted != size()) resize(fitted);
    // A first start (no place kept from the last run: nothing moved the window) opens at the centre
    // of the work area; a kept place stays where it was.
    if (!testAttribute(Qt::WA_Moved))
        move(shell::FrameCentredOn(frameGeometry().size(), monitor->availableGeometry()));
    PlaceOnOwnerMonitor(this);
}

void TFrmGui::formShow() {
    if (drugaKopia_) return;
    TranslateSelf();
    // An options file that is there but cannot be read is kept as it is; the run is on defaults.
    if (const std::string problem = opcje_->File()->ReadProblem(); !problem.empty())
        ui::ShowMessageBox(this,
                           "The options file " + opcje_->File()->Path() + " " + problem +
                               ". The program runs on its default options and leaves the file as it is.",
                           ui::MessageIcon::Warning);
    // A damaged one was replaced at start-up: where its old content is, told once.
    if (const std::string kept = opcje_->File()->KeptCopy(); !kept.empty()) messageBox("11", "186", "\n" + kept);
    ScanFtdiDevices(0);
    RescanPorts();
    BuildConnectionMenu();
    // Device changes rebuild the port list once the burst of uevents is over.
    deviceMonitor_ = std::make_unique<shell::DeviceChangeMonitor>(
        [this] {
            ScanFtdiDevices(0);
            RescanPorts();
            BuildConnectionMenu();
        },
        kDeviceChangeQuietMs);
    if (!OpenFileByExtension(commandLineFile_)) menuPolaczRozlaczClick();
    if (tmrSprawdzAktualizacjeOnline) tmrSprawdzAktualizacjeOnline->start();
}

void TFrmGui::TranslateSelf() {
    ModulJezyka->TranslateForm(this);
    menuTrybPracy->setTitle(QString::fromStdString(ModulJezyka->GetText("10", "080")));
    translateMessageHistoryButton();
    setConnectItem(Sterownik->Transport && Sterownik->Transport->IsValid());
}

void TFrmGui::buildLayout() {
    setObjectName(QStringLiteral("FrmGui"));
    resize(1024, 700);
    menuPolaczenie = menuBar()->addMenu(QStringLiteral("Connection"));
    menuPolaczenie->setObjectName(QStringLiteral("menuPolaczenie"));
    ui::SetTag(menuPolaczenie->menuAction(), kConnectionMenuTag);
    menuPolaczRozlacz = new QAction(QStringLiteral("Connect"), this);
    menuPolaczRozlacz->setObjectName(QStringLiteral("menuPolaczRozlacz"));
    ui::SetTag(menuPolaczRozlacz, kConnectTag);
    connect(menuPolaczRozlacz, &QAction::triggered, this, [this] { menuPolaczRozlaczClick(); });

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* pageControl = new TPageControl(central);
    pageControl->Tabs()->TabColour = [this](int page) { return PageTabColour(page); };
    PageControlMain = pageControl;
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    // The pages' sheets, in registry order; each page builds on its own sheet.
    for (const TPageEntry& entry : kPages) {
        auto* page = new QWidget(PageControlMain);
        page->setObjectName(QString::fromUtf8(entry.sheet));
        ui::SetTag(page, entry.captionTag);
        PageControlMain->addTab(page, QString::fromUtf8(entry.caption));
    }
    buildWizard();
    column->addWidget(PageControlMain);
    buildNavigation(column);
    buildSidePanel(column);
    // A long message is cut short in the line (whole in its tool tip and the
    // history) rather than widening the window past the screen.
    edtpnlDolnyInfo = new ui::ElidedLabel(central);
    edtpnlDolnyInfo->setObjectName(QStringLiteral("edtpnlDolnyInfo"));
    pnlDolnyStanPolaczenia = new QLabel(central);
    pnlDolnyStanPolaczenia->setObjectName(QStringLiteral("pnlDolnyStanPolaczenia"));
    QFont stateFont = pnlDolnyStanPolaczenia->font();
    stateFont.setBold(true);
    pnlDolnyStanPolaczenia->setFont(stateFont);
    pnlDolnyStanPolaczenia->setContentsMargins(kStatusLineStateMargin, 0, kStatusLineStateMargin, 0);
    pnlDolnyStanPolaczenia->hide();  // the single-page view shows it
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(pnlDolnyStanPolaczenia);
    statusLine->addWidget(edtpnlDolnyInfo, 1);
    column->addLayout(statusLine);
    setCentralWidget(central);
    ui::SetGeometryWithoutAnimation(*central);

    pbarPolaczenie = new QProgressBar(this);
    pbarPolaczenie->setObjectName(QStringLiteral("pbarPolaczenie"));
    pbarPolaczenie->setRange(0, 100);
    pbarPolaczenie->setMaximumWidth(120);
    pbarPolaczenie->setVisible(false);
    statusBar()->addPermanentWidget(pbarPolaczenie);
    buildMessageHistoryButton();
}

#include "moc_FrmGui.cpp"
