// The settings controls against the simulated controller in process: an edit
// ends its scroll, the setting rules run, the model writes the value, the
// simulator's memory holds it and every control shows the model again.
#include "pages/SettingsControls.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "SettingsPageFixture.h"
#include "gui_common/Contrast.h"
#include "gui_common/NotWrittenText.h"
#include "gui_common/ReferenceImage.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"

namespace {

using settings_page_test::Control;
using settings_page_test::SettingsPage;
using namespace Vcl::Ixenctrls;

TEST(SettingControlTable, TextIdsTagsAndCaptionKeys) {
    const auto table = SettingControlTable();
    ASSERT_EQ(table.size(), 121u);
    struct Case {
        int index;
        int setting;
        int textId;
        std::int32_t tag;
    };
    const Case cases[] = {
        {0, 0, 0, -500900000},      // the engine type on the advanced page
        {23, 36, 36, -500903600},   // RPM switch-over
        {37, 113, 260, -500926000}, // bit 0 of setting 113 takes its own texts
        {45, 190, 269, -500926900}, // bit 1 of setting 190
        {62, 113, 261, -500926100},
        {120, 251, 251, -500925100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const TSettingControlEntry& e = table[c.index];
        EXPECT_EQ(e.settingId, c.setting);
        const int textId = SettingTextId(e.settingId, e.bit, e.textBase);
        EXPECT_EQ(textId, c.textId);
        EXPECT_EQ(SettingControlTag(textId), c.tag);
        EXPECT_EQ(TextIdOfSettingControlTag(c.tag), c.textId);
    }
    int perInjector = 0;
    for (const auto& e : table) perInjector += e.group == 3;
    EXPECT_EQ(perInjector, 16);
}

TEST_F(SettingsPage, EveryTableEntryBecomesOneControlWithItsCaption) {
    EXPECT_EQ(controls.Controls().size(), 121u);
    Control* rpm = At(36, "grdpnlPrzelaczenieGaz");
    EXPECT_EQ(ui::Tag(rpm), -500903600);
    EXPECT_EQ(rpm->Caption(), "RPM switch-over");
    EXPECT_EQ(At(97, "pnlKOW2")->Caption(), "     2");
    EXPECT_EQ(At(111, "pnlKP8")->Caption(), "     8");
}

TEST_F(SettingsPage, SpinnerEndOfScrollWritesTheSettingAndEveryControlFollows) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* main = At(1, "grdpnlUstawieniaAuta");
    Control* dialog = At(1, "grdpnl");  // the same setting in the petrol-injection dialog
    const int before = model.GetSetting(1).value;
    EXPECT_EQ(main->Value(), before);
    const int wanted = before == 4 ? 6 : 4;

    EndScroll(main, wanted, scLineUp);  // steps before the end write nothing
    Run(500);
    EXPECT_EQ(model.GetSetting(1).value, before);

    EndScroll(main, wanted);
    EXPECT_EQ(model.GetSetting(1).value, wanted);
    EXPECT_EQ(dialog->Value(), wanted);
    EXPECT_EQ(dialog->Spinner()->Position(), wanted);
    EXPECT_TRUE(Arrives(1, wanted));

    order.clear();
    EndScroll(main, wanted);  // the value the control holds: nothing again
    EXPECT_TRUE(order.empty());
}

TEST_F(SettingsPage, LinkedRpmLimitsAreWrittenLimitedAndWarnedAfterTheWrite) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* switchOver = At(36, "grdpnlPrzelaczenieGaz");
    Control* minimum = At(44, "grdpnlPrzelaczenieBenzyna");
    const int limit36 = model.GetSetting(36).value;
    ASSERT_LT(model.GetSetting(44).value, limit36);

    int position = limit36 + 3 <= minimum->Spinner()->Max() ? limit36 + 3 : minimum->Spinner()->Max();
    ASSERT_GT(position, limit36);
    minimum->Spinner()->OnScroll(minimum->Spinner(), scEndScroll, position);
    EXPECT_EQ(position, limit36);  // the control is handed the limited value
    EXPECT_EQ(model.GetSetting(44).value, limit36);
    EXPECT_EQ(minimum->Spinner()->Position(), limit36);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Value can not be bigger than RPM Switch-over Threshold");
    EXPECT_EQ(order, (std::vector<std::string>{"write 44", "warn"}));
    EXPECT_TRUE(Arrives(44, limit36));

