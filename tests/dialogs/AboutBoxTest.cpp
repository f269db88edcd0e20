// The About box on its own, offscreen: what Fill shows (a driver version only
// when one was read), the addresses opened with the desktop, Esc, and its picture.
#include <QLabel>
#include <gtest/gtest.h>

#include "dialogs/FrmAbout.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "ui/DesktopOpen.h"

namespace {

TAboutTexts Texts() {
    TAboutTexts t;
    t.Program = "HALVANE System ver. 1.0.0.0 [RC 2]";
    t.Producer = "Halvane";
    t.Version = "1.0.0.0";
    t.BuildDate = "Dec 13 2026";
    t.BuildTime = "10:20:30";
    t.Language = "English";
    t.LanguageVersion = "0.4";
    t.Website = "https://www.halvane.com";
    t.SupportWebsite = "https://www.halvane.com/support";
    t.SupportMail = "support@halvane.com";
    t.DriverRecommended = "2.08.14";
    t.Copyright = "Copyright Halvane";
    return t;
}

// Each test gets a fresh About box and a desktop hook that records every requested target and
// reports success, so clicks open nothing; the destructor puts the earlier hook back.
struct AboutBox : ::testing::Test {
    TFrmAbout about{nullptr};
    std::vector<std::string> opened;
    // The lambda writes into opened, which is declared above and so already built when any request
    // arrives.
    ui::DesktopHook previous = ui::SetDesktopHook([this](const ui::DesktopRequest& r) {
        opened.push_back(r.target);
        return true;
    });
    // Putting the earlier hook back keeps the recording lambda, which points into this fixture,
    // from outliving it.
    ~AboutBox() override { ui::SetDesktopHook(previous); }
};

TEST_F(AboutBox, TheInstalledDriverKeepsItsTextUntilAVersionIsRead) {
    EXPECT_TRUE(about.HasLogo());
    about.Fill(Texts());
    // Before any driver version is read, the installed-driver label shows 0.00.00.
    EXPECT_EQ(about.lblSterownikiAktualne->text(), "0.00.00");
    EXPECT_EQ(about.lblSterownikiZalecane->text(), "2.08.14");
    TAboutTexts withDriver = Texts();
    withDriver.DriverInUse = "6.01.00";
    about.Fill(withDriver);
    EXPECT_EQ(about.lblSterownikiAktualne->text(), "6.01.00");
    about.Fill(Texts());  // a later showing without a version keeps the earlier one
    EXPECT_EQ(about.lblSterownikiAktualne->text(), "6.01.00");
    EXPECT_TRUE(about.Label22->isHidden());
}

TEST_F(AboutBox, TheAddressesOpenWithTheDesktopAndEscCloses) {
    about.Fill(Texts());
    about.show();
    // Each click lands at (2, 2), inside the label's top-left corner.
    gui_test::Click(about.lblwww, {2, 2});
    gui_test::Click(about.Label25, {2, 2});
    gui_test::Click(about.lblMail, {2, 2});
    gui_test::Click(about.lblNazwaProducenta, {2, 2});
    // The mail address opens as a mailto: target, and the producer name opens nothing, so three
    // targets are expected in click order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.halvane.com", "https://www.halvane.com/support",
                                                "mailto:support@halvane.com"}));
    gui_test::KeyPress(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, Picture) {
    about.Fill(Texts());
    about.show();
    // Clearing one label must then fail the comparison, which shows a single missing value is
    // enough to break the match.
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&about), "about_box");
    about.lblWersjaJezyka->clear();  // one value less
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&about), "about_box");
}

}  // namespace
