// The switch settings dialog driven as the installer drives it, offscreen
// with synthetic keys and mouse messages: what it shows of a block, what it
// reports (and when), the previews, and the colour editing (cells, palette,
// dragging colours onto cells, the palette and the picture, the
// hue-saturation-value spin controls and their cancel), with the grid and
// the picture views against reference pictures.
#include "dialogs/RGBSwitchForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QUrl>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "controls/Spinner.h"
#include "dialogs/RGBSwitchFormParts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "pages/SwitchPicture.h"
#include "platform/VirtualTime.h"
#include "shell/ModulJezyka.h"

namespace {

namespace sb = model::switchblock;
namespace sc = dialogs::switchcolours;
using Block = sb::Block;

// One call of the Change hook: offset and length of the changed span and a copy of its bytes at
// that moment, so later edits do not alter what was recorded.
struct Reported {
    unsigned offset, length;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Reported&) const = default;
};

// The arguments of one SmallPicture call.
struct SmallPreview {
    int level, state;
    bool send;
};

class SwitchDialog : public ::testing::Test {
protected:
    // Wires the hooks to recorders and to the real switch-picture composer and hit test, so the
    // dialog draws and picks LEDs as it does in use. It then sets the panel kind, shows the sound
    // panels, shows the dialog and loads the start block.
    SwitchDialog() {
        auto& h = dialog.Hooks;
        h.Change = [this](const Block& b, unsigned offset, unsigned length) {
            reports.push_back({offset, length, std::vector<std::uint8_t>(b.begin() + offset, b.begin() + offset + length)});
        };
        h.SmallPicture = [this](const Block& b, int level, int state, bool send) {
            previews.push_back({level, state, send});
            return pages::ComposeSwitchPicture(pages::SwitchLayers::Small(), nullptr, &b, level, state);
        };
        // led is -1 when no LED is under the mouse; otherwise that LED alone gets the under-mouse
        // highlight.
        h.LargePicture = [](const Block& b, int level, int state, int led) {
            pages::SwitchHighlights highlights{};
            if (led >= 0) highlights[std::size_t(led)] = pages::kLedUnderMouseHighlight;
            return pages::ComposeSwitchPicture(pages::SwitchLayers::Large(), &highlights, &b, level, state);
        };
        h.HitTest = [](double x, double y) { return pages::SwitchPictureHitTest(pages::SwitchLayers::Large(), x, y); };
        // The colour chooser returns whatever the test put in chosen; left empty, it gives no
        // colour.
        h.ChooseColour = [this](sc::Colour, std::array<sc::Colour, 16>&) { return chosen; };
        dialog.FillCompositions(SwitchPanelThemes());
        dialog.SetPanelKind(1);
        dialog.ShowSoundPanels();  // a panel whose software knows sounds
        dialog.SetJoinOption(false);
        dialog.resize(1100, 640);
        dialog.show();
        dialog.LoadBlock(Start());
        // Setup's own reports and previews are cleared, so each test sees only what its own steps
        // cause.
        reports.clear();
        previews.clear();
    }

    // Every colour distinct, brightness 64, loudness 3 with the intro, the error event with signal 2.
    static Block Start() {
        // Colour byte i holds 10 + 3i, so a wrong offset shows as a wrong value. The high bit of
        // 0x83 is the intro and its low bits give loudness 3.
        Block b{};
        for (std::size_t i = 0; i < sb::kColourBytes; ++i) b[i] = std::uint8_t(10 + i * 3);
        b[sb::kBrightness] = 64;
        b[sb::kLoudness] = 0x83;
        b[sb::kEventSignal] = 0x33;
        return b;
    }

