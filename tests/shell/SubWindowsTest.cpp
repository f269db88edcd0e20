// Auxiliary windows: shown where all of them can be seen, closed together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <memory>
#include <vector>

#include "gui_common/FindWidget.h"
#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

struct SubWindows : ::testing::Test {
    // The process id in the folder name keeps test processes running side by side from sharing or
    // deleting each other's files.
    fs::path root = fs::temp_directory_path() / ("halvane-subwindows-" + std::to_string(::getpid()));
    TStartupPaths paths{(root / "config").string(), (root / "run").string(), (root / "documents").string()};
    ui::MessageBoxHook previous;
    std::unique_ptr<TFrmGui> window;
    QRect work;

    // Order matters here: leftovers from an earlier run are removed, the run folder exists before
    // the window is built, and the hook answers every message box with OK before the window can
    // raise one, so no dialog blocks the test.
    SubWindows() {
        fs::remove_all(root);
        fs::create_directories(root / "run");
        previous = ui::SetMessageBoxHook([](const ui::MessageRequest&) { return int(ui::idOk); });
        window = std::make_unique<TFrmGui>(paths, "");
        window->setGeometry(40, 30, 600, 400);
        window->show();
        QApplication::processEvents();
        // The work area is read only after the window is shown and events are processed, so every
        // case is measured against the screen the window is on.
        work = QGuiApplication::primaryScreen()->availableGeometry();
    }
    // Teardown runs in reverse: the window is destroyed while the hook still answers its message
    // boxes, and only then is the old hook put back and the folder removed.
    ~SubWindows() override {
        window.reset();
        ui::SetMessageBoxHook(previous);
        fs::remove_all(root);
    }
};

TEST_F(SubWindows, AWindowStickingOutOfTheWorkAreaIsMovedBackIn) {
    struct Case {
        const char* name;
        QRect bounds;
        QPoint expected;
    };
    // Worked edge case: with left at right()-150 and width 200, QRect's right() is left+199, so
    // the form sticks out by 49 pixels. Moving it to right()-199 puts its right edge exactly on
    // the work area's right() edge. Forms larger than the area, or starting above and left of it,
    // go to its top-left corner.
    const Case cases[] = {
        {"inside", {work.left() + 10, work.top() + 10, 200, 100}, {work.left() + 10, work.top() + 10}},
        {"past the right edge", {work.right() - 150, work.top() + 20, 200, 100}, {work.right() - 199, work.top() + 20}},
        {"past the bottom", {work.left() + 30, work.bottom() - 20, 200, 100}, {work.left() + 30, work.bottom() - 99}},
        {"larger than the work area", {work.left() + 5, work.top() + 5, work.width() + 100, work.height() + 50},
         work.topLeft()},
        {"left of the work area", {work.left() - 40, work.top() - 30, 200, 100}, work.topLeft()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh dialog owned by the main window. It is destroyed at the end of
        // the iteration, so earlier placements cannot leak into the next case.
        QDialog form(window.get());
        form.setGeometry(c.bounds);
        window->PlaceOnOwnerMonitor(&form);
        EXPECT_EQ(form.frameGeometry().topLeft(), c.expected);
        // The size is checked apart from the position: placement only moves a form and never
        // shrinks it, even when it is larger than the work area.
        EXPECT_EQ(form.size(), c.bounds.size());
    }
}

TEST_F(SubWindows, ShownCentredOnTheOwnerTranslatedAndClosedWithTheOthers) {
    window->FillMessageHistory();
    TFrmPGKomunikaty* history = gui_test::FindOrNull<TFrmPGKomunikaty>(*window, QStringLiteral("FrmPGKomunikaty"));
    history->resize(300, 200);
    window->ShowSubWindow(history, true, TFrmGui::TPlacement::OwnerCentre, true);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), QStringLiteral("Messages history"));
    // manhattanLength is |dx|+|dy|, so the two centres may differ by up to four pixels in total.
    EXPECT_LE((history->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 4);  // integer centres round

    // An open window keeps its place when it is shown again.
    history->move(work.left() + 50, work.top() + 60);
    window->ShowSubWindow(history, true, TFrmGui::TPlacement::OwnerCentre, false);
    EXPECT_EQ(history->pos(), QPoint(work.left() + 50, work.top() + 60));

    // The setting dialogs close with it; a dialog whose window is not made yet is skipped.
    QWidget* speedFilter = gui_test::FindOrNull<QWidget>(*window, QStringLiteral("TFrmFiltrObrotow"));
    // ASSERT stops here on a null pointer, before the dialog is shown and later dereferenced.
    ASSERT_NE(speedFilter, nullptr);
    window->ShowSubWindow(speedFilter, true, TFrmGui::TPlacement::OwnerCentre, false);
    // FindOrNull returns null for a name that no child carries, rather than failing.
    EXPECT_EQ(gui_test::FindOrNull<QWidget>(*window, QStringLiteral("TFrmNoSuchDialog")), nullptr);

    // So do the pages' windows, named after their forms.
    std::vector<QWidget*> pageWindows;
    for (const char* name : {"FrmWskaznikPoziomuGazu", "FrmWtryskiwaczGazowy", "FrmWartosciOBD", "FrmUstawieniaWykresu"}) {
        // Find, unlike FindOrNull, takes a plain C string. Each form is shown first, so its
        // closing can be observed.
        QWidget* form = gui_test::Find<QWidget>(*window, name);
        ASSERT_NE(form, nullptr);
        form->show();
        pageWindows.push_back(form);
    }

    window->CloseAuxiliaryWindows();
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(speedFilter->isVisible());
    for (QWidget* form : pageWindows) EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    // After the close, showing with ScreenCentre centres on the work area rather than on the
    // owner.
    window->ShowSubWindow(history, true, TFrmGui::TPlacement::ScreenCentre, false);
    EXPECT_LE((history->frameGeometry().center() - work.center()).manhattanLength(), 4);  // integer centres round
    // Passing false for the show flag hides a visible window.
    window->ShowSubWindow(history, false, TFrmGui::TPlacement::OwnerCentre, false);
    EXPECT_FALSE(history->isVisible());

    // A new connection starts with none of them open.
    window->ShowSubWindow(history, true, TFrmGui::TPlacement::OwnerCentre, false);
    window->ShowSubWindow(speedFilter, true, TFrmGui::TPlacement::OwnerCentre, false);
    // Both windows are open before the reset, so both hidden afterwards shows that the reset
    // closed them.
    window->ResetAndConnect();
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(speedFilter->isVisible());
}

}  // namespace
