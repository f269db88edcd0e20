// The firmware page offscreen over a model with a recording link: the
// controller upload's gating as a table of cases (the build's warnings, the
// default-settings search, the loader, the work mode of the last live frame),
// a start that fails and is tried again, the images it refuses, an armed
// transfer dropped when a controller is identified anew, and a language
// change that rescans without leaving the page the installer is on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/FirmwareImages.h"
#include "gui_common/ReferenceImage.h"
#include "model/LiveRecord.h"
#include "model/ModelFakes.h"
#include "pages/FirmwarePage.h"
#include "shell/ModulJezyka.h"
#include "ui/GridCells.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using test_images::Bytes;

enum Mode : std::uint8_t { kPetrol = 0, kWaiting = 1, kSwitchingOver = 2, kGas = 3, kNoStatus = 0xFF };
// The reset into the loader (class 4, command 5) and the request for petrol (class 4, command 1).
constexpr int kCommandClass = 4, kReset = 5, kToPetrol = 1;

// The window's handler as far as the page hears of it: a controller transfer's end, with its outcome.
struct TransferEnds {
    TFirmwarePage* page = nullptr;
    void OnEvent(std::int32_t code, void* data, std::int32_t length) {
        if (code != ceFirmwareDone || !page) return;
        std::int32_t outcome = itoCutShort;
        if (data && length == 4) std::memcpy(&outcome, data, 4);
        page->ShowFirmwareProgress(outcome == itoComplete ? TTransferStep::Complete : TTransferStep::CutShort);
    }
};

