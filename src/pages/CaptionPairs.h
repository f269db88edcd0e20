#pragma once
// How many caption and value pairs a row of a data group holds: the most, up
// to the group's own count, at which every caption and every value stands
// whole side by side, each at the width its text needs, in the room the group
// has. A column of pairs is as wide as its widest caption and its widest
// value. Widget-free.
#include <span>

namespace pages {

struct TPairWidths {
    int caption = 0;
    int value = 0;
};

// cells in reading order, row by row; spacing stands between neighbouring columns. At least 1.
int PairsPerRow(int room, int spacing, int most, std::span<const TPairWidths> cells);

}  // namespace pages
