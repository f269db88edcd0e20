#pragma once
// The main window connected to the simulated controller, with its language
// texts read through a hook: English can carry a mark on every text, so a
// text shown without it did not come from the language files. The window's
// language is chosen from its menu, and every page, menu and dialog can be
// opened in turn.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ShownTexts.h"
#include "controls/KontrolkaNastaw.h"
#include "dialogs/FrmUstawieniaProgramu.h"
#include "gui_common/FindWidget.h"
#include "mainwindow/MainWindowFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "util/LanguageFile.h"

namespace languages_test {

inline constexpr char kMark[] = "\xE2\x80\xB9" "EN\xE2\x80\xBA";  // "‹EN›"
inline constexpr int kLayoutRounds = 8;
inline constexpr int kAllLanguages[] = {ljEnglish, ljPolish,  ljRussian,   ljSpanish, ljTurkish,
                                        ljSerbian, ljGreek, ljHungarian, ljCzech};

struct LanguageSession : mainwindow_test::MainWindowSession {
    bool marking = false;
    std::set<QString> englishTexts;  // every English text, to find one a translation left behind

    LanguageSession() {
        paths.Languages = [this](int id) -> std::optional<std::vector<std::string>> {
            auto lines = CarriedLanguageFile(id);
            if (id != ljEnglish || !lines || !marking) return lines;
            for (std::string& raw : *lines) {
                const util::LanguageLine parsed = util::ParseLanguageLine(raw);
                if (parsed.kind == util::LanguageLine::Kind::Text && !parsed.text.empty() && parsed.key != "0")
                    raw = parsed.key + " = " + kMark + parsed.text;
            }
            return lines;
        };
        englishTexts = TextsOf(ljEnglish);
        // The Bluetooth device dialog opens on no bus: it says so, and the system's BlueZ is never reached.
        paths.BluetoothBusAddress = "unix:path=/nonexistent/halvane-bluetooth-bus";
    }
    // The texts of one language file, to tell a same word from English left behind.
    static std::set<QString> TextsOf(int id) {
        std::set<QString> texts;
        const std::vector<std::string> lines = CarriedLanguageFile(id).value();
        for (const std::string& raw : lines) {
            const util::LanguageLine parsed = util::ParseLanguageLine(raw);
            if (parsed.kind == util::LanguageLine::Kind::Text) texts.insert(QString::fromStdString(parsed.text));
        }
        return texts;
    }
    static void Choose(TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) item->trigger();
        QApplication::processEvents();
    }
    // Disconnected and connected again: every text of a connection's set-up
    // and of its live state is shown anew in the language chosen.
    void Reconnect(TFrmGui& window) {
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe; }));
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return window.PolaczenieGotowe; }));
    }
    // The language menu's items name each language in its own words, in every language.
    static bool LanguageItem(const gui_test::ShownText& shown) { return shown.where.startsWith("FrmGui/menuJezyk/"); }
    // Every page shown in turn, every menu opened, every setting's own window,
    // the report window, the Bluetooth device dialog and the program settings dialog opened: the windows
    // shown at each step are visited.
    using Visit = std::function<void(const std::vector<QWidget*>& windows)>;
    static void OpenEverything(TFrmGui& window, const Visit& visit) {
        const auto take = [&] {
            // Until the layouts settle: each level of nested layouts takes a round of posted events.
            for (int round = 0; round < kLayoutRounds; ++round) QApplication::processEvents();
            std::vector<QWidget*> windows;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) windows.push_back(top);
            visit(windows);
        };
        for (QMenu* menu : window.findChildren<QMenu*>()) Q_EMIT menu->aboutToShow();
        for (int page = 0; page < kPageCount; ++page) {
            window.ShowTab(page, true);
            take();
        }
        window.ShowTab(PageIndex(TPageId::Settings), true);
        for (auto* setting : window.findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>()) {
            QPushButton* detail = setting->Button();
            if (detail && detail->isVisibleTo(&window) && detail->isEnabled()) detail->click();
        }
        window.ShowReportWindow();
        take();
        gui_test::Find<QAction>(window, "BTDevWizard")->trigger();
        take();
        // The switch panel's settings dialog on the gas level window's second page, which the window
        // offers once the panel's information has come; opening it reads that information again, and the
        // page is disabled until it comes.
        auto* switchPage = gui_test::Find<QWidget>(*gui_test::Find<QWidget>(window, "FrmWskaznikPoziomuGazu"), "Panel9");
        EXPECT_TRUE(PumpUntil([&] { return switchPage->isEnabled(); }));
        window.ShowGasLevelWindow(1);
        EXPECT_TRUE(PumpUntil([&] { return switchPage->isVisible() && switchPage->isEnabled(); }));
        take();
        // The working-time lock window (its button waits for a controller that counts working time).
        QWidget* lock = gui_test::Find<QWidget>(window, "TWndPasswordLock");
        lock->show();
        take();
        lock->close();
        // The program settings dialog is modal: it is visited while it shows.
        QTimer::singleShot(0, &window, [&] {
            take();
            gui_test::Find<QWidget>(window, "TFrmUstawieniaProgramu")->close();
        });
        gui_test::Find<QAction>(window, "menuUstawieniaProgramu")->trigger();
    }
    // The texts shown on the way.
    static std::vector<gui_test::ShownText> OpenEverything(TFrmGui& window) {
        std::vector<gui_test::ShownText> shown;
        OpenEverything(window, [&](const std::vector<QWidget*>& windows) {
            for (gui_test::ShownText& text : gui_test::ShownTexts(windows)) shown.push_back(std::move(text));
        });
        return shown;
    }
    // Every window but the main one closed.
    static void CloseOthers(const TFrmGui& window) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window) top->hide();
    }
};

}  // namespace languages_test
