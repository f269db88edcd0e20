#pragma once
// The auto-erase list without widgets: the slots the page makes, the stored
// pairs read back into slot codes, what a code typed into a slot means, and
// which slots a move or a save takes. Slots are kept in list order, the
// highest number first (slot 1 is the last), as the page makes them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pages {

// The stored list's first setting; each slot is a pair from here on.
constexpr int kFirstObdEraseSetting = 216;
// The code that stands for "erase every code".
constexpr std::uint16_t kObdEraseAllCode = 0xFFFF;

// Slot numbers in list order: 16 down to 1 for a source with 16 slots, else 8 down to 1.
std::vector<int> ObdEraseSlotNumbers(int sourceSlots);

// The stored list as the page shows it: the erase-all mark, the codes in order.
struct TObdEraseList {
    bool eraseAll = false;
    std::vector<std::uint16_t> codes;  // 16-bit codes, first byte low (obdiag)
};
// byteAt(id): the stored byte of setting id; each pair is the code's second
// byte, then its first. 8 pairs when the source has 8 slots or fewer, else 16.
TObdEraseList ReadObdEraseList(const std::function<std::uint8_t(int id)>& byteAt, int sourceSlots);

// What a slot's text means when it changes.
enum class TObdSlotEntry {
    Empty,       // cleared: the slot empties and the list is saved
    Incomplete,  // not five characters: only the description empties
    Invalid,     // five characters that are no code: shown in red
    Duplicate,   // another slot holds the code: refused, the slot cleared
    EraseAll,    // the erase-all code: asked about, the slot cleared
    Valid,       // saved
};
// slotTexts in list order; index is the slot that changed.
TObdSlotEntry ClassifyObdSlot(const std::vector<std::string>& slotTexts, std::size_t index);

// Whether a slot other than `except` holds the code (any spelling of it).
bool IsOnObdEraseList(const std::string& code, const std::vector<std::string>& slotTexts,
                      std::optional<std::size_t> except = std::nullopt);

// The slot a moved code goes into: the first empty one in list order (the highest number).
std::optional<std::size_t> FirstEmptyObdSlot(const std::vector<std::string>& slotTexts);

// What a save stores: the valid codes from slot 1 on, the order the source
// holds them in and a read shows them back (its first pair fills slot 1); a
// fault (nothing stored) when a slot holds text that is no code. slotTexts in
// list order.
struct TObdSlotSave {
    bool fault = false;
    std::vector<std::string> codes;
};
TObdSlotSave CollectObdSlotCodes(const std::vector<std::string>& slotTexts);

}  // namespace pages
