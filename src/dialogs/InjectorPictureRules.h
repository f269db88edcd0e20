#pragma once
// The gas injectors window's rules without its widgets: which picture and
// icons a channel count shows, the state icon of an injector, the hit test of
// the mouse over a picture, and the bank panels.
#include <cstdint>
#include <optional>
#include <vector>

namespace injectors {

constexpr int kMaxInjectors = 8;
// The pictures: 4 injectors 165 x 89, 6 or 8 injectors 339 x 89 pixels.
constexpr int kNarrowWidth = 165;
constexpr int kWideWidth = 339;
constexpr int kPictureHeight = 89;
// The left edges of injectors 1 to 8 on a picture (top edge 0); four injectors use the first four.
constexpr int kIconLeft[kMaxInjectors] = {33, 64, 94, 125, 187, 218, 248, 279};

// The state icons of the image list.
enum TIcon : int { iconSwitchedOff = 0, iconIdle = 1, iconMarked = 2 };

// The picture of a channel count: 0, 1 or 2 for 4, 6 or 8 injectors, none for another count.
std::optional<int> PictureOfCount(int count);
int PictureWidth(int count);  // 339 above 4 channels, else 165

// Injectors 1 to 8 in the order they are drawn (8 and 7 first); nothing for another count.
std::vector<int> DrawOrder(int count);
// The icon of injector index 0-7 from setting 179 (switched off) and the gas channel mask.
TIcon IconOf(int index, std::uint32_t switchedOff, std::uint32_t channelMask);

// The mouse (x, y) over a picture control of the given size, in picture pixels:
// the picture sits centred at its own size.
struct TPicturePoint {
    int x = 0, y = 0;
};
TPicturePoint ToPicture(int count, int x, int y, int controlWidth, int controlHeight);
// Injector 1-8 whose icon (w x h) lies under a picture point, 0 for none.
int InjectorAt(TPicturePoint p, int iconWidth, int iconHeight);
// The hand cursor: connected, and an injector of the picture is under the mouse.
bool ShowsHand(bool connected, int injector, int count);
// A click switches the injector off or on: connected, no calibration, the left button,
// the hand cursor, and the injector within the channel count.
bool ClickSwitches(bool connected, bool calibrating, bool leftButton, int injector, bool hand, int count);

// Bank panels 5-6 and 7-8 shown for a channel count, unchanged (none) for another count.
struct TBankPanels {
    bool fiveAndSix = false;
    bool sevenAndEight = false;
};
std::optional<TBankPanels> BankPanelsOfCount(int count);
// The injector index and bank of a bank panel's Tag (11-19 bank 1, 21 and above bank 2), and the
// Tag of a cell.
struct TBankCell {
    int index = 0;
    int bank = 1;
};
TBankCell BankCellOfTag(int tag);
int BankCellTag(TBankCell cell);

}  // namespace injectors
