// The reference-picture comparison of the widget tests: font-sized noise
// passes, a drawing fault fails and leaves the actual picture behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "gui_common/ReferenceImage.h"

namespace {

QImage Picture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(5, 5, 20, 10, QColor(0, 0, 128));
    return image;
}

class ReferenceImageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folders = {(dir.path() + "/reference").toStdString(), (dir.path() + "/actual").toStdString()};
        QDir().mkpath(dir.path() + "/reference");
        ASSERT_TRUE(Picture().save(dir.path() + "/reference/pic.png"));
    }
    QTemporaryDir dir;
    gui_test::ReferenceFolders folders;
};

TEST_F(ReferenceImageTest, ToleratesFontNoiseButNotADrawingFault) {
    struct Case {
        const char* what;
        int changedPixels;
        int shift;  // colour change of each changed pixel
        bool matches;
    };
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"antialiasing shade on many pixels", 600, 30, true},
        {"a few pixels of another glyph", 10, 255, true},
        {"a missing bar", 200, 255, false},
    };
    for (const Case& c : cases) {
        QImage image = Picture();
        for (int i = 0; i < c.changedPixels; ++i) {
            const int x = i % 40, y = i / 40;
            const QColor old = image.pixelColor(x, y);
            image.setPixelColor(x, y, QColor(std::abs(old.red() - c.shift), old.green(), old.blue()));
        }
        EXPECT_EQ(static_cast<bool>(gui_test::MatchesReference(image, "pic", folders)), c.matches) << c.what;
        EXPECT_EQ(QFile::exists(dir.path() + "/actual/pic.actual.png"), !c.matches) << c.what;
        QFile::remove(dir.path() + "/actual/pic.actual.png");
    }
}

TEST_F(ReferenceImageTest, SizeChangeOrMissingReferenceFailsAndUpdateWritesTheReference) {
    EXPECT_FALSE(gui_test::MatchesReference(Picture().scaled(41, 30), "pic", folders));
    EXPECT_FALSE(gui_test::MatchesReference(Picture(), "other", folders));
    EXPECT_TRUE(QFile::exists(dir.path() + "/actual/other.actual.png"));

    setenv("HALVANE_UPDATE_REFERENCES", "1", 1);
    EXPECT_TRUE(gui_test::MatchesReference(Picture(), "other", folders));
    unsetenv("HALVANE_UPDATE_REFERENCES");
    EXPECT_TRUE(gui_test::MatchesReference(Picture(), "other", folders));
}

}  // namespace
