/*
 * Turns window, row and page sizes into the main window's pixel widths, heights and font sizes.
 * Most functions are plain arithmetic on the header's shares, and each conversion to int
 * truncates. The font and icon searches measure text through callbacks the caller supplies, so
 * they run without widgets. FitSettingFont drives its probe in a fixed order: Apply, then read
 * sizes, at each font. StartViewIconSize repeats FitTabButtonCaption once for each icon size.
 */
#include "shell/LayoutScaling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace shell::layout {

namespace {

// TabButtonFontHeight replaces any height up to this value with kTabButtonMinFont.
constexpr int kLargestFontBelowMinimum = 11;
// The button's caption: 2/9 of its free width, at most a quarter of its height in the start
// view, 4/7 of it elsewhere.
constexpr int kWidthNumerator = 2, kWidthDenominator = 9;
constexpr int kOtherNumerator = 4, kOtherDenominator = 7, kGridDenominator = 4;
// SettingGroupFit adds these to the measured caption width: the first for groups 0 and 2, the
// second for group 5.
constexpr int kGroupMainCaption = 5, kGroupDialogCaption = 20;
// Beside its icon the lock button keeps room for its caption: 11/8 of its height, rounded.
constexpr int kLockCaptionNumerator = 11, kLockCaptionDenominator = 8;

}  // namespace

int SidePanelWidth(int formWidth) { return static_cast<int>(formWidth * kSidePanelShare); }

int ExpandedSidePanelWidth(int formWidth, int rowWidth, int pagesMinimum, int panelMinimum) {
    // The share is first capped by what the row leaves after the pages' minimum, then raised to
    // panelMinimum, so panelMinimum wins a conflict: form 1000, row 900, pages 700, panel 150
    // gives min(283, 200) = 200, then max(150, 200) = 200.
    return std::max(panelMinimum, std::min(SidePanelWidth(formWidth), rowWidth - pagesMinimum));
}

int ReadingsBoxHeight(int readingsHeight) {
    // This rounds up rather than truncating: a readings height of 100 gives 51.28, which becomes
    // 52.
    return static_cast<int>(std::ceil(readingsHeight * kReadingsBoxShare));
}

int ReadingsHeight(const TSidePanelHeights& h) {
    // Nothing is clamped here, so the result is negative when the parts stand taller than the
    // panel.
    return h.sidePanel - h.connectionPanel - h.ignitionPanel - h.injectionHeader;
}

int VehicleCaptionWidth(int rowWidth) { return static_cast<int>(rowWidth * kVehicleCaptionShare); }

int VehicleEditMargin(int rowWidth) {
    // The value is truncated once, at the end: a row of 500 gives 500 - 299.4 + 15 = 215.6, which
    // becomes 215.
    return static_cast<int>(rowWidth - rowWidth * kVehicleCaptionShare + kVehicleEditOffset);
}

int InfoPanelFontSize(int pageHeight) {
    // pageHeight / kInfoPanelRows is integer division, and only the second division is in double:
    // a page of 500 gives 29 / 3 = 9.67, which becomes 9. A page of 100 gives 1.67, which is
    // raised to 8.
    double size = (pageHeight / kInfoPanelRows) / kInfoPanelFontDivisor;
    if (size < kInfoPanelMinFont) size = kInfoPanelMinFont;
    return static_cast<int>(size);
}

TInfoPanelScale InfoPanelScale(int pageHeight, int captionWidth, const std::function<int(int size)>& textHeight) {
    TInfoPanelScale scale;
    scale.fontSize = InfoPanelFontSize(pageHeight);
    scale.valueLeft = captionWidth / 2;
    scale.textHeight = textHeight(scale.fontSize);
    scale.valueHeight = scale.textHeight + kInfoRowPadding;
    return scale;
}

int StageCaptionFontSize(int captionHeight) {
    // Rounds up, then takes one off: a height of 30 gives 8.57, then 9, then 8.
    return static_cast<int>(std::ceil(captionHeight * kStageCaptionShare)) - 1;
}

// Integer division: a view of 420 gives 30, while a view of 300 gives 21, which is raised to 24.
int SettingRowHeight(int viewHeight) { return std::max(kSettingRowMinHeight, viewHeight / kSettingRowsShown); }

TSettingFit FitSettingFont(const TSettingFitProbe& p) {
    TSettingFit fit;
    // half is read once, after this first Apply, and caps every list width; the fits test reads
    // Width afresh after each Apply.
    p.Apply(kSettingFontProbe, kSettingCaptionProbe);
    const int half = p.Width() / 2;
    // Counts down one size per pass from kSettingFontStart, the TSettingFit default. Apply comes
    // before the test, so the editor's size it reads belongs to this font.
    for (;; --fit.fontSize) {
        fit.captionWidth = p.CaptionTextWidth(fit.fontSize);
        const int list = std::min(p.ListTextWidth(fit.fontSize) + kSettingListPadding, half);
        p.Apply(fit.fontSize, fit.captionWidth);
        const bool fits =
            fit.captionWidth + list <= p.Width() && list <= p.EditorWidth() && p.EditorHeight() <= p.Height();
        // The search stops at the first size that fits, or at the floor even when nothing fits
        // there.
        if (fits || fit.fontSize <= kSettingFontFloor) break;
    }
    // Only the size is raised; captionWidth stays as measured at the smaller size. If nothing
    // fits, the loop ends at 1 and the result is size 7 with the caption width measured at 1.
    if (fit.fontSize < kSettingFontMin) fit.fontSize = kSettingFontMin;
    return fit;
}

