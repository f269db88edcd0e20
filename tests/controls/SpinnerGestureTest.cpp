// The spinner's gestures as the user makes them: keys, the wheel with its end
// timer, the button (click, hold, drag, right-click reset, cancel), and what
// the owner's scroll handler learns about each gesture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "SpinnerFixture.h"
#include "gui_common/GuiEvents.h"

namespace controls_test {
namespace {

using Calls = std::vector<ScrollCall>;

// Each case sets a whole range and steps once by pressing and releasing a key. From 10 with wrap,
// Up goes to 0; without wrap it stays at 10 but is still reported. Ctrl takes a single step with
// the increment's sign, so Up with increment -5 gives -1. Shift+Ctrl squares the large increment
// (10 x 10 = 100). PageDown subtracts the large increment (500 - 25 = 475). Alt is not a stepping
// key, so nothing is reported.
TEST_F(SpinnerTest, KeysStepAndTheirReleaseEndsTheGesture) {
    struct Case {
        bool wrap;
        int min, max, start, increment, large;
        int key;
        Qt::KeyboardModifiers shift;
        Calls expected;
    };
    const Case cases[] = {
        {true, 0, 10, 10, 1, 10, Qt::Key_Up, Qt::NoModifier, {Call(scLineUp, 0), Call(scEndScroll, 0)}},
        {true, 0, 10, 0, 1, 10, Qt::Key_Down, Qt::NoModifier, {Call(scLineDown, 10), Call(scEndScroll, 10)}},
        {false, 0, 10, 10, 1, 10, Qt::Key_Up, Qt::NoModifier, {Call(scLineUp, 10), Call(scEndScroll, 10)}},
        {false, -100, 100, 0, -5, 10, Qt::Key_Up, Qt::ControlModifier, {Call(scLineUp, -1), Call(scEndScroll, -1)}},
        {false, 0, 1000, 0, 1, 10, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier,
         {Call(scPageUp, 100), Call(scEndScroll, 100)}},
        {false, 0, 1000, 500, 1, 25, Qt::Key_PageDown, Qt::NoModifier, {Call(scPageDown, 475), Call(scEndScroll, 475)}},
        {false, 0, 10, 5, 1, 10, Qt::Key_Up, Qt::AltModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.start);
        spinner.SetWrap(c.wrap);
        spinner.SetMax(c.max);
        // Max is set on both sides of min, so the range comes from this case alone and not from
        // the one before it.
        spinner.SetMin(c.min);
        spinner.SetMax(c.max);
        spinner.SetIncrement(c.increment);
        spinner.SetLargeIncrement(c.large);
        spinner.SetPosition(c.start);
        // Drops what the setup recorded, so each case is judged only by its key.
        take();
        gui_test::KeyDown(edit(), c.key, c.shift);
        gui_test::KeyUp(edit(), c.key, c.shift);
        EXPECT_EQ(take(), c.expected);
        // The release ends the key's hold as well as its gesture.
        EXPECT_EQ(spinner.GetHolding(), 0u);
    }
}

// Key-downs flagged as auto-repeat keep one gesture going. Each step after the first carries the
// repeat flag, and only the release's scEndScroll is final. The handler sees start position 5 on
// every call. Once the gesture has ended, the start moves to the current position, 8, ready for
// the next gesture.
TEST_F(SpinnerTest, AHeldKeyIsOneGestureTheHandlerCanFollow) {
    spinner.SetPosition(5);
    take();
    gui_test::KeyDown(edit(), Qt::Key_Up);
    EXPECT_EQ(spinner.GetHolding(), TSpinner::kHoldKey);
    gui_test::KeyDown(edit(), Qt::Key_Up, Qt::NoModifier, {}, true);
    gui_test::KeyDown(edit(), Qt::Key_Up, Qt::NoModifier, {}, true);
    gui_test::KeyUp(edit(), Qt::Key_Up, Qt::NoModifier, {});
    const Calls calls = take();
    ASSERT_EQ(calls, (Calls{Call(scLineUp, 6), Call(scLineUp, 7), Call(scLineUp, 8), Call(scEndScroll, 8)}));
    struct Flags {
        bool final, repeat;
    };
    const Flags flags[] = {{false, false}, {false, true}, {false, true}, {true, true}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].final, flags[i].final) << i;
        EXPECT_EQ(calls[i].repeat, flags[i].repeat) << i;
        EXPECT_EQ(calls[i].gestureStart, 5) << i;
        EXPECT_FALSE(calls[i].cancelled) << i;
    }
    EXPECT_EQ(spinner.GestureStartPosition(), 8);
}

