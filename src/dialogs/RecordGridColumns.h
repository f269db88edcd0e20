#pragma once
// Column widths of the record grids (errors, change history, work-state log),
// worked out from the grid's width whenever it is resized; the last text
// column takes what the fixed ones leave.
#include <array>

namespace recordgrid {

// Room for the vertical scroll bar and the grid's frame.
inline constexpr int kScrollBarRoom = 25;
inline constexpr int kNumberWidth = 40;
inline constexpr int kTimeWidth = 100;
inline constexpr int kGroupWidth = 120;
inline constexpr int kCounterWidth = 70;

// Number, event text, time.
constexpr std::array<int, 3> WorkStateColumns(int width) {
    return {kNumberWidth, width - kNumberWidth - kTimeWidth - kScrollBarRoom, kTimeWidth};
}
// Number, group, error text.
constexpr std::array<int, 3> CurrentErrorColumns(int width) {
    return {kNumberWidth, kGroupWidth, width - kNumberWidth - kGroupWidth - kScrollBarRoom};
}
// Number, group, error text, counter.
constexpr std::array<int, 4> RegisteredErrorColumns(int width) {
    return {kNumberWidth, kGroupWidth, width - kNumberWidth - kGroupWidth - kCounterWidth - kScrollBarRoom,
            kCounterWidth};
}
// Date, change kind, text.
constexpr std::array<int, 3> HistoryColumns(int width) {
    return {width / 5, width / 3, width - width / 5 - width / 3 - kScrollBarRoom};
}

}  // namespace recordgrid
