// The oscilloscope tab in the main window, connected to the simulated
// controller through the line: it records the live frames with the traces
// the identification selects, pauses, zooms and reports values under the
// cursor, a recording saved to a file opens again whole, and the
// oscilloscope's own window is captioned in the window's language.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "MainWindowFixture.h"
#include "ScopeTraces.h"
#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "controls/Wykres3D.h"
#include "dialogs/FrmUstawieniaWykresu.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "sim/DemoDrive.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"

namespace {

using mainwindow_test::MainWindowSession;

std::vector<int> TraceIds(TScope& scope) {
    std::vector<int> ids;
    for (const wykres& t : scope.Traces()) ids.push_back(t.id);
    return ids;
}

using mainwindow_test::Trace;

// The record store's bytes of the newest live record.
std::vector<std::uint8_t> Newest(TScope& scope) {
    const std::uint8_t* at = scope.Store() + std::size_t(scope.RecordCount()) * std::size_t(scope.RecordSize());
    return {at, at + scope.RecordSize()};
}

TEST_F(MainWindowSession, TheScopeRecordsLiveFramesWithTheControllersTraces) {
    server->withBus([](sim::Bus& onBus) {
        onBus.master().engine().rpm = 2340;
        onBus.master().engine().map = 0.81;
    });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_NE(scope, nullptr);
    // The simulated controller: identification word 0, a 4-cylinder model 7 without rail emulator.
    const std::vector<int> expected{-2, -1, 1, 2, 3, 4, 7, 8, 9, 5, 6, 10};
    const std::vector<int> ids = TraceIds(*scope);
    ASSERT_GE(ids.size(), expected.size() + 8);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ids.begin()));
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 13 && id <= 20; }), 8);
    EXPECT_EQ(scope->RecordSize(), 128);
    EXPECT_EQ(scope->Period(), 100);

    window.ShowTab(PageIndex(TPageId::Scope), true);
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 5; }));
    // Each trace reads its reading out of the stored frame.
    const std::vector<std::uint8_t> record = Newest(*scope);
    const auto word = [&](const wykres* t) { return record[std::size_t(t->offset)] | record[std::size_t(t->offset) + 1] << 8; };
    EXPECT_EQ(word(Trace(*scope, 1)), 234);  // 2340 RPM in tens
    EXPECT_EQ(word(Trace(*scope, 3)), 81);   // 0.81 bar in hundredths

    // Zoom out and back in.
    const int zoom = scope->Zoom();
    gui_test::Find<QToolButton>(window, "spdbtnScopeZoomOut")->click();
    EXPECT_EQ(scope->Zoom(), zoom * 2);
    gui_test::Find<QToolButton>(window, "spdbtnScopeZoomIn")->click();
    EXPECT_EQ(scope->Zoom(), zoom);

    // Paused, the view keeps its records and the cursor reads them.
    gui_test::Find<QToolButton>(window, "spdbtnScopePause")->click();
    ASSERT_TRUE(scope->Paused);
    const int held = scope->RecordCount();
    QApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(scope->RecordCount(), held);
    // The plot ends 140 pixels from the right: the column left of its end holds the newest records.
    gui_test::MouseMove(scope, QPoint(scope->width() - 142, scope->height() / 2), Qt::NoButton);
    const std::vector<std::string> labels = scope->CursorLabelTexts();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l.rfind("RPM=2,340", 0) == 0; }))
        << (labels.empty() ? std::string("no labels") : labels.front());
    gui_test::Find<QToolButton>(window, "spdbtnScopePause")->click();
    EXPECT_FALSE(scope->Paused);
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() > held; }));

    // The link closed pauses the view.
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return scope->Paused; }));
    window.PotwierdzZamkniecie = false;
}

// The same controller again: the OBD handling check that follows the link finds the view
// recording its traces and leaves the recording made before the reconnection alone. Without
// an OBD module the check goes on without asking the installer which OBD source to use.
struct ControllerObdOnly : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.obdModule = false; }
};

