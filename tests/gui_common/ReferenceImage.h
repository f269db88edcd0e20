#pragma once
// Renderings compared with small reference pictures kept beside the tests
// (<test folder>/reference/<name>.png). Fonts may be rasterised a little
// differently from machine to machine, so a few pixels may differ; a drawing
// fault changes more. On a mismatch the actual picture and a difference
// picture are written to the build's actual-images/ folder; with the
// environment variable HALVANE_UPDATE_REFERENCES=1 the actual picture
// replaces the reference instead (review it before committing).
#include <gtest/gtest.h>

#include <QImage>
#include <string>

class QWidget;

namespace gui_test {

struct ImageTolerance {
    int channel = 48;           // a pixel differs when a colour channel differs by more
    double pixelShare = 0.01;   // share of differing pixels that still matches
};

struct ReferenceFolders {
    std::string reference;
    std::string actual;
};

// The widget as it paints itself, at its current size.
QImage Render(QWidget* widget);

testing::AssertionResult MatchesReference(const QImage& actual, const std::string& name,
                                          const ReferenceFolders& folders, ImageTolerance tolerance = {});

#if defined(HALVANE_REFERENCE_DIR) && defined(HALVANE_ACTUAL_DIR)
inline ReferenceFolders TestReferenceFolders() { return {HALVANE_REFERENCE_DIR, HALVANE_ACTUAL_DIR}; }
#endif

}  // namespace gui_test

// Compares an image with the test folder's reference picture of that name.
#define EXPECT_MATCHES_REFERENCE(image, name) \
    EXPECT_TRUE(::gui_test::MatchesReference((image), (name), ::gui_test::TestReferenceFolders()))
