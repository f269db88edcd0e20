#pragma once
// The main window started offscreen in a home of its own: the options,
// runtime and documents folders under one temporary root, removed afterwards.
// No port is chosen, so the start's "choose a port" notice comes: message
// boxes are answered at once with OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/OptionsFile.h"
#include "shell/FrmGui.h"
#include "shell/PageRegistry.h"
#include "ui/MessageBox.h"

namespace gui_test {

struct TemporaryHome : ::testing::Test {
    std::filesystem::path root;
    TStartupPaths paths;
    ui::MessageBoxHook previous;

    explicit TemporaryHome(const std::string& name)
        : root(std::filesystem::temp_directory_path() / ("halvane-" + name + "-" + std::to_string(::getpid()))),
          paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()} {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "run");
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
    }
    ~TemporaryHome() override {
        ui::SetMessageBoxHook(previous);
        std::filesystem::remove_all(root);
    }
    // A window shown, with one pass of its events.
    std::unique_ptr<TFrmGui> Start() {
        auto window = std::make_unique<TFrmGui>(paths, "");
        window->show();
        QApplication::processEvents();
        return window;
    }
    // A window in the tab view on the vehicle page, the side readings beside the page and the bottom panel
    // under it, its events run.
    std::unique_ptr<TFrmGui> StartWithTheReadingsShown() {
        auto window = Start();
        window->RestoreTabSheets();
        window->ShowTab(PageIndex(TPageId::Vehicle), true);
        Settle();
        return window;
    }
    // A few rounds of events: what the last step posted (updates, deferred layouts) has run.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The options file as the window left it.
    platform::OptionsFile Stored() const { return platform::OptionsFile((root / "config" / "options.ini").string()); }
};

}  // namespace gui_test
