#pragma once
// Sizes of the live readings: the side column's item size, the injection
// panel's height by its mode and the font heights that fit the bottom
// panel's cells.
#include <optional>

// Injection panel modes: all cylinder rows, one row, header only.
constexpr int kInjectionPanelAllRows = 0;
constexpr int kInjectionPanelHeaderOnly = 2;
// The hide button folds one step further, the show button unfolds one; both stay in 0..2.
inline int FoldInjectionPanel(int mode) { return mode < kInjectionPanelHeaderOnly ? mode + 1 : kInjectionPanelHeaderOnly; }
inline int UnfoldInjectionPanel(int mode) { return mode > kInjectionPanelAllRows ? mode - 1 : kInjectionPanelAllRows; }
// The injection rows the panel shows: every cylinder's (mode 0), one (mode 1) or none.
int InjectionRowsShown(int mode, int cylinders);
// The panel's height: header + 1, plus the rows it shows.
int InjectionPanelHeight(int mode, int headerHeight, int cylinders, int itemHeight);

struct TReadingItemSize {
    int itemHeight;
    int barSize;  // the colour mark's side and the caption font height
};
// The smallest bar: a caption line of 10 px keeps a pixel for the label's rounding and draws its text
// 9 px high, the smallest that reads.
constexpr int kSmallestReadingBar = 10;
// The side column's item size: the box shared by the visible readings; the bar
// at most item height - 3 and a seventh of the caption width - 3. Never below
// the smallest bar (and an item of it): a box too low for its readings at that
// size scrolls rather than shrink their text past reading. Nothing when no
// reading is visible (the sizes stay as they are).
std::optional<TReadingItemSize> ComputeReadingItemSize(int boxHeight, int visibleReadings, int captionWidth);

// Font heights of the bottom panel's cells, never below 10 pixels: a value
// cell's text takes 5/9 of the height per character, a name cell's 4/9.
int ValueCellFontHeight(int height, int width, int textLength);
int NameCellFontHeight(int height, int width, int textLength);

// A bottom-panel row's margin around its cells.
constexpr int kBottomRowMargin = 1;
// The smallest row of the bottom panel: a line at the floor font height inside the row's margins,
// and the check box's indicator where the row holds one (0: none). Rows any shorter
// would cut their text or the box.
int BottomRowMinimumHeight(int indicatorHeight);
// The bottom panel's smallest height: its margins around the taller of its columns, the injection
// rows under their header and the reading rows, each row at its smallest.
int BottomPanelMinimumHeight(int margins, int headerHeight, int injectionRows, int injectionRowHeight,
                             int readingRows, int readingRowHeight);
// The bottom panel takes only what its rows need: its smallest height in a small window, growing with
// the window by a fifth of the column it shares with the pages, up to its rows at their full height
// (a row grows no further: more would be empty room the pages need).
constexpr int kBottomPanelShareDivisor = 5;
constexpr int kBottomRowFullHeight = 22;
int BottomPanelHeight(int columnHeight, int minimumHeight, int fullHeight);
