// Settings files through the Program menu, end to end against the simulated
// controller: the controller's settings saved, then opened without a link as
// a read-only file view, which the next connection leaves for the
// controller's own data; and a saved file's chosen parts uploaded again, the
// rest and the working-time lock left as the controller holds them. A
// settings file has no recording: the oscilloscope views drop the traces
// (and the calibration view the records) of the controller shown before
// until the next connection sets them up.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Scope.h"
#include "controls/Wykres3D.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/PageRegistry.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::MainWindowSession;

// Vehicle blocks in the controller's first format: VIN, make, model, engine code, capacity, power, year.
constexpr char kSavedCar[] = "TMBJJ7NE0F0123456\rSkoda\rOctavia\rCJZA\r1200\r81\r2015\r";
constexpr char kLaterCar[] = "WF0AXXWPMAFA12345\rFord\rFocus\rM1DA\r999\r74\r2019\r";
constexpr int kShownSetting = 40;
// The OBD protocol dialog's values: a user-set ECU (199), its address (200-203) and the four user PIDs
// (208-211). A service interval (120 on, 121 the low byte of its hours) lets the lock button lock.
constexpr int kUserEcu = 199, kEcuAddress = 200, kFirstUserPid = 208;
constexpr int kInspectionOn = 120, kInspectionDue = 121;

// What a settings file shown without a controller must not let the installer change, by the window that
// holds it (the main window, or a dialog by its class name). The settings controls of every page and
// dialog are checked beside these.
struct ReadOnlyControl {
    const char* window;
    const char* name;
};
constexpr ReadOnlyControl kReadOnlyInFileView[] = {
    {"", "edtInfoMarka"}, {"", "edtInfoModel"}, {"", "edtInfoVin"}, {"", "edtInfoKodSilnika"},
    {"", "edtInfoMocSilnika"}, {"", "edtInfoPojemnosc"}, {"", "edtInfoRok"}, {"", "edtInfoPrzebieg"},
    {"", "edtInfoReduktorProd"}, {"", "edtInfoReduktorModel"}, {"", "edtInfoKMH"}, {"", "cbxInfoCzasDoPrzegladu"},
    {"", "edtImieNazwisko"}, {"", "edtEmail"}, {"", "edtTelefon"}, {"", "spdbtnUstawieniePrzegladu"},
    {"", "Button10"},
    {"TFrmProtokolOBD", "edtAdresECU"}, {"TFrmProtokolOBD", "spdbtnZapiszAdresECU"},
    {"TFrmProtokolOBD", "edtUserPid0"}, {"TFrmProtokolOBD", "edtUserPid1"}, {"TFrmProtokolOBD", "edtUserPid2"},
    {"TFrmProtokolOBD", "edtUserPid3"}, {"TFrmProtokolOBD", "btnZapisz"},
    {"FrmWskaznikPoziomuGazu", "Spinner1"}, {"FrmWskaznikPoziomuGazu", "Spinner2"},
    {"FrmWskaznikPoziomuGazu", "Spinner3"}, {"FrmWskaznikPoziomuGazu", "Spinner4"},
};

struct SettingsFiles : MainWindowSession {
    // A controller that can be locked.
    void Configure(sim::BusConfig& config) override {
        config.master.modelType = 42;
        config.master.firmwareBuild = 90;
    }
    std::vector<ui::FileRequest> asked;
    std::string chosen;
    ui::FileDialogHook previousDialogs;

    void SetUp() override {
        MainWindowSession::SetUp();
        previousDialogs = ui::SetFileDialogHook([this](const ui::FileRequest& r) -> std::optional<std::string> {
            asked.push_back(r);
            return chosen;
        });
        Car(kSavedCar);
    }
    void TearDown() override { ui::SetFileDialogHook(previousDialogs); }

