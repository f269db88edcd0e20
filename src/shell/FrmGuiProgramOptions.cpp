// The program options loaded once at start into the window's members, and the
// save folders handed to the model. Each read writes its default when the value
// is missing, so after a first run the options file holds every option read
// here. The pages, made before this runs, read and apply their own options as
// they are built: the service-interval speed "11" (vehicle page), the map
// chart's colours "20"-"23" and "41" (maps page), the oscilloscope's layout
// "25" and zero line "26" (oscilloscope page), the installer's "30"-"32"
// (vehicle page, which hands them to the window's members as they change).
#include "model/ArchiveFiles.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/LanguageMenu.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

// The settings and oscilloscope files' password, when the workshop sets its own.
constexpr const char* kArchivePasswordOption = "ArchivePassword";

}  // namespace

void TFrmGui::LoadProgramOptions() {
    TOpcjeProgramuRejestr& o = Opcje();
    TUstawieniaSystemowe& s = UstawieniaSystemowe;
    s.Jezyk = o.ReadIntegerDef(kLanguageOption, s.Jezyk);
    s.FolderUstawien = o.ReadStringDef("12", s.FolderDanych);
    s.FolderOscyloskopu = o.ReadStringDef("13", s.FolderDanych);
    s.FolderInne = o.ReadStringDef("14", s.FolderDanych);

    TParametryPolaczenia& c = ParametryPolaczenia;
    c.Rodzaj = o.ReadIntegerDef("1000", c.Rodzaj);
    c.Zmieniony = false;
    c.Numer = o.ReadIntegerDef("1001", c.Numer);
    c.Nazwa = o.ReadStringDef("1002", c.Nazwa);
    c.Opis1 = o.ReadStringDef("1003", c.Opis1);
    c.Opis2 = o.ReadStringDef("1004", c.Opis2);

    InformacjaSterownikiFtdi = o.ReadBoolDef("18", true);
    InformujPrzyKazdymPolaczeniu = o.ReadBoolDef("19", false);
    AutoryzacjaBluetooth = o.ReadBoolDef("1005", true);
    PotwierdzZamkniecie = o.ReadBoolDef("4", true);
    KasujMapyBezPytania = o.ReadBoolDef("47", false);
    o.ReadBoolDef("5", true);  // kept in the options; nothing uses it
    DzwiekBledow = o.ReadBoolDef("6", false);
    WieleKopiiProgramu = o.ReadBoolDef("33", false);

    TrybPaneluCzasowWtrysku = o.ReadIntegerDef("40", TrybPaneluCzasowWtrysku);
    applyInjectionPanelMode();  // adjusts the panel's height

    TrybPracy = o.ReadIntegerDef("1", TrybPracy);
    SetWorkMode(TrybPracy, false);
    btMenuB02Click();  // the start view

    PokazOdczytySond = o.ReadBoolDef("27", true);
    ImieNazwisko = o.ReadStringDef("30", ImieNazwisko);
    Email = o.ReadStringDef("31", Email);
    Telefon = o.ReadStringDef("32", Telefon);

    ApplySavePaths();
    // Read without a default: the program never writes a secret into the options
    // file, and without the option the model keeps the built-in password.
    if (o.ValueExists(kArchivePasswordOption)) {
        const std::string password = o.ReadStringDef(kArchivePasswordOption, "");
        if (!password.empty()) Sterownik->SetArchivePassword(password);
    }
    LayoutReadingsPanel();
}

void TFrmGui::ApplySavePaths() {
    Sterownik->SetInitialFolders(TSciezkiZapisu{UstawieniaSystemowe.FolderUstawien, UstawieniaSystemowe.FolderOscyloskopu});
    // The handler's reaction to a saved file takes the folders back from the model and stores them.
    OnControllerEvent(ceArchiveSaved, nullptr, 0);
}
