// The OBD page against the simulated controller, its OBD module and their
// car, in process on virtual time: the source chosen in the chooser, the PID
// grid and the selection that reaches the source, the values window, the
// trouble codes with their texts, erasing them in the car, the auto-erase
// list that reaches the source's settings in the order its slots show and
// reads back so, a code being typed into a slot kept through a read of the
// list until it is saved or told refused, the protocol dialog's
// unreadable ECU addresses and user PIDs, refused over it without a write,
// and its typed texts, kept through refreshes until they are saved; a
// protocol picked in it while the module's settings are on their way stands
// and lays out the next address; after the source changed, a save writes
// beside the new source's own values; on a new link nothing is saved before
// the module's own settings came. With both sources answering, each with
// settings of its own: every way to a source turns the OBD controls off until
// its own settings came; a link of the module alone after a link with both
// saves beside the module's own; a source chosen again after a lost link keeps
// its own through a late identification; a protocol or user ECU change right
// after a switch is written or refused visibly. The grid, the codes and the
// state panel compared with reference pictures.
#include "pages/ObdPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/Afr.h"
#include "controls/MyComboBox.h"
#include "dialogs/FrmProtokolOBD.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/FrmWartosciOBD.h"
#include "gui_common/Contrast.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "model/ObdValueText.h"
#include "pages/ObdCodePanel.h"
#include "pages/ReadingIds.h"
#include "pages/ReadingsPanel.h"
#include "pages/SettingsControls.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "ui/MessageBox.h"

namespace {

using gui_test::EnglishTexts;

struct ObdPageFixture : InProcessSession, EnglishTexts {
    TAfr afr;
    TReadingsPanel readings{model, language, afr};
    QWidget window;
    QWidget sheet;
    TObdPage page{model, language, readings, &window};
    std::vector<std::string> boxes;
    std::vector<QWidget*> owners;  // each warning's owner, beside its text (null: the window)
    std::vector<std::string> log;
    bool answer = true;
    QObject* choice = nullptr;  // the chooser's answer: a button, or null to close it by a new identification
    ui::MessageBoxHook previousBoxes;