    void Car(const char* block) {
        server->withBus([block](sim::Bus& b) {
            sim::Bytes& area = b.master().memory().area(7);
            std::fill(area.begin(), area.end(), 0);
            std::memcpy(area.data(), block, std::strlen(block));
        });
    }
    int ControllerSetting(int id) {
        return server->withBus([id](sim::Bus& b) { return int(b.master().memory().area(8).at(std::size_t(id))); });
    }
    void SetControllerSetting(int id, int value) {
        server->withBus([id, value](sim::Bus& b) { b.master().memory().area(8).at(std::size_t(id)) = std::uint8_t(value); });
    }
    static QAction* Item(TFrmGui& window, const char* name) { return gui_test::Find<QAction>(window, name); }
    static QLineEdit* Vin(TFrmGui& window) { return gui_test::Find<QLineEdit>(window, "edtInfoVin"); }
    // The maps the chart shows and edits, as the model holds them.
    static std::vector<std::uint8_t> ChartMaps(TFrmGui& window) {
        const auto& im = window.Sterownik->images();
        std::vector<std::uint8_t> bytes(std::begin(im.settingValues), std::end(im.settingValues));
        bytes.insert(bytes.end(), std::begin(im.multiplierTable), std::end(im.multiplierTable));
        for (const auto* map : {im.petrolMap, im.gasMap, im.correctionMap1, im.correctionMap2})
            bytes.insert(bytes.end(), map, map + sizeof im.petrolMap);
        return bytes;
    }
    // On the maps tab's correction view: a drag over cells of the map table above the RPM correction grid
    // (which selects grid cells), those cells raised by their key, and a click on the petrol map's erase button.
    static void EditTheCorrectionMap(TFrmGui& window) {
        auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
        window.ShowTab(PageIndex(TPageId::Map), true);
        window.activateWindow();  // the keys go where the focus is
        QApplication::setActiveWindow(&window);
        gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->setCurrentIndex(mvCorrection);
        if (!chart->Series(TWykres3D::bRpmCorrection).state) chart->ClickButton(TWykres3D::bRpmCorrection);
        chart->Render();
        const TWykres3D::Layout& L = chart->CurrentLayout();
        const auto cell = [&](int column, int row) {
            return QPoint(L.gridLeft + column * L.cellWidth + L.cellWidth / 2,
                          L.gridBottom - 26 * L.cellHeight + row * L.cellHeight + L.cellHeight / 2);
        };
        gui_test::MousePress(chart, cell(3, 20), Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(chart, cell(6, 22), Qt::LeftButton);
        gui_test::MouseRelease(chart, cell(6, 22), Qt::LeftButton, Qt::NoButton);
        // Ctrl + Up typed where the chart takes its keys.
        gui_test::KeyPress(gui_test::Find<QWidget>(window, "mapChartFocus"), Qt::Key_Up, Qt::ControlModifier);
        const TWykres3D::TSeries& erase = chart->Series(TWykres3D::bErasePetrol);
        gui_test::Click(chart, QPoint((erase.left + erase.right) / 2, (erase.top + erase.bottom) / 2));
    }
    static QWidget* Control(TFrmGui& window, const ReadOnlyControl& c) {
        QObject* holder = *c.window ? gui_test::Find<QWidget>(window, c.window) : static_cast<QObject*>(&window);
        return holder ? gui_test::Find<QWidget>(*holder, c.name) : nullptr;
    }
    static QString Text(TFrmGui& window, const char* name) {
        return gui_test::Find<QLineEdit>(*gui_test::Find<QWidget>(window, "TFrmProtokolOBD"), name)->text();
    }
    // The selection dialog, once it shows: an upload of the named parts, clicked as the installer clicks.
    static void ChooseAnUploadWhenTheSelectionShows(std::vector<const char*> parts) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, parts] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QStringLiteral("TFrmOdczytWgrywanieUstawien") || !top->isVisible()) continue;
                gui_test::Find<QComboBox>(*top, "cbxTrybPracy")->setCurrentIndex(1);
                for (const char* part : parts) gui_test::Find<QCheckBox>(*top, part)->click();
                gui_test::Find<QPushButton>(*top, "btnDalej")->click();
                poll->deleteLater();
            }
        });
        poll->start(20);
    }
    // Both OBD sources answer: the installer picks the controller's own in the chooser (unless a busy machine lost
    // the module's answer, and the controller's is the one source).
    void ChooseTheControllersObd(TFrmGui& window) {
        auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
        ASSERT_TRUE(PumpUntil([&] {
            if (chooser->isVisible()) chooser->btnWyborSterownik->click();
            return window.Sterownik->ObdSource() == osController && !window.Sterownik->ObdSettingsAwaited();
        }));
    }
    sim::Bytes Area(unsigned area) {
        return server->withBus([area](sim::Bus& b) { return b.master().memory().area(area); });
    }
    void ChangeArea(unsigned area, std::size_t from, std::size_t to) {
        server->withBus([=](sim::Bus& b) {
            sim::Bytes& bytes = b.master().memory().area(area);
            for (std::size_t i = from; i < to; ++i) bytes.at(i) = std::uint8_t(bytes.at(i) + 7);
        });
    }
    // The writes the simulated controller received, as it describes them, but for
    // the change-history records the program adds after each of them.
    std::vector<std::string> Writes() {
        return server->withBus([](sim::Bus& b) {
            std::vector<std::string> writes;
            for (const sim::LoggedRequest& r : b.log())
                if (r.text.rfind("write area", 0) == 0 && r.text.rfind("write area 5 ", 0) != 0)
                    writes.push_back(r.text);
            return writes;
        });
    }
};

