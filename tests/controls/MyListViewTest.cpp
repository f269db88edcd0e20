// The list view's header: the columns' marks drawn and their clicks
// reported; the column styles; and the combo box's drop-down width.
#include <gtest/gtest.h>

#include <QApplication>

#include "controls/MyComboBox.h"
#include "controls/MyListHeader.h"
#include "controls/MyListView.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"

namespace {

using namespace Vcl::Ixenctrls;

// Builds three columns (Name, Value, Unit) 90, 80 and 50 pixels wide and one row. The list is
// shown at 240 x 60 so the header has real geometry for clicks and rendering. Each column handler
// appends "kind index" to events, so a test compares the exact sequence one click produced. The
// split handler also keeps the rectangle it was given.
class MyListViewTest : public testing::Test {
protected:
    MyListViewTest() {
        const char* captions[] = {"Name", "Value", "Unit"};
        const int widths[] = {90, 80, 50};
        for (int i = 0; i < 3; ++i) {
            TMyListColumn* c = list.Columns().Add();
            c->Caption = captions[i];
            c->Width = widths[i];
        }
        list.ColumnsChanged();
        // Passing the list as parent makes the item a top-level row owned by the list, so the test
        // never deletes it.
        new QTreeWidgetItem(&list, QStringList{"RPM", "850", "1/min"});
        list.resize(240, 60);
        list.show();
        list.OnColumnClick = [this](TMyListView*, TMyListColumn* c) { events.push_back("click " + Index(c)); };
        list.OnColumnDblClick = [this](TMyListView*, TMyListColumn* c) { events.push_back("dbl " + Index(c)); };
        list.OnColumnStateIconClick = [this](TMyListView*, TMyListColumn* c) { events.push_back("check " + Index(c)); };
        list.OnColumnSplitClick = [this](TMyListView*, TMyListColumn* c, QRect r) {
            events.push_back("split " + Index(c));
            splitRect = r;
        };
        list.OnColumnRightClick = [this](TMyListView*, TMyListColumn* c, QPoint) { events.push_back("right " + Index(c)); };
    }
    static std::string Index(TMyListColumn* c) { return std::to_string(c->Index()); }
    MyListHeader* header() { return static_cast<MyListHeader*>(list.GetHeaderHandle()); }
    // A point dx pixels right of section i's left edge in the viewport, halfway down the header.
    QPoint inSection(int i, int dx) { return QPoint(header()->sectionViewportPosition(i) + dx, header()->height() / 2); }

    TMyListView list;
    std::vector<std::string> events;
    QRect splitRect;
};

// Each reference check is paired with a changed state that must differ, which shows that the
// compared image really contains the sort mark.
TEST_F(MyListViewTest, HeaderShowsTheColumnsMarks) {
    TMyListColumn* name = list.Columns().Items(0);
    name->SetSortDirection(updDown);
    name->SetShowCheckBox(true);
    name->SetChecked(true);
    list.Columns().Items(1)->SetSplitButton(true);
    list.Columns().Items(2)->SetSortDirection(updUp);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&list), "listview_marks");
    list.Columns().Items(2)->SetSortDirection(updNone);  // one sort mark left out
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&list), "listview_marks");
    name->SetSortDirection(updNone);
    name->SetShowCheckBox(false);
    list.Columns().Items(1)->SetSplitButton(false);
    list.Columns().Items(2)->SetSortDirection(updNone);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&list), "listview_plain");
    list.Columns().Items(2)->SetSortDirection(updUp);  // a mark that is not there
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&list), "listview_plain");
}

// A click on column 0's check box reports only "check". Column 1's split button reports "split"
// along with its rectangle. A double click records only "dbl". At column 1, where there is no
// check box, the same spot gives a plain click.
TEST_F(MyListViewTest, HeaderClicksReachTheirEvents) {
    list.Columns().Items(0)->SetShowCheckBox(true);
    list.Columns().Items(1)->SetSplitButton(true);
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        bool dbl;
        std::vector<std::string> events;
    };
    const QRect split = header()->SplitButtonRect(1);
    const Case cases[] = {
        {header()->CheckBoxRect(0).center(), Qt::LeftButton, false, {"check 0"}},
        {inSection(0, 60), Qt::LeftButton, false, {"click 0"}},
        {split.center(), Qt::LeftButton, false, {"split 1"}},
        {inSection(1, 10), Qt::LeftButton, false, {"click 1"}},
        {inSection(2, 10), Qt::RightButton, false, {"right 2"}},
        {inSection(2, 10), Qt::LeftButton, true, {"dbl 2"}},
        {header()->CheckBoxRect(1).center(), Qt::LeftButton, false, {"click 1"}},  // no check box there
    };
    for (const Case& c : cases) {
        events.clear();
        if (c.dbl) gui_test::MouseDoubleClick(header()->viewport(), c.at);
        else {
            // The press holds the button and the release reports no buttons, as after a real
            // release.
            gui_test::MousePress(header()->viewport(), c.at, c.button, c.button);
            gui_test::MouseRelease(header()->viewport(), c.at, c.button, Qt::NoButton);
        }
        EXPECT_EQ(events, c.events) << c.at.x();
    }
    EXPECT_EQ(splitRect, split);
}

