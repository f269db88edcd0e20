// Firmware uploads from the main window, end to end against the simulated
// controller, OBD module and switch panel behind a pseudo-terminal: images in
// the user's data folder are listed on the firmware pages, the installer's
// choice goes through its questions, the progress bars follow the byte
// positions, and the device's loader ends up holding exactly the image's
// program. An armed transfer that waits for petrol is dropped, and the page
// says so, when its link ends or a controller is identified anew; one whose
// start failed is started again by the next live frame on petrol. A
// controller that needs a newer program locks the window on the firmware page.
// The page's information rows show the connected controller and go blank
// when the connection ends.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <fstream>
#include <memory>

#include "MainWindowFixture.h"
#include "common/FirmwareImages.h"
#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaPB.h"
#include "pages/GaugeWindow.h"
#include "gui_common/WindowParts.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "sim/Bus.h"
#include "sim/EngineState.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"

namespace {

namespace fs = std::filesystem;
using mainwindow_test::MainWindowSession;
using test_images::Bytes;

struct MainWindowFirmware : MainWindowSession {
    // Unpaced: a whole image takes seconds, not half a minute.
    void SetUp() override {
        sim::BusConfig config;
        Configure(config);
        bus = std::make_unique<sim::Bus>(config);
        server = std::make_unique<sim::PtyServer>(*bus);
        ASSERT_TRUE(server->start());
        fs::create_symlink(server->path(), line);
    }
    static void Write(const fs::path& path, const Bytes& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static fs::path DataFolder(TFrmGui& window) { return window.UstawieniaSystemowe.FolderDanych; }
    static std::string Text(TFrmGui& window, const char* section, const char* key) {
        return window.ModulJezyka->GetText(section, key);
    }
    static bool StatusSaid(TFrmGui& window, const std::string& text) {
        for (const TFrmGui::TZdarzeniaPG& e : window.ZdarzeniaPG)
            if (e.Tekst == text) return true;
        return false;
    }
    // Every value a progress bar takes, from now on.
    static std::shared_ptr<std::vector<int>> Record(QProgressBar* bar) {
        auto values = std::make_shared<std::vector<int>>();
        QObject::connect(bar, &QProgressBar::valueChanged, [values](int v) { values->push_back(v); });
        return values;
    }
    // Every text the page's note shows from now on.
    static std::shared_ptr<std::vector<std::string>> Record(QPlainTextEdit* memo) {
        auto texts = std::make_shared<std::vector<std::string>>();
        QObject::connect(memo, &QPlainTextEdit::textChanged,
                         [memo, texts] { texts->push_back(memo->toPlainText().toStdString()); });
        return texts;
    }
    // The bar went from the first payload byte to the end in whole blocks, never past it.
    static void ExpectBytePositions(const std::vector<int>& values, int start, int end, int block) {
        ASSERT_GE(values.size(), 2u);
        int last = start;
        for (int v : values) {
            if (v == start) continue;  // back to its minimum at the end
            EXPECT_GT(v, last - 1);
            EXPECT_LE(v, end);
            EXPECT_EQ((v - start) % block, 0) << v;
            last = v;
        }
        EXPECT_EQ(last + block >= end, true) << "the bar reached the last block";
    }
    // The steps of an upload's bar past its minimum, and those at which the RPM reading or its gauge
    // (opened here) still showed a value as live: no live frame comes while an image goes out.
    struct UploadSteps {
        int all = 0, live = 0;
    };
    static std::shared_ptr<UploadSteps> WatchReadings(TFrmGui& window, QProgressBar* bar, QObject& context) {
        window.ToggleGaugeWindow(1);
        TForm1* gauge = gui_test::GaugeWindow(window, 1);
        Vcl::Ixenctrls::TKontrolkaPB* rpm = gui_test::ReadingItems(window).front();
        EXPECT_NE(gauge, nullptr);
        EXPECT_EQ(rpm->ReadingId, 1);
        auto steps = std::make_shared<UploadSteps>();
        QObject::connect(bar, &QProgressBar::valueChanged, &context, [=](int value) {
            if (value == bar->minimum()) return;
            ++steps->all;
            if (rpm->Caption() != QStringLiteral("-") || (gauge && (gauge->Live() || gui_test::GaugeShowsValue(*gauge))))
                ++steps->live;
        });
        return steps;
    }
    bool Answered(const char* section, const char* key, TFrmGui& window) const {
        const std::string text = Text(window, section, key);
        return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
    }
};

TEST_F(MainWindowFirmware, AControllerImageWaitsForPetrolAndReachesTheControllersLoader) {
    TFrmGui window(paths, "");
    // Newer than the simulated controller's firmware (2026), for its mode (a master: byte 42 = 1).
    test_images::ControllerImageSpec spec;
    spec.year = 27;
    Bytes program;
    const Bytes image = test_images::ControllerImage(spec, &program);
    Write(DataFolder(window) / "Firmware" / "controller.IMG", image);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));

