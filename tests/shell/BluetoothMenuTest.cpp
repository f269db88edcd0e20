// Connection > BlueTooth > New device in the main window: the submenu shows
// before the port items and stays through a rebuild of the menu, its item
// carries its text by Tag, and it opens the device dialog on BlueZ's bus, a
// second time with a fresh search; a refused pairing there names the options
// file the window has open, and each pairing offers the PIN that file holds
// at that moment, as the installer corrected it after the refusal.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gui_common/BlueZMock.h"
#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "ui/ComponentTag.h"

namespace {

using shell_test::BlueZMock;
using shell_test::WaitFor;

struct BluetoothMenu : gui_test::TemporaryHome {
    BluetoothMenu() : TemporaryHome("bluetooth-menu") {}
};

// The submenu's place among the connection menu's items; -1 when it is not there.
int PlaceOf(const QMenu& connection, const QMenu& submenu) {
    return int(connection.actions().indexOf(submenu.menuAction()));
}

TEST_F(BluetoothMenu, NewDeviceShowsInTheConnectionMenuAndOpensTheDeviceDialog) {
    BlueZMock bluez;
    if (!bluez.BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started";
    ASSERT_TRUE(bluez.Runs());
    bluez.AddAdapter();
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("known"), 0x1F00);
    paths.BluetoothBusAddress = bluez.Address();
    ASSERT_TRUE(Stored().WriteInteger("4", 0));     // no close question
    ASSERT_TRUE(Stored().WriteInteger("1005", 0));  // the preparation stays out: every discovery is the dialog's
    auto window = Start();

    auto* connection = gui_test::Find<QMenu>(*window, "menuPolaczenie");
    auto* submenu = gui_test::Find<QMenu>(*window, "BlueTooth1");
    auto* newDevice = gui_test::Find<QAction>(*window, "BTDevWizard");
    auto* settings = gui_test::Find<QAction>(*window, "UstawieniaBluetooth1");
    ASSERT_TRUE(connection && submenu && newDevice && settings);
    const int place = PlaceOf(*connection, *submenu);
    ASSERT_GT(place, 0);
    EXPECT_TRUE(submenu->menuAction()->isVisible());
    EXPECT_EQ(submenu->title().toStdString(), "BlueTooth");
    // After the fixed items and before the port items, each side a separator.
    EXPECT_TRUE(connection->actions().at(place - 1)->isSeparator());
    ASSERT_LT(place + 1, connection->actions().size());
    EXPECT_TRUE(connection->actions().at(place + 1)->isSeparator());
    EXPECT_EQ(submenu->actions(), (QList<QAction*>{newDevice, settings}));
    EXPECT_TRUE(newDevice->isVisible());
    EXPECT_EQ(newDevice->text().toStdString(), "New device ...");
    EXPECT_EQ(ui::Tag(newDevice), -301000115);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(ui::Tag(settings), 46);

    window->BuildConnectionMenu();  // a rebuild keeps the submenu in its place
    EXPECT_EQ(PlaceOf(*connection, *submenu), place);

    newDevice->trigger();
    auto* dialog = gui_test::Find<QWidget>(*window, "TFrmBluetoothDevices");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Bluetooth devices");
    EXPECT_EQ(gui_test::Find<QPushButton>(*dialog, "btnSparuj")->text().toStdString(), "Pair");
    EXPECT_EQ(gui_test::Find<QPushButton>(*dialog, "btnZamknij")->text().toStdString(), "Close");
    auto* list = gui_test::Find<QListWidget>(*dialog, "lstUrzadzenia");
    ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }, 10000));
    EXPECT_EQ(list->item(0)->text().toStdString(), "known  (20:13:00:00:00:01)");
    const QString adapter = QStringLiteral("/org/bluez/hci0");
    ASSERT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));

    dialog->close();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StopDiscovery")) == 1; }, 10000));
    newDevice->trigger();  // opened again: a search of its own
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StartDiscovery")) == 2; }, 10000));

    window->close();
    window.reset();  // the window's end ends the search
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(adapter, QStringLiteral("StopDiscovery")) == 2; }, 10000));
}

