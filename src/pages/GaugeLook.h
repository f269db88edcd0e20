#pragma once
// How the dial of a reading's gauge window looks, by reading id, and the
// rules that place a floating window on the screen.
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TGaugeLook {
    int clientSize = 300;
    double minimum = 0;
    double maximum = 100;
    std::uint32_t arcColour = 0xC0C0C0;  // red in the low byte
    double thresholdCentre = 0;
    double thresholdSpan = 0;
    int divisions = 0;  // 0 = the dial's own default
    int subDivisions = 4;
    const char* valueFormat = "0.0";
};

// The gauge slots: one window per live-parameter id 0..99.
constexpr int kGaugeSlots = 100;
inline bool IsGaugeSlot(int id) { return id >= 0 && id < kGaugeSlots; }

// The look of a reading's dial; the plain look for ids without a template
// (0, 29..99); nothing for ids outside the slots.
std::optional<TGaugeLook> GaugeLookOf(int id);

// The two-line text under the dial: name and unit, the shorter line indented
// so that both stand centred in the dial's font.
std::string GaugeDialText(const std::string& name, const std::string& unit);

// Less than 11/30 of the window on the monitor, measured along the dimension
// whose visible part is smaller.
bool IsMostlyOffScreen(const QRect& window, const QRect& monitor);
// The window moved back onto the monitor, along each dimension the monitor can hold it.
QRect MoveOntoMonitor(QRect window, const QRect& monitor);
// A new gauge window's place: where it was put when that covers none of the
// windows already open, else the first place beside one of them (right,
// below, left, above, in their order) that covers none and lies on the
// monitor; failing all, moved by a step down and right per window open, so
// that no two windows lie exactly on top of each other.
QRect PlaceClearOf(const QRect& window, const std::vector<QRect>& open, const QRect& monitor);