TEST_F(SpinnerTest, HoldingAppliesATypedTextFirst) {
    // Edited text marked as modified stands for an entry typed but not yet applied.
    edit()->setText("20");
    edit()->setModified(true);
    gui_test::KeyDown(edit(), Qt::Key_Up);
    gui_test::KeyUp(edit(), Qt::Key_Up);
    // The typed 20 is ended as its own change before the key steps from it to 21.
    EXPECT_EQ(take(), (Calls{Call(scEndScroll, 20), Call(scLineUp, 21), Call(scEndScroll, 21)}));
}

// After the last message, the wheel's end waits for a pause of twice the gap between messages, or
// 100 ms after a single notch. Three notches 50 ms apart end at 100 + 100 = 200. Deltas of 30
// after a pause become the unit, so each is a whole step; they end at 40 + 2 x 20 = 80. Notches 10
// ms apart end at 10 + 20 = 30.
TEST_F(SpinnerTest, WheelStepsAndReportsTheEndAfterAPause) {
    struct Message {
        unsigned atMs;
        int delta;
    };
    struct Case {
        const char* what;
        std::vector<Message> messages;
        Calls duringGesture;
        unsigned endAtMs;  // the scEndScroll comes at this time, not before
    };
    const Case cases[] = {
        {"three notches 50 ms apart",
         {{0, 120}, {50, 120}, {100, 120}},
         {Call(scLineUp, 1), Call(scLineUp, 2), Call(scLineUp, 3)},
         200},
        {"a notch down",
         {{0, -120}},
         {Call(scLineDown, -1)},
         100},
        {"high-resolution wheel after a pause: its delta becomes the unit",
         {{0, 30}, {20, 30}, {40, 30}},
         {Call(scLineUp, 1), Call(scLineUp, 2), Call(scLineUp, 3)},
         80},  // the pause follows the messages: twice their 20 ms gap
        {"messages 10 ms apart shorten the pause to 20 ms",
         {{0, 120}, {10, 120}},
         {Call(scLineUp, 1), Call(scLineUp, 2)},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spinner.SetMin(-100);
        spinner.SetPosition(0);
        // The second's pause lets the last case's end timer run out and lets a new wheel unit be
        // chosen.
        clock.time.advanceMs(1000);  // a pause before each case
        take();
        unsigned now = 0;
        for (const Message& m : c.messages) {
            clock.time.advanceMs(m.atMs - now);
            now = m.atMs;
            gui_test::Wheel(&spinner, QPoint(10, 10), m.delta);
        }
        EXPECT_EQ(take(), c.duringGesture);
        // One millisecond short of the end nothing has come yet. The next millisecond brings it,
        // which pins the end to the exact time.
        clock.time.advanceMs(c.endAtMs - now - 1);
        EXPECT_TRUE(take().empty());
        clock.time.advanceMs(1);
        EXPECT_EQ(take(), (Calls{Call(scEndScroll, spinner.Position())}));
    }
}

// A 120 notch first fixes the unit at 120. The four deltas of 30 that follow are each reported as
// scLineUp, but only the fourth reaches 120 and moves the position from 1 to 2, giving five calls
// in all.
TEST_F(SpinnerTest, HighResolutionDeltasRightAfterANotchAccumulateToWholeSteps) {
    gui_test::Wheel(&spinner, QPoint(10, 10), 120);
    for (int i = 0; i < 4; ++i) {
        clock.time.advanceMs(10);
        gui_test::Wheel(&spinner, QPoint(10, 10), 30);  // unit stays 120: four make one step
    }
    EXPECT_EQ(take(), (Calls{Call(scLineUp, 1), Call(scLineUp, 1), Call(scLineUp, 1), Call(scLineUp, 1),
                             Call(scLineUp, 2)}));
}

TEST_F(SpinnerTest, WheelWithoutDelayEndsEveryNotchAndAKeyEndsAWheelGesture) {
    // With the delay off, each notch is ended at once instead of after a pause.
    spinner.SetMouseWheelDelay(false);
    gui_test::Wheel(&spinner, QPoint(10, 10), 120);
    EXPECT_EQ(take(), (Calls{Call(scLineUp, 1), Call(scEndScroll, 1)}));
    spinner.SetMouseWheelDelay(true);
    gui_test::Wheel(&spinner, QPoint(10, 10), 120);
    // A key during a wheel gesture first ends the wheel's gesture at 2, then starts its own step
    // to 3.
    gui_test::KeyDown(edit(), Qt::Key_Up);
    EXPECT_EQ(take(), (Calls{Call(scLineUp, 2), Call(scEndScroll, 2), Call(scLineUp, 3)}));
    clock.time.advanceMs(500);
    // The key is still held, so its own gesture stays open and reports nothing either.
    EXPECT_TRUE(take().empty());  // the timer was stopped with the gesture
}

// The spinner only steps when OnMouseWheel leaves the event unhandled, wheel use is on and the
// pointer is inside. When the handler takes the event, it is accepted and OnMouseWheelUp is not
// called. In both other cases OnMouseWheelUp is still called once, but the event is left
// unaccepted. Y = 40 lies below the 22 px high spinner.
TEST_F(SpinnerTest, WheelIsLeftAloneWhenHandledOutsideOrSwitchedOff) {
    struct Case {
        const char* what;
        bool handlerHandles, wheelUse;
        QPoint at;
        bool accepted;
    };
    const Case cases[] = {
        {"the control's wheel event handled it", true, true, QPoint(10, 10), true},
        {"pointer outside the client area", false, true, QPoint(10, 40), false},
        {"wheel use off", false, false, QPoint(10, 10), false},
    };
    for (const Case& c : cases) {
        int ups = 0;
        // The handlers are reassigned on every turn, so their references to c and ups always point
        // at the current case.
        spinner.OnMouseWheel = [&](TSpinner*, Qt::KeyboardModifiers, int, QPoint, bool& handled) {
            handled = c.handlerHandles;
        };
        spinner.OnMouseWheelUp = [&](TSpinner*, Qt::KeyboardModifiers, QPoint, bool&) { ++ups; };
        spinner.SetMouseWheelUse(c.wheelUse);
        QWheelEvent e(QPointF(c.at), QPointF(c.at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&spinner, &e);
        EXPECT_TRUE(take().empty()) << c.what;
        EXPECT_EQ(spinner.Position(), 0) << c.what;
        EXPECT_EQ(e.isAccepted(), c.accepted) << c.what;
        EXPECT_EQ(ups, c.handlerHandles ? 0 : 1) << c.what;
    }
}

// Widens the range so steps neither clamp nor wrap. The button must be as high as the spinner
// (22), so y 3 falls in its upper half and y 18 in its lower one.
class SpinnerButtonTest : public SpinnerTest {
protected:
    void SetUp() override {
        spinner.SetMin(-1000);
        spinner.SetMax(1000);
        take();
        ASSERT_TRUE(button()->isVisible() || !spinner.isVisible());
        ASSERT_EQ(button()->height(), 22);
    }
    QPoint upper() { return QPoint(button()->width() / 2, 3); }
    QPoint lower() { return QPoint(button()->width() / 2, 18); }
};

TEST_F(SpinnerButtonTest, ClickStepsAndReleaseEndsHoldingRepeats) {
    gui_test::MousePress(button(), upper(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spinner.GetHolding(), TSpinner::kHoldButton);
    gui_test::MouseRelease(button(), upper(), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(take(), (Calls{Call(scLineUp, 1), Call(scEndScroll, 1)}));

    // Shift makes the press a page step: 1 - 10 = -9.
    gui_test::MousePress(button(), lower(), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    // Repeats start only after 400 ms, so at 399 only the press's step has come.
    clock.time.advanceMs(399);
    EXPECT_EQ(take(), (Calls{Call(scPageDown, -9)}));
    clock.time.advanceMs(1);    // the first repeat after the delay
    clock.time.advanceMs(100);  // then every 100 ms
    gui_test::MouseRelease(button(), lower(), Qt::LeftButton, Qt::NoButton);
    clock.time.advanceMs(1000);
    // Repeats at 400 and 500 ms give -19 and -29. The release ends the gesture, and the extra
    // second shows that no timer is left running.
    EXPECT_EQ(take(), (Calls{Call(scPageDown, -19), Call(scPageDown, -29), Call(scEndScroll, -29)}));
    EXPECT_EQ(spinner.GetHolding(), 0u);
}

TEST_F(SpinnerButtonTest, RightClickRestoresTheDefault) {
    spinner.SetDefaultPosition(7);
    gui_test::Click(button(), upper(), Qt::RightButton);
    // A right click sets the default and reports it as one finished change, with no step before
    // it.
    EXPECT_EQ(take(), (Calls{Call(scEndScroll, 7)}));
    spinner.SetPosition(3);
    gui_test::MousePress(button(), upper(), Qt::RightButton, Qt::RightButton);
    spinner.SetRMBResetDefault(false);  // disarms the click under way
    gui_test::MouseRelease(button(), upper(), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(spinner.Position(), 3);
}

// The press steps to 11 and the repeat at 400 ms to 12; at 450 ms the next repeat is still due.
// Pressing the right button then ends the gesture as cancelled, reporting and restoring the start
// position 10. The later left release adds nothing.
TEST_F(SpinnerButtonTest, RightButtonOrEscWhileHoldingCancelsToTheStart) {
    spinner.SetPosition(10);
    // Right button pressed while the left is held, then the left released.
    gui_test::MousePress(button(), upper(), Qt::LeftButton, Qt::LeftButton);
    clock.time.advanceMs(450);
    gui_test::MousePress(button(), upper(), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    gui_test::MouseRelease(button(), upper(), Qt::LeftButton, Qt::RightButton);
    gui_test::MouseRelease(button(), upper(), Qt::RightButton, Qt::NoButton);  // no reset: not armed
    Calls calls = take();
    ASSERT_EQ(calls, (Calls{Call(scLineUp, 11), Call(scLineUp, 12), Call(scEndScroll, 10)}));
    EXPECT_TRUE(calls.back().cancelled);
    EXPECT_TRUE(calls.back().final);
    EXPECT_EQ(spinner.Position(), 10);

    // Esc while the button is held.
    gui_test::MousePress(button(), lower(), Qt::LeftButton, Qt::LeftButton);
    // Esc cancels the held button's gesture from 9 back to its start, 10, before the button is
    // released. The release and the later second report nothing more.
    gui_test::KeyDown(edit(), Qt::Key_Escape);
    gui_test::MouseRelease(button(), lower(), Qt::LeftButton, Qt::NoButton);
    clock.time.advanceMs(1000);
    calls = take();
    ASSERT_EQ(calls, (Calls{Call(scLineDown, 9), Call(scEndScroll, 10)}));
    EXPECT_TRUE(calls.back().cancelled);
    EXPECT_EQ(spinner.GetHolding(), 0u);
}

// Sensitivity 0.5 means half a step per pixel. The move of 3 px stays under the drag threshold.
// Moves report scTrack, and the release reports scPosition and then the end. Each value is counted
// from the position before the press, 0, not from the press's step to -1.
TEST_F(SpinnerButtonTest, VerticalDragTracksFromTheHoldStartAndEndsWithPosition) {
    spinner.SetSensitivity(0.5L);
    const QPoint centre(button()->width() / 2, 11);
    gui_test::MousePress(button(), centre, Qt::LeftButton, Qt::LeftButton);  // the press steps (lower half)
    gui_test::MouseMove(button(), centre - QPoint(0, 3), Qt::LeftButton);    // below the drag threshold
    gui_test::MouseMove(button(), centre - QPoint(0, 12), Qt::LeftButton);   // the drag starts
    gui_test::MouseMove(button(), centre - QPoint(0, 20), Qt::LeftButton);
    gui_test::MouseMove(button(), centre + QPoint(0, 9), Qt::LeftButton);
    // Once dragging has begun, holding the button adds no repeats.
    clock.time.advanceMs(1000);  // no auto-repeat during a drag
    gui_test::MouseRelease(button(), centre - QPoint(0, 31), Qt::LeftButton, Qt::NoButton);
    const Calls calls = take();
    // (11 + 9) x 0.5 = 10; (11 - 20) x 0.5 = -4.5 -> -4; (11 + 20) x 0.5 = 15.5 -> 16, all from the hold start 0.
    EXPECT_EQ(calls, (Calls{Call(scLineDown, -1), Call(scTrack, 10), Call(scTrack, -4), Call(scPosition, 16),
                            Call(scEndScroll, 16)}));
    EXPECT_EQ(spinner.Position(), 16);
    EXPECT_EQ(spinner.GetHolding(), 0u);
}

// Keys, the wheel and both buttons on a greyed spinner leave the position at 0.
TEST_F(SpinnerButtonTest, ADisabledSpinnerIgnoresKeysWheelAndButton) {
    spinner.setEnabled(false);
    gui_test::KeyPress(edit(), Qt::Key_Up);
    gui_test::Wheel(&spinner, QPoint(10, 10), 120);
    gui_test::Click(button(), upper());
    gui_test::Click(button(), upper(), Qt::RightButton);
    clock.time.advanceMs(1000);
    EXPECT_EQ(spinner.Position(), 0);
    // Only ends may appear, so no step can pass the check.
    for (const ScrollCall& c : take()) EXPECT_EQ(c.code, scEndScroll);  // ends only, nothing moved
}

}  // namespace
}  // namespace controls_test
