// Where the main window's sub-windows open, on two monitors (screens.json:
// 1280 x 800 on the left, 1366 x 768 on the right), with the main window at
// the sizes of an installer's laptop, 1024 x 700 and 800 x 600, in a corner
// of either monitor: every one opens centred on the main window and wholly
// inside the work area of the main window's monitor, its bottom edge too, and
// stays so once its showing has settled (the gas injectors window also before
// a connection, with eight injectors' rows, and then with the controller's), and
// stays inside when it grows while open; where the monitor has room for it,
// the gas level window shows its pages whole, as designed.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <string>
#include <vector>

#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "mainwindow/MainWindowFixture.h"
#include "model/ControllerLink.h"
#include "model/Sterownik.h"
#include "pages/GaugeWindow.h"

namespace {

using mainwindow_test::MainWindowSession;

struct OwnerPlace {
    const char* name;
    QSize size;
    int screen;    // 0 the left monitor, 1 the right one
    bool farEnd;   // in the monitor's lower right corner, else its upper left
};
constexpr OwnerPlace kOwnerPlaces[] = {
    {"1024 x 700, upper left of the left monitor", {1024, 700}, 0, false},
    {"800 x 600, upper left of the left monitor", {800, 600}, 0, false},
    {"1024 x 700, lower right of the right monitor", {1024, 700}, 1, true},
    {"800 x 600, lower right of the right monitor", {800, 600}, 1, true},
};

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

struct SubWindowPlacement : MainWindowSession {
    void SetUp() override {
        MainWindowSession::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest: the test's screens come from screens.json";
    }

    static QRect Work(int screen) { return QGuiApplication::screens().at(screen)->availableGeometry(); }

    // Opening the gas level window reads the switch panel's information anew, and its settings block behind it.
    // The exchange an earlier opening started is let end first, as an installer's hand leaves it time to: a block
    // answered while the information is read anew shows the panel unknown until the block behind it, greying the
    // switch page (its tabs go and the window takes another size).
    static void ShowGasLevel(TFrmGui& window, int page) {
        ASSERT_TRUE(PumpUntil([&] { return window.Sterownik->Transport->GetTxQue().empty(); }, 20000));
        window.ShowGasLevelWindow(page);
    }

    static void PlaceOwner(TFrmGui& window, const OwnerPlace& place) {
        const QRect work = Work(place.screen);
        window.resize(place.size);
        QApplication::processEvents();
        const QSize frame = window.frameGeometry().size();
        window.move(place.farEnd ? work.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1) : work.topLeft());
        QApplication::processEvents();
    }

    // Open, wholly inside the owner's work area, and centred on the owner where the area leaves room: as it
    // opens, and once what its showing posted (its layout's last size) has run.
    static void ExpectPlaced(TFrmGui& window, QWidget& form, const OwnerPlace& place) {
        ExpectPlacedNow(window, form, place);
        constexpr int kLayoutRounds = 8;
        for (int round = 0; round < kLayoutRounds; ++round)
            QApplication::processEvents();
        SCOPED_TRACE("settled");
        ExpectPlacedNow(window, form, place);
    }
    static void ExpectPlacedNow(TFrmGui& window, QWidget& form, const OwnerPlace& place) {
        SCOPED_TRACE(form.objectName().toStdString() + " over " + Describe(window.frameGeometry()));
        ASSERT_TRUE(form.isVisible());
        const QRect work = Work(place.screen);
        const QRect bounds = form.frameGeometry();
        EXPECT_TRUE(work.contains(bounds)) << Describe(bounds) << " outside " << Describe(work);
        const QPoint owner = window.frameGeometry().center();
        const auto centred = [](int centre, int size, int low, int high) {
            return std::clamp(centre - size / 2, low, high - size + 1);
        };
        EXPECT_NEAR(bounds.left(), centred(owner.x(), bounds.width(), work.left(), work.right()), 1) << Describe(bounds);
        EXPECT_NEAR(bounds.top(), centred(owner.y(), bounds.height(), work.top(), work.bottom()), 1) << Describe(bounds);
    }
};

