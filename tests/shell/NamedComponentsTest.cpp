// Every window as the installer meets it, one table per window: the components
// that carry a name and a text of their own, each found by its name, with its
// Tag (the key of its text in the language files) and the English text it
// shows. A component that goes missing, loses its Tag or shows another text
// fails its row.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "gui_common/WindowOpeners.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

// A component whose text is not read by its Tag (a state or a run-time text): its Tag is not checked.
constexpr std::intptr_t kAnyTag = std::numeric_limits<std::intptr_t>::min();

// One row of a window table. Its Tag is checked unless it is kAnyTag. Its text is compared with
// both sides trimmed, so the trailing blank in "Program functions shortcut keys " does not matter.
struct Component {
    // Object name searched among the window's descendants, or the window's own name to check its
    // title.
    const char* name;
    // std::intptr_t holds the negative tags such as -600603500 as well as the kAnyTag marker,
    // which is the type's minimum and so distinct from every tag listed.
    std::intptr_t tag;
    // The English text, given as UTF-8 and converted with QString::fromUtf8 before comparing.
    const char* text;
};

using gui_test::AsItIs;
using gui_test::DetailOf;
using gui_test::Modal;
using gui_test::Opener;
using gui_test::ShownOverAFile;
using gui_test::SubWindow;
using gui_test::Through;

// One window of the run. The opener brings it up and calls the check while it is shown, so a modal
// window is checked before its loop ends.
struct WindowTable {
    // Matched against the main window's own objectName first (1038). Otherwise it is looked up
    // with findChild below the main window.
    const char* window;  // its object name; the main window is "FrmGui"
    // Called with the main window and the check to run once the window is up.
    Opener open;
    // The rows checked, in order, against the window found.
    std::vector<Component> components;
};