    explicit ObdPageFixture(const sim::BusConfig& config = Config()) : InProcessSession(config) {
        readings.SideColumn()->resize(260, 640);
        page.Build(sheet);
        sheet.resize(720, 420);
        model.SetEventHandler(TControllerEventHandler(this, &ObdPageFixture::OnModelEvent));
        model.SetLogHandler(TControllerLogHandler(this, &ObdPageFixture::OnLog));
        page.Hooks.Warn = [this](QWidget* owner, const std::string& text) {
            boxes.push_back(text);
            owners.push_back(owner);
        };
        page.Hooks.Ask = [this](const std::string& text) {
            boxes.push_back(text);
            return answer;
        };
        page.Hooks.ShowWindow = [](QWidget& w) { w.show(); };
        page.Hooks.RefreshSettingControls = [this] { page.ShowAdvancedObd(); };
        page.Hooks.OpenChooser = [this](TFrmSposobObslugiObd& chooser) {
            chooserText = chooser.rchedtKomunikat->toPlainText().toStdString();
            // Neither the close box nor Esc ends it.
            chooser.show();
            chooser.close();
            gui_test::KeyPress(&chooser, Qt::Key_Escape);
            chooserStayed = chooser.isVisible();
            if (choice) static_cast<QPushButton*>(choice)->click();
            else page.CloseChooser();
        };
    }
    void OnLog(const std::string& text, std::uint32_t) { log.push_back(text); }
    // What the main window does with the model's OBD news.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        switch (code) {
        case ceObdPidsSupported: page.ShowObdEcu(); break;
        case ceObdPidsSelected: page.RefreshObdPidSelection(); break;
        case ceObdStoredCodes:
        case ceObdPendingCodes:
        case ceObdPermanentCodes: page.ShowObdErrors(); break;
        // The settings controls' refresh, which fills the protocol dialog.
        case ceSettingChanged:
        case ceObdSettingsRefresh:
        case ceObdModuleOnly: page.ShowAdvancedObd(); break;
        case ceSettingsRead:
        case ceObdSettingsRead:
            page.ShowAdvancedObd();
            page.RebuildObdEraseSlots();
            page.ShowObdEraseList();
            break;
        case ceConnectStarted: page.ForgetAdvancedEdits(); break;
        // What the link carries to the source: the page's controls and, through the settings refresh, the dialog.
        case ceWriteReachChanged:
            page.WriteReach();
            page.ShowAdvancedObd();
            break;
        case ceLiveFrame:
        case ceObdLiveFrame: page.ShowObdLive(); break;
        case ceIdentified: page.ShowControllerSheets(); break;
        default: break;
        }
    }
    // The car: a required PID with values, codes of every kind (one of them the maker's own).
    void SetUpCar(bool module) {
        bus.obdVehicle().required = {0x0C};
        bus.obdVehicle().values = {{0x0C, {0x1A, 0xF8}}, {0x05, {0x5A}}, {0x0D, {0x32}}};
        bus.obdVehicle().stored = {{0x03, 0x01}, {0x12, 0x34}};
        bus.obdVehicle().pending = {{0x04, 0x20}};
        bus.obdVehicle().permanent = {{0xC1, 0x00}};
        if (module) {
            bus.master().identity().variant &= ~2;  // no built-in OBD: the module is the only source
            bus.obdModule()->settings[192] = 1;
        } else {
            bus.master().memory().area(8)[192] = 1;
            bus.obdVehicle().pluggedToController = true;
        }
    }
    // Connected, the handling check run as the window runs it once the link is up.
    void ConnectAndCheck(QObject* chosen = nullptr) {
        choice = chosen;
        ASSERT_TRUE(ConnectToLive());
        Run(2000);
        page.tmrObslugaOBDTimer();
        ASSERT_TRUE(RunUntil([&] { return Count(ceObdPidsSelected) > 0; }));
        Run(1000);
    }
    QTableWidget* Grid() { return sheet.findChild<QTableWidget*>("sgridObdPidy"); }
    int Row(int pid) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", pid);
        for (int row = 0; row < Grid()->rowCount(); ++row)
            if (Grid()->item(row, 1)->text() == QLatin1String(text)) return row;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }
    QTableWidgetItem* Box(int pid) { return Grid()->item(Row(pid), 0); }
    bool HasBox(int pid) { return Box(pid)->data(Qt::CheckStateRole).isValid(); }
    bool Checked(int pid) { return HasBox(pid) && Box(pid)->checkState() == Qt::Checked; }
    std::vector<std::uint8_t> CarSelection() { return bus.obdVehicle().selected; }
    int Logged(const std::string& text) {
        int n = 0;
        for (const std::string& r : RequestLog()) n += r.find(text) != std::string::npos;
        return n;
    }
    bool HasReading(int pid) {
        for (const auto* item : readings.Readings())
            if (item->ReadingId == ObdReadingId(pid)) return true;
        return false;
    }
    std::vector<std::string> ListedCodes() {
        std::vector<std::string> out;
        for (TFrmKontrolkaBleduObd* item : page.CodeItems())
            out.push_back(item->edtRodzaj->text().toStdString() + " " + item->Code() + " " + item->Description());
        return out;
    }
    TFrmKontrolkaBleduObd& Slot(int number) {
        for (TFrmKontrolkaBleduObd* slot : page.EraseSlots())
            if (slot->Number() == number) return *slot;
        throw std::runtime_error("no slot");
    }
    std::string chooserText;
    bool chooserStayed = false;

    // The PIDs the values window shows, each a whole row, and those the source reads.
    std::vector<QString> ShownPids() {
        QTableWidget* grid = page.ValuesWindow().sgridObdPidy;
        std::vector<QString> shown;
        for (int row = 0; row < grid->rowCount(); ++row) {
            EXPECT_TRUE(grid->item(row, 1) && grid->item(row, 2)) << row;
            shown.push_back(grid->item(row, 0) ? grid->item(row, 0)->text() : QString());
        }
        return shown;
    }
    std::vector<QString> ChosenPids() {
        std::vector<QString> chosen;
        for (const TPidObd& pid : model.GetPids())
            if (pid.required || pid.selected) chosen.push_back(QString::asprintf("0x%02X", pid.pid));
        return chosen;
    }
    // Live frames flow from the link's start; the source's PID selection comes once the handling check ran
    // and the OBD link is up. The values window shown before it shows no row while the frames pass; opened
    // through its menu item the moment the OBD link is up it shows the PIDs the source reads then (none
    // before the selection came); then the chosen PIDs with their values.
    void ShowTheValuesWindowBeforeTheSelection() {
        const auto frames = [&] { return Count(ceLiveFrame) + Count(ceObdLiveFrame); };
        TFrmWartosciOBD& values = page.ValuesWindow();
        QTableWidget* grid = values.sgridObdPidy;
        ASSERT_TRUE(ConnectToLive());
        values.show();
        const int shownAt = frames();
        ASSERT_TRUE(RunUntil([&] { return frames() >= shownAt + 2; }));
        ASSERT_EQ(Count(ceObdPidsSelected), 0);
        EXPECT_EQ(grid->rowCount(), 0);

        values.hide();
        page.tmrObslugaOBDTimer();  // as the window does once the link is set up
        ASSERT_TRUE(RunUntil([&] { return model.IsObdLinkUp(); }));
        page.menuBiezaceWartosciOBDClick();
        ASSERT_TRUE(values.isVisible());
        EXPECT_EQ(ShownPids(), ChosenPids());
        ASSERT_TRUE(RunUntil([&] { return Count(ceObdPidsSelected) > 0; }));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), "0x0C");
        EXPECT_EQ(grid->item(0, 1)->text().toStdString(), language.ObdPidText("010C"));
        ASSERT_TRUE(RunUntil([&] { return !grid->item(0, 2)->text().isEmpty(); }));
        TPidObd rpm;
        model.GetPid(0x0C, rpm);
        EXPECT_EQ(grid->item(0, 2)->text().toStdString(), model::FormatObdPidValue(rpm, true));
    }

    // The protocol dialog's texts that are no hexadecimal number of their field's width, saved under every
    // protocol: each save is refused over the dialog with the form the field takes, the typed text stays,
    // and the source's settings and the line see nothing. A readable text still saves.
    void RefuseUnreadableAdvancedTexts(bool module) {
        TFrmProtokolOBD dialog(nullptr);
        page.AttachProtocolDialog(dialog);
        dialog.ShowValues("00000042", {"11", "22", "33", "44"}, true);
        dialog.show();
        auto* address = dialog.findChild<QLineEdit*>("edtAdresECU");
        auto* saveAddress = dialog.findChild<QPushButton*>("spdbtnZapiszAdresECU");
        auto* savePids = dialog.findChild<QPushButton*>("btnZapisz");
        std::uint8_t* settings = module ? bus.obdModule()->settings.data() : bus.master().memory().area(8).data();
        const std::vector<std::uint8_t> before{0x42, 0, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5, 0x11, 0x22, 0x33, 0x44};
        std::copy(before.begin(), before.end(), settings + 200);
        const auto stored = [&] { return std::vector<std::uint8_t>(settings + 200, settings + 212); };
        const char* written = module ? "obd module 140" : "write area 8";
        const std::string refusedAddress =
            "The ECU address has not been saved: the chosen OBD protocol takes it only in the form ";
        const std::string refusedPids =
            "The user PIDs have not been saved: each PID field takes one or two hexadecimal digits (00-FF).";
        // Too long cannot be typed (the edits hold 8 and 2 characters); the model's own table has it.
        for (int protocol = 0; protocol <= 10; ++protocol) {
            settings[192] = std::uint8_t(protocol);
            model.GetSetting(192).value = protocol;
            for (const char* typed : {"", "   ", "xyz", "7G0", "0x7E8", "7 E8", "-1", "+7E"}) {
                SCOPED_TRACE(std::string("\"") + typed + "\" protocol " + std::to_string(protocol));
                bus.clearLog();
                boxes.clear(), owners.clear();
                address->setText(QString::fromLatin1(typed));
                saveAddress->click();
                EXPECT_EQ(boxes, std::vector<std::string>{refusedAddress + model.EcuAddressForm()});
                EXPECT_EQ(owners, std::vector<QWidget*>{&dialog});
                EXPECT_EQ(address->text().toStdString(), typed);
                Run(300);
                EXPECT_EQ(stored(), before);
                EXPECT_EQ(Logged(written), 0) << ::testing::PrintToString(RequestLog());
            }
        }
        // Any one of the four unreadable keeps all four unwritten.
        for (const char* typed : {"", "  ", "zz", "7G", "0x", "-1", "+7", " x"}) {
            for (int field = 0; field < TFrmProtokolOBD::kUserPidCount; ++field) {
                SCOPED_TRACE(std::string("\"") + typed + "\" field " + std::to_string(field));
                TFrmProtokolOBD::PidTexts pids{"1F", "0A", "7", "04"};
                pids[std::size_t(field)] = typed;
                dialog.SetUserPidTexts(pids);
                bus.clearLog();
                boxes.clear(), owners.clear();
                savePids->click();
                EXPECT_EQ(boxes, std::vector<std::string>{refusedPids});
                EXPECT_EQ(owners, std::vector<QWidget*>{&dialog});
                EXPECT_EQ(dialog.UserPidTexts(), pids);
                Run(300);
                EXPECT_EQ(stored(), before);
                EXPECT_EQ(Logged(written), 0) << ::testing::PrintToString(RequestLog());
            }
        }
        // Readable texts, blanks around them allowed, are written normalised.
        settings[192] = 4;
        model.GetSetting(192).value = 4;
        bus.clearLog();
        boxes.clear();
        address->setText(" 7e8 ");
        saveAddress->click();
        dialog.SetUserPidTexts({"1f", " a", "7", "04"});
        savePids->click();
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
        EXPECT_EQ(address->text().toStdString(), "000007E8");
        EXPECT_EQ(dialog.UserPidTexts(), (TFrmProtokolOBD::PidTexts{"1F", "0A", "07", "04"}));
        ASSERT_TRUE(RunUntil([&] { return Logged(written) == 2; }));
        Run(300);
        EXPECT_EQ(stored(), (std::vector<std::uint8_t>{0xE8, 0x07, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5, 0x1F, 0x0A, 0x07, 0x04}));
    }

    // What the installer typed in the protocol dialog and has not saved stays through whatever refreshes the
    // settings controls between his typing and his Save: Save writes it, or refuses a typo as ever, and
    // nothing before it writes it. Only another controller's settings (a new connection) replace it. Each case
    // starts on a new connection to the same settings: protocol 1, address 5A, PIDs 11 22 33 44.
    enum class Typed { Address, Pid, PidTypo };
    enum class Between { Protocol, MafSource, OtherSave, ReadBack, OtherSetting, NewConnection };
    void KeepTypedTextsUntilSave(bool module) {
        using sim::Bytes;
        TFrmProtokolOBD dialog(nullptr);
        page.AttachProtocolDialog(dialog);
        dialog.show();
        auto* address = dialog.findChild<QLineEdit*>("edtAdresECU");
        auto* pid0 = dialog.findChild<QLineEdit*>("edtUserPid0");
        auto* pid1 = dialog.findChild<QLineEdit*>("edtUserPid1");
        auto* saveAddress = dialog.findChild<QPushButton*>("spdbtnZapiszAdresECU");
        auto* savePids = dialog.findChild<QPushButton*>("btnZapisz");
        const auto settings = [&] {
            return module ? bus.obdModule()->settings.data() : bus.master().memory().area(8).data();
        };
        const auto stored = [&](std::size_t first) { return Bytes(settings() + first, settings() + first + 4); };
        const auto storeInDevice = [&](const Bytes& ecu, const Bytes& pids) {
            for (std::uint8_t* device : {settings(), bus.master().memory().area(8).data()}) {
                device[192] = 1;
                device[199] = 1;  // the installer gives the ECU address
            }
            std::copy(ecu.begin(), ecu.end(), settings() + 200);
            std::copy(pids.begin(), pids.end(), settings() + 208);
        };
        // Connected again, the handling check run, the dialog filled from the source's settings read (the Save
        // on again: the values shown may be the link before's, the same as this one's).
        const auto connect = [&](const char* shownAddress, const TFrmProtokolOBD::PidTexts& shownPids) {
            model.Disconnect();
            Run(500);
            ASSERT_TRUE(ConnectToLive());
            Run(2000);
            page.tmrObslugaOBDTimer();
            ASSERT_TRUE(RunUntil([&] {
                return address->text() == shownAddress && dialog.UserPidTexts() == shownPids && address->isEnabled() &&
                       savePids->isEnabled();
            })) << address->text().toStdString() << " " << ::testing::PrintToString(dialog.UserPidTexts());
        };
        const Bytes oldEcu{0x5A, 0, 0, 0}, oldPids{0x11, 0x22, 0x33, 0x44};
        const Bytes otherEcu{0x33, 0, 0, 0}, otherPids{0x55, 0x22, 0x33, 0x44};  // another controller's
        const Bytes mafPids{0x11, 0x22, 0x33, 0x04};                             // the MAF source's edit writes
        const struct {
            Typed typed;
            const char* text;
            Between between;
            Bytes ecu, pids;  // settings 200-203 and 208-211 after Save
        } cases[] = {
            {Typed::Address, "7E8", Between::Protocol, {0xE8, 0x07, 0, 0}, oldPids},
            {Typed::Address, "42", Between::MafSource, {0x42, 0, 0, 0}, mafPids},
            {Typed::Address, "42", Between::OtherSave, {0x42, 0, 0, 0}, oldPids},
            {Typed::Address, "42", Between::ReadBack, {0x42, 0, 0, 0}, oldPids},
            {Typed::Address, "42", Between::OtherSetting, {0x42, 0, 0, 0}, oldPids},
            {Typed::Address, "42", Between::NewConnection, otherEcu, otherPids},
            {Typed::Pid, "1F", Between::Protocol, oldEcu, {0x1F, 0x22, 0x33, 0x44}},
            {Typed::Pid, "1F", Between::MafSource, oldEcu, {0x1F, 0x22, 0x33, 0x04}},
            {Typed::Pid, "1F", Between::OtherSave, oldEcu, {0x1F, 0x22, 0x33, 0x44}},
            {Typed::Pid, "1F", Between::ReadBack, oldEcu, {0x1F, 0x22, 0x33, 0x44}},
            {Typed::Pid, "1F", Between::OtherSetting, oldEcu, {0x1F, 0x22, 0x33, 0x44}},
            {Typed::Pid, "1F", Between::NewConnection, otherEcu, otherPids},
            // Refused at Save, whatever came between; another controller's PID replaces it.
            {Typed::PidTypo, "zz", Between::Protocol, oldEcu, oldPids},
            {Typed::PidTypo, "zz", Between::MafSource, oldEcu, mafPids},
            {Typed::PidTypo, "zz", Between::OtherSave, oldEcu, oldPids},
            {Typed::PidTypo, "zz", Between::ReadBack, oldEcu, oldPids},
            {Typed::PidTypo, "zz", Between::OtherSetting, oldEcu, oldPids},
            {Typed::PidTypo, "zz", Between::NewConnection, otherEcu, otherPids},
        };
        const std::string refusedPids =
            "The user PIDs have not been saved: each PID field takes one or two hexadecimal digits (00-FF).";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " between " + std::to_string(int(c.between)));
            storeInDevice(oldEcu, oldPids);
            ASSERT_NO_FATAL_FAILURE(connect("0000005A", {"11", "22", "33", "44"}));
            QLineEdit* edit = c.typed == Typed::Address ? address : c.typed == Typed::Pid ? pid0 : pid1;
            edit->clear();
            gui_test::TypeText(edit, c.text);

            const bool replaced = c.between == Between::NewConnection;
            switch (c.between) {
            case Between::Protocol:
                model.SetSettingValue(192, 2);  // the dialog's protocol control
                ASSERT_TRUE(RunUntil([&] { return settings()[192] == 2; }));
                break;
            case Between::MafSource:
                model.SetSettingValue(20, 4);  // the MAF read from the car, as the window follows it up
                page.MafSourceChanged(4);
                ASSERT_TRUE(RunUntil([&] { return stored(208) == mafPids; }));
                break;
            case Between::OtherSave:
                (c.typed == Typed::Address ? savePids : saveAddress)->click();
                break;
            case Between::ReadBack: {
                const int reads = Count(ceSettingsRead) + Count(ceObdSettingsRead);
                if (module) model.SendObdModuleCommand(139);
                else model.ReadSettingValues();
                ASSERT_TRUE(RunUntil([&] { return Count(ceSettingsRead) + Count(ceObdSettingsRead) > reads; }));
                break;
            }
            case Between::OtherSetting: model.SetSettingValue(36, model.GetSetting(36).value + 1); break;
            case Between::NewConnection:
                storeInDevice(otherEcu, otherPids);
                ASSERT_NO_FATAL_FAILURE(connect("00000033", {"55", "22", "33", "44"}));
                break;
            }
            Run(1000);
            // Nothing between wrote what was typed; the edit still holds it, unless another controller came.
            EXPECT_EQ(stored(200), replaced ? otherEcu : oldEcu);
            EXPECT_EQ(stored(208), replaced ? otherPids : c.between == Between::MafSource ? mafPids : oldPids);
            if (replaced) EXPECT_NE(edit->text().toStdString(), c.text);
            else EXPECT_EQ(edit->text().toStdString(), c.text);

            boxes.clear();
            (c.typed == Typed::Address ? saveAddress : savePids)->click();
            const bool refused = c.typed == Typed::PidTypo && !replaced;
            EXPECT_EQ(boxes, refused ? std::vector<std::string>{refusedPids} : std::vector<std::string>{});
            EXPECT_TRUE(RunUntil([&] { return stored(200) == c.ecu && stored(208) == c.pids; }, 3000))
                << ::testing::PrintToString(stored(200)) << ::testing::PrintToString(stored(208));
            model.SetSettingValue(20, 1);  // the MAF source back as the next case starts it
        }
    }
};

struct ObdPage : ObdPageFixture {
    explicit ObdPage(const sim::BusConfig& config = Config()) : ObdPageFixture(config) {
        previousBoxes = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            return ui::idYes;
        });
    }
    ~ObdPage() override { ui::SetMessageBoxHook(previousBoxes); }
};

