/*
 * Maps a channel count and the mouse position to what the injector picture shows and does. It
 * covers the picture index and width, the icon draw order, each injector's state icon from two
 * bitmasks, the injector under the mouse, the hand cursor and the click rule, and the translation
 * between bank cells and Tags. PictureOfCount, DrawOrder and BankPanelsOfCount give nothing for
 * counts other than 4, 6 and 8.
 */
#include "dialogs/InjectorPictureRules.h"

namespace injectors {

namespace {
// Bank panel Tags: 11 + index in bank 1, 21 + index in bank 2.
constexpr int kBank1Tag = 11;
constexpr int kBank2Tag = 21;
// The icon's last two columns and rows are its margin, not a target.
constexpr int kIconMargin = 2;
}  // namespace

std::optional<int> PictureOfCount(int count) {
    switch (count) {
    case 4: return 0;
    case 6: return 1;
    case 8: return 2;
    default: return std::nullopt;
    }
}

int PictureWidth(int count) { return count > 4 ? kWideWidth : kNarrowWidth; }

std::vector<int> DrawOrder(int count) {
    std::vector<int> order;
    if (count == 8) order.insert(order.end(), {8, 7});
    if (count == 6 || count == 8) order.insert(order.end(), {6, 5});
    if (count == 4 || count == 6 || count == 8) order.insert(order.end(), {4, 3, 2, 1});
    return order;
}

TIcon IconOf(int index, std::uint32_t switchedOff, std::uint32_t channelMask) {
    // The switched-off bit wins over the mask. For index 2 with switchedOff 0b100 the icon is off
    // whatever the mask; with switchedOff 0 and mask 0b100 it is marked.
    if (switchedOff >> index & 1) return iconSwitchedOff;
    return (channelMask >> index & 1) ? iconMarked : iconIdle;
}

TPicturePoint ToPicture(int count, int x, int y, int controlWidth, int controlHeight) {
    // Shifts control coordinates so that the centred picture's left and top edges become 0. For
    // example, a 339-wide picture in a 359-wide control moves x by -10.
    return {x + (PictureWidth(count) - controlWidth) / 2, y + (kPictureHeight - controlHeight) / 2};
}

int InjectorAt(TPicturePoint p, int iconWidth, int iconHeight) {
    // Icons start at the picture's top edge, so a point in the icon's bottom two rows or below is
    // no hit.
    if (p.y >= iconHeight - kIconMargin) return 0;
    for (int i = 0; i < kMaxInjectors; ++i)
        if (kIconLeft[i] < p.x && p.x < kIconLeft[i] + iconWidth - kIconMargin) return i + 1;
    return 0;
}

bool ShowsHand(bool connected, int injector, int count) {
    // The wide picture offers the hand over all 8 icons, even for 6 channels; ClickSwitches then
    // limits clicks to the channel count.
    return connected && injector >= 1 && injector <= (count > 4 ? kMaxInjectors : 4);
}

bool ClickSwitches(bool connected, bool calibrating, bool leftButton, int injector, bool hand, int count) {
    return connected && !calibrating && leftButton && injector > 0 && hand && injector <= count;
}

std::optional<TBankPanels> BankPanelsOfCount(int count) {
    switch (count) {
    case 4: return TBankPanels{false, false};
    case 6: return TBankPanels{true, false};
    case 8: return TBankPanels{true, true};
    default: return std::nullopt;
    }
}

// Tag 23 gives index 2 in bank 2, and tag 14 gives index 3 in bank 1; BankCellTag below maps back.
TBankCell BankCellOfTag(int tag) { return tag >= kBank2Tag ? TBankCell{tag - kBank2Tag, 2} : TBankCell{tag - kBank1Tag, 1}; }

int BankCellTag(TBankCell cell) { return (cell.bank == 1 ? kBank1Tag : kBank2Tag) + cell.index; }

}  // namespace injectors