TEST_F(ControllerObdOnly, AReconnectionKeepsTheRecordingOfTheSameController) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_NE(scope, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 30; }));
    const int held = scope->RecordCount();

    QAction* port = nullptr;
    for (QAction* item : gui_test::Find<QMenu>(window, "menuPolaczenie")->actions())
        if (item->isCheckable() && item->isChecked()) port = item;
    ASSERT_NE(port, nullptr);
    port->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !Connected(window); }));
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); }));
    // Half a second of frames after the link is live, unless the recording starts again first: by
    // then the check (200 ms after the link) has run.
    const int atLive = scope->RecordCount();
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= atLive + 5 || scope->RecordCount() < atLive; }));
    EXPECT_GE(scope->RecordCount(), held);
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, ASavedRecordingOpensWholeInTheTab) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 4; }));
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return scope->Paused; }));
    const std::vector<std::uint8_t> recorded = TFrmGuiProbe(window).ScopeRecording();
    ASSERT_EQ(recorded.size(), std::size_t(scope->RecordCount() * scope->RecordSize()));

    const std::filesystem::path file = root / "documents" / "drive.wScope";
    const auto previousDialogs = ui::SetFileDialogHook([&](const ui::FileRequest&) -> std::optional<std::string> {
        return file.string();
    });
    window.menuZapiszOscyloskopClick();
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    boxes.clear();
    window.menuOdczytajOscyloskopClick();
    ASSERT_TRUE(PumpUntil([&] { return !scope->Live(); })) << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(window.TrybPodgladuPliku);
    EXPECT_EQ(gui_test::Find<QTabWidget>(window, "PageControlMain")->currentIndex(), PageIndex(TPageId::Scope));
    EXPECT_EQ(scope->LoadedBytes(), recorded.size());
    EXPECT_EQ(TFrmGuiProbe(window).ScopeRecording(), recorded);
    EXPECT_GE(TraceIds(*scope).size(), 12u);

    // Saved again from the file view, the file holds the same recording.
    const std::filesystem::path again = root / "documents" / "again.wScope";
    ui::SetFileDialogHook([&](const ui::FileRequest&) -> std::optional<std::string> { return again.string(); });
    window.menuZapiszOscyloskopClick();
    window.menuOdczytajOscyloskopClick();
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetLoadedFileName() == again.string(); }));
    EXPECT_EQ(TFrmGuiProbe(window).ScopeRecording(), recorded);

    // The recording exported: a CSV file (".csv" added to a bare name) with a line per record, and
    // pictures by the extension typed, in any case (a bare name takes the type chosen in the dialog).
    std::vector<ui::FileRequest> asked;
    std::string chosen;
    int chosenType = 1;
    ui::SetFileDialogHook([&](const ui::FileRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        if (r.chosenFilter) *r.chosenFilter = chosenType;
        return chosen;
    });
    chosen = (root / "documents" / "drive").string();
    gui_test::Find<QToolButton>(window, "spdbtnScopeExportCSV")->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filter, "CSV (*.csv)|*.csv");
    EXPECT_EQ(asked[0].fileName.rfind("Mark_Model_", 0), 0u) << asked[0].fileName;
    std::ifstream csv(root / "documents" / "drive.csv", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + std::ptrdiff_t(recorded.size()) / scope->RecordSize());
    EXPECT_EQ(text.rfind(window.ModulJezyka->GetText("10", "080") + ";", 0), 0u);
    const struct {
        const char* name;
        int type;  // chosen in the dialog: 1 JPEG, 2 bitmap, 3 PNG
        const char* written;
        const char* format;
    } pictures[] = {
        {"shot.BMP", 1, "shot.BMP", "bmp"},   {"shot.Png", 2, "shot.Png", "png"}, {"shot.jpeg", 3, "shot.jpeg", "jpeg"},
        {"bare", 1, "bare.jpeg", "jpeg"},     {"bare", 2, "bare.bmp", "bmp"},      {"bare", 3, "bare.png", "png"},
    };
    for (const auto& p : pictures) {
        chosen = (root / "documents" / p.name).string();
        chosenType = p.type;
        gui_test::Find<QToolButton>(window, "spdbtnScopeZapiszObraz")->click();
        const std::filesystem::path written = root / "documents" / p.written;
        EXPECT_TRUE(std::filesystem::is_regular_file(written)) << p.written;
        QImageReader reader(QString::fromStdString(written.string()));
        EXPECT_EQ(reader.format().toStdString(), p.format) << p.written;
        EXPECT_FALSE(reader.read().isNull()) << p.written;
    }
    ui::SetFileDialogHook(previousDialogs);
    window.PotwierdzZamkniecie = false;
}

