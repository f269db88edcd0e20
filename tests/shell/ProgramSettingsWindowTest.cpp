// The program settings dialog from the main window: the Program menu fills it
// from the window's options, stores only what changed when it closes, restores
// the factory settings as the window keeps them, and erases every option
// before the program closes.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <functional>
#include <set>
#include <span>

#include "dialogs/FrmUstawieniaProgramu.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/TemporaryHome.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

namespace fs = std::filesystem;

struct ProgramSettingsWindow : gui_test::TemporaryHome {
    ProgramSettingsWindow() : TemporaryHome("program-settings") {
        ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r);
            return r.buttons == ui::MessageButtons::YesNo ? answer : int(ui::idOk);
        });
    }
    std::vector<ui::MessageRequest> boxes;
    int answer = ui::idYes;

    // The Program menu's item, with `inside` run while the dialog shows; the dialog then closes.
    void RunDialog(TFrmGui& window, const std::function<void(TFrmUstawieniaProgramu&)>& inside) {
        TFrmUstawieniaProgramu& dialog = *gui_test::Find<TFrmUstawieniaProgramu>(window, "TFrmUstawieniaProgramu");
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(dialog.isVisible());
            inside(dialog);
            ran = true;
            dialog.close();
        });
        gui_test::Find<QAction>(window, "menuUstawieniaProgramu")->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dialog.isVisible());
    }
    // The names of the values in the options file.
    std::set<std::string> StoredNames() const {
        std::set<std::string> names;
        std::ifstream in(root / "config" / "options.ini");
        for (std::string line; std::getline(in, line);)
            if (const auto eq = line.find('='); eq != std::string::npos && !line.starts_with('['))
                names.insert(line.substr(0, eq));
        return names;
    }
};

TEST_F(ProgramSettingsWindow, OpeningAndClosingWithoutChangesWritesOnlyThePlacementFlags) {
    auto window = Start();
    TOpcjeProgramuRejestr& o = TFrmGuiProbe(*window).Opcje();
    const char* others[] = {"2", "3", "4", "6", "18", "19", "33", "47", "1005"};
    for (const char* name : others) o.DeleteValue(name);
    RunDialog(*window, [](TFrmUstawieniaProgramu& d) {
        // Filled from the window's members and the store.
        EXPECT_FALSE(d.chbxPolozenieOkna->isChecked());
        EXPECT_TRUE(d.chbxKomunikatZamkniecia->isChecked());
        EXPECT_TRUE(d.chbxInformacjaSterownikiFtdi->isChecked());
        EXPECT_TRUE(d.chbxInformujPrzyKazdymPolaczeniu->isEnabled());
        EXPECT_TRUE(d.CheckBox9->isChecked());
        EXPECT_FALSE(d.chbxDzwiekBledow->isVisible());
        EXPECT_EQ(d.windowTitle(), "Program settings");
    });
    const auto stored = Stored();
    EXPECT_EQ(stored.ReadInteger("2"), 0);
    EXPECT_EQ(stored.ReadInteger("3"), 0);
    for (const char* name : std::span(others).subspan(2)) EXPECT_FALSE(stored.Exists(name)) << name;
}

TEST_F(ProgramSettingsWindow, EachChangedBoxIsStoredInItsMemberAndOption) {
    auto window = Start();
    TFrmGuiProbe(*window).Opcje().WriteBool("19", true);
    window->InformujPrzyKazdymPolaczeniu = true;
    RunDialog(*window, [](TFrmUstawieniaProgramu& d) {
        EXPECT_TRUE(d.chbxInformujPrzyKazdymPolaczeniu->isChecked());
        d.chbxInformacjaSterownikiFtdi->click();  // off: the notice at each connection goes with it
        d.chbxPolozenieOkna->click();
        d.chbxKomunikatZamkniecia->click();
        d.chbxMapClearAsk->click();
        d.CheckBox9->click();
        d.cbxUruchom1Program->click();
    });
    const auto stored = Stored();
    const std::pair<const char*, int> expected[] = {{"3", 1}, {"2", 0}, {"4", 0},    {"47", 1},
                                                    {"18", 0}, {"19", 0}, {"1005", 0}, {"33", 1}};
    for (const auto& [name, value] : expected) EXPECT_EQ(stored.ReadInteger(name), value) << name;
    EXPECT_TRUE(TFrmGuiProbe(*window).Opcje().RememberPosition());
    EXPECT_FALSE(window->PotwierdzZamkniecie);
    EXPECT_TRUE(window->KasujMapyBezPytania);
    EXPECT_FALSE(window->InformacjaSterownikiFtdi);
    EXPECT_FALSE(window->InformujPrzyKazdymPolaczeniu);
    EXPECT_FALSE(window->AutoryzacjaBluetooth);
    EXPECT_TRUE(window->WieleKopiiProgramu);
}

