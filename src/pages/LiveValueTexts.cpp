/*
 * Caches both texts of each reading, with and without unit, and formats one again only after the
 * number's bits, AFR flag, unit, format or separators changed.
 */
#include "pages/LiveValueTexts.h"

#include <bit>

#include "controls/Afr.h"
#include "pages/LiveValue.h"

const QString& TLiveValueTexts::Text(int id, const TParametrBiezacy& param, bool withUnit) {
    const bool afr = param.afrDisplay != 0;
    // Compared bit for bit, so -0.0 against 0.0 counts as a change and an unchanged NaN does not.
    const auto shownBits = std::bit_cast<std::uint64_t>(afr ? afr_.ToAfr(param.value) : LiveDisplayValue(param));
    const util::TFormatSettings& separators = util::FormatSettings();
    const auto [it, added] = entries_.try_emplace(id);
    Entry& e = it->second;
    if (added || e.shownBits != shownBits || e.afr != afr || e.unitSuffix != param.unitSuffix ||
        e.format != param.format || e.unitText != param.unitText ||
        e.separators.DecimalSeparator != separators.DecimalSeparator ||
        e.separators.ThousandSeparator != separators.ThousandSeparator) {
        e.shownBits = shownBits;
        e.afr = afr;
        e.unitSuffix = param.unitSuffix;
        e.format = param.format;
        e.unitText = param.unitText;
        e.separators = separators;
        // Any change drops both texts; each is formatted again only when asked for.
        e.hasWithUnit = e.hasBare = false;
    }
    bool& has = withUnit ? e.hasWithUnit : e.hasBare;
    QString& text = withUnit ? e.withUnit : e.bare;
    if (!has) {
        text = QString::fromStdString(FormatLiveValue(param, afr_, withUnit));
        has = true;
    }
    // The reference stays valid, but the next call for this id may rewrite the text behind it.
    return text;
}
