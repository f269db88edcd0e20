/*
 * Turns the gas level window's state into decisions without touching any widget: a level state
 * into LED colours, the model's threshold-order result into a text key and a verdict on one
 * spinner move, and the enabled pages plus the selected tab into visibility flags. Nothing here
 * keeps state.
 */
#include "dialogs/GasLevelRules.h"

#include <algorithm>

namespace gaslevel {

namespace {
// [11]085 and [11]086: the thresholds must increase, must decrease.
constexpr unsigned kMustIncreaseText = 85;
constexpr unsigned kMustDecreaseText = 86;
constexpr int kOrderRight = 0;
}  // namespace

std::optional<TLedRow> LedsOfState(int state) {
    using enum TLed;
    switch (state) {
    case -1: return TLedRow{Off, Off, Off, Off, Off};
    // State 0 lights only the reserve LED, in red. States 1 to 4 light that many green LEDs above
    // it, with the reserve LED off; for example, state 2 gives Off, Green, Green, Off, Off.
    case 0: return TLedRow{Red, Off, Off, Off, Off};
    case 1: return TLedRow{Off, Green, Off, Off, Off};
    case 2: return TLedRow{Off, Green, Green, Off, Off};
    case 3: return TLedRow{Off, Green, Green, Green, Off};
    case 4: return TLedRow{Off, Green, Green, Green, Green};
    default: return std::nullopt;
    }
}

unsigned OrderTextKey(int order) {
    switch (order) {
    case 1: return kMustIncreaseText;
    case 2: return kMustDecreaseText;
    default: return 0;
    }
}

TThresholdEdit ThresholdEdit(int startPosition, int position, int orderBefore, int orderAfter) {
    if (position == startPosition) return TThresholdEdit::Keep;
    // A move is refused only when it breaks an order that was right. For example, orderBefore 1
    // and orderAfter 2 still gives Write.
    if (orderBefore == kOrderRight && orderAfter != kOrderRight) return TThresholdEdit::Refuse;
    return TThresholdEdit::Write;
}

TPageLayout LayoutForTab(const std::array<bool, 2>& available, bool registerEnabled, int tab) {
    TPageLayout layout;
    const int pages = int(std::count(available.begin(), available.end(), true));
    layout.tabsVisible = pages > 1;
    layout.registerVisible = registerEnabled;
    // With both pages available, tab 1 shows only page 1, and any tab above 1 is treated as 1.
    // With one page available, that page shows whatever the tab is.
    for (int k = 0; k < 2; ++k) layout.pageVisible[k] = available[k] && (pages <= 1 || k == std::min(tab, 1));
    return layout;
}

}  // namespace gaslevel
