// The program options loaded once at start into the window's members, and the
// save folders handed to the model. Each read writes its default when the value
// is missing, so after a first run the options file holds every option read
// here. Options whose page is not part of the window yet are read all the same
// (their defaults are written); only the page's own step is left to the page.
#include "controls/Wykres3D.h"
#include "model/ArchiveFiles.h"
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/LanguageMenu.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

// The service-interval distance spinner's design position.
constexpr int kServiceDistanceDefault = 50;
// Oscilloscope trace layout (1 automatic) and zero line (1 on).
constexpr int kScopeLayoutDefault = 1;
constexpr int kScopeZeroLineDefault = 1;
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

    // The service-interval spinner, the map chart's colours and the oscilloscope's
    // layout buttons belong to pages not part of the window yet: their options are
    // read (so the first run stores their defaults) and the pages apply them.
    o.ReadIntegerDef("11", kServiceDistanceDefault);
    o.ReadIntegerDef("20", std::int32_t(TWykres3D::kDefaultColorA));
    o.ReadIntegerDef("21", std::int32_t(TWykres3D::kDefaultColorB));
    o.ReadIntegerDef("22", std::int32_t(TWykres3D::kDefaultColorC));
    o.ReadIntegerDef("23", std::int32_t(TWykres3D::kDefaultGridColor));
    o.ReadIntegerDef("41", std::int32_t(TWykres3D::kDefaultRpmCorrectionMarkColor));
    o.ReadIntegerDef("25", kScopeLayoutDefault);
    o.ReadIntegerDef("26", kScopeZeroLineDefault);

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