TEST_F(ObdPage, ThePidGridChoosesUpToTenPidsAndTheirValuesShowThroughTheModule) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_EQ(model.ObdSource(), osModule);
    EXPECT_TRUE(chooserText.empty()) << "one source: no question";
    // The module's firmware sheet shows; coming on top it has its catalog built again.
    auto* tabs = sheet.findChild<QTabWidget*>("pgctrlObd");
    const int moduleSheet = tabs->indexOf(sheet.findChild<QWidget*>(SubSheetName(TSubSheetId::ObdModule)));
    ASSERT_GE(moduleSheet, 0);
    EXPECT_TRUE(tabs->isTabVisible(moduleSheet));
    int catalogs = 0;
    page.Hooks.ModuleFirmwareShown = [&catalogs] { ++catalogs; };
    tabs->setCurrentIndex(moduleSheet);
    EXPECT_EQ(catalogs, 1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(catalogs, 1);

    // Every PID the program knows has a row; the car's PIDs have boxes, the required one is ticked and fixed.
    EXPECT_EQ(Grid()->rowCount(), int(model.GetPids().size()));
    EXPECT_EQ(Grid()->item(Row(0x0C), 2)->text().toStdString(), language.ObdPidText("010C"));
    EXPECT_TRUE(Checked(0x0C));
    EXPECT_FALSE(Box(0x0C)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(HasBox(0x05) && !Checked(0x05));
    EXPECT_TRUE(Box(0x05)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(HasBox(0x02)) << "not supported by the car";
    EXPECT_EQ(Box(0x02)->background().color(), QColor(224, 224, 224));
    EXPECT_EQ(Box(0x05)->background().color(), QColor(191, 255, 128));
    EXPECT_EQ(Box(0x0C)->background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(HasReading(0x0C));

    // Two PIDs chosen: each change sends the selection; the source's reply marks them and gives them readings.
    Box(0x05)->setCheckState(Qt::Checked);
    ASSERT_TRUE(RunUntil([&] { return CarSelection() == std::vector<std::uint8_t>{0x05}; }));
    Box(0x0D)->setCheckState(Qt::Checked);
    ASSERT_TRUE(RunUntil([&] { return CarSelection() == std::vector<std::uint8_t>{0x05, 0x0D}; }));
    ASSERT_TRUE(RunUntil([&] { return HasReading(0x0D); }));
    EXPECT_TRUE(Checked(0x05) && Checked(0x0D));
    // Unchecking sends what is left at once.
    Box(0x05)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(RunUntil([&] { return CarSelection() == std::vector<std::uint8_t>{0x0D}; }));
    ASSERT_TRUE(RunUntil([&] { return !HasReading(0x05); }));

    // The values window: the required and chosen PIDs with their values as the values format them.
    page.menuBiezaceWartosciOBDClick();
    TFrmWartosciOBD& values = page.ValuesWindow();
    ASSERT_TRUE(values.isVisible());
    QTableWidget* valuesGrid = values.sgridObdPidy;
    ASSERT_EQ(valuesGrid->rowCount(), 2);
    EXPECT_EQ(valuesGrid->item(0, 0)->text(), "0x0C");
    ASSERT_TRUE(RunUntil([&] { return !valuesGrid->item(0, 2)->text().isEmpty(); }));
    TPidObd rpm;
    model.GetPid(0x0C, rpm);
    EXPECT_EQ(valuesGrid->item(0, 2)->text().toStdString(), model::FormatObdPidValue(rpm, true));
    EXPECT_TRUE(valuesGrid->item(0, 2)->text().startsWith("1,726"));
    bus.obdVehicle().values[0x0D] = {0x64};
    ASSERT_TRUE(RunUntil([&] { return valuesGrid->item(1, 2)->text().startsWith("100"); }))
        << valuesGrid->item(1, 2)->text().toStdString();

    // Up to ten boxes, the required one included; an eleventh is refused and sends nothing.
    for (int pid : {0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x1C}) {
        Box(pid)->setCheckState(Qt::Checked);
        ASSERT_TRUE(RunUntil([&] { return Checked(pid) && Count(ceObdPidsSelected) > 0; }));
        Run(400);
    }
    ASSERT_TRUE(RunUntil([&] { return CarSelection().size() == 9; }));
    EXPECT_EQ(page.CountCheckedObdPids(), 10);
    const int selections = Logged("obd module 134");
    boxes.clear();
    Box(0x21)->setCheckState(Qt::Checked);
    EXPECT_FALSE(Checked(0x21));
    EXPECT_EQ(boxes, std::vector<std::string>{"Maximum number of PIDs was chosen"});
    Run(1000);
    EXPECT_EQ(Logged("obd module 134"), selections);
    EXPECT_EQ(CarSelection().size(), 9u);
}

// A new link: the grid shows the selection of the link before until the source's own is read on this one, and is off
// meanwhile (a tick would write the grid's selection over the car's); the codes' buttons are on.
TEST_F(ObdPage, ThePidGridIsOffUntilTheSourcesSelectionOfThisLinkIsRead) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    auto* read = sheet.findChild<QPushButton*>("btnBledyBiezace");
    ASSERT_TRUE(Grid()->isEnabled());
    model.Disconnect();
    Run(500);
    bus.obdVehicle().selected = {0x05};
    const int selections = Count(ceObdPidsSelected);
    ASSERT_TRUE(ConnectToLive());
    ASSERT_TRUE(RunUntil([&] { return model.IsObdLinkUp() && read->isEnabled(); }));
    EXPECT_FALSE(Grid()->isEnabled()) << "off until this link's selection came";
    page.tmrObslugaOBDTimer();
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdPidsSelected) > selections; }));
    EXPECT_TRUE(Grid()->isEnabled());
    EXPECT_TRUE(Checked(0x05));
}

TEST_F(ObdPage, TheChooserTakesTheControllersObdCodesShowWithTextsAndErasingReachesTheCar) {
    SetUpCar(false);
    model.LoadTroubleCodeTexts(0);
    TFrmSposobObslugiObd& chooser = page.Chooser();
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck(chooser.btnWyborSterownik));
    // Both sources answered: the chooser asked, would not close without a choice, and the choice holds.
    EXPECT_EQ(chooserText, "Controller with OBD handling and OBD module was found. Please choose one of them");
    EXPECT_TRUE(chooserStayed);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(model.ObdSource(), osController);
    EXPECT_EQ(page.EraseSlots().size(), 8u);

    // Stored, pending and permanent codes with their descriptions; the maker's own code is unknown.
    sheet.findChild<QPushButton*>("btnBledyBiezace")->click();
    ASSERT_TRUE(RunUntil([&] { return page.CodeItems().size() == 4; }));
    EXPECT_EQ(ListedCodes(), (std::vector<std::string>{
                                 "Current P0301 " + model.TroubleCodeText("P0301"),
                                 "Current P1234 Unknown code",
                                 "Waiting P0420 Catalyst system efficiency below threshold, bank 1",
                                 "Permanent U0100 " + model.TroubleCodeText("U0100"),
                             }));
    EXPECT_NE(model.TroubleCodeText("P0301"), "Unknown code");
    EXPECT_TRUE(sheet.findChild<QLabel*>("Panel58")->isHidden());

    // Erasing asks first; No erases nothing, Yes erases the car's codes but the permanent one.
    answer = false;
    boxes.clear();
    sheet.findChild<QPushButton*>("btnObdKasujBledy")->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Are you sure you want to erase errors?"});
    Run(1000);
    EXPECT_EQ(bus.obdVehicle().erasures, 0u);
    EXPECT_EQ(page.CodeItems().size(), 4u);
    answer = true;
    sheet.findChild<QPushButton*>("btnObdKasujBledy")->click();
    ASSERT_TRUE(RunUntil([&] { return bus.obdVehicle().erasures == 1 && page.CodeItems().size() == 1; }));
    EXPECT_TRUE(bus.obdVehicle().stored.empty());
    EXPECT_EQ(page.CodeItems()[0]->Code(), "U0100");
}

TEST_F(ObdPage, ANewIdentificationClosingTheChooserLeavesNoSourceAndTheNextCheckAsksAgain) {
    SetUpCar(false);
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    ASSERT_EQ(model.ObdSource(), osBoth);
    choice = nullptr;  // the chooser is closed by a new identification instead of a choice
    page.tmrObslugaOBDTimer();
    EXPECT_EQ(model.ObdSource(), osNone) << "never left in both";
    Run(1000);
    EXPECT_EQ(Logged("obd 135"), 0) << "the stale check reads nothing";
    // The next check of the link asks again, and the choice holds.
    choice = page.Chooser().btnWyborModul;
    chooserText.clear();
    page.tmrObslugaOBDTimer();
    EXPECT_FALSE(chooserText.empty());
    EXPECT_EQ(model.ObdSource(), osModule);
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdPidsSelected) > 0; }));
}

// A settings file shown: the auto-erase list, its erase-all box, the list's
// clearing and the counter's reset take no edit, even after the file's list is
// shown again; leaving the file view gives them back as the OBD link has them.
TEST_F(ObdPage, AFileViewsAutoEraseListIsOnlyLookedAt) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdSettingsRead) > 0; }));
    ASSERT_FALSE(page.EraseSlots().empty());
    const auto editors = [&] {
        std::vector<QWidget*> out{sheet.findChild<QCheckBox*>("CheckBox17"),
                                  sheet.findChild<QPushButton*>("btnKasujListeBledow"),
                                  sheet.findChild<QPushButton*>("Button1")};
        for (TFrmKontrolkaBleduObd* slot : page.EraseSlots()) out.push_back(slot->edtBlad);
        return out;
    };
    for (QWidget* w : editors()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    page.FileView(true);
    page.RebuildObdEraseSlots();  // the file's list, as a loaded file shows it
    page.ShowObdEraseList();
    for (QWidget* w : editors()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    page.FileView(false);
    for (QWidget* w : editors()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// Right after the source changed, its own list still awaited: a code that reaches a slot anyway, the erase-all
// box, the list's clearing and the counter's reset are refused over the window with the message that the source's
// settings are still being read; the page shows the list as held, and none of it is written then or after.
TEST_F(ObdPage, AnAutoEraseChangeWhileTheSourcesOwnListIsAwaitedIsRefusedVisibly) {
    SetUpCar(true);
    bus.obdModule()->settings[216] = 0x20, bus.obdModule()->settings[217] = 0x04;  // P0420 in slot 1
    bus.obdModule()->settings[194] = 7;
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdSettingsRead) > 0 && Slot(1).Code() == "P0420"; }));
    page.ChangeSource(osController);
    page.ChangeSource(osModule);  // back: the module's own list is awaited again
    ASSERT_TRUE(model.ObdSettingsAwaited());
    auto* eraseAll = sheet.findChild<QCheckBox*>("CheckBox17");
    auto* counter = sheet.findChild<QLabel*>("pnlLicznikKasowaniaObd");
    const std::string awaited = language.MessageText(198);
    const std::vector<std::uint8_t> list(bus.obdModule()->settings.begin() + 216,
                                         bus.obdModule()->settings.begin() + 248);
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<bool()> shownAsHeld;
    } cases[] = {
        {"slot", [&] { Slot(2).edtBlad->setText("P0300"); }, [&] { return Slot(2).Code().empty(); }},
        {"erase-all box",
         [&] {
             eraseAll->setChecked(true);
             Q_EMIT eraseAll->clicked(true);
         },
         [&] { return !eraseAll->isChecked(); }},
        {"list cleared", [&] { page.btnKasujListeBledowClick(); }, [&] { return Slot(1).Code() == "P0420"; }},
        {"counter reset", [&] { page.Button1Click(); }, [&] { return counter->text() == "7"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(model.ObdSettingsAwaited());
        boxes.clear(), owners.clear();
        c.change();
        EXPECT_EQ(boxes, std::vector<std::string>{awaited});
        EXPECT_EQ(owners, std::vector<QWidget*>{&window});
        EXPECT_TRUE(c.shownAsHeld());
    }
    ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited(); }));
    Run(1000);
    EXPECT_EQ(
        std::vector<std::uint8_t>(bus.obdModule()->settings.begin() + 216, bus.obdModule()->settings.begin() + 248),
        list);
    EXPECT_EQ(bus.obdModule()->settings[194], 7);
    EXPECT_EQ(Slot(1).Code(), "P0420");
}

