// The vehicle page: the make and model lists (ours, carried in the program),
// the service interval's arithmetic (a table of cases), the working-time
// lock's digest and the dialog's checks by synthetic events, and the page end
// to end against the simulated controller in process on virtual time: the
// controller's identity and working times shown, vehicle
// data typed in reach the controller's vehicle block, the interval writes
// settings 120-122, and the lock locks and unlocks the simulator.
#include "pages/VehiclePage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "common/SevenZip.h"
#include "controls/Spinner.h"
#include "dialogs/PasswordLockRules.h"
#include "dialogs/WndPasswordLock.h"
#include "gui_common/Contrast.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "pages/CaptionPairs.h"
#include "pages/ControllerIdentity.h"
#include "pages/ServiceInterval.h"
#include "pages/VehicleLists.h"
#include "pages/WorkingTimeLock.h"
#include "protocol/IxenPacketHeader2.h"
#include "session/InProcessFixture.h"
#include "shell/LayoutScaling.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "sim/Identity.h"
#include "ui/MessageBox.h"
#include "util/MessageDigest5.h"

namespace {

using Vcl::Ixenctrls::TSpinner;

TEST(VehicleLists, LinesNumbersAndFilter) {
    const auto items = ParseVehicleList(" 1;Alfa Romeo\r\n\n2;Audi\n  \n2; A4 \n10;Volvo", std::nullopt);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].number, 1);
    EXPECT_EQ(items[0].text, "Alfa Romeo");
    EXPECT_EQ(items[2].text, " A4");  // the line is trimmed, not the text after the separator
    EXPECT_EQ(items[3].number, 10);
    const auto audi = ParseVehicleList("1;Giulia\n2;A4\n2;A6\n3;X5\n", 2);
    ASSERT_EQ(audi.size(), 2u);
    EXPECT_EQ(audi[1].text, "A6");
    // A line that does not parse ends the list; what came before stays.
    struct Case {
        const char* text;
        std::size_t kept;
    } broken[] = {{"1;A\nx;B\n2;C", 1}, {"1;A\nno separator\n2;C", 1}, {"1;A\n;B", 1}, {"1x;A\n2;B", 0}};
    for (const Case& c : broken) EXPECT_EQ(ParseVehicleList(c.text, std::nullopt).size(), c.kept) << c.text;
}

TEST(VehicleLists, TheProgramCarriesItsOwnListsOfMakesAndTheirModels) {
    const auto makes = LoadVehicleCsv(kVehicleBrandsResource, kVehicleBrandsEntry, std::nullopt);
    const auto models = LoadVehicleCsv(kVehicleModelsResource, kVehicleModelsEntry, std::nullopt);
    ASSERT_GE(makes.size(), 40u);
    ASSERT_GE(models.size(), 500u);
    std::set<int> numbers;
    std::set<std::string> names;
    for (const auto& make : makes) {
        EXPECT_TRUE(numbers.insert(make.number).second) << make.text;
        EXPECT_TRUE(names.insert(make.text).second) << make.text;
    }
    for (const auto& model : models) EXPECT_TRUE(numbers.count(model.number)) << model.text;
    EXPECT_TRUE(names.count("Škoda"));  // letters beyond ASCII arrive whole
    for (const auto& make : makes) EXPECT_FALSE(LoadVehicleCsv(kVehicleModelsResource, kVehicleModelsEntry, make.number).empty()) << make.text;
    EXPECT_TRUE(LoadVehicleCsv(1234567, kVehicleBrandsEntry, std::nullopt).empty());  // no resource: empty
}

TEST(ServiceInterval, RemainingHoursDistancesAndTheDueHoursStored) {
    struct Remaining {
        int due, hours, minutes, left;
    } remaining[] = {{1200, 1000, 30, 200}, {1200, 1000, 0, 201}, {1200, 1000, -5, 201}, {900, 1000, 10, -100}};
    for (const Remaining& c : remaining)
        EXPECT_EQ(RemainingInspectionHours(c.due, c.hours, c.minutes), c.left) << c.due << " " << c.minutes;

    struct Item {
        int speed, hours, item;
    } items[] = {{50, 20, 1},  {50, 21, 2},  {50, 40, 2},   {50, 200, 4}, {40, 500, 6},
                 {50, 401, -1}, {50, 0, 1},  {50, -10, 1}};
    for (const Item& c : items)
        EXPECT_EQ(ServiceDistanceItemFor(c.speed, c.hours), c.item) << c.speed << " km/h x " << c.hours << " h";

    struct Stored {
        int item, speed, hours;
        TInspectionSetting stored;
    } stored[] = {
        {4, 50, 1000, {true, 1200}},     // 10000 km at 50 km/h: 200 hours on
        {1, 40, 7, {true, 32}},          // 1000 / 40 = 25 (integer division)
        {3, 100, 0, {true, 50}},
        {0, 50, 1000, {false, 0}},       // "Switched off"
        {-1, 50, 1000, {false, 0}},      // nothing chosen
        {4, 0, 1000, {false, 0}},        // no speed
        {6, 40, 65300, {true, 65535}},   // past what two setting bytes hold: kept at their largest
        {6, 40, 65035, {true, 65535}},
        {6, 40, 65034, {true, 65534}},
    };
    for (const Stored& c : stored)
        EXPECT_EQ(InspectionForItem(c.item, c.speed, c.hours), c.stored) << c.item << " " << c.speed << " " << c.hours;
}

// The digest worked out step by step from its definition: the password's code page 1250 bytes, then the
// constants decoded under their key byte and encoded under the password's byte sum.
TLockDigest ExpectedDigest(const std::string& cp1250, const TLockConstants& constants) {
    std::uint8_t sum = 0;
    for (unsigned char c : cp1250) sum = std::uint8_t(sum + c);
    std::array<std::uint8_t, 32> decoded{}, value{};
    IxenPacketHeader2_t_::Decode(decoded.data(), constants.bytes.data(), 32, constants.key);
    IxenPacketHeader2_t_::Encode(value.data(), decoded.data(), 32, sum);
    std::string all = cp1250 + std::string(value.begin(), value.end());
    TMessageDigest5 md5(all.data(), unsigned(all.size()));
    TLockDigest digest{};
    md5.FinalDigest(digest.data());
    return digest;
}

