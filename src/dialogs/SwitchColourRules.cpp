/*
 * Holds the switch colour dialog's rules without widgets. Colours are 24-bit values with red in
 * the low byte, and a Block stores them as 3-byte triples: 20 for grid cells, then one each for
 * the petrol and gas buttons. CellSelection keeps a cursor, an anchor and a bit mask of grid
 * cells. ViewPattern turns that mask into lit and unlit bits for the current tab or picture, and
 * ApplyPattern writes one colour through them. For value, saturation and hue edits,
 * ComputeEditValues gives the sliders' starting positions. ApplyEdit recomputes each selected
 * triple from the block as it stood when the edit began. Palette keeps editable colours and its
 * own cursor.
 */
#include "dialogs/SwitchColourRules.h"

#include <algorithm>

namespace dialogs::switchcolours {

namespace sb = model::switchblock;

namespace {

constexpr int kLabelColumn = 0, kButtonRow = 0;
constexpr int kHueRange = 720, kHueSector = 240, kHueHalfSector = 120;
constexpr int kPreviewTop = 0, kPreviewReserve = 4, kPreviewPetrol = 5;

// Each level owns four bits: level n covers bits 4n to 4n+3.
std::uint32_t LevelRowBits(int level) { return 0xFu << (4 * level); }

bool AnyIn(std::uint32_t mask, std::uint32_t bits) { return (mask & bits) != 0; }

// Each triple is three bytes, so triple 5 starts at byte 15.
std::size_t TripleOffset(int triple) { return std::size_t(triple) * 3; }

// Channel 0 is red, 1 is green and 2 is blue.
int Channel(Colour c, int i) { return int(c >> (8 * i) & 0xFF); }

Colour MakeColour(int r, int g, int b) {
    const auto clamp = [](int v) { return Colour(std::clamp(v, 0, 255)); };
    // Each channel is clamped to 0–255, so edits that overshoot stop at the limit.
    return clamp(r) | clamp(g) << 8 | clamp(b) << 16;
}

// Saturation is scaled to 0–255 and rounded, so max 200 and min 50 give (150·255+100)/200 = 191.
// Black counts as 0.
int Saturation(int max, int min) { return max == 0 ? 0 : ((max - min) * 255 + max / 2) / max; }

// The result stays in [0, m) even for negative a: −30 mod 720 gives 690, where % alone gives −30.
int FlooredMod(int a, int m) { return ((a % m) + m) % m; }

Colour EditValue(Colour c, int position, int start) {
    // Black cannot be scaled by a ratio, so it becomes a grey at the slider position.
    if (start == 0) return MakeColour(position, position, position);
    // Channels scale by position/start with rounding: (200,100,0) with start 200 and position 100
    // becomes (100,50,0).
    const auto scale = [&](int channel) { return (channel * position + start / 2) / start; };
    return MakeColour(scale(Channel(c, 0)), scale(Channel(c, 1)), scale(Channel(c, 2)));
}

Colour EditSaturation(Colour c, int position, int start) {
    const int r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2);
    const int M = std::max({r, g, b}), m = std::min({r, g, b});
    // The new saturation is the old one moved by the slider's travel. n is the new minimum that
    // gives it: grey 200 moved by 51 gives n = 200 − 10327/255 = 160.
    const int s = std::clamp(Saturation(M, m) + position - start, 0, 255);
    const int n = M - (s * M + 127) / 255;
    // A grey has no spread to stretch, so it takes red as its hue: (200,200,200) becomes
    // (200,160,160).
    if (M == m) return MakeColour(M, n, n);
    const int f = ((M - n) * 255 + (M - m) / 2) / (M - m);
    // Each channel's distance below the maximum is scaled by f/255, so the maximum stays and the
    // minimum lands on n.
    const auto stretch = [&](int channel) { return f * (channel - M) / 255 + M; };
    return MakeColour(stretch(r), stretch(g), stretch(b));
}

Colour EditHue(Colour c, int position, int start) {
    const int r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2);
    const int M = std::max({r, g, b}), m = std::min({r, g, b});
    if (M == m) return c;  // grey has no hue
    // Hue runs over 0–720 in six sectors of 120. t rises through the first half of each 240 span
    // and falls through the second, and o is the middle channel's level.
    const int hue = FlooredMod(position + HueOf(c) - start, kHueRange);
    const int inSector = hue % kHueSector;
    const int t = inSector < kHueHalfSector ? inSector : kHueSector - inSector;
    const int o = ((M - m) * t + kHueHalfSector / 2) / kHueHalfSector + m;
    // Example: red (255,0,0) has hue 0; moved by 120 it lands in sector 1 with t = 120, so o = 255
    // and the result is yellow (255,255,0).
    switch (hue / kHueHalfSector) {
    case 0: return MakeColour(M, o, m);
    case 1: return MakeColour(o, M, m);
    case 2: return MakeColour(m, M, o);
    case 3: return MakeColour(m, o, M);
    case 4: return MakeColour(o, m, M);
    default: return MakeColour(M, m, o);
    }
}

}  // namespace