    warnings.clear();
    int below = model.GetSetting(44).value - 2;
    switchOver->Spinner()->OnScroll(switchOver->Spinner(), scEndScroll, below);
    EXPECT_EQ(model.GetSetting(36).value, model.GetSetting(44).value);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Value can not be smaller than MINIMUM GAS RPM");
}

// An engine-type change warns that the maps need their points again; the
// warning is left to the engine-type dialog's own text while it shows.
TEST_F(SettingsPage, AnEngineTypeChangeWarnsThatTheMapsNeedTheirPointsAgain) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    bool dialogShown = false;  // the engine-type dialog says so in its own text
    controls.Hooks.EngineTypeDialogShown = [&] { return dialogShown; };
    Control* engine = At(0, "pnlNastawyPierwszy");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "with the engine-type dialog showing" : "on the settings page");
        dialogShown = shown;
        warnings.clear();
        order.clear();
        const int other = model.GetSetting(0).value == 0 ? 1 : 0;
        Choose(engine, other);
        EXPECT_EQ(model.GetSetting(0).value, other);
        EXPECT_TRUE(Arrives(0, other));
        if (shown) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(order, (std::vector<std::string>{"write 0"}));
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], "After change of setting: \"Engine type\" it is necessary to pick up the points "
                                   "on petrol and gas map again");
            EXPECT_EQ(order, (std::vector<std::string>{"warn", "write 0"}));
        }
    }
}

TEST_F(SettingsPage, AlgorithmQuestionCancelWritesNothingAndYesSavesFirst) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* algorithm = At(63, "grdpnlKonfiguracjaInstalacji");
    EXPECT_EQ(Texts(algorithm), (std::vector<std::string>{"Standard", "PRO"}));
    const int before = model.GetSetting(63).value;
    const int other = before == 0 ? 1 : 0;

    answer = TSettingQuestionAnswer::Cancel;
    int position = other;
    algorithm->FireScroll(scEndScroll, position);
    EXPECT_EQ(position, before);
    EXPECT_EQ(model.GetSetting(63).value, before);
    EXPECT_TRUE(order.empty());

    answer = TSettingQuestionAnswer::Yes;
    position = other;
    algorithm->FireScroll(scEndScroll, position);
    EXPECT_EQ(model.GetSetting(63).value, other);
    EXPECT_EQ(order, (std::vector<std::string>{"save", "write 63"}));
}

TEST_F(SettingsPage, BitListWritesTheWholeValueWithOnlyItsBitChanged) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* supply = At(113, "pnlZasilanieElektrozawor");  // bit 1
    const int before = model.GetSetting(113).value;
    const int bit = (before >> 1) & 1;
    EXPECT_EQ(supply->Value(), bit);
    Choose(supply, 1 - bit);
    const int expected = before ^ 2;
    EXPECT_EQ(model.GetSetting(113).value, expected);
    EXPECT_TRUE(Arrives(113, expected));
    EXPECT_EQ(At(113, "grdpnlPrzelaczenieBenzyna")->Value(), expected & 1);
    EXPECT_EQ(warnings.size(), bit == 0 ? 1u : 0u);  // switching the supply on warns
}

TEST_F(SettingsPage, ValueListsComeFromTheLanguageAndTheControllersLimits) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    EXPECT_EQ(Texts(At(8, "grdpnlKonfiguracjaInstalacji")), (std::vector<std::string>{"LPG", "CNG"}));

    model.ControllerInfo().firmwareBuild = 53;  // older switch panels: classic types only
    controls.Refresh(false);
    Control* switchType = At(112, "pnlRodzajCentralki");
    ASSERT_GE(switchType->ComboBox()->count(), 1);
    for (int i = 0; i < switchType->ComboBox()->count(); ++i) EXPECT_LT(switchType->ComboBox()->ItemValue(i), 2);

    for (auto [source, limit] : {std::pair{1, 8}, std::pair{2, 10}}) {
        model.SetObdSource(source);
        controls.Refresh(false);
        Control* protocol = At(192, "pnlObdProtokol");
        ASSERT_GT(protocol->ComboBox()->count(), 0);
        EXPECT_EQ(protocol->ComboBox()->ItemValue(protocol->ComboBox()->count() - 1), limit) << source;
    }
}

