// The setting editor and the readings panels: the editor's relay of scroll
// steps and list choices, its layout, highlight and focus look; the readings
// item's bar column and value text; the injection-time item's quiet check and
// alarm; and how they are drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include "SpinnerFixture.h"
#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"

namespace controls_test {
namespace {

// One call of OnScroll as the panel made it: the scroll code and the value it passed in, before
// any handler replacement; the defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Relayed {
    TScrollCode code;
    int value;
    bool operator==(const Relayed&) const = default;
};

class KontrolkaNastawTest : public testing::Test {
protected:
    // Each test gets a fresh panel on a shown 300x40 parent; the handlers record every relay and
    // count every OnChange, so a test only sets 'replace' and reads 'relayed' and 'changes'.
    KontrolkaNastawTest() {
        parent.resize(300, 40);
        parent.move(200, 200);
        panel = new TKontrolkaNastaw(&parent);
        panel->setGeometry(0, 0, TKontrolkaNastaw::kDefaultWidth, 30);
        panel->SetCaption("RPM switch-over");
        // The value comes by reference: when 'replace' is set, the handler overwrites it, and the
        // tests below check that the panel then keeps the handler's number rather than its own.
        panel->OnScroll = [this](TKontrolkaNastaw* sender, TScrollCode code, int& value) {
            EXPECT_EQ(sender, panel);
            relayed.push_back({code, value});
            if (replace) value = *replace;
        };
        panel->OnChange = [this](TKontrolkaNastaw*) { ++changes; };
        parent.show();
    }
    // Each item is added with its number, then the spinner is hidden, so the combo box is the
    // editor the keys reach.
    void MakeList(std::initializer_list<std::pair<const char*, int>> items) {
        for (auto [text, value] : items) panel->ComboBox()->AddItem(text, value);
        panel->ShowSpinner(false);
    }
    // The spinner's line edit, found by its object name; key and focus events are sent to it as if
    // the user typed there.
    QLineEdit* spinnerEdit() { return panel->Spinner()->findChild<QLineEdit*>(QStringLiteral("edit")); }

