// Program > "Erase all settings" while the program goes on (the close question
// answered No) or ends (Yes): the port names keep working on the options file
// the window has open, through the Connection menu, a disconnection, a link
// the comm thread opens by its COM name and the window's own end.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MainWindowFixture.h"
#include "gui_common/FindWidget.h"
#include "platform/ComPortAliases.h"
#include "platform/OptionsFile.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

using mainwindow_test::MainWindowSession;

struct EraseAllSettings : MainWindowSession {
    // The options file as it is on disk.
    platform::OptionsFile Stored() const { return platform::OptionsFile((root / "config" / "options.ini").string()); }
    static std::optional<std::string> StoredPort(const platform::OptionsFile& file, unsigned number) {
        return file.ReadText(kComPortNamesPrefix + std::string("COM") + std::to_string(number));
    }

    // The menu item answered Yes, then the close question as given.
    void Erase(TFrmGui& window, int closeAnswer) {
        const std::string closeQuestion = window.ModulJezyka->GetText("11", "028");
        ui::SetMessageBoxHook([this, closeQuestion, closeAnswer](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            return r.text == closeQuestion ? closeAnswer : answer;
        });
        answer = ui::idYes;
        boxes.clear();
        gui_test::Find<QAction>(window, "Skasujustawienia1")->trigger();
        ASSERT_EQ(boxes.size(), 2u);  // the erase question, then the close question
        EXPECT_EQ(boxes[1], closeQuestion);
        EXPECT_FALSE(Stored().Exists("1005"));  // erased
    }
    // Connection > "Add port..." with the path typed into its box.
    static void AddPortThroughTheMenu(TFrmGui& window, const std::string& path) {
        bool typed = false;
        QTimer::singleShot(0, &window, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->setTextValue(QString::fromStdString(path));
            box->accept();
            typed = true;
        });
        gui_test::Find<QAction>(window, "menuDodajPort")->trigger();
        EXPECT_TRUE(typed);
    }
    static QAction* ConnectItem(TFrmGui& window) { return gui_test::Find<QAction>(window, "menuPolaczRozlacz"); }
};

// Erased, the program goes on: Refresh port list lists the kept port, and a port added afterwards is
// kept in the options file the window has open.
TEST_F(EraseAllSettings, ThePortListIsRefreshedAndAPortAddedInTheFileTheWindowHasOpen) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    const unsigned kept = window.AddPortPath(line.string());
    ASSERT_GT(kept, 0u);

    ASSERT_NO_FATAL_FAILURE(Erase(window, ui::idNo));
    ASSERT_TRUE(window.isVisible());
    gui_test::Find<QAction>(window, "ScanPorts1")->trigger();
    EXPECT_NE(PortItem(window, "COM" + std::to_string(kept)), nullptr);

    const std::string added = (root / "ttyADDED").string();
    std::filesystem::create_symlink(server->path(), added);
    ASSERT_NO_FATAL_FAILURE(AddPortThroughTheMenu(window, added));
    const unsigned number = platform::ComPortTable().NumberOf(added);
    ASSERT_GT(number, 0u);
    EXPECT_NE(number, kept);
    EXPECT_NE(PortItem(window, "COM" + std::to_string(number)), nullptr);
    const platform::OptionsFile stored = Stored();
    EXPECT_EQ(StoredPort(stored, number), added);
    EXPECT_EQ(StoredPort(stored, kept), line.string());
    window.PotwierdzZamkniecie = false;
}

// Erased while connected, the program goes on: Disconnect, then Connect opens the port by its name
// again (on the comm thread) and the link comes back.
TEST_F(EraseAllSettings, ConnectedTheLinkIsClosedAndOpenedAgainByItsPortName) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_NO_FATAL_FAILURE(Erase(window, ui::idNo));
    ASSERT_TRUE(window.isVisible());

    ConnectItem(window)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return ConnectItem(window)->text() == QStringLiteral("Connect"); }));
    ConnectItem(window)->trigger();
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    const unsigned number = platform::ComPortTable().NumberOf(line.string());
    EXPECT_EQ("COM" + std::to_string(number), portName);
    EXPECT_EQ(StoredPort(Stored(), number), line.string());
    EXPECT_EQ(Stored().ReadText("1002"), portName);  // the connection stored anew in the same file
    window.PotwierdzZamkniecie = false;
}

// Erased while connected, the program ends: the window disconnects as it goes, and the options file
// keeps the port names alone with what the end writes.
TEST_F(EraseAllSettings, ConnectedTheWindowEndsAndDisconnects) {
    auto window = std::make_unique<TFrmGui>(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(*window));
    const unsigned number = platform::ComPortTable().NumberOf(line.string());
    ASSERT_NO_FATAL_FAILURE(Erase(*window, ui::idYes));
    EXPECT_FALSE(window->isVisible());
    window.reset();
    const platform::OptionsFile stored = Stored();
    EXPECT_EQ(StoredPort(stored, number), line.string());
    EXPECT_FALSE(stored.Exists("1002"));
}

}  // namespace
