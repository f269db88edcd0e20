#include "pages/GaugeWindow.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_common/DrawnTexts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "pages/GaugeRefresh.h"

namespace {

TEST(GaugeLook, TemplatesByReadingIdAndRefusedIds) {
    struct Case {
        int id;
        int size;
        double minimum, maximum;
        const char* format;
    };
    const Case cases[] = {
        {1, 300, 0, 10, "0.000"}, {2, 250, 0, 100, "0.0"},  {4, 220, 0, 5, "0.00"},  {11, 220, -40, 80, "0.0"},
        {9, 220, 0, 5, "0.00"},   {10, 220, 0, 15, "0.00"}, {27, 200, 0, 50, "0.00"}, {28, 200, 0, 50, "0.0"},
        {0, 300, 0, 100, "0.0"},  {29, 300, 0, 100, "0.0"}, {99, 300, 0, 100, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto look = GaugeLookOf(c.id);
        ASSERT_TRUE(look.has_value());
        EXPECT_EQ(look->clientSize, c.size);
        EXPECT_EQ(look->minimum, c.minimum);
        EXPECT_EQ(look->maximum, c.maximum);
        EXPECT_STREQ(look->valueFormat, c.format);
    }
    for (int id : {-1, 100, 256, 262}) {
        EXPECT_FALSE(GaugeLookOf(id).has_value()) << id;
        EXPECT_EQ(TForm1::Create(id), nullptr) << id;
    }
}

TEST(GaugeLook, DialTextSplitsLongNamesAndIndentsTheShorterLine) {
    const struct {
        const char* name;
        const char* unit;
        const char* text;
    } cases[] = {
        {"RPM", "", "RPM"},
        {"", "bar", "bar"},
        {"MAP", "bar", "MAP bar"},                    // six letters stay on one line
        {"Lambda", "V", "Lambda\r\n   V"},            // d = 15: three blanks before the unit
        {"Speed", "km", "Speed\r\n  km"},            // d = 9
        {"Tg", "x1000 rpm", "      Tg\r\nx1000 rpm"},  // d = -21: six blanks before the name
        {"Gas", "bar", "Gas bar"},
        {"Pres", "bar", "Pres\r\nbar"},               // d = 3: no blanks
        {"psi", "psi", "psi"},
    };
    for (const auto& c : cases) EXPECT_EQ(GaugeDialText(c.name, c.unit), c.text) << c.name << "/" << c.unit;
}

TEST(GaugeLook, OffScreenShareAndMovingBack) {
    const QRect monitor(0, 0, 1000, 800);
    EXPECT_FALSE(IsMostlyOffScreen(QRect(100, 100, 300, 300), monitor));
    EXPECT_FALSE(IsMostlyOffScreen(QRect(-180, 100, 300, 300), monitor));  // 120 of 300 visible: 12/30
    EXPECT_TRUE(IsMostlyOffScreen(QRect(-200, 100, 300, 300), monitor));   // two thirds off
    EXPECT_TRUE(IsMostlyOffScreen(QRect(100, 700, 300, 300), monitor));
    EXPECT_TRUE(IsMostlyOffScreen(QRect(2000, 100, 300, 300), monitor));   // nothing visible
    EXPECT_EQ(MoveOntoMonitor(QRect(-200, 600, 300, 300), monitor), QRect(0, 500, 300, 300));
    EXPECT_EQ(MoveOntoMonitor(QRect(900, -10, 300, 300), monitor), QRect(700, 0, 300, 300));
    // A monitor narrower than the window leaves that dimension alone.
    EXPECT_EQ(MoveOntoMonitor(QRect(-50, 10, 300, 300), QRect(0, 0, 200, 800)), QRect(-50, 10, 300, 300));
}

TEST(GaugeLook, ANewGaugeTakesAPlaceBesideTheOpenOnesNotOnTopOfOne) {
    const QRect monitor(0, 0, 1000, 800);
    const QRect centre(400, 300, 200, 200);
    struct Case {
        std::vector<QRect> open;
        QRect placed;
    };
    const Case cases[] = {
        {{}, centre},                                     // nothing open: where it was put
        {{QRect(0, 0, 200, 200)}, centre},                // nothing covered: where it was put
        {{centre}, QRect(600, 300, 200, 200)},            // on top of one: right of it
        {{centre, QRect(600, 300, 200, 200)}, QRect(400, 500, 200, 200)},  // right taken: below the first
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PlaceClearOf(centre, cases[i].open, monitor), cases[i].placed) << i;
    // At the monitor's lower-right corner only the left is free.
    const QRect corner(800, 600, 200, 200);
    EXPECT_EQ(PlaceClearOf(corner, {corner}, monitor), QRect(600, 600, 200, 200));
    // A monitor full of gauges: a step down and right per open window, never exactly on top.
    std::vector<QRect> full;
    for (int x = 0; x < 1000; x += 200)
        for (int y = 0; y < 800; y += 200) full.push_back(QRect(x, y, 200, 200));
    const QRect cascaded = PlaceClearOf(centre, full, monitor);
    EXPECT_NE(cascaded.topLeft(), centre.topLeft());
    EXPECT_TRUE(monitor.contains(cascaded));
}

TParametrBiezacy Reading(double value, std::int32_t unit) {
    TParametrBiezacy p;
    p.value = value;
    p.unit = unit;
    return p;
}

TEST(GaugeWindow, DialFollowsTheUnitSystem) {
    auto rpm = TForm1::Create(1);
    RefreshGaugeDial(*rpm, Reading(2450, 1), "RPM", "rpm");
    EXPECT_EQ(rpm->DialText(), "     RPM\r\nx1000 rpm");
    EXPECT_DOUBLE_EQ(rpm->GetValue(), 2.45);

    auto pressure = TForm1::Create(4);
    RefreshGaugeDial(*pressure, Reading(1, kUnitPsi), "MAP", "psi");
    EXPECT_EQ(pressure->Look().maximum, 80);
    EXPECT_EQ(pressure->Look().divisions, 8);
    EXPECT_EQ(pressure->DialText(), "MAP psi");  // the scale alone does not tell psi from bar
    RefreshGaugeDial(*pressure, Reading(1, kUnitBar), "MAP", "bar");
    EXPECT_EQ(pressure->Look().maximum, 5);
    EXPECT_EQ(pressure->DialText(), "MAP bar");

    auto temperature = TForm1::Create(6);
    RefreshGaugeDial(*temperature, Reading(20, kUnitFahrenheit), "Tr", "F");
    EXPECT_EQ(temperature->Look().minimum, -40);
    EXPECT_EQ(temperature->Look().maximum, 180);
    EXPECT_EQ(temperature->Look().thresholdCentre, -5);
    EXPECT_EQ(temperature->DialText(), "Tr F");
    EXPECT_DOUBLE_EQ(GaugeValue(6, Reading(20, kUnitFahrenheit)), 68);

    auto plain = TForm1::Create(30);
    RefreshGaugeDial(*plain, Reading(7.5, 3), "Aux", "V");
    EXPECT_EQ(plain->width(), 300);
    EXPECT_DOUBLE_EQ(plain->GetValue(), 7.5);
}

// The texts a gauge paints, and whether its needle shows.
bool GaugeDraws(TForm1& gauge, const QString& text) {
    for (const gui_test::DrawnText& t : gui_test::DrawnTexts(gauge))
        if (t.text == text) return true;
    return false;
}
int GaugeNeedlePixels(TForm1& gauge) {
    const QImage picture = gauge.grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == QColor(Qt::darkRed);
    return count;
}

// A gauge that is not live keeps neither its needle nor its value in big digits; live again, both return.
TEST(GaugeWindow, NotLiveItShowsNoValue) {
    auto rpm = TForm1::Create(1);
    RefreshGaugeDial(*rpm, Reading(2450, 1), "RPM", "rpm");
    const QString value = QStringLiteral("2.450");
    ASSERT_TRUE(GaugeDraws(*rpm, value));
    ASSERT_GT(GaugeNeedlePixels(*rpm), 0);
    rpm->SetLive(false);
    EXPECT_FALSE(GaugeDraws(*rpm, value));
    EXPECT_EQ(GaugeNeedlePixels(*rpm), 0);
    rpm->SetLive(true);
    EXPECT_TRUE(GaugeDraws(*rpm, value));
    EXPECT_GT(GaugeNeedlePixels(*rpm), 0);
}

// Every frame brings a new value: the gauge paints its needle and digits again over the dial it kept (the
// scale's numbers and the caption); a new range, size, caption or face paints the dial again, and the picture
// shows it.
TEST(GaugeWindow, ANewValuePaintsOnlyWhatItChangesOverTheKeptDial) {
    auto rpm = TForm1::Create(1);
    RefreshGaugeDial(*rpm, Reading(2450, 1), "RPM", "rpm");
    const QImage first = gui_test::Render(rpm.get());
    const auto drawn = [&] {
        std::vector<QString> texts;
        for (const gui_test::DrawnText& text : gui_test::DrawnTexts(*rpm)) texts.push_back(text.text);
        return texts;
    };
    rpm->SetValue(3.1);
    EXPECT_EQ(drawn(), std::vector<QString>{QStringLiteral("3.100")});
    const struct {
        const char* change;
        std::function<void(TForm1&)> make;
    } changes[] = {
        {"range", [](TForm1& g) { g.SetRange(0, 4000, 4, 2); }},
        {"threshold", [](TForm1& g) { g.SetThreshold(3000, 500); }},
        {"size", [](TForm1& g) { g.resize(g.width() + 40, g.height() + 40); }},
        {"caption", [](TForm1& g) { g.SetText("Rev"); }},
        {"not live", [](TForm1& g) { g.SetLive(false); }},
    };
    QImage before = gui_test::Render(rpm.get());
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make(*rpm);
        const QImage after = gui_test::Render(rpm.get());
        EXPECT_NE(after, before);
        before = after;
    }
    EXPECT_NE(before, first);
}

// A shown gauge window with the regions Qt repaints it in.
struct ShownGauge : QObject {
    std::unique_ptr<TForm1> gauge;
    std::vector<QRegion> painted;