struct FirmwarePage : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("halvane-firmware-page-" + std::to_string(::getpid()));
    model_test::LiveModel live;
    TSterownik& model = live.model;
    TModulJezyka language;
    QWidget window, sheet, obdArea, panelArea;
    TFirmwarePage page{window, model, language};
    TransferEnds ends{&page};
    std::vector<std::string> boxes, status;
    // How each box asked: its icon and the answer of its default button.
    std::vector<std::pair<ui::MessageIcon, int>> looks;
    std::map<std::string, int> answers;  // by text; Yes unless named
    int locks = 0, tabShown = 0;
    bool masterSlave = false;
    ui::MessageBoxHook previous;

    FirmwarePage() {
        fs::remove_all(root);
        fs::create_directories(root / "Firmware");
        language.LoadLanguage(ljEnglish);
        model.SetEventHandler(TControllerEventHandler(&ends, &TransferEnds::OnEvent));
        previous = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            looks.emplace_back(r.icon, r.defaultAnswer);
            const auto it = answers.find(r.text);
            return it == answers.end() ? int(ui::idYes) : it->second;
        });
        TFirmwarePageHooks& h = page.Hooks;
        h.CheckConnected = [] { return true; };
        h.MasterSlavePresent = [this] { return masterSlave; };
        h.SetFirmwareUpdateLock = [this](bool on) { locks += on ? 1 : 0; };
        h.ShowStatusMessage = [this](const std::string& text) { status.push_back(text); };
        h.ShowFirmwareTab = [this] { ++tabShown; };
        h.FolderRoots = [this] { return std::vector<std::string>{root.string()}; };
        page.Build(sheet, obdArea, panelArea);
        // The simulated controller's identification: target word 02 01 04 03, a plain controller of
        // 224 flash pages, its firmware of 2026.
        std::uint8_t* id = model.images().identification;
        id[2] = 2, id[3] = 1, id[4] = 4, id[5] = 3;
        id[41] = 1;
        id[48] = 26, id[49] = 1, id[50] = 15;
    }
    ~FirmwarePage() override {
        ui::SetMessageBoxHook(previous);
        fs::remove_all(root);
    }
    std::string Text(const char* section, const char* key) { return language.GetText(section, key); }
    void Put(const Bytes& image) {
        std::ofstream(root / "Firmware" / "image.img", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    void SetLiveMode(std::uint8_t mode) {
        model.LiveRecord()[model::kLiveStatusLength] = mode == kNoStatus ? 0 : 4;
        model.LiveRecord()[model::kLiveModeByte] = mode == kNoStatus ? 0 : mode;
    }
    int Commands(int code) const {
        int n = 0;
        for (const model_test::Request& r : live.link.requests) n += r.requestClass == kCommandClass && r.code == code;
        return n;
    }
    std::string Memo() { return sheet.findChild<QPlainTextEdit*>("memoInfoBoot")->toPlainText().toStdString(); }
    QTableWidget* Grid() { return sheet.findChild<QTableWidget*>("asgridFirmware"); }
};

TEST_F(FirmwarePage, TheControllerUploadAsksAndStartsByItsImageAndTheControllersState) {
    struct Case {
        const char* what;
        std::uint8_t build;
        bool defaultsInProgram, loader;
        std::uint8_t mode;
        std::vector<std::string> questions;  // [section]key, in order
        const char* refused;                 // the question answered No, or null
        bool armed, startedNow, waitsForPetrol;
        // The listed file replaced before it loads: by one under 64 KiB (no program, so the
        // search is skipped) or by another controller's image.
        enum { kSame, kShort, kOtherTarget } onDisk = kSame;
        bool masterSlave = false;  // a second controller on the line
    };
    // The warnings that guard an upload have No as their default: Enter pressed twice arms nothing.
    const std::map<std::string, std::pair<ui::MessageIcon, int>> looksOf = {
        {"11069", {ui::MessageIcon::Warning, ui::idNo}},   {"11100", {ui::MessageIcon::Warning, ui::idNo}},
        {"11102", {ui::MessageIcon::Warning, ui::idNo}},   {"11006", {ui::MessageIcon::Question, ui::idYes}},
        {"11007", {ui::MessageIcon::Warning, ui::idOk}},
    };
    const Case cases[] = {
        {"build 199 on petrol, defaults found", 199, true, false, kPetrol, {"11006"}, nullptr, true, true, false},
        {"build 199, other defaults", 199, false, false, kPetrol, {"11102", "11006"}, nullptr, true, true, false},
        {"build 199, other defaults refused", 199, false, false, kPetrol, {"11102"}, "11102", false, false, false},
        {"build 200: special use, no search", 200, false, false, kPetrol, {"11100", "11006"}, nullptr, true, true, false},
        {"build 200 refused", 200, true, false, kPetrol, {"11100"}, "11100", false, false, false},
        {"upload refused", 90, true, false, kPetrol, {"11006"}, "11006", false, false, false},
        {"the loader: no search", 90, false, true, kGas, {"11006"}, nullptr, true, true, false},
        {"no status block yet", 90, true, false, kNoStatus, {"11006"}, nullptr, true, true, false},
        {"gas: asks for petrol", 90, true, false, kGas, {"11006"}, nullptr, true, false, true},
        {"waiting: asks for petrol", 90, true, false, kWaiting, {"11006"}, nullptr, true, false, true},
        {"switching over: told to switch", 90, true, false, kSwitchingOver, {"11006", "11007"}, nullptr, true, false, true},
        {"under 64 KiB: no program, no search, refused", 90, false, false, kPetrol, {"11006"}, nullptr, false, false, false,
         Case::kShort},
        {"another target word: refused", 90, false, false, kPetrol, {"11102", "11006"}, nullptr, false, false, false,
         Case::kOtherTarget},
        {"master and slave: asked first", 199, false, false, kPetrol, {"11069", "11102", "11006"}, nullptr, true, true,
         false, Case::kSame, true},
        {"master and slave refused", 199, false, false, kPetrol, {"11069"}, "11069", false, false, false, Case::kSame,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.EndImageTransfer();
        page.ControllerIdentified();
        test_images::ControllerImageSpec spec;
        spec.targetDevice = 0;  // a plain controller's image
        spec.build = c.build;
        Bytes program;
        const Bytes image = test_images::ControllerImage(spec, &program);
        Put(image);
        std::uint8_t* table = model.images().settingsTable;
        for (std::size_t i = 0; i < 512; i += 4) table[i] = c.defaultsInProgram ? program[1000 + i] : std::uint8_t(i * 7 + 1);
        model.images().identification[0] = c.loader ? 1 : 0;
        model.ControllerInfo().bootloader = c.loader;
        SetLiveMode(c.mode);
        // A special-use image is listed under its own filter button.
        sheet.findChild<QRadioButton*>(c.build >= 200 ? "RadioButton1" : "rdbtnZwykle")->setChecked(true);
        page.ScanFirmwareFiles(false);
        ASSERT_EQ(Grid()->rowCount(), 1);
        Grid()->setCurrentCell(0, 0);
        if (c.onDisk == Case::kShort) {
            spec.fileSize = 65535;
            Put(test_images::ControllerImage(spec));
        } else if (c.onDisk == Case::kOtherTarget) {
            spec.key = {2, 1, 4, 4};
            spec.seed = 99;
            Put(test_images::ControllerImage(spec));
        }

        answers.clear();
        std::vector<std::string> expected;
        std::vector<std::pair<ui::MessageIcon, int>> expectedLooks;
        for (const std::string& q : c.questions) {
            expected.push_back(Text(q.substr(0, 2).c_str(), q.substr(2).c_str()));
            expectedLooks.push_back(looksOf.at(q));
        }
        masterSlave = c.masterSlave;
        if (c.refused) answers[Text(std::string(c.refused).substr(0, 2).c_str(), std::string(c.refused).substr(2).c_str())] = ui::idNo;
        boxes.clear();
        looks.clear();
        live.link.requests.clear();
        locks = 0;
        sheet.findChild<QPushButton*>("btnWgrajFirmware")->click();

        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(looks, expectedLooks);
        EXPECT_EQ(model.GetImageTransfer().Running(), c.armed);
        EXPECT_EQ(Commands(kReset), c.startedNow ? 1 : 0) << "the reset into the loader";
        EXPECT_EQ(locks, c.startedNow ? 1 : 0) << "the window locked for the upload";
        EXPECT_EQ(page.WaitingForPetrol(), c.waitsForPetrol);
        if (c.startedNow) {
            EXPECT_EQ(Memo(), Text("10", "067"));
        }
        if (!c.waitsForPetrol) continue;
        const bool askedForPetrol = c.mode != kSwitchingOver;
        EXPECT_EQ(Commands(kToPetrol), askedForPetrol ? 1 : 0);
        if (askedForPetrol) {
            EXPECT_EQ(Memo(), Text("10", "042"));
        }
        // Still not on petrol: nothing starts. The first petrol frame starts it, once.
        page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
        EXPECT_EQ(Commands(kReset), 0);
        SetLiveMode(kPetrol);
        page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
        page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
        EXPECT_EQ(Commands(kReset), 1);
        EXPECT_EQ(Memo(), Text("10", "067"));
    }
}

TEST_F(FirmwarePage, ImagesTheControllerCannotTakeAreRefusedWithoutArming) {
    test_images::ControllerImageSpec small;
    small.fileSize = 65535;  // under 64 KiB: no program
    test_images::ControllerImageSpec other;
    other.key = {2, 1, 4, 4};  // another controller's target word
    test_images::ControllerImageSpec large;
    large.fileSize = 4 * 65536;  // more program than 224 flash pages hold
    for (const auto& [what, spec] : {std::pair{"under 64 KiB", small}, {"another target word", other}, {"too large", large}}) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(page.UploadControllerFirmware(test_images::ControllerImage(spec)));
        EXPECT_FALSE(model.GetImageTransfer().Running());
    }
    EXPECT_FALSE(page.UploadControllerFirmware({}));
    // Nothing armed: a live frame on petrol starts nothing.
    SetLiveMode(kPetrol);
    page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
    EXPECT_EQ(Commands(kReset), 0);
    // A double click on the header row or past the last row does nothing.
    page.AdvStringGrid1DblClickCell(Grid(), 0);
    page.AdvStringGrid1DblClickCell(Grid(), 1);
    EXPECT_TRUE(boxes.empty());
}

// On petrol the start comes at once; without a line for the reset it fails,
// the transfer stays armed and the window unlocked, and the next frame on
// petrol tries again.
TEST_F(FirmwarePage, AStartThatFailsIsTriedAgainOnTheNextPetrolFrame) {
    test_images::ControllerImageSpec spec;
    spec.targetDevice = 0;
    Put(test_images::ControllerImage(spec));
    page.ScanFirmwareFiles(false);
    Grid()->setCurrentCell(0, 0);
    SetLiveMode(kPetrol);
    live.link.open = false;
    sheet.findChild<QPushButton*>("btnWgrajFirmware")->click();
    EXPECT_TRUE(model.GetImageTransfer().Running());
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(page.WaitingForPetrol());
    EXPECT_NE(Memo(), Text("10", "067"));
    live.link.open = true;
    SetLiveMode(kGas);
    page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
    EXPECT_EQ(Commands(kReset), 0) << "not on gas";
    SetLiveMode(kPetrol);
    page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
    page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
    EXPECT_EQ(Commands(kReset), 1);
    EXPECT_EQ(locks, 1);
    EXPECT_FALSE(page.WaitingForPetrol());
    EXPECT_EQ(Memo(), Text("10", "067"));
}

TEST_F(FirmwarePage, ATransferWaitingForPetrolIsDroppedWhenAControllerIsIdentifiedAnewOrTheLinkCloses) {
    test_images::ControllerImageSpec spec;
    spec.targetDevice = 0;
    Put(test_images::ControllerImage(spec));
    page.ScanFirmwareFiles(false);
    for (const bool linkClosed : {false, true}) {
        SCOPED_TRACE(linkClosed ? "the link closed" : "a controller identified anew");
        Grid()->setCurrentCell(0, 0);
        SetLiveMode(kGas);
        status.clear();
        sheet.findChild<QPushButton*>("btnWgrajFirmware")->click();
        ASSERT_TRUE(page.WaitingForPetrol());
        if (linkClosed) page.LinkClosed();
        else page.ControllerIdentified();
        EXPECT_FALSE(model.GetImageTransfer().Running());
        EXPECT_FALSE(page.WaitingForPetrol());
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back(), Text("11", "141"));
        SetLiveMode(kPetrol);
        page.LiveFrame(model.LiveRecord(), model::kLiveRecordSize);
        EXPECT_EQ(Commands(kReset), 0) << "never started on the controller identified since";
    }
}

