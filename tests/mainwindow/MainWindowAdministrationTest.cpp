// The administration window end to end against the simulated controller,
// offscreen: what its buttons put on the wire (the simulator's request log),
// the strict hex entry, the erase question, the dumps and the coloured,
// bounded log, and its look.
#include <QAbstractButton>
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <array>

#include "MainWindowFixture.h"
#include "controls/Scope.h"
#include "dialogs/AdminLogView.h"
#include "dialogs/AdminPanelRules.h"
#include "dialogs/FrmAdministracja.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/VclColor.h"

namespace {

using mainwindow_test::MainWindowSession;

// A request of the PC as the simulator logged it.
struct Sent {
    unsigned context;
    unsigned message;
    std::vector<std::uint8_t> data;
    bool operator==(const Sent&) const = default;
};

struct AdministrationSession : MainWindowSession {
    // The requests of one class, in the order they came.
    std::vector<Sent> SentOfClass(unsigned context) {
        return server->withBus([context](sim::Bus& b) {
            std::vector<Sent> out;
            for (const sim::LoggedRequest& r : b.log())
                if (r.request.format == 1 && r.request.context() == context)
                    out.push_back({context, r.request.message,
                                   std::vector<std::uint8_t>(r.request.data.begin(), r.request.data.end())});
            return out;
        });
    }
    void ClearLog() {
        server->withBus([](sim::Bus& b) { b.clearLog(); });
    }
    // The first request of the class with this message, waited for; nullopt when none came.
    std::optional<Sent> WaitFor(unsigned context, unsigned message, int waitMs = 20000) {
        std::optional<Sent> found;
        PumpUntil(
            [&] {
                for (const Sent& s : SentOfClass(context))
                    if (s.message == message) {
                        found = s;
                        return true;
                    }
                return false;
            },
            waitMs);
        return found;
    }
    // The window shown through its menu, after the password's features.
    static TFrmAdministracja& Open(TFrmGui& window) {
        window.ShowAdminFeatures();
        gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
        auto* admin = dynamic_cast<TFrmAdministracja*>(gui_test::FindOrNull<QWidget>(window, "FrmAdministracja"));
        EXPECT_NE(admin, nullptr);
        EXPECT_TRUE(admin->isVisible());
        return *admin;
    }
    template <class T>
    static T* In(TFrmAdministracja& admin, const char* name) {
        return gui_test::Find<T>(admin, name);
    }
    static void Press(TFrmAdministracja& admin, const char* name) { In<QAbstractButton>(admin, name)->click(); }
    static QPlainTextEdit& Log(TFrmAdministracja& admin) { return *In<QPlainTextEdit>(admin, "memoLogi"); }
};

TEST_F(AdministrationSession, SwitchPanelRequestsReachTheControllerWithTheirBytes) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TFrmAdministracja& admin = Open(window);
    In<QTabWidget>(admin, "PageControl1")->setCurrentWidget(In<QWidget>(admin, "TabSheet5"));
    ClearLog();