// The cursor over a recording feeds every reading the record carries: the gas level window's
// level text and LEDs, and the OBD fuel-system status of both banks (the record's last two bytes).
TEST_F(MainWindowSession, TheCursorFeedsTheGasLevelWindowAndTheFuelSystemStatus) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 2; }));
    window.ShowGasLevelWindow(0);
    TFrmWskaznikPoziomuGazu& gasLevel = *gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
    ASSERT_TRUE(gasLevel.isVisible());
    window.ShowObdFuelTrimReadings();
    window.DisconnectController();
    ASSERT_TRUE(PumpUntil([&] { return scope->Paused; }));
    ASSERT_TRUE(gasLevel.isVisible());

    // A recording whose every record holds level state 2, the sensor at 125 (2.73 V) and the
    // fuel-system status closed loop (2) on bank 1, open loop by a fault (8) on bank 2.
    std::vector<std::uint8_t> record = Newest(*scope);
    const std::size_t size = record.size();
    record[18 + std::size_t(record[7])] = 0x07;
    record[std::size_t(Trace(*scope, 9)->offset)] = 125;
    record[size - 2] = 2;
    record[size - 1] = 8;
    std::vector<std::uint8_t> recording;
    for (int i = 0; i < 4000; ++i) recording.insert(recording.end(), record.begin(), record.end());
    ASSERT_TRUE(scope->LoadData(recording));
    window.ShowTab(PageIndex(TPageId::Scope), true);
    QApplication::processEvents();

    Vcl::Ixenctrls::TKontrolkaPB* fuelSystem = nullptr;
    for (auto* item : window.findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
        if (item->ReadingId == 256 + 3) fuelSystem = item;
    ASSERT_NE(fuelSystem, nullptr);
    fuelSystem->SetCaption(QStringLiteral("?"));
    gasLevel.LevelLabel()->setText(QStringLiteral("?"));
    gasLevel.ShowGasLevelImages(-1);
    gui_test::MouseMove(scope, QPoint(scope->width() / 2, scope->height() / 2), Qt::NoButton);

    EXPECT_EQ(gasLevel.LevelLabel()->text().toStdString(), "2.73 V ");
    EXPECT_EQ(fuelSystem->Caption().toStdString(), "CLOLF");
    std::vector<QImage> shown;
    for (int k = 0; k < 5; ++k) shown.push_back(gasLevel.Led(k)->pixmap().toImage());
    gasLevel.ShowGasLevelImages(2);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(shown[std::size_t(k)], gasLevel.Led(k)->pixmap().toImage()) << "LED " << k;
    gasLevel.close();
    window.PotwierdzZamkniecie = false;
}

// A known drive of 1200 records (two minutes): the simulator's frame with RPM, manifold pressure and the
// first injection times swinging at their own rates.
std::vector<std::uint8_t> KnownRecording(TScope& scope, const std::vector<std::uint8_t>& frame) {
    constexpr int kRecords = 1200;
    std::vector<std::uint8_t> recording;
    const auto put = [&](std::vector<std::uint8_t>& record, int id, int value) {
        const std::size_t at = std::size_t(Trace(scope, id)->offset);
        record[at] = std::uint8_t(value & 0xFF);
        record[at + 1] = std::uint8_t(value >> 8);
    };
    for (int i = 0; i < kRecords; ++i) {
        std::vector<std::uint8_t> record = frame;
        const double phase = i * 2 * M_PI / 400;
        put(record, 1, int(150 + 100 * std::sin(phase)));         // RPM in tens
        put(record, 3, int(60 + 40 * std::sin(2 * phase + 1)));   // manifold pressure in hundredths of a bar
        put(record, 13, int(900 + 300 * std::cos(5 * phase)));    // petrol time, 4 us steps
        put(record, 14, int(44 + 12 * std::cos(5 * phase)));      // gas time, 0.1 ms steps: 0.8 ms longer
        recording.insert(recording.end(), record.begin(), record.end());
    }
    return recording;
}

