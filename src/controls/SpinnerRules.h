#pragma once
// The spinner's arithmetic without a widget: position range and stepping,
// the step of a key, the typed-character filter and the drag on the button.
#include <Qt>
#include <cstdint>
#include <string_view>

#include "controls/ScrollCode.h"

namespace Vcl::Ixenctrls::detail {

struct SpinnerRange {
    int min = 0;
    int max = 100;
    bool wrap = false;

    // p clamped to [min, max] (unchanged when min > max).
    int Clamp(int p) const;
    // p + delta (64-bit): with wrap, continued from the other end of the range;
    // otherwise saturated to 32 bits and clamped.
    int Step(int p, int delta) const;
};

// The step and scroll code of a key for the shift state (Alt: none). Up and
// Page Up step upwards; a downward key negates the step and adds 1 to the code.
bool KeyIncrement(int key, Qt::KeyboardModifiers shift, int increment, int largeIncrement, TScrollCode& code,
                  int& step);

// Whether a typed character may enter the edit, judged by the text before the
// caret. Control characters always pass; Enter never does (it applies the text).
bool AcceptTypedChar(std::u32string_view beforeCaret, char32_t typed, char32_t decimalSeparator);

// The vertical drag on the button, in screen and button coordinates. When the
// pointer reaches a screen edge it is moved to the other edge and the offset
// keeps the count going, so a drag may go on past the screen.
class SpinnerDrag {
public:
    // At the start: the pointer sits on the reference line (the button's vertical centre).
    SpinnerDrag(int reference, long double factor) : reference_(reference), factor_(factor) {}

    struct Move {
        bool warp = false;  // move the pointer to warpScreenY; no position this time
        int warpScreenY = 0;
        int offsetChange = 0;
        int delta = 0;      // positions from the hold-start position
    };
    // A pointer move to button y / screen y (previous screen y tells the direction).
    Move PointerMoved(int buttonY, int screenY, int previousScreenY, int screenHeight);
    // The display could not move the pointer: the offset of that move is taken back.
    void UndoWarp(const Move& m);
    // Positions from the hold-start position for a pointer at button y.
    int Delta(int buttonY) const;

private:
    int offset_ = 0;
    int reference_;
    long double factor_;
};

}  // namespace Vcl::Ixenctrls::detail