    auto* grid = gui_test::Find<QTableWidget>(window, "asgridFirmware");
    auto* memo = gui_test::Find<QPlainTextEdit>(window, "memoInfoBoot");
    EXPECT_EQ(grid->rowCount(), 0) << "a master's image is not a standard one";
    gui_test::Find<QRadioButton>(window, "rdbtnMasterSlave")->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->currentRow(), 0) << "the newer image is chosen";
    EXPECT_EQ(grid->item(0, 3)->text(), "controller.IMG");
    EXPECT_EQ(memo->toPlainText().toStdString(), Text(window, "10", "043"));

    // On gas: the page asks for petrol, and the first petrol frame starts the upload by itself.
    server->withBus([](sim::Bus& b) { b.master().engine().mode = sim::WorkMode::Gas; });
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetTransmission().workMode == wmGas; }));
    std::vector<std::string> notes;
    QObject::connect(memo, &QPlainTextEdit::textChanged, [&] { notes.push_back(memo->toPlainText().toStdString()); });
    auto* bar = gui_test::Find<QProgressBar>(window, "pbarAktualizacja");
    const auto positions = Record(bar);
    QObject duringUpload;
    const auto blocks = WatchReadings(window, bar, duringUpload);
    boxes.clear();
    gui_test::Find<QPushButton>(window, "btnWgrajFirmware")->click();
    // The master/slave question, the program's defaults differ from the controller's, the upload question.
    EXPECT_TRUE(Answered("11", "069", window));
    EXPECT_TRUE(Answered("11", "102", window));
    EXPECT_TRUE(Answered("11", "006", window));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), Text(window, "10", "042")) << "asked to wait for petrol first";
    EXPECT_EQ(bar->minimum(), 32);
    EXPECT_EQ(bar->maximum(), 32 + int(program.size()));

    ASSERT_TRUE(PumpUntil([&] { return StatusSaid(window, Text(window, "11", "008")); }, 90000));
    const Bytes held = server->withBus([](sim::Bus& b) { return b.master().loader().image; });
    EXPECT_EQ(held, Bytes(image.begin() + 32, image.begin() + 32 + std::ptrdiff_t(program.size())));
    ExpectBytePositions(*positions, 32, 32 + int(program.size()), 256);
    EXPECT_GT(blocks->all, 0);
    EXPECT_EQ(blocks->live, 0) << "of " << blocks->all << " blocks";
    // The controller runs its new program again and the window connects to it.
    ASSERT_TRUE(PumpUntil([&] { return Connected(window) && !window.Sterownik->GetControllerInfo().bootloader; }, 60000));
    window.PotwierdzZamkniecie = false;
}

// A slave on the bus as well, and an image for the master that is not newer than its firmware
// (one to write again): it is chosen all the same, so that "Firmware update" asks its questions
// without a row clicked first, and no note recommends it.
struct MainWindowFirmwareWithSlave : MainWindowFirmware {
    void Configure(sim::BusConfig& config) override {
        config.slave = config.master;
        config.slave->serial = "SIM-0000-0002";
    }
};

