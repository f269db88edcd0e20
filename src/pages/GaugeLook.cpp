/*
 * Gives each reading id its dial template and turns a name and unit into the dial's caption text.
 * It also holds the screen rules for gauge windows: when one counts as off its monitor, how to
 * move it back on, and where to put a new one clear of those already open.
 */
#include "pages/GaugeLook.h"

#include <algorithm>

#include "ui/VclColor.h"

namespace {
// Colours of the template dials, red in the low byte.
constexpr std::uint32_t kLightBlue = 16773091;
constexpr std::uint32_t kDarkRed = 4210816;
constexpr std::uint32_t kDeepRed = 210;
constexpr std::uint32_t kDarkGreen = 16384;
// A window with less than 11/30 of its extent on its monitor counts as off-screen.
constexpr int kVisibleShareNumerator = 11;
constexpr int kVisibleShareDenominator = 30;
// Lines longer than this are split: name above, unit below.
constexpr std::size_t kOneLineLength = 6;
}  // namespace

// Ids inside the slots but without a case get the default TGaugeLook.
std::optional<TGaugeLook> GaugeLookOf(int id) {
    if (!IsGaugeSlot(id)) return std::nullopt;
    switch (id) {
    case 1: return TGaugeLook{300, 0, 10, kLightBlue, 10, 0, 0, 4, "0.000"};
    case 2: return TGaugeLook{250, 0, 100, kLightBlue, 10, 0, 0, 4, "0.0"};
    case 3: case 4: case 12: return TGaugeLook{220, 0, 5, kDarkRed, 5, 0, 0, 4, "0.00"};
    case 5: case 6: case 11: return TGaugeLook{220, -40, 80, kDeepRed, -20, 33, 12, 4, "0.0"};
    case 7: case 8: case 9: return TGaugeLook{220, 0, 5, ui::clTeal, 5, 0, 0, 4, "0.00"};
    case 10: return TGaugeLook{220, 0, 15, ui::clGreen, 5, 0, 15, 4, "0.00"};
    default: break;
    }
    // Ids 13 to 28 alternate. Odd ids are maroon with two decimals, even ids dark green with one.
    if (id >= 13 && id <= 28)
        return id % 2 ? TGaugeLook{200, 0, 50, ui::clMaroon, 25, 100, 0, 4, "0.00"}
                      : TGaugeLook{200, 0, 50, kDarkGreen, 25, 100, 0, 4, "0.0"};
    return TGaugeLook{};
}

std::string GaugeDialText(const std::string& name, const std::string& unit) {
    if (name.empty()) return unit;
    if (unit.empty() || name == unit) return name;
    // Short pairs share a line. "MAP" and "kPa" make 6 characters, which gives "MAP kPa".
    if (name.size() + unit.size() <= kOneLineLength) return name + " " + unit;
    // Three blanks are about as wide as four letters of the dial's font.
    const int d = 3 * (int(name.size()) - int(unit.size()));
    // "Pressure" and "bar" give d = 3 * 5 = 15, so 3 blanks go before the unit. With "RPM" and
    // "x1000 rpm", d = -18, so (18 + 3) / 4 = 5 blanks go before the name. A d of 0 to 3 indents
    // neither line.
    if (d >= 4) return name + "\r\n" + std::string(std::size_t(d / 4), ' ') + unit;
    if (d < 0) return std::string(std::size_t((-d + 3) / 4), ' ') + name + "\r\n" + unit;
    return name + "\r\n" + unit;
}

bool IsMostlyOffScreen(const QRect& window, const QRect& monitor) {
    const QRect visible = window.intersected(monitor);
    // A window wholly off the monitor has an invalid intersection and counts as 0 visible.
    const int vw = visible.isValid() ? visible.width() : 0;
    const int vh = visible.isValid() ? visible.height() : 0;
    // For a 300x300 window with 100x300 visible, the width is the smaller part: 100 * 30 = 3000 <
    // 300 * 11 = 3300, so it counts as mostly off-screen.
    if (vw < vh) return vw * kVisibleShareDenominator < window.width() * kVisibleShareNumerator;
    return vh * kVisibleShareDenominator < window.height() * kVisibleShareNumerator;
}

QRect PlaceClearOf(const QRect& window, const std::vector<QRect>& open, const QRect& monitor) {
    auto clear = [&](const QRect& place) {
        // A null monitor skips the on-monitor test, so any place that covers no window counts as
        // clear.
        if (!monitor.isNull() && !monitor.contains(place)) return false;
        return std::none_of(open.begin(), open.end(), [&](const QRect& other) { return place.intersects(other); });
    };
    if (std::none_of(open.begin(), open.end(), [&](const QRect& other) { return window.intersects(other); }))
        return window;
    for (const QRect& other : open) {
        const QPoint beside[] = {{other.right() + 1, other.top()},
                                 {other.left(), other.bottom() + 1},
                                 {other.left() - window.width(), other.top()},
                                 {other.left(), other.top() - window.height()}};
        for (const QPoint& at : beside)
            if (const QRect place(at, window.size()); clear(place)) return place;
    }
    // A cascade step: the height of a title bar, as window managers cascade.
    constexpr int kCascadeStep = 24;
    const int steps = static_cast<int>(open.size());
    // With n windows open, the fallback moves the window by 24 * n down and right, then pulls it
    // back onto the monitor.
    return MoveOntoMonitor(window.translated(kCascadeStep * steps, kCascadeStep * steps), monitor);
}

QRect MoveOntoMonitor(QRect window, const QRect& monitor) {
    // A dimension larger than the monitor is left as it is. Otherwise the window is moved in by
    // whichever edge sticks out.
    if (monitor.width() >= window.width()) {
        if (window.left() < monitor.left()) window.moveLeft(monitor.left());
        else if (window.right() > monitor.right()) window.moveRight(monitor.right());
    }
    if (monitor.height() >= window.height()) {
        if (window.top() < monitor.top()) window.moveTop(monitor.top());
        else if (window.bottom() > monitor.bottom()) window.moveBottom(monitor.bottom());
    }
    return window;
}
