/*
 * Tries each pair count from most down to 2 and returns the first whose columns fit in room. Each
 * column holds every pairs-th cell, counting from its own index, so with 2 pairs cells 0, 2 and 4
 * share a column.
 */
#include "pages/CaptionPairs.h"

#include <algorithm>
#include <cstddef>

namespace pages {

int PairsPerRow(int room, int spacing, int most, std::span<const TPairWidths> cells) {
    for (int pairs = most; pairs > 1; --pairs) {
        // 3 pairs make 6 columns, so there are 5 gaps.
        int needs = (2 * pairs - 1) * spacing;
        for (int pair = 0; pair < pairs; ++pair) {
            TPairWidths widest;
            for (std::size_t cell = std::size_t(pair); cell < cells.size(); cell += std::size_t(pairs)) {
                widest.caption = std::max(widest.caption, cells[cell].caption);
                widest.value = std::max(widest.value, cells[cell].value);
            }
            needs += widest.caption + widest.value;
        }
        if (needs <= room) return pairs;
    }
    return 1;
}

}  // namespace pages
