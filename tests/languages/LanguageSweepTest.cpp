// The missing-key sweep: the main window, connected to the simulated
// controller, is switched to each of its eight other languages; every page,
// menu and setting dialog is opened, and then no text anywhere may come from
// English or show a placeholder. English stands behind every language marked
// (every English text carries a prefix), so a key the language lacks shows
// the mark; a text the program writes in English by itself is caught by being
// an English text the language file never uses.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "LanguageSession.h"
#include "pages/VehicleLists.h"
#include "shell/BuiltInValueLists.h"
#include "shell/SwitchThemes.h"

namespace {

// The value lists the program carries itself: gas injector and gas-level sensor types, in up to eight variants.
constexpr int kGasInjectorTypeSetting = 9;
constexpr int kGasLevelSensorSetting = 15;
constexpr int kValueListVariants = 8;
const int kLanguages[] = {ljPolish, ljRussian, ljSpanish, ljTurkish, ljSerbian, ljGreek, ljHungarian, ljCzech};

// Texts that read the same in English and in a translation (codes, units, names).
bool SameInEveryLanguage(const QString& text) {
    static const QRegularExpression codes(QStringLiteral("^[A-Z0-9 /%.:\\-\\[\\]()x]*$"));
    return codes.match(text).hasMatch() || text == QStringLiteral("Valvetronic");
}

using LanguageSweep = languages_test::LanguageSession;
using languages_test::kMark;

TEST_F(LanguageSweep, EveryLanguageShowsItsOwnTextsOnEveryPageMenuAndDialog) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;  // a question a dialog asks changes nothing
    marking = true;
    const QRegularExpression placeholder(QStringLiteral("\\[\\d+\\] -"));
    for (const int language : kLanguages) {
        Choose(window, language);
        ASSERT_EQ(window.UstawieniaSystemowe.Jezyk, language);
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        boxes.clear();
        const std::set<QString> own = TextsOf(language);
        int reported = 0;
        for (const gui_test::ShownText& shown : OpenEverything(window)) {
            if (LanguageItem(shown)) continue;
            const bool fellBack = shown.text.contains(QString::fromUtf8(kMark));
            const bool missing = placeholder.match(shown.text).hasMatch();
            const bool leftInEnglish = englishTexts.count(shown.text) && !own.count(shown.text) &&
                                       !SameInEveryLanguage(shown.text);
            if ((fellBack || missing || leftInEnglish) && ++reported <= 40)
                ADD_FAILURE() << "language " << language << ": " << shown.where.toStdString() << " shows \""
                              << shown.text.toStdString() << "\"";
        }
        for (const std::string& box : boxes)
            EXPECT_FALSE(QString::fromStdString(box).contains(QString::fromUtf8(kMark))) << box;
        for (const auto& [section, key] : window.ModulJezyka->KeysAskedButMissing())
            ADD_FAILURE() << "language " << language << " asked for [" << section << "]" << key << ", in no file";
        CloseOthers(window);
    }
}

// The English run with every text marked: a worded text without the mark was
// written by the code itself and would stay English in every language. Data
// (port names, the controller's records, the window title with the product),
// codes and serial numbers in capitals, the value lists the program carries and
// the Bluetooth submenu, which goes by the technology's name in every language, are not texts.
TEST_F(LanguageSweep, NoShownTextIsWrittenInTheCode) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    marking = true;
    Choose(window, ljPolish);
    Choose(window, ljEnglish);
    ASSERT_NO_FATAL_FAILURE(Reconnect(window));
    const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    // Codes and serial numbers: capitals and digits, with their separators.
    const QRegularExpression code(QStringLiteral("^[A-Z0-9 ./-]+$"));
    const auto data = [&window](const gui_test::ShownText& shown) {
        return shown.where == QStringLiteral("FrmGui") || shown.where.startsWith("FrmGui/menuPolaczenie/port") ||
               LanguageItem(shown) || shown.where.contains(QStringLiteral("sgridHistoriaZmian")) ||
               shown.text == QStringLiteral("BlueTooth");
    };
    std::set<QString> carried;
    for (const int setting : {kGasInjectorTypeSetting, kGasLevelSensorSetting})
        for (int variant = 0; variant < kValueListVariants; ++variant)
            for (int index = 0; const auto text = BuiltInValueText(setting, variant, index); ++index)
                carried.insert(QString::fromStdString(*text));
    // The switch panel's colour themes go by their names.
    for (const TThemeRecord& theme : SwitchPanelThemes()) carried.insert(QString::fromStdString(theme.Name));
    // The vehicle page's make and model lists.
    for (const auto& [resource, entry] : {std::pair{kVehicleBrandsResource, kVehicleBrandsEntry},
                                          std::pair{kVehicleModelsResource, kVehicleModelsEntry}})
        for (const TVehicleListItem& item : LoadVehicleCsv(resource, entry, std::nullopt))
            carried.insert(QString::fromStdString(item.text));
    std::set<QString> reported;
    for (const gui_test::ShownText& shown : OpenEverything(window)) {
        if (shown.text.contains(QString::fromUtf8(kMark)) || !word.match(shown.text).hasMatch()) continue;
        if (code.match(shown.text).hasMatch() || data(shown) || carried.count(shown.text)) continue;
        if (reported.insert(shown.where + shown.text).second)
            ADD_FAILURE() << shown.where.toStdString() << " shows \"" << shown.text.toStdString() << "\", no language text";
    }
}

}  // namespace
