// The Bluetooth device dialog against BlueZ as python3-dbusmock plays it on a
// private bus: the devices BlueZ knows and those its discovery finds, a
// pairing answered by our agent with the PIN setting (the mock's Pair asks the
// agent while the dialog waits, so a dialog that blocked on Pair would never
// answer), a refused pairing in the installer's words, no adapter, no BlueZ,
// an adapter switched on, plugged in or gone while it shows, and closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "dialogs/FrmBluetoothDevices.h"
#include "gui_common/BlueZMock.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"

namespace {

using shell_test::BlueZMock;
using shell_test::WaitFor;

constexpr quint32 kController = 0x1F00;
const QString kAdapter = QStringLiteral("/org/bluez/hci0");
const QString kSecondAdapter = QStringLiteral("/org/bluez/hci1");
const std::string kSearching = "Searching for devices ...";
const std::string kNoAdapter = "This computer has no Bluetooth adapter switched on.";

#define REQUIRE_MOCK(mock)                                                     \
    if (!(mock).BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started"; \
    ASSERT_TRUE((mock).Runs()) << "python3-dbusmock's BlueZ did not start"

struct BluetoothDevicesDialog : gui_test::EnglishTexts, ::testing::Test {
    TFrmBluetoothDevices dialog{nullptr};
    std::string pin;  // the PIN setting, asked at each pairing
    int paired = 0;

    BluetoothDevicesDialog() {
        dialog.Hooks.Text = [this](std::int32_t tag) { return language.TextByTag(tag); };
        dialog.Hooks.Pin = [this] { return pin; };
        dialog.Hooks.Paired = [this] { ++paired; };
    }
    static constexpr const char* kOptionsFile = "/home/installer/.config/halvane-system/options.ini";
    void Open(const std::string& bus, const std::string& setting = "8067") {
        pin = setting;
        dialog.Open(bus, kOptionsFile);
        dialog.show();
    }
    std::string Status() const { return dialog.lblStan->text().toStdString(); }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        for (int i = 0; i < dialog.lstUrzadzenia->count(); ++i)
            items.push_back(dialog.lstUrzadzenia->item(i)->text().toStdString());
        return items;
    }
    // Clicks the list row of the device with that address; false when none shows it.
    bool Choose(const QString& address) {
        for (int i = 0; i < dialog.lstUrzadzenia->count(); ++i) {
            QListWidgetItem* item = dialog.lstUrzadzenia->item(i);
            if (!item->text().contains(address)) continue;
            QWidget* rows = dialog.lstUrzadzenia->viewport();
            gui_test::Click(rows, dialog.lstUrzadzenia->visualItemRect(item).center());
            return dialog.lstUrzadzenia->currentItem() == item;
        }
        return false;
    }
    void ClickPair() { gui_test::Click(dialog.btnSparuj, dialog.btnSparuj->rect().center()); }
    bool StatusIs(const std::string& text) {
        return WaitFor([&] { return Status() == text; }, 30000);
    }
};

TEST_F(BluetoothDevicesDialog, ListsTheKnownAndTheFoundDevicesAndPairsTheChosenOneWithThePinSetting) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString known = bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("known"), kController);
    bluez.SetDeviceProperty(known, QStringLiteral("Paired"), true);
    Open(bluez.Address(), "4711");
    ASSERT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 1; }, 10000));
    EXPECT_EQ(Items()[0], "known  (20:13:00:00:00:01) - Paired");
    EXPECT_EQ(Status(), "Searching for devices ...");
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("RegisterAgent")), 1);

    // The discovery finds a device: it joins the list.
    const QString found = bluez.AddDevice(QStringLiteral("20:13:00:00:00:02"), QStringLiteral("found"), kController);
    bluez.PairAsksThePin(found, QStringLiteral("4711"));
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 2; }, 10000));
    EXPECT_EQ(Items()[1], "found  (20:13:00:00:00:02)");

    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:01")));
    EXPECT_FALSE(dialog.btnSparuj->isEnabled());  // paired already
    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:02")));
    ASSERT_TRUE(dialog.btnSparuj->isEnabled());
    ClickPair();
    EXPECT_EQ(Status(), "Pairing: found  (20:13:00:00:00:02)");
    EXPECT_FALSE(dialog.btnSparuj->isEnabled());  // one pairing at a time
    ASSERT_TRUE(StatusIs("Paired: found  (20:13:00:00:00:02)")) << Status();
    EXPECT_TRUE(bluez.Paired(found));  // its Pair got the PIN of the setting from our agent
    EXPECT_EQ(paired, 1);
    EXPECT_EQ(Items()[1], "found  (20:13:00:00:00:02) - Paired");
    EXPECT_FALSE(dialog.btnSparuj->isEnabled());
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("UnregisterAgent")), 0);

    // Closing stops the discovery the dialog started; the agent goes.
    gui_test::Click(dialog.btnZamknij, dialog.btnZamknij->rect().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StopDiscovery")) == 1; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("UnregisterAgent")) == 1; }, 10000));
    EXPECT_EQ(bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")), 1);
}

TEST_F(BluetoothDevicesDialog, ARefusedPairingSaysWhyAndLeavesTheDialogUsable) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString refusing = bluez.AddDevice(QStringLiteral("20:13:00:00:00:05"), QStringLiteral("refusing"), kController);
    const QString other = bluez.AddDevice(QStringLiteral("20:13:00:00:00:06"), QStringLiteral("other"), kController);
    bluez.PairAsksThePin(refusing, QStringLiteral("8067"), true);
    bluez.PairAsksThePin(other, QStringLiteral("8067"));
    Open(bluez.Address());
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 2; }, 10000));

    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:05")));
    ClickPair();
    ASSERT_TRUE(WaitFor([&] { return Status().rfind("Pairing failed: ", 0) == 0; }, 30000)) << Status();
    // What failed and what to check (where the PIN is set, never the PIN), then BlueZ's reason.
    EXPECT_EQ(Status(),
              "Pairing failed: refusing  (20:13:00:00:00:05)\n"
              "The device did not accept the pairing. Check that the adapter is ready to pair, and that the PIN the "
              "program offers is the PIN of the controller's Bluetooth adapter: the program offers the value "
              "BluetoothPin of its options file, or its built-in PIN when the file has no such value. The options "
              "file:\n"
              "/home/installer/.config/halvane-system/options.ini\n"
              "(org.bluez.Error.AuthenticationFailed: refused)");
    EXPECT_FALSE(bluez.Paired(refusing));
    EXPECT_EQ(paired, 0);
    EXPECT_EQ(Items()[0], "refusing  (20:13:00:00:00:05)");
    EXPECT_TRUE(dialog.btnSparuj->isEnabled());  // it may be tried again

    // Another device pairs after it, through the same agent.
    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:06")));
    ClickPair();
    ASSERT_TRUE(StatusIs("Paired: other  (20:13:00:00:00:06)")) << Status();
    EXPECT_TRUE(bluez.Paired(other));
    EXPECT_EQ(paired, 1);

    // Paired elsewhere meanwhile (the desktop's own Bluetooth tool): BlueZ's news reaches the list.
    bluez.SetDeviceProperty(refusing, QStringLiteral("Paired"), true);
    EXPECT_TRUE(WaitFor([&] { return Items()[0] == "refusing  (20:13:00:00:00:05) - Paired"; }, 10000)) << Items()[0];
}

