#pragma once
// Renderings compared with small reference pictures kept beside the tests
// (<test folder>/reference/<name>.png). The widget tests draw with one
// installed font and a fixed style, so a rendering is the same from run to
// run: every pixel must match, within a few steps of a colour channel for
// the rounding of the painter's blending. A missing line, label or mark
// therefore fails. On a mismatch the actual picture and a difference
// picture are written to the build's actual-images/ folder; with the
// environment variable HALVANE_UPDATE_REFERENCES=1 the actual picture
// replaces the reference instead (look at it before committing).
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "harness/ProgramFolder.h"

class QWidget;

namespace gui_test {

struct ImageTolerance {
    int channel = 4;  // a pixel differs when a colour channel differs by more
    long pixels = 0;  // differing pixels that still match
};

struct ReferenceFolders {
    std::string reference;
    std::string actual;
};

// The widget as it paints itself, at its current size.
QImage Render(QWidget* widget);

testing::AssertionResult MatchesReference(const QImage& actual, const std::string& name,
                                          const ReferenceFolders& folders, ImageTolerance tolerance = {});

// The other side of a picture test: success when the image does NOT match
// the reference (a drawing with one element left out must not pass). Writes
// nothing, and never replaces a reference.
testing::AssertionResult DiffersFromReference(const QImage& actual, const std::string& name,
                                              const ReferenceFolders& folders, ImageTolerance tolerance = {});

#if defined(HALVANE_REFERENCE_DIR_FROM_PROGRAM) && defined(HALVANE_ACTUAL_DIR_FROM_PROGRAM)
inline ReferenceFolders TestReferenceFolders() {
    return {test_paths::FromProgramFolder(HALVANE_REFERENCE_DIR_FROM_PROGRAM),
            test_paths::FromProgramFolder(HALVANE_ACTUAL_DIR_FROM_PROGRAM)};
}
#endif

}  // namespace gui_test

// Compares an image with the test folder's reference picture of that name.
#define EXPECT_MATCHES_REFERENCE(image, name) \
    EXPECT_TRUE(::gui_test::MatchesReference((image), (name), ::gui_test::TestReferenceFolders()))
// ... and that one element left out of it is seen.
#define EXPECT_DIFFERS_FROM_REFERENCE(image, name) \
    EXPECT_TRUE(::gui_test::DiffersFromReference((image), (name), ::gui_test::TestReferenceFolders()))