TEST_F(ObdPage, AutoEraseEditsReachTheModulesSettingsKeystrokeByKeystroke) {
    SetUpCar(true);
    model.LoadTroubleCodeTexts(0);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdSettingsRead) > 0; }));
    ASSERT_EQ(page.EraseSlots().size(), 16u);
    EXPECT_EQ(page.EraseSlots().front()->Number(), 16);
    EXPECT_FALSE(sheet.findChild<QCheckBox*>("CheckBox17")->isHidden()) << "the module has the OBD extension";
    const auto stored = [&](int id) { return bus.obdModule()->settings[std::size_t(id)]; };
    const auto writes = [&] { return Logged("obd module 140"); };

    // Each keystroke is judged: four characters only empty the description; the fifth saves at once.
    TFrmKontrolkaBleduObd& first = Slot(1);
    first.SetDescription("old");
    const int before = writes();
    gui_test::TypeText(first.edtBlad, "P030");
    EXPECT_EQ(first.Description(), "");
    Run(500);
    EXPECT_EQ(writes(), before) << "nothing saved for an incomplete code";
    gui_test::TypeText(first.edtBlad, "0");
    ASSERT_TRUE(RunUntil([&] { return stored(216) == 0x00 && stored(217) == 0x03; }));
    EXPECT_EQ(first.Description(), model.TroubleCodeText("P0300"));

    // The same code in another slot is refused and that slot cleared; an invalid code is red and blocks saving.
    boxes.clear();
    gui_test::TypeText(Slot(2).edtBlad, "P0300");
    EXPECT_EQ(boxes, std::vector<std::string>{"Chosen OBD error already exist on automatic OBD errors erasing list"});
    EXPECT_EQ(Slot(2).Code(), "");
    gui_test::TypeText(Slot(2).edtBlad, "X1234");
    EXPECT_EQ(Slot(2).Description(), "Entered OBD error code is invalid");
    EXPECT_EQ(Slot(2).edtBlad->palette().color(QPalette::Text), QColor(Qt::red));
    boxes.clear();
    gui_test::TypeText(Slot(3).edtBlad, "P0420");
    EXPECT_EQ(boxes, std::vector<std::string>{"Check OBD errors list"});
    Slot(2).ClearTexts();
    Slot(3).ClearTexts();

    // A listed code moved: asked; No leaves every slot as it was, Yes stores it in the highest free slot.
    sheet.findChild<QPushButton*>("btnBledyBiezace")->click();
    ASSERT_TRUE(RunUntil([&] { return page.CodeItems().size() == 4; }));
    TFrmKontrolkaBleduObd& listed = *page.CodeItems()[2];  // P0420
    ASSERT_EQ(listed.Code(), "P0420");
    answer = false;
    boxes.clear();
    listed.spdBtnKopiujBlad->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to move this error to automatic OBD errors erasing list ??"});
    int filled = 0;
    for (TFrmKontrolkaBleduObd* slot : page.EraseSlots()) filled += !slot->Code().empty();
    EXPECT_EQ(filled, 1) << "No copies the code nowhere";
    answer = true;
    listed.spdBtnKopiujBlad->click();
    EXPECT_EQ(Slot(16).Code(), "P0420");
    // Saved in the order shown: slot 1 first.
    ASSERT_TRUE(RunUntil([&] { return stored(218) == 0x20 && stored(219) == 0x04; }));
    EXPECT_EQ(stored(216), 0x00);
    EXPECT_EQ(stored(217), 0x03);
    // Moving it again is refused.
    boxes.clear();
    listed.spdBtnKopiujBlad->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Chosen OBD error already exist on automatic OBD errors erasing list"});

    // Erase all asks first: No stores no mark, Yes puts it first and locks the slots.
    QCheckBox* eraseAll = sheet.findChild<QCheckBox*>("CheckBox17");
    answer = false;
    eraseAll->click();
    EXPECT_FALSE(eraseAll->isChecked());
    Run(500);
    EXPECT_NE(stored(216), 0xFF);
    answer = true;
    eraseAll->click();
    ASSERT_TRUE(RunUntil([&] { return stored(216) == 0xFF && stored(217) == 0xFF; }));
    EXPECT_FALSE(Slot(1).edtBlad->isEnabled());
    EXPECT_EQ(stored(218), 0x00);
    EXPECT_EQ(stored(220), 0x20);
    // Read back, the list shows the mark and the codes from slot 1.
    page.RebuildObdEraseSlots();
    page.ShowObdEraseList();
    EXPECT_TRUE(eraseAll->isChecked());
    EXPECT_EQ(Slot(1).Code(), "P0300");
    EXPECT_EQ(Slot(2).Code(), "P0420");

    // Deleting a slot asks; the list without it is stored.
    eraseAll->click();  // unchecking asks nothing
    EXPECT_FALSE(eraseAll->isChecked());
    // Saved in the order shown again: slot 1, then slot 2.
    ASSERT_TRUE(RunUntil([&] { return stored(216) == 0x00 && stored(217) == 0x03 && stored(218) == 0x20; }));
    EXPECT_TRUE(Slot(1).edtBlad->isEnabled());
    boxes.clear();
    Slot(2).spdbtnUsunBlad->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you want to remove this OBD error from list ?"});
    ASSERT_TRUE(RunUntil([&] { return stored(216) == 0x00 && stored(217) == 0x03 && stored(218) == 0; }));
}

// Both sources answer, each with an auto-erase list of its own: the controller holds P0420, the module P0301.
struct AutoEraseListOfEachSource : ObdPage {
    static constexpr std::size_t kFirstPair = 216, kPairs = 4;
    AutoEraseListOfEachSource() {
        SetUpCar(false);
        bus.obdModule()->settings[192] = 1;  // the module's protocol: its link to the car comes up too
        Pairs(false)[0] = 0x20, Pairs(false)[1] = 0x04;
        Pairs(true)[0] = 0x01, Pairs(true)[1] = 0x03;
    }
    std::uint8_t* Pairs(bool module) {
        return (module ? bus.obdModule()->settings.data() : bus.master().memory().area(8).data()) + kFirstPair;
    }
    // The device's first pairs as it holds them.
    sim::Bytes Held(bool module) { return sim::Bytes(Pairs(module), Pairs(module) + 2 * kPairs); }
    QObject* ChooserButton(bool module) {
        return module ? page.Chooser().btnWyborModul : page.Chooser().btnWyborSterownik;
    }
    static std::string Own(bool module) { return module ? "P0301" : "P0420"; }
    // The source's own list shown, its slots open to edits.
    bool ShowsTheOwnList(bool module) {
        return !model.ObdSettingsAwaited() && model.ObdSource() == (module ? osModule : osController) &&
               Slot(1).Code() == Own(module) && Slot(2).edtBlad->isEnabled();
    }
    std::vector<std::string> ShownCodes(std::size_t count) {
        std::vector<std::string> shown;
        for (std::size_t n = 1; n <= count; ++n)
            shown.push_back(Slot(int(n)).Code());
        return shown;
    }
};

// A read of the source's settings while the installer types a code into a slot: what brings it, and the source
// whose list the slots show afterwards.
struct TListReRead {
    const char* name;
    bool module;       // the source while he types
    bool moduleAfter;  // the source whose list comes
    std::function<void(AutoEraseListOfEachSource&)> reRead;
};

void PrintTo(const TListReRead& r, std::ostream* out) { *out << r.name; }

struct CodeTypedAsTheListIsReadAgain : AutoEraseListOfEachSource,
                                       ::testing::WithParamInterface<std::tuple<TListReRead, bool>> {};

// The code being typed stays in its slot as the list is read again, nothing said, the source's list in the other
// slots; completed, it is saved beside that list in the order shown; should the link go first, it is told as not
// written, and the device keeps its list.
TEST_P(CodeTypedAsTheListIsReadAgain, StaysUntilSavedOrToldRefused) {
    // Named apart: clang 14 lets no lambda capture a structured binding.
    const TListReRead& reRead = std::get<0>(GetParam());
    const bool linkGoes = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck(ChooserButton(reRead.module)));
    ASSERT_TRUE(RunUntil([&] { return ShowsTheOwnList(reRead.module); }));
    const sim::Bytes heldBefore[2] = {Held(false), Held(true)};
    gui_test::TypeText(Slot(2).edtBlad, "P030");
    boxes.clear(), owners.clear();

    reRead.reRead(*this);
    ASSERT_TRUE(RunUntil([&] { return ShowsTheOwnList(reRead.moduleAfter); }))
        << model.ObdSource() << " " << Slot(1).Code();
    EXPECT_EQ(Slot(2).Code(), "P030") << "the typed text kept";
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(Held(false), heldBefore[false]);
    EXPECT_EQ(Held(true), heldBefore[true]);

    if (linkGoes) {
        model.Disconnect();
        EXPECT_EQ(boxes, std::vector<std::string>{gui_test::kNotWritten});
        EXPECT_EQ(owners, std::vector<QWidget*>{&window});
        EXPECT_EQ(ShownCodes(2), (std::vector<std::string>{Own(reRead.moduleAfter), ""})) << "the source's list";
        Run(1000);
        EXPECT_EQ(boxes.size(), 1u) << "told once";
        EXPECT_EQ(Held(false), heldBefore[false]);
        EXPECT_EQ(Held(true), heldBefore[true]);
        return;
    }
    gui_test::TypeText(Slot(2).edtBlad, "0");
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(ShownCodes(3), (std::vector<std::string>{Own(reRead.moduleAfter), "P0300", ""}));
    sim::Bytes saved = heldBefore[reRead.moduleAfter];
    saved[2] = 0x00, saved[3] = 0x03;
    EXPECT_TRUE(RunUntil([&] { return Held(reRead.moduleAfter) == saved; }))
        << ::testing::PrintToString(Held(reRead.moduleAfter));
    EXPECT_EQ(Held(!reRead.moduleAfter), heldBefore[!reRead.moduleAfter]) << "the other device's list";
}

const TListReRead kListReReads[] = {
    {"TheChooserPicksTheModuleAgain", true, true,
     [](AutoEraseListOfEachSource& f) { static_cast<QPushButton*>(f.ChooserButton(true))->click(); }},
    {"TheChooserPicksTheControllerAgain", false, false,
     [](AutoEraseListOfEachSource& f) { static_cast<QPushButton*>(f.ChooserButton(false))->click(); }},
    {"TheWindowsObdCheckReadsTheModulesSettingsAgain", true, true,
     [](AutoEraseListOfEachSource& f) {
         const int reads = f.Count(ceObdSettingsRead);
         f.page.tmrObslugaOBDTimer();
         ASSERT_TRUE(f.RunUntil([&] { return f.Count(ceObdSettingsRead) > reads; }));
     }},
    // Eight slots for the controller, sixteen for the module: the slots are made anew.
    {"TheAdministrationWindowPicksTheModule", false, true,
     [](AutoEraseListOfEachSource& f) { f.page.ChangeSource(osModule); }},
    {"TheAdministrationWindowPicksTheController", true, false,
     [](AutoEraseListOfEachSource& f) { f.page.ChangeSource(osController); }},
};
INSTANTIATE_TEST_SUITE_P(ReReads, CodeTypedAsTheListIsReadAgain,
                         ::testing::Combine(::testing::ValuesIn(kListReReads), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TListReRead, bool>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "ThenTheLinkGoes" : "ThenCompleted");
                         });

// The module's sixteen slots, a code being typed into slot 12, and the controller picked, which has eight: the
// typed text has no slot to stay in and is told as not written; nothing reaches either device.
TEST_F(AutoEraseListOfEachSource, ACodeBeingTypedIntoASlotTheNextSourceLacksIsToldAsNotWritten) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck(ChooserButton(true)));
    ASSERT_TRUE(RunUntil([&] { return ShowsTheOwnList(true); }));
    const sim::Bytes heldBefore[2] = {Held(false), Held(true)};
    gui_test::TypeText(Slot(12).edtBlad, "P030");
    boxes.clear(), owners.clear();
    page.ChangeSource(osController);
    EXPECT_EQ(boxes, std::vector<std::string>{gui_test::kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{&window});
    ASSERT_TRUE(RunUntil([&] { return ShowsTheOwnList(false); }));
    EXPECT_EQ(page.EraseSlots().size(), 8u);
    for (TFrmKontrolkaBleduObd* slot : page.EraseSlots())
        EXPECT_NE(slot->Code(), "P030") << slot->Number();
    Run(1000);
    EXPECT_EQ(boxes.size(), 1u) << "told once";
    EXPECT_EQ(Held(false), heldBefore[false]);
    EXPECT_EQ(Held(true), heldBefore[true]);
}

struct AutoEraseListOrder : AutoEraseListOfEachSource, ::testing::WithParamInterface<bool> {};

