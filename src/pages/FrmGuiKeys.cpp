// The main window's keys and the administrator access: the key preview's
// hooks, the page keys kept in the options, and the service features the
// administration password reveals; one-line forwards otherwise.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>

#include "controls/KontrolkaNastaw.h"
#include "controls/Scope.h"
#include "controls/Spinner.h"
#include "dialogs/FrmAdminPass.h"
#include "dialogs/FrmNastawaPomoc.h"
#include "dialogs/FrmUstawieniaProgramu.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/Hint.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// The distance spinner of the vehicle page reaches further for the service.
constexpr int kAdminDistanceMaximum = 5000;

// A control's text: a settings control's caption, a label's text.
QString ControlText(const QWidget& control) {
    // A settings control answers with its caption and a label with its text; any other widget
    // falls back to its window title.
    if (const auto* setting = qobject_cast<const Vcl::Ixenctrls::TKontrolkaNastaw*>(&control)) return setting->Caption();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    return control.windowTitle();
}

}  // namespace

// The key handler and the administrator access are made here, and the key handler is wired to the
// window through its hooks. The page keys are then loaded from the options, so they work before
// the settings dialog is ever opened.
void TFrmGui::createWindowKeys() {
    TPages& p = *pages_;
    // The administrator access is made first because the key handler takes a reference to it.
    p.adminAccess = std::make_unique<TAdminAccess>(Opcje());
    p.keys = std::make_unique<TWindowKeys>(*this, *p.adminAccess);
    TWindowKeysHooks& hooks = p.keys->Hooks;
    hooks.SheetShowing = [this](const char* sheet) {
        // An unknown sheet name gives a negative index, which counts as not showing rather than
        // being passed to IsTabShowing.
        const int page = SheetIndex(sheet);
        return page >= 0 && IsTabShowing(page);
    };
    hooks.ShowSheet = [this](const char* sheet) {
        if (const int page = SheetIndex(sheet); page >= 0) ShowTab(page, true);
    };
    // The key handler is refused while any of the three locks is set: firmware write, connecting
    // or firmware update.
    hooks.Busy = [this] { return BlokadaZapisuFirmware || BlokadaLaczenia || BlokadaAktualizacjiFirmware; };
    hooks.OpenFile = [this](bool scope) {
        if (scope) Sterownik->OpenScopeFile();
        else Sterownik->OpenSettingsFile();
    };
    hooks.SaveFile = [this](bool scope) {
        // The settings file is saved directly. The scope recording is first copied into a vector
        // and handed over as its bytes and size, so an empty recording passes a size of 0.
        if (!scope) {
            Sterownik->SaveSettingsFile();
            return;
        }
        const std::vector<std::uint8_t> recording = ScopeRecording();
        Sterownik->SaveScopeFile(recording.data(), recording.size());
    };
    hooks.ScopeKey = [this](int key, Qt::KeyboardModifiers modifiers) { pages_->scope->Scope().KeyCommand(key, modifiers); };
    hooks.SwitchToPetrol = [this] { pages_->switchPanel->SwitchToPetrol(); };
    // The serial label is looked up by object name; if the window has no such label, nothing is
    // shown.
    hooks.ShowSwitchSerialWithDate = [this] {
        if (auto* serial = findChild<QLabel*>(QStringLiteral("infoCentralkiNumerSeryjny")))
            serial->setText(QString::fromStdString(SwitchPanelSerialWithDate(Sterownik->GetSwitchPanelInfo())));
    };
    hooks.AskPassword = [this] {
        // exec() blocks until the dialog closes; its text is then taken and returned as the hook's
        // result.
        TFrmAdminPass dialog(this);
        dialog.exec();
        return dialog.TakeText();
    };
    hooks.ShowAdminFeatures = [this] { ShowAdminFeatures(); };

    // The administration window's menu, shown once the password was accepted.
    menuAdministracja = menuBar()->addAction(QStringLiteral("ADM"));
    menuAdministracja->setObjectName(QStringLiteral("menuAdministracja"));
    // The administration menu stays hidden until ShowAdminFeatures reveals it.
    menuAdministracja->setVisible(false);
    connect(menuAdministracja, &QAction::triggered, this, [this] { menuAdministracjaClick(); });
    // The program settings dialog edits the page keys: loaded when it opens, stored when it closes.
    TProgramSettingsHooks& settings = ProgramSettingsDialog().Hooks;
    // Loading when the dialog shows and saving when it closes keeps the dialog's map and the
    // stored options in step.
    settings.Shown = [this] { LoadHotKeys(); };
    settings.Closed = [this] { SaveHotKeys(); };
    LoadHotKeys();
}

void TFrmGui::LoadHotKeys() {
    THotKeyMap& map = ProgramSettingsDialog().KlawiszeSkrotow;
    // Each key is read from the options by its name, and a name not yet stored reads as 0.
    map = LoadHotKeyMap([this](const std::string& name) { return Opcje().ReadIntegerDef(name, 0); });
    // The page keys are derived from the map, and the window and the key handler each keep a copy,
    // so both must be refreshed together after any change.
    KlawiszeZakladek = PageKeys(map);
    pages_->keys->KlawiszeZakladek = KlawiszeZakladek;
}

void TFrmGui::SaveHotKeys() {
    // Every entry is written first, and the reload afterwards rebuilds both copies of the page
    // keys from the stored values.
    for (const auto& [number, code] : ProgramSettingsDialog().KlawiszeSkrotow)
        Opcje().WriteInteger(HotKeyOptionName(number), code);
    LoadHotKeys();
}

void TFrmGui::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) { pages_->keys->FormKeyDown(key, modifiers, false); }

void TFrmGui::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) { pages_->keys->FormKeyUp(key, modifiers, false); }

void TFrmGui::ShowAdminFeatures() {
    menuAdministracja->setVisible(true);
    // The features of other pages, where the window has them.
    for (const char* name : {"spdbtnOscyloskopNoweOkno", "pnlCentralkaMelodia", "Panel102", "Panel103"})
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name))) widget->setVisible(true);
    // The vehicle page's distance spinner maximum is raised to 5000.
    if (auto* distance = findChild<Vcl::Ixenctrls::TSpinner*>(QStringLiteral("edtInfoKMH")))
        distance->SetMax(kAdminDistanceMaximum);
}

void TFrmGui::ShowSettingHelp(QObject* sender) {
    auto* control = qobject_cast<QWidget*>(sender);
    // A sender that is not a widget has no text or hint to show.
    if (!control) return;
    TFrmNastawaPomoc& help = *pages_->settingHelp;
    // The freeze lasts to the end of the method, so both the fill and the showing happen under it.
    ui::WindowUpdateFreeze freeze(&help);
    help.Fill(ControlText(*control), ui::Hint(control));
    ShowSubWindow(&help, true, TPlacement::ScreenCentre, false);
}
