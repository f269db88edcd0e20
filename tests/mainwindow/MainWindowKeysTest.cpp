// The main window's keys end to end, offscreen, by synthetic key events sent
// where a real key arrives (the window, which hands it to the focused control): the
// page keys from the options, auto-repeat, F1 reaching the simulated
// controller, and the administration password dialog with its silent refusal.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "MainWindowFixture.h"
#include "controls/Scope.h"
#include "dialogs/FrmAdminPass.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/GuiEvents.h"
#include "model/Sterownik.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/PageRegistry.h"

namespace {

using mainwindow_test::MainWindowSession;

// A key as the window system hands it to the window, which passes it on to the focused control.
void Key(TFrmGui& window, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         bool autoRepeat = false) {
    QKeyEvent event(type, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(window.windowHandle(), &event);
}

void Press(TFrmGui& window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Key(window, QEvent::KeyPress, key, mods);
    Key(window, QEvent::KeyRelease, key, mods);
}

// Types into the password dialog once it shows, then closes it with the given key.
void AnswerPassword(TFrmGui& window, const QString& text, int closeKey) {
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, text, closeKey] {
        auto* dialog = dynamic_cast<TFrmAdminPass*>(window.findChild<QWidget*>("TFrmAdminPass"));
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        EXPECT_EQ(dialog->windowTitle(), "Administracja");
        auto* edit = dialog->findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        gui_test::TypeText(edit, text);
        // The key goes to the edit, which has the focus; the dialog takes what the edit leaves.
        QKeyEvent down(QEvent::KeyPress, closeKey, Qt::NoModifier);
        QApplication::sendEvent(edit, &down);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stays open";
            dialog->reject();
        }
    });
    poll->start();
}

TEST_F(MainWindowSession, PageKeysFromTheOptionsAndF1ReachTheirTargets) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    TFrmGuiProbe(window).Opcje().WriteInteger("H_KEY_2", 'S');  // advanced settings
    TFrmGuiProbe(window).Opcje().WriteInteger("H_KEY_5", 'O');  // oscilloscope
    window.LoadHotKeys();
    EXPECT_EQ(window.KlawiszeZakladek, (std::array<std::int32_t, 6>{0, 'S', 0, 'O', 0, 0}));
    auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    const int scope = PageIndex(TPageId::Scope);
    const int settings = PageIndex(TPageId::Settings);

    Press(window, Qt::Key_O);
    EXPECT_EQ(pages->currentIndex(), scope);
    // Held down: the presses repeat, the releases of auto-repeat change nothing.
    Key(window, QEvent::KeyPress, Qt::Key_S);
    Key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, true);
    Key(window, QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, true);
    EXPECT_EQ(pages->currentIndex(), scope);
    Key(window, QEvent::KeyRelease, Qt::Key_S);
    EXPECT_EQ(pages->currentIndex(), settings);

    // While a connection is set up, page keys do nothing.
    window.BlokadaLaczenia = true;
    Press(window, Qt::Key_O);
    EXPECT_EQ(pages->currentIndex(), settings);
    window.BlokadaLaczenia = false;

    // F1 asks the controller for petrol.
    server->withBus([](sim::Bus& b) { b.clearLog(); });
    Press(window, Qt::Key_F1);
    ASSERT_TRUE(PumpUntil([&] {
        return server->withBus([](sim::Bus& b) {
            for (const sim::LoggedRequest& r : b.log())
                if (r.request.format == 1 && r.request.context() == 4 && r.request.message == 1) return true;
            return false;
        });
    }));
    window.PotwierdzZamkniecie = false;
}

TEST_F(MainWindowSession, TheAdministrationPasswordRevealsTheServiceMenuAndAWrongOneSaysNothing) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    QAction* adm = gui_test::Find<QAction>(window, "menuAdministracja");
    ASSERT_NE(adm, nullptr);
    EXPECT_FALSE(adm->isVisible());
    // The switch dialog's service panels: the classic panel's sound list, the RGB panel's sounds.
    const char* const service[] = {"pnlCentralkaMelodia", "Panel102", "Panel103"};
    for (const char* name : service) EXPECT_TRUE(gui_test::Find<QWidget>(window, name)->isHidden()) << name;

    // A wrong entry closed with Enter: nothing shows, no message.
    AnswerPassword(window, "letmein", Qt::Key_Return);
    Press(window, Qt::Key_F9, Qt::AltModifier);
    EXPECT_FALSE(adm->isVisible());
    EXPECT_TRUE(boxes.empty());
    // The delay that follows a wrong entry has run out (the window runs on the real clock).
    const auto until = mainwindow_test::Clock::now() + std::chrono::milliseconds(1100);
    PumpUntil([&] { return mainwindow_test::Clock::now() > until; });

    // The second key, typed and left with Esc: the text typed so far counts.
    AnswerPassword(window, "Adm#W26", Qt::Key_Escape);
    Press(window, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(adm->isVisible());
    for (const char* name : service) EXPECT_FALSE(gui_test::Find<QWidget>(window, name)->isHidden()) << name;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    window.PotwierdzZamkniecie = false;
}

// On the oscilloscope tab the keys reach the view, which has no other way in for its keyboard
// zoom, scrolling and markers: Ctrl+Up and Ctrl+Down zoom (held, at every repeat), F6 sets marker
// A at the cursor, F8 clears the markers. On another page the view takes no key.
TEST_F(MainWindowSession, KeysOnTheScopeTabZoomAndMarkTheView) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    window.ShowTab(PageIndex(TPageId::Scope), true);
    ASSERT_TRUE(PumpUntil([&] { return scope->RecordCount() >= 5; }));
    const int zoom = scope->Zoom();
    Key(window, QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(scope->Zoom(), zoom * 2);
    Key(window, QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier, true);
    EXPECT_EQ(scope->Zoom(), zoom * 4);
    Key(window, QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    Key(window, QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(scope->Zoom(), zoom);

    gui_test::Find<QToolButton>(window, "spdbtnScopePause")->click();
    ASSERT_TRUE(scope->Paused);
    gui_test::MouseMove(scope, QPoint(scope->width() - 142, scope->height() / 2), Qt::NoButton);
    Key(window, QEvent::KeyPress, Qt::Key_F6);
    EXPECT_EQ(scope->MarkerA, scope->width() - 142);
    Key(window, QEvent::KeyPress, Qt::Key_F8);
    EXPECT_EQ(scope->MarkerA, -1);

    window.ShowTab(PageIndex(TPageId::Settings), true);
    Key(window, QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(scope->Zoom(), zoom);
    window.PotwierdzZamkniecie = false;
}

}  // namespace