// Distinct codes typed into slots 1 to 4 stand in the source's pairs in that order, and the next link's read shows
// them in the same slots.
TEST_P(AutoEraseListOrder, TheSourceHoldsAndTheNextLinkShowsTheCodesInTheOrderTyped) {
    const bool module = GetParam();
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck(ChooserButton(module)));
    ASSERT_TRUE(RunUntil([&] { return ShowsTheOwnList(module); }))
        << model.ObdSettingsAwaited() << model.ObdSource() << Slot(1).Code() << Slot(2).edtBlad->isEnabled();
    Slot(1).edtBlad->clear();  // the source's own code goes
    const std::vector<std::string> typed{"P0171", "P0300", "P0420", "U0100"};
    for (std::size_t i = 0; i < typed.size(); ++i)
        gui_test::TypeText(Slot(int(i) + 1).edtBlad, QString::fromStdString(typed[i]));
    EXPECT_EQ(boxes, std::vector<std::string>{});
    // Each pair the code's second byte, then its first.
    const sim::Bytes inOrder{0x71, 0x01, 0x00, 0x03, 0x20, 0x04, 0x00, 0xC1};
    EXPECT_TRUE(RunUntil([&] { return Held(module) == inOrder; })) << ::testing::PrintToString(Held(module));

    model.Disconnect();
    Run(500);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck(ChooserButton(module)));
    ASSERT_TRUE(RunUntil([&] { return !model.ObdSettingsAwaited() && !Slot(1).Code().empty(); }));
    EXPECT_EQ(ShownCodes(5), (std::vector<std::string>{"P0171", "P0300", "P0420", "U0100", ""}));
}

INSTANTIATE_TEST_SUITE_P(Sources, AutoEraseListOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Module" : "Controller");
                         });

// A language chosen: every auto-erase slot's delete hint and the description of
// the code it holds come in the new language; an empty slot stays empty.
TEST_F(ObdPage, TheAutoEraseSlotsFollowTheLanguage) {
    SetUpCar(true);
    model.LoadTroubleCodeTexts(ljEnglish);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_TRUE(RunUntil([&] { return Count(ceObdSettingsRead) > 0; }));
    gui_test::TypeText(Slot(1).edtBlad, "P0300");
    ASSERT_FALSE(Slot(1).Description().empty());
    const struct {
        int language;
        const char* hint;
    } languages[] = {{ljPolish, "Usu\xC5\x84 b\xC5\x82\xC4\x85" "d z listy"}, {ljEnglish, "Delete error from list"}};
    std::string before = Slot(1).Description();
    for (const auto& chosen : languages) {
        language.LoadLanguage(chosen.language);
        model.LoadTroubleCodeTexts(chosen.language);  // as the window does before the pages
        page.Translate();
        for (TFrmKontrolkaBleduObd* slot : page.EraseSlots())
            EXPECT_EQ(slot->spdbtnUsunBlad->toolTip().toStdString(), chosen.hint) << slot->Number();
        EXPECT_EQ(Slot(1).Description(), model.TroubleCodeText("P0300"));
        EXPECT_NE(Slot(1).Description(), before) << chosen.language;
        EXPECT_EQ(Slot(2).Description(), "");
        before = Slot(1).Description();
    }
}

TEST_F(ObdPage, TheGridTheCodesAndTheStatePanelOfAKnownCarLookAsDrawn) {
    SetUpCar(true);
    model.LoadTroubleCodeTexts(0);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    Box(0x0D)->setCheckState(Qt::Checked);
    ASSERT_TRUE(RunUntil([&] { return Checked(0x0D) && CarSelection() == std::vector<std::uint8_t>{0x0D}; }));
    sheet.findChild<QPushButton*>("btnBledyBiezace")->click();
    ASSERT_TRUE(RunUntil([&] { return page.CodeItems().size() == 4; }));
    ASSERT_TRUE(RunUntil([&] { return model.IsObdLinkUp(); }));
    Run(500);
    page.ShowObdModuleInfo();  // as the window does on the module's information
    EXPECT_EQ(sheet.findChild<QLabel*>("pnlModulObdNumerSeryjny")->text(), "SIM-OBD-0001");
    language.TranslateForm(&sheet);  // the captions by Tag, as the window's language pass gives them
    sheet.show();
    auto* tabs = sheet.findChild<QTabWidget*>("pgctrlObd");

    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    Grid()->scrollToItem(Box(0x05), QAbstractItemView::PositionAtTop);  // chosen, required and unsupported rows
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Grid()), "obd-pid-grid");
    auto* state = sheet.findChild<QLabel*>("pnlObdStanPolaczenia");
    EXPECT_EQ(state->text(), "Connected");
    EXPECT_MATCHES_REFERENCE(gui_test::Render(sheet.findChild<QWidget*>("pnlObdStan")), "obd-state-panel");
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* codes = sheet.findChild<QWidget*>(SubSheetName(TSubSheetId::ObdCodes));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(codes), "obd-codes");

    // One element left out of each is seen.
    page.CodeItems()[1]->SetDescription({});
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(codes), "obd-codes");
    sheet.findChild<QLabel*>("pnlModulObdWersjaOprogramowania")->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(sheet.findChild<QWidget*>("pnlObdStan")), "obd-state-panel");
    page.ShowObdModuleInfo();
    sheet.findChild<QLabel*>("pnlProtokolOBD")->clear();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(sheet.findChild<QWidget*>("pnlObdStan")), "obd-state-panel");
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    Grid()->item(Row(0x05), 3)->setText({});
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Grid()), "obd-pid-grid");
}

// Greyed, the PID grid is still read for what it shows: a settings file's, or, connected while the car's link
// is down, which PIDs the car has and which are chosen. Every cell's text reads against its row's colour as the
// greyed settings' values do, and the grid still looks off.
TEST_F(ObdPage, TheGreyedPidGridReadsInASettingsFileAndConnected) {
    const auto expectEveryCellReads = [this] {
        QTableWidget* grid = Grid();
        ASSERT_FALSE(grid->isEnabled());
        ASSERT_GT(grid->rowCount(), 0);
        QImage drawn;
        double least = 0;  // the least contrast of a cell, and that cell
        std::string leastCell;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QRect whole =
                grid->visualItemRect(grid->item(row, 0)).united(grid->visualItemRect(grid->item(row, 3)));
            if (drawn.isNull() || !grid->viewport()->rect().contains(whole)) {
                grid->scrollToItem(grid->item(row, 0), QAbstractItemView::PositionAtTop);
                QApplication::processEvents();
                drawn = gui_test::Render(grid->viewport());
            }
            for (int column = 1; column < 4; ++column) {
                const QTableWidgetItem* cell = grid->item(row, column);
                if (cell->text().isEmpty()) continue;
                const double contrast = gui_test::ValueContrast(drawn, grid->visualItemRect(cell));
                if (leastCell.empty() || contrast < least) {
                    least = contrast;
                    leastCell = cell->text().toStdString() + " (row " + std::to_string(row) + ", column " +
                                std::to_string(column) + ")";
                }
            }
        }
        EXPECT_GE(least, gui_test::kReadableContrast) << leastCell;
    };
    const auto expectItLooksOff = [this] {
        const QImage greyed = gui_test::Render(Grid()->horizontalHeader());
        Grid()->setEnabled(true);
        EXPECT_NE(gui_test::Render(Grid()->horizontalHeader()), greyed) << "the greyed grid looks as if it took input";
        Grid()->setEnabled(false);
    };
    language.TranslateForm(&sheet);
    sheet.show();
    QApplication::processEvents();
    {
        SCOPED_TRACE("a settings file shown");
        page.FileView(true);
        expectEveryCellReads();
        expectItLooksOff();
        page.FileView(false);
    }
    {
        SCOPED_TRACE("connected, the car's link down");
        SetUpCar(true);
        ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
        ASSERT_TRUE(RunUntil([&] { return Grid()->isEnabled(); }));
        bus.obdVehicle().linkState = 0;
        ASSERT_TRUE(RunUntil([&] { return !model.IsObdLinkUp() && !Grid()->isEnabled(); }));
        // The rows of each mark: required, supported and chosen, unsupported.
        EXPECT_TRUE(Checked(0x0C) && HasBox(0x05) && !HasBox(0x02));
        expectEveryCellReads();
        expectItLooksOff();
    }
}

// A module in its loader, ready for an image (program state 0), talks to no car: the page says "Firmware",
// with no protocol and no version, frame after frame, until the module leaves the loader.
TEST_F(ObdPage, AModuleInItsLoaderShowsFirmwareWithoutProtocolOrVersion) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_EQ(model.ObdSource(), osModule);
    auto* state = sheet.findChild<QLabel*>("pnlObdStanPolaczenia");
    auto* protocol = sheet.findChild<QLabel*>("pnlProtokolOBD");
    auto* version = sheet.findChild<QLabel*>("pnlModulObdWersjaOprogramowania");
    ASSERT_TRUE(RunUntil([&] { return state->text() == "Connected"; }));
    const auto frames = [&] { return Count(ceLiveFrame); };

    ASSERT_TRUE(model.ObdModuleBootOn());
    ASSERT_TRUE(RunUntil([&] { return model.GetObdModuleInfo().bootloader != 0; }));
    EXPECT_EQ(model.GetObdModuleInfo().loaderBusy, 0) << "ready for an image";
    page.ShowObdModuleInfo();  // as the window does on the module's information
    const int before = frames();
    ASSERT_TRUE(RunUntil([&] { return frames() >= before + 3; }));
    EXPECT_EQ(state->text(), "Firmware");
    EXPECT_EQ(protocol->text(), "-");
    EXPECT_EQ(version->text(), "-");

    ASSERT_TRUE(model.ObdModuleBootOff());
    ASSERT_TRUE(RunUntil([&] { return model.GetObdModuleInfo().bootloader == 0; }));
    page.ShowObdModuleInfo();
    ASSERT_TRUE(RunUntil([&] { return state->text() == "Connected" && protocol->text() != "-"; }))
        << state->text().toStdString();
    EXPECT_EQ(version->text().toStdString(), model.GetObdModuleInfo().versionText);
}

// The auto-erase sheet belongs to the controllers of model types 12 to 19: each identification decides,
// so a controller of that range after a module-only link, or after a controller without the list, has it.
TEST_F(ObdPage, TheAutoEraseSheetFollowsEachIdentifiedControllersModelType) {
    SetUpCar(true);
    auto* tabs = sheet.findChild<QTabWidget*>("pgctrlObd");
    const int erase = tabs->indexOf(sheet.findChild<QWidget*>(SubSheetName(TSubSheetId::ObdErase)));
    ASSERT_GE(erase, 0);
    struct Step {
        int modelType;  // 0: a module-only link
        bool shown;
    };
    const Step steps[] = {{7, false}, {12, true}, {0, false}, {19, true}, {20, false}, {0, false}, {15, true}, {11, false}};
    bool connected = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.modelType);
        if (step.modelType == 0) {
            page.ShowModuleOnlySheets();  // as the window does when only the module answers
        } else {
            if (connected) {
                model.Disconnect();
                Run(500);
            }
            bus.master().identity().modelType = std::uint8_t(step.modelType);
            const int identified = Count(ceIdentified);
            ASSERT_TRUE(ConnectToLive());
            ASSERT_TRUE(RunUntil([&] { return Count(ceIdentified) > identified; }));
            EXPECT_EQ(model.ModelType(), step.modelType);
            connected = true;
        }
        EXPECT_EQ(tabs->isTabVisible(erase), step.shown);
    }
}

struct ObdPageWithoutModule : ObdPage {
    static sim::BusConfig NoModule() {
        sim::BusConfig config = Config();
        config.obdModule = false;
        return config;
    }
    ObdPageWithoutModule() : ObdPage(NoModule()) {}
};

