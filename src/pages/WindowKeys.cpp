#include "pages/WindowKeys.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "pages/AdminAccess.h"
#include "shell/PageRegistry.h"

namespace {

constexpr const char* kScopeSheet = SheetName(TPageId::Scope);
constexpr const char* kVehicleSheet = SheetName(TPageId::Vehicle);
constexpr const char* kSwitchSheet = SheetName(TPageId::SwitchPanel);

}  // namespace

TWindowKeys::TWindowKeys(QWidget& window, TAdminAccess& access) : window_(window), access_(access) {
    // The window's own window-system window gets every key of the window once, before the
    // focused control does (a modal dialog's keys go to the dialog's own).
    window_.winId();
    window_.windowHandle()->installEventFilter(this);
}

bool TWindowKeys::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) FormKeyDown(key->key(), key->modifiers(), key->isAutoRepeat());
    else FormKeyUp(key->key(), key->modifiers(), key->isAutoRepeat());
    return false;  // the control gets the key too
}

void TWindowKeys::FormKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    const bool scope = Hooks.SheetShowing && Hooks.SheetShowing(kScopeSheet);
    // The oscilloscope's zoom, scrolling and markers have no other way in; a held key repeats.
    if (scope && Hooks.ScopeKey) Hooks.ScopeKey(key, modifiers);
    // One file dialog per press.
    if (autoRepeat) return;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier)) return;
    if (key != Qt::Key_O && key != Qt::Key_S) return;
    const auto& action = key == Qt::Key_O ? Hooks.OpenFile : Hooks.SaveFile;
    if (action) action(scope);
}

void TWindowKeys::FormKeyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (autoRepeat) return;  // a held key is let go once
    if (IsAdministrationKey(key, modifiers)) {
        // Whatever way the dialog closed, what was typed is compared; a wrong entry says nothing.
        const std::string typed = Hooks.AskPassword ? Hooks.AskPassword() : std::string();
        if (access_.Accept(typed) && Hooks.ShowAdminFeatures) Hooks.ShowAdminFeatures();
        return;
    }
    if (Hooks.Busy && Hooks.Busy()) return;
    // Typing into the vehicle data page's edits never switches pages.
    if (!(Hooks.SheetShowing && Hooks.SheetShowing(kVehicleSheet))) {
        if (const int page = HotKeyPage(KlawiszeZakladek, key); page >= 0 && Hooks.ShowSheet)
            Hooks.ShowSheet(kHotKeyPages[page]);
    }
    if (key == Qt::Key_D && (modifiers & Qt::ControlModifier) && Hooks.SheetShowing &&
        Hooks.SheetShowing(kSwitchSheet) && Hooks.ShowSwitchSerialWithDate)
        Hooks.ShowSwitchSerialWithDate();
    if (key == Qt::Key_F1 && Hooks.SwitchToPetrol) Hooks.SwitchToPetrol();
}