// No image fits the identified controller: the note says so and names the folders looked in,
// in the order they are searched; an image there ends the note. Before any identification the
// page says nothing.
TEST_F(FirmwarePage, WithoutAnImageForTheControllerTheNoteNamesTheFoldersLookedIn) {
    page.Hooks.FolderRoots = [this] { return std::vector<std::string>{root.string(), (root / "second").string()}; };
    page.ScanFirmwareFiles(false);
    EXPECT_EQ(Memo(), Text("11", "188") + "\n" + (root / "Firmware").string() + "\n" + (root / "second" / "Firmware").string());
    EXPECT_EQ(Grid()->rowCount(), 0);
    test_images::ControllerImageSpec spec;
    spec.targetDevice = 0;
    Put(test_images::ControllerImage(spec));
    page.ScanFirmwareFiles(false);
    EXPECT_EQ(Grid()->rowCount(), 1);
    EXPECT_EQ(Memo(), "");
    std::fill(model.images().identification, model.images().identification + 64, 0);
    fs::remove(root / "Firmware" / "image.img");
    page.ScanFirmwareFiles(false);
    EXPECT_EQ(Memo(), "") << "no controller identified";
}

TEST_F(FirmwarePage, ALanguageChangeRescansWithoutShowingTheFirmwarePage) {
    test_images::ControllerImageSpec spec;
    spec.targetDevice = 0;
    spec.year = 27;  // newer than the controller's 2026
    Put(test_images::ControllerImage(spec));
    page.ScanFirmwareFiles(true);
    EXPECT_EQ(tabShown, 1) << "a newer image shows the page";
    EXPECT_EQ(Memo(), Text("10", "043"));
    fs::remove(root / "Firmware" / "image.img");
    page.Translate();
    EXPECT_EQ(Grid()->rowCount(), 0) << "rescanned";
    EXPECT_EQ(tabShown, 1) << "the installer stays on the page he is on";
}