std::optional<TGroupFit> SettingGroupFit(int group, int captionWidth) {
    switch (group) {
        case 0:
        case 2: return TGroupFit{captionWidth + kGroupMainCaption};
        case 5: return TGroupFit{captionWidth + kGroupDialogCaption};
        default: return std::nullopt;
    }
}

std::optional<int> TabButtonIconList(bool button, int width, int height, int imageIndex,
                                     std::span<const TImageList> lists) {
    if (button) {
        // The frame comes off before the image check, so limit uses the inner size.
        width -= kButtonFrame;
        height -= kButtonFrame;
    }
    if (imageIndex < 0) return std::nullopt;
    // A button's icon leaves the other half of its width to the caption, and elsewhere only the
    // height limits the icon: a button of 106 x 46 is 100 x 40 inside, so the limit is min(50, 40)
    // = 40.
    const int limit = button ? std::min(width / 2, height) : height;
    // Scans from the last list down and returns the index of the first list that fits and holds
    // the image.
    for (int i = static_cast<int>(lists.size()) - 1; i >= 0; --i)
        if (lists[i].size <= limit && lists[i].count > imageIndex) return i;
    return std::nullopt;
}

int TabButtonFontHeight(int height, int widthBesideIcon, bool inTabGrid) {
    // A height of 40 beside 90 pixels: in the grid the cap is 10, min(20, 10) = 10, and 10 falls
    // back to 12. Elsewhere the cap is 22, so the result is 20.
    const int cap = inTabGrid ? height / kGridDenominator : height * kOtherNumerator / kOtherDenominator;
    const int e = std::min(widthBesideIcon * kWidthNumerator / kWidthDenominator, cap);
    return e > kLargestFontBelowMinimum ? e : kTabButtonMinFont;
}

int TabButtonCaptionRoom(int width, int iconSize) {
    // This is zero or negative on a narrow button, and then no width compared against it fits.
    return width - iconSize - kCaptionIconGap - 2 * kCaptionPadding;
}

TCaptionFit FitTabButtonCaption(int rulePixels, int room, int spaces,
                                const std::function<int(int pixels, int lineBreak)>& widestLine) {
    const auto largest = [&](int lineBreak) -> std::optional<int> {
        // Takes the first height, from rulePixels down, whose widest line fits. A rulePixels below
        // the minimum tries no height at all.
        for (int pixels = rulePixels; pixels >= kTabButtonMinFont; --pixels)
            if (widestLine(pixels, lineBreak) <= room) return pixels;
        return std::nullopt;
    };
    if (const auto pixels = largest(kOneLine)) return {*pixels, kOneLine};
    // A caption without spaces cannot be broken, so it stays on one line at the minimum even when
    // it overflows.
    if (spaces == 0) return {kTabButtonMinFont, kOneLine};
    int best = 0;
    // Break points are compared only at the minimum height. best starts at space 0 and changes
    // only on a strictly narrower line, so a tie keeps the earlier space.
    for (int space = 1; space < spaces; ++space)
        if (widestLine(kTabButtonMinFont, space) < widestLine(kTabButtonMinFont, best)) best = space;
    // When no height fits even with the break, the minimum is returned together with that break.
    return {largest(best).value_or(kTabButtonMinFont), best};
}

int StartViewIconSize(int largest, int width, int spaces, const std::function<int(int pixels, int lineBreak)>& widestLine) {
    // Walks the sizes from largest to smallest and skips any above largest, so the first size
    // accepted is the largest whose room still takes the caption.
    for (auto size = kTabIconSizes.rbegin(); size != kTabIconSizes.rend(); ++size) {
        if (*size > largest) continue;
        const int room = TabButtonCaptionRoom(width, *size);
        const TCaptionFit fit = FitTabButtonCaption(kTabButtonMinFont, room, spaces, widestLine);
        // This check is repeated here because FitTabButtonCaption returns a fit even when nothing
        // fits its room.
        if (widestLine(fit.pixels, fit.lineBreak) <= room) return *size;
    }
    // 0 means no picture; this also happens when largest is below every size.
    return 0;
}

int LockButtonIconSize(int height, int width, int topMargin, int bottomMargin) {
    // Rounds to nearest by adding half the denominator before dividing: a height of 40 gives (440
    // + 4) / 8 = 55.
    const int beside = (height * kLockCaptionNumerator + kLockCaptionDenominator / 2) / kLockCaptionDenominator;
    int icon = kLockIconSizes.front();
    for (int s : std::span(kLockIconSizes).subspan(1)) {
        // The first size is always kept. Each larger size replaces it only while it fits between
        // the margins and beside the caption room, and the first size that fails ends the scan.
        if (height < topMargin + bottomMargin + s || width < s + beside) break;
        icon = s;
    }
    return icon;
}

}  // namespace shell::layout