    // Looks a child up by object name and marks the test failed when it is missing.
    template <typename T>
    T* Get(const char* name) {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Cells are named "Cell", then the column digit, then the row digit.
    QWidget* Cell(int column, int row) { return Get<QWidget>(QString("Cell%1%2").arg(column).arg(row).toLatin1()); }
    QWidget* PaletteCell(int i) { return Get<QWidget>(QString("PaletteCell%1").arg(i).toLatin1()); }
    QWidget* Grid() { return Get<QWidget>("GridPanel7"); }
    // Tab 1 of TabSet1 shows the colour grid.
    void ShowGrid() { Get<QTabBar>("TabSet1")->setCurrentIndex(1); }
    // Reads a LED's colour from the dialog's working block, not from what the widgets show.
    sc::Colour ColourAt(int level, int led) { return sc::ColourAt(dialog.WorkingBlock(), sb::LevelColour(level, led)); }

    // A drag of the left button from one widget to a point of another.
    void Drag(QWidget* from, QWidget* to, QPoint at, bool cancel = false) {
        const QPoint start(from->width() / 2, from->height() / 2);
        gui_test::MousePress(from, start, Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(from, start + QPoint(QApplication::startDragDistance() + 2, 0), Qt::LeftButton);
        // Converts the target widget's point to the dialog's coordinates, and then into the
        // source's.
        const QPoint target = to->mapTo(&dialog, at);
        const QPoint inSource = from->mapFrom(&dialog, target);
        gui_test::MouseMove(from, inSource, Qt::LeftButton);
        if (cancel) gui_test::MousePress(from, inSource, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        gui_test::MouseRelease(from, inSource, Qt::LeftButton, Qt::NoButton);
    }

    // Virtual time for the fixture's lifetime; it is declared before the dialog, so it is built
    // before it and destroyed after it.
    platform::ScopedVirtualTime clock;
    TRGBSwitchForm dialog;
    std::vector<Reported> reports;
    std::vector<SmallPreview> previews;
    std::optional<sc::Colour> chosen;
};

TEST_F(SwitchDialog, ABlockFillsEveryControlWithoutAReport) {
    Block b = Start();
    // The high bit 0x80 is the auto box and the low bits give brightness 100; loudness 0x02 has no
    // high bit, so CheckBox41 stays off and the scroll bar shows 2.
    b[sb::kBrightness] = 0x80 | 100;
    b[sb::kLoudness] = 0x02;
    b[sb::kEventSignal] = 0x52;  // event 2 is no item; signal 5 is item 4
    dialog.LoadBlock(b);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(Get<QCheckBox>("CheckBox40")->isChecked());
    EXPECT_EQ(Get<QScrollBar>("ScrollBar1")->value(), 100);
    EXPECT_EQ(Get<Vcl::Ixenctrls::TSpinner>("Spinner4")->Position(), 100);
    EXPECT_EQ(Get<QScrollBar>("ScrollBar2")->value(), 2);
    EXPECT_FALSE(Get<QCheckBox>("CheckBox41")->isChecked());
    // An event with no list item leaves its box with no choice (-1) instead of falling back to
    // item 0.
    EXPECT_EQ(Get<QComboBox>("ComboBox4")->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>("ComboBox5")->currentIndex(), 4);
    EXPECT_TRUE(Get<QComboBox>("ComboBox5")->isEnabled()) << "no event chosen counts as one";
    ASSERT_FALSE(previews.empty());
    // Loading must still send the new preview, even though it makes no Change report.
    EXPECT_TRUE(previews.back().send);
    EXPECT_EQ(dialog.WorkingBlock(), b);
}

// The dialog's own tabs and list items take the language's texts; a text the
// language lacks leaves its item as it was, a missing word for "Default"
// marks in English, and the lists keep their choice without a report.
TEST_F(SwitchDialog, ItsOwnTabsAndItemsTakeTheLanguagesTextsAndKeepTheChoice) {
    // Keys are "section/key"; the lookup gives an empty string for any pair it lacks, which the
    // dialog must take as no translation.
    const std::map<std::string, std::string> texts{
        {"5/11", "Basic"},       {"1/1", "Petrol"},           {"1/2", "Gas"},
        {"6/033300", "Reserve"}, {"6/035200", "Reserve + Level"}, {"6/037300", "Keep defaults"},
        {"6/031500", "Button"},  {"6/037400", "Short tone"},  {"6/037500", "Long tone"},
        {"6/037600", "Fault"}};  // no [5]12, [6]037700 or [6]037200
    const auto lookup = [&texts](const char* section, const char* key) {
        const auto it = texts.find(std::string(section) + "/" + key);
        return it == texts.end() ? std::string() : it->second;
    };
    auto* tabs = Get<QTabBar>("TabSet1");
    auto* sounds = Get<QComboBox>("ComboBox5");
    // An item is chosen before translating, to check that the choice survives the rename.
    sounds->setCurrentIndex(3);
    // The texts of items this language lacks are kept, to show they are left as they were.
    const QString advanced = tabs->tabText(1), emptyTank = Get<QComboBox>("ComboBox4")->itemText(3),
                  emptyTankSound = sounds->itemText(3);
    // setCurrentIndex above may report; only translation must add nothing.
    reports.clear();
    dialog.TranslateItems(lookup);
    EXPECT_EQ(tabs->tabText(0), "Basic");
    EXPECT_EQ(tabs->tabText(1), advanced);
    const auto items = [this](const char* name) {
        QStringList out;
        auto* list = Get<QComboBox>(name);
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    };
    EXPECT_EQ(items("ComboBox2"), (QStringList{"Petrol", "Gas"}));
    EXPECT_EQ(items("ComboBox3").value(0), "Reserve + Level");
    EXPECT_EQ(items("ComboBox3").value(5), "Reserve");
    EXPECT_EQ(items("ComboBox1").mid(4), (QStringList{"Reserve", "Petrol"}));
    EXPECT_EQ(items("ComboBox4"), (QStringList{"Keep defaults", "Button", "Fault", emptyTank}));
    // Where the language has no word for "Default", the default items are marked "(Default)" in
    // English.
    EXPECT_EQ(items("ComboBox5").mid(0, 5),
              (QStringList{"Button (Default)", "Short tone", "Fault (Default)", emptyTankSound, "Long tone"}));
    EXPECT_EQ(sounds->currentIndex(), 3);
    EXPECT_TRUE(reports.empty());
}

// The combined picture names what its LEDs show in the window's language: LED 1
// the reserve (kept when a language lacks the word), LEDs 2-4 the gas level
// (empty when a language lacks it); a single level's picture has no hint.
TEST_F(SwitchDialog, TheCombinedPicturesHintsFollowTheLanguage) {
    auto* picture = Get<dialogs::TSwitchPictureView>("Image2");
    QApplication::processEvents();
    const QRect r = picture->pictureRect();
    ASSERT_FALSE(r.isEmpty());
    // A point over each LED and one over none, found by the picture's own hit test.
    std::map<int, QPoint> over;
    // Scans the picture every 2 px and keeps the first point for each hit-test result (try_emplace
    // never overwrites), with coordinates normalised to 0..1 of the picture rectangle.
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            over.try_emplace(pages::SwitchPictureHitTest(pages::SwitchLayers::Large(), double(x - r.left()) / r.width(),
                                                          double(y - r.top()) / r.height()),
                             QPoint(x, y));
    ASSERT_TRUE(over.count(-1) && over.count(1) && over.count(3));
    // Moving over no LED first makes each call give a fresh hint for the LED asked about, not the
    // one from before.
    const auto hintOver = [&](int led) {
        gui_test::MouseMove(picture, over[-1], Qt::NoButton);
        gui_test::MouseMove(picture, over[led], Qt::NoButton);
        return picture->toolTip();
    };
    const struct {
        const char* what;
        std::map<std::string, std::string> texts;
        QString led1, led3;
    } languages[] = {
        {"both words", {{"6/033300", "Rezerwa"}, {"8/00900", "Poziom gazu"}}, "Rezerwa", "Poziom gazu"},
        {"another language", {{"6/033300", "Reserve"}, {"8/00900", "Gas level"}}, "Reserve", "Gas level"},
        {"neither word", {}, "Reserve", ""},
    };
    for (const auto& language : languages) {
        dialog.TranslateItems([&language](const char* section, const char* key) {
            const auto it = language.texts.find(std::string(section) + "/" + key);
            return it == language.texts.end() ? std::string() : it->second;
        });
        EXPECT_EQ(hintOver(1), language.led1) << language.what;
        EXPECT_EQ(hintOver(3), language.led3) << language.what;
    }
    // Item 1 of ComboBox3 is a single-level view, whose picture has no hint.
    Get<QComboBox>("ComboBox3")->setCurrentIndex(1);
    EXPECT_EQ(hintOver(1), QString()) << "a single level";
}

// The grid view names the reserve where it keeps it: the button row's slots that hold no colour (left of
// each button's colour) and the reserve level's row. Each language gives its word; one that lacks it leaves
// the word they had.
TEST_F(SwitchDialog, TheReservePanelsTakeTheReservesNameInEveryLanguage) {
    for (const char* name : {"Panel23", "Panel89", "Panel97"})
        ASSERT_NE(dialog.findChild<QLabel*>(name), nullptr) << name;
    auto* grid = qobject_cast<QGridLayout*>(Grid()->layout());
    ASSERT_NE(grid, nullptr);
    // Gives a widget's row, column and column span in the grid layout, or -1, -1, 0 when the
    // widget is not in it.
    const auto at = [&](const char* name) {
        int row = -1, column = -1, rows = 0, columns = 0;
        const int index = grid->indexOf(Get<QWidget>(name));
        if (index >= 0) grid->getItemPosition(index, &row, &column, &rows, &columns);
        return std::array{row, column, columns};
    };
    EXPECT_EQ(at("Panel23"), (std::array{0, 1, 1}));
    EXPECT_EQ(at("Panel24"), (std::array{0, 2, 1})) << "petrol";
    EXPECT_EQ(at("Panel89"), (std::array{0, 3, 1}));
    EXPECT_EQ(at("Panel25"), (std::array{0, 4, 1})) << "gas";
    EXPECT_EQ(at("Panel97"), (std::array{5, 0, 1})) << "the reserve level's row";
    EXPECT_EQ(Get<QLabel>("Panel97")->text(), "0") << "as designed";

    // Applies a full language as the program would: the form's captions first, then the dialog's
    // own items from the same texts.
    const auto translate = [this](int languageId) {
        TModulJezyka language;
        ASSERT_TRUE(language.LoadLanguage(languageId));
        language.TranslateForm(&dialog);
        dialog.TranslateItems(
            [&language](const char* section, const char* key) { return language.FindText(section, key); });
    };
    // The steps depend on their order: the language without the word must keep the Hungarian word
    // left by the step before it.
    const struct {
        const char* what;
        std::function<void()> choose;
        QString reserve;
    } steps[] = {
        {"English", [&] { translate(ljEnglish); }, "Reserve"},
        {"Polish", [&] { translate(ljPolish); }, "Rezerwa"},
        {"Hungarian", [&] { translate(ljHungarian); }, QString::fromUtf8("Tartalék")},
        {"a language without the word",
         [&] { dialog.TranslateItems([](const char*, const char*) { return std::string(); }); },
         QString::fromUtf8("Tartalék")},
        {"English again", [&] { translate(ljEnglish); }, "Reserve"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.choose();
        for (const char* name : {"Panel23", "Panel89", "Panel97"})
            EXPECT_EQ(Get<QLabel>(name)->text(), step.reserve) << name;
    }
}

// Translated into English, neither panel kind's dialog keeps a caption of its Polish design.
TEST_F(SwitchDialog, EveryCaptionTakesTheLanguagesText) {
    TModulJezyka language;
    ASSERT_TRUE(language.LoadLanguage(ljEnglish));
    language.TranslateForm(&dialog);
    dialog.TranslateItems([&language](const char* section, const char* key) { return language.FindText(section, key); });
    for (const int kind : {0, 1}) {
        dialog.SetPanelKind(kind);
        QApplication::processEvents();
        std::vector<std::string> polish;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            // Only widgets the dialog shows are checked; hidden parts of the other panel kind may
            // keep their design text.
            if (!w->isVisibleTo(&dialog)) continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
            // Flags captions that are exactly one of the Polish design texts.
            for (const QString& design : {QStringLiteral("Podgląd"), QStringLiteral("Jasność"), QStringLiteral("Głośność"),
                                          QStringLiteral("Ustawienia"), QStringLiteral("Kompozycje"), QStringLiteral("Przycisk"),
                                          QStringLiteral("Wczytaj .."), QStringLiteral("Zapisz .."), QStringLiteral("Paleta")})
                if (text == design) polish.push_back(w->objectName().toStdString() + " " + text.toStdString());
            // Any other non-ASCII character also marks a leftover Polish caption, except the two
            // signs the loudness controls use.
            for (const QChar c : text)
                if (c.unicode() > 0x7F && c != QChar(0x25C0) && c != QChar(0xD7)) {  // the loudness signs
                    polish.push_back(w->objectName().toStdString() + " " + text.toStdString());
                    break;
                }
        }
        EXPECT_EQ(polish, std::vector<std::string>{}) << "kind " << kind;
    }
    // Both kinds keep the file buttons: factory settings, save and load.
    dialog.SetPanelKind(0);
    for (const char* name : {"Button7", "Button4", "Button3"}) EXPECT_TRUE(Get<QWidget>(name)->isVisibleTo(&dialog)) << name;
}

// The loudness and event-signal panels show for a panel whose software knows sounds, and stay.
TEST_F(SwitchDialog, TheSoundPanelsShowOnceThePanelKnowsSounds) {
    // A dialog of its own, never told to show sound panels, so the panels must start hidden.
    TRGBSwitchForm fresh;
    fresh.SetPanelKind(1);
    for (const char* name : {"Panel102", "Panel103"}) {
        auto* panel = fresh.findChild<QWidget*>(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(panel->isVisibleTo(&fresh)) << name;
    }
    // The loudness bar and the event list must sit inside the panels whose showing is being
    // tested.
    EXPECT_EQ(fresh.findChild<QScrollBar*>("ScrollBar2")->parentWidget()->objectName(), "Panel102");
    EXPECT_EQ(fresh.findChild<QComboBox*>("ComboBox4")->parentWidget()->objectName(), "Panel103");
    // Once shown, the panels must stay visible; the check below switches back to kind 0 without
    // hiding them.
    fresh.ShowSoundPanels();
    for (const char* name : {"Panel102", "Panel103"}) EXPECT_TRUE(fresh.findChild<QWidget*>(name)->isVisibleTo(&fresh)) << name;
    // The classic panel's sound choice is the service's.
    fresh.SetPanelKind(0);
    auto* melody = fresh.findChild<QWidget*>("pnlCentralkaMelodia");
    ASSERT_NE(melody, nullptr);
    EXPECT_FALSE(melody->isVisibleTo(&fresh));
    EXPECT_EQ(fresh.findChild<QComboBox*>("ComboCentralkaMelodia")->parentWidget(), melody);
}

// While the slider is held nothing is reported, but zero already disables both test buttons and
// shows Label6. On release one report comes, and 0x80 keeps the intro bit with loudness 0.
TEST_F(SwitchDialog, LoudnessReportsAtTheEndOfTheScrollAndZeroMutesTheTests) {
    auto* bar = Get<QScrollBar>("ScrollBar2");
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    EXPECT_TRUE(reports.empty()) << "nothing before the end of the scroll";
    EXPECT_FALSE(Get<QPushButton>("Button11")->isEnabled());
    EXPECT_FALSE(Get<QPushButton>("Button12")->isEnabled());
    EXPECT_TRUE(Get<QLabel>("Label6")->isVisible());
    bar->setSliderDown(false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Reported{sb::kLoudness, 1, {0x80}}));

    // Page Up raises the loudness by one, to 0x81, and the non-zero value re-enables the test
    // buttons.
    gui_test::KeyPress(bar, Qt::Key_PageUp);  // Page Up raises
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].bytes, std::vector<std::uint8_t>{0x81});
    EXPECT_TRUE(Get<QPushButton>("Button11")->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("Button12")->isEnabled());
    EXPECT_FALSE(Get<QLabel>("Label6")->isVisible());
}

TEST_F(SwitchDialog, BrightnessKeysAndTheAutoBox) {
    // Up raises 64 to 65; then Shift with the wheel takes the large step of 26, giving 91; the
    // auto box then sets the high bit over 91.
    gui_test::KeyPress(Get<QScrollBar>("ScrollBar1"), Qt::Key_Up);
    gui_test::Wheel(Get<QScrollBar>("ScrollBar1"), QPoint(5, 5), 120, Qt::ShiftModifier);
    Get<QCheckBox>("CheckBox40")->click();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (Reported{sb::kBrightness, 1, {65}}));
    EXPECT_EQ(reports[1], (Reported{sb::kBrightness, 1, {91}})) << "Shift + wheel: the large step of 26";
    EXPECT_EQ(reports[2], (Reported{sb::kBrightness, 1, {0x80 | 91}}));
    EXPECT_EQ(Get<Vcl::Ixenctrls::TSpinner>("Spinner4")->Position(), 91);
}

