// Tag, the window-update freeze and colour conversion.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "ui/ComponentTag.h"
#include "ui/VclColor.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

// An untagged widget and a null object both read 0. Every tag in the list, set on a widget and on
// an action alike, reads back unchanged, negative values and 0x7FFFFFFF included.
TEST(ComponentTag, WidgetsAndActionsKeepTheirTag) {
    QWidget widget;
    QAction action(nullptr);
    EXPECT_EQ(ui::Tag(&widget), 0);
    EXPECT_EQ(ui::Tag(nullptr), 0);
    // Negative Tags carry a key width, section and key: -(W x 100000000 + S x 100000 + K).
    for (std::intptr_t tag : {std::intptr_t{-500903600}, std::intptr_t{-1}, std::intptr_t{17},
                              std::intptr_t{0x7FFFFFFF}}) {
        // By the formula above, -500903600 is -(5 x 100000000 + 9 x 100000 + 3600): width 5,
        // section 9, key 3600.
        ui::SetTag(&widget, tag);
        ui::SetTag(&action, tag);
        EXPECT_EQ(ui::Tag(&widget), tag);
        EXPECT_EQ(ui::Tag(&action), tag);
    }
}

// Only one window is frozen at a time. A guard refused for another window, or for the frozen one,
// reports holds() false and leaves that window's updates alone. Only the guard that holds turns
// updates back on when it leaves its scope.
TEST(WindowUpdateFreeze, OneWindowAtATimeAndReleasedByTheGuard) {
    QWidget a, b;
    {
        ui::WindowUpdateFreeze first(&a);
        EXPECT_TRUE(first.holds());
        EXPECT_FALSE(a.updatesEnabled());
        EXPECT_EQ(ui::WindowUpdateFreeze::Frozen(), &a);
        {
            ui::WindowUpdateFreeze second(&b);  // refused: a is frozen
            EXPECT_FALSE(second.holds());
            EXPECT_TRUE(b.updatesEnabled());
            ui::WindowUpdateFreeze again(&a);   // refused as well, and must not thaw a on exit
            EXPECT_FALSE(again.holds());
        }
        // The refused guard for a has gone out of scope, yet a stays frozen.
        EXPECT_FALSE(a.updatesEnabled());
    }
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_EQ(ui::WindowUpdateFreeze::Frozen(), nullptr);
    ui::WindowUpdateFreeze none(nullptr);
    EXPECT_FALSE(none.holds());
}

TEST(WindowUpdateFreeze, AWindowDestroyedWhileFrozenReleasesTheLock) {
    auto w = std::make_unique<QWidget>();
    {
        ui::WindowUpdateFreeze guard(w.get());
        w.reset();
        EXPECT_EQ(ui::WindowUpdateFreeze::Frozen(), nullptr);
    }
    // This freeze succeeding shows that destroying the frozen window let the lock go, and that the
    // old guard leaving its scope afterwards left it free.
    QWidget next;
    ui::WindowUpdateFreeze guard(&next);
    EXPECT_TRUE(guard.holds());
}

TEST(VclColor, ValuesHoldRedInTheLowByte) {
    struct Case {
        ui::TColor value;
        QColor colour;
    };
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},        {0xFF0000, QColor(0, 0, 255)},
        {0x9F9DF4, QColor(0xF4, 0x9D, 0x9F)}, {ui::clNavy, QColor(0, 0, 128)},
        {ui::clPurple, QColor(128, 0, 128)},  {ui::Rgb(255, 160, 0), QColor(255, 160, 0)},
        {0x05123456, QColor(0x56, 0x34, 0x12)},  // a palette-index high byte is not a system colour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ToQColor(c.value), c.colour) << std::hex << c.value;
        // FromQColor yields only the low 24 bits, hence the mask: 0x05123456 comes back as
        // 0x123456, and red F4, green 9D, blue 9F comes back as 0x9F9DF4.
        EXPECT_EQ(ui::FromQColor(c.colour), c.value & 0xFFFFFF) << std::hex << c.value;
    }
}

TEST(VclColor, SystemColoursFollowThePalette) {
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::WindowText, QColor(7, 8, 9));
    p.setColor(QPalette::Highlight, QColor(10, 11, 12));
    QApplication::setPalette(p);
    EXPECT_EQ(ui::ToQColor(ui::clBtnFace), QColor(1, 2, 3));
    EXPECT_EQ(ui::ToQColor(ui::clWindow), QColor(4, 5, 6));
    EXPECT_EQ(ui::ToQColor(ui::clWindowText), QColor(7, 8, 9));
    EXPECT_EQ(ui::ToQColor(ui::clHighlight), QColor(10, 11, 12));
    // ColorToRGB resolves a system colour through the same palette; Rgb(1, 2, 3) is 0x030201, with
    // red in the low byte.
    EXPECT_EQ(ui::ColorToRGB(ui::clBtnFace), ui::Rgb(1, 2, 3));
    // The saved palette is put back so the changed colours do not reach later tests.
    QApplication::setPalette(saved);
}

}  // namespace
