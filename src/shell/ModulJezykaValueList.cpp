#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstdio>

#include "shell/BuiltInValueLists.h"
#include "shell/ModulJezyka.h"

namespace {

// The list texts are measured at the settings pages' list font size.
constexpr int kListFontPointSize = 8;
// Setting values 0 and 1 of a bit-mode list fall back to [10]078 "No" and
// [10]077 "Yes".
constexpr unsigned kNoText = 78;
constexpr unsigned kYesText = 77;

int listTextWidth(const std::string& text) {
    QFont font;
    font.setPointSize(kListFontPointSize);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

void TModulJezyka::measureListText(const std::string& text) {
    if (listTextWidth(text) > listTextWidth(LongestListText)) LongestListText = text;
}

void TModulJezyka::FillValueList(int settingId, int lowest, int highest, std::vector<TValueListItem>& list, int variant,
                                 bool measure, const ItemOrder& itemOrder, const ItemValue& valueOf, bool yesNo) {
    list.clear();
    for (int i = 0; i <= highest; ++i) {
        const int index = itemOrder ? itemOrder(i) : i;
        const int value = valueOf ? valueOf(index) : index;
        if (value < lowest || value > highest) continue;
        std::string text;
        if (auto builtIn = BuiltInValueText(settingId, variant, index)) {
            text = std::move(*builtIn);
        } else {
            char key[48];
            std::snprintf(key, sizeof key, "%03d%02d_%d", settingId, index + 10, variant);
            // A key past the language's list marks its end: looked up without
            // being recorded as a missing text.
            if (!TryGetText("9", key, text)) text.clear();
        }
        if (yesNo && text.empty() && (value == 0 || value == 1)) text = GeneralText(value == 0 ? kNoText : kYesText);
        if (text.empty()) break;  // the language's list ends here
        if (measure) measureListText(text);
        list.push_back({std::move(text), value});
    }
}