std::uint32_t CellBit(int column, int row) {
    // Column 0 holds the row labels and has no bit. Row r and column c map to bit 4·(5−r)+c−1, so
    // column 1 of row 5 is bit 0.
    if (column < 1 || column >= kColumns || row < 0 || row >= kRows) return 0;
    return (1u << (4 * (5 - row) + column - 1)) & kAllCells;
}

std::uint32_t RectangleMask(int c1, int r1, int c2, int r2) {
    const int cMax = std::min(std::max(c1, c2), kColumns - 1);
    // A rectangle lying wholly in the label column selects nothing. Otherwise both corners are
    // clamped into the grid, and the label column is left out.
    if (std::max(c1, c2) <= 0) return 0;
    const int cMin = std::min(std::max(1, std::min(c1, c2)), kColumns - 1);
    const int rMin = std::min(std::max(0, std::min(r1, r2)), kRows - 1);
    const int rMax = std::min(std::max(r1, r2), kRows - 1);
    std::uint32_t mask = 0;
    for (int r = rMin; r <= rMax; ++r)
        for (int c = cMin; c <= cMax; ++c) mask |= 1u << (4 * (5 - r) + c - 1);
    return mask & kAllCells;
}

std::uint32_t RowMask(int row) {
    if (row < 0 || row >= kRows) return 0;
    // Rows count downward from level 5, so row 0, the button row, maps to level 5's bits.
    return LevelRowBits(5 - row) & kAllCells;
}

Pattern ViewPattern(std::uint32_t mask, int tab, const PictureView& view) {
    // On the grid tab the pattern is the selection itself. The picture instead lights the selected
    // button and whatever the view shows.
    if (tab == kGridTab) return {mask & kAllCells, 0};
    Pattern p;
    p.lit = mask & view.buttonBit();
    if (view.combined()) {
        // In the combined view, a selection in any level above 0 lights the whole bar pattern, and
        // a selection in level 0 lights the reserve pattern.
        if (AnyIn(mask, kLevelBits & ~LevelRowBits(0))) p.lit |= kBarLit, p.unlit |= kBarUnlit;
        if (AnyIn(mask, LevelRowBits(0))) p.lit |= kReserveLit, p.unlit |= kReserveUnlit;
    } else if (view.level() >= 0) {
        p.lit |= mask & LevelRowBits(view.level());
    }
    return p;
}

void ApplyPattern(Block& block, const Pattern& pattern, Colour colour) {
    // A button triple is written when its bit is in either set. For the 20 grid triples, an unlit
    // bit wins and writes black.
    const std::uint32_t both = pattern.lit | pattern.unlit;
    if (both & kPetrolBit) PutColour(block, sb::kButtonPetrol, colour);
    if (both & kGasBit) PutColour(block, sb::kButtonGas, colour);
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t bit = 1u << i;
        if (pattern.unlit & bit) PutColour(block, TripleOffset(i), 0);
        else if (pattern.lit & bit) PutColour(block, TripleOffset(i), colour);
    }
}

std::optional<std::size_t> PictureSlot(int led, const PictureView& view) {
    if (led == 0) {
        if (view.button == 0) return sb::kButtonPetrol;
        if (view.button == 1) return sb::kButtonGas;
        return std::nullopt;
    }
    if (led < 1 || led > sb::kLeds) return std::nullopt;
    // The combined view shows LED 1 from level 0 and the other LEDs from level 4. A single-level
    // view maps each LED to its own level.
    if (view.combined()) return led == 1 ? sb::LevelColour(0, 0) : sb::LevelColour(4, led - 1);
    if (view.level() >= 0) return sb::LevelColour(view.level(), led - 1);
    return std::nullopt;
}