TEST_F(ObdPageWithoutModule, TheControllersObdAloneNeedsNoChoiceAndHidesTheModulesInformation) {
    SetUpCar(false);
    page.ShowObdModuleInfo();  // a module of an earlier link
    QWidget* moduleRow = sheet.findChild<QWidget*>("pnlModulObd");
    EXPECT_FALSE(moduleRow->isHidden());
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    EXPECT_TRUE(chooserText.empty()) << "one source: no question";
    EXPECT_EQ(model.ObdSource(), osController);
    EXPECT_TRUE(moduleRow->isHidden());
    auto* tabs = sheet.findChild<QTabWidget*>("pgctrlObd");
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(sheet.findChild<QWidget*>(SubSheetName(TSubSheetId::ObdModule)))))
        << "no module's firmware";
    EXPECT_EQ(page.EraseSlots().size(), 8u);
}

TEST_F(ObdPage, TheValuesWindowShownBeforeTheModulesPidSelectionShowsNothingUntilItComes) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ShowTheValuesWindowBeforeTheSelection());
    EXPECT_EQ(model.ObdSource(), osModule);
}

TEST_F(ObdPageWithoutModule, TheValuesWindowShownBeforeTheControllersPidSelectionShowsNothingUntilItComes) {
    SetUpCar(false);
    ASSERT_NO_FATAL_FAILURE(ShowTheValuesWindowBeforeTheSelection());
    EXPECT_EQ(model.ObdSource(), osController);
}

TEST_F(ObdPage, OpeningTheValuesWindowWithoutAnObdLinkIsRefused) {
    page.menuBiezaceWartosciOBDClick();
    EXPECT_FALSE(page.ValuesWindow().isVisible());
    EXPECT_EQ(boxes, std::vector<std::string>{"No OBD connection"});
}

TEST_F(ObdPage, UnreadableEcuAddressesAndUserPidsAreRefusedOverTheDialogAndWriteNothingToTheModule) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_EQ(model.ObdSource(), osModule);
    ASSERT_NO_FATAL_FAILURE(RefuseUnreadableAdvancedTexts(true));
}

TEST_F(ObdPage, TypedEcuAddressesAndUserPidsStayUntilSavedAndReachTheModule) {
    SetUpCar(true);
    ASSERT_NO_FATAL_FAILURE(KeepTypedTextsUntilSave(true));
}

TEST_F(ObdPageWithoutModule, TypedEcuAddressesAndUserPidsStayUntilSavedAndReachTheController) {
    SetUpCar(false);
    ASSERT_NO_FATAL_FAILURE(KeepTypedTextsUntilSave(false));
}

// A settings file shown is not the controller the installer typed for: its values replace the typed texts,
// only to be looked at.
TEST_F(ObdPage, ASettingsFileShownReplacesTheTypedEcuAddressAndUserPids) {
    SetUpCar(true);
    bus.obdModule()->settings[199] = 1;  // the installer gives the ECU address
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    TFrmProtokolOBD dialog(nullptr);
    page.AttachProtocolDialog(dialog);
    page.ShowAdvancedObd();
    dialog.show();
    auto* address = dialog.findChild<QLineEdit*>("edtAdresECU");
    auto* pid0 = dialog.findChild<QLineEdit*>("edtUserPid0");
    ASSERT_TRUE(address->isEnabled());
    address->clear();
    gui_test::TypeText(address, "42");
    pid0->clear();
    gui_test::TypeText(pid0, "1F");
    // The file's settings in the model and the controls refreshed, then the window shows the file.
    const int file[] = {0x66, 0, 0, 0, 0, 0, 0, 0, 0x77, 0x01, 0x02, 0x03};
    for (int i = 0; i < 12; ++i) model.GetSetting(200 + i).value = file[i];
    page.ShowAdvancedObd();
    page.FileView(true);
    EXPECT_EQ(address->text(), "00000066");
    EXPECT_EQ(dialog.UserPidTexts(), (TFrmProtokolOBD::PidTexts{"77", "01", "02", "03"}));
    EXPECT_FALSE(address->isEnabled());
    EXPECT_FALSE(pid0->isEnabled());
}

TEST_F(ObdPageWithoutModule, UnreadableEcuAddressesAndUserPidsAreRefusedOverTheDialogAndWriteNothingToTheController) {
    SetUpCar(false);
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_EQ(model.ObdSource(), osController);
    ASSERT_NO_FATAL_FAILURE(RefuseUnreadableAdvancedTexts(false));
}

// The protocol dialog as the window builds it: the OBD protocol and the user ECU switch are setting controls of
// its own, refreshed from the model at every settings refresh, over the ECU address and the user PIDs.
struct ObdProtocolDialog : ObdPage {
    TFrmProtokolOBD dialog{nullptr};
    TSettingsControls controls{model, language};
    QLineEdit* address = dialog.findChild<QLineEdit*>("edtAdresECU");
    QPushButton* saveAddress = dialog.findChild<QPushButton*>("spdbtnZapiszAdresECU");
    QPushButton* savePids = dialog.findChild<QPushButton*>("btnZapisz");
    QWidget obdSettings;  // the OBD page's setting controls (the protocol among them), one container each

    ObdProtocolDialog() {
        constexpr int kObdPageGroup = 5;
        new QVBoxLayout(&obdSettings);
        controls.CreateAll([this](const TSettingControlEntry& e) -> QWidget* {
            if (e.form) return std::string_view(e.form) == "TFrmProtokolOBD" ? dialog.Container(e.container) : nullptr;
            if (e.group != kObdPageGroup) return nullptr;
            auto* container = new QWidget(&obdSettings);
            new QVBoxLayout(container);
            obdSettings.layout()->addWidget(container);
            container->setObjectName(QString::fromLatin1(e.container));
            return container;
        });
        controls.Hooks.Warn = [this](QWidget*, const std::string& text) { boxes.push_back(text); };
        page.AttachProtocolDialog(dialog);
        page.Hooks.RefreshSettingControls = [this] {
            controls.Refresh(false);
            page.ShowAdvancedObd();
        };
        model.SetEventHandler(TControllerEventHandler(this, &ObdProtocolDialog::OnDialogEvent));
        dialog.show();
    }
    void OnDialogEvent(std::int32_t code, void* data, std::int32_t length) {
        OnModelEvent(code, data, length);
        switch (code) {
        case ceSettingChanged:
        case ceSettingsRead:
        case ceObdSettingsRead:
        case ceObdSettingsRefresh:
        case ceObdModuleOnly: controls.Refresh(false); break;
        default: break;
        }
    }
    TSettingsControls::Control* Protocol() { return controls.Find(192, QStringLiteral("grdpnlProtokolObd")); }
    int ShownProtocol() {
        Vcl::Ixenctrls::TMyComboBox* list = Protocol()->ComboBox();
        return list->currentIndex() < 0 ? -1 : list->ItemValue(list->currentIndex());
    }
    // Picked in the dialog's list, as the installer picks.
    void PickProtocol(int protocol) {
        Vcl::Ixenctrls::TMyComboBox* list = Protocol()->ComboBox();
        ASSERT_GE(list->IndexOfValue(protocol), 0) << protocol;
        list->setCurrentIndex(list->IndexOfValue(protocol));
        list->OnChange(list);
    }
    QLineEdit* Field(int field) {  // 0 the ECU address, 1 to 4 the user PIDs
        return field == 0 ? address : dialog.findChild<QLineEdit*>(QStringLiteral("edtUserPid%1").arg(field - 1));
    }
    void Type(int field, const char* text) {
        Field(field)->clear();
        gui_test::TypeText(Field(field), text);
    }
    std::uint8_t* Settings(bool module) {
        return module ? bus.obdModule()->settings.data() : bus.master().memory().area(8).data();
    }
    sim::Bytes Stored(bool module, std::size_t first) {
        return sim::Bytes(Settings(module) + first, Settings(module) + first + 4);
    }
    // The writes of the source's settings the simulator received since its log was cleared: (first id, bytes).
    std::vector<std::pair<unsigned, sim::Bytes>> SettingWrites(bool module) {
        constexpr unsigned kControllerWrites = 2, kModuleContext = 6;
        constexpr std::uint8_t kAreaWrite = 0x8F, kModuleWrite = 140;  // area 8 by offset and length
        std::vector<std::pair<unsigned, sim::Bytes>> writes;
        for (const sim::LoggedRequest& r : bus.log()) {
            const sim::Request& q = r.request;
            const bool write = module ? q.target == sim::Target::ObdModule && q.context() == kModuleContext &&
                                            q.message == kModuleWrite
                                      : q.target == sim::Target::Master && q.context() == kControllerWrites &&
                                            q.message == kAreaWrite;
            if (q.format == 1 && write && q.data.size() >= 4)
                writes.emplace_back(unsigned(q.data[0] | q.data[1] << 8), sim::Bytes(q.data.begin() + 4, q.data.end()));
        }
        return writes;
    }
};

// Each PID Save asks for the module's settings again. A protocol picked in the dialog while those answers are
// on their way (one Save's or a second Save's behind it) stands in the dialog, the model and the module alike,
// however soon after the Save it is picked; and an address typed then is written in that protocol's layout.
TEST_F(ObdProtocolDialog, AProtocolPickedJustAfterAPidSaveStandsAndLaysOutTheNextAddress) {
    constexpr int kModuleSettingsRequest = 139;
    SetUpCar(true);
    bus.obdModule()->settings[199] = 1;  // the installer gives the ECU address
    ASSERT_NO_FATAL_FAILURE(ConnectAndCheck());
    ASSERT_EQ(model.ObdSource(), osModule);
    const struct {
        int from, to;
        const char* typed;
        sim::Bytes written;  // settings 200-203 in the layout of the protocol picked
    } changes[] = {
        {2, 3, "18da10f1", {0x10, 0xF1, 0xDA, 0x18}},  // 11-bit CAN to 29-bit
        {3, 4, "7e8", {0xE8, 0x07, 0, 0}},             // and back
        {1, 5, "18DA33F1", {0x33, 0xF1, 0xDA, 0x18}},
        {5, 1, "42", {0x42, 0, 0, 0}},
    };
    const sim::Bytes pidsBefore{0x11, 0x22, 0x33, 0x44}, pidsSaved{0x1F, 0x22, 0x33, 0x44};
    for (const unsigned delayMs : {0u, 100u, 300u, 600u, 1500u}) {
        for (const int saves : {1, 2}) {
            for (const auto& c : changes) {
                SCOPED_TRACE(std::to_string(saves) + " Save(s), protocol " + std::to_string(c.from) + " -> " +
                             std::to_string(c.to) + " " + std::to_string(delayMs) + " ms after");
                // The module's settings as the case starts them, read into the model and the dialog.
                std::uint8_t* settings = Settings(true);
                settings[192] = std::uint8_t(c.from);
                std::copy(pidsBefore.begin(), pidsBefore.end(), settings + 208);
                ASSERT_TRUE(model.SendObdModuleCommand(kModuleSettingsRequest));
                ASSERT_TRUE(RunUntil([&] {
                    return ShownProtocol() == c.from &&
                           dialog.UserPidTexts() == TFrmProtokolOBD::PidTexts{"11", "22", "33", "44"};
                }));
                Run(1000);

                Type(1, "1F");
                for (int i = 0; i < saves; ++i) savePids->click();
                Run(delayMs);
                ASSERT_NO_FATAL_FAILURE(PickProtocol(c.to));
                Run(2000);  // every answer asked for landed
                EXPECT_EQ(settings[192], c.to) << "the module runs it";
                EXPECT_EQ(model.GetSetting(192).value, c.to);
                EXPECT_EQ(ShownProtocol(), c.to);
                EXPECT_EQ(Stored(true, 208), pidsSaved);

                bus.clearLog();
                boxes.clear();
                Type(0, c.typed);
                saveAddress->click();
                EXPECT_EQ(boxes, std::vector<std::string>{});
                EXPECT_TRUE(RunUntil([&] { return Stored(true, 200) == c.written; }, 3000))
                    << ::testing::PrintToString(Stored(true, 200));
                EXPECT_EQ(SettingWrites(true), (std::vector<std::pair<unsigned, sim::Bytes>>{{200, c.written}}));
            }
        }
    }
}