TEST_F(MainWindowFirmwareWithSlave, TheNewestImageIsChosenSoTheUpdateButtonAsks) {
    TFrmGui window(paths, "");
    test_images::ControllerImageSpec spec;
    spec.year = 25;  // older than the simulated controller's firmware of 2026
    Write(DataFolder(window) / "Firmware" / "controller.img", test_images::ControllerImage(spec));
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetTransmission().workMode == wmPetrol; }));
    gui_test::Find<QRadioButton>(window, "rdbtnMasterSlave")->click();
    auto* grid = gui_test::Find<QTableWidget>(window, "asgridFirmware");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->currentRow(), 0) << "the newest image is chosen";
    EXPECT_EQ(gui_test::Find<QPlainTextEdit>(window, "memoInfoBoot")->toPlainText(), "") << "nothing to recommend";
    answer = ui::idNo;  // the master/slave question refused: nothing is sent
    boxes.clear();
    gui_test::Find<QPushButton>(window, "btnWgrajFirmware")->click();
    EXPECT_TRUE(Answered("11", "069", window));
    window.PotwierdzZamkniecie = false;
}

// On petrol the upload starts at once; when its reset cannot go out (the line
// is gone for that moment), the transfer stays armed and the window unlocked,
// and the next live frame on petrol starts it again, this time to the end.
TEST_F(MainWindowFirmware, AStartThatFailsOnPetrolIsTriedAgainOnTheNextPetrolFrame) {
    TFrmGui window(paths, "");
    test_images::ControllerImageSpec spec;
    spec.year = 27;
    Bytes program;
    const Bytes image = test_images::ControllerImage(spec, &program);
    Write(DataFolder(window) / "Firmware" / "controller.img", image);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::Find<QRadioButton>(window, "rdbtnMasterSlave")->click();
    ASSERT_EQ(gui_test::Find<QTableWidget>(window, "asgridFirmware")->rowCount(), 1);
    ASSERT_EQ(window.Sterownik->GetTransmission().workMode, wmPetrol);
    ASSERT_NE(window.Sterownik->LiveRecord()[model::kLiveStatusLength], 0) << "a live frame with its status block came";

    // The line is taken away while the installer answers the upload question, and given back
    // once the click is over: the start on petrol finds no line for the reset.
    auto* const transport = window.Sterownik->Transport;
    const std::string uploadQuestion = Text(window, "11", "006");
    const ui::MessageBoxHook answering = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        if (r.text == uploadQuestion) window.Sterownik->Transport = nullptr;
        return int(ui::idYes);
    });
    boxes.clear();
    gui_test::Find<QPushButton>(window, "btnWgrajFirmware")->click();
    window.Sterownik->Transport = transport;
    ui::SetMessageBoxHook(answering);
    EXPECT_TRUE(Answered("11", "006", window));
    EXPECT_TRUE(window.Sterownik->GetImageTransfer().Running()) << "still armed";
    EXPECT_FALSE(window.BlokadaAktualizacjiFirmware) << "the window is not locked";
    EXPECT_TRUE(server->withBus([](sim::Bus& b) { return !b.master().identity().bootloader; })) << "no reset went out";

    ASSERT_TRUE(PumpUntil([&] { return StatusSaid(window, Text(window, "11", "008")); }, 90000));
    const Bytes held = server->withBus([](sim::Bus& b) { return b.master().loader().image; });
    EXPECT_EQ(held, Bytes(image.begin() + 32, image.begin() + 32 + std::ptrdiff_t(program.size())));
    ASSERT_TRUE(PumpUntil([&] { return Connected(window) && !window.Sterownik->GetControllerInfo().bootloader; }, 60000));
    window.PotwierdzZamkniecie = false;
}