std::uint32_t CombinedLedMask(int led, const PictureView& view) {
    // LED 0 is the button, so a picture edit there affects only the button's bit.
    if (led == 0) return view.buttonBit();
    if (led == 1) return LevelRowBits(0);
    if (led >= 2 && led <= sb::kLeds) return kLevelBits & ~LevelRowBits(0);
    return 0;
}

std::optional<int> PreviewAfterPictureEdit(int led, const PictureView& view) {
    // Returns which preview item to show after a picture LED is edited. No value means the preview
    // stays as it is.
    if (led == 0) {
        if (view.button == 0) return kPreviewPetrol;
        if (view.button == 1) return kPreviewTop;
        return std::nullopt;
    }
    if (!view.combined()) return std::nullopt;
    return led == 1 ? kPreviewReserve : kPreviewTop;
}

Colour ColourAt(const Block& block, std::size_t at) {
    // The bytes are red, green, blue in order; at+2 must be inside the block.
    return Colour(block[at]) | Colour(block[at + 1]) << 8 | Colour(block[at + 2]) << 16;
}

void PutColour(Block& block, std::size_t at, Colour colour) {
    block[at] = std::uint8_t(colour);
    block[at + 1] = std::uint8_t(colour >> 8);
    block[at + 2] = std::uint8_t(colour >> 16);
}

std::uint32_t TripleBit(int triple) {
    // Triples 0–19 are grid cells, 20 is the petrol button and any higher index is gas.
    if (triple < 20) return 1u << triple;
    return triple == 20 ? kPetrolBit : kGasBit;
}

int HueOf(Colour c) {
    const int r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2);
    const int M = std::max({r, g, b}), m = std::min({r, g, b}), d = M - m;
    if (d == 0) return 0;
    // The hue scale puts red near 0 (from −120 to 120), green near 240 and blue near 480.
    // (255,0,128) gives −59 here, which is why callers wrap it with FlooredMod.
    if (M == r) return ((g - b) * 120 + d / 2) / d;
    if (M == g) return ((b - r) * 120 + d / 2) / d + 240;
    return ((r - g) * 120 + d / 2) / d + 480;
}

EditValues ComputeEditValues(const Block& block, std::uint32_t visibleSelection) {
    EditValues v;
    std::optional<Colour> reference;
    bool mixedHues = false;
    int value = 0, saturation = 0;
    for (int t = 0; t < kTriples; ++t) {
        // Only selected triples that are visible count. One such triple enables the sliders.
        if (!(visibleSelection & TripleBit(t))) continue;
        v.enabled = true;
        const Colour c = ColourAt(block, TripleOffset(t));
        const int M = std::max({Channel(c, 0), Channel(c, 1), Channel(c, 2)});
        const int m = std::min({Channel(c, 0), Channel(c, 1), Channel(c, 2)});
        const int s = Saturation(M, m);
        value = std::max(value, M);
        saturation = std::max(saturation, s);
        // Greys don't affect the hue. The hue slider shows the common hue only when every
        // saturated triple has the same colour; otherwise it shows 0.
        if (s > 0) {
            if (!reference) reference = c;
            else if (*reference != c) mixedHues = true;
        }
    }
    if (!v.enabled) return v;
    v.value = value;
    v.saturation = saturation;
    v.hue = reference && !mixedHues ? FlooredMod(HueOf(*reference), kHueRange) : 0;
    return v;
}

void ApplyEdit(const Block& from, Block& to, std::uint32_t visibleSelection, EditKind kind, int position,
               int start) {
    for (int t = 0; t < kTriples; ++t) {
        if (!(visibleSelection & TripleBit(t))) continue;
        // Each step reads from the block as it stood at the edit's start, so moving the slider
        // back and forth does not pile up rounding.
        const Colour c = ColourAt(from, TripleOffset(t));
        const Colour edited = kind == EditKind::Value        ? EditValue(c, position, start)
                              : kind == EditKind::Saturation ? EditSaturation(c, position, start)
                                                             : EditHue(c, position, start);
        PutColour(to, TripleOffset(t), edited);
    }
}