// The dialog in English as the window shows it (translated by its Tags): the list with a paired
// and a found device, the found one chosen, the status line and the two buttons.
TEST_F(BluetoothDevicesDialog, TheDialogLooksAsDesigned) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const QString known = bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("known"), kController);
    bluez.SetDeviceProperty(known, QStringLiteral("Paired"), true);
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:02"), QStringLiteral("found"), kController);
    language.TranslateForm(&dialog);
    Open(bluez.Address());
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 2; }, 10000));
    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:02")));
    // The active window's colours and the list's focus frame, whichever window the run left active.
    dialog.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return dialog.isActiveWindow(); }, 5000));
    dialog.lstUrzadzenia->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Bluetooth devices");
    const gui_test::ImageTolerance everyPixel{16, 0};
    const gui_test::ReferenceFolders folders = gui_test::TestReferenceFolders();
    EXPECT_TRUE(gui_test::MatchesReference(gui_test::Render(&dialog), "bluetooth-devices", folders, everyPixel));

    // A picture without the paired mark, or without the status line, fails.
    QListWidgetItem* first = dialog.lstUrzadzenia->item(0);
    const QString caption = first->text();
    first->setText(QStringLiteral("known  (20:13:00:00:00:01)"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(gui_test::DiffersFromReference(gui_test::Render(&dialog), "bluetooth-devices", folders, everyPixel))
        << "the paired mark left out";
    first->setText(caption);
    dialog.lblStan->setText(QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(gui_test::DiffersFromReference(gui_test::Render(&dialog), "bluetooth-devices", folders, everyPixel))
        << "the status line left out";
}

// No adapter and no BlueZ are said plainly; nothing can be chosen, and no agent or discovery is asked for.
TEST_F(BluetoothDevicesDialog, SaysSoWhenThereIsNoBlueZOrNoAdapter) {
    const std::string noBlueZ = "No Bluetooth service (BlueZ) is running on this computer.";
    const std::string noAdapter = kNoAdapter;
    const auto nothingToChoose = [&] {
        EXPECT_TRUE(Items().empty());
        EXPECT_FALSE(dialog.lstUrzadzenia->isEnabled());
        EXPECT_FALSE(dialog.btnSparuj->isEnabled());
    };
    Open("unix:path=/nonexistent/halvane-bus");
    EXPECT_EQ(Status(), noBlueZ);
    nothingToChoose();
    dialog.close();

    BlueZMock busOnly(false);
    if (!busOnly.BusRuns()) GTEST_SKIP() << "dbus-daemon could not be started";
    Open(busOnly.Address());
    EXPECT_TRUE(StatusIs(noBlueZ)) << Status();
    nothingToChoose();
    dialog.close();

    BlueZMock noAdapterMock;
    ASSERT_TRUE(noAdapterMock.Runs());
    Open(noAdapterMock.Address());
    EXPECT_TRUE(StatusIs(noAdapter)) << Status();
    nothingToChoose();
    dialog.close();
    EXPECT_EQ(noAdapterMock.Calls(QStringLiteral("/org/bluez"), QStringLiteral("RegisterAgent")), 0);
}

// An adapter switched on while the dialog shows is searched at once, and one switched off is said to be
// gone; the agent is registered once, with the first adapter switched on.
TEST_F(BluetoothDevicesDialog, SearchesOnAnAdapterSwitchedOnWhileItShows) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("known"), kController);
    bluez.PowerAdapter(kAdapter, false);
    Open(bluez.Address());
    ASSERT_TRUE(StatusIs(kNoAdapter)) << Status();
    EXPECT_TRUE(Items().empty());  // a switched-off adapter's devices cannot be paired
    EXPECT_FALSE(dialog.lstUrzadzenia->isEnabled());

    bluez.PowerAdapter(kAdapter, true);
    ASSERT_TRUE(StatusIs(kSearching)) << Status();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return Items().size() == 1; }, 10000));
    EXPECT_TRUE(dialog.lstUrzadzenia->isEnabled());
    ASSERT_TRUE(Choose(QStringLiteral("20:13:00:00:00:01")));
    EXPECT_TRUE(dialog.btnSparuj->isEnabled());

    // Switched off: BlueZ ended the discovery with it, and the dialog says so.
    bluez.PowerAdapter(kAdapter, false);
    ASSERT_TRUE(StatusIs(kNoAdapter)) << Status();
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(dialog.lstUrzadzenia->isEnabled());
    EXPECT_FALSE(dialog.btnSparuj->isEnabled());

    // On again: a discovery of its own once more.
    bluez.PowerAdapter(kAdapter, true);
    ASSERT_TRUE(StatusIs(kSearching)) << Status();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")) == 2; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return Items().size() == 1; }, 10000));
    EXPECT_EQ(bluez.Calls(QStringLiteral("/org/bluez"), QStringLiteral("RegisterAgent")), 1);

    dialog.close();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StopDiscovery")) == 1; }, 10000));
}