TEST_F(SwitchDialog, PreviewListAndViews) {
    auto* preview = Get<QComboBox>("ComboBox1");
    preview->setCurrentIndex(5);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand, as a
    // user's choice would.
    Q_EMIT preview->activated(5);  // "Benzyna"
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back().level, 0);
    EXPECT_EQ(previews.back().state, 0);
    EXPECT_TRUE(previews.back().send);
    EXPECT_EQ(Get<QLabel>("RowLabel0")->palette().color(QPalette::Window), dialog.palette().color(QPalette::Highlight));

    // The combined view never moves the preview; a level view does.
    auto* view = Get<QComboBox>("ComboBox3");
    view->setCurrentIndex(0);
    Q_EMIT view->activated(0);
    EXPECT_EQ(preview->currentIndex(), 5);
    view->setCurrentIndex(2);
    Q_EMIT view->activated(2);
    EXPECT_EQ(preview->currentIndex(), 1);
    EXPECT_EQ(dialog.PreviewLevel(), 4);
    EXPECT_EQ(dialog.PreviewActive(), 1);
}

TEST_F(SwitchDialog, AThemeIsOneReportOfItsBytes) {
    auto* list = dialog.findChild<QWidget*>("ListView1");
    ASSERT_NE(list, nullptr);
    // The apply button stays disabled until a theme row is chosen.
    EXPECT_FALSE(Get<QPushButton>("Button1")->isEnabled());
    static_cast<QListWidget*>(list)->setCurrentRow(4);
    Get<QPushButton>("Button1")->click();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].offset, 0u);
    // The whole theme comes as a single report from offset 0, 66 bytes long, and the working block
    // must then begin with the theme's bytes.
    EXPECT_EQ(reports[0].length, 66u);
    const auto& theme = SwitchPanelThemes()[4].Bytes;
    EXPECT_TRUE(std::equal(theme.begin(), theme.end(), dialog.WorkingBlock().begin()));
}