TEST_F(ProgramSettingsWindow, FactorySettingsKeepTheCloseQuestionAndStoreTheOtherDefaults) {
    auto window = Start();
    TOpcjeProgramuRejestr& o = TFrmGuiProbe(*window).Opcje();
    // An earlier run: no close question, error sounds, no FTDI notice, no Bluetooth, own folders and page keys.
    RunDialog(*window, [](TFrmUstawieniaProgramu& d) {
        d.chbxKomunikatZamkniecia->click();
        d.chbxDzwiekBledow->click();
        d.chbxInformacjaSterownikiFtdi->click();
        d.CheckBox9->click();
        d.chbxRozmiarOkna->click();
    });
    ASSERT_EQ(Stored().ReadInteger("6"), 1);
    window->UstawieniaSystemowe.FolderUstawien = (root / "own").string();
    o.WriteInteger("H_KEY_1", 'V');
    o.WriteInteger("H_KEY_0", 0);

    // No: nothing changes.
    answer = ui::idNo;
    RunDialog(*window, [&](TFrmUstawieniaProgramu& d) {
        d.btnUstawieniaFabryczne->click();
        EXPECT_FALSE(d.CheckBox9->isChecked());
    });
    EXPECT_TRUE(o.ValueExists("H_KEY_1"));

    answer = ui::idYes;
    boxes.clear();
    const std::string data = window->UstawieniaSystemowe.FolderDanych;
    RunDialog(*window, [&](TFrmUstawieniaProgramu& d) {
        d.KlawiszeSkrotow = {{1, 'V'}};
        d.btnUstawieniaFabryczne->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Are you sure you want to restore default settings ??");
        EXPECT_EQ(boxes[0].owner, &d);
        EXPECT_EQ(boxes[0].icon, ui::MessageIcon::Warning);
        EXPECT_FALSE(d.chbxKomunikatZamkniecia->isChecked());  // shows the member as it was
        EXPECT_FALSE(d.chbxRozmiarOkna->isChecked());
        EXPECT_TRUE(d.chbxInformacjaSterownikiFtdi->isChecked());
        EXPECT_TRUE(d.CheckBox9->isChecked());
        EXPECT_EQ(d.edtSciezkaUstawienia->text().toStdString(), data);
        EXPECT_TRUE(d.KlawiszeSkrotow.empty());
        EXPECT_EQ(gui_test::Find<QLineEdit>(d, "edtzInfoAuta")->text(), "");
    });
    const auto stored = Stored();
    // The close question stays off; the other defaults are stored, as the installer was told.
    EXPECT_EQ(stored.ReadInteger("4"), 0);
    EXPECT_FALSE(window->PotwierdzZamkniecie);
    EXPECT_TRUE(window->InformacjaSterownikiFtdi);
    EXPECT_TRUE(window->AutoryzacjaBluetooth);
    const std::pair<const char*, int> defaults[] = {{"6", 0}, {"18", 1}, {"19", 0}, {"1005", 1}};
    for (const auto& [name, value] : defaults) EXPECT_EQ(stored.ReadInteger(name), value) << name;
    EXPECT_EQ(stored.ReadInteger("2"), 0);
    // The folders are the data folder again, stored and handed to the model.
    EXPECT_EQ(window->UstawieniaSystemowe.FolderUstawien, data);
    EXPECT_EQ(stored.ReadText("12"), data);
    EXPECT_EQ(stored.ReadText("13"), data);
    // No page keys: the close stored the emptied map and read the keys back as none.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(stored.ReadInteger("H_KEY_" + std::to_string(n)), 0) << n;
    EXPECT_EQ(window->KlawiszeZakladek, (std::array<std::int32_t, 6>{}));

    // The next start has them.
    window.reset();
    window = Start();
    EXPECT_FALSE(window->PotwierdzZamkniecie);
    EXPECT_FALSE(window->DzwiekBledow);
    EXPECT_TRUE(window->InformacjaSterownikiFtdi);
    EXPECT_FALSE(window->InformujPrzyKazdymPolaczeniu);
    EXPECT_TRUE(window->AutoryzacjaBluetooth);
}