    // A raw entry to page 7: one group is one number, low byte first.
    In<QSpinBox>(admin, "Spinner1")->setValue(7);
    EXPECT_EQ(In<QLabel>(admin, "Label1")->text(), "0x7");
    In<QLineEdit>(admin, "Edit1")->setText("A5 0102");
    Press(admin, "Button12");
    const auto raw = WaitFor(1, 0xF7);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->data, (std::vector<std::uint8_t>{0xA5, 0x02, 0x01}));

    // Text that is not hex: a clear message, nothing on the wire.
    ClearLog();
    boxes.clear();
    In<QSpinBox>(admin, "Spinner1")->setValue(9);
    In<QLineEdit>(admin, "Edit1")->setText("12 3G");
    Press(admin, "Button12");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Nothing was sent"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("position 5: \"G\""), std::string::npos) << boxes[0];
    EXPECT_FALSE(WaitFor(1, 0xF9, 800));

    // Page reads of area 15: no data. (The controller answers none of these requests: each waits out its
    // retries before the next goes.)
    ClearLog();
    Press(admin, "Button14");
    const auto page5 = WaitFor(1, 0xF5);
    ASSERT_TRUE(page5);
    EXPECT_TRUE(page5->data.empty());

    // Pages 4 and 5 in one hand-built item: two data-less requests, one after the other, sent once.
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->Transport->GetTxQue().empty(); }, 20000));
    ClearLog();
    Press(admin, "Button23");
    ASSERT_TRUE(WaitFor(1, 0xF5));
    PumpUntil([] { return false; }, 600);
    std::vector<Sent> pair;
    for (const Sent& s : SentOfClass(1))
        if (s.message == 0xF4 || s.message == 0xF5) pair.push_back(s);
    EXPECT_EQ(pair, (std::vector<Sent>{{1, 0xF4, {}}, {1, 0xF5, {}}})) << "no retries";

    // The bit boxes of page 6: "Invert" with "AutoUpdate" sends the inverted byte at once.
    ClearLog();
    Press(admin, "Button18");  // none
    In<QCheckBox>(admin, "CheckBox4")->click();  // bit 1
    Press(admin, "Button16");
    auto bits = WaitFor(1, 0xF6);
    ASSERT_TRUE(bits);
    EXPECT_EQ(bits->data, std::vector<std::uint8_t>{0x02});
    Press(admin, "Button22");  // AutoUpdate on
    EXPECT_TRUE(In<QCheckBox>(admin, "CheckBox12")->isChecked());
    ClearLog();
    Press(admin, "Button20");
    bits = WaitFor(1, 0xF6);
    ASSERT_TRUE(bits);
    EXPECT_EQ(bits->data, std::vector<std::uint8_t>{0xFD});
    // "Single": a box checked leaves only its bit.
    Press(admin, "Button21");
    ClearLog();
    In<QCheckBox>(admin, "CheckBox3")->click();  // already set: cleared, not single
    In<QCheckBox>(admin, "CheckBox3")->click();  // set again: alone
    ASSERT_TRUE(PumpUntil([&] {
        const auto sent = SentOfClass(1);
        return !sent.empty() && sent.back().message == 0xF6 && sent.back().data == std::vector<std::uint8_t>{0x01};
    })) << "only bit 0 left";
    window.PotwierdzZamkniecie = false;
}

TEST_F(AdministrationSession, ErasingTheHistoryAsksFirstAndTheObdCommandTakesOnlyANumber) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TFrmAdministracja& admin = Open(window);
    constexpr unsigned kEraseHistory = 18;
    ClearLog();
    boxes.clear();
    answer = ui::idNo;
    Press(admin, "btnKasowanieHZS");
    ASSERT_EQ(boxes, std::vector<std::string>{"Do you want to erase the change history of the controller?"});
    EXPECT_FALSE(WaitFor(4, kEraseHistory, 800));
    answer = ui::idYes;
    Press(admin, "btnKasowanieHZS");
    EXPECT_TRUE(WaitFor(4, kEraseHistory));

    // The OBD module command: a decimal number, else the conversion's message and nothing sent.
    constexpr unsigned kObdModuleClass = 6;
    boxes.clear();
    In<QLineEdit>(admin, "edtObdModulAdmin")->setText("13x");
    Press(admin, "Button1");
    EXPECT_EQ(boxes, std::vector<std::string>{"'13x' is not a valid integer value"});
    In<QLineEdit>(admin, "edtObdModulAdmin")->setText("77");
    Press(admin, "Button1");
    const auto command = WaitFor(kObdModuleClass, 77);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->data.empty());
    const auto sent = SentOfClass(kObdModuleClass);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent& s) { return s.message == 77; }), 1)
        << "the refused entry sent nothing";
    window.PotwierdzZamkniecie = false;
}

