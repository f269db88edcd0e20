#pragma once
// The record of a slider drawn inside another picture (the map chart draws
// two): where its track and knob are, and its hit tests. TSuwak keeps its
// own geometry by the same rules.
namespace Vcl::Ixenctrls {

struct SliderBox {
    // Half the frame's width and the knob's half width and half height, in pixels.
    static constexpr int kFrameHalfWidth = 34;
    static constexpr int kKnobHalfWidth = 14;
    static constexpr int kKnobHalfHeight = 7;

    int centerX = 0;
    int knobY = 0;
    int trackBottom = 0;
    int trackLength = 0;
    int zero = 0;   // the value the owner maps to the middle, and
    int range = 0;  // its span (the owner's own use)
    bool grabbed = false;
    bool shown = false;
    bool selected = false;

    bool HitFrame(int x, int y) const {
        return centerX - kFrameHalfWidth <= x && x < centerX + kFrameHalfWidth && trackBottom - trackLength <= y &&
               y < trackBottom;
    }
    bool HitKnob(int x, int y) const {
        return centerX - kKnobHalfWidth <= x && x < centerX + kKnobHalfWidth && knobY - kKnobHalfHeight <= y &&
               y < knobY + kKnobHalfHeight;
    }
    void HitTest(int x, int y) {
        selected = shown && HitFrame(x, y);
        grabbed = selected && HitKnob(x, y);
    }
};

}  // namespace Vcl::Ixenctrls