// A loader of another make refuses a block by naming the block before it, every time: the block goes
// again only within its retries, then the upload ends and the page and the status line say it failed.
TEST_F(MainWindowFirmware, AnUploadTheLoaderKeepsRefusingEndsAndSaysItFailed) {
    TFrmGui window(paths, "");
    test_images::ControllerImageSpec spec;
    spec.year = 27;
    const Bytes image = test_images::ControllerImage(spec);
    Write(DataFolder(window) / "Firmware" / "controller.img", image);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::Find<QRadioButton>(window, "rdbtnMasterSlave")->click();
    ASSERT_EQ(gui_test::Find<QTableWidget>(window, "asgridFirmware")->rowCount(), 1);
    ASSERT_EQ(window.Sterownik->GetTransmission().workMode, wmPetrol);
    constexpr unsigned kRefused = 3;  // the third block
    server->withBus([](sim::Bus& b) {
        b.master().loader().refuseBlock = kRefused;
        b.master().loader().namePrevious = true;
    });
    auto* memo = gui_test::Find<QPlainTextEdit>(window, "memoInfoBoot");
    boxes.clear();
    gui_test::Find<QPushButton>(window, "btnWgrajFirmware")->click();
    EXPECT_TRUE(Answered("11", "006", window));
    const std::string failed = Text(window, "10", "041");
    ASSERT_TRUE(PumpUntil([&] { return StatusSaid(window, failed); }, 90000)) << memo->toPlainText().toStdString();
    EXPECT_EQ(memo->toPlainText().toStdString(), failed);
    EXPECT_FALSE(StatusSaid(window, Text(window, "11", "008")));
    EXPECT_FALSE(window.Sterownik->GetImageTransfer().Running());
    const unsigned blocks = server->withBus([](sim::Bus& b) {
        unsigned n = 0;
        for (const sim::LoggedRequest& l : b.log())
            n += l.request.format == 1 && l.request.context() == 2 && l.request.message == 255 ? 1 : 0;
        return n;
    });
    EXPECT_LE(blocks, kRefused + 2 * 11) << "the refused block went again within its retries only";
    window.PotwierdzZamkniecie = false;
}

// A controller that needs a newer program than this one: its identification
// locks the window on the firmware page (the menus and injector boxes off, the
// page kept) and says why; the connection goes on, the settings read release
// the lock and its end gives the controls back, the note staying in red.
struct NewerProgramNeeded : MainWindowFirmware {
    void Configure(sim::BusConfig& config) override { config.master.requiredProgram = 84; }  // above ours
};

// The window as the lock leaves it, seen when the identification's note comes.
class LockWatchingWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    struct Seen {
        bool locked = false, onFirmwarePage = false, injectorBoxes = false;
        std::vector<std::string> enabledMenus;
        std::string state;
    };
    std::vector<Seen> seen;
    void ShowControllerLockNote(const std::string& text) override {
        TFrmGui::ShowControllerLockNote(text);
        Seen now;
        now.locked = BlokadaZapisuFirmware;
        now.onFirmwarePage = gui_test::Find<QTabWidget>(*this, "PageControlMain")->currentIndex() ==
                             PageIndex(TPageId::Firmware);
        for (const char* menu : kLockedMenus)
            if (gui_test::Find<QMenu>(*this, menu)->menuAction()->isEnabled()) now.enabledMenus.push_back(menu);
        for (auto* item : gui_test::InjectionItems(*this)) now.injectorBoxes |= item->CheckBox()->isEnabled();
        now.state = gui_test::Find<QLabel>(*this, "pnlStanPolaczenia")->text().toStdString();
        seen.push_back(now);
    }
    static constexpr const char* kLockedMenus[] = {"menuTrybPracy", "menuSterownik", "menuProgram", "menuWskazniki",
                                                   "menuKolorystyka"};
};