TEST_F(AdministrationSession, TheLogShowsTheModelInColourWhileOpenAndStaysBounded) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TFrmAdministracja& admin = Open(window);
    QPlainTextEdit& log = Log(admin);
    // The model's traffic arrives while the window is open.
    ASSERT_TRUE(PumpUntil([&] { return log.document()->blockCount() > 3; }));
    EXPECT_TRUE(window.Sterownik->HasLogHandler());

    // Each line keeps its colour.
    Press(admin, "btnCzyszczenie");
    In<QCheckBox>(admin, "chbxLogujTransmisjeBiezaca")->click();
    In<QCheckBox>(admin, "CheckBox2")->click();
    In<QCheckBox>(admin, "chbxLogujOnWire")->click();
    In<QCheckBox>(admin, "chbxLogujOBD")->click();
    In<QCheckBox>(admin, "cgbxLogujStanPracy")->click();
    Press(admin, "btnCzyszczenie");
    window.AdminLog("red line", ui::clRed);
    window.AdminLog("", ui::clBlack);  // ignored
    window.AdminLog("blue line", ui::clBlue);
    const QTextBlock first = log.document()->findBlockByNumber(0);
    EXPECT_EQ(first.text(), "red line");
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(first.next().text(), "blue line");
    EXPECT_EQ(first.next().begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
    // A language change is logged, in black.
    Press(admin, "btnCzyszczenie");
    for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
        if (ui::Tag(item) == ljEnglish) window.SelectLanguage(item);
    const QTextBlock change = log.document()->find(QStringLiteral("Zmiana języka")).block();
    ASSERT_TRUE(change.isValid()) << log.toPlainText().toStdString();
    EXPECT_EQ(change.text(), QStringLiteral("Zmiana języka"));
    EXPECT_EQ(change.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 0));

    // A long session keeps the newest lines only.
    const int limit = 20000;
    for (int i = 0; i < limit + 100; ++i) window.AdminLog("line " + std::to_string(i), ui::clBlack);
    EXPECT_EQ(log.document()->blockCount(), limit);
    EXPECT_EQ(log.document()->lastBlock().text(), QString("line %1").arg(limit + 99));

    // Closed, the window no longer hears the model; lines sent meanwhile are lost.
    admin.close();
    EXPECT_FALSE(window.Sterownik->HasLogHandler());
    Press(admin, "btnCzyszczenie");
    window.AdminLog("lost", ui::clBlack);
    EXPECT_TRUE(log.document()->isEmpty());
    // A link that becomes live leaves a closed window closed.
    window.OnControllerEvent(ceLinkStageChanged, nullptr, 0);
    EXPECT_FALSE(admin.isVisible());
    EXPECT_FALSE(window.Sterownik->HasLogHandler());
    // Opened again: the same window, the handler back.
    gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
    EXPECT_EQ(gui_test::FindOrNull<QWidget>(window, "FrmAdministracja"), &admin);
    EXPECT_TRUE(window.Sterownik->HasLogHandler());
    // An open window is opened again when the link becomes live: the model's log is its own again.
    window.Sterownik->SetLogHandler({});
    window.OnControllerEvent(ceLinkStageChanged, nullptr, 0);
    EXPECT_TRUE(admin.isVisible());
    EXPECT_TRUE(window.Sterownik->HasLogHandler());
    window.PotwierdzZamkniecie = false;
}

