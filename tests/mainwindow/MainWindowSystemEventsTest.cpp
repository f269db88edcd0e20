// What the system tells the main window: sleep and wake from logind (a
// private D-Bus daemon with a stand-in for logind), the end of the session,
// and files dropped on the window.
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <csignal>

#include "FakeLogind.h"
#include "MainWindowFixture.h"
#include "common/SevenZip.h"
#include "gui_common/FindWidget.h"
#include "model/ArchiveFixtures.h"
#include "model/Sterownik.h"

namespace {

using mainwindow_test::FakeLogind;
using mainwindow_test::MainWindowSession;
using mainwindow_test::PrivateBus;

// Texts the window logs in ZdarzeniaPG when logind announces sleep and waking; Said looks for them
// by exact match.
constexpr const char* kSleeping = "PC hibernation - disconnecting with controller";
constexpr const char* kWaking = "End of hibernation - reconnecting with controller";

// Each test gets its own private D-Bus daemon with a fake logind on it, and the window is pointed
// at that bus instead of the system one.
struct SystemEvents : MainWindowSession {
    PrivateBus bus;
    std::unique_ptr<FakeLogind> logind;

    void SetUp() override {
        MainWindowSession::SetUp();
        // Without a dbus-daemon there is no bus to fake logind on, so the whole test is skipped
        // rather than failed.
        if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
        logind = std::make_unique<FakeLogind>(bus.Address());
        ASSERT_TRUE(logind->Ready());
        // This must be set before any test builds a TFrmGui, since the window reads the bus
        // address from paths when it is constructed.
        paths.LogindBusAddress = bus.Address();
    }
    // Scans the whole event history, so a text logged at any earlier point still counts.
    static bool Said(TFrmGui& window, const std::string& text) {
        for (const TFrmGui::TZdarzeniaPG& e : window.ZdarzeniaPG)
            if (e.Tekst == text) return true;
        return false;
    }
};

TEST_F(SystemEvents, SleepClosesTheLinkBeforeTheDelayEndsAndWakingReconnectsToThePageOfBefore) {
    TFrmGui window(paths, "");
    // Right after it starts, the window takes exactly one inhibitor lock, and that lock is a sleep
    // delay.
    ASSERT_TRUE(PumpUntil([&] { return logind->Locks() == 1 && logind->Held(0); }, 5000));
    EXPECT_EQ(logind->Whats(), std::vector<std::string>{"sleep/delay"});
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    // Tab 3 is remembered at sleep, and after waking the window must come back to it.
    gui_test::Find<QTabWidget>(window, "PageControlMain")->setCurrentIndex(3);

    logind->Emit("PrepareForSleep", true);
    // The lock's release is the signal that the window is ready to sleep. Checking the panel right
    // after it proves the link was already closed by then.
    ASSERT_TRUE(PumpUntil([&] { return !logind->Held(0); }, 10000));
    EXPECT_TRUE(Said(window, kSleeping));
    EXPECT_EQ(Panel(window), "No connection");  // the link was closed before the delay ended
    EXPECT_FALSE(window.PolaczenieGotowe);
    // Moving away from tab 3 here shows that the tab after waking comes from what was remembered,
    // not from whatever tab is current.
    gui_test::Find<QTabWidget>(window, "PageControlMain")->setCurrentIndex(0);

    logind->Emit("PrepareForSleep", false);
    ASSERT_TRUE(PumpUntil([&] { return Connected(window); })) << Panel(window);
    EXPECT_TRUE(Said(window, kWaking));
    EXPECT_EQ(gui_test::Find<QTabWidget>(window, "PageControlMain")->currentIndex(), 3);
    EXPECT_TRUE(boxes.empty());
    // A new delay for the next sleep.
    ASSERT_TRUE(PumpUntil([&] { return logind->Locks() == 2 && logind->Held(1); }, 5000));
    window.PotwierdzZamkniecie = false;
}

TEST_F(SystemEvents, WithoutALinkSleepEndsTheDelayAtOnceAndWakingConnectsNothing) {
    TFrmGui window(paths, "");
    window.AddPortPath(line.string());
    window.show();
    // With only a port path added and none chosen, the window asks a port question. That box,
    // together with the first lock, shows that startup is complete.
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && logind->Locks() == 1; }));  // no port chosen yet
    boxes.clear();
    logind->Emit("PrepareForSleep", true);
    ASSERT_TRUE(PumpUntil([&] { return !logind->Held(0); }, 5000));
    logind->Emit("PrepareForSleep", false);
    ASSERT_TRUE(PumpUntil([&] { return Said(window, kWaking); }, 5000));
    // This gives a late connection attempt time to show its port question before the box list is
    // checked.
    PumpUntil([] { return false; }, 500);
    EXPECT_TRUE(boxes.empty());  // no connect, so no port question either
    EXPECT_EQ(Panel(window), "No connection");
    // -1 means no tab was remembered, because nothing was connected at sleep.
    EXPECT_EQ(window.ZakladkaPrzedUspieniem, -1);
    window.PotwierdzZamkniecie = false;
}