// An oscilloscope file given on the command line opens in the tab (file view), which shows the
// known recording as the reference picture has it; saved again, the file holds the same recording.
TEST_F(MainWindowSession, AScopeFileOnTheCommandLineShowsItsRecording) {
    const std::filesystem::path file = root / "documents" / "known.wScope";
    std::vector<std::uint8_t> recording;
    {
        TFrmGui window(paths, "");
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
        auto* scope = gui_test::Find<TScope>(window, "Scope");
        ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 2; }));
        window.DisconnectController();
        ASSERT_TRUE(PumpUntil([&] { return scope->Paused; }));
        recording = KnownRecording(*scope, Newest(*scope));
        const auto previousDialogs = ui::SetFileDialogHook(
            [&](const ui::FileRequest&) -> std::optional<std::string> { return file.string(); });
        window.Sterownik->SaveScopeFile(recording.data(), recording.size());
        ui::SetFileDialogHook(previousDialogs);
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        window.PotwierdzZamkniecie = false;
    }

    TFrmGui window(paths, file.string());
    window.resize(1000, 700);
    window.show();
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    ASSERT_TRUE(PumpUntil([&] { return window.TrybPodgladuPliku && scope->LoadedBytes() == recording.size(); }))
        << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(gui_test::Find<QTabWidget>(window, "PageControlMain")->currentIndex(), PageIndex(TPageId::Scope));
    EXPECT_EQ(TFrmGuiProbe(window).ScopeRecording(), recording);

    // The tab's panel (tool bar and view) at a fixed size.
    auto* panel = gui_test::Find<QWidget>(window, "pnlOscyloskop");
    panel->resize(900, 460);
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(panel), "scope-tab-recording");
    // One trace left out is seen, and so is the report button.
    auto* report = gui_test::Find<QToolButton>(*panel, "spdbtnWyslijZgloszenie");
    ASSERT_NE(report, nullptr);
    report->hide();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), "scope-tab-recording");
    report->show();
    QApplication::processEvents();
    for (wykres& t : scope->Traces())
        if (t.id == 3) t.visible = false;
    scope->Redraw();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), "scope-tab-recording");

    const std::filesystem::path again = root / "documents" / "again.wScope";
    const auto previousDialogs =
        ui::SetFileDialogHook([&](const ui::FileRequest&) -> std::optional<std::string> { return again.string(); });
    window.menuZapiszOscyloskopClick();
    window.menuOdczytajOscyloskopClick();
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetLoadedFileName() == again.string(); }));
    EXPECT_EQ(TFrmGuiProbe(window).ScopeRecording(), recording);
    ui::SetFileDialogHook(previousDialogs);
    window.PotwierdzZamkniecie = false;
}

// The oscilloscope in its own window: captioned in the window's language when it opens, again when a
// language is chosen while it shows, and in the language chosen while it was docked when it opens again.
TEST_F(MainWindowSession, TheScopesOwnWindowIsCaptionedInTheWindowsLanguage) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    const auto choose = [&window](int language) {
        QAction item;
        ui::SetTag(&item, language);
        window.SelectLanguage(&item);
    };
    auto* own = gui_test::Find<QWidget>(window, "FrmOscyloskop");
    auto* panel = gui_test::Find<QWidget>(window, "pnlOscyloskop");
    window.Oscyloskopwnowymoknie1Click();
    ASSERT_TRUE(own->isVisible());
    ASSERT_TRUE(own->isAncestorOf(panel));
    EXPECT_EQ(own->windowTitle(), "Oscilloscope");
    choose(ljPolish);
    EXPECT_EQ(own->windowTitle(), "Oscyloskop");

    window.Oscyloskopwnowymoknie1Click();
    ASSERT_FALSE(own->isVisible());
    ASSERT_FALSE(own->isAncestorOf(panel));
    choose(ljEnglish);
    window.Oscyloskopwnowymoknie1Click();
    ASSERT_TRUE(own->isVisible());
    EXPECT_EQ(own->windowTitle(), "Oscilloscope");
    window.Oscyloskopwnowymoknie1Click();
    EXPECT_FALSE(own->isVisible());
    window.PotwierdzZamkniecie = false;
}

