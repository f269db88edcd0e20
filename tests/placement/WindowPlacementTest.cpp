// The main window's position and size across two starts of the program, kept
// in the options file of a temporary configuration folder, on the left monitor
// (1280 x 800), which holds each of them whole: the first show moves a window
// that would stand partly off its monitor back inside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <memory>

#include "gui_common/FrmGuiProbe.h"
#include "gui_common/TemporaryHome.h"
#include "platform/OptionsFile.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

struct WindowPlacement : gui_test::TemporaryHome {
    WindowPlacement() : TemporaryHome("placement") {}
    static QSize Screen() { return QGuiApplication::primaryScreen()->size(); }
};

TEST_F(WindowPlacement, AFirstStartKeepsNothingAndTheNextOpensWithTheDesignedSize) {
    QSize designed;
    {
        auto window = Start();
        designed = window->size();
        window->resize(designed.width() - 100, designed.height() - 50);
        window->move(40, 30);
    }
    auto stored = Stored();
    EXPECT_EQ(stored.ReadInteger("2"), 0);
    EXPECT_EQ(stored.ReadInteger("3"), 0);
    for (const char* name : {"7", "8", "9", "10"}) EXPECT_FALSE(stored.Exists(name)) << name;
    auto window = Start();
    EXPECT_EQ(window->size(), designed);
}

struct PlacementCase {
    const char* name;
    bool rememberPosition, rememberSize, maximized;
    QPoint left;
    QSize size;
};

TEST_F(WindowPlacement, ASecondStartComesBackWhereTheFirstLeft) {
    const PlacementCase cases[] = {
        {"position and size", true, true, false, {123, 77}, {900, 640}},
        {"size only", false, true, false, {123, 77}, {880, 610}},
        {"position only", true, false, false, {61, 45}, {870, 600}},
        {"maximised", true, true, true, {0, 0}, {}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "config");
        QSize designedSize;
        {
            auto window = Start();
            designedSize = window->size();
            // What the program settings dialog does when the user ticks the boxes.
            TFrmGuiProbe(*window).Opcje().SetRememberPosition(c.rememberPosition);
            TFrmGuiProbe(*window).Opcje().SetRememberSize(c.rememberSize);
            if (c.maximized) {
                window->showMaximized();
            } else {
                window->move(c.left);
                window->resize(c.size);
            }
            QApplication::processEvents();
        }
        auto stored = Stored();
        EXPECT_EQ(stored.Exists("7"), c.rememberPosition);
        EXPECT_EQ(stored.Exists("9"), c.rememberSize);
        if (c.maximized) {
            // A maximised window keeps the screen's size, not its normal size.
            EXPECT_EQ(stored.ReadInteger("9"), Screen().width());
            EXPECT_EQ(stored.ReadInteger("10"), Screen().height());
        }

        auto window = Start();
        if (c.maximized) {
            EXPECT_TRUE(window->isMaximized());
            continue;
        }
        // A place not kept: centred on the work area, with whatever size the start restored.
        if (c.rememberPosition) EXPECT_EQ(window->pos(), c.left);
        else EXPECT_EQ(window->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        EXPECT_EQ(window->size(), c.rememberSize ? c.size : designedSize);
        window.reset();
        // The second run stored the same placement again.
        auto again = Stored();
        if (c.rememberPosition) {
            EXPECT_EQ(again.ReadInteger("7"), c.left.x());
        }
        if (c.rememberSize) {
            EXPECT_EQ(again.ReadInteger("10"), c.size.height());
        }
    }
}

}  // namespace