TEST_F(SystemEvents, ASleepSignalFromAnyoneButLogindIsIgnored) {
    TFrmGui window(paths, "");
    ASSERT_TRUE(PumpUntil([&] { return logind->Locks() == 1; }, 5000));
    // Both signals are sent by a sender that is not logind. Lock 0 still being held shows that
    // neither one was acted on.
    logind->Emit("PrepareForSleep", true, /*fromImpostor=*/true);
    logind->Emit("PrepareForShutdown", true, /*fromImpostor=*/true);
    PumpUntil([] { return false; }, 500);
    EXPECT_FALSE(Said(window, kSleeping));
    EXPECT_TRUE(logind->Held(0));
}

TEST_F(SystemEvents, TheEndOfTheSessionClosesWithoutTheCloseQuestion) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"logind shuts down", [&] { logind->Emit("PrepareForShutdown", true); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
    };
    // Every close question is answered No, so only an end that skips the question can close the
    // window.
    answer = ui::idNo;
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        // Each kind of end gets a fresh window, because the previous one is closed.
        TFrmGui window(paths, "");
        ASSERT_TRUE(window.PotwierdzZamkniecie);
        window.show();
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // the port question of a first start
        boxes.clear();
        window.close();  // an ordinary close asks, and No keeps the window
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(window.isVisible());
        boxes.clear();
        end();
        ASSERT_TRUE(PumpUntil([&] { return !window.isVisible(); }, 5000));
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(SystemEvents, OneDroppedSettingsOrScopeFileOpensAndAnythingElseDoesNothing) {
    // The settings file is a 7-Zip archive packed with the password TSterownik uses for its
    // archives, so the window can open it.
    test_common::ScratchDir dir;
    const std::string password = TSterownik().ArchivePassword();
    const model_test::FileSections sections(6);
    const std::string settings = model_test::PackWithSevenZip(
        dir, "car.wSet", password, {{"header", model_test::HeaderEntry(6)}, {"set", sections.Set(6)}});
    const std::string text = dir / "notes.txt";
    test_common::WriteFile(text, std::vector<std::uint8_t>{'x'});
    struct Drop {
        const char* what;
        QList<QUrl> urls;
        bool opens;
    };
    // The one drop that opens comes last. Once the panel shows "Readout from file" it keeps saying
    // so, which would make any later drop that should fail look as if it had opened.
    const std::vector<Drop> drops = {
        {"two files", {QUrl::fromLocalFile(QString::fromStdString(settings)), QUrl::fromLocalFile(QString::fromStdString(settings))}, false},
        {"a text file", {QUrl::fromLocalFile(QString::fromStdString(text))}, false},
        {"a web address", {QUrl(QStringLiteral("https://example.org/car.wSet"))}, false},
        {"one settings file", {QUrl::fromLocalFile(QString::fromStdString(settings))}, true},
    };
    // The command-line file is not one the window opens, so it connects instead and asks the port
    // question.
    TFrmGui window(paths, dir / "first.txt");  // not a file it opens: it connects, and asks
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    boxes.clear();
    EXPECT_TRUE(window.acceptDrops());
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        QMimeData mime;
        mime.setUrls(drop.urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // The drag is accepted whatever it carries; sorting out what can be opened happens only at
        // the drop.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        // A drop that should open gets 5 s. The others get only 300 ms to show that nothing
        // opened.
        const bool opened = PumpUntil([&] { return Panel(window) == "Readout from file"; }, drop.opens ? 5000 : 300);
        EXPECT_EQ(opened, drop.opens) << Panel(window);
        // Drops that are refused show no box.
        EXPECT_TRUE(boxes.empty());
    }
    window.PotwierdzZamkniecie = false;
}

}  // namespace
