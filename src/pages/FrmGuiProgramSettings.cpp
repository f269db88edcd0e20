// The program settings dialog, the main window's side: the Program menu's
// items, filling the dialog from the window's option members, storing what
// the installer changed, the factory settings and erasing every option; and
// the menu's closing items at its end (every auxiliary window, the program).
// The dialog (src/dialogs/FrmUstawieniaProgramu.h) holds the widgets and the
// page keys' editors.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/FrmUstawieniaProgramu.h"
#include "pages/WindowPages.h"
#include "shell/ComponentTagKey.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

// The Program menu ([5]81) and its items: the dialog's own caption ([4]2) and "Erase all settings" ([5]82).
constexpr std::int32_t kProgramMenuTag = 81;
constexpr std::int32_t kProgramSettingsTag = -static_cast<std::int32_t>(4 * kTagSectionFactor + 2);
constexpr std::int32_t kEraseSettingsTag = 82;
// The closing items: [5]96 "Close all open windows" (every window beside the main one) and [5]97 "Exit"
// (the program).
constexpr std::int32_t kCloseAllWindowsTag = 96;
constexpr std::int32_t kCloseProgramTag = 97;

// Writes a check box into its member and option when they differ; an unchanged box writes nothing.
void storeWhenChanged(TOpcjeProgramuRejestr& options, const QCheckBox& box, bool& member, const char* name) {
    if (box.isChecked() == member) return;
    member = box.isChecked();
    options.WriteBool(name, member);
}

}  // namespace