TEST(WorkingTimeLock, TheDigestTakesThePasswordInCodePage1250) {
    const TLockConstants& builtIn = BuiltInLockConstants();
    EXPECT_EQ(WorkingTimeLockDigest("abc", builtIn), ExpectedDigest("abc", builtIn));
    // Polish and Czech letters are one byte each in code page 1250.
    EXPECT_EQ(WorkingTimeLockDigest("Żółw", builtIn), ExpectedDigest("\xAF\xF3\xB3w", builtIn));
    EXPECT_EQ(WorkingTimeLockDigest("řeší", builtIn), ExpectedDigest("\xF8\x65\x9A\xED", builtIn));
    EXPECT_NE(WorkingTimeLockDigest("Żółw", builtIn), WorkingTimeLockDigest("żółw", builtIn));
    EXPECT_NE(WorkingTimeLockDigest("abc", builtIn), WorkingTimeLockDigest("abd", builtIn));
}

TEST(WorkingTimeLock, TheConstantsAreASettingWithTheBuiltInDefault) {
    const TLockConstants& builtIn = BuiltInLockConstants();
    std::string hex;
    char two[3];
    std::snprintf(two, sizeof two, "%02X", builtIn.key);
    hex += two;
    for (std::uint8_t b : builtIn.bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    const auto parsed = ParseLockConstants(hex);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(WorkingTimeLockDigest("abc", *parsed), WorkingTimeLockDigest("abc", builtIn));
    std::string other = hex;
    other[0] = other[0] == '0' ? '1' : '0';
    EXPECT_NE(WorkingTimeLockDigest("abc", *ParseLockConstants(other)), WorkingTimeLockDigest("abc", builtIn));
    for (const std::string& bad : {std::string(), hex.substr(2), hex + "00", "g" + hex.substr(1)})
        EXPECT_FALSE(ParseLockConstants(bad)) << bad;
}

TEST(WorkingTimeLock, EntryChecks) {
    struct Case {
        bool locked;
        std::u16string password, repeat;
        TLockEntryCheck check;
    } cases[] = {
        {false, u"", u"", {true, false, false}},
        {false, u"ab", u"ab", {true, false, false}},
        {false, u"abc", u"abd", {false, true, false}},
        {false, u"abc", u"abc", {false, false, true}},
        {false, u"żół", u"żół", {false, false, true}},  // three letters, six bytes
        {true, u"", u"", {false, false, true}},          // locked: the password alone
        {true, u"ab", u"x", {false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLockEntries(c.locked, c.password, c.repeat), c.check) << c.locked;
}

TEST(WorkingTimeLockDialog, TooShortMismatchPasteRefusedAndLocked) {
    QWidget owner;
    TWndPasswordLock dialog(&owner);
    auto* edit1 = gui_test::Find<QLineEdit>(dialog, "Edit1");
    auto* edit2 = gui_test::Find<QLineEdit>(dialog, "Edit2");
    auto* button = gui_test::Find<QPushButton>(dialog, "Button1");
    auto* tooShort = gui_test::Find<QLabel>(dialog, "Label7");
    auto* mismatch = gui_test::Find<QLabel>(dialog, "Label4");
    dialog.SetWritable(true);
    dialog.show();
    gui_test::TypeText(edit1, QStringLiteral("ab"));
    EXPECT_TRUE(tooShort->isVisible());
    EXPECT_FALSE(mismatch->isVisible());
    EXPECT_FALSE(button->isEnabled());
    gui_test::TypeText(edit1, QStringLiteral("c"));
    gui_test::TypeText(edit2, QStringLiteral("ab"));
    EXPECT_FALSE(tooShort->isVisible());
    EXPECT_TRUE(mismatch->isVisible());
    EXPECT_FALSE(button->isEnabled());

    // A paste into the repeat edit does nothing: keys, the middle button, the menu.
    edit2->clear();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    gui_test::KeyPress(edit2, Qt::Key_V, Qt::ControlModifier);
    gui_test::KeyPress(edit2, Qt::Key_Insert, Qt::ShiftModifier);
    gui_test::Click(edit2, QPoint(5, 5), Qt::MiddleButton);
    EXPECT_EQ(edit2->text(), "");
    EXPECT_FALSE(button->isEnabled());
    // The password edit takes a paste.
    edit1->clear();
    gui_test::KeyPress(edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit1->text(), "abc");
    gui_test::TypeText(edit2, QStringLiteral("abc"));
    EXPECT_FALSE(mismatch->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // Hidden characters until the box is cleared.
    EXPECT_EQ(edit1->echoMode(), QLineEdit::Password);
    gui_test::Find<QCheckBox>(dialog, "CheckBox1")->click();
    EXPECT_EQ(edit2->echoMode(), QLineEdit::Normal);

    // Locked: only the password edit, and the button works even when it is empty.
    dialog.SetLocked(true);
    EXPECT_FALSE(edit2->isEnabled());
    EXPECT_TRUE(edit2->text().isEmpty());
    EXPECT_TRUE(gui_test::Find<QLabel>(dialog, "Label6")->isVisible());
    EXPECT_FALSE(gui_test::Find<QLabel>(dialog, "Label5")->isVisible());
    edit1->clear();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Odblokuj");
    gui_test::TypeText(edit1, QStringLiteral("xy"));
    dialog.SetLocked(false);  // unlocked after being locked: the password goes
    EXPECT_TRUE(edit1->text().isEmpty());
    EXPECT_EQ(button->text(), "Zablokuj");
    dialog.SetButtonText(0, "");  // an empty caption is not applied
    EXPECT_EQ(button->text(), "Zablokuj");

    // Entries that would do, but a link that carries no write to the controller: the button stays off.
    gui_test::TypeText(edit1, QStringLiteral("abc"));
    gui_test::TypeText(edit2, QStringLiteral("abc"));
    EXPECT_TRUE(button->isEnabled());
    dialog.SetWritable(false);
    EXPECT_FALSE(button->isEnabled());
    dialog.SetWritable(true);
    EXPECT_TRUE(button->isEnabled());
}

// A controller that supports the lock, with 1000 hours 30 minutes on gas.
sim::BusConfig LockingController() {
    sim::BusConfig config = InProcessSession::Config();
    config.master.modelType = 42;
    config.master.firmwareBuild = 90;
    config.master.extra[62] = 1000 >> 8;
    config.master.extra[63] = 1000 & 0xFF;
    config.master.extra[64] = 30;
    config.master.extra[65] = 45;
    // 250 h 15 min 7 s on petrol.
    config.master.extra[58] = 0;
    config.master.extra[59] = 250;
    config.master.extra[60] = 15;
    config.master.extra[61] = 7;
    return config;
}

struct VehiclePage : InProcessSession {
    QWidget window;
    QWidget sheet{&window};
    TModulJezyka language;
    test_common::ScratchDir home;
    TOpcjeProgramuRejestr options;
    TVehiclePage page{window, model, language, options};
    int power = -1;
    std::vector<std::pair<int, std::string>> installer;
    QDialog* shown = nullptr;

    VehiclePage() : InProcessSession(LockingController()) {
        options.SetRootKey(home.path().string());
        options.OpenKey("Software\\Halvane\\Halvane System");
        language.LoadLanguage(ljEnglish);
        page.Hooks.PowerChanged = [this](int p) { power = p; };
        page.Hooks.InstallerChanged = [this](int field, const std::string& text) { installer.push_back({field, text}); };
        page.Hooks.ShowModal = [this](QDialog& d) {
            shown = &d;
            d.open();
        };
        page.Build(sheet);
        language.TranslateForm(&window);
        page.Translate();
        model.SetEventHandler(TControllerEventHandler(this, &VehiclePage::OnModelEvent));
        sheet.resize(760, 520);
        window.resize(760, 520);
    }
    // The window's handler, for what the page follows.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceVehicleInfoRead) page.ShowVehicleInfo();
        if (code == ceSettingsRead) page.ShowServiceSettings();
        if (code == ceWriteReachChanged) page.WriteReach();
        if (code == ceIdentified) {
            page.ShowLockSupport();
            page.ShowControllerIdentity();
        }
    }
    bool Connect() { return ConnectToLive(); }
    template <class T>
    T* Get(const char* name) {
        return gui_test::Find<T>(window, name);
    }
    std::string VehicleBlock() {
        const sim::Bytes& block = bus.master().memory().area(7);
        return std::string(block.begin(), std::find(block.begin(), block.end(), 0));
    }
    void Leave(QWidget* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
    void TypeIntoSpinner(const char* name, const QString& text) {
        auto* edit = Get<TSpinner>(name)->findChild<QLineEdit*>();
        edit->selectAll();
        gui_test::TypeText(edit, text);
        gui_test::KeyPress(edit, Qt::Key_Return);
    }
    int Setting(int id) { return bus.master().memory().area(8).at(std::size_t(id)); }
    int SettleWrites() {
        Run(1500);
        return 0;
    }
};

// Hours, minutes and seconds, and the share of both fuels' minutes (seconds
// do not count) rounded half away from zero; no share when neither ran.
TEST(ControllerIdentity, AWorkingTimeShowsItsShareOfBothFuels) {
    const struct {
        TWorkingTime own, other;
        const char* text;
    } cases[] = {
        {{12, 5, 9}, {34, 0, 0}, "0012-05-09      26 %"},
        {{34, 0, 0}, {12, 5, 9}, "0034-00-00      74 %"},
        {{0, 1, 59}, {0, 7, 0}, "0000-01-59      13 %"},  // 12.5 %
        {{0, 0, 30}, {0, 0, 0}, "0000-00-30      0 %"},   // seconds alone: no share
        {{65535, 59, 59}, {0, 0, 0}, "65535-59-59      100 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkingTimeText(c.own, c.other), c.text) << c.text;
}

// A normal controller's identification fills its rows: name, software version
// (its own colour) and serial number (both whole in their tool tips), the
// petrol and gas working times; a settings read the emergency starts.
TEST_F(VehiclePage, TheControllersIdentityWorkingTimesAndEmergencyStartsShow) {
    ASSERT_TRUE(Connect());
    const TInformacjeSterownik& info = model.GetControllerInfo();
    EXPECT_EQ(Get<QLineEdit>("edtInfoNazwaSterownika")->text().toStdString(), info.fullName);
    EXPECT_EQ(Get<QLineEdit>("edtInfoNumerSeryjny")->text().toStdString(), sim::Identity{}.serial);
    EXPECT_EQ(Get<QLineEdit>("edtInfoNumerSeryjny")->toolTip().toStdString(), sim::Identity{}.serial);
    auto* version = Get<QLineEdit>("edtInfWersjaFirmware");
    EXPECT_EQ(version->text().toStdString(), info.versionText + "  (2026-01-15)");
    EXPECT_EQ(version->toolTip(), version->text());
    EXPECT_EQ(version->palette().color(QPalette::Text), QColor(0x2D, 0x00, 0x59));
    EXPECT_EQ(Get<QLineEdit>("edtInfoCzasPracyBenzyna")->text(), "0250-15-07      20 %");
    EXPECT_EQ(Get<QLineEdit>("edtInfoCzasPracyGaz")->text(), "1000-30-45      80 %");
    auto* starts = Get<QLineEdit>("edtLicznikAwaryjnych");
    EXPECT_TRUE(starts->isReadOnly());
    model.StoreSettingValue(kEmergencyStartsSetting, 7);
    page.ShowServiceSettings();
    EXPECT_EQ(starts->text(), "7");
}

TEST_F(VehiclePage, TypedVehicleDataReachTheControllersBlockAndComeBackAfterAReconnect) {
    ASSERT_TRUE(Connect());
    auto* vin = Get<QLineEdit>("edtInfoVin");
    gui_test::TypeText(vin, QStringLiteral("wvwzzz1jz3w386752x"));  // capitals, 17 at most
    EXPECT_EQ(vin->text(), "WVWZZZ1JZ3W386752");
    gui_test::KeyPress(vin, Qt::Key_Return);  // Enter stores
    ASSERT_TRUE(RunUntil([&] { return VehicleBlock().find("WVWZZZ1JZ3W386752") != std::string::npos; }));

    QComboBox* make = Get<QComboBox>("edtInfoMarka");
    make->lineEdit()->clear();
    gui_test::TypeText(make->lineEdit(), QStringLiteral("Alfa Romeo"));
    QComboBox* carModel = Get<QComboBox>("edtInfoModel");
    ASSERT_GT(carModel->count(), 5);
    EXPECT_GE(carModel->findText(QStringLiteral("Giulietta")), 0);
    gui_test::TypeText(carModel->lineEdit(), QStringLiteral("Giulietta"));
    Leave(carModel->lineEdit());  // modified: stored on leaving
    TypeIntoSpinner("edtInfoMocSilnika", QStringLiteral("88"));
    EXPECT_EQ(power, 88);
    TypeIntoSpinner("edtInfoPrzebieg", QStringLiteral("123456"));
    auto* reducer = Get<QLineEdit>("edtInfoReduktorProd");
    gui_test::TypeText(reducer, QStringLiteral("Tomasetto"));
    Leave(reducer);
    ASSERT_TRUE(RunUntil([&] { return VehicleBlock().find("Tomasetto") != std::string::npos; }));
    const std::string block = VehicleBlock();
    EXPECT_NE(block.find("\rAlfa Romeo\rGiulietta\r"), std::string::npos) << block;
    EXPECT_NE(block.find("\r88\r"), std::string::npos) << block;
    EXPECT_NE(block.find("\r123456\r"), std::string::npos) << block;

    // Leaving an edit without a change stores nothing.
    SettleWrites();
    const std::size_t requests = bus.log().size();
    Leave(vin);
    Leave(reducer);
    Run(300);
    std::size_t writes = 0;
    for (std::size_t i = requests; i < bus.log().size(); ++i)
        if (bus.log()[i].text.find("area 7") != std::string::npos) ++writes;
    EXPECT_EQ(writes, 0u);

    // Another session: the page shows what the controller keeps.
    vin->clear();
    reducer->clear();
    model.Disconnect();
    Run(500);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(RunUntil([&] { return vin->text() == "WVWZZZ1JZ3W386752"; }));
    EXPECT_EQ(make->currentText(), "Alfa Romeo");
    EXPECT_EQ(carModel->currentText(), "Giulietta");
    EXPECT_EQ(reducer->text(), "Tomasetto");
    EXPECT_EQ(Get<TSpinner>("edtInfoPrzebieg")->Position(), 123456);
    EXPECT_FALSE(vin->isModified());
    EXPECT_EQ(model.ArchiveState().vehicleMake, "Alfa Romeo");  // for the default file names
}

// The vehicle data and the service interval are the controller's: edited only while the link carries a write to
// it. An edit ended once the link is gone (typed while it was live) is refused over the window: the controller's
// data show again, and nothing is written, then or on the next link.
TEST_F(VehiclePage, TheControllersDataAreEditedOnlyOverALiveLinkAndALateEditIsRefusedVisibly) {
    std::vector<std::string> boxes;
    std::vector<QWidget*> owners;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        owners.push_back(r.owner);
        return ui::idOk;
    });
    auto* vin = Get<QLineEdit>("edtInfoVin");
    auto* service = Get<QWidget>("cbxInfoCzasDoPrzegladu");
    page.WriteReach();  // as the window's first pass
    EXPECT_FALSE(vin->isEnabled());
    EXPECT_FALSE(service->isEnabled());
    EXPECT_TRUE(Get<QWidget>("edtImieNazwisko")->isEnabled()) << "the installer's own data are the program's";
    ASSERT_TRUE(Connect());
    Run(1000);  // the vehicle data read
    const QString controllersVin = vin->text();
    EXPECT_TRUE(vin->isEnabled());
    EXPECT_TRUE(service->isEnabled());
    vin->clear();
    gui_test::TypeText(vin, QStringLiteral("TMBJJ7NE1F0123456"));
    model.Disconnect();
    Run(500);
    EXPECT_FALSE(vin->isEnabled());
    EXPECT_FALSE(service->isEnabled());
    const std::string before = VehicleBlock();
    Leave(vin);
    EXPECT_EQ(boxes, std::vector<std::string>{gui_test::kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{&window});
    EXPECT_EQ(vin->text(), controllersVin);
    bus.clearLog();
    ASSERT_TRUE(Connect());
    Run(1500);
    EXPECT_EQ(VehicleBlock(), before);
    for (const std::string& request : RequestLog())
        EXPECT_EQ(request.rfind("write area 7", 0), std::string::npos) << request;
    ui::SetMessageBoxHook(previous);
}

// A number typed into a vehicle field and not entered when the link goes: the field greys and the change is
// refused over the window, the controller's value shown again, nothing written then or on the next link.
TEST_F(VehiclePage, ANumberTypedAndNotEnteredWhenTheLinkGoesIsRefusedVisibly) {
    std::vector<std::string> boxes;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        return ui::idOk;
    });
    ASSERT_TRUE(Connect());
    Run(1000);  // the vehicle data read
    auto* mileage = Get<TSpinner>("edtInfoPrzebieg");
    const int controllers = mileage->Position();
    const std::string controllersText = mileage->Text();
    auto* edit = mileage->findChild<QLineEdit*>();
    edit->selectAll();
    gui_test::TypeText(edit, QStringLiteral("123456"));
    const std::string before = VehicleBlock();
    model.Disconnect();
    Run(500);
    EXPECT_FALSE(mileage->isEnabled());
    EXPECT_EQ(boxes, std::vector<std::string>{gui_test::kNotWritten});
    EXPECT_EQ(mileage->Position(), controllers);
    EXPECT_EQ(mileage->Text(), controllersText);
    bus.clearLog();
    ASSERT_TRUE(Connect());
    Run(1500);
    EXPECT_EQ(VehicleBlock(), before);
    for (const std::string& request : RequestLog())
        EXPECT_EQ(request.rfind("write area 7", 0), std::string::npos) << request;
    ui::SetMessageBoxHook(previous);
}

TEST_F(VehiclePage, MakesSuggestCaseSensitivelyAndAnUnknownMakeEmptiesTheModels) {
    ASSERT_TRUE(Connect());
    QComboBox* make = Get<QComboBox>("edtInfoMarka");
    QComboBox* carModel = Get<QComboBox>("edtInfoModel");
    gui_test::TypeText(make->lineEdit(), QStringLiteral("Volks"));
    EXPECT_EQ(make->currentText(), "Volkswagen");  // suggested in place, the rest selected
    EXPECT_EQ(make->lineEdit()->selectedText(), "wagen");
    EXPECT_GT(carModel->count(), 10);
    gui_test::KeyPress(make->lineEdit(), Qt::Key_Backspace);  // deleting suggests nothing
    EXPECT_EQ(make->currentText(), "Volks");
    EXPECT_EQ(carModel->count(), 0);
    gui_test::TypeText(make->lineEdit(), QStringLiteral("w"));
    EXPECT_EQ(make->currentText(), "Volkswagen");
    make->lineEdit()->clear();
    gui_test::TypeText(make->lineEdit(), QStringLiteral("volks"));
    EXPECT_EQ(make->currentText(), "volks");  // another letter case: no suggestion
    EXPECT_EQ(carModel->count(), 0);
    EXPECT_EQ(model.ArchiveState().vehicleMake, "volks");
}

TEST_F(VehiclePage, TheServiceIntervalWritesSettings120To122) {
    ASSERT_TRUE(Connect());
    QComboBox* list = Get<QComboBox>("cbxInfoCzasDoPrzegladu");
    ASSERT_EQ(list->count(), kServiceDistanceItems);
    EXPECT_EQ(list->itemText(0), "Switched off");
    EXPECT_EQ(list->itemText(4), "10000");
    ASSERT_EQ(Get<TSpinner>("edtInfoKMH")->Position(), 50);
    EXPECT_FALSE(Get<QPushButton>("Button10")->isEnabled()) << "no interval, no lock";

    list->setCurrentIndex(4);
    Q_EMIT list->activated(4);  // 10000 km at 50 km/h: due at 1000 + 200 hours
    ASSERT_TRUE(RunUntil([&] { return Setting(120) == 1 && Setting(121) == (1200 & 0xFF) && Setting(122) == 1200 >> 8; }));
    EXPECT_EQ(page.RemainingInspectionHours(), 200);
    EXPECT_TRUE(Get<QPushButton>("Button10")->isEnabled());

    // Once set, the hours left show; the button switches to the distance list and back.
    auto* hours = Get<QLineEdit>("edtInfoCzasDoPrzegladu");
    auto* caption = Get<QLabel>("pnlInfoCzasDoPrzegladu");
    EXPECT_TRUE(hours->isVisibleTo(&window));
    EXPECT_FALSE(list->isVisibleTo(&window));
    EXPECT_EQ(hours->text(), "200");
    EXPECT_EQ(hours->palette().color(QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_EQ(caption->text(), "Hours to service inspection");
    Get<QToolButton>("spdbtnUstawieniePrzegladu")->click();
    EXPECT_FALSE(hours->isVisibleTo(&window));
    EXPECT_TRUE(list->isVisibleTo(&window));
    EXPECT_EQ(caption->text(), "Distance to service");
    Get<QToolButton>("spdbtnUstawieniePrzegladu")->click();
    EXPECT_TRUE(hours->isVisibleTo(&window));
    // A due time already past shows red.
    model.SetInspection(true, 900);
    page.ShowInspectionInterval(true, false);
    EXPECT_EQ(hours->text(), "-100");
    EXPECT_EQ(hours->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    // A settings read selects the distance that covers the hours left: 250 h at 50 km/h is 12500 km.
    model.SetInspection(true, 1250);
    page.ShowServiceSettings();
    EXPECT_EQ(list->currentIndex(), 5);

    // A new speed applies the chosen distance again and is kept.
    list->setCurrentIndex(1);
    TypeIntoSpinner("edtInfoKMH", QStringLiteral("40"));
    EXPECT_EQ(options.ReadIntegerDef("11", 0), 40);
    ASSERT_TRUE(RunUntil([&] { return Setting(121) == (1025 & 0xFF) && Setting(122) == 1025 >> 8; }));

    list->setCurrentIndex(0);
    Q_EMIT list->activated(0);  // switched off: all three 0
    ASSERT_TRUE(RunUntil([&] { return Setting(120) == 0 && Setting(121) == 0 && Setting(122) == 0; }));
}

// The lock window's captions come from the language by their Tags, each one its own text.
TEST_F(VehiclePage, TheLockWindowShowsItsCaptions) {
    TWndPasswordLock& dialog = page.LockDialog();
    const struct {
        const char* control;
        const char* key;
    } captions[] = {{"Label3", "035700"}, {"Label1", "035800"}, {"Label2", "035900"}, {"CheckBox1", "036000"},
                    {"Label4", "036100"}, {"Label7", "036200"}, {"Label5", "036500"}, {"Label6", "036600"}};
    for (const auto& c : captions) {
        QWidget* control = gui_test::Find<QWidget>(dialog, c.control);
        ASSERT_NE(control, nullptr) << c.control;
        const QString caption = control->property("text").toString();
        EXPECT_FALSE(caption.isEmpty()) << c.control;
        EXPECT_EQ(caption.toStdString(), language.GetText("6", c.key)) << c.control;
    }
    EXPECT_EQ(dialog.windowTitle().toStdString(), language.GetText("6", "035600"));
}

TEST_F(VehiclePage, TheLockLocksAndOnlyTheRightPasswordUnlocksTheController) {
    ASSERT_TRUE(Connect());
    auto* lockButton = Get<QPushButton>("Button10");
    EXPECT_TRUE(lockButton->isVisibleTo(&window)) << "this controller supports the lock";
    QComboBox* list = Get<QComboBox>("cbxInfoCzasDoPrzegladu");
    list->setCurrentIndex(3);
    Q_EMIT list->activated(3);
    ASSERT_TRUE(RunUntil([&] { return Setting(120) == 1; }));
    ASSERT_TRUE(lockButton->isEnabled());

    lockButton->click();
    ASSERT_EQ(shown, &page.LockDialog());
    TWndPasswordLock& dialog = page.LockDialog();
    auto* edit1 = gui_test::Find<QLineEdit>(dialog, "Edit1");
    auto* edit2 = gui_test::Find<QLineEdit>(dialog, "Edit2");
    auto* button = gui_test::Find<QPushButton>(dialog, "Button1");
    gui_test::TypeText(edit1, QStringLiteral("Żółw7"));
    gui_test::TypeText(edit2, QStringLiteral("Żółw7"));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "Lock!");
    button->click();
    const TLockDigest digest = WorkingTimeLockDigest("Żółw7", BuiltInLockConstants());
    ASSERT_TRUE(RunUntil([&] { return bus.master().locked(); }));
    EXPECT_EQ(Setting(253), digest[0]);
    EXPECT_EQ(Setting(254), digest[1]);
    EXPECT_EQ(Setting(255), digest[2]);
    // The settings read that follows shows the lock: the interval is out of reach.
    ASSERT_TRUE(RunUntil([&] { return dialog.Locked(); }));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(Get<TSpinner>("edtInfoKMH")->isEnabled());
    EXPECT_TRUE(lockButton->isEnabled());
    EXPECT_EQ(button->text(), "Unlock!");

    // A wrong password leaves it locked; the right one, masked on the wire, unlocks it.
    edit1->clear();
    gui_test::TypeText(edit1, QStringLiteral("żółw7"));
    button->click();
    ASSERT_TRUE(RunUntil([&] { return !bus.master().lastLockCode().empty(); }));
    Run(1500);
    EXPECT_TRUE(bus.master().locked());
    EXPECT_TRUE(dialog.Locked());
    edit1->clear();
    gui_test::TypeText(edit1, QStringLiteral("Żółw7"));
    button->click();
    ASSERT_TRUE(RunUntil([&] { return !bus.master().locked(); }));
    EXPECT_EQ(bus.master().lastLockCode(), sim::Bytes(digest.begin(), digest.begin() + 3));
    ASSERT_TRUE(RunUntil([&] { return !dialog.Locked(); }));
    EXPECT_TRUE(list->isEnabled());
}

// A greyed field takes no input, whoever sends it (an input method or an accessibility tool reaches a field the
// keyboard cannot): Return, Enter, committed text and the focus leaving it make no change, so nothing is told as
// unwritten and nothing is written, before a connection, after the link ended and in a settings file.
TEST_F(VehiclePage, AGreyedFieldTakesNoReturnTextOrFocusOut) {
    std::vector<std::string> boxes;
    const ui::MessageBoxHook previous = ui::SetMessageBoxHook([&](const ui::MessageRequest& r) {
        boxes.push_back(r.text);
        return ui::idOk;
    });
    const auto sendReturn = [](QLineEdit* edit) { gui_test::KeyPress(edit, Qt::Key_Return); };
    const auto sendEnter = [](QLineEdit* edit) { gui_test::KeyPress(edit, Qt::Key_Enter); };
    const auto commitText = [](QLineEdit* edit) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("X"));
        QCoreApplication::sendEvent(edit, &commit);
    };
    struct Input {
        const char* what;
        std::function<void(QLineEdit*)> send;
    };
    const Input inputs[] = {{"Return", sendReturn}, {"Enter", sendEnter}, {"committed text", commitText}};
    const auto check = [&](const char* when) {
        for (const char* name : {"edtInfoVin", "edtInfoReduktorModel", "edtInfoReduktorProd", "edtInfoKodSilnika",
                                 "edtInfoMarka", "edtInfoModel"}) {
            auto* list = qobject_cast<QComboBox*>(Get<QWidget>(name));
            QLineEdit* edit = list ? list->lineEdit() : Get<QLineEdit>(name);
            ASSERT_FALSE(edit->isEnabled()) << when << ": " << name;
            const QString text = edit->text();
            const std::string block = VehicleBlock();
            const std::string vin = model.GetVehicleInfo().vin;
            for (const Input& input : inputs) {
                SCOPED_TRACE(std::string(when) + ", " + name + ", " + input.what);
                boxes.clear();
                bus.clearLog();
                input.send(edit);
                Leave(edit);
                Run(500);
                EXPECT_TRUE(boxes.empty()) << boxes.front();
                EXPECT_EQ(edit->text(), text);
                EXPECT_EQ(model.GetVehicleInfo().vin, vin);
                EXPECT_EQ(VehicleBlock(), block);
                for (const std::string& request : RequestLog())
                    EXPECT_EQ(request.rfind("write area 7", 0), std::string::npos) << request;
            }
        }
    };
    page.WriteReach();  // as the window's first pass
    check("before a connection");
    ASSERT_TRUE(Connect());
    Run(1000);  // the vehicle data read
    page.FileView(true);
    check("a settings file shown");
    page.FileView(false);
    model.Disconnect();
    Run(500);
    check("the link ended");
    ui::SetMessageBoxHook(previous);
}

TEST_F(VehiclePage, FileViewMakesEveryEditReadOnly) {
    ASSERT_TRUE(Connect());
    page.FileView(true);
    for (const char* name : {"edtInfoMarka", "edtInfoModel", "edtInfoVin", "edtInfoKodSilnika", "edtInfoMocSilnika",
                             "edtInfoPojemnosc", "edtInfoRok", "edtInfoPrzebieg", "edtInfoReduktorProd",
                             "edtInfoReduktorModel", "edtImieNazwisko", "edtEmail", "edtTelefon", "edtInfoKMH",
                             "cbxInfoCzasDoPrzegladu", "spdbtnUstawieniePrzegladu"})
        EXPECT_FALSE(Get<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(Get<TSpinner>("edtInfoRok")->Style(), Vcl::Ixenctrls::ssEdit);
    page.FileView(false);
    EXPECT_TRUE(Get<QWidget>("edtInfoVin")->isEnabled());
    EXPECT_EQ(Get<TSpinner>("edtInfoRok")->Style(), Vcl::Ixenctrls::ssAll);
}

// Greyed before a connection and in a settings file, every field's value still reads (the toolkit's grey on
// grey read at 1.5 to 1.8 : 1): the vehicle data, the average speed and the service interval's list.
TEST_F(VehiclePage, GreyedValuesReadBeforeAConnectionAndInASettingsFile) {
    struct Field {
        const char* name;
        bool list;        // a list: its arrow's strip left out
        bool fileOnly;    // a text that only a file (or a controller) fills
    };
    const Field fields[] = {{"edtInfoMarka", true, true},         {"edtInfoVin", false, true},
                            {"edtInfoMocSilnika", false, false},  {"edtInfoPojemnosc", false, false},
                            {"edtInfoRok", false, false},         {"edtInfoPrzebieg", false, false},
                            {"edtInfoKMH", false, false},         {"cbxInfoCzasDoPrzegladu", true, false}};
    TInformacjeSamochod& car = model.GetVehicleInfo();
    car.make = "Skoda";
    car.vin = "TMBJJ7NE1F0123456";
    car.enginePower = 81;
    car.engineCapacity = 1197;
    car.productionYear = 2015;
    car.mileage = 187500;
    const struct {
        const char* what;
        bool fileView;
        const char* reference;
    } states[] = {{"before a connection", false, "vehicle-page-not-connected"},
                  {"a settings file shown", true, "vehicle-page-file"}};
    window.show();
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        if (state.fileView) page.ShowVehicleInfo();
        page.FileView(state.fileView);
        page.ShowServiceSettings();
        QCoreApplication::processEvents();
        for (const Field& f : fields) {
            if (f.fileOnly && !state.fileView) continue;
            QWidget* editor = Get<QWidget>(f.name);
            ASSERT_FALSE(editor->isEnabled()) << f.name;
            EXPECT_GE(gui_test::ValueContrast(editor, f.list ? editor->height() : 0), gui_test::kReadableContrast)
                << f.name;
        }
        EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), state.reference);
        QLineEdit* powerEdit = Get<TSpinner>("edtInfoMocSilnika")->findChild<QLineEdit*>();
        const QString powerText = powerEdit->text();
        powerEdit->clear();  // one value left out must show
        EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), state.reference);
        powerEdit->setText(powerText);
    }
    // The list's value is its chosen item: "Switched off" with no interval.
    EXPECT_EQ(Get<QComboBox>("cbxInfoCzasDoPrzegladu")->currentText(), "Switched off");
}

