// Translation of forms by their components' Tags.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "controls/Spinner.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/Hint.h"

namespace {

// Positive Tags all land in section 6 with Tag times 100 as a six-digit key. Negative Tags carry
// their own section and key width, and Key(n) adds n to the key's number.
TEST(ComponentTagKey, EveryTagEncodingNamesItsSectionAndKeys) {
    struct Case {
        std::int32_t tag;
        const char* section;
        const char* k0;
        const char* k2;
    };
    // The rows are consistent with reading the negated Tag as width·10^8 + section·10^5 + value.
    // For the minimum Tag that is 2147483648 = 21·10^8 + 474·10^5 + 83648, which gives a 21-digit
    // key. That value cannot be negated in 32 bits, hence the "no overflow" case.
    const Case cases[] = {
        {24, "6", "002400", "002402"},           // an ordinary component: [6], Tag x 100, six digits
        {0, "6", "000000", "000002"},
        {3592, "6", "359200", "359202"},
        {-600603500, "6", "003500", "003502"},   // W 6, S 6
        {-500900900, "9", "00900", "00902"},     // settings editors
        {-500801300, "8", "01300", "01302"},     // live parameter names
        {-301000020, "10", "020", "022"},        // menu items with general texts
        {-100001, "1", "1", "3"},                // W 1: work-mode names
        {-400027, "4", "27", "29"},              // W 0: a form caption as a label
        {-500999999, "9", "99999", "100001"},    // the key may outgrow its width
        {std::numeric_limits<std::int32_t>::min(), "474", "000000000000000083648", "000000000000000083650"},  // W 21; no overflow
    };
    for (const auto& c : cases) {
        const TTagKey at = DecodeComponentTag(c.tag);
        EXPECT_EQ(at.Section(), c.section) << c.tag;
        EXPECT_EQ(at.Key(), c.k0) << c.tag;
        EXPECT_EQ(at.Key(2), c.k2) << c.tag;
    }
}

// The loader hands over English texts only and refuses every other language. form_ is declared
// after texts_, so the form and all of its children are destroyed before the language module.
class TranslateFormTest : public ::testing::Test {
protected:
    TranslateFormTest()
        : texts_([](int id) -> std::optional<std::vector<std::string>> {
              if (id != ljEnglish) return std::nullopt;
              // Each line is either an INI-style section header or a key = text pair. An empty
              // text after "=" is how an emptied hint is written.
              return std::vector<std::string>{
                  "[0]",
                  "1 = 0.4",  // what Tag -1 would read: the file's own data, never a caption
                  "[4]",
                  "2 = Program settings",
                  "[5]",
                  "2 = Language",
                  "[6]",
                  "002400 = Compilation version",
                  "002401 = Version of the program",
                  "002500 = Only a caption",
                  "002600 = With two hints",
                  "002601 = first hint",
                  "002602 = second hint",
                  "002700 = Hint emptied",
                  "002701 = first hint",
                  "002702 =",
                  "002801 = Jump to the start",
                  "003500 = Back",
                  "004000 = Readings",
                  "[9]",
                  "03600 = RPM switch-over",
                  "03601 = Opens the dialog",
                  "03602 = Engine speed above which gas is used",
                  "[10]",
                  "020 = Connect",
                  "079 = Double click in order to show parameter value in new window",
              };
          }) {
        texts_.LoadLanguage(ljEnglish);
    }
    template <class W>
    W* add(std::int32_t tag, QWidget* parent = nullptr) {
        auto* w = new W(parent ? parent : &form_);
        ui::SetTag(w, tag);
        return w;
    }
    TModulJezyka texts_;
    QDialog form_;
};

TEST_F(TranslateFormTest, ComponentsTakeTheirTextsByTag) {
    // The form's own Tag 2 gives its window title from section [4], key 2.
    ui::SetTag(&form_, 2);
    auto* label = add<QLabel>(24);
    auto* captionOnly = add<QLabel>(25);
    ui::SetShowHint(captionOnly, true);  // shows hints: its caption becomes its hint
    auto* quiet = add<QCheckBox>(25);     // does not: no hint
    auto* twoHints = add<QGroupBox>(26);
    auto* emptiedHint = add<QLineEdit>(27);
    auto* back = add<QPushButton>(-600603500);
    // Tag 99 would read key 009900 in [6], which has no entry, so the design text stays.
    auto* designed = add<QPushButton>(99);  // no texts in the language: keeps its design
    designed->setText("designed");
    auto* speed = add<QToolButton>(28);
    speed->setText("speed");
    auto* tabs = new QTabWidget(&form_);
    auto* page = new QWidget;
    tabs->addTab(page, "design");
    ui::SetTag(page, 40);
    auto* menuItem = new QAction(&form_);
    ui::SetTag(menuItem, 2);
    auto* connect = new QAction(&form_);
    ui::SetTag(connect, -301000020);
    auto* missingItem = new QAction(&form_);
    ui::SetTag(missingItem, 9);
    auto* spinner = add<Vcl::Ixenctrls::TSpinner>(24);  // a positive Tag names no text of a spinner
    // Decoded as section 6, key 002400, so the spinner takes the 002401 hint "Version of the
    // program" but no caption.
    auto* spinnerByKey = add<Vcl::Ixenctrls::TSpinner>(-600602400);
    auto* untagged = add<QLabel>(0);
    untagged->setText("as designed");
    QWidget* translated = nullptr;
    // The callback records which form was translated, so the last check can confirm it fired for
    // form_.
    texts_.OnTranslated = [&](QWidget* form) { translated = form; };

    texts_.TranslateForm(&form_);

    EXPECT_EQ(form_.windowTitle(), "Program settings");
    EXPECT_EQ(label->text(), "Compilation version");
    EXPECT_EQ(ui::Hint(label), "Version of the program");
    EXPECT_EQ(label->toolTip(), "Version of the program");
    EXPECT_EQ(captionOnly->toolTip(), "Only a caption");
    EXPECT_EQ(quiet->text(), "Only a caption");
    EXPECT_EQ(quiet->toolTip(), "");
    EXPECT_EQ(twoHints->title(), "With two hints");
    // For Tag 27 the 02 key exists but is empty, so the 01 hint "first hint" is used instead.
    EXPECT_EQ(twoHints->toolTip(), "second hint");  // the second hint wins when it has a text
    EXPECT_EQ(emptiedHint->toolTip(), "first hint");
    EXPECT_EQ(back->text(), "Back");
    EXPECT_EQ(designed->text(), "designed");
    EXPECT_EQ(speed->text(), "speed");  // a speed button gets a hint only
    EXPECT_EQ(speed->toolTip(), "Jump to the start");
    EXPECT_EQ(tabs->tabText(0), "Readings");
    EXPECT_EQ(menuItem->text(), "Language");
    EXPECT_EQ(connect->text(), "Connect");
    // Positive Tags on actions read section [5] with an unpadded key: Tag 2 finds "Language". Tag
    // 9 finds nothing and shows "[section] -key" in place of a caption.
    EXPECT_EQ(missingItem->text(), "[5] -9");  // menu items show the placeholder
    EXPECT_EQ(untagged->text(), "as designed");
    EXPECT_EQ(spinner->toolTip(), "");
    EXPECT_EQ(spinnerByKey->toolTip(), "Version of the program");
    EXPECT_EQ(translated, &form_);

    // The texts are read back after a second pass to show it produces the same result as the
    // first.
    const QString before = label->text();
    texts_.TranslateForm(&form_);  // idempotent
    EXPECT_EQ(label->text(), before);
    EXPECT_EQ(twoHints->toolTip(), "second hint");
}

TEST_F(TranslateFormTest, SettingsEditorsAndReadingItemsTakeTheirOwnTexts) {
    using namespace Vcl::Ixenctrls;
    QWidget main;
    // The main form is registered before translating, so the module knows which editors to measure
    // for the longest label.
    texts_.SetMainForm(&main);
    auto* byPositiveTag = new TKontrolkaNastaw(&main);
    // Section [9] serves an editor in three parts: the 00 key is its caption, 02 is its hint and
    // 01 is its button's hint. -(500900000 + 3600) decodes to the same [9] key 03600 as Tag 36.
    ui::SetTag(byPositiveTag, 36);  // section [9], key 03600
    auto* byNegativeTag = new TKontrolkaNastaw(&main);
    ui::SetTag(byNegativeTag, -(500900000 + 100 * 36));
    auto* missing = new TKontrolkaNastaw(&main);
    ui::SetTag(missing, 37);
    auto* reading = new TKontrolkaPB(&main, ValueWeight{1}, NameWeight{1});
    ui::SetTag(reading, 5);
    // The window is shown before translating because only visible editors are measured for the
    // longest label.
    main.show();
    texts_.TranslateForm(&main);
    for (auto* editor : {byPositiveTag, byNegativeTag}) {
        EXPECT_EQ(editor->Caption(), "RPM switch-over");
        EXPECT_EQ(ui::Hint(editor), "Engine speed above which gas is used");
        EXPECT_EQ(ui::Hint(editor->Button()), "Opens the dialog");
        // The detail button is a part of the editor, not a component of the form: its Tag -1 is not a text.
        EXPECT_EQ(editor->Button()->text(), QStringLiteral("..."));
    }
    // Tag 37 has no key 03700 in [9], so the caption falls back to the "[9] -03700" placeholder.
    EXPECT_EQ(missing->Caption(), "[9] -03700");
    EXPECT_EQ(reading->NameLabel()->toolTip(), "Double click in order to show parameter value in new window");
    EXPECT_EQ(texts_.GetLongestLabelText(), "RPM switch-over");  // visible editors of group 0 are measured
}

TEST_F(TranslateFormTest, FormCaptionsByTagAndTheMainFormKeepsItsOwn) {
    // A form's negative Tag is decoded just as a control's is, so -600603500 gives section [6],
    // key 003500, "Back".
    QDialog encoded;
    ui::SetTag(&encoded, -600603500);
    texts_.TranslateForm(&encoded);
    EXPECT_EQ(encoded.windowTitle(), "Back");
    QDialog missing;
    ui::SetTag(&missing, 30);
    texts_.TranslateForm(&missing);
    // A positive form Tag reads section [4]; key 30 is absent, so the title shows the placeholder.
    EXPECT_EQ(missing.windowTitle(), "[4] -30");
    QDialog noTag;
    noTag.setWindowTitle("RGB switch");
    texts_.TranslateForm(&noTag);
    // A form without a Tag keeps its title.
    EXPECT_EQ(noTag.windowTitle(), "RGB switch");

    std::vector<TValueListItem> list;
    QWidget main;
    main.setWindowTitle("HALVANE System");
    ui::SetTag(&main, 2);
    texts_.SetMainForm(&main);
    // A value list is filled first, so the longest list text is non-empty before the main form is
    // translated.
    texts_.FillValueList(10, 0, 1, list, 0, true, {}, {}, true);
    ASSERT_FALSE(texts_.GetLongestListText().empty());
    texts_.TranslateForm(&main);
    // The main form's Tag 2 would give "Program settings", as it does for form_ above, yet its
    // title stays unchanged.
    EXPECT_EQ(main.windowTitle(), "HALVANE System");
    EXPECT_EQ(texts_.GetLongestListText(), "");  // a new language starts measuring anew
}

}  // namespace
