// The main window as the installer first sees it (not connected, the
// settings page on top) in Polish, Russian and Greek, compared with reference
// pictures: Latin letters with Polish marks, Cyrillic and Greek drawn by the
// fonts the set-up installs, none as an empty box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "gui_common/FindWidget.h"
#include "gui_common/ReferenceImage.h"
#include "gui_common/TemporaryHome.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

struct LanguagePictures : gui_test::TemporaryHome {
    LanguagePictures() : TemporaryHome("language-pictures") {}
    static void Choose(TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) item->trigger();
        QApplication::processEvents();
    }
};

TEST_F(LanguagePictures, TheWindowInPolishRussianAndGreek) {
    auto window = Start();
    window->PotwierdzZamkniecie = false;
    window->resize(1024, 700);
    window->RestoreTabSheets();  // the tab view: the status panels and readings beside the page
    window->ShowTab(PageIndex(TPageId::Settings), true);
    const struct {
        int language;
        const char* picture;
    } pictures[] = {{ljPolish, "window-polish"}, {ljRussian, "window-russian"}, {ljGreek, "window-greek"}};
    for (const auto& shown : pictures) {
        Choose(*window, shown.language);
        EXPECT_MATCHES_REFERENCE(gui_test::Render(window.get()), shown.picture);
    }
    // A text left out must show: the connection state without its words.
    auto* state = gui_test::Find<QLabel>(*window, "pnlStanPolaczenia");
    state->setText(QString());
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(window.get()), "window-greek");
}

}  // namespace
