// The main window's language menu, offscreen: choosing a language stores it,
// re-translates the window and its run-time texts, and the next start begins
// in it. The window reads a test Polish file on top of the program's English.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui_common/FindWidget.h"
#include "gui_common/TemporaryHome.h"
#include "model/Sterownik.h"
#include "platform/OptionsFile.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/Hint.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// Polish texts for what the test looks at; every other text comes from English.
const std::vector<std::string> kPolishLines = {
    "[0]", "0 = 1", "2 = Polish (Polski)",
    "[1]", "1 = Benzyna",
    "[3]", "1 = Brak po\xC5\x82\xC4\x85" "czenia",
    "[5]", "2 = J\xC4\x99zyk",
    "[7]", "4 = st. C",
    "[8]", "00100 = Obroty",
    "[10]", "003 = Kliknij, aby zmieni\xC4\x87 tryb pracy",
};

struct MainWindowLanguage : gui_test::TemporaryHome {
    MainWindowLanguage() : TemporaryHome("window-language") {
        paths.Languages = [](int id) -> std::optional<std::vector<std::string>> {
            if (id == ljPolish) return kPolishLines;
            return CarriedLanguageFile(id);
        };
    }
    static QAction* Item(TFrmGui& window, int language) {
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (ui::Tag(item) == language) return item;
        return nullptr;
    }
    // The languages ticked when the menu opens.
    static std::vector<int> Ticked(TFrmGui& window) {
        Q_EMIT gui_test::Find<QMenu>(window, "menuJezyk")->aboutToShow();
        std::vector<int> ticked;
        for (QAction* item : gui_test::Find<QMenu>(window, "menuJezyk")->actions())
            if (item->isChecked()) ticked.push_back(int(ui::Tag(item)));
        return ticked;
    }
};

TEST_F(MainWindowLanguage, ChoosingALanguageStoresItAndReTranslatesTheWindowAndItsRunTimeTexts) {
    {
        auto window = Start();
        EXPECT_EQ(gui_test::Find<QMenu>(*window, "menuJezyk")->title(), "Language");
        EXPECT_EQ(gui_test::Find<QMenu>(*window, "menuJezyk")->actions().size(), 9);
        EXPECT_EQ(Ticked(*window), std::vector<int>{ljEnglish});
        // Each language carries its own flag.
        std::set<std::string> flags;
        for (QAction* item : gui_test::Find<QMenu>(*window, "menuJezyk")->actions()) {
            EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            const QImage flag = item->icon().pixmap(24, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            flags.insert(std::string(reinterpret_cast<const char*>(flag.constBits()), std::size_t(flag.sizeInBytes())));
        }
        EXPECT_EQ(flags.size(), 9u);
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlTrybPracy")->text(), "Petrol");
        // A gauge item as the gauges menu makes them: Tag = the live parameter.
        auto* gauge = gui_test::Find<QMenu>(*window, "menuWskazniki")->addAction("RPM");
        ui::SetTag(gauge, 1);

        ASSERT_NE(Item(*window, ljPolish), nullptr);
        Item(*window, ljPolish)->trigger();
        EXPECT_EQ(Stored().ReadInteger("0"), ljPolish);
        EXPECT_EQ(gui_test::Find<QMenu>(*window, "menuJezyk")->title(), "J\xC4\x99zyk");
        EXPECT_EQ(Ticked(*window), std::vector<int>{ljPolish});
        EXPECT_EQ(Item(*window, ljEnglish)->text(), "English");  // items keep their own captions
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlTrybPracy")->text(), "Benzyna");
        EXPECT_EQ(ui::Hint(gui_test::Find<QLabel>(*window, "pnlTrybPracy")), "Kliknij, aby zmieni\xC4\x87 tryb pracy");
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->text(),
                  "Brak po\xC5\x82\xC4\x85"
                  "czenia");  // not connected
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlStanStacyjki")->text(),
                  "Ignition off");           // English behind the Polish file
        EXPECT_EQ(gauge->text(), "Obroty");  // the parameter's name, not a menu text
        EXPECT_EQ(window->Sterownik->GetUnit(4).name, "st. C");

        Item(*window, ljEnglish)->trigger();
        EXPECT_EQ(Stored().ReadInteger("0"), ljEnglish);
        EXPECT_EQ(gui_test::Find<QMenu>(*window, "menuJezyk")->title(), "Language");
        EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlTrybPracy")->text(), "Petrol");
        Item(*window, ljPolish)->trigger();
    }
    auto again = Start();  // the next start begins in the stored language
    EXPECT_EQ(again->UstawieniaSystemowe.Jezyk, ljPolish);
    EXPECT_EQ(gui_test::Find<QMenu>(*again, "menuJezyk")->title(), "J\xC4\x99zyk");
    EXPECT_EQ(Ticked(*again), std::vector<int>{ljPolish});
}

TEST_F(MainWindowLanguage, AStoredLanguageWithoutAnItemTicksNothingAndReadsEnglish) {
    ASSERT_TRUE(Stored().WriteInteger("0", 5));
    auto window = Start();
    EXPECT_TRUE(Ticked(*window).empty());
    EXPECT_EQ(gui_test::Find<QMenu>(*window, "menuJezyk")->title(), "Language");
    EXPECT_EQ(gui_test::Find<QLabel>(*window, "pnlStanPolaczenia")->text(), "No connection");
}

}  // namespace