// A new link whose only OBD source is the module: until the module's own settings came (the handling check reads
// them), the model holds none of them (the controller's answer leaves them out, the link before's may be
// anything), so the fields and both Saves are off and a click writes nothing and says nothing; once they came
// the fields show them, and a PID typed is saved beside the module's own values. Each link starts from other
// values than the one before.
TEST_F(ObdProtocolDialog, OnANewLinkTheModulesSettingsAreSavedFromOnlyOnceTheyCame) {
    SetUpCar(true);
    const sim::Bytes controllerPids{0x11, 0x22, 0x33, 0x44};
    const sim::Bytes modulePidsByLink[] = {{0x55, 0x66, 0x77, 0x88}, {0x99, 0xAA, 0xBB, 0xCC}};
    for (const sim::Bytes& pids : modulePidsByLink) {
        SCOPED_TRACE(::testing::PrintToString(pids));
        for (bool module : {false, true}) {
            std::uint8_t* settings = Settings(module);
            settings[199] = 1;  // the installer gives the ECU address
            const sim::Bytes& own = module ? pids : controllerPids;
            std::copy(own.begin(), own.end(), settings + 208);
        }
        model.Disconnect();
        Run(500);
        ASSERT_TRUE(ConnectToLive());
        EXPECT_TRUE(model.ObdSettingsAwaited());
        for (int field = 0; field <= TFrmProtokolOBD::kUserPidCount; ++field)
            EXPECT_FALSE(Field(field)->isEnabled()) << field;
        EXPECT_FALSE(savePids->isEnabled());
        EXPECT_FALSE(saveAddress->isEnabled());
        bus.clearLog();
        boxes.clear();
        savePids->click();
        Run(1000);
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
        EXPECT_EQ(SettingWrites(true), (std::vector<std::pair<unsigned, sim::Bytes>>{}));
        EXPECT_EQ(SettingWrites(false), (std::vector<std::pair<unsigned, sim::Bytes>>{}));

        page.tmrObslugaOBDTimer();
        ASSERT_TRUE(RunUntil([&] { return savePids->isEnabled() && Field(1)->isEnabled(); }));
        EXPECT_EQ(Field(1)->text().toStdString(), QString::asprintf("%02X", pids[0]).toStdString());
        Type(1, "1f");
        savePids->click();
        sim::Bytes saved = pids;
        saved[0] = 0x1F;
        ASSERT_TRUE(RunUntil([&] { return Stored(true, 208) == saved; }))
            << ::testing::PrintToString(Stored(true, 208));
        EXPECT_EQ(SettingWrites(true), (std::vector<std::pair<unsigned, sim::Bytes>>{{208, saved}}));
        EXPECT_EQ(Stored(false, 208), controllerPids);
    }
}

// The installer changes the OBD source in the administration window, after typing in the dialog over the
// source before's values. Until the new source's settings came nothing can be saved; then the dialog shows
// them (what was typed is gone with the values it was typed over), and each field typed and saved writes the
// typed value beside the new source's own values, in the new source's protocol, to the new source alone.
TEST_F(ObdProtocolDialog, AfterTheSourceChangedASaveWritesTheTypedFieldBesideTheNewSourcesOwnValues) {
    SetUpCar(false);  // the controller's OBD and the module both answer
    struct Source {
        bool module;
        int protocol;
        sim::Bytes ecu, pids;        // settings 200-203 and 208-211
        const char* shownAddress;    // as the dialog shows settings 200-203
        const char* typedAddress;    // in the form of the source's protocol
        sim::Bytes writtenAddress;
    };
    const Source controller{false, 1, {0x5A, 0, 0, 0}, {0x11, 0x22, 0x33, 0x44}, "0000005A", "42", {0x42, 0, 0, 0}};
    const Source module{true, 3, {0x10, 0xF1, 0xDA, 0x18}, {0x55, 0x66, 0x77, 0x88}, "18DA10F1", "18DA33F1",
                        {0x33, 0xF1, 0xDA, 0x18}};
    const auto pidTexts = [](const sim::Bytes& pids) {
        TFrmProtokolOBD::PidTexts texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = QString::asprintf("%02X", pids[i]).toStdString();
        return texts;
    };
    const auto shows = [&](const Source& s) {
        return address->text().toStdString() == s.shownAddress && dialog.UserPidTexts() == pidTexts(s.pids);
    };
    for (const auto& sources : {std::pair{&controller, &module}, std::pair{&module, &controller}}) {
        const Source* from = sources.first;  // not bound by [from, to]: the lambdas below capture them
        const Source* to = sources.second;
        for (int field = 0; field <= TFrmProtokolOBD::kUserPidCount; ++field) {
            SCOPED_TRACE(std::string(from->module ? "module to controller" : "controller to module") + ", field " +
                         std::to_string(field));
            for (const Source* s : {&controller, &module}) {
                std::uint8_t* settings = Settings(s->module);
                settings[192] = std::uint8_t(s->protocol);
                settings[199] = 1;  // the installer gives the ECU address
                std::copy(s->ecu.begin(), s->ecu.end(), settings + 200);
                std::copy(s->pids.begin(), s->pids.end(), settings + 208);
            }
            // Connected again, the source before chosen in the chooser, the dialog filled from its settings.
            model.Disconnect();
            Run(500);
            auto& chooser = page.Chooser();
            choice = from->module ? chooser.btnWyborModul : chooser.btnWyborSterownik;
            ASSERT_TRUE(ConnectToLive());
            Run(2000);
            page.tmrObslugaOBDTimer();
            const TObdSource before = from->module ? osModule : osController;
            ASSERT_TRUE(RunUntil([&] { return model.ObdSource() == before && shows(*from); }))
                << address->text().toStdString() << " " << ::testing::PrintToString(dialog.UserPidTexts());
            Run(1000);
            Type(field, field == 0 ? "77" : "0B");

            bus.clearLog();
            page.ChangeSource(to->module ? osModule : osController);
            EXPECT_FALSE(saveAddress->isEnabled());
            EXPECT_FALSE(savePids->isEnabled());
            saveAddress->click();
            savePids->click();
            EXPECT_TRUE(RunUntil([&] { return shows(*to) && saveAddress->isEnabled() && savePids->isEnabled(); }, 2500))
                << address->text().toStdString() << " " << ::testing::PrintToString(dialog.UserPidTexts());
            EXPECT_EQ(ShownProtocol(), to->protocol);
            EXPECT_EQ(SettingWrites(false), (std::vector<std::pair<unsigned, sim::Bytes>>{}));
            EXPECT_EQ(SettingWrites(true), (std::vector<std::pair<unsigned, sim::Bytes>>{}));

            boxes.clear();
            sim::Bytes written = field == 0 ? to->writtenAddress : to->pids;
            if (field == 0) {
                Type(0, to->typedAddress);
                saveAddress->click();
            } else {
                written[std::size_t(field - 1)] = 0x1F;
                Type(field, "1f");
                savePids->click();
            }
            EXPECT_EQ(boxes, std::vector<std::string>{});
            const unsigned first = field == 0 ? 200 : 208;
            EXPECT_TRUE(RunUntil([&] { return Stored(to->module, first) == written; }, 3000))
                << ::testing::PrintToString(Stored(to->module, first));
            EXPECT_EQ(SettingWrites(to->module), (std::vector<std::pair<unsigned, sim::Bytes>>{{first, written}}));
            EXPECT_EQ(SettingWrites(from->module), (std::vector<std::pair<unsigned, sim::Bytes>>{}));
        }
    }
}

// Both sources answer, each with OBD settings of its own: the controller ECU address 5A and user PIDs
// 11 22 33 44, the module 6B and 55 66 77 88, both on protocol 4 with the ECU address the installer gives.
struct ObdSources : ObdProtocolDialog {
    struct Own {
        const char* address;             // as the dialog shows settings 200-203
        TFrmProtokolOBD::PidTexts pids;  // as it shows 208-211
    };
    const Own controllerOwn{"0000005A", {"11", "22", "33", "44"}}, moduleOwn{"0000006B", {"55", "66", "77", "88"}};
    sim::Bytes own[2];  // each device's settings 192-239 as it holds them: the controller's [0], the module's [1]

    ObdSources() { SetUpCar(false); }
    static constexpr std::size_t kFirst = 192, kEnd = 240;  // the OBD settings
    sim::Bytes ObdBytes(bool module) { return sim::Bytes(Settings(module) + kFirst, Settings(module) + kEnd); }
    // Each device back to its own values, as it now holds them.
    void SetUpSources() {
        for (bool module : {false, true}) {
            std::uint8_t* settings = Settings(module);
            settings[192] = 4;
            settings[199] = 1;  // the installer gives the ECU address
            const sim::Bytes ecu{std::uint8_t(module ? 0x6B : 0x5A), 0, 0, 0};
            const sim::Bytes pids = module ? sim::Bytes{0x55, 0x66, 0x77, 0x88} : sim::Bytes{0x11, 0x22, 0x33, 0x44};
            std::copy(ecu.begin(), ecu.end(), settings + 200);
            std::copy(pids.begin(), pids.end(), settings + 208);
        }
        TakeOwn();
    }
    // What each device holds now is its own (a write it heard while the line was silent stays in it).
    void TakeOwn() {
        for (bool module : {false, true})
            own[module] = ObdBytes(module);
    }
    // A new link, the handling check run as the window runs it (the chooser answered with `chosen`) once live.
    void Connect(QObject* chosen) {
        model.Disconnect();
        Run(500);
        choice = chosen;
        ASSERT_TRUE(ConnectToLive());
        Run(2000);
        page.tmrObslugaOBDTimer();
    }
    QObject* ChooserButton(bool module) {
        return module ? page.Chooser().btnWyborModul : page.Chooser().btnWyborSterownik;
    }
    TSettingsControls::Control* Control(int setting, const char* container) {
        return controls.Find(setting, QString::fromLatin1(container));
    }
    // Every OBD control of the protocol dialog and of the OBD page, by name; the address and its Save only while
    // the installer gives the ECU address.
    std::vector<std::pair<std::string, QWidget*>> ObdControls() {
        std::vector<std::pair<std::string, QWidget*>> all{{"PID 1", Field(1)},
                                                          {"PID 2", Field(2)},
                                                          {"PID 3", Field(3)},
                                                          {"PID 4", Field(4)},
                                                          {"PIDs Save", savePids}};
        if (model.GetSetting(199).value != 0) {
            all.emplace_back("address", address);
            all.emplace_back("address Save", saveAddress);
        }
        all.emplace_back("dialog's protocol", Control(192, "grdpnlProtokolObd")->ComboBox());
        all.emplace_back("dialog's user ECU", Control(199, "grdpnlUserECU")->ComboBox());
        all.emplace_back("page's protocol", Control(192, "pnlObdProtokol")->ComboBox());
        return all;
    }
    std::vector<std::string> EnabledObdControls() {
        std::vector<std::string> on;
        for (const auto& [name, control] : ObdControls())
            if (control->isEnabled()) on.push_back(name);
        return on;
    }
    bool AllObdControlsOn() { return EnabledObdControls().size() == ObdControls().size(); }
    bool Shows(const Own& o) {
        return address->text().toStdString() == o.address && dialog.UserPidTexts() == o.pids && ShownProtocol() == 4;
    }
    // The source's own values shown, every OBD control on.
    void AwaitTheSourcesOwn(bool module) {
        const Own& o = module ? moduleOwn : controllerOwn;
        EXPECT_TRUE(RunUntil([&] { return Shows(o) && AllObdControlsOn(); }))
            << address->text().toStdString() << " " << ::testing::PrintToString(dialog.UserPidTexts()) << " "
            << ::testing::PrintToString(EnabledObdControls());
    }
    // PID 1 typed 1F and saved: it stands in the device beside the device's own values, and in nothing else.
    void SavePidBesideTheOwn(bool module) {
        boxes.clear();
        Type(1, "1f");
        savePids->click();
        EXPECT_EQ(boxes, std::vector<std::string>{});
        own[module][208 - kFirst] = 0x1F;
        EXPECT_TRUE(RunUntil([&] { return ObdBytes(module) == own[module]; }))
            << ::testing::PrintToString(ObdBytes(module));
    }
    // Both devices' OBD settings are their own, with what was saved.
    void ExpectTheirOwn() {
        EXPECT_EQ(ObdBytes(false), own[false]) << "the controller";
        EXPECT_EQ(ObdBytes(true), own[true]) << "the module";
    }
    // The controller falls silent and the module reports no controller: after the link's requests are lost, the
    // link is the module's alone.
    void LoseTheController() {
        bus.faults().controllersGone = true;
        ASSERT_TRUE(RunUntil([&] { return model.IsObdModuleOnly(); }, 30000));
    }
    // A PID save the silenced line takes, unconfirmed; the line back, a new link with the same devices, whose
    // chooser `chosen` answers.
    void LoseTheLinkOnASave(QObject* chosen) {
        Type(1, "2e");
        const int lost = Count(ceWritesLost);
        bus.faults().silent = true;
        savePids->click();
        const int started = Count(ceConnectStarted);
        ASSERT_TRUE(RunUntil([&] { return Count(ceConnectStarted) > started; }));
        Run(3000);
        EXPECT_EQ(Count(ceWritesLost), lost + 1) << "unconfirmed";
        TakeOwn();  // a silent device still takes what it hears
        bus.faults().silent = false;
        choice = chosen;
        ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive; }));
        Run(2000);
    }
};

