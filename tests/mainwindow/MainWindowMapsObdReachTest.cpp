// The map chart and the OBD page's codes and auto-erase list in the whole main window, against the simulated
// controller with its own OBD and a car with two codes, in each state of the link (disconnected, before the
// identification, the settings read but the link not live, the controller in its loader after a reset, live):
// a correction cell, the RPM correction's erasing and the algorithm on the chart; a code in an auto-erase slot,
// the erase-all box, the list's clearing, the erase counter's reset and the car's codes erased. Each is off
// while the link cannot carry its write, and a change that reaches it anyway (a key or a click that came before
// it heard of it) is refused visibly: told over the window, the control showing what the device holds, nothing
// written then or later. Live, the change reaches the device's memory. A code being typed into a slot when the
// link goes is told as not written, the slot showing the list again. A change asked about, the link gone while
// the question was open, is refused the same way.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/Wykres3D.h"
#include "gui_common/FindWidget.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/NotWrittenText.h"
#include "model/Sterownik.h"
#include "pages/ObdCodePanel.h"
#include "shell/PageRegistry.h"

// Named: the unity batch holds other window tests with rows of their own.
namespace maps_obd_reach {
namespace {

using mainwindow_test::MainWindowSession;
using Bytes = std::vector<std::uint8_t>;

using gui_test::kNotWritten;

// The controller's settings: its OBD protocol, the algorithm, the chart's options, the OBD source's erase counter
// and its auto-erase list (two bytes a slot, last two digits first).
constexpr int kObdProtocol = 192, kAlgorithm = 63, kFirmwareOptions = 118, kCurveOptions = 119, kEraseCounter = 194,
              kFirstSlot = 216;
constexpr unsigned kSettingsArea = 8, kCorrectionArea = 10, kCurveArea = 9, kRowWidth = 25, kImageRow = 32;
// The gas pressure correction curve: shown (setting 119), its points (x, y) from setting 128.
constexpr int kPressureCurve = 128, kPressureCurveBytes = 16;
constexpr std::uint8_t kPressureCurveShown = 8;
// The cell a key raises (map column 3, load row 5) and one the RPM correction's erasing resets to 100.
constexpr unsigned kEditedColumn = 3, kEditedRow = 5, kErasedColumn = 7, kErasedRow = 9;
constexpr std::uint8_t kErasedCellValue = 120, kNeutral = 100;
const Bytes kStoredList{0x20, 0x04, 0, 0};  // P0420 in slot 1
constexpr std::uint8_t kStoredCounter = 7;
constexpr unsigned kAlgorithmCommand = 14;  // a controller command (class 4)
constexpr int kUpKey = 38;

enum class TLink { Disconnected, BeforeIdentification, SettingsReadNotLive, ControllerInLoader, ResetIntoLoader, Live };

struct TReachRow {
    const char* name;
    TLink link;
};

void PrintTo(const TReachRow& row, std::ostream* out) { *out << row.name; }

struct MainWindowMapsObdReach : MainWindowSession {
    // Run at a question's box (a Yes/No box), once: the link goes while the question is open.
    std::function<void()> atQuestion;
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
    void SetUp() override {
        MainWindowSession::SetUp();
        ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            owners.push_back(r.owner);
            if (r.buttons != ui::MessageButtons::Ok && atQuestion) std::exchange(atQuestion, nullptr)();
            return answer;
        });
        server->withBus([](sim::Bus& onBus) {
            sim::ObdVehicle& car = onBus.obdVehicle();
            car.pluggedToController = true;
            car.stored = {{0x03, 0x01}, {0x12, 0x34}};
            sim::Bytes& settings = onBus.master().memory().area(kSettingsArea);
            settings[kObdProtocol] = 1;  // automatic
            settings[kAlgorithm] = 0;
            settings[kFirmwareOptions] &= ~0x44;  // the algorithm buttons, one bank
            settings[kCurveOptions] = 0;
            settings[kEraseCounter] = kStoredCounter;
            std::copy(kStoredList.begin(), kStoredList.end(), settings.begin() + kFirstSlot);
            sim::Bytes& corrections = onBus.master().memory().area(kCorrectionArea);
            std::fill(corrections.begin(), corrections.begin() + 500, kNeutral);
            corrections[kErasedColumn * kRowWidth + kErasedRow] = kErasedCellValue;
        });
    }