TEST_F(VehiclePage, InstallerDataAreKeptInTheOptions) {
    auto* phone = Get<QLineEdit>("edtTelefon");
    gui_test::TypeText(phone, QStringLiteral("+48 600 ext"));
    EXPECT_EQ(phone->text(), "+48 600 EXT");
    EXPECT_EQ(options.ReadStringDef("32", ""), "+48 600 EXT");
    gui_test::TypeText(Get<QLineEdit>("edtEmail"), QStringLiteral("serwis@example.pl"));
    EXPECT_EQ(options.ReadStringDef("31", ""), "serwis@example.pl");  // as typed
    ASSERT_FALSE(installer.empty());
    EXPECT_EQ(installer.back(), (std::pair<int, std::string>{1, "serwis@example.pl"}));
}

TEST_F(VehiclePage, ThePagePictureWithKnownData) {
    ASSERT_TRUE(Connect());  // the controller's data are edited, so shown enabled, over a live link
    TInformacjeSamochod& car = model.GetVehicleInfo();
    car.make = "Škoda";
    car.model = "Octavia";
    car.vin = "TMBJJ7NE1F0123456";
    car.engineCode = "CJZA";
    car.enginePower = 81;
    car.engineCapacity = 1197;
    car.productionYear = 2015;
    car.mileage = 187500;
    car.reducerMaker = "Tomasetto";
    car.reducerModel = "AT09 Nordic";
    page.ShowVehicleInfo();
    TInformacjeSterownik& info = model.ControllerInfo();
    info.fullName = "Halvane Sim 7";
    info.versionText = "1.4.83.2";
    info.productionDate = "2026-01-15";
    info.serial = "SIM-0000-0001";
    info.numbers[1] = 250, info.numbers[2] = 15, info.numbers[3] = 7;
    info.numbers[4] = 1000, info.numbers[5] = 30, info.numbers[6] = 45;
    page.ShowControllerIdentity();
    gui_test::TypeText(Get<QLineEdit>("edtImieNazwisko"), QStringLiteral("Jan Nowak"));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet), "vehicle-page");
    // One value left out must show.
    Get<QLineEdit>("edtInfoKodSilnika")->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet), "vehicle-page");
}

