// The window at its default size (1024 x 700), not connected, with the
// pages an installer reads first: the settings page (captions whole beside
// their editors, rows as tall as their editors) and the readings page (the
// injection times and readings sharing the column's height, in a font that
// fills their rows), compared with reference pictures.
#include <gtest/gtest.h>

#include <QApplication>

#include "TextFit.h"
#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/TemporaryHome.h"
#include "shell/PageRegistry.h"

namespace {

using gui_test::kDefaultWindow;
constexpr int kLayoutRounds = 8;

struct ReadablePages : gui_test::TemporaryHome {
    ReadablePages() : TemporaryHome("readable-pages") {}
    // The page as shown, every text on it whole and readable.
    static QImage Page(TFrmGui& window, TPageId page) {
        window.ShowTab(PageIndex(page), true);
        for (int round = 0; round < kLayoutRounds; ++round) QApplication::processEvents();
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            ADD_FAILURE() << "page " << PageIndex(page) << ": " << cut.where.toStdString() << " \"" << cut.text.toStdString()
                          << "\" " << cut.why.toStdString();
        return gui_test::Render(&window);
    }
};

TEST_F(ReadablePages, SettingsAndReadingsAtTheDefaultSize) {
    auto window = Start();
    window->PotwierdzZamkniecie = false;
    window->resize(kDefaultWindow);
    EXPECT_MATCHES_REFERENCE(Page(*window, TPageId::Settings), "settings-1024");
    // The readings stand in the side panel beside a page of the tab view.
    window->RestoreTabSheets();
    Page(*window, TPageId::Settings);
    auto* side = gui_test::Find<QWidget>(*window, "pnlBoczny");
    ASSERT_TRUE(side->isVisible());
    EXPECT_MATCHES_REFERENCE(gui_test::Render(side), "readings-1024");
    // A reading left out must show.
    auto* box = gui_test::Find<QWidget>(*window, "sboxParametryBiezace");
    for (auto* reading : box->findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
        if (reading->isVisible()) {
            reading->hide();
            break;
        }
    Page(*window, TPageId::Settings);
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(side), "readings-1024");
    // So must a setting's caption.
    Page(*window, TPageId::Settings);
    for (auto* control :
         gui_test::Find<QWidget>(*window, "pnlTrybZaawansowany")->findChildren<Vcl::Ixenctrls::TKontrolkaNastaw*>())
        if (control->isVisible()) {
            control->SetCaption(QString());
            break;
        }
    QApplication::processEvents();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window.get()), "settings-1024");
}

}  // namespace