    VirtualClock clock;
    QWidget parent;
    TKontrolkaNastaw* panel;
    std::vector<Relayed> relayed;
    std::optional<int> replace;
    int changes = 0;
};

// The user moving from "Off" to "On" is one whole gesture, so it is relayed once as scEndScroll
// with the item's number 1. If the handler answers 0, "Off" is chosen again. If it answers 7, no
// item has 7, so nothing is selected (index -1) while Value() still reports 7.
TEST_F(KontrolkaNastawTest, ListChoiceIsRelayedAsTheEndOfAScroll) {
    struct Case {
        const char* what;
        std::optional<int> handlerValue;
        int selected, value;
    };
    const Case cases[] = {
        {"the choice stands", std::nullopt, 1, 1},
        {"the handler takes it back to 0", 0, 0, 0},
        {"the handler picks a value no item has", 7, -1, 7},
    };
    MakeList({{"Off", 0}, {"On", 1}});
    for (const Case& c : cases) {
        // Reset by code before each case; that reset is not relayed, as the next test shows, so
        // 'relayed' holds only the key press.
        panel->SetValue(0);
        relayed.clear();
        changes = 0;
        replace = c.handlerValue;
        gui_test::KeyPress(panel->ComboBox(), Qt::Key_Down);  // the user chooses "On"
        EXPECT_EQ(relayed, (std::vector<Relayed>{{scEndScroll, 1}})) << c.what;
        EXPECT_EQ(panel->ComboBox()->currentIndex(), c.selected) << c.what;
        EXPECT_EQ(panel->Value(), c.value) << c.what;
        EXPECT_EQ(changes, 1) << c.what;
    }
}

// SetMappedValue(4) selects "High" (index 2) and SetValue(2) selects "Low" (index 1). For 5, which
// no item has, both leave nothing selected, but only SetValue keeps 5 as the value; the mapped
// setter gives -1.
TEST_F(KontrolkaNastawTest, ValuesSelectListItemsByTheirNumbers) {
    MakeList({{"Off", 0}, {"Low", 2}, {"High", 4}});
    struct Case {
        bool mapped;
        int set, selected, value;
    };
    const Case cases[] = {
        {true, 4, 2, 4}, {true, 5, -1, -1}, {false, 2, 1, 2}, {false, 5, -1, 5},
    };
    for (const Case& c : cases) {
        if (c.mapped) panel->SetMappedValue(c.set);
        else panel->SetValue(c.set);
        EXPECT_EQ(panel->ComboBox()->currentIndex(), c.selected) << c.set;
        EXPECT_EQ(panel->Value(), c.value) << c.set;
    }
    EXPECT_TRUE(relayed.empty());  // values set by code are not the user's
}

// Holding Up steps the spinner to 11 and relays scLineUp 11 without taking the value. Releasing
// the key relays scEndScroll 11, and the handler's 15 becomes both the panel's value and the
// spinner's position; changes counts the moves to 11 and to 15.
TEST_F(KontrolkaNastawTest, SpinnerStepsAreRelayedAndTheEndKeepsTheValue) {
    panel->ShowSpinner(true);
    panel->Spinner()->SetMax(100);
    panel->SetValue(10);
    EXPECT_EQ(panel->Spinner()->Position(), 10);
    changes = 0;
    gui_test::KeyDown(spinnerEdit(), Qt::Key_Up);
    EXPECT_EQ(panel->Value(), 10);  // not yet: only the end of the gesture counts
    replace = 15;
    gui_test::KeyUp(spinnerEdit(), Qt::Key_Up);
    EXPECT_EQ(relayed, (std::vector<Relayed>{{scLineUp, 11}, {scEndScroll, 11}}));
    EXPECT_EQ(panel->Value(), 15);
    EXPECT_EQ(panel->Spinner()->Position(), 15);
    EXPECT_EQ(changes, 2);  // the spinner's changes to 11 and to 15
}

// The first Activate shows the panel with its editors disabled and the spinner in edit-only style,
// and takes Indent and FontSize from the fields. The second call changes style and enablement but
// not the position: the stored layout is applied only while the panel is hidden.
TEST_F(KontrolkaNastawTest, ActivateShowsAndEnablesAndAppliesTheStoredLayoutOnce) {
    panel->ShowSpinner(true);
    panel->hide();
    panel->FontSize = 11;
    panel->Indent = 120;
    panel->Activate(true, false);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->IsEditable());
    EXPECT_EQ(panel->Spinner()->Style(), ssEdit);
    EXPECT_FALSE(panel->Spinner()->isEnabled());
    EXPECT_FALSE(panel->ComboBox()->isEnabled());
    EXPECT_EQ(panel->Spinner()->x(), 120);
    EXPECT_EQ(panel->Spinner()->font().pointSize(), 11);
    panel->Indent = 60;  // shown already: not applied again
    panel->Activate(true, true);
    EXPECT_EQ(panel->Spinner()->x(), 120);
    EXPECT_EQ(panel->Spinner()->Style(), ssAll);
    EXPECT_TRUE(panel->Spinner()->isEnabled());
    panel->ShowSpinner(false);
    EXPECT_FALSE(panel->IsEditable());
}

// The editor is centred with the odd pixel on top: if the spinner were 21 high in a 30-pixel
// panel, top = (30 - 21 + 1) / 2 = 5 and the button's bottom margin = 30 - 21 - 5 = 4. At 12
// pixels the editor is not shorter than the panel, so both margins are 0.
TEST_F(KontrolkaNastawTest, FontAndMarginCentreTheEditorAndSizeTheButton) {
    panel->ShowSpinner(true);
    panel->ShowButton(true);
    for (int panelHeight : {30, 31, 12}) {
        panel->resize(TKontrolkaNastaw::kDefaultWidth, panelHeight);
        panel->SetFontAndMargin(8, 90);
        const int h = panel->Spinner()->height();
        const int top = h < panelHeight ? (panelHeight - h + 1) / 2 : 0;
        EXPECT_EQ(panel->EditorTopMargin(), top) << panelHeight;
        EXPECT_EQ(panel->Spinner()->y(), top) << panelHeight;
        // The button is square, as wide as the editor is high, and sits flush against the panel's
        // right edge.
        EXPECT_EQ(panel->Button()->width(), h) << panelHeight;
        EXPECT_EQ(panel->ButtonBottomMargin(), h < panelHeight ? panelHeight - h - top : 0) << panelHeight;
        EXPECT_EQ(panel->Spinner()->x(), 90);
        EXPECT_EQ(panel->Button()->geometry().right(), panel->width() - 1);
    }
}

TEST_F(KontrolkaNastawTest, ButtonHighlightAndFocusLook) {
    TKontrolkaNastaw* clicked = nullptr;
    panel->OnButtonClick = [&](TKontrolkaNastaw* sender) { clicked = sender; };
    panel->ShowButton(true);
    panel->Button()->click();
    EXPECT_EQ(clicked, panel);

    panel->Highlight(true);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xF4, 0x9D, 0x9F));
    EXPECT_TRUE(panel->autoFillBackground());
    panel->Highlight(false);
    EXPECT_FALSE(panel->autoFillBackground());

    panel->ShowSpinner(true);
    // Focus on the spinner's edit underlines the panel's own font, marking its caption, but not
    // the spinner's text; focus-out takes the underline off again.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(spinnerEdit(), &in);
    EXPECT_TRUE(panel->font().underline());
    EXPECT_FALSE(panel->Spinner()->font().underline());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spinnerEdit(), &out);
    EXPECT_FALSE(panel->font().underline());
}