TEST_F(MyListViewTest, ColumnStylesAndFixedWidths) {
    // The header's low 16 style bits mirror ColumnStyles, here 1218 by default.
    EXPECT_EQ(list.ColumnStyles(), 1218);
    EXPECT_EQ(list.HeaderStyle() & 0xFFFF, 1218u);
    EXPECT_TRUE(header()->sectionsClickable());
    EXPECT_TRUE(header()->sectionsMovable());
    struct Case {
        int min, max;
        QHeaderView::ResizeMode mode;
    };
    // Equal min and max widths (80..80) fix the section. 0..0 and 40..120 leave it resizable, and
    // the width stays at 80.
    const Case cases[] = {{80, 80, QHeaderView::Fixed}, {0, 0, QHeaderView::Interactive}, {40, 120, QHeaderView::Interactive}};
    for (const Case& c : cases) {
        TMyListColumn* column = list.Columns().Items(1);
        column->MinWidth = c.min;
        column->MaxWidth = c.max;
        list.ColumnsChanged();
        EXPECT_EQ(header()->sectionResizeMode(1), c.mode) << c.min << ".." << c.max;
    }
    EXPECT_EQ(header()->sectionSize(1), 80);
    // No-sizing plus hidden fixes section 0, hides the header and turns off section clicks.
    list.SetColumnStyles(ColumnStyle(chsNoSizing) | ColumnStyle(chsHidden));
    EXPECT_EQ(list.HeaderStyle() & 0xFFFF, list.ColumnStyles());
    EXPECT_EQ(header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_TRUE(header()->isHidden());
    EXPECT_FALSE(header()->sectionsClickable());
}

TEST(MyComboBox, DropDownFitsTheLongestItem) {
    struct Case {
        bool scrolls;
        int dpi, extra;
    };
    // The extra width is 8 pixels at 96 dpi, or 24 when the list scrolls, scaled by dpi / 96: 144
    // dpi gives 12 and 36, and 120 dpi gives 10.
    const Case cases[] = {{false, 96, 8}, {false, 144, 12}, {true, 96, 24}, {true, 144, 36}, {false, 120, 10}};
    for (const Case& c : cases) EXPECT_EQ(TMyComboBox::DropDownExtra(c.scrolls, c.dpi), c.extra) << c.dpi;

    TMyComboBox combo;
    combo.setMaxVisibleItems(50);
    for (const char* text : {"Off", "Sequential injection", "On"}) combo.addItem(text);
    const int widest = QFontMetrics(combo.font()).horizontalAdvance("Sequential injection");
    EXPECT_EQ(combo.DropDownWidth(), widest + TMyComboBox::DropDownExtra(false, combo.logicalDpiX()));
    // Three items fit in 50 visible rows but not in 2, so the second width adds the scrolling
    // extra.
    combo.setMaxVisibleItems(2);
    EXPECT_EQ(combo.DropDownWidth(), widest + TMyComboBox::DropDownExtra(true, combo.logicalDpiX()));
}

// IndexOfValue returns -1 for a number no item carries. setCurrentIndex from code never calls
// OnChange. Moving 0 → 1 with the Down key does, exactly once.
TEST(MyComboBox, ItemsCarryNumbersAndOnlyTheUsersChoiceIsReported) {
    TMyComboBox combo;
    combo.AddItem("Off", 0);
    combo.AddItem("On", 5);
    EXPECT_EQ(combo.IndexOfValue(5), 1);
    EXPECT_EQ(combo.IndexOfValue(3), -1);
    EXPECT_EQ(combo.ItemValue(1), 5);
    int changes = 0;
    combo.OnChange = [&](TMyComboBox*) { ++changes; };
    combo.setCurrentIndex(1);
    EXPECT_EQ(changes, 0);
    combo.setCurrentIndex(0);
    gui_test::KeyPress(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