bool CellSelection::Move(int dColumn, int dRow, bool shift, bool join) {
    cursorColumn = std::clamp(cursorColumn + dColumn, 0, kColumns - 1);
    cursorRow = std::clamp(cursorRow + dRow, 0, kRows - 1);
    // The button row has two cells of two columns each: the cursor stands on the even one.
    if (cursorRow == kButtonRow && !shift && cursorColumn % 2 == 1) ++cursorColumn;
    Affect(shift, join, false);
    // The return value tells the caller whether the cursor now stands on the row labels.
    return cursorColumn == kLabelColumn;
}

bool CellSelection::Space(bool shift, bool join) {
    // Space on a row label toggles the whole row and puts the anchor there; with Shift it extends
    // a range instead.
    if (cursorColumn == kLabelColumn && !shift) {
        ClickRowLabel(cursorRow, join);
        anchorColumn = cursorColumn, anchorRow = cursorRow;
        return true;
    }
    Affect(shift, join, true);
    return cursorColumn == kLabelColumn;
}

void CellSelection::ClickCell(int column, int row, bool shift, bool join) {
    cursorColumn = std::clamp(column, 0, kColumns - 1);
    cursorRow = std::clamp(row, 0, kRows - 1);
    if (cursorRow == kButtonRow && !shift && cursorColumn % 2 == 1) ++cursorColumn;
    // A click moves the cursor like a key and then acts as Space.
    Space(shift, join);
}

void CellSelection::ClickRowLabel(int row, bool join) {
    const std::uint32_t bits = RowMask(row);
    // Without join the row replaces the selection. With join, a fully selected row is cleared;
    // otherwise it is added.
    if (!join) mask = bits;
    else if ((mask & bits) == bits) mask &= ~bits;
    else mask |= bits;
}

void CellSelection::Affect(bool shift, bool join, bool space) {
    if (shift) {
        // With Shift, the anchor cell's own state decides: if the anchor is selected the rectangle
        // is added, otherwise it is cleared. Without join, everything outside the rectangle is
        // dropped.
        const std::uint32_t rect = RectangleMask(anchorColumn, anchorRow, cursorColumn, cursorRow);
        const bool anchorSelected = (mask & CellBit(anchorColumn, anchorRow)) != 0;
        mask = anchorSelected ? mask | rect : mask & ~rect;
        if (!join) mask &= rect;
        return;
    }
    anchorColumn = cursorColumn, anchorRow = cursorRow;
    const std::uint32_t cell = RectangleMask(cursorColumn, cursorRow, cursorColumn, cursorRow);
    // Without join the selection becomes the cursor cell. With join only Space toggles it, so
    // arrow moves keep the mask as it is.
    if (!join) mask = cell;
    else if (space) mask ^= cell;
}

// The button row previews the petrol item; row r previews item r−1.
int PreviewItemOfRow(int row) { return row == kButtonRow ? kPreviewPetrol : row - 1; }

Palette::Palette() {
    static constexpr std::uint8_t kInitial[kCells][3] = {
        {255, 0, 0},     {255, 0, 128},   {255, 0, 255},   {128, 0, 255}, {0, 0, 255},     {0, 128, 255},
        {0, 255, 255},   {0, 255, 128},   {0, 255, 0},     {128, 255, 0}, {255, 255, 0},   {255, 128, 0},
        {255, 170, 0},   {255, 117, 117}, {255, 102, 179}, {90, 255, 255}, {0, 0, 0},      {255, 255, 255},
    };
    // Each entry's channels go through MakeColour into the red-low layout.
    for (int i = 0; i < kCells; ++i) colours[std::size_t(i)] = MakeColour(kInitial[i][0], kInitial[i][1], kInitial[i][2]);
}

void Palette::MoveCursor(int dColumn, int dRow) {
    cursorColumn = std::clamp(cursorColumn + dColumn, 0, kColumns - 1);
    cursorRow = std::clamp(cursorRow + dRow, 0, kRows - 1);
}

void Palette::Drop(int target, Colour colour, std::optional<int> sourceCell) {
    // Indexes outside the palette and the off cell are ignored.
    if (target < 0 || target >= kCells || target == kOff) return;
    const Colour old = colours[std::size_t(target)];
    colours[std::size_t(target)] = colour & 0xFFFFFF;
    // A drag from another palette cell swaps colours, so the source takes the target's old colour.
    // A drop from outside the palette only overwrites.
    if (sourceCell && *sourceCell != target && *sourceCell >= 0 && *sourceCell < kCells && *sourceCell != kOff)
        colours[std::size_t(*sourceCell)] = old;
}

}  // namespace dialogs::switchcolours
