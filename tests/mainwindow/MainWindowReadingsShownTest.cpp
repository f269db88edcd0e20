// The readings the installer sees, in the side column and in the bottom
// panel, after each way the controller's features come back, compared with
// a clean connection to the same simulated controller.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaPB.h"
#include "gui_common/FindWidget.h"
#include "gui_common/WindowParts.h"
#include "model/Sterownik.h"
#include "pages/ReadingIds.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

using mainwindow_test::MainWindowSession;
using Vcl::Ixenctrls::TKontrolkaPB;
// What the installer sees, a line a thing.
using Lines = std::vector<std::string>;

bool Shown(const QWidget* w, const QWidget& window) { return w && w->isVisibleTo(&window); }

// A reading of the side column by its id, with the parts of it shown.
void AddItem(Lines& lines, const QWidget& window, const std::string& what, const TKontrolkaPB* item) {
    if (!Shown(item, window)) return;
    std::string line = what + std::to_string(item->ReadingId);
    if (Shown(item->NameLabel(), window)) line += " name";
    if (Shown(item->ValueLabel(), window)) line += " value";
    if (Shown(item->Bar(), window)) line += " bar";
    lines.push_back(line);
}

void AddSideColumn(Lines& lines, const TFrmGui& window) {
    for (auto* item : gui_test::Find<QWidget>(window, "sboxParametryBiezace")->findChildren<TKontrolkaPB*>())
        AddItem(lines, window, "side reading ", item);
    if (Shown(gui_test::Find<QWidget>(window, "pnlCzasWtrysku"), window)) lines.push_back("side injection panel");
    for (auto* row : gui_test::InjectionItems(window)) {
        if (!Shown(row, window)) continue;
        lines.push_back("side cylinder " + std::to_string(row->Cylinder) +
                        (Shown(row->CheckBox(), window) ? " check" : ""));
        AddItem(lines, window, "  petrol ", row->First());
        AddItem(lines, window, "  gas ", row->Second());
    }
}

// The bottom panel's rows by the ids of their cells, with the parts of them shown.
void AddBottomPanel(Lines& lines, const TFrmGui& window) {
    if (!Shown(gui_test::Find<QWidget>(window, "pnlReadings"), window)) return;
    lines.push_back("bottom panel");
    if (Shown(gui_test::Find<QWidget>(window, "pnlReadingsInjectHeader"), window))
        lines.push_back("bottom injection header");
    for (const char* grid : {"GridPanel26", "GridPanel28"})
        for (const gui_test::ReadingRow& row : gui_test::BottomPanelRows(window, grid)) {
            if (!Shown(row.row, window)) continue;
            std::string line = std::string("bottom ") + grid;
            for (std::size_t i = 0; i < row.names.size(); ++i) {
                line += " " + std::to_string(ReadingIdOfTag(ui::Tag(row.names[i])));
                if (Shown(row.names[i], window)) line += " name";
                if (Shown(row.values[i], window)) line += " value";
            }
            if (Shown(row.check, window)) line += " check";
            lines.push_back(line);
        }
    if (Shown(gui_test::Find<QWidget>(window, "pnlCentralkaStanPolaczenia"), window))
        lines.push_back("switch status panel");
}

// The lines of one that the other lacks.
std::string Difference(const Lines& got, const Lines& reference) {
    std::string text;
    for (const std::string& line : got)
        if (std::find(reference.begin(), reference.end(), line) == reference.end())
            text += "\n  not on a clean connection: " + line;
    for (const std::string& line : reference)
        if (std::find(got.begin(), got.end(), line) == got.end()) text += "\n  missing: " + line;
    return text;
}

struct ReadingsShown : MainWindowSession {
    // Every window of the test at one size: the panels show the same rows.
    std::unique_ptr<TFrmGui> MakeWindow() {
        auto window = std::make_unique<TFrmGui>(paths, "");
        window->resize(1000, 700);
        return window;
    }
    // Connected, the live values and the switch panel's information come (its page shows, and a later
    // link keeps it).
    void AwaitLive(TFrmGui& window) {
        ASSERT_NO_FATAL_FAILURE(AwaitTheLink(window));
        auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
        ASSERT_TRUE(PumpUntil([&] {
            return window.Sterownik->GetParameterValue(1) != 0.0 &&
                   pages->isTabVisible(PageIndex(TPageId::SwitchPanel));
        }));
    }
    // The pages offered and the readings, in the tab view on the oscilloscope page (the side column with the
    // bars beside its readings, and the bottom panel) and in the single-page view (the bottom panel alone).
    static Lines Seen(TFrmGui& window) {
        const auto settle = [] {
            for (int round = 0; round < 8; ++round) QApplication::processEvents();
        };
        Lines lines{"tab view"};
        window.RestoreTabSheets();
        window.ShowTab(PageIndex(TPageId::Scope), true);
        settle();
        auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i)) lines.push_back("page " + pages->widget(i)->objectName().toStdString());
        AddSideColumn(lines, window);
        AddBottomPanel(lines, window);
        lines.push_back("single-page view");
        window.btMenuB02Click();
        window.ShowTab(PageIndex(TPageId::Vehicle), true);
        settle();
        AddSideColumn(lines, window);
        AddBottomPanel(lines, window);
        return lines;
    }
};

// The readings hidden while the window took the link for the OBD module's alone are all there again once
// the controller is found, and stay so through a new connection, a work-mode change and a language pass.
TEST_F(ReadingsShown, EveryWayTheControllerComesBackShowsWhatACleanConnectionShows) {
    Lines reference;
    {
        auto clean = MakeWindow();
        ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(*clean));
        ASSERT_NO_FATAL_FAILURE(AwaitLive(*clean));
        reference = Seen(*clean);
        clean->PotwierdzZamkniecie = false;
    }
    ASSERT_NE(std::find(reference.begin(), reference.end(), "side reading 1 name value bar"), reference.end());

    LoseTheFirstIdentification();
    auto owned = MakeWindow();
    TFrmGui& window = *owned;
    window.show();  // it connects to the port the first window chose
    ASSERT_NO_FATAL_FAILURE(AwaitTheControllerFoundAgain(window));
    server->withBus([](sim::Bus& onBus) { onBus.setObserver(nullptr); });
    ASSERT_NO_FATAL_FAILURE(AwaitLive(window));

    const auto trigger = [&](const char* item) { gui_test::Find<QAction>(window, item)->trigger(); };
    const struct {
        const char* way;
        std::function<void()> take;
    } ways[] = {
        {"found again after a lost identification", [] {}},
        {"then Disconnect and connect again",
         [&] {
             trigger("menuPolaczRozlacz");
             ASSERT_TRUE(PumpUntil([&] { return Panel(window) == "No connection"; }));
             trigger("menuPolaczRozlacz");
             ASSERT_NO_FATAL_FAILURE(AwaitLive(window));
         }},
        {"then Basic and Advanced",
         [&] {
             trigger("menuTrybPodstawowy");
             trigger("menuTrybZaawansowany");
         }},
        {"then another language",
         [&] {
             for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
                 if (ui::Tag(item) == ljPolish) window.SelectLanguage(item);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_NO_FATAL_FAILURE(way.take());
        const Lines seen = Seen(window);
        EXPECT_EQ(seen, reference) << Difference(seen, reference);
    }
    window.PotwierdzZamkniecie = false;
}

}  // namespace