// The window's page keys are gone at once, not only when the dialog closes; the administration
// window's AFR switch is unticked as the installer would, which turns the AFR display off.
TEST_F(ProgramSettingsWindow, FactorySettingsClearThePageKeysAtOnceAndTurnTheAfrSwitchOff) {
    auto window = Start();
    TFrmGuiProbe(*window).Opcje().WriteInteger("H_KEY_1", 'V');
    window->LoadHotKeys();
    ASSERT_NE(window->KlawiszeZakladek, (std::array<std::int32_t, 6>{}));
    window->menuAdministracjaClick();
    auto* afr = gui_test::Find<QCheckBox>(*window, "chbxObslugaAFR");
    ASSERT_TRUE(afr);
    afr->click();
    ASSERT_TRUE(window->AfrWlaczone);

    answer = ui::idYes;
    window->RestoreDefaultOptions();
    EXPECT_EQ(window->KlawiszeZakladek, (std::array<std::int32_t, 6>{}));
    EXPECT_FALSE(afr->isChecked());
    EXPECT_FALSE(window->AfrWlaczone);
}

TEST_F(ProgramSettingsWindow, ErasingAllSettingsEmptiesTheKeyAndClosesAfterTheCloseQuestion) {
    auto window = Start();
    TFrmGuiProbe(*window).Opcje().SetRememberSize(true);
    const unsigned alias = window->AddPortPath("/dev/null");  // the PC's port names are kept
    ASSERT_GT(alias, 0u);
    boxes.clear();  // the start's notice

    answer = ui::idNo;
    gui_test::Find<QAction>(*window, "Skasujustawienia1")->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Do you want to erase all settings of the application ??", 0), 0u);
    EXPECT_TRUE(Stored().Exists("1005"));
    EXPECT_TRUE(window->isVisible());

    answer = ui::idYes;
    boxes.clear();
    gui_test::Find<QAction>(*window, "Skasujustawienia1")->trigger();
    // The erase question, then the close question of option "4" (on in memory).
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, window->ModulJezyka->GetText("11", "028"));
    EXPECT_FALSE(window->isVisible());
    window.reset();
    std::set<std::string> left = StoredNames();
    std::erase_if(left, [](const std::string& name) { return name.starts_with(kComPortNamesPrefix); });
    EXPECT_EQ(left, (std::set<std::string>{"10", "9"}));  // the size only: it alone is remembered
}

TEST_F(ProgramSettingsWindow, TheBusyLocksTakeTheMenusThatChangeTheControllerOrTheProgram) {
    auto window = Start();
    enum class Lock { None, Connecting, FirmwareUpdate };
    const struct {
        const char* menu;
        bool connecting, firmwareUpdate;  // enabled under each lock
    } menus[] = {
        {"menuTrybPracy", false, false}, {"menuProgram", false, false}, {"menuWskazniki", false, false},
        {"menuSterownik", false, false}, {"menuJezyk", true, true},     {"menuPomoc", true, true},
        {"menuPolaczenie", true, true},
    };
    for (Lock lock : {Lock::None, Lock::Connecting, Lock::FirmwareUpdate, Lock::None}) {
        window->SetConnectingLock(false);
        window->SetFirmwareUpdateLock(false);
        if (lock == Lock::Connecting) window->SetConnectingLock(true);
        if (lock == Lock::FirmwareUpdate) window->SetFirmwareUpdateLock(true);
        for (const auto& m : menus) {
            auto* menu = gui_test::Find<QMenu>(*window, m.menu);
            ASSERT_NE(menu, nullptr) << m.menu;
            const bool expected = lock == Lock::None ? true : lock == Lock::Connecting ? m.connecting : m.firmwareUpdate;
            EXPECT_EQ(menu->isEnabled(), expected) << m.menu << " under lock " << int(lock);
        }
    }
}

}  // namespace
