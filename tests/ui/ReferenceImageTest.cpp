// The reference-picture comparison of the widget tests: the rounding of the
// painter's blending passes, any pixel of a missing or moved mark fails and
// leaves the actual picture behind.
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

TEST_F(ReferenceImageTest, ToleratesBlendRoundingButNotOnePixelOfAMark) {
    struct Case {
        const char* what;
        int changedPixels;
        int shift;  // colour change of each changed pixel
        bool matches;
    };
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"blend rounding on every pixel", 1200, 4, true},
        {"one pixel of a light bevel", 1, 10, false},
        {"one pixel of a line", 1, 255, false},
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

// The proof of a picture test: the same picture does not differ, one pixel
// of a mark does; without a reference there is nothing to prove.
TEST_F(ReferenceImageTest, DiffersFromReferenceSeesOnePixelAndWritesNothing) {
    EXPECT_FALSE(gui_test::DiffersFromReference(Picture(), "pic", folders));
    QImage image = Picture();
    image.setPixelColor(6, 6, Qt::white);
    setenv("HALVANE_UPDATE_REFERENCES", "1", 1);  // never replaces the reference
    EXPECT_TRUE(gui_test::DiffersFromReference(image, "pic", folders));
    unsetenv("HALVANE_UPDATE_REFERENCES");
    EXPECT_TRUE(gui_test::MatchesReference(Picture(), "pic", folders));
    EXPECT_FALSE(gui_test::DiffersFromReference(image, "missing", folders));
    EXPECT_FALSE(QDir(dir.path() + "/actual").exists());
}

}  // namespace