// Every way to an OBD source waits for the source's own settings: right after it every OBD control of the
// protocol dialog and of the OBD page is off (what they show is another device's, or an earlier link's), until
// the source's own came; then they show them, and a PID typed is saved beside them, in that device alone.
TEST_F(ObdSources, EveryWayToASourceTurnsTheObdControlsOffUntilItsOwnSettingsCame) {
    using Step = std::function<void(ObdSources&)>;
    const auto connect = [](bool module) -> Step {
        return [module](ObdSources& f) { ASSERT_NO_FATAL_FAILURE(f.Connect(f.ChooserButton(module))); };
    };
    const auto loseTheLinkAndChoose = [](bool module) -> Step {
        return [module](ObdSources& f) {
            ASSERT_NO_FATAL_FAILURE(f.LoseTheLinkOnASave(f.ChooserButton(module)));
            f.page.tmrObslugaOBDTimer();
        };
    };
    const struct Way {
        const char* name;
        bool module;            // the source the way leads to
        Step before, to, then;  // the link before (none: a new one), the way, what brings the source's own (none:
                                // the way itself asked for them)
    } ways[] = {
        {"the chooser, the controller", false, nullptr, connect(false), nullptr},
        {"the chooser, the module", true, nullptr, connect(true), nullptr},
        {"the administration window, the controller to the module", true, connect(false),
         [](ObdSources& f) { f.page.ChangeSource(osModule); }, nullptr},
        {"the administration window, the module to the controller", false, connect(true),
         [](ObdSources& f) { f.page.ChangeSource(osController); }, nullptr},
        {"a new link, the module the only source", true, nullptr,
         [](ObdSources& f) {
             f.bus.master().identity().variant &= ~2;  // no built-in OBD
             f.model.Disconnect();
             f.Run(500);
             ASSERT_TRUE(f.ConnectToLive());
         },
         [](ObdSources& f) { f.page.tmrObslugaOBDTimer(); }},
        {"a link of the module alone after a link with both", true, connect(false),
         [](ObdSources& f) { ASSERT_NO_FATAL_FAILURE(f.LoseTheController()); }, nullptr},
        {"a lost link and back, the controller chosen", false, connect(true), loseTheLinkAndChoose(false), nullptr},
        {"a lost link and back, the module chosen", true, connect(false), loseTheLinkAndChoose(true), nullptr},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        bus.master().identity().variant |= 2;
        bus.faults().controllersGone = false;
        SetUpSources();
        if (way.before) {
            ASSERT_NO_FATAL_FAILURE(way.before(*this));
            ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(model.ObdSource() == osModule));
        }
        ASSERT_NO_FATAL_FAILURE(way.to(*this));
        EXPECT_EQ(EnabledObdControls(), std::vector<std::string>{});
        EXPECT_TRUE(model.ObdSettingsAwaited());
        if (way.then) way.then(*this);
        ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(way.module));
        ASSERT_NO_FATAL_FAILURE(SavePidBesideTheOwn(way.module));
        ExpectTheirOwn();
    }
    bus.master().identity().variant |= 2;
    bus.faults().controllersGone = false;
}

// The controller falls silent and the module reports that no controller is connected, right after a link with
// both that showed the controller's OBD settings: the link of the module alone reads the module's own at once,
// and the installer's PID typed and saved 0 to 1,000 ms later (once the field is on, as the installer can) is
// written beside them: nothing of the controller's reaches the module.
TEST_F(ObdSources, ALinkOfTheModuleAloneAfterALinkWithBothSavesBesideTheModulesOwnValues) {
    for (const unsigned delayMs : {0u, 100u, 300u, 1000u}) {
        SCOPED_TRACE(std::to_string(delayMs) + " ms into the module's link");
        bus.faults().controllersGone = false;
        SetUpSources();
        ASSERT_NO_FATAL_FAILURE(Connect(ChooserButton(false)));
        ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(false));
        bus.clearLog();
        ASSERT_NO_FATAL_FAILURE(LoseTheController());
        Run(delayMs);
        SCOPED_TRACE(Field(1)->isEnabled() ? "on" : "off, then on");
        ASSERT_TRUE(RunUntil([&] { return Field(1)->isEnabled() && savePids->isEnabled(); }));
        EXPECT_TRUE(Shows(moduleOwn)) << address->text().toStdString() << " "
                                      << ::testing::PrintToString(dialog.UserPidTexts());
        ASSERT_NO_FATAL_FAILURE(SavePidBesideTheOwn(true));
        EXPECT_EQ(SettingWrites(true), (std::vector<std::pair<unsigned, sim::Bytes>>{{208, {0x1F, 0x66, 0x77, 0x88}}}));
        ExpectTheirOwn();
    }
    bus.faults().controllersGone = false;
}

// A PID save lost with the link, the line back, each source chosen again (after either source before): the
// chosen source's own settings are awaited, then shown, and they stay its own when the controller's
// identification is answered again on the live link (a late answer of the lost link's procedures): the chosen
// source stays, its values stay, and an untouched Save writes them to it, a typed PID beside them.
TEST_F(ObdSources, AfterALostLinkTheSourceChosenAgainKeepsItsOwnSettingsThroughALateIdentification) {
    for (const bool before : {false, true}) {
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(std::string(before ? "the module" : "the controller") + " before, " +
                         (chosen ? "the module" : "the controller") + " chosen again");
            SetUpSources();
            ASSERT_NO_FATAL_FAILURE(Connect(ChooserButton(before)));
            ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(before));
            ASSERT_NO_FATAL_FAILURE(LoseTheLinkOnASave(ChooserButton(chosen)));
            page.tmrObslugaOBDTimer();
            EXPECT_EQ(EnabledObdControls(), std::vector<std::string>{});
            ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(chosen));

            ASSERT_TRUE(model.SendIdentify(0, true, 250, 0));
            Run(5000);
            const TObdSource source = chosen ? osModule : osController;
            EXPECT_EQ(model.ObdSource(), source);
            EXPECT_FALSE(model.ObdSettingsAwaited());
            EXPECT_TRUE(Shows(chosen ? moduleOwn : controllerOwn))
                << address->text().toStdString() << " " << ::testing::PrintToString(dialog.UserPidTexts());
            EXPECT_TRUE(AllObdControlsOn()) << ::testing::PrintToString(EnabledObdControls());

            bus.clearLog();
            saveAddress->click();
            savePids->click();
            const sim::Bytes ownAddress(own[chosen].begin() + (200 - kFirst), own[chosen].begin() + (204 - kFirst));
            const sim::Bytes ownPids(own[chosen].begin() + (208 - kFirst), own[chosen].begin() + (212 - kFirst));
            EXPECT_TRUE(RunUntil([&] { return SettingWrites(chosen).size() == 2; }));
            EXPECT_EQ(SettingWrites(chosen),
                      (std::vector<std::pair<unsigned, sim::Bytes>>{{200, ownAddress}, {208, ownPids}}));
            EXPECT_EQ(SettingWrites(!chosen), (std::vector<std::pair<unsigned, sim::Bytes>>{}));
            ASSERT_NO_FATAL_FAILURE(SavePidBesideTheOwn(chosen));
            ExpectTheirOwn();
        }
    }
}

// The installer switches the OBD source in the administration window to the other one and back, then within
// 200 ms changes the OBD protocol or the user ECU switch in the protocol dialog. Right after the switch the
// source's own settings are awaited and the controls are off; a change that reaches one anyway is refused where
// he sees it (the control shows the setting again, a message says why) and written nowhere. Once on, the
// change is written to the source. Both devices end with their own settings and what was written.
TEST_F(ObdSources, AProtocolOrUserEcuChangeRightAfterASwitchIsWrittenOrRefusedVisibly) {
    const std::string refused =
        "The change has not been saved: the OBD source's own settings are still being read. Make it again once its "
        "controls are enabled.";
    const struct Change {
        const char* name;
        int setting;
        const char* container;
        int value;
    } changes[] = {{"protocol 6", 192, "grdpnlProtokolObd", 6}, {"user ECU off", 199, "grdpnlUserECU", 0}};
    for (const bool module : {false, true}) {
        for (const Change& change : changes) {
            for (const unsigned delayMs : {0u, 50u, 100u, 200u}) {
                SCOPED_TRACE(std::string(module ? "to the module, " : "to the controller, ") + change.name + ", " +
                             std::to_string(delayMs) + " ms after");
                SetUpSources();
                ASSERT_NO_FATAL_FAILURE(Connect(ChooserButton(module)));
                ASSERT_NO_FATAL_FAILURE(AwaitTheSourcesOwn(module));
                page.ChangeSource(module ? osController : osModule);
                Run(50);
                page.ChangeSource(module ? osModule : osController);
                if (delayMs == 0) {
                    EXPECT_EQ(EnabledObdControls(), std::vector<std::string>{});
                }
                Run(delayMs);
                TSettingsControls::Control* control = Control(change.setting, change.container);
                boxes.clear();
                const bool on = control->ComboBox()->isEnabled();
                SCOPED_TRACE(on ? "on" : "off");
                // Picked in the list as the installer picks; a list that is off is reached only by a change that
                // came before it was turned off.
                Vcl::Ixenctrls::TMyComboBox* list = control->ComboBox();
                list->setCurrentIndex(list->IndexOfValue(change.value));
                list->OnChange(list);
                if (on) {
                    EXPECT_EQ(boxes, std::vector<std::string>{});
                    own[module][std::size_t(change.setting) - kFirst] = std::uint8_t(change.value);
                } else {
                    EXPECT_EQ(boxes, std::vector<std::string>{refused});
                    EXPECT_EQ(list->ItemValue(list->currentIndex()), own[module][std::size_t(change.setting) - kFirst]);
                }
                EXPECT_TRUE(RunUntil([&] { return AllObdControlsOn(); }))
                    << ::testing::PrintToString(EnabledObdControls());
                Run(2000);  // a write on its way has landed
                EXPECT_EQ(model.GetSetting(change.setting).value, own[module][std::size_t(change.setting) - kFirst]);
                ExpectTheirOwn();
            }
        }
    }
}

}  // namespace