TEST_F(SettingsFiles, TheMenuSavesTheSettingsAndOpensThemReadOnlyWithoutALinkUntilTheNextConnection) {
    TFrmGui window(paths, "");
    // The controller: a user-set ECU with its PIDs, and a service interval.
    for (const auto& [id, value] : {std::pair{kUserEcu, 1}, {kEcuAddress, 0xE8}, {kEcuAddress + 1, 0x07},
                                    {kFirstUserPid, 0x0C}, {kFirstUserPid + 3, 0x42}, {kInspectionOn, 1},
                                    {kInspectionDue, 100}})
        SetControllerSetting(id, value);
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "TMBJJ7NE0F0123456"; }));
    const int savedValue = ControllerSetting(kShownSetting);
    // Live, each of them can be used.
    for (const ReadOnlyControl& c : kReadOnlyInFileView) {
        QWidget* w = Control(window, c);
        EXPECT_TRUE(w && w->isEnabled()) << c.window << " " << c.name;
    }

    // Saved through the menu: the save dialog for settings files, and the file written.
    chosen = (root / "documents" / "octavia").string();
    Item(window, "menuZapiszUstawienia")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].filter, "Settings files (*.wSet)|*.wSet");
    const std::string file = chosen + ".wSet";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    auto* scope = gui_test::Find<TScope>(window, "Scope");
    auto* calibrationScope = gui_test::Find<TScope>(window, "ScopeKalibracja");
    ASSERT_TRUE(PumpUntil([&] { return calibrationScope->RecordCount() > 0; }));
    ASSERT_FALSE(scope->Traces().empty());
    ASSERT_FALSE(calibrationScope->Traces().empty());

    // The controller moves on: another car's data, other settings.
    Car(kLaterCar);
    SetControllerSetting(kShownSetting, savedValue + 1);
    for (int id : {kUserEcu, kEcuAddress, kEcuAddress + 1, kFirstUserPid, kFirstUserPid + 3})
        SetControllerSetting(id, 0);
    Item(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));

    // Opened through the menu without a link: a readout only, shown read-only with the file in the title.
    chosen = file;
    asked.clear();
    PressNextWhenTheSelectionShows();
    Item(window, "menuOdczytajUstawienia")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].save);
    ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Readout from file"; }, 5000)) << Panel(window);
    EXPECT_TRUE(window.TrybPodgladuPliku);
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString(" [" + file + "]")))
        << window.windowTitle().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "TMBJJ7NE0F0123456"; }));
    EXPECT_EQ(gui_test::Find<QComboBox>(window, "edtInfoMarka")->currentText(), "Skoda");
    EXPECT_FALSE(Vin(window)->isEnabled());
    EXPECT_EQ(window.Sterownik->images().settingValues[kShownSetting], savedValue);
    ASSERT_FALSE(gui_test::SettingControls(window).empty());
    for (auto* c : gui_test::SettingControls(window)) {
        EXPECT_FALSE(c->Spinner()->isEnabled()) << c->SettingId;
        EXPECT_FALSE(c->ComboBox()->isEnabled()) << c->SettingId;
    }
    // Nothing else takes an edit either, and the file's values show.
    window.ShowGasLevelWindow(0);
    for (const ReadOnlyControl& c : kReadOnlyInFileView) {
        QWidget* w = Control(window, c);
        EXPECT_TRUE(w && !w->isEnabled()) << c.window << " " << c.name;
    }
    // Nor do the OBD page's codes' erasing, its auto-erase list, the list's erase-all box, clearing and counter.
    for (const char* name : {"btnObdKasujBledy", "CheckBox17", "btnKasujListeBledow", "Button1"})
        EXPECT_FALSE(gui_test::Find<QWidget>(window, name)->isEnabled()) << name;
    const QList<QLineEdit*> slots =
        gui_test::Find<QWidget>(window, "sbxKasowanieBledowObd")->findChildren<QLineEdit*>(QStringLiteral("edtBlad"));
    EXPECT_FALSE(slots.isEmpty());
    for (QLineEdit* slot : slots)
        EXPECT_FALSE(slot->isEnabled());
    // The map chart shows the file's maps and takes no edit of them.
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    EXPECT_TRUE(chart->ReadOnly());
    const std::vector<std::uint8_t> fileMaps = ChartMaps(window);
    EditTheCorrectionMap(window);
    EXPECT_EQ(chart->RpmSelection().left, 3);
    EXPECT_EQ(chart->RpmSelection().right, 6);
    EXPECT_TRUE(ChartMaps(window) == fileMaps);
    // The model knows the file is shown: the chart offers the file's OBD maps.
    EXPECT_TRUE(window.Sterownik->FileView());
    EXPECT_TRUE(chart->Series(TWykres3D::bObd).clickable);
    EXPECT_EQ(Text(window, "edtAdresECU"), "000007E8");
    EXPECT_EQ(Text(window, "edtUserPid0"), "0C");
    EXPECT_EQ(Text(window, "edtUserPid3"), "42");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(scope->Traces().empty());
    EXPECT_TRUE(calibrationScope->Traces().empty());
    EXPECT_EQ(calibrationScope->RecordCount(), 0);

    // The next connection leaves the file for the controller's own data.
    Item(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    ASSERT_NO_FATAL_FAILURE(ChooseTheControllersObd(window));
    EXPECT_FALSE(window.TrybPodgladuPliku);
    EXPECT_FALSE(window.windowTitle().contains(QString::fromStdString(file))) << window.windowTitle().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "WF0AXXWPMAFA12345"; }));
    EXPECT_TRUE(Vin(window)->isEnabled());
    EXPECT_EQ(window.Sterownik->images().settingValues[kShownSetting], savedValue + 1);
    EXPECT_FALSE(scope->Traces().empty());
    EXPECT_FALSE(calibrationScope->Traces().empty());
    // The controller's own values, and what it lets the installer change.
    EXPECT_EQ(Text(window, "edtUserPid0"), "00");
    for (const char* name : {"edtUserPid0", "edtUserPid3", "btnZapisz"})
        EXPECT_TRUE(Control(window, {"TFrmProtokolOBD", name})->isEnabled()) << name;
    EXPECT_FALSE(Control(window, {"TFrmProtokolOBD", "edtAdresECU"})->isEnabled()) << "no user-set ECU";
    // The chart edits the controller's maps again.
    EXPECT_FALSE(chart->ReadOnly());
    const std::vector<std::uint8_t> controllerMaps = ChartMaps(window);
    boxes.clear();
    EditTheCorrectionMap(window);
    EXPECT_FALSE(ChartMaps(window) == controllerMaps);
    window.PotwierdzZamkniecie = false;
}