// The tab widget whose page this widget is, or null.
const QTabWidget* TabsHolding(const QWidget& widget) {
    // A QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is that stack
    // and the stack's parent is the tab widget.
    const QWidget* stack = widget.parentWidget();
    // A widget whose parent is no stack is not a tab page.
    if (!qobject_cast<const QStackedWidget*>(stack)) return nullptr;
    // A stack that does not sit inside a tab widget also yields null through qobject_cast.
    return qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// The text a component shows, as its kind shows it: a window's title, a tab's
// text, a group box's title, an action's text, a label's, button's or edit's text.
QString ShownText(const QObject& component) {
    // QAction is not a QWidget, so actions are handled before the widget cast.
    if (auto* action = qobject_cast<const QAction*>(&component)) return action->text();
    auto* widget = qobject_cast<const QWidget*>(&component);
    // Any other QObject shows no text and reads as an empty string.
    if (!widget) return {};
    // A window is read by its title before any other branch, so a dialog is checked on its caption
    // and not on a text property it may have.
    if (widget->isWindow()) return widget->windowTitle();
    // indexOf takes a non-const QWidget*, hence the const_cast. The sheet is checked on the text
    // of its tab, not on anything the page itself holds.
    if (const QTabWidget* tabs = TabsHolding(*widget)) return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    // Text edits have no text property. toPlainText yields their words without formatting, as the
    // rchedtKomunikat rows need.
    if (auto* edit = qobject_cast<const QTextEdit*>(widget)) return edit->toPlainText();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->toPlainText();
    // Labels, buttons, check boxes and panels expose a "text" property. A widget without one gives
    // an invalid QVariant, which converts to an empty string.
    return widget->property("text").toString();
}

// One row: the component exists in its window, carries its Tag and shows its text. A menu is
// checked on its menu action, which carries the menu's Tag and caption.
void ExpectComponent(const QObject& window, const Component& row) {
    // Failures are labelled with the row's name, nested inside the window's trace.
    SCOPED_TRACE(row.name);
    const QString name = QString::fromLatin1(row.name);
    // A row that names the window itself checks the window's title. Otherwise findChild searches
    // all descendants, so names repeated in other windows, such as "Panel3", are kept apart by
    // rooting the search in each window.
    const QObject* found = window.objectName() == name ? &window : window.findChild<QObject*>(name);
    // An ASSERT in a void function returns only from this row, so the remaining rows of the window
    // still run.
    ASSERT_NE(found, nullptr) << "no component of this name";
    // Both the Tag check and ShownText then read the QAction, which takes the QAction branch of
    // ShownText.
    if (auto* menu = qobject_cast<const QMenu*>(found)) found = menu->menuAction();
    // kAnyTag rows skip only the Tag. Their text is still compared.
    if (row.tag != kAnyTag) {
        EXPECT_EQ(ui::Tag(found), row.tag);
    }
    // Blanks around a text are layout (room for a check box inside a button), not its words.
    EXPECT_EQ(ShownText(*found).trimmed().toStdString(), QString::fromUtf8(row.text).trimmed().toStdString());
}

// The windows in the order the test brings them up, each with its caption and its named components.
const std::vector<WindowTable>& Tables() {
    // A function-local static, built on the first call. Windows are opened in the order listed,
    // all on the same main window, so an entry that changes the main window's view, like the
    // calibration one, must put it back.
    static const std::vector<WindowTable> tables = {
        {"FrmGui",
         AsItIs,
         {
             // menus
             {"menuPolaczenie", 4, "Connection"},
             {"menuPolaczRozlacz", -301000020, "Connect"},
             {"ScanPorts1", -301000114, "Refresh port list"},
             {"BTDevWizard", -301000115, "New device ..."},
             {"menuAktualizacjaFirmware", -600627400, "Firmware update"},
             {"Zamknijwszystkieotwarteokna1", 96, "Close all open windows"},
             {"menuZakoncz", 97, "Exit"},
             {"menuJezyk", 2, "Language"},
             {"menuBiezaceWartosciOBD", -500053, "Current OBD values in new window"},
             {"menuPokazUkryjCentralke", 54, "Show/hide switch panel"},
             {"menuAFRL1", kAnyTag, "Lambda 1"},
             {"menuAFRL2", kAnyTag, "Lambda 2"},
             // the page control's sheets, each under its own Tag
             {"tbsInformacjeAuta", 7125, "Vehicle data"},
             {"tbsTrybZaawansowany", 140, "Settings"},
             {"tbsWizard", 482, "Wizard"},
             {"tbsKalibracja", 65, "Calibration"},
             {"tbsMapa", 481, "Maps"},
             {"tbsOscyloskop", -400012, "Oscilloscope"},
             {"tbsBledy", 139, "Errors"},
             {"tbsOBD", -300007, "OBD"},
             {"tbsSterownikInformacje", 483, "Information"},
             {"tbsFirmware", 487, "Firmware"},
             {"tbsCentralkaCyfrowa", 484, "Gas switch"},
             // the OBD page's sheets
             {"tbsObdUstawienia", 140, "Settings"},
             {"tbsObdBledy", 139, "Errors"},
             {"tbsKasowanieBledowObd", 248, "Automatic errors erasing"},
             // the start view: a button per page whose tab shows, in page order (the page is kept
             // otherwise than by the button's Tag)
             {"btMenuOpt01", kAnyTag, "Vehicle data"},
             {"btMenuOpt02", kAnyTag, "Settings"},
             {"btMenuOpt03", kAnyTag, "Calibration"},
             {"btMenuOpt04", kAnyTag, "Maps"},
             {"btMenuOpt05", kAnyTag, "Oscilloscope"},
             {"btMenuOpt06", kAnyTag, "Errors"},
             {"btMenuOpt07", kAnyTag, "Information"},
             {"btMenuOpt08", kAnyTag, "Firmware"},
             // the single-page view
             {"btMenuB02", -600603500, "Back"},
             // the side panel's toggle and state panels, without a connection
             {"pnlPokazUkryjPanelBoczny", kAnyTag, ">"},
             {"pnlStanPolaczenia", kAnyTag, "No connection"},
             {"pnlTrybPracy", kAnyTag, "Petrol"},
             // the vehicle page's service inspection
             {"pnlInfoCzasDoPrzegladu", 228, "Distance to service"},
             {"spdbtnUstawieniePrzegladu", kAnyTag, "..."},
             // the firmware page's controller filter
             {"rdbtnZwykle", 305, "Standard"},
             {"rdbtnMasterSlave", 255, "MASTER/SLAVE"},
             {"rdbtnSumowanieWtryskow", 304, "8PB-4LPG"},
             {"RadioButton1", 321, "Special use"},
             // the switch panel page's buttons
             {"Button9", kAnyTag, "Gas switch settings"},
             {"btnCzytajInfoCentralki", kAnyTag, "Read information"},
             {"btnWymianaFirmwareCentralka", kAnyTag, "Firmware update"},
             {"Button11", kAnyTag, "Choose .."},
             // the switch panel page's information captions
             {"pnlInfoCentralkiNazwa", 484, "Gas switch"},
             {"pnlInfoCentralkiWersja", 519, "Software version"},
             {"pnlInfoCentralkiSerial", 520, "Serial number"},
             {"pnlInfoCentralkiStanProgramu", 521, "Program state"},
             // the oscilloscope page's report button
             {"spdbtnWyslijZgloszenie", 505, "Report"},
             // the OBD pages
             {"CheckBox17", kAnyTag, "Erasing of all errors"},
             {"Panel58", kAnyTag, "No OBD errors"},
         }},
        // the single-page view of the calibration page: its neighbours' buttons and its caption
        {"FrmGui",
         [](TFrmGui& window, const std::function<void()>& check) {
             // Passing true shows the calibration page in the single-page view, where its
             // neighbours' buttons and caption appear.
             window.ShowTab(PageIndex(TPageId::Calibration), true);
             check();
             // Back returns to the start view. Without it, the later tables would run with the
             // main window still in the single-page view.
             window.btMenuB02Click();
         },
         {
             {"btMenuB01", kAnyTag, "Settings"},
             {"Panel134", kAnyTag, "Calibration"},
             {"btMenuB03", kAnyTag, "Maps"},
             {"btMenuB02", -600603500, "Back"},
         }},
        // the small setting dialogs, each opened by its setting's detail button
        {"TFrmFiltrObrotow",
         DetailOf(3),
         {
             {"TFrmFiltrObrotow", 3, "RPM settings"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmTypWtrysku",
         DetailOf(4),
         {
             {"TFrmTypWtrysku", 4, "Detecting injection type"},
             {"Panel3", 179, "Settings"},
             {"Panel1", 60, "Additional information"},
             {"Panel2", 59, "Detected injection type"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmAdaptacja",
         DetailOf(184),
         {
             {"TFrmAdaptacja", 6, "Adaptation - additional information"},
             {"Panel3", 179, "Settings"},
             {"Panel1", 77, "Adaptation operation results"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmOpoznieniePrzelaczenia",
         DetailOf(34),
         {
             {"TFrmOpoznieniePrzelaczenia", 9, "Switch-over delay - settings"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmSzybkiStart",
         DetailOf(177),
         {
             {"TFrmSzybkiStart", 10, "Fast start - settings"},
             {"Panel3", 179, "Settings"},
             {"pnlInfo", 60, "Additional information"},
             {"rchedtKomunikat", kAnyTag,
              "CAUTION !!! Temperature of fast start below 40 C deg. may cause incorrect switching-over. User sets it "
              "for its own responsibility."},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmStartyAwaryjne",
         Through("spdbtnLicznikAwaryjnyWiecej"),
         {
             {"TFrmStartyAwaryjne", 21, "Emergency start - settings"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmTypSilnika",
         DetailOf(0),
         {
             {"TFrmTypSilnika", 22, "Engine type - settings"},
             {"pnlTypSilnika", 179, "Settings"},
             // the turbo and valvetronic groups (pnlTurbo, pnlValvetronic), each under its heading
             {"lblTurbo", 181, "Turbocharged settings"},
             {"lblValvetronic", 180, "Valvetronic settings"},
             {"rchedtKomunikat", kAnyTag,
              "After any changes in above settings, it is necessary to pick up the points on petrol and gas map "
              "again."},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmPodrzewanieWtryskiwaczy",
         DetailOf(37),
         {
             {"TFrmPodrzewanieWtryskiwaczy", 28, "Injectors heating"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmOpcjePrzyspieszenia",
         DetailOf(57),
         {
             {"TFrmOpcjePrzyspieszenia", 29, "Acceleration options - settings"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmDotryskiBenzynowe",
         DetailOf(248),
         {
             {"TFrmDotryskiBenzynowe", 38, "Petrol adding"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"TFrmDzwiekPrzelaczenia",
         DetailOf(39),
         {
             {"TFrmDzwiekPrzelaczenia", 8, "Switch-over sound - settings"},
             {"Panel3", 179, "Settings"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        // the OBD windows
        {"TFrmProtokolOBD",
         DetailOf(192),
         {
             {"TFrmProtokolOBD", 34, "Advanced OBD settings"},
             {"spdbtnZapiszAdresECU", 268, "Save"},
             {"btnZapisz", 267, "Save"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"FrmSposobObslugiObd",
         SubWindow("FrmSposobObslugiObd"),
         {
             {"FrmSposobObslugiObd", 30, "OBD handling"},
             {"btnWyborSterownik", 258, "Controller with OBD"},
             {"btnWyborModul", 245, "IXEN-OBD Scanner"},
         }},
        {"FrmWartosciOBD",
         SubWindow("FrmWartosciOBD"),
         {
             {"FrmWartosciOBD", 36, "OBD - pid values"},
         }},
        // the gas windows
        {"FrmWskaznikPoziomuGazu",
         ShownOverAFile(0),
         {
             {"FrmWskaznikPoziomuGazu", 7, "Gas level indicator - settings"},
             {"Label6", -500901600, "Level 1"},
             {"Label7", -500901700, "Level 2"},
             {"Label8", -500901800, "Level 3"},
             {"Label9", -500901900, "Level 4"},
         }},
        {"TRGBSwitchForm",
         ShownOverAFile(1),
         {
             {"Button8", kAnyTag, "Test"},
             {"CheckBox40", kAnyTag, "Auto"},
             {"Button11", kAnyTag, "Test"},
             {"Button12", kAnyTag, "Test"},
             {"CheckBox41", kAnyTag, "Intro"},
             // the reserve slots, captioned by the language pass
             {"Panel23", kAnyTag, "Reserve"},
             {"Panel89", kAnyTag, "Reserve"},
             {"Panel97", kAnyTag, "Reserve"},
         }},
        {"FrmWtryskiwaczGazowy",
         DetailOf(9),
         {
             {"FrmWtryskiwaczGazowy", 5, "Gas injector - configuration"},
             {"Panel2", 17, "Gas injectors"},
             {"Panel10", 250, "Bank 1"},
             {"Panel13", 251, "Bank 2"},
             // the bank cells, each captioned with its injector number
             {"pnlBank1WG1", 11, "1"},
             {"pnlBank1WG2", 12, "2"},
             {"pnlBank1WG3", 13, "3"},
             {"pnlBank1WG4", 14, "4"},
             {"pnlBank1WG5", 15, "5"},
             {"pnlBank1WG6", 16, "6"},
             {"pnlBank1WG7", 17, "7"},
             {"pnlBank1WG8", 18, "8"},
             {"pnlBank2WG1", 21, "1"},
             {"pnlBank2WG2", 22, "2"},
             {"pnlBank2WG3", 23, "3"},
             {"pnlBank2WG4", 24, "4"},
             {"pnlBank2WG5", 25, "5"},
             {"pnlBank2WG6", 26, "6"},
             {"pnlBank2WG7", 27, "7"},
             {"pnlBank2WG8", 28, "8"},
             {"Panel35", 63, "Opening correction"},
             {"Panel12", 64, "Flow correction"},
             {"btnZamknijOkno", 19, "Close"},
         }},
        {"WndNozzleCalc",
         Through("MenuNozzleCalc"),
         {
             {"WndNozzleCalc", -600632300, "Nozzle calculator"},
             {"Label1", -500900900, "Injector type"},
             {"Label2", -500900400, "Petrol injection type"},
             {"Label3", -500900800, "Fuel type"},
             {"Label4", -500900100, "Number of cylinders"},
             {"Label5", 145, "Power"},
             {"Label6", 354, "Max. petrol inj. time"},
             {"Label7", -500904900, "Calibration pressure"},
             {"Button1", kAnyTag, "Calculate"},
             {"Label11", kAnyTag, "mm"},
         }},
        // the program's own windows
        {"TFrmUstawieniaProgramu",
         Modal("menuUstawieniaProgramu", "TFrmUstawieniaProgramu"),
         {
             {"TFrmUstawieniaProgramu", 2, "Program settings"},
             {"GroupBox1", 7, "Saving user settings"},
             {"chbxPolozenieOkna", 11, "Window position"},
             {"chbxRozmiarOkna", 12, "Window size"},
             {"chbxKomunikatZamkniecia", 13, "Confirm application closing"},
             {"cbxUruchom1Program", 42, "Allow multiple copies of the application to run"},
             {"chbxInformacjaSterownikiFtdi", 106, "Notification about obsolete FTDI drivers"},
             {"chbxInformujPrzyKazdymPolaczeniu", 107, "Notify at each connection"},
             {"CheckBox9", 378, "Automatically authenticate BlueTooth interface"},
             {"chbxMapClearAsk", 319, "Erase maps without confirmation"},
             {"GroupBox2", 101, "Path of save/read settings file"},
             {"GroupBox4", 102, "Path of save/read oscilloscope file"},
             {"GroupBox3", 103, "Path of save/read other files"},
             {"GroupBox5", 202, "Program tabs"},
             {"Label1", 37, "Car parameters"},
             {"Label2", 25, "Settings"},
             {"Label3", 67, "Oscilloscope"},
             {"Label4", 66, "Map"},
             {"Label5", 65, "Calibration"},
             {"Label6", 68, "Errors"},
             {"Panel28", 201, "Program functions shortcut keys "},
             {"btnUstawieniaFabryczne", 16, "Factory settings"},
             {"btnZamknijOkno", 108, "Close window"},
         }},
        {"TFrmAbout",
         Modal("menuOProgramie", "TFrmAbout"),
         {
             {"TFrmAbout", 1, "About"},
         }},
        {"TWndPasswordLock",
         SubWindow("TWndPasswordLock"),
         {
             {"TWndPasswordLock", -600635600, "Uptime lock"},
             {"Label3", 357, "Password"},
             {"Label1", 358, "Working time limit"},
             {"Label2", 359, "Repeat password"},
             {"CheckBox1", 360, "Show password"},
             {"Label4", 361, "Mismatching"},
             {"Label7", 362, "Too short"},
             {"Label5", 365, "Unlocked"},
             {"Label6", 366, "Locked"},
             {"Button1", kAnyTag, "Lock!"},
         }},
        {"TFrmWysylanieZgloszenia",
         gui_test::ReportWindow,
         {
             {"TFrmWysylanieZgloszenia", 26, "Send to Technical Department"},
         }},
        {"FrmPGKomunikaty",
         Through("btnHistoriaKomunikatow"),
         {
             {"FrmPGKomunikaty", 15, "Messages history"},
         }},
        {"TFrmRejestrStanuPracy",
         Through("btRejestrStanuPracyNoweOkno"),
         {
             {"TFrmRejestrStanuPracy", 24, "Log"},
         }},
        {"TFrmHistoriaZmianSterownik",
         Through("btnHistoriaZmianNoweOkno"),
         {
             {"TFrmHistoriaZmianSterownik", 13, "List of previous changes in controller"},
         }},
        {"TFrmOdczytWgrywanieUstawien",
         SubWindow("TFrmOdczytWgrywanieUstawien"),
         {
             {"TFrmOdczytWgrywanieUstawien", 19, "Work with settings file"},
         }},
        {"TFrmWgrywanieUstawienPostep",
         SubWindow("TFrmWgrywanieUstawienPostep"),
         {
             {"TFrmWgrywanieUstawienPostep", 20, "Settings upload - progress"},
         }},
        {"FrmUstawieniaWykresu",
         SubWindow("FrmUstawieniaWykresu"),
         {
             {"FrmUstawieniaWykresu", 23, "Chart settings"},
         }},
        {"FrmUstawieniaAFR",
         Modal("menuUstawieniaAVR", "FrmUstawieniaAFR"),
         {
             {"FrmUstawieniaAFR", 37, "AFR settings"},
         }},
        {"FrmOscyloskop",
         Through("spdbtnOscyloskopNoweOkno"),
         {
             {"FrmOscyloskop", 12, "Oscilloscope"},
         }},
        // calibration
        {"TFrmKalibracjaStart",
         SubWindow("TFrmKalibracjaStart"),
         {
             {"TFrmKalibracjaStart", 11, "Calibration settings"},
         }},
        {"FrmKalibracjaPomijanie",
         SubWindow("FrmKalibracjaPomijanie"),
         {
             {"FrmKalibracjaPomijanie", 16, "Calibration messages"},
         }},
        // the service window: its texts stand as designed, untranslated (its buttons' page numbers
        // and bit masks are no text keys)
        {"FrmAdministracja",
         gui_test::AdministrationWindow,
         {
             {"FrmAdministracja", kAnyTag, "Administracja"},
             {"btnBootOn", kAnyTag, "Boot ON"},
             {"btnBootOff", kAnyTag, "Boot OFF"},
             {"Button12", kAnyTag, "ReadProg:"},
             {"Button15", kAnyTag, "Clear"},
             {"Button13", kAnyTag, "ReadProg p. 4"},
             {"Button14", kAnyTag, "ReadProg p. 5"},
             {"Button17", kAnyTag, "ReadProg p. 7"},
             {"Button16", kAnyTag, "ReadProg p. 6"},
             {"Button18", kAnyTag, "None"},
             {"Button19", kAnyTag, "All"},
             {"Button20", kAnyTag, "Invert"},
             {"Button21", kAnyTag, "Single"},
             {"Button22", kAnyTag, "AutoUpdate"},
             {"Button23", kAnyTag, "ReadProg p. 4,5"},
             {"Button9", kAnyTag, "Info"},
         }},
    };
    // A reference to the static is returned; it stays valid for the rest of the program.
    return tables;
}

// The fixture only passes its name to TemporaryHome, whose Start() gives the main window to test.
struct NamedComponents : gui_test::TemporaryHome {
    NamedComponents() : TemporaryHome("named-components") {}
};

TEST_F(NamedComponents, EveryWindowShowsItsNamedComponentsWithTheirTagsAndEnglishTexts) {
    // Start() returns an owning handle; window.get() below is the main window the tables are
    // matched against.
    auto window = Start();
    for (const WindowTable& table : Tables()) {
        SCOPED_TRACE(table.window);
        // The checks run inside the opener's callback, so modal windows are still open while they
        // are read.
        table.open(*window, [&] {
            // Lets pending show, layout and text events run before any text is read.
            QApplication::processEvents();
            // "FrmGui" matches the main window itself. Every other window must be a descendant of
            // it to be found.
            const QObject* shown = window->objectName() == QLatin1String(table.window)
                                       ? window.get()
                                       : window->findChild<QObject*>(QString::fromLatin1(table.window));
            // Returns from the callback only. The opener then finishes its own steps, and the next
            // table still runs.
            ASSERT_NE(shown, nullptr) << "no such window";
            // Each row is checked against the window found, not the main window, so rows can reuse
            // names that appear in other windows.
            for (const Component& row : table.components) ExpectComponent(*shown, row);
        });
    }
    // With the close question off, closing the main window asks nothing, as Exit shows when it is
    // off, so the end of the test meets no Yes/No box.
    window->PotwierdzZamkniecie = false;
}

}  // namespace