TEST_F(NewerProgramNeeded, TheIdentificationLocksTheWindowOnTheFirmwarePageUntilTheConnectionEnds) {
    LockWatchingWindow window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // Connected again, with the injection items of the first connection standing.
    ASSERT_FALSE(gui_test::InjectionItems(window).empty());
    const QList<QAction*> items = gui_test::Find<QMenu>(window, "menuPolaczenie")->actions();
    const auto chosen = std::find_if(items.begin(), items.end(), [](QAction* a) { return a->isCheckable() && a->isChecked(); });
    ASSERT_NE(chosen, items.end());
    (*chosen)->trigger();  // the menu is built anew on the way: its items are not read again
    ASSERT_TRUE(PumpUntil([&] { return window.seen.size() >= 2 && Connected(window); }));
    const std::string why = Text(window, "10", "035");
    for (const LockWatchingWindow::Seen& s : window.seen) {
        EXPECT_TRUE(s.locked);
        EXPECT_TRUE(s.onFirmwarePage);
        EXPECT_EQ(s.enabledMenus, std::vector<std::string>{});
        EXPECT_EQ(s.state, "Firmware");
    }
    EXPECT_FALSE(window.seen.back().injectorBoxes) << "the injector boxes are off";
    // The settings read released the lock, the connection's end gave the controls back.
    EXPECT_FALSE(window.BlokadaZapisuFirmware);
    for (const char* menu : LockWatchingWindow::kLockedMenus) {
        SCOPED_TRACE(menu);
        EXPECT_TRUE(gui_test::Find<QMenu>(window, menu)->menuAction()->isEnabled());
    }
    for (auto* item : gui_test::InjectionItems(window)) EXPECT_TRUE(item->CheckBox()->isEnabled());
    EXPECT_EQ(gui_test::Find<QPlainTextEdit>(window, "memoInfoBoot")->toPlainText().toStdString().rfind(why, 0), 0u);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowFirmware, TheControllersInformationShowsWhileItIsConnected) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    const auto value = [&window](const char* name) { return gui_test::Find<QLineEdit>(window, name)->text().toStdString(); };
    const TInformacjeSterownik& info = window.Sterownik->GetControllerInfo();
    EXPECT_EQ(value("edtInfoBSterownik").rfind("Halvane ", 0), 0u);
    EXPECT_EQ(value("edtInfoBSterownik"), info.fullName);
    EXPECT_EQ(value("edtInfoBNumerSeryjny"), sim::Identity{}.serial);
    EXPECT_EQ(value("edtInfoBWersjaOprogramowania"), info.versionText + "  (2026-01-15)");
    // The vehicle page shows the controller too.
    EXPECT_EQ(value("edtInfoNazwaSterownika"), info.fullName);
    EXPECT_EQ(value("edtInfWersjaFirmware"), value("edtInfoBWersjaOprogramowania"));
    auto* state = gui_test::Find<QLabel>(window, "pnlStanProgramu");
    EXPECT_EQ(state->text().toStdString(), Text(window, "10", "039"));
    EXPECT_EQ(gui_test::Find<QLabel>(window, "pnlInfoBNumerSeryjny")->text().toStdString(), Text(window, "6", "052000"));
    // Another language: the program states of the controller and of the OBD module say it too.
    auto* moduleState = gui_test::Find<QLabel>(window, "pnlModulObdStanProgramu");
    for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
        if (ui::Tag(item) == ljSpanish) window.SelectLanguage(item);
    ASSERT_EQ(Text(window, "10", "039"), "Aceptar");
    EXPECT_EQ(state->text().toStdString(), "Aceptar");
    EXPECT_EQ(moduleState->text().toStdString(), "Aceptar");

    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return value("edtInfoBSterownik").empty(); }));
    EXPECT_EQ(value("edtInfoBNumerSeryjny"), "");
    EXPECT_EQ(value("edtInfoBWersjaOprogramowania"), "");
    EXPECT_EQ(state->text().toStdString(), "");
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowFirmware, AnObdModuleImageReachesTheModulesLoader) {
    TFrmGui window(paths, "");
    test_images::ObdImageSpec spec;
    spec.year = 30;
    const Bytes image = test_images::ObdModuleImage(spec);
    Write(DataFolder(window) / "Firmware" / "module.img", image);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // The connection asks the module once, without retries: on a busy machine its
    // answer may be lost, so the test asks again until the module's list stands.
    auto* grid = gui_test::Find<QTableWidget>(window, "asgridFirmwareModulObd");
    auto nextAsk = mainwindow_test::Clock::now();
    ASSERT_TRUE(PumpUntil([&] {
        if (grid->rowCount() == 1) return true;
        if (mainwindow_test::Clock::now() >= nextAsk) {
            window.Sterownik->RequestObdModuleInfo();
            nextAsk = mainwindow_test::Clock::now() + std::chrono::seconds(3);
        }
        return false;
    }, 60000));
    EXPECT_EQ(gui_test::Find<QTableWidget>(window, "asgridFirmware")->rowCount(), 0) << "no controller image";
    // The module's catalog is on the OBD page's module sheet.
    auto* moduleSheet = gui_test::Find<QWidget>(window, SubSheetName(TSubSheetId::ObdModule));
    EXPECT_GE(gui_test::Find<QTabWidget>(window, "pgctrlObd")->indexOf(moduleSheet), 0);
    EXPECT_TRUE(moduleSheet->isAncestorOf(grid));
    auto* bar = gui_test::Find<QProgressBar>(window, "pbarAktualizacjaObd");
    const auto positions = Record(bar);
    QObject duringUpload;
    const auto blocks = WatchReadings(window, bar, duringUpload);
    grid->setCurrentCell(0, 0);
    boxes.clear();
    gui_test::Find<QPushButton>(window, "btnWgrajFirmwareOBD")->click();
    EXPECT_TRUE(Answered("11", "006", window));
    ASSERT_TRUE(PumpUntil([&] { return StatusSaid(window, Text(window, "11", "008")); }, 60000));
    const Bytes held = server->withBus([](sim::Bus& b) { return b.obdModule()->loader.image; });
    EXPECT_EQ(held, Bytes(image.begin() + 32, image.begin() + 32 + 8 * 256));
    ExpectBytePositions(*positions, 32, 32 + 8 * 256, 256);
    EXPECT_GT(blocks->all, 0);
    EXPECT_EQ(blocks->live, 0) << "of " << blocks->all << " blocks";
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowFirmware, ASwitchPanelImageReachesThePanelsLoader) {
    TFrmGui window(paths, "");
    test_images::PanelImageSpec spec;
    spec.size = 3000;
    spec.year = 70;  // the simulated panel's identification reads as a date in 2065
    const Bytes image = test_images::SwitchPanelImage(spec);
    Write(DataFolder(window) / "Firmware_switch" / "panel.img", image);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* grid = gui_test::Find<QTableWidget>(window, "AdvStringGrid1");
    auto* exchange = gui_test::Find<QPushButton>(window, "btnWymianaFirmwareCentralka");
    ASSERT_TRUE(PumpUntil([&] { return grid->rowCount() == 1 && exchange->isEnabled(); }));
    auto* memo = gui_test::Find<QPlainTextEdit>(window, "Memo1");
    EXPECT_EQ(memo->toPlainText().toStdString(), Text(window, "10", "043"));
    EXPECT_EQ(grid->currentRow(), 0);

    // A file of the installer's choice, from the Firmware folder: 75 bytes are no image, nothing starts.
    const fs::path tiny = DataFolder(window) / "tiny.img";
    Write(tiny, Bytes(image.begin(), image.begin() + 75));
    std::string askedIn;
    const ui::FileDialogHook previousDialogs = ui::SetFileDialogHook([&](const ui::FileRequest& request) {
        askedIn = request.folder;
        return std::optional<std::string>(tiny.string());
    });
    gui_test::Find<QPushButton>(*gui_test::Find<QWidget>(window, SheetName(TPageId::SwitchPanel)), "Button11")->click();
    ui::SetFileDialogHook(previousDialogs);
    EXPECT_EQ(fs::path(askedIn).filename(), "Firmware");
    EXPECT_FALSE(window.Sterownik->GetImageTransfer().Running());
    EXPECT_TRUE(exchange->isEnabled());
    EXPECT_EQ(memo->toPlainText().toStdString(), Text(window, "10", "043"));
    auto* bar = gui_test::Find<QProgressBar>(window, "pBarWymianaFirmwareCentralka");
    const auto positions = Record(bar);
    QObject duringUpload;
    const auto blocks = WatchReadings(window, bar, duringUpload);
    const auto notes = Record(memo);
    boxes.clear();
    exchange->click();
    EXPECT_TRUE(Answered("11", "006", window));
    EXPECT_FALSE(exchange->isEnabled()) << "the panel's page is locked while its firmware is exchanged";
    // The success note shows until the panel's information, read again after the exchange, lists the files anew.
    const std::string done = Text(window, "11", "008");
    ASSERT_TRUE(PumpUntil([&] { return std::find(notes->begin(), notes->end(), done) != notes->end(); }, 60000))
        << ::testing::PrintToString(*notes);
    const Bytes held = server->withBus([](sim::Bus& b) { return b.panel()->loader.image; });
    EXPECT_EQ(held, Bytes(image.begin() + 59, image.end() - 16));
    ASSERT_FALSE(positions->empty());
    EXPECT_EQ(bar->minimum(), 59);
    EXPECT_EQ(bar->maximum(), int(image.size()) - 16);
    for (int v : *positions) EXPECT_TRUE(v >= 59 && v <= int(image.size()) - 16) << v;
    EXPECT_GT(blocks->all, 0);
    EXPECT_EQ(blocks->live, 0) << "of " << blocks->all << " blocks";
    window.PotwierdzZamkniecie = false;
}