// An adapter plugged in while the dialog shows is searched, a second one too, the first left searching;
// unplugged, its devices leave the list, and the last one gone is said.
TEST_F(BluetoothDevicesDialog, SearchesOnAnAdapterPluggedInWhileItShowsAndSaysWhenTheLastGoes) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    Open(bluez.Address());
    ASSERT_TRUE(StatusIs(kNoAdapter)) << Status();

    bluez.AddAdapter();
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:01"), QStringLiteral("first"), kController);
    ASSERT_TRUE(StatusIs(kSearching)) << Status();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 1; }, 10000));

    bluez.AddAdapter(QStringLiteral("hci1"));
    bluez.AddDevice(QStringLiteral("20:13:00:00:00:02"), QStringLiteral("second"), kController, QStringLiteral("hci1"));
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kSecondAdapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 2; }, 10000));
    EXPECT_EQ(bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")), 1);
    EXPECT_EQ(Status(), kSearching);

    bluez.RemoveAdapter(QStringLiteral("hci1"));
    ASSERT_TRUE(WaitFor([&] { return Items().size() == 1; }, 10000));
    EXPECT_EQ(Items()[0], "first  (20:13:00:00:00:01)");
    EXPECT_EQ(Status(), kSearching);

    bluez.RemoveAdapter(QStringLiteral("hci0"));
    ASSERT_TRUE(StatusIs(kNoAdapter)) << Status();
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(dialog.lstUrzadzenia->isEnabled());
}

// Closing ends the search as before: the discovery stops, and the dialog's connection goes with its
// subscriptions, so that BlueZ's news no longer starts anything.
TEST_F(BluetoothDevicesDialog, ClosingStopsTheDiscoveryAndFollowsBlueZNoLonger) {
    BlueZMock bluez;
    REQUIRE_MOCK(bluez);
    bluez.AddAdapter();
    const int connections = bluez.Connections();
    Open(bluez.Address());
    ASSERT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")) == 1; }, 10000));
    EXPECT_EQ(bluez.Connections(), connections + 1);

    dialog.close();
    EXPECT_TRUE(WaitFor([&] { return bluez.Calls(kAdapter, QStringLiteral("StopDiscovery")) == 1; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return bluez.Connections() == connections; }, 10000));

    bluez.PowerAdapter(kAdapter, false);
    bluez.PowerAdapter(kAdapter, true);
    bluez.AddAdapter(QStringLiteral("hci1"));
    WaitFor([] { return false; }, 1000);  // time for a search still following to react
    EXPECT_EQ(bluez.Calls(kAdapter, QStringLiteral("StartDiscovery")), 1);
    EXPECT_EQ(bluez.Calls(kSecondAdapter, QStringLiteral("StartDiscovery")), 0);
}

}  // namespace