TEST_F(SubWindowPlacement, EverySubWindowOpensCentredOnTheWindowAndInsideItsMonitor) {
    TFrmGui window(paths, "");
    auto* injectors = gui_test::Find<TFrmWtryskiwaczGazowy>(window, "FrmWtryskiwaczGazowy");
    // The gas injectors window before a connection too, with eight injectors' rows: taller than a small monitor.
    for (const OwnerPlace& place : kOwnerPlaces) {
        SCOPED_TRACE(std::string(place.name) + ", before a connection");
        PlaceOwner(window, place);
        injectors->Open(false);
        ExpectPlaced(window, *injectors, place);
        injectors->close();
    }
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* gasLevel = gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
    auto* calibrationStart = gui_test::Find<QWidget>(window, "TFrmKalibracjaStart");
    ASSERT_NE(calibrationStart, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return gasLevel->Panel9()->isEnabled(); }));  // with its switch page
    for (const OwnerPlace& place : kOwnerPlaces) {
        SCOPED_TRACE(place.name);
        PlaceOwner(window, place);

        // As the installer opens them: the calibration start dialog, the gas injectors window, the gas
        // level window on its sensor page (with the refuelling register) and on its switch page.
        window.btnStartKalibracjaClick();
        ExpectPlaced(window, *calibrationStart, place);
        calibrationStart->close();
        injectors->Open(false);
        ExpectPlaced(window, *injectors, place);
        injectors->close();
        ASSERT_NO_FATAL_FAILURE(ShowGasLevel(window, 0));
        ExpectPlaced(window, *gasLevel, place);
        EXPECT_TRUE(gui_test::Find<QWidget>(window, "pnlRejestTankowania")->isVisible());
        gasLevel->close();
        ASSERT_NO_FATAL_FAILURE(ShowGasLevel(window, 1));
        ExpectPlaced(window, *gasLevel, place);
        gasLevel->close();

        // Every other window the main window keeps, shown as they all are.
        int shown = 0;
        for (QWidget* form : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!form->isWindow() || qobject_cast<QMenu*>(form) || dynamic_cast<TForm1*>(form) ||
                form->isVisible())
                continue;
            window.ShowSubWindow(form, true, TFrmGui::TPlacement::OwnerCentre, true);
            ExpectPlaced(window, *form, place);
            form->close();
            ++shown;
        }
        EXPECT_GE(shown, 20);
    }
    window.PotwierdzZamkniecie = false;
}

// A window that sizes itself to what it shows stays inside when it grows while open: the gas level
// window moved into the lower right corner, then its other page chosen on its tabs.
TEST_F(SubWindowPlacement, AWindowThatGrowsWhileOpenStaysInside) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* gasLevel = gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
    auto* tabs = gui_test::Find<QTabBar>(*gasLevel, "TabSet1");
    // The switch page comes with the simulated RGB panel's settings.
    ASSERT_TRUE(PumpUntil([&] { return gasLevel->Panel9()->isEnabled(); }));
    const OwnerPlace& place = kOwnerPlaces[2];
    PlaceOwner(window, place);
    const QRect work = Work(place.screen);
    std::vector<QSize> sizes;
    for (int page : {1, 0}) {
        SCOPED_TRACE(page);
        ASSERT_NO_FATAL_FAILURE(ShowGasLevel(window, page));
        ASSERT_TRUE(gasLevel->isVisible());
        ASSERT_TRUE(tabs->isVisible());
        const QSize frame = gasLevel->frameGeometry().size();
        sizes.push_back(frame);
        gasLevel->move(work.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1));
        tabs->setCurrentIndex(1 - page);
        QApplication::processEvents();
        EXPECT_NE(gasLevel->frameGeometry().size(), frame) << "the other page has another size";
        EXPECT_TRUE(work.contains(gasLevel->frameGeometry())) << Describe(gasLevel->frameGeometry());
        gasLevel->close();
    }
    window.PotwierdzZamkniecie = false;
}

// On a monitor with room for it, the gas level window shows each page whole as designed: its pages'
// area adds nothing (no scroll bar, its view the size its contents ask for), on the sensor page and
// on the switch page in both of its views.
TEST_F(SubWindowPlacement, WithRoomTheGasLevelWindowShowsItsPagesWhole) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* gasLevel = gui_test::Find<TFrmWskaznikPoziomuGazu>(window, "FrmWskaznikPoziomuGazu");
    ASSERT_TRUE(PumpUntil([&] { return gasLevel->Panel9()->isEnabled(); }));
    auto* pages = gui_test::Find<QScrollArea>(*gasLevel, "PagesArea");
    auto* views = gui_test::Find<QTabBar>(*gui_test::Find<QWidget>(*gasLevel, "TRGBSwitchForm"), "TabSet1");
    ASSERT_TRUE(pages && views);
    PlaceOwner(window, kOwnerPlaces[0]);
    const auto expectWhole = [&] {
        QApplication::processEvents();
        EXPECT_FALSE(pages->verticalScrollBar()->isVisible());
        EXPECT_FALSE(pages->horizontalScrollBar()->isVisible());
        EXPECT_EQ(pages->viewport()->size(), pages->widget()->sizeHint());
    };
    const struct {
        const char* what;
        int page, view;
    } shown[] = {{"sensor page", 0, 0}, {"switch page, basic view", 1, 0}, {"switch page, advanced view", 1, 1}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.what);
        views->setCurrentIndex(s.view);
        ASSERT_NO_FATAL_FAILURE(ShowGasLevel(window, s.page));
        ASSERT_TRUE(PumpUntil([&] { return gasLevel->Panel8()->isVisible() == (s.page == 0); }));
        expectWhole();
        gasLevel->close();
    }
    views->setCurrentIndex(0);
    window.PotwierdzZamkniecie = false;
}

}  // namespace