void TFrmGui::createProgramSettings() {
    auto& dialog = pages_->programSettings;
    dialog = std::make_unique<TFrmUstawieniaProgramu>(this);
    TProgramSettingsHooks& h = dialog->Hooks;
    h.FactorySettings = [this] { RestoreDefaultOptions(); };
    h.Warn = [](QWidget& owner, const std::string& text) {
        ui::ShowMessageBox(&owner, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };

    menuProgram = menuBar()->addMenu(QStringLiteral("Program"));
    menuProgram->setObjectName(QStringLiteral("menuProgram"));
    ui::SetTag(menuProgram->menuAction(), kProgramMenuTag);
    menuUstawieniaProgramu = menuProgram->addAction(QStringLiteral("Program settings"));
    menuUstawieniaProgramu->setObjectName(QStringLiteral("menuUstawieniaProgramu"));
    ui::SetTag(menuUstawieniaProgramu, kProgramSettingsTag);
    connect(menuUstawieniaProgramu, &QAction::triggered, this, [this] { menuUstawieniaProgramuClick(); });
    Skasujustawienia1 = menuProgram->addAction(QStringLiteral("Erase all settings"));
    Skasujustawienia1->setObjectName(QStringLiteral("Skasujustawienia1"));
    ui::SetTag(Skasujustawienia1, kEraseSettingsTag);
    connect(Skasujustawienia1, &QAction::triggered, this, [this] { Skasujustawienia1Click(); });
}

void TFrmGui::createProgramCloseItems() {
    const auto add = [this](const char* name, std::int32_t tag) {
        QAction* item = menuProgram->addAction(QString::fromStdString(ModulJezyka->MenuItemText(tag)));
        item->setObjectName(QString::fromLatin1(name));
        ui::SetTag(item, tag);
        return item;
    };
    menuProgram->addSeparator();
    Zamknijwszystkieotwarteokna1 = add("Zamknijwszystkieotwarteokna1", kCloseAllWindowsTag);
    connect(Zamknijwszystkieotwarteokna1, &QAction::triggered, this, [this] { Zamknijwszystkieotwarteokna1Click(); });
    menuProgram->addSeparator();
    menuZakoncz = add("menuZakoncz", kCloseProgramTag);
    connect(menuZakoncz, &QAction::triggered, this, [this] { menuZakonczClick(); });
}

void TFrmGui::Zamknijwszystkieotwarteokna1Click() { CloseAllWindows(); }

void TFrmGui::menuZakonczClick() { CloseQuietly(); }

void TFrmGui::CloseQuietly() {
    // The OBD source chooser first; while it waits for a choice it refuses, as it refuses any close.
    pages_->obd->Chooser().close();
    close();  // the close question of option "4" still applies
}

TFrmUstawieniaProgramu& TFrmGui::ProgramSettingsDialog() { return *pages_->programSettings; }

void TFrmGui::menuUstawieniaProgramuClick() {
    TFrmUstawieniaProgramu& d = ProgramSettingsDialog();
    TOpcjeProgramuRejestr& o = Opcje();
    ModulJezyka->TranslateForm(&d);
    d.chbxPolozenieOkna->setChecked(o.RememberPosition());
    d.chbxRozmiarOkna->setChecked(o.RememberSize());
    d.chbxKomunikatZamkniecia->setChecked(PotwierdzZamkniecie);
    d.chbxMapClearAsk->setChecked(KasujMapyBezPytania);
    d.chbxDzwiekBledow->setChecked(DzwiekBledow);
    d.cbxUruchom1Program->setChecked(WieleKopiiProgramu);
    d.chbxInformacjaSterownikiFtdi->setChecked(InformacjaSterownikiFtdi);
    d.chbxInformujPrzyKazdymPolaczeniu->setChecked(InformujPrzyKazdymPolaczeniu);
    d.CheckBox9->setChecked(AutoryzacjaBluetooth);
    d.edtSciezkaUstawienia->setText(QString::fromStdString(UstawieniaSystemowe.FolderUstawien));
    d.edtSciezkaOscyloskop->setText(QString::fromStdString(UstawieniaSystemowe.FolderOscyloskopu));
    d.edtSciezkaInne->setText(QString::fromStdString(UstawieniaSystemowe.FolderInne));
    d.chbxInformacjaSterownikiFtdiClick();

    d.exec();

    o.SetRememberPosition(d.chbxPolozenieOkna->isChecked());
    o.SetRememberSize(d.chbxRozmiarOkna->isChecked());
    storeWhenChanged(o, *d.chbxKomunikatZamkniecia, PotwierdzZamkniecie, "4");
    storeWhenChanged(o, *d.chbxMapClearAsk, KasujMapyBezPytania, "47");
    storeWhenChanged(o, *d.chbxDzwiekBledow, DzwiekBledow, "6");
    storeWhenChanged(o, *d.chbxInformacjaSterownikiFtdi, InformacjaSterownikiFtdi, "18");
    storeWhenChanged(o, *d.chbxInformujPrzyKazdymPolaczeniu, InformujPrzyKazdymPolaczeniu, "19");
    storeWhenChanged(o, *d.CheckBox9, AutoryzacjaBluetooth, "1005");
    storeWhenChanged(o, *d.cbxUruchom1Program, WieleKopiiProgramu, "33");
}

void TFrmGui::RestoreDefaultOptions() {
    TFrmUstawieniaProgramu& d = ProgramSettingsDialog();
    if (ui::ShowMessageBox(&d, ModulJezyka->GetText("11", "039"), ui::MessageIcon::Warning,
                           ui::MessageButtons::YesNo) != ui::idYes)
        return;
    // The close-question and map boxes show the current members, so closing the dialog keeps
    // options "4" and "47" as they were; the others show the defaults.
    d.chbxMapClearAsk->setChecked(KasujMapyBezPytania);
    d.chbxKomunikatZamkniecia->setChecked(PotwierdzZamkniecie);
    d.chbxRozmiarOkna->setChecked(false);
    d.chbxPolozenieOkna->setChecked(false);
    d.chbxDzwiekBledow->setChecked(false);
    d.chbxInformacjaSterownikiFtdi->setChecked(true);
    d.chbxInformujPrzyKazdymPolaczeniu->setChecked(false);
    d.CheckBox9->setChecked(true);

    TUstawieniaSystemowe& s = UstawieniaSystemowe;
    s.FolderUstawien = s.FolderOscyloskopu = s.FolderInne = s.FolderDanych;
    const QString dataFolder = QString::fromStdString(s.FolderDanych);
    d.edtSciezkaUstawienia->setText(dataFolder);
    d.edtSciezkaOscyloskop->setText(dataFolder);
    d.edtSciezkaInne->setText(dataFolder);

    // No page keys: the map emptied, the stored keys deleted, the window's keys none, the editors cleared.
    d.KlawiszeSkrotow.clear();
    for (int number = 0; number < kHotKeyNumbers; ++number) Opcje().DeleteValue(HotKeyOptionName(number));
    KlawiszeZakladek = {};
    pages_->keys->KlawiszeZakladek = KlawiszeZakladek;
    d.ShowHotKeys();

    // The close and map questions come back from their boxes when the dialog closes; the other
    // defaults are stored at once, so they last to the next start as the installer was told.
    PotwierdzZamkniecie = true;
    KasujMapyBezPytania = false;
    DzwiekBledow = false;
    InformacjaSterownikiFtdi = true;
    InformujPrzyKazdymPolaczeniu = false;
    AutoryzacjaBluetooth = true;
    TOpcjeProgramuRejestr& o = Opcje();
    o.WriteBool("6", DzwiekBledow);
    o.WriteBool("18", InformacjaSterownikiFtdi);
    o.WriteBool("19", InformujPrzyKazdymPolaczeniu);
    o.WriteBool("1005", AutoryzacjaBluetooth);

    // The administration window's AFR box unticked as the class library unticks it: through its click,
    // so the AFR display goes off with it.
    if (TFrmAdministracja* admin = AdministrationWindow(); admin && admin->UncheckAfrSwitch()) {
        AfrWlaczone = false;
        ApplyAfrSettings();
    }

    ApplySavePaths();
}

void TFrmGui::Skasujustawienia1Click() {
    if (ui::ShowMessageBox(this, ModulJezyka->GetText("11", "038"), ui::MessageIcon::Warning,
                           ui::MessageButtons::YesNo) != ui::idYes)
        return;
    CloseAuxiliaryWindows();
    Opcje().ResetAll();
    close();  // the close question of option "4" still applies
}
