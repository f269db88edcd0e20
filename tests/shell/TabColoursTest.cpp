// The page tabs' colours and caption placement, read from the tab strip as drawn
// (offscreen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <string>

#include "gui_common/FindWidget.h"
#include "platform/Time.h"
#include "platform/VirtualTime.h"
#include "shell/FrmGui.h"
#include "shell/PageControl.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "model/Sterownik.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSettingsPage = PageIndex(TPageId::Settings);
constexpr int kErrorsPage = PageIndex(TPageId::Errors);
constexpr int kMapsPage = PageIndex(TPageId::Map);

// The virtual time source is installed before the window is built and removed only after the
// window is destroyed, so the window never reads the clock while the real source is in place.
struct TabColours : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("halvane-tabs-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    platform::VirtualTime time;
    ui::MessageBoxHook previous;
    std::unique_ptr<TFrmGui> window;

    TabColours() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        platform::SetTimeSource(&time);
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
        window = std::make_unique<TFrmGui>(paths, "");
    }
    ~TabColours() override {
        window.reset();
        ui::SetMessageBoxHook(previous);
        platform::SetTimeSource(nullptr);
        fs::remove_all(root);
    }
    // The colour drawn just inside the tab's top left corner, away from its caption.
    QColor Drawn(int page) const {
        QTabWidget* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
        const QImage image = pages->grab().toImage();
        const QPoint corner = pages->tabBar()->mapTo(pages, pages->tabBar()->tabRect(page).topLeft() + QPoint(2, 2));
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(int(corner.x() * ratio), int(corner.y() * ratio));
    }
};

}  // namespace

// Expected colours: the errors tab shows the face colour with nothing pending, yellow with
// messages only, and red when there are errors. The active tab is always white, and the settings
// tab takes the face colour when it is not active.
TEST_F(TabColours, TheErrorsTabShowsErrorsBeforeMessagesAndTheActiveTabIsWhite) {
    window->SetTabVisible(kErrorsPage, true);
    window->resize(1200, 700);  // every tab in view
    window->show();
    // RestoreTabSheets runs after the window is shown and resized, so the tab rectangles Drawn
    // reads come from the final layout.
    window->RestoreTabSheets();  // the pages with their tab strip
    const QColor face = gui_test::Find<QTabWidget>(*window, "PageControlMain")->palette().color(QPalette::Button);
    struct Case {
        int errors, messages;
        bool errorsActive;
        QColor errorsTab;
    };
    const Case cases[] = {
        {0, 0, false, face},
        {0, 3, false, QColor(255, 255, 0)},
        {2, 0, false, QColor(251, 66, 70)},
        {2, 3, false, QColor(251, 66, 70)},  // errors outrank messages
        {2, 3, true, Qt::white},             // the page being looked at needs no alarm
    };
    for (const Case& c : cases) {
        // The counts are written straight into the window's fields. Nothing is processed in
        // between; the grab in Drawn paints with the new values.
        window->LiczbaBledow = c.errors;
        window->LiczbaKomunikatow = c.messages;
        gui_test::Find<QTabWidget>(*window, "PageControlMain")
            ->setCurrentIndex(c.errorsActive ? kErrorsPage : kSettingsPage);
        // The message is built once per case and attached to each check, so a failure names the
        // counts that caused it.
        const auto where = ::testing::Message() << c.errors << " errors, " << c.messages << " messages";
        EXPECT_EQ(Drawn(kErrorsPage).name(), c.errorsTab.name()) << where;
        EXPECT_EQ(Drawn(kSettingsPage).name(), (c.errorsActive ? face : QColor(Qt::white)).name()) << where;
        EXPECT_EQ(Drawn(kMapsPage).name(), face.name()) << where;  // other pages never take an alarm colour
    }
}

// The OBD tab is yellow while searching, green while values flow and red when the link is lost. It
// shows the face colour for none, for the firmware state and for the value 3, which has no colour
// of its own. The active tab is white in every state.
TEST_F(TabColours, TheObdTabFollowsTheObdLink) {
    constexpr int kObdPage = PageIndex(TPageId::Obd);
    window->SetTabVisible(kObdPage, true);
    window->resize(1200, 700);
    window->show();
    window->RestoreTabSheets();
    auto* pages = gui_test::Find<QTabWidget>(*window, "PageControlMain");
    const QColor face = pages->palette().color(QPalette::Button);
    struct Case {
        std::int32_t state;
        bool obdActive;
        QColor obdTab;
    };
    const Case cases[] = {
        {olsNone, false, face},
        {olsSearching, false, QColor(255, 255, 0)},
        {olsValuesFlow, false, QColor(0, 255, 0)},
        {olsLost, false, QColor(255, 0, 0)},
        {olsFirmware, false, face},  // the window's own state, never the record's
        {3, false, face},
        {olsLost, true, Qt::white},
    };
    for (const Case& c : cases) {
        // The state is written into the controller's transmission record, which the tab's colour
        // is read from.
        window->Sterownik->GetTransmission().obdLinkState = c.state;
        pages->setCurrentIndex(c.obdActive ? kObdPage : kSettingsPage);
        EXPECT_EQ(Drawn(kObdPage).name(), c.obdTab.name()) << "OBD state " << c.state;
        EXPECT_EQ(Drawn(kMapsPage).name(), face.name()) << "OBD state " << c.state;
    }
}

// The origin is the tab's corner plus half the spare room, using C++ integer division, which
// truncates towards zero. Worked: 10 + (101-40)/2 = 10 + 30 = 40 and 4 + (21-10)/2 = 4 + 5 = 9.
// For text wider than the tab, (10-13)/2 is -1, where rounding down would give -2.
TEST(PageTabBar, CaptionsAreCentredWithHalvesRoundedTowardsZero) {
    struct Case {
        QRect tab;
        QSize text;
        QPoint origin;
    };
    const Case cases[] = {
        {QRect(0, 0, 100, 20), QSize(40, 10), QPoint(30, 5)},
        {QRect(10, 4, 101, 21), QSize(40, 10), QPoint(40, 9)},  // odd room: the half rounds down
        {QRect(0, 0, 10, 8), QSize(13, 11), QPoint(-1, -1)},    // text wider than the tab: towards zero, not -2
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPageTabBar::CaptionOrigin(c.tab, c.text), c.origin) << c.tab.width() << "x" << c.tab.height();
}