TEST_F(SwitchDialog, GridKeysSelectAndThePaletteColoursTheSelection) {
    ShowGrid();
    Grid()->setFocus();
    // Level 4 LEDs 0-1 and level 3 LEDs 0-1: a click, then Shift + arrows.
    gui_test::Click(Cell(1, 1), QPoint(4, 12), Qt::LeftButton);
    gui_test::KeyPress(Grid(), Qt::Key_Right, Qt::ShiftModifier);
    gui_test::KeyPress(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    reports.clear();
    // The palette's blue cell (4), then Enter.
    gui_test::Click(PaletteCell(4), QPoint(3, 3));
    gui_test::KeyPress(Get<QWidget>("GridPanel2"), Qt::Key_Return);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].offset, sb::LevelColour(3, 0));
    // Colours take 3 bytes each, so the span runs from the first byte of level 3 LED 0 through the
    // last byte of level 4 LED 1, one report for all four cells.
    EXPECT_EQ(reports[0].length, sb::LevelColour(4, 1) + 3 - sb::LevelColour(3, 0)) << "only the changed span";
    for (int level : {3, 4})
        for (int led : {0, 1}) EXPECT_EQ(ColourAt(level, led), 0xFF0000u) << level << " " << led;
    // A LED beside the selection keeps its start colour.
    EXPECT_EQ(ColourAt(3, 2), sc::ColourAt(Start(), sb::LevelColour(3, 2)));

    // Esc selects nothing: the edit values go back to their defaults, disabled.
    gui_test::KeyPress(Grid(), Qt::Key_Escape);
    EXPECT_FALSE(Get<QPushButton>("Button6")->isEnabled());
    // With nothing selected, the value spinner is back at its default 200 and the apply button is
    // disabled.
    EXPECT_EQ(Get<Vcl::Ixenctrls::TSpinner>("Spinner1")->Position(), 200);
    // Ctrl+I inverts: everything; again: nothing.
    gui_test::KeyPress(Grid(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(Get<QPushButton>("Button6")->isEnabled());
    gui_test::KeyPress(Grid(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(Get<QPushButton>("Button6")->isEnabled());
}

TEST_F(SwitchDialog, DraggedColoursGoToCellsSwapInThePaletteAndARightClickCancels) {
    ShowGrid();
    // Palette red onto level 2, LED 3 (not selected: that cell alone).
    Drag(PaletteCell(0), Cell(4, 3), QPoint(4, 8));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Reported{unsigned(sb::LevelColour(2, 3)), 3, {255, 0, 0}}));

    // A right click during the drag drops nothing.
    Drag(PaletteCell(4), Cell(1, 5), QPoint(4, 8), true);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(ColourAt(0, 0), sc::ColourAt(Start(), sb::LevelColour(0, 0)));

    // Palette to palette swaps the two; the off cell never takes a colour.
    std::array<sc::Colour, 16> custom{};
    int saved = 0;
    // The comma operator both stores the new custom colours and counts the save.
    dialog.Hooks.CustomColoursChanged = [&](const std::array<sc::Colour, 16>& c) { custom = c, ++saved; };
    // A palette-to-palette drop swaps the two cells' colours and saves the custom colours once.
    Drag(PaletteCell(0), PaletteCell(8), QPoint(3, 3));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(custom[8], 0x0000FFu);
    EXPECT_EQ(custom[0], 0x00FF00u);
    // A drop on Panel4, the off cell, changes nothing, so the save count stays 1.
    Drag(PaletteCell(1), Get<QWidget>("Panel4"), QPoint(3, 3));
    EXPECT_EQ(saved, 1);
}

TEST_F(SwitchDialog, AColourDroppedOnTheCombinedPictureMakesTheBar) {
    auto* picture = Get<dialogs::TSwitchPictureView>("Image2");
    QApplication::processEvents();
    const QRect r = picture->pictureRect();
    ASSERT_FALSE(r.isEmpty());
    // The LEDs lie on a circle of radius 0.36 of the picture around its centre; 300 degrees lands
    // on LED 3.
    const double a = 300 * M_PI / 180;  // level LED 3
    const QPoint led3 = r.topLeft() + QPoint(int((0.5 + 0.36 * std::cos(a)) * r.width()),
                                             int((0.5 + 0.36 * std::sin(a)) * r.height()));
    Drag(PaletteCell(0), picture, led3);
    // The drop builds a bar: on each level 1 to 4 only the LEDs below the level number take the
    // colour and the rest are set to 0.
    for (int level = 1; level <= 4; ++level)
        for (int led = 0; led < 4; ++led)
            EXPECT_EQ(ColourAt(level, led), led < level ? 0x0000FFu : 0u) << level << " " << led;
    EXPECT_EQ(ColourAt(0, 0), sc::ColourAt(Start(), sb::LevelColour(0, 0))) << "the reserve is left";
    EXPECT_EQ(Get<QComboBox>("ComboBox1")->currentIndex(), 0) << "the preview goes to \"4\"";

    // The mouse over LED 3 highlights it in the large picture.
    gui_test::MouseMove(picture, led3, Qt::NoButton);
    const QImage highlighted = picture->picture();
    // A point near the bottom middle is taken to be over no LED; the picture there must differ
    // from the highlighted one.
    gui_test::MouseMove(picture, r.topLeft() + QPoint(r.width() / 2, r.height() * 9 / 10), Qt::NoButton);
    EXPECT_NE(picture->picture(), highlighted);
}

// A colour dragged from one LED of the large picture to another: the source widget is the target
// widget, and the LED under the drop decides. A drop back on the LED it came from changes nothing.
TEST_F(SwitchDialog, AColourDraggedBetweenLedsOfThePictureMovesToTheOtherLed) {
    auto* picture = Get<dialogs::TSwitchPictureView>("Image2");
    QApplication::processEvents();
    const QRect r = picture->pictureRect();
    ASSERT_FALSE(r.isEmpty());
    // The same circle as above gives a LED's point from its angle.
    const auto ledAt = [&r](double degrees) {
        const double a = degrees * M_PI / 180;
        return r.topLeft() + QPoint(int((0.5 + 0.36 * std::cos(a)) * r.width()), int((0.5 + 0.36 * std::sin(a)) * r.height()));
    };
    const QPoint led1 = ledAt(200), led3 = ledAt(300);
    const auto dragOnPicture = [&](QPoint from, QPoint to) {
        // The move comes before the press, so the picture knows which LED the drag starts from.
        gui_test::MouseMove(picture, from, Qt::NoButton);  // the LED under the mouse when the drag begins
        gui_test::MousePress(picture, from, Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(picture, from + QPoint(QApplication::startDragDistance() + 2, 0), Qt::LeftButton);
        gui_test::MouseMove(picture, to, Qt::LeftButton);
        gui_test::MouseRelease(picture, to, Qt::LeftButton, Qt::NoButton);
    };
    // In the combined view LED 3 shows level 4's LED 2, LED 1 the reserve's LED 0.
    const sc::Colour level4Led2 = ColourAt(4, 2);
    // A drop on the LED the drag started from must make no report.
    dragOnPicture(led3, led3);
    EXPECT_TRUE(reports.empty()) << "a drop on the LED the drag came from";
    // LED 1 in the combined view is the reserve, so it takes level 4 LED 2's colour as its LED 0
    // and its other three LEDs are set to 0.
    dragOnPicture(led3, led1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(ColourAt(0, 0), level4Led2);
    for (int led = 1; led < 4; ++led) EXPECT_EQ(ColourAt(0, led), 0u) << led;
    EXPECT_EQ(ColourAt(4, 2), level4Led2) << "the source keeps its colour";
}

TEST_F(SwitchDialog, TheValueSpinnerStepsTheSelectionAndARightClickCancelsIt) {
    ShowGrid();
    Block b = Start();
    // The spinner shows the largest channel, 200, once this cell is selected.
    sc::PutColour(b, sb::LevelColour(4, 0), 0x3264C8);  // (200, 100, 50)
    dialog.LoadBlock(b);
    gui_test::Click(Cell(1, 1), QPoint(4, 12));
    reports.clear();
    auto* value = Get<Vcl::Ixenctrls::TSpinner>("Spinner1");
    EXPECT_EQ(value->Position(), 200);
    QWidget* button = value->findChild<QWidget*>("button");
    ASSERT_NE(button, nullptr);
    // A point 2 px from the top of the spinner's button, pressed below for one step up.
    const QPoint upper(button->width() / 2, 2);

    // Held, then the right button: back to the start, nothing reported.
    gui_test::MousePress(button, upper, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(ColourAt(4, 0), 0x3264C8u) << "a drag edits a scratch copy";
    // A right press while the left is held cancels, and both releases then leave the start colour
    // with nothing reported.
    gui_test::MousePress(button, upper, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    gui_test::MouseRelease(button, upper, Qt::LeftButton, Qt::RightButton);
    gui_test::MouseRelease(button, upper, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ColourAt(4, 0), 0x3264C8u);

    // One step up: every channel x 201 / 200, rounded.
    gui_test::MousePress(button, upper, Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseRelease(button, upper, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Reported{unsigned(sb::LevelColour(4, 0)), 2, {201, 101}})) << "blue stays 50: not written";
}

// Each view is compared with its reference picture, then changed in one small way that must break
// the match, showing the comparison notices it.
TEST_F(SwitchDialog, GridAndPictureViewsAsDrawn) {
    ShowGrid();
    Grid()->setFocus();
    gui_test::Click(Cell(2, 2), QPoint(4, 12));
    gui_test::KeyPress(Grid(), Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Grid()), "switch_dialog_grid");
    auto* reserveSlot = dialog.findChild<QWidget*>("Panel89");
    ASSERT_NE(reserveSlot, nullptr);
    reserveSlot->hide();  // a reserve slot left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Grid()), "switch_dialog_grid");
    reserveSlot->show();
    gui_test::Click(Cell(4, 4), QPoint(4, 12));  // the selection of two cells left out for one elsewhere
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Grid()), "switch_dialog_grid");

    Get<QTabBar>("TabSet1")->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(Get<QWidget>("Image2")), "switch_dialog_picture");
    auto* view = Get<QComboBox>("ComboBox3");
    view->setCurrentIndex(1);  // one LED alone: the others left out
    Q_EMIT view->activated(1);
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(Get<QWidget>("Image2")), "switch_dialog_picture");
}

TEST_F(SwitchDialog, DroppedFilesAreNumberedInDropOrder) {
    std::vector<std::pair<std::string, int>> dropped;
    dialog.Hooks.DroppedFile = [&](const std::string& path, int index) { dropped.emplace_back(path, index); };
    // The dialog must accept files before the drag events are sent.
    dialog.SetAcceptsFiles(true);
    auto* mime = new QMimeData;
    // The middle URL is not a local file and is skipped, but it still takes its index, so the
    // local files get indices 0 and 2.
    mime->setUrls({QUrl::fromLocalFile("/tmp/a.ini"), QUrl("http://example.invalid/b.ini"),
                   QUrl::fromLocalFile("/tmp/c.ini")});
    // The enter event is sent first, as in a real drag, before the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    // The events do not take ownership of the mime data, so it is deleted here once both have been
    // sent.
    delete mime;
    EXPECT_EQ(dropped, (std::vector<std::pair<std::string, int>>{{"/tmp/a.ini", 0}, {"/tmp/c.ini", 2}}));
}

}  // namespace
