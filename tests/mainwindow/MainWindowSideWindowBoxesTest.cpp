// A change refused in a window beside the main one (the gas injectors window's switch-off, the gas level
// window's threshold, the administration window's pressure option) is told in a box of that window's own: the
// real box, owned by the window, stacked above it and centred on it wherever the installer moved it; the window
// keeps its place (the injectors window stays on top of the main one). The controller is in its loader after the administration window's reset:
// the link is live to the loader, which takes no write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/Spinner.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "dialogs/InjectorPictureRules.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::MainWindowSession;

// The detail buttons of the settings that open the two gas windows.
constexpr int kGasLevelSensor = 15, kInjectorType = 9;
// A box's centre off its owner's by no more than this (the frame's rounding).
constexpr int kCentreSlack = 4;

enum class TSideWindow { Injectors, GasLevel, Administration };

struct TSideWindowRow {
    const char* name;
    TSideWindow window;
};

void PrintTo(const TSideWindowRow& row, std::ostream* out) { *out << row.name; }

// What the real box showed: its text, its owner, its place, and the window its window system stacks it above.
struct TShownBox {
    std::string text;
    QWidget* owner = nullptr;
    QRect frame;
    QWindow* above = nullptr;
};

struct MainWindowSideWindowBoxes : MainWindowSession, ::testing::WithParamInterface<TSideWindowRow> {
    void SetUp() override {
        MainWindowSession::SetUp();
        // The firmware knows the permanent switch-off.
        server->withBus(
            [](sim::Bus& onBus) { onBus.master().memory().area(8)[mainwindow_test::kFirmwareOptions] |= 1; });
    }
    // The change made with the message boxes shown for real: each box seen while it shows, then closed with Ok.
    std::vector<TShownBox> ChangeWithRealBoxes(const std::function<void()>& change) {
        std::vector<TShownBox> shown;
        const ui::MessageBoxHook recording = ui::SetMessageBoxHook(nullptr);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            shown.push_back({box->text().toStdString(), box->parentWidget(), box->frameGeometry(),
                             box->windowHandle() ? box->windowHandle()->transientParent() : nullptr});
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(20);
        change();
        poll.stop();
        ui::SetMessageBoxHook(recording);
        return shown;
    }
    static QPushButton* DetailButton(TFrmGui& window, int setting) {
        auto* control = gui_test::SettingControl(window, setting, "grdpnlKonfiguracjaInstalacji");
        return control ? control->Button() : nullptr;
    }
};

TEST_P(MainWindowSideWindowBoxes, ARefusedChangeIsToldInABoxOfTheWindowItWasMadeIn) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    window.ShowAdminFeatures();
    gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
    auto* admin = gui_test::Find<QWidget>(window, "FrmAdministracja");
    ASSERT_TRUE(admin->isVisible());

    // The side window open as the installer opens it, and its change.
    QWidget* side = nullptr;
    std::function<void()> change;
    switch (GetParam().window) {
    case TSideWindow::Injectors: {
        DetailButton(window, kInjectorType)->click();
        auto* injectors = gui_test::Find<TFrmWtryskiwaczGazowy>(window, "FrmWtryskiwaczGazowy");
        side = injectors;
        // A click on injector 1's icon (the simulated controller has four injectors).
        change = [injectors] {
            QWidget* picture = injectors->Picture(0);
            const QPoint icon((picture->width() - injectors::kNarrowWidth) / 2 + injectors::kIconLeft[0] + 14,
                              (picture->height() - injectors::kPictureHeight) / 2 + 20);
            gui_test::MouseMove(picture, icon, Qt::NoButton);
            gui_test::Click(picture, icon);
        };
        break;
    }
    case TSideWindow::GasLevel: {
        DetailButton(window, kGasLevelSensor)->click();
        auto* gasLevel = gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
        side = gasLevel;
        // The second threshold a step down, a gesture that began before the spinner was greyed.
        change = [gasLevel] {
            Vcl::Ixenctrls::TSpinner* level2 = gasLevel->Spinner(1);
            int position = level2->Position() - 1;
            gasLevel->SpinnerScroll(level2, Vcl::Ixenctrls::scEndScroll, position);
        };
        break;
    }
    case TSideWindow::Administration: {
        side = admin;
        // "Korekta 5 bar", a click that came before the box was greyed.
        change = [admin] {
            auto* box = gui_test::Find<QCheckBox>(*admin, "cbxKorekta5Bar");
            box->setChecked(!box->isChecked());
            Q_EMIT box->clicked(box->isChecked());
        };
        break;
    }
    }
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->isVisible());
    const bool staysOnTop = side->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    EXPECT_EQ(staysOnTop, GetParam().window == TSideWindow::Injectors) << "the injectors window stays on top";

    // The controller reset into its loader from the administration window.
    gui_test::Find<QPushButton>(*admin, "btnBootOn")->click();
    ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader && model.IsLive(); }));
    ASSERT_FALSE(model.CanWriteController());

    // The window moved by the installer to the top left, away from the main window's centre, and in use.
    side->move(window.frameGeometry().topLeft() + QPoint(10, 10));
    side->activateWindow();
    const QPoint centre = side->frameGeometry().center();
    ASSERT_GT((centre - window.frameGeometry().center()).manhattanLength(), 8 * kCentreSlack)
        << "the two centres apart";

    const std::vector<TShownBox> shown = ChangeWithRealBoxes(change);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, gui_test::kNotWritten);
    EXPECT_EQ(shown[0].owner, side) << "owned by the window the change was made in";
    EXPECT_EQ(shown[0].above, side->windowHandle()) << "stacked above that window";
    EXPECT_LE((shown[0].frame.center() - centre).manhattanLength(), kCentreSlack)
        << "centred on it: " << shown[0].frame.center().x() << "," << shown[0].frame.center().y() << " against "
        << centre.x() << "," << centre.y();
    // The window stays where it was in the stack: shown, and the injectors window above the main one.
    EXPECT_TRUE(side->isVisible());
    EXPECT_EQ(side->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);

    server->withBus([](sim::Bus& onBus) { onBus.master().restartInLoader(false); });
    window.PotwierdzZamkniecie = false;
}

const TSideWindowRow kSideWindowRows[] = {
    {"GasInjectors", TSideWindow::Injectors},
    {"GasLevel", TSideWindow::GasLevel},
    {"Administration", TSideWindow::Administration},
};
INSTANTIATE_TEST_SUITE_P(Windows, MainWindowSideWindowBoxes, ::testing::ValuesIn(kSideWindowRows),
                         [](const ::testing::TestParamInfo<TSideWindowRow>& param) { return param.param.name; });

}  // namespace