// A control takes an edit only while the link carries its write: before the connection, once it is live, after
// the link ended. An edit that ends anyway (it began while the control was on) is refused over the control's
// window: the control shows the controller's value again, the model keeps it, and nothing is written, then or on
// the next link.
TEST_F(SettingsPage, AControlIsOnOnlyWhileTheLinkCarriesItsWriteAndALateEditIsRefusedVisibly) {
    const auto on = [](Control* c) { return c->Spinner()->isEnabled() || c->ComboBox()->isEnabled(); };
    Control* rpm = At(32, "grdpnlPrzelaczenieGaz");
    Control* delay = At(38, "grdpnl");                         // the switch-over delay dialog's
    Control* sensor = At(15, "grdpnlKonfiguracjaInstalacji");  // applied at every notification
    controls.Refresh(false);                                   // the window's first, once the controls are made
    for (Control* c : controls.Controls())
        EXPECT_FALSE(on(c)) << "not connected: " << c->SettingId;
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    for (Control* c : {rpm, delay, sensor})
        EXPECT_TRUE(on(c)) << "live: " << c->SettingId;
    model.Disconnect();
    Run(500);
    for (Control* c : {rpm, delay, sensor})
        EXPECT_FALSE(on(c)) << "the link ended: " << c->SettingId;

    const std::string notWritten = gui_test::kNotWritten;
    for (Control* c : {rpm, delay, sensor}) {
        SCOPED_TRACE(c->SettingId);
        const int stored = model.GetSetting(c->SettingId).value;
        warnings.clear(), owners.clear(), order.clear();
        if (c == sensor) {
            Choose(c, stored == 3 ? 4 : 3);
        } else {
            EndScroll(c, stored + 1);
        }
        EXPECT_EQ(warnings, std::vector<std::string>{notWritten});
        EXPECT_EQ(owners, std::vector<QWidget*>{c->window()});
        EXPECT_EQ(order, std::vector<std::string>{"warn"}) << "no write's follow-up";
        EXPECT_EQ(model.GetSetting(c->SettingId).value, stored);
        EXPECT_EQ(c->Value(), stored) << "the controller's value shown again";
        EXPECT_EQ(Stored(c->SettingId), stored);
    }
    bus.clearLog();
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    for (const std::string& request : RequestLog())
        EXPECT_EQ(request.rfind("write area 8", 0), std::string::npos) << "nothing held to be sent later: " << request;
}

TEST_F(SettingsPage, ReadOnlyRefreshDisablesEveryControl) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    controls.Refresh(true);
    for (Control* c : controls.Controls()) {
        EXPECT_FALSE(c->ComboBox()->isEnabled()) << c->SettingId;
        EXPECT_FALSE(c->Spinner()->isEnabled()) << c->SettingId;
    }
}

TEST_F(SettingsPage, GasPressureAtItsMaximumReadsOffInRed) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    Control* pressure = At(183, "grdpnlPrzelaczenieBenzyna");
    const std::string base = pressure->BaseFormat;
    controls.GasPressureConfigFormat(pressure, pressure->Spinner()->Max());
    EXPECT_EQ(pressure->Spinner()->Format(), base + "' (" + language.GeneralText(84) + ")'");
    EXPECT_EQ(pressure->Spinner()->palette().color(QPalette::Text), QColor(Qt::red));
    controls.GasPressureConfigFormat(pressure, pressure->Spinner()->Min());
    EXPECT_EQ(pressure->Spinner()->Format(), base);
}

TEST_F(SettingsPage, SwitchOverPanelPicture) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    QWidget* panel = LaidOutSwitchOverPanel();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(panel), "settings_switch_over");
    for (Control* c : controls.Controls())
        if (c->parentWidget() == panel) {
            c->SetCaption("");  // one caption left out
            break;
        }
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), "settings_switch_over");
}

// Before a connection and in a settings file every control is greyed, and reading the values is what the
// installer is there for: a greyed list's value reads as well as a greyed spinner's, in the same colour.
TEST_F(SettingsPage, GreyedValuesReadBeforeAConnectionAndInASettingsFile) {
    struct Case {
        const char* what;
        bool fileView;
        const char* reference;
    };
    const Case cases[] = {
        {"before a connection", false, "settings_switch_over_not_connected"},
        {"a settings file shown", true, "settings_switch_over_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileView) {  // the file's values in the model, then the window's refresh of a file shown
            for (auto [id, value] : {std::pair{125, 1}, {37, 1}, {34, 5}})
                model.GetSetting(id).value = value;
            model.SetFileView(true);
        }
        controls.Refresh(c.fileView);
        QWidget* panel = LaidOutSwitchOverPanel();
        for (Control* control : controls.Controls()) {
            if (control->parentWidget() != panel) continue;
            ASSERT_FALSE(control->Spinner()->isEnabled() || control->ComboBox()->isEnabled()) << control->SettingId;
            const bool list = control->Spinner()->isHidden();
            QWidget* editor = list ? static_cast<QWidget*>(control->ComboBox()) : control->Spinner();
            EXPECT_GE(gui_test::ValueContrast(editor, list ? editor->height() : 0), gui_test::kReadableContrast)
                << control->SettingId << (list ? " (list)" : " (spinner)");
        }
        EXPECT_MATCHES_REFERENCE(gui_test::Render(panel), c.reference);
        TMyComboBox* mode = At(125, "grdpnlPrzelaczenieGaz")->ComboBox();
        const QString shown = mode->currentText();
        mode->setItemText(mode->currentIndex(), QString());  // one list's value left out
        EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), c.reference);
        mode->setItemText(mode->currentIndex(), shown);
    }
}

}  // namespace

