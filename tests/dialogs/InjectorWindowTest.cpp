// The gas injectors window against the simulated controller in process, with
// 4, 6 and 8 injectors: the icons show the switched-off injectors of setting
// 179 and the channel mask of the live data, a click on an icon switches the
// injector off or on in the controller's memory, and a bank cell moves an
// injector to its bank (setting 191).
#include "dialogs/FrmWtryskiwaczGazowy.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/Afr.h"
#include "dialogs/InjectorPictureRules.h"
#include "gui_common/EventPump.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "pages/InjectorSwitchOff.h"
#include "pages/ReadingsPanel.h"
#include "pages/SettingsControls.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kSwitchedOff = 179;
constexpr int kBanks = 191;
constexpr int kCapabilities = 118;
// The channel mask arrives in the live data as work-state code 255 with the mask as its data.
constexpr std::uint8_t kChannelMaskState = 255;

struct InjectorWindow : InProcessSession {
    TModulJezyka language;
    TAfr afr;
    TReadingsPanel readings{model, language, afr};
    TSettingsControls settings{model, language};
    TInjectorSwitchOff switchOff{model, readings, settings};
    QWidget containers;
    std::unique_ptr<TFrmWtryskiwaczGazowy> window;
    std::vector<std::string> warnings;

    InjectorWindow() {
        language.LoadLanguage(ljEnglish);
        readings.CreateFixedItems();
        settings.CreateAll([this](const TSettingControlEntry&) { return &containers; });
        switchOff.Warn = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
        window = std::make_unique<TFrmWtryskiwaczGazowy>(model, language);
        window->Hooks.ToggleInjectorSwitchOff = [this](int index, QWidget* over) {
            return switchOff.Toggle(index, over);
        };
        window->Hooks.Warn = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
        bus.master().memory().area(8)[kCapabilities] |= 1;  // the firmware knows the permanent switch-off
    }
    ~InjectorWindow() override { window.reset(); }

    std::uint8_t Stored(int id) { return bus.master().memory().area(8)[unsigned(id)]; }
    // Connected with this many injectors, some switched off and a channel mask in the live data.
    void Live(int channels, std::uint8_t switchedOff, std::uint8_t mask) {
        bus.master().identity().channels = std::uint8_t(channels);
        bus.master().memory().area(8)[kSwitchedOff] = switchedOff;
        sim::EngineState& engine = bus.master().engine();
        engine.workStateCode = kChannelMaskState;
        engine.workStateData = mask;
        ASSERT_TRUE(ConnectToLive());
        ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().channelMask == mask; }, 3000));
        window->SetInjectorCount(channels);
        window->DrawInjectorIcons();
        window->InitInjectorBankPanels();
        window->show();
    }
    // The same window with the mark of one injector (channel bit) left out.
    void Unmark(std::uint8_t mask, int bit) {
        const std::uint8_t fewer = std::uint8_t(mask & ~(1u << bit));
        bus.master().engine().workStateData = fewer;
        ASSERT_TRUE(RunUntil([&] { return model.GetTransmission().channelMask == fewer; }, 3000));
        window->DrawInjectorIcons();
    }
    QWidget* Shown() {
        for (int k = 0; k < 3; ++k)
            if (window->Picture(k)->isVisible()) return window->Picture(k);
        return nullptr;
    }
    // The middle of injector n's icon on the shown picture, in the control's coordinates.
    QPoint Icon(int injector) {
        QWidget* picture = Shown();
        const int count = model.GetControllerInfo().channels;
        const int left = (picture->width() - injectors::PictureWidth(count)) / 2;
        const int top = (picture->height() - injectors::kPictureHeight) / 2;
        return {left + injectors::kIconLeft[injector - 1] + 14, top + 20};
    }
    void ClickIcon(int injector) {
        const QPoint at = Icon(injector);
        gui_test::MouseMove(Shown(), at, Qt::NoButton);
        gui_test::Click(Shown(), at);
    }
};

TEST_F(InjectorWindow, FourInjectorsWithTheirStates) {
    Live(4, 0x02, 0x0D);  // 2 switched off, 1, 3 and 4 marked
    ASSERT_EQ(Shown(), window->Picture(0));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Shown()), "injectors_4");
    Unmark(0x0D, 0);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Shown()), "injectors_4");
}

TEST_F(InjectorWindow, SixInjectorsWithTheirStates) {
    Live(6, 0x21, 0x23);  // 1 switched off though marked, 2 marked, 6 switched off
    ASSERT_EQ(Shown(), window->Picture(1));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Shown()), "injectors_6");
    Unmark(0x23, 1);  // injector 2: the others marked are switched off
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Shown()), "injectors_6");
}