// Pairs to a row: as many as let every column hold its widest caption and
// its widest value side by side, the columns' gaps between them.
TEST(CaptionPairs, TwoPairsToARowWhereEveryCaptionAndValueFitsOneOtherwise) {
    using pages::TPairWidths;
    const std::vector<TPairWidths> cells{{80, 120}, {100, 60}, {90, 130}, {150, 20}};
    const struct {
        int room, spacing, most;
        int pairs;
    } cases[] = {
        // Column 1: 90 + 130, column 2: 150 + 60, three gaps of 6: 448.
        {448, 6, 2, 2},
        {447, 6, 2, 1},
        {1000, 6, 1, 1},  // never more than the group's own count
        {10, 6, 2, 1},    // never fewer than one, whatever the room
    };
    for (const auto& c : cases) EXPECT_EQ(pages::PairsPerRow(c.room, c.spacing, c.most, cells), c.pairs) << c.room;
    // Three to a row: columns {80,120} over {150,20}, {100,60}, {90,130}; five gaps.
    EXPECT_EQ(pages::PairsPerRow(150 + 120 + 160 + 220 + 5 * 6, 6, 3, cells), 3);
    EXPECT_EQ(pages::PairsPerRow(150 + 120 + 160 + 220 + 5 * 6 - 1, 6, 3, cells), 2);
}

