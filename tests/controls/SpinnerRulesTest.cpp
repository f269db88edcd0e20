// The spinner's arithmetic: stepping through the range, the step of each key,
// the typed-character filter and the drag with the pointer wrapping at the
// screen edges (which a display may not allow, so it is checked here alone).
#include <gtest/gtest.h>

#include <climits>

#include "controls/SpinnerRules.h"

namespace {

using namespace Vcl::Ixenctrls;
using detail::SpinnerRange;

TEST(SpinnerRules, StepWrapsOrSaturatesAndClamps) {
    struct Case {
        SpinnerRange range;
        int p, delta, expected;
    };
    const Case cases[] = {
        {{0, 10, true}, 10, 1, 0},         {{0, 10, true}, 0, -1, 10},
        {{0, 10, true}, 3, 25, 6},         {{-5, 5, true}, -5, -12, 5},
        {{0, 10, false}, 10, 1, 10},       {{0, 100, false}, 500, 1, 100},
        {{0, 100, false}, 500, 0, 100},    {{INT_MIN, INT_MAX, false}, INT_MAX, 1, INT_MAX},
        {{INT_MIN, INT_MAX, false}, INT_MIN, -5, INT_MIN},
        {{INT_MIN, INT_MAX, true}, INT_MAX, 1, INT_MIN},  // the full 32-bit range wraps too
        {{5, 1, false}, 3, 100, 103},      // an empty range clamps nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.range.Step(c.p, c.delta), c.expected)
            << c.range.min << ".." << c.range.max << (c.range.wrap ? " wrap " : " ") << c.p << "+" << c.delta;
}

TEST(SpinnerRules, KeyStepsByShiftState) {
    struct Case {
        int key;
        Qt::KeyboardModifiers shift;
        int increment, large;
        bool recognised;
        TScrollCode code;
        int step;
    };
    const auto none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {Qt::Key_Up, none, 1, 10, true, scLineUp, 1},
        {Qt::Key_Down, none, 1, 10, true, scLineDown, -1},
        {Qt::Key_Up, shift, 1, 10, true, scPageUp, 10},
        {Qt::Key_Down, shift, 1, 10, true, scPageDown, -10},
        {Qt::Key_Up, ctrl, -5, 10, true, scLineUp, -1},
        {Qt::Key_Down, ctrl, -5, 10, true, scLineDown, 1},
        {Qt::Key_Up, shift | ctrl, 1, 10, true, scPageUp, 100},
        {Qt::Key_Up, shift | ctrl, 1, 100000, true, scPageUp, INT_MAX},  // squared step saturates
        {Qt::Key_PageUp, ctrl, 1, 7, true, scPageUp, 7},
        {Qt::Key_PageDown, none, 1, 7, true, scPageDown, -7},
        {Qt::Key_Up, Qt::AltModifier, 1, 10, false, scLineUp, 0},
        {Qt::Key_Left, none, 1, 10, false, scLineUp, 0},
    };
    for (const Case& c : cases) {
        TScrollCode code = scTop;
        int step = 0;
        ASSERT_EQ(detail::KeyIncrement(c.key, c.shift, c.increment, c.large, code, step), c.recognised) << c.key;
        if (!c.recognised) continue;
        EXPECT_EQ(code, c.code) << c.key << " " << c.shift;
        EXPECT_EQ(step, c.step) << c.key << " " << c.shift;
    }
}

TEST(SpinnerRules, TypedCharactersAreJudgedByTheTextBeforeTheCaret) {
    struct Case {
        const char32_t* before;
        char32_t typed;
        char32_t separator;
        bool accepted;
    };
    const Case cases[] = {
        {U"", U'-', U'.', true},       {U"12", U'-', U'.', false},     {U"1e", U'-', U'.', true},
        {U"1e-", U'+', U'.', false},   {U"bar ", U'-', U'.', true},    {U"12 bar", U'-', U'.', false},
        {U"1.5", U'e', U'.', true},    {U"1.", U'E', U'.', true},      {U"1e5", U'e', U'.', false},
        {U"-", U'e', U'.', false},     {U"", U'e', U'.', false},       {U"12", U'5', U'.', true},
        {U"12 bar", U'5', U'.', false}, {U"1e", U'5', U'.', true},     {U"12", U'.', U'.', true},
        {U"1.2", U'.', U'.', false},   {U"1e5", U'.', U'.', false},    {U"-", U'.', U'.', true},
        {U"12", U',', U',', true},     {U"12", U'.', U',', false},     {U"12", U'x', U'.', false},
        {U"", U' ', U'.', false},      {U"12", U'\b', U'.', true},     {U"12", U'\x16', U'.', true},
        {U"12", U'\r', U'.', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::AcceptTypedChar(c.before, c.typed, c.separator), c.accepted)
            << "before '" << std::u32string(c.before).size() << " chars' typed " << static_cast<unsigned>(c.typed);
}

TEST(SpinnerRules, DragCountsFromTheCentreAndGoesOnPastTheScreenEdges) {
    // Reference line 10, half a step per pixel; screen 600 high.
    detail::SpinnerDrag drag(10, 0.5L);
    struct Move {
        int buttonY, screenY, previousScreenY;
        bool warp;
        int warpTo, delta;
    };
    const Move moves[] = {
        {10, 300, 300, false, 0, 0},
        {7, 297, 300, false, 0, 2},      // 3 px up: 1.5 rounds half up to 2
        {-290, 0, 297, true, 598, 0},    // top edge: the pointer goes to the bottom
        {308, 598, 598, false, 0, 150},  // (598 + 10 - 308) x 0.5: no jump across the wrap
        {300, 590, 598, false, 0, 154},
        {908, 599, 590, true, 1, 0},     // bottom edge: back to the top
        {311, 1, 1, false, 0, -150},  // (598 - 598 + 10 - 311) x 0.5 = -150.5, half up -150
    };
    for (const Move& m : moves) {
        const auto r = drag.PointerMoved(m.buttonY, m.screenY, m.previousScreenY, 600);
        EXPECT_EQ(r.warp, m.warp) << m.buttonY;
        if (m.warp) EXPECT_EQ(r.warpScreenY, m.warpTo);
        else EXPECT_EQ(r.delta, m.delta) << m.buttonY;
    }
}

TEST(SpinnerRules, AWarpTheDisplayRefusedIsTakenBack) {
    detail::SpinnerDrag drag(10, 1.0L);
    const auto warp = drag.PointerMoved(-5, 0, 3, 600);
    ASSERT_TRUE(warp.warp);
    drag.UndoWarp(warp);
    EXPECT_EQ(drag.Delta(-5), 15);
    // Without a screen there is nothing to wrap on.
    EXPECT_FALSE(drag.PointerMoved(-20, -10, 0, 0).warp);
}

}  // namespace
