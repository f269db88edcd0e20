/*
 * Turns the controller's record lists into display rows. Errors become numbered rows with language
 * texts, an injector number and a background chosen by kind. Freeze frames become a table with
 * captions in column 0 and one column per frame. The change history is reordered newest first.
 * Each function takes its texts from TModulJezyka and builds new containers, leaving its inputs as
 * they are.
 */
#include "pages/RecordRows.h"

#include <algorithm>

#include "shell/ModulJezyka.h"
#include "util/DelphiFormat.h"

namespace {

// The injector errors name their injector: no gas injector, short circuit, fully open.
constexpr int kFirstInjectorError = 19, kLastInjectorError = 21;
// A repeating error's counter starts at 4.
constexpr int kRepeatCounterStart = 4, kRepeatCounterBase = 3;
constexpr int kKindError = 0, kKindMessage = 1;

// Cylinders 5-6 and 7-8 of the injection-time rows need that many gas channels.
constexpr int kFirstInjectionRow = 11;
constexpr int kCylinder5Row = 19, kCylinder7Row = 23;
constexpr int kSixChannels = 6, kEightChannels = 8;

std::string WithUnit(const std::string& picture, double value, TModulJezyka& language, int unit) {
    return util::FormatFloat(picture, value) + " [" + language.UnitText(unit) + "]";
}

}  // namespace

int ShownErrorCounter(int counter) {
    // Example: a counter of 5 shows 2 and 4 shows 1; counters below 4 show as they are.
    return counter >= kRepeatCounterStart ? counter - kRepeatCounterBase : counter;
}

std::vector<TErrorRow> ErrorRows(const std::vector<TBladSterownika>& errors, bool registered, TModulJezyka& language) {
    std::vector<TErrorRow> rows;
    rows.reserve(errors.size());
    int n = 0;
    for (const TBladSterownika& e : errors) {
        TErrorRow row;
        // Rows are numbered from 1 in the order of the input.
        row.number = std::to_string(++n);
        row.group = language.ErrorGroupText(e.group);
        row.text = language.ErrorText(e.code);
        // Codes 19 to 21 get the injector's number appended, for example " 2".
        if (e.code >= kFirstInjectorError && e.code <= kLastInjectorError) row.text += " " + std::to_string(e.injector);
        // A mark other than 0 or 1 leaves background empty, so the cell keeps its usual colour.
        if (e.mark == kKindError) row.background = kErrorBackground;
        else if (e.mark == kKindMessage) row.background = kMessageBackground;
        // For unregistered errors the counter text stays empty.
        if (registered) row.counter = std::to_string(ShownErrorCounter(e.counter));
        rows.push_back(std::move(row));
    }
    return rows;
}

TTextTable FreezeFrameTable(const std::vector<TRamkaZamrozona>& frames, int gasChannels, TModulJezyka& language) {
    // Parameters of the live-parameter names [8] for rows 3-10 and the unit of each row.
    static constexpr int kRowParameter[] = {1, 3, 4, 7, 8, 5, 6, 2};
    // Always 27 rows; with no frames only the caption column exists.
    TTextTable table(kFreezeFrameRows, std::vector<std::string>(frames.size() + 1));
    table[0][0] = language.GetText("10", "061");
    table[1][0] = language.GetText("10", "062");
    table[2][0] = language.GetText("6", "005500");
    for (int i = 0; i < 8; ++i) table[3 + i][0] = language.ParameterName(unsigned(kRowParameter[i]));
    // Rows 11 to 26 take the names of parameters 13 to 28 in order.
    for (int i = 0; i < 16; ++i) table[kFirstInjectionRow + i][0] = language.ParameterName(unsigned(13 + i));
    const std::string frameText = language.GetText("10", "060");
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TRamkaZamrozona& r = frames[f];
        const std::size_t c = f + 1;
        table[0][c] = frameText + ": " + std::to_string(c);
        table[1][c] = std::to_string(r.code);
        table[2][c] = r.date;
        table[3][c] = WithUnit("0", r.engineSpeed, language, 1);
        table[4][c] = WithUnit("0.00", r.manifoldPressure, language, 2);
        table[5][c] = WithUnit("0.00", r.gasPressure, language, 2);
        table[6][c] = WithUnit("0.00", r.lambda1, language, 5);
        table[7][c] = WithUnit("0.00", r.lambda2, language, 5);
        table[8][c] = WithUnit("0", r.reducerTemperature, language, 4);
        table[9][c] = WithUnit("0", r.gasTemperature, language, 4);
        table[10][c] = WithUnit("0", r.engineLoad, language, 3);
        for (int i = 0; i < 16; ++i) {
            const int row = kFirstInjectionRow + i;
            // Example: 4 gas channels put "-" in rows 19 to 26; 6 channels put it only in rows 23
            // to 26.
            const bool absent = (row >= kCylinder5Row && gasChannels < kSixChannels) ||
                                (row >= kCylinder7Row && gasChannels < kEightChannels);
            table[std::size_t(row)][c] = absent ? "-" : WithUnit("0.00", r.injectionTimes[i], language, 6);
        }
    }
    return table;
}

std::vector<THistoryRow> ChangeHistoryRows(const std::vector<TRekordZmiana>& history, TModulJezyka& language) {
    std::vector<THistoryRow> rows;
    // Returning early keeps history.front() from being read on an empty list.
    if (history.empty()) return rows;
    const auto row = [&](const TRekordZmiana& r, ui::TColor background) {
        return THistoryRow{r.date, language.ChangeKindText(r.kind), r.identity, background};
    };
    // The first record is left out of the sort so it can go last. stable_sort keeps records with
    // equal dates in their input order.
    std::vector<TRekordZmiana> later(history.begin() + 1, history.end());
    std::stable_sort(later.begin(), later.end(),
                     [](const TRekordZmiana& a, const TRekordZmiana& b) { return a.date > b.date; });
    for (const TRekordZmiana& r : later) rows.push_back(row(r, ui::clWhite));
    rows.push_back(row(history.front(), kFirstRecordBackground));
    return rows;
}