TEST_F(InjectorWindow, EightInjectorsWithTheirStates) {
    Live(8, 0x80, 0x3C);
    ASSERT_EQ(Shown(), window->Picture(2));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Shown()), "injectors_8");
    Unmark(0x3C, 2);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Shown()), "injectors_8");
}

TEST_F(InjectorWindow, AClickSwitchesTheInjectorOffAndOnInTheController) {
    Live(4, 0x00, 0x0F);
    const QImage before = gui_test::Render(Shown());
    ClickIcon(3);
    EXPECT_EQ(window->WtryskiwaczPodKursorem(), 3);
    EXPECT_EQ(window->KursorWtryskiwaczy(), Qt::PointingHandCursor);
    EXPECT_TRUE(RunUntil([&] { return Stored(kSwitchedOff) == 0x04; }, 5000));
    window->DrawInjectorIcons();
    EXPECT_NE(gui_test::Render(Shown()), before);

    ClickIcon(3);
    EXPECT_TRUE(RunUntil([&] { return Stored(kSwitchedOff) == 0x00; }, 5000));
    window->DrawInjectorIcons();
    EXPECT_EQ(gui_test::Render(Shown()), before);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(InjectorWindow, SixInjectorsShowTheHandOverSevenButAClickThereDoesNothing) {
    Live(6, 0x00, 0x3F);
    ClickIcon(7);
    EXPECT_EQ(window->WtryskiwaczPodKursorem(), 7);
    EXPECT_EQ(window->KursorWtryskiwaczy(), Qt::PointingHandCursor);
    Run(1000);
    EXPECT_EQ(Stored(kSwitchedOff), 0x00);
    // Off the icons the arrow shows, and clicks do nothing.
    gui_test::MouseMove(Shown(), {1, 1}, Qt::NoButton);
    EXPECT_EQ(window->WtryskiwaczPodKursorem(), 0);
    EXPECT_EQ(window->KursorWtryskiwaczy(), Qt::ArrowCursor);
    // The right button does nothing either.
    gui_test::MouseMove(Shown(), Icon(2), Qt::NoButton);
    gui_test::Click(Shown(), Icon(2), Qt::RightButton);
    Run(1000);
    EXPECT_EQ(Stored(kSwitchedOff), 0x00);
}

TEST_F(InjectorWindow, ABankCellMovesTheInjectorToItsBank) {
    Live(8, 0x00, 0xFF);
    window->ShowBanks(true);
    QWidget* cell = window->BankPanel(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(cell)->text(), "3");
    gui_test::Click(cell, {5, 5});
    EXPECT_TRUE(RunUntil([&] { return Stored(kBanks) == 0x04; }, 5000));
    EXPECT_EQ(model.InjectorBank(2), 2);
    EXPECT_EQ(cell->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_NE(window->BankPanel(1, 2)->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(window->BankPanel(1, 0)->palette().color(QPalette::Window), QColor(0, 128, 0));
}

TEST_F(InjectorWindow, FourInjectorsHideBankCellsFiveToEight) {
    Live(4, 0x00, 0x0F);
    window->ShowBanks(true);
    for (int bank = 1; bank <= 2; ++bank) {
        for (int index = 0; index < 4; ++index) EXPECT_TRUE(window->BankPanel(bank, index)->isVisible());
        for (int index = 4; index < 8; ++index) EXPECT_FALSE(window->BankPanel(bank, index)->isVisible());
    }
}

TEST_F(InjectorWindow, WithoutAControllerBankCellsWarnAndIconsDoNothing) {
    window->SetInjectorCount(4);
    window->InitInjectorBankPanels();
    window->ShowBanks(true);
    window->show();
    gui_test::Click(window->BankPanel(1, 0), {5, 5});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "No connection with controller");
    gui_test::MouseMove(window->Picture(2), {50, 20}, Qt::NoButton);
    EXPECT_EQ(window->KursorWtryskiwaczy(), Qt::ArrowCursor);
}

// As the setting dialogs: a control that takes the focus as the window shows gives it to the close
// button a moment later.
TEST_F(InjectorWindow, TheCloseButtonTakesTheFocusAMomentAfterTheWindowShows) {
    window->SetInjectorCount(4);
    auto* control = new QLineEdit(window.get());
    window->show();
    control->setFocus();
    ASSERT_EQ(window->focusWidget(), control);
    auto* close = window->findChild<QPushButton*>(QStringLiteral("btnZamknijOkno"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(gui_test::PumpUntil([&] { return window->focusWidget() == close; }, 5000));
}

}  // namespace