    ShownGauge(int id, const std::string& name, const std::string& unit, int side) : gauge(TForm1::Create(id)) {
        RefreshGaugeDial(*gauge, Reading(0, kUnitBar), name, unit);
        if (side > 0) gauge->resize(side, side);
        gauge->show();
        PaintPending();
        gauge->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
    // Paints what the window asked to repaint, as the event loop would.
    void PaintPending() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The window's picture as last painted on the screen.
    QImage OnScreen() const {
        return gauge->screen()->grabWindow(gauge->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region) area += r.width() * r.height();
    return area;
}

// A step of a gauge's live values: a new value, or the link ending or coming back.
struct GaugeStep {
    double value;
    enum { Value, NotLive, Live } what = Value;
};

// Frame by frame a gauge repaints only where its needle was and is and where its digits stand, and the
// picture that leaves on the screen is the one a freshly drawn window of that value shows, pixel for pixel:
// with the needle crossing the caption at either end of the scale, jumping across the dial, off the scale,
// and with the value dropped and taken again when the link ends and comes back.
TEST(GaugeWindow, ANewValueRepaintsOnlyItsPlacesAndLeavesAFreshPicture) {
    const double kOff = 0;
    const struct {
        int id;
        const char* name;
        const char* unit;
        int side;  // 0: the look's own
        std::vector<GaugeStep> steps;
    } cases[] = {
        {1, "RPM", "rpm", 0, {{0.8}, {9.9}, {0}, {0.05}, {12}, {5}, {kOff, GaugeStep::NotLive}, {7}, {kOff, GaugeStep::Live}, {7.25}}},
        {4, "PS", "bar", 0, {{1.35}, {0}, {4.99}, {-1}, {2.5}, {2.51}}},
        {6, "Tr", "C", 157, {{-40}, {80}, {19.5}, {-39}, {79}}},
        {30, "Lambda", "V", 130, {{0.5}, {100}, {50.5}, {-10}, {99.95}, {1}}},
        {2, "", "km", 263, {{3}, {97}, {0}, {100}}},
    };
    for (const auto& c : cases) {
        ShownGauge shown(c.id, c.name, c.unit, c.side);
        TForm1& gauge = *shown.gauge;
        const int windowArea = gauge.width() * gauge.height();
        bool live = true;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const GaugeStep& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << "gauge " << c.id << ", step " << i);
            shown.painted.clear();
            if (step.what == GaugeStep::Value) gauge.SetValue(step.value);
            else gauge.SetLive(live = step.what == GaugeStep::Live);
            shown.PaintPending();
            if (step.what == GaugeStep::Value && live) {
                ASSERT_EQ(shown.painted.size(), 1u);
                EXPECT_LT(Area(shown.painted[0]), windowArea / 2);
            }
            const auto fresh = TForm1::Create(c.id);
            RefreshGaugeDial(*fresh, Reading(0, kUnitBar), c.name, c.unit);
            fresh->resize(gauge.size());
            fresh->SetValue(gauge.GetValue());
            fresh->SetLive(live);
            ASSERT_EQ(shown.OnScreen(), gui_test::Render(fresh.get()));
        }
    }
}

// A live gauge draws its digits from their font's glyph table on every paint that shows them, at every size,
// sign and value off the scale (GaugeDigits holds that drawing to drawText's pixels).
TEST(GaugeWindow, ItsDigitsAreDrawnFromTheGlyphTable) {
    const struct {
        int id;
        int side;  // 0: the look's own
        std::vector<double> values;
    } cases[] = {
        {1, 0, {0.8, 9.9, 12, 2.45}},
        {4, 0, {1.35, -1, 4.99}},
        {6, 157, {-40, 19.5, -39.95, 200}},
        {30, 130, {0.5, 99.95, -10}},
        {2, 263, {3, 97.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ShownGauge shown(c.id, "Aux", "V", c.side);
        for (double value : c.values) {
            SCOPED_TRACE(value);
            const int before = shown.gauge->DigitsFromGlyphs();
            shown.gauge->SetValue(value);
            shown.PaintPending();
            ASSERT_EQ(shown.painted.size(), 1u);
            EXPECT_EQ(shown.gauge->DigitsFromGlyphs(), before + 1);
            shown.painted.clear();
        }
    }
}

// A value that reads and points as the one shown, a value while the gauge is not live, and the same
// name, unit, range and threshold given again (every refresh gives them) ask for no repaint at all.
TEST(GaugeWindow, WhatLooksAsBeforeAsksForNoRepaint) {
    const struct {
        const char* change;
        int id;
        std::function<void(TForm1&)> before, after;
    } cases[] = {
        {"off the top, same digits", 30, [](TForm1& g) { g.SetValue(150.01); }, [](TForm1& g) { g.SetValue(150.04); }},
        {"off the bottom, same digits", 30, [](TForm1& g) { g.SetValue(-5.01); }, [](TForm1& g) { g.SetValue(-5.04); }},
        {"not live", 1, [](TForm1& g) { g.SetLive(false); }, [](TForm1& g) { g.SetValue(4.2); }},
        {"the same reading refreshed", 1, [](TForm1& g) { RefreshGaugeDial(g, Reading(2450, 1), "RPM", "rpm"); },
         [](TForm1& g) { RefreshGaugeDial(g, Reading(2450, 1), "RPM", "rpm"); }},
        {"the same temperature dial refreshed", 6,
         [](TForm1& g) { RefreshGaugeDial(g, Reading(20, kUnitFahrenheit), "Tr", "F"); },
         [](TForm1& g) { RefreshGaugeDial(g, Reading(20, kUnitFahrenheit), "Tr", "F"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ShownGauge shown(c.id, "Aux", "V", 0);
        c.before(*shown.gauge);
        shown.PaintPending();
        shown.painted.clear();
        c.after(*shown.gauge);
        shown.PaintPending();
        EXPECT_TRUE(shown.painted.empty());
    }
    // Digits that read the same with the needle moved repaint the needle's places only, not the digits'.
    ShownGauge rpm(1, "RPM", "rpm", 0);
    rpm.gauge->SetValue(2.4501);
    rpm.PaintPending();
    rpm.painted.clear();
    rpm.gauge->SetValue(2.4502);
    rpm.PaintPending();
    ASSERT_EQ(rpm.painted.size(), 1u);
    EXPECT_LT(Area(rpm.painted[0]), rpm.gauge->width() * rpm.gauge->height() / 8);
}

struct FloatingGauge : ::testing::Test {
    std::unique_ptr<TForm1> gauge = TForm1::Create(2);
    int closed = 0;
    QRect monitor = QGuiApplication::primaryScreen()->geometry();

    FloatingGauge() {
        gauge->OnClosed = [this](TForm1*) { ++closed; };
        gauge->move(monitor.left() + 50, monitor.top() + 50);
        gauge->show();
    }
    // Drags the face by (dx, dy) and lets go; with Ctrl the window is sized instead.
    void Drag(int dx, int dy, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        gui_test::MousePress(gauge.get(), {10, 10}, Qt::LeftButton, Qt::LeftButton, mods);
        gui_test::MouseMove(gauge.get(), {10 + dx, 10 + dy}, Qt::LeftButton, mods);
        gui_test::MouseRelease(gauge.get(), {10 + dx, 10 + dy}, Qt::LeftButton, Qt::NoButton, mods);
    }
};

TEST_F(FloatingGauge, DraggedItMovesAndRemembersItsPlace) {
    const QPoint start = gauge->pos();
    Drag(40, 30);
    EXPECT_EQ(gauge->pos(), start + QPoint(40, 30));
    EXPECT_EQ(gauge->RememberedRect(), gauge->geometry());
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(gauge->windowOpacity(), 1.0);

    gauge->hide();
    gauge->move(monitor.topLeft());
    gauge->show();  // back where it was left
    EXPECT_EQ(gauge->pos(), start + QPoint(40, 30));
    EXPECT_EQ(closed, 0);
}

TEST_F(FloatingGauge, CtrlDragSizesItSquareFromTheLowerRightCorner) {
    const QRect start = gauge->geometry();
    struct Case {
        int dx, dy;
        int side;
    };
    const Case cases[] = {
        {40, 30, start.height() + 30},  // the height decides, the width follows
        {-10, -400, 100},               // never below the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        gauge->setGeometry(start);
        Drag(c.dx, c.dy, Qt::ControlModifier);
        EXPECT_EQ(gauge->pos(), start.topLeft());
        EXPECT_EQ(gauge->size(), QSize(c.side, c.side));
        EXPECT_EQ(gauge->RememberedRect(), gauge->geometry());
        EXPECT_EQ(gauge->windowOpacity(), 1.0);
    }
    EXPECT_EQ(closed, 0);
}

TEST_F(FloatingGauge, DroppedMostlyOffScreenItCloses) {
    Drag(-50 - gauge->width() * 2 / 3 - 10, 0);
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(FloatingGauge, DoubleClickThenReleaseCloses) {
    gui_test::MousePress(gauge.get(), {20, 20}, Qt::LeftButton, Qt::LeftButton);
    gui_test::MouseRelease(gauge.get(), {20, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(gauge->isVisible());
    gui_test::MouseDoubleClick(gauge.get(), {20, 20});
    gui_test::MouseRelease(gauge.get(), {20, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_EQ(closed, 1);

    gauge->show();
    gauge->CloseQuietly();  // the exit paths close without the handler
    EXPECT_EQ(closed, 1);
}

TEST(GaugeWindow, PictureOfAPressureDial) {
    auto gauge = TForm1::Create(4);
    TParametrBiezacy p = Reading(1.35, kUnitBar);
    RefreshGaugeDial(*gauge, p, "PS", "bar");
    gauge->SetValue(GaugeValue(4, p));
    EXPECT_MATCHES_REFERENCE(gui_test::Render(gauge.get()), "gauge_pressure");
    RefreshGaugeDial(*gauge, p, "", "bar");  // the name left out
    gauge->SetValue(GaugeValue(4, p));
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(gauge.get()), "gauge_pressure");
}

}  // namespace
