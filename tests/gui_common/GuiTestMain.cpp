// The main of every widget test: an offscreen QApplication with a fixed look
// (Fusion style and palette, DejaVu Sans 8 pt, scale 1) and fixed screens, so
// that renderings depend on nothing of the machine but the installed DejaVu
// fonts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>

#include "gui_common/GuiHarness.h"

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}

int main(int argc, char** argv) {
    // The platform's one 800 x 800 screen, or the monitors a test program's ctest entries give the offscreen platform
    // (halvane_gui_test SCREENS).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString(kFontDir) + file) < 0)
            std::fprintf(stderr, "warning: %s%s missing (Debian package fonts-dejavu-core)\n", kFontDir, file);
    }
    QApplication::setFont(gui_test::HarnessFont());
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
