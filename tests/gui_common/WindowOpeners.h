#pragma once
// How the installer brings up each window of the main window, for the tests
// that go through every window: an opener brings its window up and runs a
// check while it shows (a modal window shows only inside its opener).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "controls/KontrolkaNastaw.h"
#include "gui_common/FindWidget.h"
#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"

namespace gui_test {

using Opener = std::function<void(TFrmGui& window, const std::function<void()>& check)>;

inline void AsItIs(TFrmGui&, const std::function<void()>& check) { check(); }

// An auxiliary window shown the one way the program shows one: translated, centred on its owner.
inline Opener SubWindow(const char* name) {
    return [name](TFrmGui& window, const std::function<void()>& check) {
        QWidget* form = Find<QWidget>(window, name);
        ASSERT_NE(form, nullptr);
        window.ShowSubWindow(form, true, TFrmGui::TPlacement::OwnerCentre, true);
        check();
    };
}

// A setting's detail window, opened by the detail button of its settings control.
inline Opener DetailOf(int settingId) {
    return [settingId](TFrmGui& window, const std::function<void()>& check) {
        window.ShowTab(PageIndex(TPageId::Settings), true);
        Vcl::Ixenctrls::TKontrolkaNastaw* control = nullptr;
        for (auto* candidate : window.findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>())
            if (candidate->SettingId == settingId && candidate->Button()) control = candidate;
        ASSERT_NE(control, nullptr) << "no settings control with a detail button for setting " << settingId;
        control->Button()->click();
        check();
    };
}

// A window opened by a button or menu item of the main window.
inline Opener Through(const char* opener) {
    return [opener](TFrmGui& window, const std::function<void()>& check) {
        QObject* found = Find<QObject>(window, opener);
        ASSERT_NE(found, nullptr);
        if (auto* action = qobject_cast<QAction*>(found)) action->trigger();
        if (auto* button = qobject_cast<QAbstractButton*>(found)) button->click();
        check();
    };
}

// The gas level window on one of its pages. It opens for a live controller or over a settings
// file; the file view is the state a test sets up without one.
inline Opener ShownOverAFile(int page) {
    return [page](TFrmGui& window, const std::function<void()>& check) {
        window.SetFileViewMode(true);
        window.ShowGasLevelWindow(page);
        check();
        window.SetFileViewMode(false);
    };
}

// A modal window, checked while it shows and then closed: `open` brings it up and returns once it
// closed.
inline Opener ModalBy(std::function<void(TFrmGui& window)> open, const char* name) {
    return [open = std::move(open), name](TFrmGui& window, const std::function<void()>& check) {
        bool checked = false;
        // Owned here, so a window that never shows leaves no check pending past this opener.
        QTimer whileShown;
        whileShown.setSingleShot(true);
        QObject::connect(&whileShown, &QTimer::timeout, &window, [&] {
            check();
            checked = true;
            Find<QWidget>(window, name)->close();
        });
        whileShown.start(0);
        open(window);
        EXPECT_TRUE(checked) << name << " did not show";
    };
}

// A modal window opened by a menu item of the main window.
inline Opener Modal(const char* opener, const char* name) {
    return ModalBy([opener](TFrmGui& window) { Find<QAction>(window, opener)->trigger(); }, name);
}

// The service window, after the administration password was accepted.
inline void AdministrationWindow(TFrmGui& window, const std::function<void()>& check) {
    window.ShowAdminFeatures();
    Find<QAction>(window, "menuAdministracja")->trigger();
    check();
}

// The problem report's window, as a saved recording brings it up.
inline void ReportWindow(TFrmGui& window, const std::function<void()>& check) {
    window.ShowReportWindow();
    check();
}

}  // namespace gui_test