TEST_F(KontrolkaNastawTest, RendersLikeItsReferencePictures) {
    panel->Spinner()->SetMax(8000);
    panel->Spinner()->SetFormat("0' rpm'");
    panel->ShowSpinner(true);
    panel->ShowButton(true);
    panel->SetFontAndMargin(8, 110);
    panel->SetValue(2200);
    // Each DIFFERS check confirms that the picture comparison notices the one thing just changed:
    // first the "..." button, then the highlight.
    EXPECT_MATCHES_REFERENCE(gui_test::Render(panel), "setting_spinner");
    panel->ShowButton(false);  // the "..." button left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), "setting_spinner");
    panel->SetCaption("Fuel type");
    MakeList({{"LPG", 0}, {"CNG", 1}});
    panel->ShowButton(false);
    panel->SetValue(1);
    panel->Highlight(true);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(panel), "setting_list_highlighted");
    panel->Highlight(false);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(panel), "setting_list_highlighted");
}

// The item is 20 high. A 50-pixel bar is cut to a 20-pixel column and an 18-pixel bar (margins 1
// and 1), as is a 19-pixel bar in a 19-pixel column. A 7-pixel bar leaves 13 pixels, split 6 above
// and 7 below. A hidden bar takes no column.
TEST(KontrolkaPB, BarColumnIsCentredAndNeverTallerThanTheItem) {
    QWidget parent;
    TKontrolkaPB item(&parent, ValueWeight{1.0}, NameWeight{0.5});
    item.resize(200, 20);
    struct Case {
        bool show;
        int size, column, top, bottom;
    };
    const Case cases[] = {
        {true, 50, 20, 1, 1}, {true, 10, 10, 5, 5}, {true, 19, 19, 1, 1}, {true, 7, 7, 6, 7}, {false, 10, 0, -1, -1},
    };
    for (const Case& c : cases) {
        item.ShowBar(c.show, c.size);
        EXPECT_EQ(item.BarColumnWidth(), c.column) << c.size;
        EXPECT_EQ(item.Bar()->isHidden(), !c.show);
        if (!c.show) continue;
        EXPECT_EQ(item.BarTopMargin(), c.top) << c.size;
        EXPECT_EQ(item.BarBottomMargin(), c.bottom) << c.size;
        EXPECT_EQ(item.Bar()->width(), c.column) << c.size;
    }
}

// The weights are distinct types, so both argument orders build the same item; name 0.5 against
// value 1.0 splits the 300 inner pixels 100 to 200.
TEST(KontrolkaPB, WeightsMayBeNamedInEitherOrder) {
    QWidget parent;
    TKontrolkaPB a(&parent, ValueWeight{1.0}, NameWeight{0.5});
    TKontrolkaPB b(&parent, NameWeight{0.5}, ValueWeight{1.0});
    parent.show();
    for (TKontrolkaPB* item : {&a, &b}) {
        item->resize(304, 20);
        EXPECT_EQ(item->NameLabel()->width(), 100);  // one third of the 300 inner pixels
        EXPECT_EQ(item->ValueLabel()->width(), 200);
    }
}

