// The program's start window carries the program's own controls, working.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStatusBar>

#include "StartWindow.h"
#include "controls/KontrolkaCW.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "controls/MyListView.h"
#include "controls/Suwak.h"
#include "gui_common/GuiEvents.h"
#include "platform/VirtualTime.h"

namespace {

using namespace Vcl::Ixenctrls;

// The time source is installed before the window exists, and the window lives in an inner scope so
// it is destroyed before the source is reset to null.
TEST(StartWindow, ShowsTheControlsAndAnEditReachesTheStatusLine) {
    platform::VirtualTime time;
    platform::SetTimeSource(&time);
    {
        app::StartWindow window;
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("HALVANE System"));
        EXPECT_GE(window.findChildren<TKontrolkaNastaw*>().size(), 4);
        EXPECT_GE(window.findChildren<TKontrolkaPB*>().size(), 3);
        EXPECT_GE(window.findChildren<TKontrolkaCW*>().size(), 1);
        EXPECT_EQ(window.findChildren<TSuwak*>().size(), 1);
        EXPECT_EQ(window.findChildren<TMyListView*>().size(), 1);

        // The first editor found is the RPM row, created first with value 2200 and multiplier 1,
        // so one Up key moves it to 2201 and the report shows the caption with that raw value.
        TKontrolkaNastaw* rpm = window.findChildren<TKontrolkaNastaw*>().front();
        QLineEdit* edit = rpm->Spinner()->findChild<QLineEdit*>(QStringLiteral("edit"));
        gui_test::KeyPress(edit, Qt::Key_Up);
        EXPECT_EQ(rpm->Value(), 2201);
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("RPM switch-over: 2201"));
    }
    platform::SetTimeSource(nullptr);
}

}  // namespace