    std::uint8_t Setting(int id) {
        return server->withBus(
            [&](sim::Bus& onBus) { return onBus.master().memory().area(kSettingsArea)[unsigned(id)]; });
    }
    Bytes List() {
        Bytes out;
        for (int i = 0; i < int(kStoredList.size()); ++i)
            out.push_back(Setting(kFirstSlot + i));
        return out;
    }
    std::uint8_t Cell(unsigned column, unsigned row) {
        return server->withBus(
            [&](sim::Bus& onBus) { return onBus.master().memory().area(kCorrectionArea)[column * kRowWidth + row]; });
    }
    std::size_t Erasures() {
        return server->withBus([](sim::Bus& onBus) { return onBus.obdVehicle().erasures; });
    }
    // The RPM correction's erasing or the algorithm's command, since the log was cleared.
    bool Commanded(unsigned command) {
        return server->withBus([&](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log())
                if (r.request.format == 1 && r.request.context() == 4 && r.request.message == command) return true;
            return false;
        });
    }
    // A write of the controller's settings or its correction map, since the log was cleared.
    bool WroteSettingsOrMap() {
        return server->withBus([](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log()) {
                const sim::Request& q = r.request;
                if (q.format == 1 && q.context() == 2 && (q.message == 0x8F || q.message == 0xAF)) return true;
            }
            return false;
        });
    }
    // A write of the controller's settings or its curve tables, since the log was cleared.
    bool WroteSettingsOrCurve() {
        return server->withBus([](sim::Bus& onBus) {
            for (const sim::LoggedRequest& r : onBus.log()) {
                const sim::Request& q = r.request;
                if (q.format == 1 && q.context() == 2 && (q.message == 0x8F || q.message >> 4 == kCurveArea))
                    return true;
            }
            return false;
        });
    }
    Bytes CurvePage() {
        return server->withBus([](sim::Bus& onBus) {
            const sim::Bytes& table = onBus.master().memory().area(kCurveArea);
            return Bytes(table.begin(), table.begin() + 256);
        });
    }
    void ClearLog() {
        server->withBus([](sim::Bus& onBus) { onBus.clearLog(); });
    }
    void Reconnect(TFrmGui& window) {
        auto* connect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
        connect->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        connect->trigger();
    }
    // Live, the controller's own OBD the source, its list and the car's codes shown.
    void ConnectWithTheCodes(TFrmGui& window) {
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        ASSERT_NO_FATAL_FAILURE(AwaitTheCodes(window));
    }
    void AwaitTheCodes(TFrmGui& window) {
        TSterownik& model = *window.Sterownik;
        auto* erase = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
        ASSERT_TRUE(PumpUntil([&] {
            return model.ObdSource() == osController && !model.ObdSettingsAwaited() && erase->isEnabled() &&
                   Slot(window, 1)->Code() == "P0420";
        })) << model.ObdSource()
            << model.ObdSettingsAwaited() << erase->isEnabled() << Slot(window, 1)->Code();
        auto* read = gui_test::Find<QPushButton>(window, "btnBledyBiezace");
        ASSERT_TRUE(PumpUntil([&] {
            if (Listed(window) == 2) return true;
            read->click();
            return PumpUntil([&] { return Listed(window) == 2; }, 3000);
        }));
    }
    static std::size_t Listed(TFrmGui& window) {
        return std::size_t(
            gui_test::Find<QWidget>(window, "sboxBledyOBD")->findChildren<TFrmKontrolkaBleduObd*>().size());
    }
    static TFrmKontrolkaBleduObd* Slot(TFrmGui& window, int number) {
        for (auto* slot :
             gui_test::Find<QWidget>(window, "sbxKasowanieBledowObd")->findChildren<TFrmKontrolkaBleduObd*>())
            if (slot->Number() == number) return slot;
        return nullptr;
    }
    // The chart on the RPM correction grid, the cell to raise selected, its keys where the focus is.
    static TWykres3D* ChartOnTheCorrections(TFrmGui& window) {
        auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
        window.ShowTab(PageIndex(TPageId::Map), true);
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->setCurrentIndex(mvCorrection);
        if (!chart->Series(TWykres3D::bRpmCorrection).state) chart->ClickButton(TWykres3D::bRpmCorrection);
        chart->Render();
        chart->SelectCells(int(kEditedColumn) + 1, 25 - int(kEditedRow), 25 - int(kEditedRow), int(kEditedColumn) + 1);
        chart->FocusChart();
        return chart;
    }
    static std::uint8_t ShownCell(TFrmGui& window, unsigned column, unsigned row) {
        return window.Sterownik->images().correctionMap1[column * kImageRow + row];
    }
};