// The controller's values from the simulated controller, each whole in its
// edit: two caption and value pairs to a row on a wide page, one to a row
// on a page as narrow as the tab view leaves it on an 800 x 600 screen, and
// two again once the page is wide again.
TEST_F(VehiclePage, TheControllersValuesStandWholeTwoPairsToARowWhereTheyFit) {
    ASSERT_TRUE(Connect());
    page.ShowServiceSettings();
    page.Hooks.SettingFontSize = [] { return std::optional<int>(7); };  // as fitted at 800 x 600
    window.show();
    const char* values[] = {"edtInfoNazwaSterownika", "edtInfoNumerSeryjny", "edtInfWersjaFirmware",
                            "edtLicznikAwaryjnych",   "edtInfoCzasPracyBenzyna", "edtInfoCzasPracyGaz"};
    // The room an edit has for its text: inside its frame and the margins it keeps beside the text.
    const auto textRoom = [](const QLineEdit& edit) {
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
        return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() - 2 * 2;
    };
    const struct {
        int width, pairs;
    } pages[] = {{1000, 2}, {513, 1}, {1000, 2}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.width);
        sheet.resize(p.width, 520);
        window.resize(p.width, 520);
        QCoreApplication::processEvents();
        page.ScaleLayout();
        QCoreApplication::processEvents();
        std::set<int> rows;
        for (const char* name : values) {
            auto* edit = Get<QLineEdit>(name);
            ASSERT_FALSE(edit->text().isEmpty()) << name;
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), textRoom(*edit))
                << name << " \"" << edit->text().toStdString() << "\"";
            rows.insert(edit->y());
        }
        EXPECT_EQ(int(rows.size()), 6 / p.pairs) << "rows of values";
    }
}

