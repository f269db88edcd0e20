// The spinner's value through its picture: typed text to position, position
// to text, range changes and the properties that refuse bad values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <cmath>
#include <limits>

#include "SpinnerFixture.h"
#include "gui_common/GuiEvents.h"
#include "util/FormatSettings.h"

namespace controls_test {
namespace {

// Each row sets up the scale, picture and range, types a text and presses Return. The typed value
// maps to a position as (value − offset) / multiplier, rounded and then clamped. For example,
// (−12.34 + 40) / 0.1 = 276.6 becomes 277, and 277 × 0.1 − 40 is shown as "-12.3" by the picture
// "0.0". Text that reads as no number keeps the start position and beeps once.
TEST_F(SpinnerTest, TypedTextIsAppliedThroughTheScaleAndShownThroughThePicture) {
    struct Case {
        long double multiplier, offset;
        const char* format;
        int min, max, start;
        const char* typed;
        int position;
        const char* shown;
        bool beep;
    };
    const Case cases[] = {
        {0.1L, -40, "0.0", 0, 1000, 0, "-12.34", 277, "-12.3", false},
        {0.02L, 0, "0.00' V'", 0, 255, 0, "2.5 V", 125, "2.50 V", false},
        {1, 0, "0", 0, 1000, 0, "1e2", 100, "100", false},
        {1, 0, "0", 0, 100, 0, "500", 100, "100", false},
        {1, 0, "0", 0, 100, 50, "-7", 0, "0", false},
        {1, 0, "0", 0, 100, 5, "abc", 5, "5", true},
        {1, 0, "0", 0, 100, 5, "", 5, "5", true},
        {25, 0, "0' %'", 0, 4, 0, "60 %", 2, "50 %", false},  // 2.4 rounds to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        spinner.SetMin(c.min);
        spinner.SetMax(c.max);
        spinner.SetValueMultiplier(c.multiplier);
        spinner.SetValueOffset(c.offset);
        spinner.SetFormat(c.format);
        spinner.SetPosition(c.start);
        // Drops the scroll calls left by the setup so that only the Return's calls are compared;
        // the beep counter is reset for the same reason.
        take();
        beeps = 0;
        edit()->setText(QString::fromUtf8(c.typed));
        // A set text is not marked modified by itself, and only a modified text is applied.
        edit()->setModified(true);
        gui_test::KeyPress(edit(), Qt::Key_Return);
        // Exactly one end-of-scroll call reports the result, even when the text was refused and
        // the position stays where it started.
        ASSERT_EQ(take(), (std::vector<ScrollCall>{Call(scEndScroll, c.position)}));
        EXPECT_EQ(spinner.Position(), c.position);
        EXPECT_EQ(spinner.Text(), c.shown);
        EXPECT_EQ(beeps, c.beep ? 1 : 0);
        // Applying the text clears the edited state.
        EXPECT_FALSE(spinner.GetEdited());
    }
}

// The decimal separator comes from the process-wide settings, so they are saved here and restored
// at the end for the tests that follow. With a comma, "12,5" reads as 12.5, which is 125 at a
// multiplier of 0.1, and the trailing " bar" from the picture is skipped.
TEST_F(SpinnerTest, TypedTextUsesTheProcessDecimalSeparatorAndSkipsTheUnit) {
    util::TFormatSettings saved = util::FormatSettings();
    util::FormatSettings().DecimalSeparator = U',';
    spinner.SetMax(1000);
    spinner.SetValueMultiplier(0.1L);
    spinner.SetFormat("0.0' bar'");
    spinner.SetText("12,5 bar");
    EXPECT_EQ(spinner.Position(), 125);
    EXPECT_EQ(spinner.Text(), "12,5 bar");
    util::FormatSettings() = saved;
}

TEST_F(SpinnerTest, SetPositionStoresOutOfRangeUnlessLimitedAndSteppingReturnsIntoTheRange) {
    int changes = 0;
    spinner.OnChange = [&](TSpinner*) { ++changes; };
    // Without the limit, a position past the maximum of 100 is stored as given and raises one
    // change.
    spinner.SetPosition(500);
    EXPECT_EQ(spinner.Position(), 500);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(take().empty());  // setting the position is no scroll
    // The same position again raises no change.
    spinner.SetPosition(500);
    EXPECT_EQ(changes, 1);
    gui_test::KeyDown(edit(), Qt::Key_Up);
    // A step from outside the range reports a line-up call at the nearest bound, 100, rather than
    // 501.
    EXPECT_EQ(take(), (std::vector<ScrollCall>{Call(scLineUp, 100)}));
    EXPECT_EQ(spinner.Position(), 100);
    gui_test::KeyUp(edit(), Qt::Key_Up);  // the key's gesture over: the code's position applies again
    spinner.SetLimitPosition(true);
    spinner.SetPosition(-3);
    EXPECT_EQ(spinner.Position(), 0);
}

// Each row is applied in order to the state the previous row left. For example, Max 20 under the
// default of 50 pulls the default down to 20.
TEST_F(SpinnerTest, RangeBoundsPushEachOtherAndKeepTheDefaultInside) {
    struct Step {
        bool setMin;
        int value;
        int min, max, defaultPosition;
    };
    spinner.SetDefaultPosition(50);
    const Step steps[] = {
        {false, 20, 0, 20, 20},    // Max below the default pulls it down
        {true, 30, 30, 30, 30},    // Min above Max raises Max
        {false, -5, -5, -5, -5},   // Max below Min lowers Min
        {true, -10, -10, -5, -5},
    };
    for (const Step& s : steps) {
        if (s.setMin) spinner.SetMin(s.value);
        else spinner.SetMax(s.value);
        EXPECT_EQ(spinner.Min(), s.min) << s.value;
        EXPECT_EQ(spinner.Max(), s.max) << s.value;
        EXPECT_EQ(spinner.DefaultPosition(), s.defaultPosition) << s.value;
    }
}

// The start is position 10 with multiplier 0.5 and offset 1, so the value is 10 × 0.5 + 1 = 6. A
// zero or non-finite multiplier and a NaN or infinite offset are all refused, so the value and its
// text stay at 6.
TEST_F(SpinnerTest, BadScalesAreIgnored) {
    spinner.SetPosition(10);
    spinner.SetValueMultiplier(0.5L);
    spinner.SetValueOffset(1);
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double bad : {0.0L, nan, inf, -inf}) spinner.SetValueMultiplier(bad);
    for (long double bad : {nan, inf}) spinner.SetValueOffset(bad);
    EXPECT_EQ(spinner.GetValue(), 6.0L);
    EXPECT_EQ(spinner.Text(), "6");
    spinner.SetValue(nan);  // no position stands for it
    EXPECT_EQ(spinner.Position(), 10);
    spinner.SetValue(9.2L);  // (9.2 - 1) / 0.5 = 16.4
    // 16.4 is truncated or rounded to 16.
    EXPECT_EQ(spinner.Position(), 16);
}

TEST_F(SpinnerTest, HandlerMayReplaceThePosition) {
    replaceOnEnd = 42;
    gui_test::KeyDown(edit(), Qt::Key_Up);
    gui_test::KeyUp(edit(), Qt::Key_Up);
    EXPECT_EQ(spinner.Position(), 42);
    EXPECT_EQ(spinner.Text(), "42");
}

TEST_F(SpinnerTest, TypedCharactersAreFilteredInTheEdit) {
    edit()->clear();
    // The edit drops characters that cannot belong to the number. The minus after a digit, the "x"
    // and the second dot go, while "e" and the "+" after it stay.
    gui_test::TypeText(edit(), "12-x.5.e+3");
    EXPECT_EQ(edit()->text(), QStringLiteral("12.5e+3"));
    gui_test::KeyPress(edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->text(), QStringLiteral("12.5e+"));
    // Neither the typing nor the Backspace reports any scroll.
    EXPECT_TRUE(take().empty());
    // Esc brings back the text of the position; nothing is applied.
    gui_test::KeyPress(edit(), Qt::Key_Escape);
    EXPECT_EQ(spinner.Text(), "0");
    EXPECT_TRUE(take().empty());
}

TEST_F(SpinnerTest, LeavingTheEditAppliesAModifiedText) {
    edit()->setText("33");
    edit()->setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Losing the focus applies a modified text the same way Return does.
    QApplication::sendEvent(edit(), &out);
    EXPECT_EQ(take(), (std::vector<ScrollCall>{Call(scEndScroll, 33)}));
    QApplication::sendEvent(edit(), &out);  // unmodified now: nothing more
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

TEST_F(SpinnerTest, FirstClickSelectsAllAndADoubleClickReachesTheOwner) {
    int doubleClicks = 0;
    spinner.OnDblClick = [&](TSpinner*) { ++doubleClicks; };
    spinner.SetPosition(1234);
    spinner.activateWindow();
    QApplication::setActiveWindow(&spinner);
    edit()->clearFocus();
    edit()->deselect();
    // A click that gives the edit the focus selects its whole text.
    gui_test::Click(edit(), QPoint(5, 5));
    ASSERT_TRUE(edit()->hasFocus());
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("1234"));
    // A small move while held keeps the selection (below the drag threshold).
    edit()->clearFocus();
    gui_test::MousePress(edit(), QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseMove(edit(), QPoint(7, 6), Qt::LeftButton);
    gui_test::MouseRelease(edit(), QPoint(7, 6), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("1234"));
    edit()->deselect();
    // A double-click keeps the whole text selected and reaches OnDblClick exactly once.
    gui_test::MouseDoubleClick(edit(), QPoint(5, 5));
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("1234"));
    EXPECT_EQ(doubleClicks, 1);
}

}  // namespace
}  // namespace controls_test
