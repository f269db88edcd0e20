#pragma once
// The main window's key preview: the window sees each key before the control
// that has the focus (an event filter on the window's window-system window). Key down: every key
// (auto-repeat too) to the oscilloscope view on its page; Ctrl+O and Ctrl+S open
// and save a file (the oscilloscope's on its page, the settings elsewhere).
// Key up, once per press (the releases of auto-repeat are not keys let go):
// Alt+F9 or Ctrl+Shift+F9 ask for the administration password; then, unless
// a busy lock holds, the six page keys (not on the vehicle data page, whose
// edits take letters), Ctrl+D on the switch panel page, and F1, the switch to
// petrol. The object reaches the window only through its hooks. GUI thread only.
#include <QObject>
#include <functional>
#include <string>

#include "pages/HotKeys.h"

class QKeyEvent;
class QWidget;
class TAdminAccess;

struct TWindowKeysHooks {
    // A page of the main page control is the one showing (false for a page the window has not).
    std::function<bool(const char* sheet)> SheetShowing;
    // Shows a page with activation.
    std::function<void(const char* sheet)> ShowSheet;
    // Controller firmware is written, a connection is set up or the firmware-update view is locked in.
    std::function<bool()> Busy;
    // A file opened or saved: the oscilloscope recording (scope) or the settings.
    std::function<void(bool scope)> OpenFile, SaveFile;
    // A key down while the oscilloscope page shows, for its view.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> ScopeKey;
    std::function<void()> SwitchToPetrol;
    // The switch panel page's serial number shown with the panel's date.
    std::function<void()> ShowSwitchSerialWithDate;
    // The password was accepted: the service features are shown.
    std::function<void()> ShowAdminFeatures;
    // The password dialog shown modally; its typed text (8-bit) comes back.
    std::function<std::string()> AskPassword;
};

class TWindowKeys : public QObject {
public:
    TWindowKeys(QWidget& window, TAdminAccess& access);
    // The keys as the window's key preview sees them.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    THotKeyCodes KlawiszeZakladek{};
    TWindowKeysHooks Hooks;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    TAdminAccess& access_;
};