TEST_F(AdministrationSession, TheExtrasFollowTheModelAndTheirChangesReachTheController) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    ClearLog();
    TFrmAdministracja& admin = Open(window);
    // Opening shows the pressure options as read and writes nothing back.
    constexpr unsigned kPressureOptions = 31;
    const auto controllerOptions = [&] {
        return server->withBus([](sim::Bus& b) { return b.master().memory().area(8)[kPressureOptions]; });
    };
    const std::uint8_t before = controllerOptions();
    EXPECT_EQ(In<QCheckBox>(admin, "cbxKorekta5Bar")->isChecked(), (before & 4) != 0);
    EXPECT_EQ(In<QCheckBox>(admin, "chbxTabelkaOdCisnienia")->isChecked(), (before & 2) != 0);
    PumpUntil([] { return false; }, 500);
    constexpr unsigned kSettingsArea = 8;
    for (const Sent& write : SentOfClass(2))
        EXPECT_NE(write.message >> 4, kSettingsArea) << "a setting written on opening";

    // The 5-bar correction box reaches the controller's memory.
    In<QCheckBox>(admin, "cbxKorekta5Bar")->click();
    const bool on = In<QCheckBox>(admin, "cbxKorekta5Bar")->isChecked();
    ASSERT_TRUE(PumpUntil([&] { return ((controllerOptions() & 4) != 0) == on; }));
    EXPECT_EQ(controllerOptions() & ~4, before & ~4);

    // Settings read again: the boxes follow the model, and their handlers write nothing back.
    PumpUntil([&] { return window.Sterownik->Transport->GetTxQue().empty(); }, 5000);
    ClearLog();
    TNastawa& options = window.Sterownik->GetSetting(kPressureOptions);
    options.value ^= 2 | 4;
    window.OnControllerEvent(ceSettingsRead, nullptr, 0);
    EXPECT_EQ(In<QCheckBox>(admin, "cbxKorekta5Bar")->isChecked(), !on);
    EXPECT_EQ(In<QCheckBox>(admin, "chbxTabelkaOdCisnienia")->isChecked(), (options.value & 2) != 0);
    PumpUntil([] { return false; }, 500);
    for (const Sent& write : SentOfClass(2))
        EXPECT_NE(write.message >> 4, kSettingsArea) << "a setting written by the settings read";

    // The live calibration values on the calibration page: all twelve, each in its own edit.
    ASSERT_TRUE(PumpUntil([&] { return !In<QLineEdit>(admin, "LabeledEdit1")->text().isEmpty(); }));
    TKalibracjaPanel& panel = window.Sterownik->GetTransmission().calibration;
    panel.multiplier = 131;
    panel.meanCurrentTime = 3.125;
    panel.referenceTime = 3.25;
    panel.meanAveragedTime = 3.0625;
    panel.difference = 0.125;
    panel.idleMultiplier = 1.05;
    panel.correctionStep = -0.02;
    std::array<std::uint8_t, 512> frame{};
    window.OnControllerEvent(ceLiveFrame, frame.data(), std::int32_t(frame.size()));
    const auto texts = admin::DiagnosticTexts(window.Sterownik->GetTransmission());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(In<QLineEdit>(admin, admin::kDiagnosticEdits[i].name)->text().toStdString(), texts[i])
            << admin::kDiagnosticEdits[i].name;
    EXPECT_EQ(In<QLineEdit>(admin, "MnoznikIxen")->text(), "1.31");
    EXPECT_EQ(In<QLineEdit>(admin, "kwo_arytm_cwb")->text(), "3.1250000");
    EXPECT_EQ(In<QLineEdit>(admin, "ZmianaIleKrok")->text(), "-0.02");

    // AFR: the inputs listed, the switch turning the display on, the menu's "AFR off" unticking it.
    auto* inputs = In<QComboBox>(admin, "cbxAFR");
    ASSERT_EQ(inputs->count(), 2);
    EXPECT_EQ(inputs->currentData().toInt(), window.RodzajAfr);
    EXPECT_FALSE(inputs->isEnabled());
    In<QCheckBox>(admin, "chbxObslugaAFR")->click();
    EXPECT_TRUE(window.AfrWlaczone);
    EXPECT_TRUE(inputs->isEnabled());
    window.menuAFRWylaczClick();
    EXPECT_FALSE(In<QCheckBox>(admin, "chbxObslugaAFR")->isChecked());

    // The idle slider box alternates between checked and grey, and sets the chart option bit.
    auto* slider = In<QCheckBox>(admin, "CheckBox1");
    EXPECT_EQ(slider->checkState(), Qt::PartiallyChecked);
    slider->click();
    EXPECT_EQ(slider->checkState(), Qt::Checked);
    EXPECT_EQ(window.Sterownik->ChartOptionOverride() & 8, 8);
    slider->click();
    EXPECT_EQ(slider->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(window.Sterownik->ChartOptionOverride() & 8, 0);

    // Absolute pressure: the box and the controller menu's item (F4) are one switch.
    auto* absolute = In<QCheckBox>(admin, "chbxCisnienieABS");
    auto* item = gui_test::Find<QAction>(window, "menuCisnienieBezgledneRoznicowe");
    const bool wasAbsolute = window.Sterownik->IsAbsolutePressure();
    EXPECT_EQ(absolute->isChecked(), wasAbsolute);
    absolute->click();
    EXPECT_EQ(window.Sterownik->IsAbsolutePressure(), !wasAbsolute);
    EXPECT_EQ(item->isChecked(), !wasAbsolute);
    item->trigger();
    EXPECT_EQ(window.Sterownik->IsAbsolutePressure(), wasAbsolute);
    EXPECT_EQ(absolute->isChecked(), wasAbsolute);
    window.PotwierdzZamkniecie = false;
}