struct MainWindowMapsObdReachRows : MainWindowMapsObdReach, ::testing::WithParamInterface<TReachRow> {};

// One control: the view it is shown in, whether it is on, the change made (as a key or a click that came before the
// control was greyed, when it is off), the answer to its question, whether the device holds the change, and whether
// the page shows the device's value (the value before the change, where it was refused).
struct TControlCase {
    const char* name;
    std::function<void()> show;
    std::function<bool()> on;
    std::function<void()> change;
    int answer;
    std::function<bool()> written;
    std::function<bool()> shownAsBefore;
    // The installer could make the change (the chart's keys go to a chart that shows).
    std::function<bool()> exposed = [] { return true; };
};

TEST_P(MainWindowMapsObdReachRows, EachChartAndObdControlIsOffOrWritesWhatTheLinkCarries) {
    const TLink link = GetParam().link;
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithTheCodes(window));
    TSterownik& model = *window.Sterownik;
    auto* eraseAll = gui_test::Find<QCheckBox>(window, "CheckBox17");
    auto* clearList = gui_test::Find<QPushButton>(window, "btnKasujListeBledow");
    auto* resetCounter = gui_test::Find<QPushButton>(window, "Button1");
    auto* counter = gui_test::Find<QLabel>(window, "pnlLicznikKasowaniaObd");
    auto* eraseCodes = gui_test::Find<QPushButton>(window, "btnObdKasujBledy");
    ASSERT_FALSE(eraseAll->isHidden()) << "the controller's OBD has the extension";
    TWykres3D* chart = ChartOnTheCorrections(window);

    // A code being typed into a slot, then the row's state.
    gui_test::TypeText(Slot(window, 2)->edtBlad, "P030");
    boxes.clear(), owners.clear();
    bool restoreLine = false;
    switch (link) {
    case TLink::Disconnected:
        gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return !window.PolaczenieGotowe && Panel(window) == "No connection"; }));
        break;
    case TLink::BeforeIdentification:
        server->withBus([](sim::Bus& onBus) { onBus.faults().silent = true; });
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "Checking..."; })) << Panel(window);
        break;
    case TLink::SettingsReadNotLive:
        // The line falls silent as the procedure goes on from the settings to the vehicle data.
        server->withBus([](sim::Bus& onBus) {
            onBus.setObserver([&onBus](const sim::LoggedRequest& r) {
                if (r.request.format == 1 && r.request.context() == 1 && r.request.message == 0x70)
                    onBus.faults().silent = true;
            });
        });
        restoreLine = true;
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return model.GetLinkStage() == lsSettingValues; }));
        break;
    case TLink::ControllerInLoader:
        server->withBus([](sim::Bus& onBus) { onBus.master().restartInLoader(true); });
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader != 0; }));
        PumpUntil([] { return false; }, 1000);  // the loader's link settled
        break;
    case TLink::ResetIntoLoader:
        // The administration window's reset into the loader, on the link as it is.
        model.ResetController();
        ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader != 0; }));
        PumpUntil([] { return false; }, 1000);
        break;
    case TLink::Live: break;
    }
    const bool reached = link == TLink::Live;
    if (reached) {
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
        EXPECT_EQ(Slot(window, 2)->Code(), "P030") << "typed on";
        Slot(window, 2)->ClearTexts();
    } else {
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kNotWritten), 1)
            << "the code being typed told as not written: " << ::testing::PrintToString(boxes);
        EXPECT_EQ(Slot(window, 2)->Code(), "") << "the list as the controller holds it";
        EXPECT_EQ(Slot(window, 1)->Code(), "P0420");
    }

    ClearLog();
    const std::size_t listed = Listed(window);
    const TControlCase controls[] = {
        {"correction cell", [&] { ChartOnTheCorrections(window); },
         [&] { return chart->Series(TWykres3D::bEraseCorrection).clickable; },  // the chart not greyed
         [&] {
             int key = kUpKey;
             chart->HandleKey(key, Qt::ControlModifier);
         },
         ui::idYes, [&] { return Cell(kEditedColumn, kEditedRow) == kNeutral + 1; },
         [&] { return ShownCell(window, kEditedColumn, kEditedRow) == kNeutral; }, [&] { return chart->isVisible(); }},
        {"RPM correction erased", [&] { ChartOnTheCorrections(window); },
         [&] { return chart->Series(TWykres3D::bEraseCorrection).clickable; },
         [&] { chart->ClickButton(TWykres3D::bEraseCorrection); }, ui::idYes,
         [&] { return Cell(kErasedColumn, kErasedRow) == kNeutral; },
         [&] { return ShownCell(window, kErasedColumn, kErasedRow) == kErasedCellValue; }},
        {"algorithm",
         [&] {
             gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->setCurrentIndex(mvTable);
             chart->Render();
         },
         [&] { return chart->Series(TWykres3D::bPro).clickable; }, [&] { chart->ClickButton(TWykres3D::bPro); },
         ui::idNo,  // changed without saving the settings first
         [&] { return Commanded(kAlgorithmCommand); },
         [&] { return model.GetSetting(kAlgorithm).value == 0 && chart->Series(TWykres3D::bStandard).state; }},
        {"auto-erase slot", [] {}, [&] { return Slot(window, 2)->edtBlad->isEnabled(); },
         [&] { Slot(window, 2)->edtBlad->setText("P0300"); }, ui::idYes,
         [&] {
             return List() == Bytes{0x20, 0x04, 0x00, 0x03};  // in the order shown: slot 1, then slot 2
         },
         [&] { return Slot(window, 2)->Code().empty() && Slot(window, 1)->Code() == "P0420"; }},
        {"erase-all box", [] {}, [&] { return eraseAll->isEnabled(); },
         [&] {
             eraseAll->setChecked(true);
             Q_EMIT eraseAll->clicked(true);
         },
         ui::idYes, [&] { return Setting(kFirstSlot) == 0xFF && Setting(kFirstSlot + 1) == 0xFF; },
         [&] { return !eraseAll->isChecked(); }},
        {"list cleared", [] {}, [&] { return clearList->isEnabled(); }, [&] { Q_EMIT clearList->clicked(false); },
         ui::idYes,
         [&] {
             return List() == Bytes{0, 0, 0, 0};
         },
         [&] { return Slot(window, 1)->Code() == "P0420"; }},
        {"counter reset", [] {}, [&] { return resetCounter->isEnabled(); },
         [&] { Q_EMIT resetCounter->clicked(false); }, ui::idYes,
         [&] { return Setting(kEraseCounter) == 0 && counter->text() == "0"; },
         [&] { return counter->text() == QString::number(kStoredCounter); }},
        {"codes erased", [] {}, [&] { return eraseCodes->isEnabled(); }, [&] { Q_EMIT eraseCodes->clicked(false); },
         ui::idYes, [&] { return Erasures() > 0; }, [&] { return Listed(window) == listed; }},
    };
    for (const TControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(c.on(), reached) << "on exactly while the link carries its write";
        boxes.clear(), owners.clear();
        answer = c.answer;
        c.change();
        answer = ui::idYes;
        const bool exposed = c.exposed();
        const bool toldNotWritten = std::count(boxes.begin(), boxes.end(), kNotWritten) > 0;
        if (reached) {
            EXPECT_FALSE(toldNotWritten) << ::testing::PrintToString(boxes);
            EXPECT_TRUE(PumpUntil(c.written)) << "in the device's memory";
            continue;
        }
        if (exposed) {
            EXPECT_EQ(boxes.empty() ? std::string() : boxes.back(), kNotWritten) << ::testing::PrintToString(boxes);
            EXPECT_EQ(owners.empty() ? nullptr : owners.back(), &window) << "over the window";
        } else {
            EXPECT_TRUE(boxes.empty()) << "out of the installer's reach: nothing happens";
        }
        EXPECT_TRUE(c.shownAsBefore()) << "the device's value shown";
    }
    if (reached) {
        window.PotwierdzZamkniecie = false;
        return;
    }

    // The link live again: what was refused is not sent now either.
    if (restoreLine) {
        server->withBus([](sim::Bus& onBus) {
            onBus.setObserver(nullptr);
            onBus.faults().silent = false;
        });
    }
    if (link == TLink::ControllerInLoader || link == TLink::ResetIntoLoader) {
        server->withBus([](sim::Bus& onBus) { onBus.master().restartInLoader(false); });
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
    }
    if (link == TLink::Disconnected) gui_test::Find<QAction>(window, "menuPolaczRozlacz")->trigger();
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(Cell(kEditedColumn, kEditedRow), kNeutral);
    EXPECT_EQ(Cell(kErasedColumn, kErasedRow), kErasedCellValue);
    EXPECT_FALSE(Commanded(kAlgorithmCommand));
    EXPECT_EQ(Setting(kAlgorithm), 0);
    EXPECT_EQ(List(), kStoredList);
    EXPECT_EQ(Setting(kEraseCounter), kStoredCounter);
    EXPECT_EQ(Erasures(), 0u);
    EXPECT_FALSE(WroteSettingsOrMap());
    window.PotwierdzZamkniecie = false;
}

