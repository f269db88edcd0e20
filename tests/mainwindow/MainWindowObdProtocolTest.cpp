// The OBD protocol dialog of the main window, connected to the simulated
// controller with its built-in OBD: the ECU address and the user PIDs show
// the controller's settings, their saves reach its memory normalised, the
// MAF source's edit sets the fourth user PID, and a file view leaves them
// read-only.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "dialogs/FrmProtokolOBD.h"
#include "gui_common/FindWidget.h"
#include "gui_common/WindowParts.h"
#include "model/Obd.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;

constexpr std::size_t kFirstUserPid = 208;
constexpr std::size_t kUserEcu = 199;
constexpr std::size_t kEcuAddress = 200;
constexpr int kMafSource = 20;

struct ObdProtocolDialog : MainWindowSession {
    // The controller's built-in OBD alone: no source to choose.
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
    void SetUpController() {
        server->withBus([](sim::Bus& b) {
            sim::Bytes& settings = b.master().memory().area(8);
            const std::array<std::uint8_t, 4> pids{0x0C, 0x0D, 0x05, 0x00};
            std::copy(pids.begin(), pids.end(), settings.begin() + std::ptrdiff_t(kFirstUserPid));
            settings[kUserEcu] = 0;
        });
    }
    int Stored(std::size_t id) {
        return server->withBus([id](sim::Bus& b) { return int(b.master().memory().area(8).at(id)); });
    }
    static std::string Text(QLineEdit* edit) { return edit->text().toStdString(); }
};

TEST_F(ObdProtocolDialog, TheUserPidsAndTheEcuAddressReachTheControllerAndFollowTheMafSource) {
    SetUpController();
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    model.SetObdSource(osController);
    auto* dialog = gui_test::Find<TFrmProtokolOBD>(window, "TFrmProtokolOBD");
    ASSERT_NE(dialog, nullptr);
    auto& pids = dialog->edtUserPid;
    EXPECT_EQ(pids[0]->objectName(), "edtUserPid0");
    EXPECT_EQ(pids[3]->maxLength(), 2);
    EXPECT_EQ(dialog->edtAdresECU->maxLength(), 8);

    // The controller's settings, two hexadecimal digits each; the address only with the user ECU on.
    EXPECT_EQ(Text(pids[0]), "0C");
    EXPECT_EQ(Text(pids[1]), "0D");
    EXPECT_EQ(Text(pids[2]), "05");
    EXPECT_EQ(Text(pids[3]), "00");
    EXPECT_EQ(Text(dialog->edtAdresECU), model.EcuAddressText());
    EXPECT_FALSE(dialog->edtAdresECU->isEnabled());
    EXPECT_FALSE(dialog->spdbtnZapiszAdresECU->isEnabled());
    EXPECT_TRUE(pids[0]->isEnabled());

    // Saved: read as hexadecimal (unreadable is 0), shown normalised, in the controller's memory.
    pids[1]->setText("1f");
    pids[2]->setText("zz");
    dialog->btnZapisz->click();
    EXPECT_EQ(Text(pids[1]), "1F");
    EXPECT_EQ(Text(pids[2]), "00");
    ASSERT_TRUE(PumpUntil([&] { return Stored(kFirstUserPid + 1) == 0x1F && Stored(kFirstUserPid + 2) == 0; }));
    EXPECT_EQ(Stored(kFirstUserPid), 0x0C);

    // The MAF source: positions 4 and 5 ask for PID 04 as the fourth user PID, the others for none.
    auto* maf = gui_test::SettingControl(window, kMafSource, "grdpnlUstawieniaGlowne");
    ASSERT_NE(maf, nullptr);
    for (const int source : {4, 0, 5, 1}) {
        SCOPED_TRACE(source);
        int position = source;
        maf->FireScroll(Vcl::Ixenctrls::scEndScroll, position);
        ASSERT_EQ(model.GetSetting(kMafSource).value, source);
        const int pid = source == 4 || source == 5 ? 4 : 0;
        EXPECT_EQ(Text(pids[3]), pid == 4 ? "04" : "00");
        ASSERT_TRUE(PumpUntil([&] { return Stored(kFirstUserPid + 3) == pid && Stored(kMafSource) == source; }));
        EXPECT_EQ(Stored(kFirstUserPid + 1), 0x1F) << "the other PIDs are saved as they show";
    }

    // The user ECU switched on in the controller (a read still under way from the saves above would
    // bring the old value back over an edit): the address is edited and saved (a plain address: its
    // low byte first).
    server->withBus([](sim::Bus& b) { b.master().memory().area(8).at(kUserEcu) = 1; });
    model.ReadSettingValues();
    ASSERT_TRUE(PumpUntil([&] { return model.GetSetting(int(kUserEcu)).value == 1; }));
    EXPECT_TRUE(dialog->edtAdresECU->isEnabled());
    EXPECT_TRUE(dialog->spdbtnZapiszAdresECU->isEnabled());
    dialog->edtAdresECU->setText("7e8");
    dialog->spdbtnZapiszAdresECU->click();
    EXPECT_EQ(Text(dialog->edtAdresECU), "000007E8");
    ASSERT_TRUE(PumpUntil([&] { return Stored(kEcuAddress) == 0xE8; }));

    // A file view leaves every edit read-only; the controller's view gives them back.
    window.SetFileViewMode(true);
    for (QWidget* edit : {static_cast<QWidget*>(dialog->edtAdresECU), static_cast<QWidget*>(dialog->spdbtnZapiszAdresECU),
                          static_cast<QWidget*>(pids[0]), static_cast<QWidget*>(pids[3])})
        EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
    window.SetFileViewMode(false);
    EXPECT_TRUE(dialog->edtAdresECU->isEnabled());
    EXPECT_TRUE(pids[3]->isEnabled());
    window.PotwierdzZamkniecie = false;
}

}  // namespace