// A controller locked because it needs a newer program or firmware: the note
// stays, in red, through the catalog scan that follows the identification,
// with the catalog's own note under it, until the next identification.
TEST_F(FirmwarePage, TheLockNoteOfAControllerStaysInRedThroughTheCatalogScan) {
    QPlainTextEdit* memo = sheet.findChild<QPlainTextEdit*>("memoInfoBoot");
    const auto red = [memo] { return memo->palette().color(QPalette::Text) == QColor(Qt::red); };
    const std::string why = Text("10", "058");
    page.ControllerIdentified();
    page.ShowControllerLockNote(why);
    page.ScanFirmwareFiles(true);
    EXPECT_EQ(Memo(), why + "\n" + Text("11", "188") + "\n" + (root / "Firmware").string());
    EXPECT_TRUE(red());

    test_images::ControllerImageSpec spec;
    spec.targetDevice = 0;
    spec.year = 27;  // newer than the controller's 2026: the image that mends it
    Put(test_images::ControllerImage(spec));
    page.ScanFirmwareFiles(true);
    EXPECT_EQ(Memo(), why + "\n" + Text("10", "043"));

    page.ControllerIdentified();
    EXPECT_EQ(Memo(), "");
    EXPECT_FALSE(red());
    page.ScanFirmwareFiles(true);
    EXPECT_EQ(Memo(), Text("10", "043"));
}