// The OBD monitor box shows what the OBD source holds (setting 193 of the controller's own OBD here), each
// time the window opens and after every settings read; its change reaches the controller.
TEST_F(AdministrationSession, TheObdMonitorShowsWhatTheObdSourceHolds) {
    constexpr unsigned kObdMonitor = 193;
    const auto held = [&] {
        return server->withBus([](sim::Bus& b) { return b.master().memory().area(8)[kObdMonitor]; });
    };
    const auto hold = [&](std::uint8_t value) {
        server->withBus([value](sim::Bus& b) { b.master().memory().area(8)[kObdMonitor] = value; });
    };
    server->withBus([](sim::Bus& b) { b.obdVehicle().pluggedToController = true; });
    hold(1);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    // The controller's own OBD, the installer's choice when the window asks.
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    ASSERT_TRUE(PumpUntil([&] {
        if (chooser->isVisible()) chooser->btnWyborSterownik->click();
        return model.ObdSource() == osController && !model.ObdSettingsAwaited() && !chooser->isVisible();
    }));
    TFrmAdministracja& admin = Open(window);
    auto* monitor = In<QCheckBox>(admin, "chbxMonitorOBD");
    EXPECT_TRUE(monitor->isChecked());
    ASSERT_TRUE(monitor->isEnabled());
    monitor->click();
    EXPECT_FALSE(monitor->isChecked());
    ASSERT_TRUE(PumpUntil([&] { return held() == 0; }));

    // Closed, the controller's value changes; opened again after the settings are read, the box shows it.
    admin.close();
    hold(1);
    ASSERT_TRUE(model.ReadSettingValues());
    ASSERT_TRUE(PumpUntil([&] { return model.GetSetting(kObdMonitor).value == 1; }));
    gui_test::Find<QAction>(window, "menuAdministracja")->trigger();
    EXPECT_TRUE(monitor->isChecked());
    // Read while the window is open: it follows.
    hold(0);
    ASSERT_TRUE(model.ReadSettingValues());
    ASSERT_TRUE(PumpUntil([&] { return !monitor->isChecked(); }));
    window.PotwierdzZamkniecie = false;
}

TEST_F(AdministrationSession, DumpsStopWhereAskedAndShowTheRecordingsBytes) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    TFrmAdministracja& admin = Open(window);
    QPlainTextEdit& log = Log(admin);

    // "-5" becomes 0: the dump ends with record 0 (an empty store: its block at 2).
    In<QLineEdit>(admin, "edtIloscLini")->setText("-5");
    Press(admin, "Button2");
    EXPECT_EQ(In<QLineEdit>(admin, "edtIloscLini")->text(), "0");
    ASSERT_EQ(log.document()->blockCount(), 1);
    EXPECT_TRUE(log.document()->firstBlock().text().startsWith("2\t0\t00 00 00 00 00 00    00 "));
    In<QLineEdit>(admin, "edtIloscLini")->setText("4");
    Press(admin, "btnCzyszczenie");
    Press(admin, "Button2");
    EXPECT_EQ(log.document()->blockCount(), 5);
    // 65,536 records: the log keeps the newest of their lines.
    In<QLineEdit>(admin, "edtIloscLini")->setText("65536");
    Press(admin, "Button2");
    const std::vector<std::string> lines =
        admin::ObdFrameDumpLines(gui_test::Find<TScope>(window, "Scope")->Store(), TScope::kStoreSize, 65536);
    ASSERT_EQ(lines.size(), 65537u);
    ASSERT_EQ(log.document()->blockCount(), TAdminLogView::kLogLineLimit);
    EXPECT_EQ(log.document()->firstBlock().text().toStdString(), lines[lines.size() - TAdminLogView::kLogLineLimit]);
    EXPECT_EQ(log.document()->lastBlock().text().toStdString(), lines.back());

    // The OBD module's recording: 1,000 lines of its bytes.
    auto& ring = window.Sterownik->images().obdScannerRing;
    for (std::size_t i = 0; i < sizeof ring; ++i) ring[i] = std::uint8_t(i * 7);
    Press(admin, "btnCzyszczenie");
    Press(admin, "Button4");
    ASSERT_EQ(log.document()->blockCount(), 1000);
    EXPECT_EQ(log.document()->findBlockByNumber(1).text().toStdString(),
              admin::ObdModuleDumpLines(ring, sizeof ring)[1]);
    window.PotwierdzZamkniecie = false;
}

TEST_F(AdministrationSession, TheWindowLooksAsDrawn) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    TFrmAdministracja& admin = Open(window);
    admin.close();  // no model lines in the picture
    admin.resize(900, 560);
    In<QTabWidget>(admin, "PageControl1")->setCurrentWidget(In<QWidget>(admin, "TabSheet5"));
    window.menuAdministracjaClick();
    window.Sterownik->SetLogHandler({});
    Press(admin, "btnCzyszczenie");
    admin.AddLogLine("Identyfikacja", ui::clNavy);
    admin.AddLogLine("Brak odpowiedzi", ui::clRed);
    admin.AddLogLine("Ramka OK", ui::clGreen);
    In<QCheckBox>(admin, "CheckBox5")->setChecked(true);
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&admin), "administration-window");
    In<QWidget>(admin, "Button23")->hide();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&admin), "administration-window");
    window.PotwierdzZamkniecie = false;
}

}  // namespace
