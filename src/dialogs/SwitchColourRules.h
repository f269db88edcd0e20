#pragma once
// The colour editing of the switch settings dialog without its widgets: the
// cell selection as a bit mask, what each view sees of it, colouring the
// block, the hue-saturation-value edits, the grid's keyboard rules and the
// palette.
//
// Cells: (column, row) of the grid view. Row 0 is the button row, rows 1-5
// are levels 4 down to 0; column 0 holds the row labels, columns 1-4 LEDs
// 0-3. Cell (c, r) is bit 4 x (5 - r) + c - 1: levels take bits 0-19, and in
// the button row column 2 is the petrol colour (bit 21) and column 4 the gas
// colour (bit 23); bits 20 and 22 stand for nothing.
#include <array>
#include <cstdint>
#include <optional>

#include "model/SwitchPanelBlock.h"

namespace dialogs::switchcolours {

using Block = model::switchblock::Block;
using Colour = std::uint32_t;  // red in the low byte

inline constexpr int kColumns = 5, kRows = 6;
inline constexpr std::uint32_t kPetrolBit = 1u << 21, kGasBit = 1u << 23;
// Every cell and both button colours.
inline constexpr std::uint32_t kAllCells = 0xAFFFFF;
// The combined picture view lights level L's LEDs 0 to L - 1 (levels 1-4) and
// LED 0 of the reserve; the rest of those rows is dark.
inline constexpr std::uint32_t kBarLit = 0xF7310, kBarUnlit = 0x8CE0;
inline constexpr std::uint32_t kReserveLit = 0x1, kReserveUnlit = 0xE;
inline constexpr std::uint32_t kLevelBits = 0xFFFFF;

inline constexpr int kGridTab = 1, kPictureTab = 0;

std::uint32_t CellBit(int column, int row);
// The cells of the rectangle between two cells (corners in any order); the
// label column alone is empty.
std::uint32_t RectangleMask(int c1, int r1, int c2, int r2);
// A whole row from its label: four LEDs, or both button colours.
std::uint32_t RowMask(int row);

// What the picture view shows: `button` the fuel-state list (0 petrol, 1 gas,
// -1 none), `levelItem` the level list (0 the combined view, 1-5 "4" down to
// the reserve, -1 none).
struct PictureView {
    int button = 0;
    int levelItem = 0;
    bool combined() const { return levelItem == 0; }
    // Block level of a single-level view, else -1.
    int level() const { return levelItem >= 1 && levelItem <= 5 ? 5 - levelItem : -1; }
    std::uint32_t buttonBit() const { return button == 0 ? kPetrolBit : button == 1 ? kGasBit : 0; }
};

// The cells a colour goes to, and those it darkens (the combined view's bar).
struct Pattern {
    std::uint32_t lit = 0;
    std::uint32_t unlit = 0;
};
Pattern ViewPattern(std::uint32_t mask, int tab, const PictureView& view);

// Colours the lit cells and blackens the unlit ones (bytes 0-65 only).
void ApplyPattern(Block& block, const Pattern& pattern, Colour colour);

// Byte offset of the colour an LED of the picture view shows (0 the button,
// 1-4 the level LEDs), or nothing.
std::optional<std::size_t> PictureSlot(int led, const PictureView& view);
// The mask that colours an LED of the combined view as a pattern.
std::uint32_t CombinedLedMask(int led, const PictureView& view);
// Where the preview level list goes after an LED of the picture view was
// coloured (its item: 0 "4" ... 4 the reserve, 5 petrol), or nothing.
std::optional<int> PreviewAfterPictureEdit(int led, const PictureView& view);

Colour ColourAt(const Block& block, std::size_t at);
void PutColour(Block& block, std::size_t at, Colour colour);

// Colour triples 0-21 (levels, petrol, gas) and their selection bits.
inline constexpr int kTriples = 22;
std::uint32_t TripleBit(int triple);

// Hue in half degrees (0-719 once wrapped); saturation and value 0-255.
struct EditValues {
    int value = 200;
    int saturation = 200;
    int hue = 0;
    bool enabled = false;  // something is selected
};
EditValues ComputeEditValues(const Block& block, std::uint32_t visibleSelection);
int HueOf(Colour colour);

enum class EditKind { Value = 0, Saturation = 1, Hue = 2 };
// One step of a drag: the selected colours of `from` changed by the
// position's move from `start`, written into `to`.
void ApplyEdit(const Block& from, Block& to, std::uint32_t visibleSelection, EditKind kind, int position, int start);

// The grid's selection, cursor and anchor under keys and clicks. `join` is
// the join option or a held Ctrl.
class CellSelection {
public:
    std::uint32_t mask = 0;
    int cursorColumn = 1, cursorRow = 1;
    int anchorColumn = 1, anchorRow = 1;

    // An arrow key; true when the cursor stands in the label column after it
    // (the preview level follows the row).
    bool Move(int dColumn, int dRow, bool shift, bool join);
    // Space (or a click once the cursor is on the cell); true as for Move.
    bool Space(bool shift, bool join);
    void ClickCell(int column, int row, bool shift, bool join);
    void ClickRowLabel(int row, bool join);
    void SelectAll() { mask = ~0u; }
    void Invert() { mask = ~mask; }
    void SelectNone() { mask = 0; }

private:
    void Affect(bool shift, bool join, bool space);
};

// The preview list's item for a row label: row r -> item r - 1, the button row -> petrol (5).
int PreviewItemOfRow(int row);

// The 18 palette cells: 16 custom colours, then "off" (black, never changes)
// and white.
struct Palette {
    static constexpr int kColumns = 3, kRows = 6, kCells = 18, kCustom = 16, kOff = 16;
    std::array<Colour, kCells> colours{};
    int cursorColumn = 2, cursorRow = 5;

    Palette();
    int cursor() const { return cursorRow * kColumns + cursorColumn; }
    void MoveCursor(int dColumn, int dRow);
    // A dropped colour; a colour dragged from another palette cell swaps the two.
    void Drop(int target, Colour colour, std::optional<int> sourceCell);
};

}  // namespace dialogs::switchcolours
