/*
 * Holds the auto-erase list's rules apart from its widgets, working on slot texts in list order.
 * It gives the slot numbers, decodes stored byte pairs, classifies a changed slot, finds
 * duplicates and free slots, and collects the codes to save. Codes are compared as decoded 16-bit
 * words, not as text.
 */
#include "pages/ObdEraseSlots.h"

#include "protocol/Obdiag.h"

namespace pages {

namespace {

constexpr int kSmallList = 8;
constexpr int kLargeList = 16;

// Collapses the decoder's validity flag into an empty optional, so callers can compare results
// directly.
std::optional<std::uint16_t> CodeOf(const std::string& text) {
    bool valid = false;
    const std::uint16_t code = obdiag::TextToTroubleCodeWord(text, &valid);
    if (!valid) return std::nullopt;
    return code;
}

}  // namespace

std::vector<int> ObdEraseSlotNumbers(int sourceSlots) {
    // Only exactly 16 gives 16 slots; 12 gives 8.
    const int count = sourceSlots == kLargeList ? kLargeList : kSmallList;
    std::vector<int> numbers;
    for (int n = count; n >= 1; --n) numbers.push_back(n);
    return numbers;
}

TObdEraseList ReadObdEraseList(const std::function<std::uint8_t(int id)>& byteAt, int sourceSlots) {
    // Here any count above 8 reads 16 pairs: 12 gives 16.
    const int pairs = sourceSlots <= kSmallList ? kSmallList : kLargeList;
    TObdEraseList list;
    for (int i = 0; i < pairs; ++i) {
        const int id = kFirstObdEraseSetting + 2 * i;
        // Pair i reads setting 216+2i as the high byte: for i=1, 218 high and 219 low.
        const std::uint16_t code = std::uint16_t(byteAt(id) << 8 | byteAt(id + 1));
        if (code == kObdEraseAllCode) list.eraseAll = true;
        else if (code != 0) list.codes.push_back(code);
    }
    return list;
}

TObdSlotEntry ClassifyObdSlot(const std::vector<std::string>& slotTexts, std::size_t index) {
    const std::string& text = slotTexts.at(index);
    if (text.empty()) return TObdSlotEntry::Empty;
    // The length test comes before decoding, so a partly typed code is never called invalid.
    if (text.size() != obdiag::kTroubleCodeTextLength) return TObdSlotEntry::Incomplete;
    const auto code = CodeOf(text);
    if (!code) return TObdSlotEntry::Invalid;
    // The duplicate test comes before the erase-all test, so a second erase-all code counts as a
    // duplicate.
    if (IsOnObdEraseList(text, slotTexts, index)) return TObdSlotEntry::Duplicate;
    if (*code == kObdEraseAllCode) return TObdSlotEntry::EraseAll;
    return TObdSlotEntry::Valid;
}

bool IsOnObdEraseList(const std::string& code, const std::vector<std::string>& slotTexts,
                      std::optional<std::size_t> except) {
    const auto wanted = CodeOf(code);
    if (!wanted) return false;
    for (std::size_t i = 0; i < slotTexts.size(); ++i) {
        if (except && *except == i) continue;
        // A slot without a valid code yields an empty optional, which never equals the engaged
        // wanted value.
        if (CodeOf(slotTexts[i]) == wanted) return true;
    }
    return false;
}

std::optional<std::size_t> FirstEmptyObdSlot(const std::vector<std::string>& slotTexts) {
    for (std::size_t i = 0; i < slotTexts.size(); ++i)
        if (slotTexts[i].empty()) return i;
    return std::nullopt;
}

TObdSlotSave CollectObdSlotCodes(const std::vector<std::string>& slotTexts) {
    TObdSlotSave save;
    // Reverse iteration starts at slot 1, the last slot in list order. Empty slots are skipped.
    // Other invalid text sets fault, and the loop still collects the rest.
    for (auto text = slotTexts.rbegin(); text != slotTexts.rend(); ++text) {
        if (CodeOf(*text))
            save.codes.push_back(*text);
        else if (!text->empty())
            save.fault = true;
    }
    return save;
}

}  // namespace pages
