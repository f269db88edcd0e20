#pragma once
// The shown texts of the controller's live readings, formatted again only
// when what a text shows changed: the number (the display value, or the AFR of
// a reading shown as AFR), its picture, its unit, the decimal separators. A
// live frame refreshes every reading of the side column and of the bottom
// panel, and from one frame to the next most values stay as they were;
// formatting them all was a quarter of the window's main-thread time per frame.
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/Definitions.h"
#include "util/FormatSettings.h"

class TAfr;

class TLiveValueTexts {
public:
    explicit TLiveValueTexts(const TAfr& afr) : afr_(afr) {}

    // FormatLiveValue(param, afr, withUnit) of the reading `id`.
    const QString& Text(int id, const TParametrBiezacy& param, bool withUnit);

private:
    struct Entry {
        std::uint64_t shownBits = 0;  // the number shown, bit for bit (a sign of zero or a NaN is text too)
        bool afr = false;
        std::uint8_t unitSuffix = 0;
        std::string format, unitText;
        util::TFormatSettings separators;
        bool hasWithUnit = false, hasBare = false;
        QString withUnit, bare;
    };

    const TAfr& afr_;
    std::unordered_map<int, Entry> entries_;
};