struct SettingDetails : SettingsPage {
    std::vector<TSettingDialogRequest> shown;
    SettingDetails() {
        controls.Hooks.ShowDialog = [this](const TSettingDialogRequest& r) { shown.push_back(r); };
    }
};

TEST_F(SettingDetails, DetailButtonsOpenTheirSettingsDialogPrepared) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    struct Case {
        int setting;
        const char* container;
        TSettingDialog dialog;
        std::string message;
    };
    const Case cases[] = {
        {0, "pnlNastawyPierwszy", TSettingDialog::EngineType,
         "After any changes in above settings, it is necessary to pick up the points on petrol and gas map again."},
        {4, "grdpnlUstawieniaAuta", TSettingDialog::PetrolInjection, language.GeneralText(6)},
        {3, "grdpnlUstawieniaAuta", TSettingDialog::RpmSignal, ""},
        {9, "grdpnlKonfiguracjaInstalacji", TSettingDialog::GasInjector, ""},
        {15, "grdpnlKonfiguracjaInstalacji", TSettingDialog::GasLevel, ""},
        {39, "grdpnlKonfiguracjaInstalacji", TSettingDialog::SwitchSound, ""},
        {177, "grdpnlPrzelaczenieGaz", TSettingDialog::FastStart, language.MessageText(43)},
        {192, "pnlObdProtokol", TSettingDialog::ObdProtocol, ""},
        {248, "grdpnlKonfiguracjaInstalacji", TSettingDialog::PetrolExtraInjections, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        shown.clear();
        Control* control = At(c.setting, c.container);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->Button()->isHidden());
        control->Button()->click();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].dialog, c.dialog);
        EXPECT_EQ(shown[0].message, c.message);
        EXPECT_EQ(shown[0].secondBank, c.setting == 9 && model.HasSecondBank());
        EXPECT_EQ(shown[0].buzzerTest, c.setting == 39 && model.HasClassicSwitchPanel());
    }
    shown.clear();
    controls.OpenSettingDialog(At(1, "grdpnlUstawieniaAuta"));  // no dialog behind the cylinder count
    EXPECT_TRUE(shown.empty());
}

// A group's captions start at its own width and grow to the widest caption of
// the group in that window, so no caption is cut and they all end together.
TEST_F(SettingsPage, DialogGroupsTakeTheirFontsAndCaptionWidths) {
    controls.ApplyFonts();
    struct Case {
        int setting;
        const char* container;
        int font, indent;
    };
    const Case cases[] = {
        {3, "grdpnl", 11, 190},               // the RPM-signal dialog
        {97, "pnlKOW2", 9, 50},                // a per-injector correction
        {48, "Panel37", 10, 170},              // the calibration start dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Control* control = At(c.setting, c.container);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->FontSize, c.font);
        EXPECT_GE(control->Indent, c.indent);
        EXPECT_EQ(control->font().pointSize(), c.font);
        for (const Control* other : controls.Controls()) {
            if (other->Group != control->Group || other->window() != control->window()) continue;
            EXPECT_EQ(other->Indent, control->Indent) << other->Caption().toStdString();
            EXPECT_LE(QFontMetrics(other->font()).horizontalAdvance(other->Caption()) +
                          Vcl::Ixenctrls::TKontrolkaNastaw::kCaptionLeftMargin,
                      other->Indent)
                << other->Caption().toStdString();
        }
    }
    Control* main = At(36, "grdpnlPrzelaczenieGaz");  // the main pages are left to the layout pass
    EXPECT_EQ(main->FontSize, 0);
}