// Armed while the controller switches over (the installer is told to switch
// to petrol), the transfer belongs to that link: Disconnect, or a controller
// identified anew, drops it, the page says so, and no block ever reaches a loader.
TEST_F(MainWindowFirmware, AnArmedTransferIsDroppedWithItsLinkAndNeverStartsOnAnotherController) {
    TFrmGui window(paths, "");
    test_images::ControllerImageSpec spec;
    spec.year = 27;
    Write(DataFolder(window) / "Firmware" / "controller.img", test_images::ControllerImage(spec));
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    gui_test::Find<QRadioButton>(window, "rdbtnMasterSlave")->click();
    const std::string dropped = Text(window, "11", "141");
    for (const char* end : {"identified anew", "disconnected"}) {
        SCOPED_TRACE(end);
        server->withBus([](sim::Bus& b) { b.master().engine().mode = sim::WorkMode::SwitchingOver; });
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetTransmission().workMode == wmSwitchingOver; }));
        boxes.clear();
        gui_test::Find<QPushButton>(window, "btnWgrajFirmware")->click();
        EXPECT_TRUE(Answered("11", "007", window)) << "switch over to petrol first";
        EXPECT_TRUE(window.Sterownik->GetImageTransfer().Running()) << "armed";
        if (std::string(end) == "disconnected") {
            window.DisconnectController();
            ASSERT_TRUE(PumpUntil([&] { return !window.Sterownik->GetImageTransfer().Running(); }));
        } else {
            window.OnControllerEvent(ceIdentified, nullptr, 0);
        }
        EXPECT_FALSE(window.Sterownik->GetImageTransfer().Running());
        EXPECT_TRUE(StatusSaid(window, dropped));
        // Petrol again: nothing starts.
        server->withBus([](sim::Bus& b) { b.master().engine().mode = sim::WorkMode::Petrol; });
        PumpUntil([] { return false; }, 1500);
        EXPECT_TRUE(server->withBus([](sim::Bus& b) { return b.master().loader().image.empty(); }));
        EXPECT_FALSE(window.Sterownik->GetControllerInfo().bootloader);
    }
    window.PotwierdzZamkniecie = false;
}

}  // namespace