// The controller's catalog on its sheet and the OBD module's on its own, as
// drawn: the controller's information rows with the program state, filter
// buttons, images newest first with the newer
// one chosen and its note, the bar and the button; the module's state, image
// and button. Dates in a fixed locale (the grids follow the user's).
TEST_F(FirmwarePage, TheCatalogsLookAsDrawn) {
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto put = [this](const std::string& name, const Bytes& image) {
        std::ofstream(root / "Firmware" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    };
    const struct {
        std::uint8_t year, build, mode;
    } images[] = {{27, 95, 0}, {24, 90, 0}, {25, 91, 3}};
    for (const auto& i : images) {
        test_images::ControllerImageSpec spec;
        spec.year = i.year;
        spec.build = i.build;
        spec.targetDevice = i.mode;
        put("controller-" + std::to_string(i.build) + ".img", test_images::ControllerImage(spec));
    }
    test_images::ObdImageSpec module;
    module.year = 25;
    put("module.img", test_images::ObdModuleImage(module));
    std::uint8_t* info = model.images().obdModuleInfo;
    info[10] = 0, info[11] = 1, info[12] = 16, info[13] = 0;
    page.ShowControllerProgramState();
    page.ShowObdModuleProgramState();
    page.ScanFirmwareFiles(false);
    page.ScanObdModuleFirmwareFiles();
    ASSERT_EQ(Grid()->rowCount(), 3);
    auto* moduleGrid = obdArea.findChild<QTableWidget*>("asgridFirmwareModulObd");
    ASSERT_EQ(moduleGrid->rowCount(), 1);
    // The controller's information as an identification leaves it.
    sheet.findChild<QLineEdit*>("edtInfoBSterownik")->setText("Halvane Sim 7");
    sheet.findChild<QLineEdit*>("edtInfoBWersjaOprogramowania")->setText("1.4.83.2  (2026-01-15)");
    sheet.findChild<QLineEdit*>("edtInfoBNumerSeryjny")->setText("SIM-0000-0001");
    sheet.resize(720, 420);
    obdArea.resize(720, 160);
    sheet.show();
    obdArea.show();
    QApplication::processEvents();
    page.ScaleLayout();
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), "firmware-sheet");
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&obdArea), "firmware-obd-module");

    // One element left out of each is seen.
    Grid()->setRowHidden(2, true);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "firmware-sheet");
    Grid()->setRowHidden(2, false);
    sheet.findChild<QPlainTextEdit*>("memoInfoBoot")->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "firmware-sheet");
    moduleGrid->setRowHidden(0, true);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&obdArea), "firmware-obd-module");
    QLocale::setDefault(previousLocale);
}