// The plot-line window of a reading's trace: every change shows on the trace and is kept in the
// options; its defaults button shows the default look without storing it.
TEST_F(MainWindowSession, ThePlotLineWindowEditsATracesLook) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    auto* plot = gui_test::Find<TFrmUstawieniaWykresu>(window, "FrmUstawieniaWykresu");
    ASSERT_NE(plot, nullptr);
    const wykres* pressure = Trace(*scope, 3);  // manifold pressure
    ASSERT_NE(pressure, nullptr);
    window.ShowPlotLineSettings(3);
    ASSERT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->edtNazwa->text().toStdString(), window.ModulJezyka->ParameterName(3));
    EXPECT_EQ(plot->edtPoyzcjaY->value(), 70);
    EXPECT_EQ(plot->edtWzmocnienie->value(), 1);
    EXPECT_TRUE(plot->CheckBox1->isChecked());
    EXPECT_EQ(plot->Colour(), 4227072u);
    EXPECT_EQ(plot->windowTitle().toStdString(), window.ModulJezyka->GetText("4", "23"));
    plot->resize(320, 220);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(plot), "plot-line-window");
    // The Y position is the trace's own only in the manual layout.
    EXPECT_FALSE(plot->edtPoyzcjaY->isEnabled());
    gui_test::Find<QToolButton>(window, "spdbtnScopeReczneRozmieszczenie")->click();
    EXPECT_TRUE(plot->edtPoyzcjaY->isEnabled());

    TOpcjeProgramuRejestr& options = TFrmGuiProbe(window).Opcje();
    plot->edtPoyzcjaY->setValue(33);
    EXPECT_EQ(pressure->verticalPosition, 33);
    EXPECT_EQ(options.ReadIntegerDef("W00301", 0), 33);
    plot->edtWzmocnienie->setValue(60);  // beyond the range: 50
    EXPECT_EQ(pressure->gain, 50);
    EXPECT_EQ(options.ReadIntegerDef("W00302", 0), 50);
    plot->ChooseColour = [](std::uint32_t initial) -> std::optional<std::uint32_t> {
        EXPECT_EQ(initial, 4227072u);
        return 0x0000FFu;  // red
    };
    plot->pnlKolor->click();
    EXPECT_EQ(std::uint32_t(pressure->colour), 0x0000FFu);
    EXPECT_EQ(options.ReadIntegerDef("W00303", 0), 0xFF);
    plot->CheckBox1->click();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(plot), "plot-line-window");
    EXPECT_FALSE(pressure->visible);
    EXPECT_EQ(options.ReadIntegerDef("W00304", 1), 0);
    // Another reading's trace takes the open window over; the same one again closes it.
    window.ShowPlotLineSettings(4);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(plot->edtPoyzcjaY->value(), 60);
    EXPECT_EQ(pressure->verticalPosition, 33) << "filling the window changes no trace";
    window.ShowPlotLineSettings(4);
    EXPECT_FALSE(plot->isVisible());

    // Defaults: asked over the window; shown and drawn, the options untouched.
    window.ShowPlotLineSettings(3);
    answer = ui::idNo;
    plot->btnDomyslneWykresu->click();
    EXPECT_EQ(pressure->verticalPosition, 33);
    answer = ui::idYes;
    boxes.clear();
    plot->btnDomyslneWykresu->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], window.ModulJezyka->GetText("11", "035"));
    EXPECT_EQ(pressure->verticalPosition, 70);
    EXPECT_EQ(pressure->gain, 1);
    EXPECT_TRUE(pressure->visible);
    EXPECT_EQ(plot->edtPoyzcjaY->value(), 70);
    EXPECT_TRUE(plot->CheckBox1->isChecked());
    EXPECT_EQ(options.ReadIntegerDef("W00301", 0), 33);
    // Esc closes it.
    gui_test::KeyPress(plot, Qt::Key_Escape);
    EXPECT_FALSE(plot->isVisible());
    window.PotwierdzZamkniecie = false;
}

