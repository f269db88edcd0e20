// The spinner as it is drawn: edit text through the picture, the button on
// its side, the edit-only style; and sizes too small for its parts.
#include <gtest/gtest.h>

#include "SpinnerFixture.h"
#include "gui_common/ReferenceImage.h"

namespace controls_test {
namespace {

TEST_F(SpinnerTest, RendersLikeItsReferencePictures) {
    struct Case {
        const char* name;
        TSpinnerStyle style;
        TUDAlignButton side;
        TAlignment alignment;
        bool enabled;
    };
    const Case cases[] = {
        {"spinner", ssAll, udRight, taRightJustify, true},
        {"spinner_button_left", ssAll, udLeft, taLeftJustify, true},
        {"spinner_edit_only_disabled", ssEdit, udRight, taRightJustify, false},
    };
    spinner.SetMax(1000);
    spinner.SetValueMultiplier(0.1L);
    spinner.SetFormat("0.0' bar'");
    spinner.SetPosition(125);
    for (const Case& c : cases) {
        spinner.SetStyle(c.style);
        spinner.SetAlignButton(c.side);
        spinner.SetAlignment(c.alignment);
        spinner.setEnabled(c.enabled);
        edit()->setCursorPosition(0);
        edit()->deselect();
        EXPECT_MATCHES_REFERENCE(gui_test::Render(&spinner), c.name);
        spinner.SetFormat("0.0");  // the unit left out
        EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&spinner), c.name);
        spinner.SetFormat("0.0' bar'");
    }
}

TEST_F(SpinnerTest, TooSmallForItsPartsLaysOutWithinItself) {
    const QSize sizes[] = {{5, 22}, {0, 22}, {90, 0}, {0, 0}, {90, 3}};
    for (QSize size : sizes) {
        spinner.resize(size);
        EXPECT_LE(button()->width(), spinner.width()) << size.width() << "x" << size.height();
        EXPECT_GE(edit()->width(), 0);
        EXPECT_LE(edit()->width() + button()->width(), std::max(size.width(), 0));
        gui_test::Render(&spinner);  // draws nothing it has no room for, and does not fail
        EXPECT_EQ(spinner.size(), size);
    }
}

}  // namespace
}  // namespace controls_test