TEST_F(VehiclePage, TheLayoutPassSplitsEachRowFollowsTheSettingsFontAndFitsTheLockIcon) {
    using namespace shell::layout;
    std::optional<int> settingFont;
    page.Hooks.SettingFontSize = [&] { return settingFont; };
    window.show();
    auto* vin = Get<QLineEdit>("edtInfoVin");
    auto* name = Get<QLineEdit>("edtImieNazwisko");
    auto* area = sheet.findChild<QScrollArea*>();
    const int unfitted = vin->font().pointSize();
    // Each pair's edit starts at the rule's margin from its caption's left edge; a narrower page is not
    // held at the wider page's split.
    for (const int width : {1000, 760}) {
        SCOPED_TRACE(width);
        sheet.resize(width, 520);
        window.resize(width, 520);
        QCoreApplication::processEvents();
        page.ScaleLayout();
        QCoreApplication::processEvents();
        for (const auto& [edit, pairs] : {std::pair<QLineEdit*, int>{vin, 2}, {name, 1}}) {
            auto* grid = static_cast<QGridLayout*>(edit->parentWidget()->layout());
            const int row = (grid->contentsRect().width() - (pairs - 1) * grid->horizontalSpacing()) / pairs;
            int r = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(edit), &r, &column, &rows, &columns);
            EXPECT_EQ(edit->x() - grid->cellRect(r, column - 1).x(), VehicleEditMargin(row)) << edit->objectName().toStdString();
        }
        EXPECT_EQ(area->widget()->width(), area->viewport()->width());
        EXPECT_EQ(vin->font().pointSize(), unfitted);  // no settings font fitted yet
    }
    // A fitted settings font: the captions and edits a point above it, the buttons keep theirs.
    auto* inspection = Get<QToolButton>("spdbtnUstawieniePrzegladu");
    const int buttonFont = inspection->font().pointSize();
    settingFont = 10;
    page.ScaleLayout();
    for (QWidget* data : {static_cast<QWidget*>(vin), static_cast<QWidget*>(name), Get<QWidget>("edtInfoMocSilnika"),
                          Get<QWidget>("cbxInfoCzasDoPrzegladu")})
        EXPECT_EQ(data->font().pointSize(), PanelFontSize(10)) << data->objectName().toStdString();
    for (auto* caption : Get<QGroupBox>("grpInfoAuto")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(caption->font().pointSize(), PanelFontSize(10)) << caption->text().toStdString();
    EXPECT_EQ(inspection->font().pointSize(), buttonFont);
    // The inspection button: square, as tall as the list it sets.
    QCoreApplication::processEvents();
    EXPECT_EQ(inspection->width(), inspection->height());
    EXPECT_EQ(inspection->height(), Get<QComboBox>("cbxInfoCzasDoPrzegladu")->height());
    // The lock button: the largest padlock with room around and beside it.
    auto* lock = Get<QPushButton>("Button10");
    lock->show();
    const struct {
        int width, height, icon;
    } sizes[] = {// too low for 32; room below 48; room below 64; 64 and 11/8 of the height beside it;
                 // too narrow for 32 beside 11/8 of the height
                 {100, 30, 24}, {200, 50, 32}, {300, 70, 48}, {600, 200, 64}, {100, 100, 24}};
    for (const auto& c : sizes) {
        lock->setFixedSize(c.width, c.height);
        page.ScaleLayout();
        EXPECT_EQ(lock->iconSize(), QSize(c.icon, c.icon)) << c.width << "x" << c.height;
        EXPECT_EQ(lock->icon().actualSize(lock->iconSize()), lock->iconSize());  // drawn at that size, not scaled
    }
}

}  // namespace
