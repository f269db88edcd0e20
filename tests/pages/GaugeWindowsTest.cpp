// The gauge windows of the main window against the simulated controller: the
// gauges menu filled by the model, an item's click toggling its window
// through the model's handler, check marks following what is visible.
#include "pages/GaugeWindows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiEvents.h"
#include "pages/GaugeMenu.h"
#include "pages/GaugeWindow.h"
#include "pages/ReadingNames.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"

namespace {

using gui_test::EnglishTexts;

struct Gauges : InProcessSession, EnglishTexts {
    TReadingNames names{model, language};
    QWidget owner;
    QMenu menuWskazniki;
    TGaugeMenu menu{menuWskazniki, model, language};
    TGaugeWindows gauges{&owner, model, names};
    bool busy = false;

    Gauges() {
        gauges.Hooks.Refused = [this] { return busy || !model.IsLive(); };
        gauges.Hooks.CheckMenuItem = [this](int id, bool on) { menu.Check(id, on); };
        model.SetParameterMenuHandler(TParameterMenuHandler(this, &Gauges::OnParameterMenu));
    }
    void OnParameterMenu(std::int32_t id) { gauges.Toggle(id); }
    bool Live() {
        if (!ConnectToLive()) return false;
        Run(1500);
        model.BuildParameterMenu(menu);
        menu.AddCloseAll([this] { gauges.CloseAll(); });
        return true;
    }
    QAction* Item(int id) {
        for (QAction* a : menuWskazniki.actions())
            if (!a->isSeparator() && ui::Tag(a) == id) return a;
        return nullptr;
    }
    bool Checked(int id) { return Item(id) && Item(id)->isChecked(); }
};

TEST_F(Gauges, MenuItemsOpenHideAndShowTheSameWindowWithTheirCheckMarks) {
    ASSERT_TRUE(Live());
    ASSERT_NE(Item(1), nullptr);
    EXPECT_EQ(Item(1)->text(), "RPM");
    QAction* closeAll = menuWskazniki.actions().back();
    EXPECT_EQ(closeAll->text(), "Close all");
    EXPECT_EQ(ui::Tag(closeAll), 37);

    Item(1)->trigger();
    TForm1* rpm = gauges.At(1);
    ASSERT_NE(rpm, nullptr);
    EXPECT_TRUE(rpm->isVisible());
    EXPECT_TRUE(Checked(1));
    EXPECT_EQ(rpm->windowTitle(), "RPM");
    EXPECT_EQ(rpm->DialText(), GaugeDialText("RPM", "x1000 RPM"));

    Item(1)->trigger();
    EXPECT_FALSE(rpm->isVisible());
    EXPECT_FALSE(Checked(1));
    Item(1)->trigger();
    EXPECT_EQ(gauges.At(1), rpm);  // kept in its slot
    EXPECT_TRUE(Checked(1));

    // A second gauge opens beside the first, not on top of it.
    ASSERT_NE(Item(2), nullptr);
    Item(2)->trigger();
    ASSERT_NE(gauges.At(2), nullptr);
    EXPECT_TRUE(gauges.At(2)->isVisible());
    EXPECT_FALSE(gauges.At(2)->geometry().intersects(rpm->geometry()))
        << gauges.At(2)->x() << "," << gauges.At(2)->y() << " and " << rpm->x() << "," << rpm->y();

    // Live values reach the visible dials, in thousands for the engine speed.
    Run(1000);
    gauges.RefreshValues();
    EXPECT_DOUBLE_EQ(rpm->GetValue(), model.GetLiveParameter(1).value * 0.001);
}

TEST_F(Gauges, RefusedWhileBusyOrWithoutLiveDataAndOutsideTheSlots) {
    gauges.Toggle(2);  // no live data yet
    EXPECT_EQ(gauges.At(2), nullptr);
    ASSERT_TRUE(Live());
    busy = true;
    gauges.Toggle(2);
    EXPECT_EQ(gauges.At(2), nullptr);
    busy = false;
    for (int id : {-1, 100, 262}) gauges.Toggle(id);  // nothing written past the slots
    EXPECT_EQ(gauges.At(-1), nullptr);
    EXPECT_EQ(gauges.At(100), nullptr);
    gauges.Toggle(40);  // no template: the plain look
    ASSERT_NE(gauges.At(40), nullptr);
    EXPECT_EQ(gauges.At(40)->width(), 300);
}

TEST_F(Gauges, ClosingAWindowClearsItsMarkAndCloseAllKeepsTheWindows) {
    ASSERT_TRUE(Live());
    Item(2)->trigger();
    Item(5)->trigger();
    TForm1* load = gauges.At(2);
    ASSERT_NE(load, nullptr);
    // A double click and its release close the window.
    gui_test::MouseDoubleClick(load, {20, 20});
    gui_test::MouseRelease(load, {20, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(load->isVisible());
    EXPECT_FALSE(Checked(2));
    EXPECT_EQ(gauges.At(2), load);

    menuWskazniki.actions().back()->trigger();  // "Close all"
    EXPECT_FALSE(gauges.At(5)->isVisible());
    EXPECT_FALSE(Checked(5));
    EXPECT_NE(gauges.At(5), nullptr);

    gauges.Close(gauges.At(5), true);
    EXPECT_EQ(gauges.At(5), nullptr);
}

}  // namespace