// The switch panel's image list and notes on the panel's page as narrow and
// low as the tab view leaves it on an 800 x 600 screen: the list shows three
// rows under its captions without a scroll bar across them, the notes two
// lines; the page scrolls for the room they need rather than squeeze them.
TEST_F(FirmwarePage, TheSwitchPanelsListShowsThreeRowsAndItsNotesTwoLinesOnASmallPage) {
    ui::ScrollingColumn(window)->addWidget(&panelArea);
    window.resize(499, 120);
    window.show();
    QApplication::processEvents();
    auto* grid = panelArea.findChild<QTableWidget*>("AdvStringGrid1");
    auto* notes = panelArea.findChild<QPlainTextEdit*>("Memo1");
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "the list scrolls sideways";
    EXPECT_GE(grid->viewport()->height(), ui::kListRowsShown * ui::ListRowHeight(*grid));
    EXPECT_GE(notes->viewport()->height(),
              2 * notes->fontMetrics().lineSpacing() + 2 * int(notes->document()->documentMargin()));
}

// The information rows follow the page's height both ways: taller, each
// value stands centred in its row at the caption's text height and padding,
// the state panel as high as the serial number; back at the old height the
// page needs no more room than it did (a row's minimum never counts the room
// around its value), and no value is squeezed below its text.
TEST_F(FirmwarePage, TheInformationRowsGiveBackTheRoomOfATallerPage) {
    const char* values[] = {"edtInfoBSterownik", "edtInfoBWersjaOprogramowania", "edtInfoBNumerSeryjny", "pnlStanProgramu"};
    page.ShowControllerProgramState();
    sheet.show();
    const auto scaleAt = [this](int height) {
        sheet.resize(720, height);
        QApplication::processEvents();
        page.ScaleLayout();
        QApplication::processEvents();
        return sheet.minimumSizeHint().height();
    };
    const int small = scaleAt(420);
    scaleAt(1000);
    const QWidget* serial = sheet.findChild<QWidget*>("edtInfoBNumerSeryjny");
    const int padded = QFontMetrics(sheet.findChild<QWidget*>("pnlInfoBSterownik")->font()).height() + 8;
    for (const char* name : values) {
        SCOPED_TRACE(name);
        const QWidget* value = sheet.findChild<QWidget*>(name);
        const QWidget* row = value->parentWidget();
        ASSERT_GT(row->height(), padded + 4) << "a row with room around its value";
        EXPECT_EQ(value->height(), padded);
        EXPECT_EQ(value->height(), serial->height());
        EXPECT_LE(std::abs(value->y() - (row->height() - value->geometry().bottom() - 1)), 1) << "centred";
    }
    EXPECT_EQ(scaleAt(420), small);
    EXPECT_EQ(sheet.height(), 420);
    for (const char* name : values) {
        SCOPED_TRACE(name);
        const QWidget* value = sheet.findChild<QWidget*>(name);
        EXPECT_GE(value->height(), value->minimumSizeHint().height());
    }
}

}  // namespace
