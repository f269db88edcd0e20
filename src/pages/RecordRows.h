#pragma once
// The rows of the controller's records as the errors page, the freeze-frame
// window and the change history show them: texts and cell colours worked out
// from the model's records without a widget.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Records.h"
#include "ui/VclColor.h"

class TModulJezyka;

// Backgrounds of an error's text: an error light red, a message light yellow;
// the oldest history record light green.
inline constexpr ui::TColor kErrorBackground = 0xB0B0FF;
inline constexpr ui::TColor kMessageBackground = 0xBBFFFF;
inline constexpr ui::TColor kFirstRecordBackground = 0xD3FFA8;

struct TErrorRow {
    std::string number, group, text, counter;  // counter: registered errors only
    std::optional<ui::TColor> background;      // none for a kind that is neither error nor message
};

// The counter a registered error shows: the controller counts from 3 once it repeats.
int ShownErrorCounter(int counter);
std::vector<TErrorRow> ErrorRows(const std::vector<TBladSterownika>& errors, bool registered, TModulJezyka& language);

// The freeze frames as a table: one row per value, column 0 the captions and
// one column per frame. Cylinders the controller has no gas channel for show "-".
using TTextTable = std::vector<std::vector<std::string>>;
inline constexpr int kFreezeFrameRows = 27;
TTextTable FreezeFrameTable(const std::vector<TRamkaZamrozona>& frames, int gasChannels, TModulJezyka& language);

struct THistoryRow {
    double date = 0;
    std::string kind, text;
    ui::TColor background = ui::clWhite;
};
// The change history newest first, with the first record the controller
// keeps (its first connection) in the last row.
std::vector<THistoryRow> ChangeHistoryRows(const std::vector<TRekordZmiana>& history, TModulJezyka& language);