TEST(KontrolkaPB, ValueTextAlarmAndNameWidth) {
    QWidget parent;
    TKontrolkaPB item(&parent, ValueWeight{1.0}, NameWeight{0.5});
    // Setting the same text twice counts once: CaptionChanges counts only real changes of the
    // value text.
    item.SetCaption("850");
    item.SetCaption("850");
    EXPECT_EQ(item.CaptionChanges(), 1);
    item.SetCaption("900");
    EXPECT_EQ(item.CaptionChanges(), 2);
    item.SetName("RPM");
    item.SetFontHeight(12);
    // The expected width is measured with the name label's font at the new 12-point size, so
    // NameWidth must follow SetFontHeight.
    QFont measure = item.NameLabel()->font();
    measure.setPointSize(12);
    EXPECT_EQ(item.NameWidth(), QFontMetrics(measure).horizontalAdvance("RPM"));
    // The alarm marks the name red, bold and struck out; clearing it restores black and removes
    // the strike-out.
    item.SetAlarm(true);
    EXPECT_TRUE(item.NameLabel()->font().strikeOut());
    EXPECT_TRUE(item.NameLabel()->font().bold());
    EXPECT_EQ(item.NameLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    item.SetAlarm(false);
    EXPECT_FALSE(item.NameLabel()->font().strikeOut());
    EXPECT_EQ(item.NameLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    item.SetHint("Double click");
    EXPECT_EQ(item.NameLabel()->toolTip(), QStringLiteral("Double click"));
}

TEST(KontrolkaCW, CheckBoxReportsOnlyTheUsersClickAndGivesWayToTheAlarm) {
    QWidget parent;
    TKontrolkaCW item(&parent);
    item.Cylinder = 3;
    std::vector<int> clicks;
    item.OnCheckClick = [&](TKontrolkaCW* sender) { clicks.push_back(sender->Cylinder); };
    // The box starts checked. SetCheckedQuiet changes it without calling OnCheckClick; only the
    // user's click reports, giving the item's Cylinder number, 3.
    EXPECT_TRUE(item.Checked());
    item.SetCheckedQuiet(false);
    EXPECT_FALSE(item.Checked());
    EXPECT_TRUE(clicks.empty());
    item.CheckBox()->click();
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_TRUE(item.Checked());

    // The alarm hides the check box and puts only the second reading into alarm; clearing it shows
    // the box again.
    item.SetAlarm(true);
    EXPECT_TRUE(item.Alarm());
    EXPECT_TRUE(item.CheckBox()->isHidden());
    EXPECT_TRUE(item.Second()->Alarm());
    EXPECT_FALSE(item.First()->Alarm());
    item.SetAlarm(false);
    EXPECT_FALSE(item.CheckBox()->isHidden());
    EXPECT_TRUE(item.Second()->ClickableName);
}

// The mark's margins leave a short item a few pixels: the box still shows its whole indicator,
// inside the item and above its bevel, and fills the mark of a tall item.
TEST(KontrolkaCW, TheCheckBoxShowsItsWholeIndicatorAtEveryItemHeight) {
    QWidget parent;
    TKontrolkaCW item(&parent);
    parent.show();  // a shown item lays itself out at each resize
    // The style's check indicator height is the size the box must reach whenever the item leaves
    // room for it.
    const int indicator = item.CheckBox()->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, item.CheckBox());
    for (int height : {14, 18, 22, 40}) {
        SCOPED_TRACE(height);
        item.resize(300, height);
        const QRect box = item.CheckBox()->geometry();
        // At 14 pixels the box must be at least min(indicator, 12) high and end by row 11, so it
        // fits inside the item above the bevel's two bottom rows.
        EXPECT_GE(box.height(), std::min(indicator, height - 2));
        EXPECT_GE(box.top(), 0);
        EXPECT_LE(box.bottom(), height - 3) << "the bevel stays clear";
        EXPECT_EQ(box.left(), item.Mark()->geometry().left());
        EXPECT_EQ(box.width(), item.Mark()->width());
        // Only when the mark is tall enough for the whole indicator must the box fill the mark
        // exactly.
        if (item.Mark()->height() >= indicator) {
            EXPECT_EQ(box, item.Mark()->geometry());
        }
    }
}

TEST(Kontrolki, ReadingsRenderLikeTheirReferencePictures) {
    QWidget parent;
    parent.resize(320, 60);
    TKontrolkaPB reading(&parent, ValueWeight{1.0}, NameWeight{1.0});
    reading.setGeometry(0, 0, 200, 22);
    reading.SetName("Gas pressure");
    reading.SetCaption("1.25 bar");
    // The bar's look comes only from this handler: a plain green fill of the rectangle it is
    // handed.
    reading.OnBarPaint = [](TKontrolkaPB*, QPainter& p, QRect r) { p.fillRect(r, QColor(0, 128, 0)); };
    reading.ShowBar(true, 14);
    TKontrolkaCW injection(&parent);
    injection.setGeometry(0, 24, 300, 24);
    injection.First()->SetName("P1");
    injection.First()->SetCaption("4.20");
    injection.Second()->SetName("G1");
    injection.Second()->SetCaption("5.10");
    injection.SetAlarm(true);
    parent.show();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&reading), "reading_with_bar");
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&injection), "injection_alarm");
    // Leaving out the bar, and then one value, must each change the picture, so the matches above
    // are not passing by accident.
    reading.ShowBar(false, 14);  // the bar left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&reading), "reading_with_bar");
    injection.Second()->SetCaption("");  // one value left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&injection), "injection_alarm");
}

}  // namespace
}  // namespace controls_test
