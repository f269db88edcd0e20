/*
 * Works out the pixel sizes of the readings panels. It covers how many injection rows a folded
 * panel shows and the panel's height, the side column's item and bar size, the font heights that
 * fit the bottom panel's value and name cells, and the bottom panel's smallest and
 * window-dependent heights. Each function is plain arithmetic on the sizes it is given, with no
 * shared state.
 */
#include "pages/ReadingsPanelGeometry.h"

#include <algorithm>

namespace {
constexpr int kMinimumFontHeight = 10;
constexpr int kBarMargin = 3;
constexpr int kCaptionWidthPerBar = 7;
}  // namespace

int InjectionRowsShown(int mode, int cylinders) {
    if (mode == kInjectionPanelAllRows) return cylinders;
    // Mode 1 shows a single row; any other mode apart from 0, header-only 2 included, shows none.
    return mode == 1 ? 1 : 0;
}

int InjectionPanelHeight(int mode, int headerHeight, int cylinders, int itemHeight) {
    // Example: mode 1, header 20 and item 18 give 20 + 1 + 18 = 39.
    return headerHeight + 1 + InjectionRowsShown(mode, cylinders) * itemHeight;
}

std::optional<TReadingItemSize> ComputeReadingItemSize(int boxHeight, int visibleReadings, int captionWidth) {
    if (visibleReadings <= 0) return std::nullopt;
    // Example: box 100, 4 readings and caption 140 give item max(25, 13) = 25 and bar min(22, 140
    // / 7 - 3 = 17) = 17.
    const int item = std::max(boxHeight / visibleReadings, kSmallestReadingBar + kBarMargin);
    const int bar = std::min(item - kBarMargin, captionWidth / kCaptionWidthPerBar - kBarMargin);
    return TReadingItemSize{item, std::max(bar, kSmallestReadingBar)};
}

int ValueCellFontHeight(int height, int width, int textLength) {
    // Example: (30, 60, 6) gives a = min(30, 20) = 20 and d = 604 / 9 = 67; width 60 < 67, so h =
    // 20 * 60 / 67 = 17. The d > 0 test keeps empty text from dividing by zero.
    const int a = std::min(height, (width + 1) / 3);
    const int d = (a * textLength * 5 + 4) / 9;
    const int h = d > 0 && width < d ? std::min(a, a * width / d) : a;
    return std::max(h, kMinimumFontHeight);
}

int NameCellFontHeight(int height, int width, int textLength) {
    const int c = (height * textLength * 4 + 4) / 9;
    const int h = c > 0 && width < c ? std::min(height, height * width / c) : height;
    return std::max(h, kMinimumFontHeight);
}

int BottomRowMinimumHeight(int indicatorHeight) {
    return std::max(kMinimumFontHeight, indicatorHeight) + 2 * kBottomRowMargin;
}

int BottomPanelMinimumHeight(int margins, int headerHeight, int injectionRows, int injectionRowHeight,
                             int readingRows, int readingRowHeight) {
    return margins + std::max(headerHeight + injectionRows * injectionRowHeight, readingRows * readingRowHeight);
}

int BottomPanelHeight(int columnHeight, int minimumHeight, int fullHeight) {
    return std::max(minimumHeight, std::min(columnHeight / kBottomPanelShareDivisor, fullHeight));
}
