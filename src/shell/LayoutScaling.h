#pragma once
// The main window's sizing rules without its widgets: the side panel's and
// readings box's share of the window, the margins and font sizes of the
// information panels, the settings controls' font fitted to the longest
// caption and value text (text measured through an injected probe), and the
// icon and font of a tab button and of the lock button. Every conversion to a
// whole number truncates, as the layout pass has it.
#include <array>
#include <functional>
#include <optional>
#include <span>

namespace shell::layout {

// The expanded side panel: 100/353 of the window's width.
constexpr double kSidePanelShare = 0.28328611898017;
// The readings box: 20/39 of the height the side panel leaves for the readings.
constexpr double kReadingsBoxShare = 0.512820512820512886;
// The vehicle data page: the captions take 100/167 of a row; the edits start 15 pixels further.
constexpr double kVehicleCaptionShare = 0.5988023952095809;
constexpr int kVehicleEditOffset = 15;
// The calibration stage caption: 2/7 of its height, less one.
constexpr double kStageCaptionShare = 0.2857142857142857;
// The firmware and switch information panels: a 17th of the page's height, a third of that, at least 8.
constexpr int kInfoPanelRows = 17;
constexpr double kInfoPanelFontDivisor = 3;
constexpr int kInfoPanelMinFont = 8;
// A value stands this much taller than the caption's text, centred in its row.
constexpr int kInfoRowPadding = 8;
constexpr int kBootMemoFontSize = 10;

int SidePanelWidth(int formWidth);
// The expanded side panel in a row of rowWidth beside pages that need pagesMinimum: its share of the
// window where the pages still fit beside it, less where they would not (the panel gives way rather
// than widen the window past the screen), never below its contents' own minimum.
int ExpandedSidePanelWidth(int formWidth, int rowWidth, int pagesMinimum, int panelMinimum);
int ReadingsBoxHeight(int readingsHeight);
// The side panel's height as its parts take it: what is left for the readings is the panel's
// height less the connection and ignition panels over them and the injection panel's header (the
// switch status picture stands beside the bottom panel's grids, not in the side panel).
struct TSidePanelHeights {
    int sidePanel = 0;
    int connectionPanel = 0;
    int ignitionPanel = 0;
    int injectionHeader = 0;
};
int ReadingsHeight(const TSidePanelHeights& heights);
int VehicleCaptionWidth(int rowWidth);
int VehicleEditMargin(int rowWidth);
// The vehicle and installer data take a point more than the fitted settings controls.
constexpr int kPanelFontStep = 1;
constexpr int PanelFontSize(int settingFontSize) { return settingFontSize + kPanelFontStep; }
int InfoPanelFontSize(int pageHeight);
int StageCaptionFontSize(int captionHeight);

// The controller and switch information rows at a page height: their font, where a value starts in
// its row (half the first caption's width), and the first caption's text height at that font
// (textHeight, measured by the caller) with the value's height from it. Margins of half what a row
// has beyond the value's height keep it centred: as a height rather than margins, a row that
// changes height between two passes never squeezes its value, and the row's minimum needs none.
struct TInfoPanelScale {
    int fontSize = kInfoPanelMinFont;
    int valueLeft = 0;
    int textHeight = 0;
    int valueHeight = 0;
};
TInfoPanelScale InfoPanelScale(int pageHeight, int captionWidth, const std::function<int(int size)>& textHeight);

// --- settings controls ---
constexpr int kSettingFontStart = 20;
constexpr int kSettingFontProbe = 25;     // the probe control's size before the search
constexpr int kSettingCaptionProbe = 100; // and its caption width
constexpr int kSettingListPadding = 20;   // room beside the longest list text
constexpr int kSettingFontMin = 7;
// A settings row is as tall as the page shows this many at once, and never lower than the minimum: the
// search's editors must stand in it (rows follow their editors, so the row of the last pass is no limit).
// A list editor stands 22 px tall at any font up to 9 points and 24 px at 10: a lower row fits no
// font at all and the search would end at its floor with the captions cut to nothing (a short page,
// an 800 x 600 window), so the row never goes below a 10-point editor.
constexpr int kSettingRowsShown = 14;
constexpr int kSettingRowMinHeight = 24;
int SettingRowHeight(int viewHeight);
// The search gives up below this size (the sizes that fit nothing all end at the minimum).
constexpr int kSettingFontFloor = 1;

// The first settings control, measured as the search sets it.
struct TSettingFitProbe {
    std::function<void(int size, int captionWidth)> Apply;  // font size and caption width
    std::function<int()> Width, Height, EditorWidth, EditorHeight;
    std::function<int(int size)> CaptionTextWidth;  // the longest caption at this size
    std::function<int(int size)> ListTextWidth;     // the longest list text in the editor's font at this size
};
struct TSettingFit {
    int fontSize = kSettingFontStart;
    int captionWidth = 0;  // the longest caption's width at the size the search ended at
};
TSettingFit FitSettingFont(const TSettingFitProbe& probe);

// The caption width a control of a group takes with the fitted size: groups 0 and 2 the longest
// caption's width + 5, group 5 + 20; other groups keep their fixed fonts (nothing).
struct TGroupFit {
    int captionWidth = 0;
};
std::optional<TGroupFit> SettingGroupFit(int group, int captionWidth);

// --- tab buttons ---
// The tab buttons' square icon sizes, smallest first.
inline constexpr std::array<int, 10> kTabIconSizes{8, 16, 24, 32, 48, 64, 96, 128, 192, 256};
constexpr int kButtonFrame = 6;  // a button's border, off its width and height
struct TImageList {
    int size = 0;   // square icons of this many pixels
    int count = 0;  // images in the list
};
// The largest list whose icons fit and that holds the image; nothing for no image (index < 0) or none fitting.
// width and height are the control's own (a button's frame is taken off here).
std::optional<int> TabButtonIconList(bool button, int width, int height, int imageIndex,
                                     std::span<const TImageList> lists);
// A button's font height from its height and the width left beside its icon, both with the
// frame taken off. Never below 12 pixels.
constexpr int kTabButtonMinFont = 12;
int TabButtonFontHeight(int height, int widthBesideIcon, bool inTabGrid);
// A button's caption stands after the gap the toolkit leaves beside the icon, with a padding on either
// side inside the frame, so that no caption touches it.
constexpr int kCaptionIconGap = 4;
constexpr int kCaptionPadding = 4;
int TabButtonCaptionRoom(int width, int iconSize);
// The caption's font height and lines in that room: one line at the largest height from the rule's
// down to the smallest that fits; a caption too wide for one line even at the smallest height is
// broken at one of its spaces (the one that leaves the wider line narrowest) into two lines, again at
// the largest height that fits. widestLine gives the widest line's width at a height, the caption
// broken at its lineBreak-th space (counted from 0; kOneLine for none).
constexpr int kOneLine = -1;
struct TCaptionFit {
    int pixels = kTabButtonMinFont;
    int lineBreak = kOneLine;
};
TCaptionFit FitTabButtonCaption(int rulePixels, int room, int spaces,
                                const std::function<int(int pixels, int lineBreak)>& widestLine);
// The picture beside a start-view caption gives way to it: of the icon sizes up to `largest` (the largest
// that fits the button; 0 for none), the largest at which the caption still fits its room in one or two
// lines at the smallest height, else no picture. widestLine as for FitTabButtonCaption.
int StartViewIconSize(int largest, int width, int spaces, const std::function<int(int pixels, int lineBreak)>& widestLine);
// The lock button's icon sizes, smallest first.
inline constexpr std::array<int, 4> kLockIconSizes{24, 32, 48, 64};
// The lock button's icon size: the smallest of kLockIconSizes, or the largest of the others (in turn)
// that still fits between the margins and leaves room for the caption beside it.
int LockButtonIconSize(int height, int width, int topMargin, int bottomMargin);

}  // namespace shell::layout