const TReachRow kReachRows[] = {
    {"Disconnected", TLink::Disconnected},
    {"BeforeTheIdentification", TLink::BeforeIdentification},
    {"SettingsReadNotLive", TLink::SettingsReadNotLive},
    {"ControllerInItsLoader", TLink::ControllerInLoader},
    {"ControllerResetIntoItsLoader", TLink::ResetIntoLoader},
    {"Live", TLink::Live},
};
INSTANTIATE_TEST_SUITE_P(Links, MainWindowMapsObdReachRows, ::testing::ValuesIn(kReachRows),
                         [](const ::testing::TestParamInfo<TReachRow>& param) { return param.param.name; });

// Live, each change asked about first; the link goes while its question is open and the answer comes after:
// refused and told over the window, the page showing what the device holds, nothing written then or after.
TEST_F(MainWindowMapsObdReach, AChangeAnsweredAfterTheLinkWentIsRefusedVisibly) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectWithTheCodes(window));
    TSterownik& model = *window.Sterownik;
    auto* disconnect = gui_test::Find<QAction>(window, "menuPolaczRozlacz");
    auto* counter = gui_test::Find<QLabel>(window, "pnlLicznikKasowaniaObd");
    auto* eraseAll = gui_test::Find<QCheckBox>(window, "CheckBox17");
    const struct {
        const char* name;
        std::function<void()> change;
        int answer;
        std::function<bool()> shownAsBefore;
    } cases[] = {
        {"RPM correction erased", [&] { ChartOnTheCorrections(window)->ClickButton(TWykres3D::bEraseCorrection); },
         ui::idYes, [&] { return ShownCell(window, kErasedColumn, kErasedRow) == kErasedCellValue; }},
        {"algorithm", [&] { ChartOnTheCorrections(window)->ClickButton(TWykres3D::bPro); }, ui::idNo,
         [&] { return model.GetSetting(kAlgorithm).value == 0; }},
        {"slot deleted", [&] { Slot(window, 1)->spdbtnUsunBlad->click(); }, ui::idYes,
         [&] { return Slot(window, 1)->Code() == "P0420"; }},
        {"erase-all box", [&] { eraseAll->click(); }, ui::idYes, [&] { return !eraseAll->isChecked(); }},
        {"counter reset", [&] { gui_test::Find<QPushButton>(window, "Button1")->click(); }, ui::idYes,
         [&] { return counter->text() == QString::number(kStoredCounter); }},
        {"codes erased", [&] { gui_test::Find<QPushButton>(window, "btnObdKasujBledy")->click(); }, ui::idYes,
         [&] { return Listed(window) == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!model.CanWriteController()) {  // disconnected by the case before: connected again
            disconnect->trigger();
            ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
            ASSERT_NO_FATAL_FAILURE(AwaitTheCodes(window));
        }
        ClearLog();
        boxes.clear(), owners.clear();
        atQuestion = [&] {
            disconnect->trigger();
            ASSERT_TRUE(PumpUntil([&] { return !model.CanWriteController(); }));
        };
        answer = c.answer;
        c.change();
        answer = ui::idYes;
        ASSERT_FALSE(boxes.empty()) << "asked";
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + 1, boxes.end()), std::vector<std::string>{kNotWritten})
            << "then told";
        EXPECT_EQ(std::vector<QWidget*>(owners.begin() + 1, owners.end()), std::vector<QWidget*>{&window});
        EXPECT_TRUE(c.shownAsBefore()) << "the device's value shown";
    }
    disconnect->trigger();
    ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(Cell(kErasedColumn, kErasedRow), kErasedCellValue);
    EXPECT_EQ(Setting(kAlgorithm), 0);
    EXPECT_EQ(List(), kStoredList);
    EXPECT_EQ(Setting(kEraseCounter), kStoredCounter);
    EXPECT_EQ(Erasures(), 0u);
    window.PotwierdzZamkniecie = false;
}