// The animated drive of the simulator (as `halvane-sim --animate` runs it): the tab records the
// readings as they move, and the maps tab's operating point follows the engine speed.
TEST_F(MainWindowSession, TheAnimatedDriveIsRecordedAsItMoves) {
    server->withBus([](sim::Bus& onBus) { onBus.master().engineScript = sim::demoDrive; });
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    window.ShowTab(PageIndex(TPageId::Scope), true);
    const int first = scope->RecordCount();
    // The lambda probes swing rich and lean once a second: 30 records (3 s) hold both.
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= first + 30; }));
    const wykres* lambda = Trace(*scope, 7);
    const wykres* rpm = Trace(*scope, 1);
    ASSERT_TRUE(lambda && rpm);
    std::set<int> lambdaValues, rpmValues;
    for (int i = first; i < scope->RecordCount(); ++i) {
        const std::uint8_t* record = scope->Store() + std::size_t(i) * std::size_t(scope->RecordSize());
        const auto word = [&](const wykres* t) { return record[t->offset] | record[t->offset + 1] << 8; };
        lambdaValues.insert(word(lambda));
        rpmValues.insert(word(rpm));
    }
    EXPECT_TRUE(lambdaValues.count(160) && lambdaValues.count(20)) << lambdaValues.size();  // 0.8 V and 0.1 V
    EXPECT_GT(rpmValues.size(), 3u);

    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    window.ShowTab(PageIndex(TPageId::Map), true);
    std::set<int> positions;
    ASSERT_TRUE(PumpUntil([&] {
        positions.insert(chart->CurrentPoint().rpmPosition);
        return positions.size() >= 3;
    }));
    window.PotwierdzZamkniecie = false;
}

// A model 42 controller whose option 243 is 0 has no lambda-1 sensor: its
// reading and both oscilloscopes' traces of it stay hidden. Each settings
// read decides anew; the installer's own choice to hide the trace holds.
struct Lambda1Option : MainWindowSession {
    void Configure(sim::BusConfig& config) override { config.master.modelType = 42; }
    void Option(int value) {
        server->withBus([value](sim::Bus& b) { b.master().memory().area(8).at(kOption) = std::uint8_t(value); });
    }
    static constexpr std::size_t kOption = 243;
};

TEST_F(Lambda1Option, TheLambda1TraceAndReadingFollowTheSettingsRead) {
    Option(0);
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    auto* calibrationScope = gui_test::Find<TScope>(window, "ScopeKalibracja");
    ASSERT_NE(scope->FindTrace(7), nullptr);
    ASSERT_NE(calibrationScope->FindTrace(7), nullptr);
    Vcl::Ixenctrls::TKontrolkaPB* reading = nullptr;
    for (auto* item : gui_test::ReadingItems(window))
        if (item->ReadingId == 7 && !reading) reading = item;
    ASSERT_NE(reading, nullptr);
    const auto shown = [](TScope& view) { return view.FindTrace(7)->visible; };
    EXPECT_FALSE(shown(*scope));
    EXPECT_FALSE(shown(*calibrationScope));
    EXPECT_TRUE(reading->isHidden());

    // The option set: the next settings read shows the reading and both traces.
    Option(1);
    window.Sterownik->ReadSettingValues();
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(int(kOption)).value == 1; }));
    EXPECT_TRUE(shown(*scope));
    EXPECT_TRUE(shown(*calibrationScope));
    EXPECT_FALSE(reading->isHidden());

    // The installer hides the trace in the plot-line window: a settings read keeps it hidden, the reading shows.
    auto* plot = gui_test::Find<TFrmUstawieniaWykresu>(window, "FrmUstawieniaWykresu");
    window.ShowPlotLineSettings(7);
    ASSERT_TRUE(plot->CheckBox1->isChecked());
    plot->CheckBox1->click();
    EXPECT_FALSE(shown(*scope));
    window.Sterownik->GetSetting(int(kOption)).value = 0;
    window.Sterownik->ReadSettingValues();
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(int(kOption)).value == 1; }));
    EXPECT_FALSE(shown(*scope));
    EXPECT_FALSE(shown(*calibrationScope));
    EXPECT_FALSE(reading->isHidden());

    // The option cleared again: hidden whatever the installer chose.
    plot->CheckBox1->click();
    EXPECT_TRUE(shown(*scope));
    Option(0);
    window.Sterownik->ReadSettingValues();
    ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->GetSetting(int(kOption)).value == 0; }));
    EXPECT_FALSE(shown(*scope));
    EXPECT_FALSE(shown(*calibrationScope));
    EXPECT_TRUE(reading->isHidden());
    window.PotwierdzZamkniecie = false;
}

}  // namespace