TEST_F(SettingsFiles, AnUploadFromTheMenuWritesTheChosenPartsAndNeverTheLock) {
    constexpr unsigned kVehicle = 7, kSettings = 8, kMultipliers = 11, kPetrolMap = 12, kGasMap = 13;
    constexpr std::size_t kLock = 252;  // settings 252-255: the controller's own lock
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "TMBJJ7NE0F0123456"; }));
    chosen = (root / "documents" / "octavia").string();
    Item(window, "menuZapiszUstawienia")->trigger();
    const std::string file = chosen + ".wSet";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // What the file holds, in the controller's own layout.
    const sim::Bytes settings = Area(kSettings), multipliers = Area(kMultipliers), petrolMap = Area(kPetrolMap);

    // The controller moves on in every part, and is locked with a code of its own.
    Car(kLaterCar);
    ChangeArea(kSettings, 0, kLock);
    ChangeArea(kPetrolMap, 0, petrolMap.size());
    ChangeArea(kGasMap, 0, Area(kGasMap).size());
    server->withBus([](sim::Bus& b) {
        sim::Bytes& values = b.master().memory().area(8);
        values.at(kLock) = 0xAA, values.at(kLock + 1) = 0x12, values.at(kLock + 2) = 0x34, values.at(kLock + 3) = 0x56;
        b.clearLog();
    });
    const sim::Bytes lockedSettings = Area(kSettings), gasMap = Area(kGasMap);

    // The file opened through the menu and its settings, vehicle data and petrol map uploaded.
    chosen = file;
    asked.clear();
    ChooseAnUploadWhenTheSelectionShows({"chbxNastawy", "chbxInformacjeAuta", "chbxMB"});
    Item(window, "menuOdczytajUstawienia")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    auto* progress = gui_test::Find<QWidget>(window, "TFrmWgrywanieUstawienPostep");
    auto* bar = gui_test::Find<QProgressBar>(window, "pbarWgrywanie");
    ASSERT_TRUE(progress->isVisible());
    const int maximum = bar->maximum();
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !progress->isVisible(); }, 60000));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<std::string> writes = Writes();
    // One step of the bar for each page the controller acknowledged, and no more (a page sent again because a
    // loaded machine lost its acknowledgement is the same page).
    EXPECT_EQ(maximum, int(std::set<std::string>(writes.begin(), writes.end()).size()))
        << ::testing::PrintToString(writes);
    EXPECT_GE(maximum, 4);  // settings, multipliers, vehicle block, petrol map

    const sim::Bytes uploaded = Area(kSettings);
    EXPECT_EQ(sim::Bytes(uploaded.begin(), uploaded.begin() + kLock), sim::Bytes(settings.begin(), settings.begin() + kLock));
    EXPECT_EQ(sim::Bytes(uploaded.begin() + kLock, uploaded.end()),
              sim::Bytes(lockedSettings.begin() + kLock, lockedSettings.end()));
    EXPECT_EQ(Area(kMultipliers), multipliers);
    EXPECT_EQ(Area(kPetrolMap), petrolMap);
    EXPECT_EQ(Area(kGasMap), gasMap);  // not chosen
    for (const std::string& w : writes) {
        unsigned area = 0, offset = 0, length = 0;
        if (std::sscanf(w.c_str(), "write area %u offset %u length %u", &area, &offset, &length) == 3 &&
            area == kSettings) {
            EXPECT_LE(offset + length, kLock) << w;
        }
    }

    // The vehicle block in the program's own format, and the upload's reconnection shows that car again.
    const sim::Bytes car = Area(kVehicle);
    EXPECT_NE(std::string(car.begin(), car.end()).find("TMBJJ7NE0F0123456\rSkoda\rOctavia\rCJZA\r"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return Connected(window) && Vin(window)->text() == "TMBJJ7NE0F0123456"; }, 60000))
        << Panel(window);
    EXPECT_EQ(gui_test::Find<QComboBox>(window, "edtInfoMarka")->currentText(), "Skoda");
    window.PotwierdzZamkniecie = false;
}

}  // namespace
