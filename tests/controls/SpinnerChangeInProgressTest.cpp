// The installer's change in progress (text typed and not entered, a wheel gesture whose end is still to come, a
// key or the button held) is his until it ends: a position or picture the owner sets meanwhile (a refresh) never
// replaces it, and a spinner greyed in its middle ends it on the next turn of the loop, as its own end would, so
// the owner writes it or refuses it and no change is dropped without its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "SpinnerFixture.h"
#include "gui_common/GuiEvents.h"

namespace controls_test {
namespace {

using Calls = std::vector<ScrollCall>;

struct SpinnerChange;

// One change from position 0, its text before its end, and how the installer ends it himself.
struct Change {
    const char* what;
    std::function<void(SpinnerChange&)> make;
    const char* shown;
    int ends;  // the position its end reports
    std::function<void(SpinnerChange&)> end;
};

struct SpinnerChange : SpinnerTest {
    // Typed over the whole text, as a first click into the edit selects it; no Enter.
    void Type(const char* text) {
        edit()->selectAll();
        gui_test::TypeText(edit(), QString::fromLatin1(text));
    }
    void Make(const Change& c) {
        spinner.SetMin(-100);
        spinner.SetPosition(0);
        c.make(*this);
        take();  // its steps
    }
    static std::vector<Change> Changes() {
        return {
            {"typed text", [](SpinnerChange& t) { t.Type("33"); }, "33", 33,
             [](SpinnerChange& t) { gui_test::KeyPress(t.edit(), Qt::Key_Return); }},
            {"a wheel notch", [](SpinnerChange& t) { gui_test::Wheel(&t.spinner, QPoint(10, 10), 120); }, "1", 1,
             [](SpinnerChange& t) { t.clock.time.advanceMs(100); }},
            {"an arrow key held", [](SpinnerChange& t) { gui_test::KeyDown(t.edit(), Qt::Key_Up); }, "1", 1,
             [](SpinnerChange& t) { gui_test::KeyUp(t.edit(), Qt::Key_Up); }},
            {"the button held",
             [](SpinnerChange& t) {
                 gui_test::MousePress(t.button(), QPoint(t.button()->width() / 2, 2), Qt::LeftButton, Qt::LeftButton);
             },
             "1", 1,
             [](SpinnerChange& t) {
                 gui_test::MouseRelease(t.button(), QPoint(t.button()->width() / 2, 2), Qt::LeftButton, Qt::NoButton);
             }},
        };
    }
};

TEST_F(SpinnerChange, APositionOrPictureSetMeanwhileLeavesTheInstallersChangeToItsEnd) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        Make(c);
        spinner.SetPosition(7);  // a refresh: the device's value
        spinner.SetFormat("0");
        EXPECT_EQ(spinner.Text(), c.shown);
        EXPECT_TRUE(take().empty()) << "a position set is no scroll";
        c.end(*this);
        const Calls calls = take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), Call(scEndScroll, c.ends));
        EXPECT_EQ(spinner.Position(), c.ends);
        EXPECT_EQ(spinner.Text(), std::to_string(c.ends));
        spinner.SetPosition(7);  // ended: the code's position shows again
        EXPECT_EQ(spinner.Text(), "7");
    }
}

TEST_F(SpinnerChange, EscAbandonsTypedTextForThePositionSetUnderIt) {
    Type("33");
    spinner.SetPosition(7);
    gui_test::KeyPress(edit(), Qt::Key_Escape);
    EXPECT_EQ(spinner.Text(), "7");
    EXPECT_TRUE(take().empty());
}

TEST_F(SpinnerChange, GreyedInTheMiddleOfAChangeEndsItOnTheNextTurnOnce) {
    spinner.activateWindow();
    QApplication::setActiveWindow(&spinner);
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        spinner.setEnabled(true);
        edit()->setFocus();  // Qt takes the focus from a greyed edit: that alone applies nothing
        Make(c);
        spinner.SetPosition(7);  // the refresh that greys it shows the device's value first
        spinner.setEnabled(false);
        EXPECT_TRUE(take().empty()) << "not inside whatever greyed it";
        clock.time.advanceMs(1);
        EXPECT_EQ(take(), (Calls{Call(scEndScroll, c.ends)}));
        clock.time.advanceMs(1000);  // past the wheel's pause and the button's repeat
        c.end(*this);                // a greyed spinner takes no more input
        EXPECT_TRUE(take().empty()) << "ended once";
        spinner.SetPosition(5);
        EXPECT_EQ(spinner.Text(), "5") << "nothing left in progress";
    }
}

TEST_F(SpinnerChange, GreyedAndOnAgainBeforeTheNextTurnLeavesTheChangeGoingOn) {
    Make(Changes()[0]);
    spinner.setEnabled(false);
    spinner.setEnabled(true);
    clock.time.advanceMs(1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(spinner.Text(), "33");
    gui_test::KeyPress(edit(), Qt::Key_Return);
    EXPECT_EQ(take(), (Calls{Call(scEndScroll, 33)}));
}

TEST_F(SpinnerTest, GreyedWithoutAChangeReportsNothing) {
    spinner.SetPosition(4);
    spinner.setEnabled(false);
    clock.time.advanceMs(1000);
    EXPECT_TRUE(take().empty());
}

// The key's release goes to whatever has the focus then: leaving the edit ends the key's gesture, so no later
// refresh waits for a release that never comes.
TEST_F(SpinnerTest, LeavingTheEditEndsAHeldKeysGesture) {
    gui_test::KeyDown(edit(), Qt::Key_Up);
    take();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit(), &out);
    EXPECT_EQ(take(), (Calls{Call(scEndScroll, 1)}));
    spinner.SetPosition(7);
    EXPECT_EQ(spinner.Text(), "7");
}

}  // namespace
}  // namespace controls_test
