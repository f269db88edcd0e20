// Settings files through the Program menu, end to end against the simulated
// controller: the controller's settings saved, then opened without a link as
// a read-only file view, which the next connection leaves for the
// controller's own data.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <optional>

#include "MainWindowFixture.h"
#include "controls/KontrolkaNastaw.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::MainWindowSession;

// Vehicle blocks in the controller's first format: VIN, make, model, engine code, capacity, power, year.
constexpr char kSavedCar[] = "TMBJJ7NE0F0123456\rSkoda\rOctavia\rCJZA\r1200\r81\r2015\r";
constexpr char kLaterCar[] = "WF0AXXWPMAFA12345\rFord\rFocus\rM1DA\r999\r74\r2019\r";
constexpr int kShownSetting = 40;

struct SettingsFiles : MainWindowSession {
    std::vector<ui::FileRequest> asked;
    std::string chosen;
    ui::FileDialogHook previousDialogs;

    void SetUp() override {
        MainWindowSession::SetUp();
        previousDialogs = ui::SetFileDialogHook([this](const ui::FileRequest& r) -> std::optional<std::string> {
            asked.push_back(r);
            return chosen;
        });
        Car(kSavedCar);
    }
    void TearDown() override { ui::SetFileDialogHook(previousDialogs); }

    void Car(const char* block) {
        server->withBus([block](sim::Bus& b) {
            sim::Bytes& area = b.master().memory().area(7);
            std::fill(area.begin(), area.end(), 0);
            std::memcpy(area.data(), block, std::strlen(block));
        });
    }
    int ControllerSetting(int id) {
        return server->withBus([id](sim::Bus& b) { return int(b.master().memory().area(8).at(std::size_t(id))); });
    }
    void SetControllerSetting(int id, int value) {
        server->withBus([id, value](sim::Bus& b) { b.master().memory().area(8).at(std::size_t(id)) = std::uint8_t(value); });
    }
    static QAction* Item(TFrmGui& window, const char* name) { return gui_test::Find<QAction>(window, name); }
    // The selection dialog the model shows after the open dialog: Next, as it is.
    static void PressNextWhenTheSelectionShows() {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QStringLiteral("TFrmOdczytWgrywanieUstawien") || !top->isVisible()) continue;
                gui_test::Find<QPushButton>(*top, "btnDalej")->click();
                poll->deleteLater();
            }
        });
        poll->start(20);
    }
    static QLineEdit* Vin(TFrmGui& window) { return gui_test::Find<QLineEdit>(window, "edtInfoVin"); }
};

TEST_F(SettingsFiles, TheMenuSavesTheSettingsAndOpensThemReadOnlyWithoutALinkUntilTheNextConnection) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "TMBJJ7NE0F0123456"; }));
    const int savedValue = ControllerSetting(kShownSetting);

    // Saved through the menu: the save dialog for settings files, and the file written.
    chosen = (root / "documents" / "octavia").string();
    Item(window, "menuZapiszUstawienia")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].filter, "Settings files (*.wSet)|*.wSet");
    const std::string file = chosen + ".wSet";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    // The controller moves on: another car's data and another setting.
    Car(kLaterCar);
    SetControllerSetting(kShownSetting, savedValue + 1);
    Item(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));

    // Opened through the menu without a link: a readout only, shown read-only with the file in the title.
    chosen = file;
    asked.clear();
    PressNextWhenTheSelectionShows();
    Item(window, "menuOdczytajUstawienia")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].save);
    ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Readout from file"; }, 5000)) << Panel(window);
    EXPECT_TRUE(window.TrybPodgladuPliku);
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString(" [" + file + "]")))
        << window.windowTitle().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "TMBJJ7NE0F0123456"; }));
    EXPECT_EQ(gui_test::Find<QComboBox>(window, "edtInfoMarka")->currentText(), "Skoda");
    EXPECT_FALSE(Vin(window)->isEnabled());
    EXPECT_EQ(window.Sterownik->images().settingValues[kShownSetting], savedValue);
    ASSERT_FALSE(gui_test::SettingControls(window).empty());
    for (auto* c : gui_test::SettingControls(window)) {
        EXPECT_FALSE(c->Spinner()->isEnabled()) << c->SettingId;
        EXPECT_FALSE(c->ComboBox()->isEnabled()) << c->SettingId;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // The next connection leaves the file for the controller's own data.
    Item(window, "menuPolaczRozlacz")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    EXPECT_FALSE(window.TrybPodgladuPliku);
    EXPECT_FALSE(window.windowTitle().contains(QString::fromStdString(file))) << window.windowTitle().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return Vin(window)->text() == "WF0AXXWPMAFA12345"; }));
    EXPECT_TRUE(Vin(window)->isEnabled());
    EXPECT_EQ(window.Sterownik->images().settingValues[kShownSetting], savedValue + 1);
    window.PotwierdzZamkniecie = false;
}

}  // namespace