// The installer is told where the PIN the device refused is set: the path of the options file this
// window reads it from, never the PIN.
TEST_F(BluetoothMenu, ARefusedPairingNamesTheOptionsFileTheWindowHasOpen) {
    BlueZMock bluez;
    if (!bluez.BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started";
    ASSERT_TRUE(bluez.Runs());
    bluez.AddAdapter();
    const QString refusing = bluez.AddDevice(QStringLiteral("20:13:00:00:00:05"), QStringLiteral("refusing"), 0x1F00);
    bluez.PairAsksThePin(refusing, QStringLiteral("4711"), true);
    paths.BluetoothBusAddress = bluez.Address();
    ASSERT_TRUE(Stored().WriteInteger("4", 0));
    ASSERT_TRUE(Stored().WriteInteger("1005", 0));
    ASSERT_TRUE(Stored().WriteText("BluetoothPin", "4711"));
    auto window = Start();

    gui_test::Find<QAction>(*window, "BTDevWizard")->trigger();
    auto* dialog = gui_test::Find<QWidget>(*window, "TFrmBluetoothDevices");
    ASSERT_TRUE(dialog);
    auto* list = gui_test::Find<QListWidget>(*dialog, "lstUrzadzenia");
    auto* pair = gui_test::Find<QPushButton>(*dialog, "btnSparuj");
    ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }, 10000));
    list->setCurrentRow(0);
    ASSERT_TRUE(pair->isEnabled());
    pair->click();
    auto* status = gui_test::Find<QLabel>(*dialog, "lblStan");
    ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Pairing failed: ")); }, 30000))
        << status->text().toStdString();
    const std::string said = status->text().toStdString();
    const std::string file = (root / "config" / "options.ini").string();
    EXPECT_NE(said.find(" BluetoothPin "), std::string::npos) << said;
    EXPECT_NE(said.find("The options file:\n" + file + "\n("), std::string::npos) << said;
    EXPECT_EQ(said.find("4711"), std::string::npos) << said;
    window->close();
}

// The installer corrects the PIN as the refusal advises: he edits the options file's line in place, in his
// editor, while the window runs.
void EditPinLine(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string line = "BluetoothPin=sz:" + from + "\n";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, line.size(), "BluetoothPin=sz:" + to + "\n");
    std::ofstream(file, std::ios::trunc) << text;
}

// A pairing refused for the PIN is tried again after the installer corrected the options file: in the same
// dialog, in the dialog closed and opened again, and in the dialog its menu item brings forward while it
// shows. Each attempt offers the PIN the file holds at that moment.
TEST_F(BluetoothMenu, EachPairingOffersThePinTheOptionsFileHoldsThen) {
    BlueZMock bluez;
    if (!bluez.BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started";
    ASSERT_TRUE(bluez.Runs());
    bluez.AddAdapter();
    paths.BluetoothBusAddress = bluez.Address();
    ASSERT_TRUE(Stored().WriteInteger("4", 0));
    ASSERT_TRUE(Stored().WriteInteger("1005", 0));
    ASSERT_TRUE(Stored().WriteText("BluetoothPin", "123"));
    const std::filesystem::path options = root / "config" / "options.ini";
    auto window = Start();
    auto* newDevice = gui_test::Find<QAction>(*window, "BTDevWizard");

    enum class TAgain { SameDialog, ClosedAndOpened, MenuWhileShown };
    const struct {
        const char* name;
        TAgain again;
        const char* address;
        const char* pin;  // the device's; the file holds the one of the row before (each of another length: the
                          // file changes size, however close in time the edits come)
    } cases[] = {
        {"in the same dialog", TAgain::SameDialog, "20:13:00:00:00:11", "4711"},
        {"in the dialog closed and opened again", TAgain::ClosedAndOpened, "20:13:00:00:00:12", "08150"},
        {"in the dialog its menu item brings forward", TAgain::MenuWhileShown, "20:13:00:00:00:13", "246813"},
    };
    std::string held = "123";
    newDevice->trigger();
    auto* dialog = gui_test::Find<QWidget>(*window, "TFrmBluetoothDevices");
    ASSERT_TRUE(dialog);
    auto* list = gui_test::Find<QListWidget>(*dialog, "lstUrzadzenia");
    auto* pair = gui_test::Find<QPushButton>(*dialog, "btnSparuj");
    auto* status = gui_test::Find<QLabel>(*dialog, "lblStan");
    const auto pairTheOnlyUnpaired = [&](const QString& address) {
        ASSERT_TRUE(WaitFor([&] { return list->findItems(address, Qt::MatchContains).size() == 1; }, 10000));
        list->setCurrentItem(list->findItems(address, Qt::MatchContains).front());
        ASSERT_TRUE(WaitFor([&] { return pair->isEnabled(); }, 10000));
        pair->click();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString address = QString::fromLatin1(c.address);
        const QString device = bluez.AddDevice(address, QStringLiteral("adapter"), 0x1F00);
        bluez.PairAsksThePin(device, QString::fromLatin1(c.pin));
        ASSERT_NO_FATAL_FAILURE(pairTheOnlyUnpaired(address));
        ASSERT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Pairing failed: ")); }, 30000))
            << status->text().toStdString();
        EXPECT_FALSE(bluez.Paired(device));

        ASSERT_NO_FATAL_FAILURE(EditPinLine(options, held, c.pin));
        held = c.pin;
        if (c.again == TAgain::ClosedAndOpened) {
            dialog->close();
            newDevice->trigger();
        } else if (c.again == TAgain::MenuWhileShown) {
            newDevice->trigger();
        }
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_NO_FATAL_FAILURE(pairTheOnlyUnpaired(address));
        EXPECT_TRUE(WaitFor([&] { return status->text().startsWith(QStringLiteral("Paired: ")); }, 30000))
            << status->text().toStdString();
        EXPECT_TRUE(bluez.Paired(device));
    }
    window->close();
}

}  // namespace
