// The value slider: its range, keys, knob dragging, hit tests of the slider
// record, shading, and its drawing (also when too low for a track).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "SpinnerFixture.h"
#include "controls/Suwak.h"
#include "gui_common/DrawnTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"

namespace controls_test {
namespace {

class SuwakTest : public testing::Test {
protected:
    SuwakTest() {
        parent.resize(120, 220);
        parent.move(200, 100);
        slider = new TSuwak(&parent);
        slider->setGeometry(40, 10, TSuwak::kWidth, 200);
        slider->OnChange = [this](TSuwak* s) { changes.push_back(s->Position()); };
        parent.show();
        slider->repaint();  // the first drawing makes the focus edit
    }
    QWidget parent;
    TSuwak* slider;
    std::vector<int> changes;
};

TEST_F(SuwakTest, SetPositionClampsAndNotifies) {
    const std::pair<int, int> cases[] = {{80, 50}, {-80, -50}, {7, 7}, {50, 50}};
    for (auto [set, stored] : cases) {
        changes.clear();
        slider->SetPosition(set);
        EXPECT_EQ(slider->Position(), stored) << set;
        EXPECT_EQ(changes, std::vector<int>{stored}) << set;
    }
}

TEST_F(SuwakTest, UpAndDownStepWithinTheRangeAndAlwaysNotify) {
    struct Case {
        int start, key, expected;
        bool notified;
    };
    const Case cases[] = {
        {0, Qt::Key_Up, 1, true},      {0, Qt::Key_Down, -1, true},  {50, Qt::Key_Up, 50, true},
        {-50, Qt::Key_Down, -50, true}, {3, Qt::Key_Left, 3, false},  {3, Qt::Key_PageUp, 3, false},
    };
    for (const Case& c : cases) {
        slider->SetPosition(c.start);
        changes.clear();
        slider->KeyDown(&parent, c.key, Qt::NoModifier);
        slider->KeyUp(Qt::NoModifier);
        EXPECT_EQ(slider->Position(), c.expected) << c.start << " key " << c.key;
        EXPECT_EQ(changes.size(), c.notified ? 1u : 0u) << c.start << " key " << c.key;
    }
    ASSERT_NE(slider->FocusEdit(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), slider->FocusEdit());  // the keys took the focus to it
}

TEST_F(SuwakTest, KnobDragMapsTheTrackOntoTheRange) {
    // 200 pixels high: track from y 24 to 166 (142 pixels); the knob of 0 at y 95.
    struct Case {
        QPoint press;
        int moveY;
        int expected;
    };
    const Case cases[] = {
        {{37, 95}, 0, 50},      // above the track
        {{37, 95}, 300, -50},   // below it
        {{37, 95}, 95, 0},
        {{37, 95}, 100, -4},    // 100 x 66 / 142 = 46.5, truncated
        {{23, 95}, 0, 0},       // on the knob's left outline: not grabbed
        {{37, 102}, 0, 0},      // on the knob's lower outline: not grabbed either
    };
    for (const Case& c : cases) {
        slider->SetPosition(0);
        gui_test::MousePress(slider, c.press, Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(slider, QPoint(c.press.x(), c.moveY), Qt::LeftButton);
        gui_test::MouseRelease(slider, QPoint(c.press.x(), c.moveY), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(slider->Position(), c.expected) << c.press.x() << "," << c.press.y() << " to " << c.moveY;
        gui_test::MouseMove(slider, QPoint(c.press.x(), 40), Qt::NoButton);  // released: no effect
        EXPECT_EQ(slider->Position(), c.expected);
    }
}

TEST_F(SuwakTest, ADisabledSliderIgnoresMouseAndKeys) {
    slider->SetEnabled(false);
    changes.clear();
    gui_test::MousePress(slider, QPoint(37, 95), Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseMove(slider, QPoint(37, 0), Qt::LeftButton);
    slider->KeyDown(&parent, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(slider->Position(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SuwakTest, TooLowForATrackItDrawsNoKnobAndDividesByNothing) {
    for (int h : {58, 57, 20, 1, 0}) {
        slider->resize(TSuwak::kWidth, h);
        gui_test::MousePress(slider, QPoint(37, h / 2), Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(slider, QPoint(37, 0), Qt::LeftButton);
        gui_test::MouseRelease(slider, QPoint(37, 0), Qt::LeftButton, Qt::NoButton);
        gui_test::Render(slider);
        EXPECT_EQ(slider->Position(), 0) << h;
    }
}

// The scale's numbers on either side of the track: by every tick where the
// ticks stand a line apart (the reference picture's 200 px), and where the
// panel is lower (the calibration page alone on an 800 x 600 screen, 173 px)
// every second, third or fifth number, 0 among them: none runs into the next.
TEST_F(SuwakTest, TheScaleNumbersNeverRunIntoEachOther) {
    const struct {
        int height;
        QStringList numbers;  // top to bottom, on each side
    } cases[] = {
        {200, {"5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4", "-5"}},
        {173, {"4", "2", "0", "-2", "-4"}},
        {110, {"3", "0", "-3"}},
        {90, {"5", "0", "-5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        slider->resize(TSuwak::kWidth, c.height);
        std::vector<gui_test::DrawnText> left, right;
        for (const gui_test::DrawnText& drawn : gui_test::DrawnTexts(*slider)) {
            bool number = false;
            drawn.text.toInt(&number);
            if (number) (drawn.at.center().x() < slider->width() / 2 ? left : right).push_back(drawn);
        }
        for (auto* side : {&left, &right}) {
            std::sort(side->begin(), side->end(),
                      [](const gui_test::DrawnText& a, const gui_test::DrawnText& b) { return a.at.top() < b.at.top(); });
            QStringList shown;
            for (const gui_test::DrawnText& drawn : *side) shown << drawn.text;
            EXPECT_EQ(shown, c.numbers);
            for (std::size_t i = 1; i < side->size(); ++i)
                EXPECT_FALSE((*side)[i].at.intersects((*side)[i - 1].at))
                    << (*side)[i - 1].text.toStdString() << " runs into " << (*side)[i].text.toStdString();
        }
    }
}

TEST_F(SuwakTest, RendersLikeItsReferencePictures) {
    slider->SetPosition(12);
    parent.setFocus();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(slider), "slider");
    slider->SetPosition(13);  // the knob one step away
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(slider), "slider");
    slider->SetPosition(12);
    slider->SetEnabled(false);
    EXPECT_MATCHES_REFERENCE(gui_test::Render(slider), "slider_disabled");
    slider->SetEnabled(true);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(slider), "slider_disabled");
}

TEST(SliderBox, HitTestsCountEdgesAsTheRulesSay) {
    SliderBox box;
    box.centerX = 100;
    box.trackBottom = 200;
    box.trackLength = 100;
    box.knobY = 150;
    box.shown = true;
    struct Case {
        int x, y;
        bool selected, grabbed;
    };
    const Case cases[] = {
        {66, 100, true, false},  {133, 199, true, false}, {134, 150, false, false}, {100, 200, false, false},
        {86, 143, true, true},   {113, 156, true, true},  {114, 150, true, false},  {100, 157, true, false},
    };
    for (const Case& c : cases) {
        box.HitTest(c.x, c.y);
        EXPECT_EQ(box.selected, c.selected) << c.x << "," << c.y;
        EXPECT_EQ(box.grabbed, c.grabbed) << c.x << "," << c.y;
    }
    box.shown = false;
    box.HitTest(100, 150);
    EXPECT_FALSE(box.selected);
    EXPECT_FALSE(box.grabbed);
}

TEST(SuwakShade, ComponentsMoveWithinAByte) {
    struct Case {
        ui::TColor colour;
        int delta;
        ui::TColor shaded;
    };
    const Case cases[] = {
        {ui::Rgb(240, 240, 240), 10, ui::Rgb(250, 250, 250)},
        {ui::Rgb(250, 5, 128), 10, ui::Rgb(255, 15, 138)},
        {ui::Rgb(250, 5, 128), -10, ui::Rgb(240, 0, 118)},
    };
    for (const Case& c : cases) EXPECT_EQ(TSuwak::ShadeColor(c.colour, c.delta), c.shaded) << std::hex << c.colour;
}

}  // namespace
}  // namespace controls_test