// The curve shown on the chart whose page this link has not answered (another controller on the port, its read lost
// past its retries): the chart is off on it and a key on the curve is refused visibly, nothing written; once the
// link is live again the page asks for the read, and the edit then writes this controller's page with the raised
// point's table.
TEST_F(MainWindowMapsObdReach, ACurveWhosePageThisLinkHasNotAnsweredIsOffUntilItIsRead) {
    constexpr std::uint8_t kHeldPoint = 120;
    const auto curve = [](sim::Bus& onBus, const char* serial, std::uint8_t page) {
        onBus.master().identity().serial = serial;
        sim::Bytes& settings = onBus.master().memory().area(kSettingsArea);
        settings[kCurveOptions] = kPressureCurveShown;
        std::fill_n(settings.begin() + kPressureCurve, kPressureCurveBytes, 0);
        settings[kPressureCurve] = 20, settings[kPressureCurve + 1] = kHeldPoint;
        settings[kPressureCurve + 2] = 200, settings[kPressureCurve + 3] = kHeldPoint;
        sim::Bytes& table = onBus.master().memory().area(kCurveArea);
        std::fill(table.begin(), table.begin() + 256, page);
    };
    server->withBus([&](sim::Bus& onBus) { curve(onBus, "SIM-EARLIER-0007", 60); });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TSterownik& model = *window.Sterownik;
    TWykres3D* chart = ChartOnTheCorrections(window);
    chart->ClickButton(TWykres3D::bGasPressure);  // its page read
    const auto on = [&] {
        chart->Render();
        return chart->Series(TWykres3D::bEraseCorrection).clickable;
    };
    ASSERT_TRUE(PumpUntil(on)) << "on with the page of this link";

    // Another controller on the port, the read of the curve's page lost past its retries once.
    auto unanswered = std::make_shared<std::atomic<int>>(12);
    server->withBus([&](sim::Bus& onBus) {
        curve(onBus, "SIM-THIS-0001", kHeldPoint);
        onBus.faults().answerLost = [unanswered](const sim::Request& r) {
            const bool page = r.format == 1 && r.context() == 1 && r.message == kCurveArea * 16;
            return page && unanswered->fetch_sub(1) > 0;
        };
    });
    ASSERT_NO_FATAL_FAILURE(Reconnect(window));
    ASSERT_TRUE(PumpUntil([&] { return *unanswered < 12 && model.GetControllerInfo().serial == "SIM-THIS-0001"; }))
        << "the page asks for its read on the live link";
    EXPECT_FALSE(on()) << "off while its page is not this link's";
    ClearLog();
    boxes.clear(), owners.clear();
    int key = kUpKey;
    chart->FocusChart();
    chart->HandleKey(key, Qt::NoModifier);
    EXPECT_EQ(boxes, std::vector<std::string>{kNotWritten});
    EXPECT_EQ(owners, std::vector<QWidget*>{&window});
    EXPECT_EQ(model.GetSetting(kPressureCurve + 1).value, kHeldPoint) << "the point as the controller holds it";

    // The read lost, the link set up again: the page asks once more and takes the answer.
    ASSERT_TRUE(PumpUntil([&] { return on(); }, 40000)) << "on again with this link's page";
    EXPECT_FALSE(WroteSettingsOrCurve());
    boxes.clear();
    chart->FocusChart();
    chart->HandleKey(key, Qt::NoModifier);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(PumpUntil([&] {
        return Setting(kPressureCurve + 1) == kHeldPoint + 1 &&
               CurvePage() == Bytes(model.images().curveWorkPage, model.images().curveWorkPage + 256);
    })) << "the raised point and its table, built on this controller's page";
    const Bytes page = CurvePage();
    EXPECT_EQ(std::count(page.begin(), page.end(), std::uint8_t(60)), 0) << "no byte of the earlier controller's";
    window.PotwierdzZamkniecie = false;
}

}  // namespace
}  // namespace maps_obd_reach
