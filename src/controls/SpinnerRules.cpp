/*
 * Holds the spinner's arithmetic as plain functions and a small class that keep no widget state.
 * SpinnerRange clamps or wraps positions in 64 bits, and KeyIncrement turns a key and its
 * modifiers into a step and a scroll code. AcceptTypedChar scans the text before the caret to
 * decide whether a character keeps a number well-formed. SpinnerDrag turns vertical pointer
 * movement into a step count and warps the pointer between screen edges. It also keeps an offset
 * so the count continues across the jump.
 */
#include "controls/SpinnerRules.h"

#include <algorithm>
#include <limits>

#include "util/MyMath.h"

namespace Vcl::Ixenctrls::detail {

// An inverted range (min > max) leaves p as given instead of making std::clamp's arguments
// invalid.
int SpinnerRange::Clamp(int p) const { return min <= max ? std::clamp(p, min, max) : p; }

int SpinnerRange::Step(int p, int delta) const {
    // The sum is taken in 64 bits, so p + delta cannot overflow int.
    const std::int64_t sum = std::int64_t{p} + delta;
    if (wrap && min <= max) {
        const std::int64_t span = std::int64_t{max} - min + 1;
        // Example: range 0..9 gives span 10, and p = 8 with delta = 5 gives sum 13, remainder 3,
        // position 3.
        return static_cast<int>(min + MyMath::llfloordiv(sum - min, span).rem);
    }
    // Without wrap, INT_MAX + 1 saturates to INT_MAX and is then clamped to max.
    const std::int64_t saturated = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max());
    return Clamp(static_cast<int>(saturated));
}

bool KeyIncrement(int key, Qt::KeyboardModifiers shift, int increment, int largeIncrement, TScrollCode& code,
                  int& step) {
    // Any key with Alt gives no step.
    if (shift & Qt::AltModifier) return false;
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    std::int64_t s;
    TScrollCode c;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        s = largeIncrement;
        c = scPageUp;
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool withShift = shift & Qt::ShiftModifier, withCtrl = shift & Qt::ControlModifier;
        if (withShift && withCtrl) {
            // With Shift and Ctrl, a large increment of 10 gives a step of 100.
            s = std::int64_t{largeIncrement} * largeIncrement;
            c = scPageUp;
        } else if (withShift) {
            s = largeIncrement;
            c = scPageUp;
        } else if (withCtrl) {
            // Ctrl steps by a single position in the direction of increment's sign.
            s = increment < 0 ? -1 : 1;
            c = scLineUp;
        } else {
            s = increment;
            c = scLineUp;
        }
    } else {
        return false;
    }
    if (down) {
        s = -s;
        // Each down code is taken to follow its up code in TScrollCode, so adding 1 turns scLineUp
        // into the down code.
        c = static_cast<TScrollCode>(c + 1);
    }
    // A large step squared may leave 32 bits: it saturates, as stepping does.
    step = static_cast<int>(std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    code = c;
    return true;
}

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsSign(char32_t c) { return c == U'+' || c == U'-'; }
bool IsExponent(char32_t c) { return c == U'E' || c == U'e'; }
}  // namespace

bool AcceptTypedChar(std::u32string_view beforeCaret, char32_t typed, char32_t decimalSeparator) {
    // CR and LF are refused so Enter never lands in the text.
    if (typed == U'\r' || typed == U'\n') return false;
    if (typed < 32 || typed == 127) return true;
    const auto isNumberChar = [&](char32_t c) {
        return IsDigit(c) || IsSign(c) || IsExponent(c) || c == decimalSeparator;
    };
    bool anyNumber = false, otherAfterNumber = false, exponentSeen = false, separatorSeen = false;
    bool nonMantissaAfterNumber = false;  // anything but digits and signs after a number character
    char32_t lastNumber = 0;
    for (char32_t c : beforeCaret) {
        if (isNumberChar(c)) {
            if (anyNumber && !IsDigit(c) && !IsSign(c)) nonMantissaAfterNumber = true;
            anyNumber = true;
            lastNumber = c;
            exponentSeen |= IsExponent(c);
            separatorSeen |= c == decimalSeparator;
        } else if (anyNumber) {
            otherAfterNumber = true;
            nonMantissaAfterNumber = true;
        }
    }
    // A sign may only start the number or follow an exponent: "1e" accepts '-', "12" does not.
    if (IsSign(typed)) return !otherAfterNumber && (!anyNumber || IsExponent(lastNumber));
    // A single exponent is allowed, and only after a digit or the separator: "1.5" takes 'e', "e"
    // alone or "1e5" does not.
    if (IsExponent(typed))
        return !otherAfterNumber && !exponentSeen && (IsDigit(lastNumber) || lastNumber == decimalSeparator) &&
               anyNumber;
    // A digit is refused once anything but a number character follows the number, as in "12 "
    // followed by '3'.
    if (IsDigit(typed)) return !otherAfterNumber;
    // Only one separator is allowed, and not after an exponent or other text: "1e5" refuses '.'.
    if (typed == decimalSeparator) return !separatorSeen && !nonMantissaAfterNumber;
    return false;
}

int SpinnerDrag::Delta(int buttonY) const {
    // Upward movement counts positive: with reference 10, factor 0.5, offset 0 and buttonY 4,
    // there are 6 * 0.5 = 3 steps.
    const long double steps = static_cast<long double>(offset_ + reference_ - buttonY) * factor_;
    const long double rounded = MyMath::floatroundl(steps, MyMath::FloatRoundHalfUp);
    return static_cast<int>(std::clamp<long double>(rounded, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

SpinnerDrag::Move SpinnerDrag::PointerMoved(int buttonY, int screenY, int previousScreenY, int screenHeight) {
    Move m;
    if (screenHeight <= 2) {  // no screen to wrap on
        m.delta = Delta(buttonY);
        return m;
    }
    // At the top edge and moving up, the pointer jumps to screenHeight - 2, and the offset grows
    // by the same amount. Because buttonY grows by as much, Delta stays unchanged. A warp reports
    // a delta of 0.
    if (screenY <= 0 && screenY < previousScreenY) {
        m.warp = true;
        m.warpScreenY = screenHeight - 2;
        m.offsetChange = screenHeight - 2;
    } else if (screenY >= screenHeight - 1 && screenY > previousScreenY) {
        m.warp = true;
        m.warpScreenY = 1;
        m.offsetChange = -(screenHeight - 2);
    } else {
        m.delta = Delta(buttonY);
    }
    // The offset changes only on a warp; on a plain move offsetChange is 0.
    offset_ += m.offsetChange;
    return m;
}

void SpinnerDrag::UndoWarp(const Move& m) { offset_ -= m.offsetChange; }

}  // namespace Vcl::Ixenctrls::detail
