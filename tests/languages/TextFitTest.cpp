// Texts that fit: the main window at its default size (1024 x 700),
// connected to the simulated controller, in each of its nine languages; every
// page, menu and setting dialog, the switch settings, the working-time lock,
// the report window and the program settings dialog are opened, and no
// caption, button, tab, menu bar item or setting caption may show its text cut
// short or spilling over its control, nor a caption left in another language
// or empty.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QTextDocument>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <initializer_list>
#include <QVBoxLayout>
#include <set>
#include <utility>
#include <vector>

#include "LanguageSession.h"
#include "gui_common/DrawnTexts.h"
#include "ShownTexts.h"
#include "TextFit.h"
#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "controls/Wykres3D.h"
#include "model/ControllerEvent.h"
#include "model/ControllerState.h"
#include "model/Sterownik.h"
#include "pages/ControllerIdentity.h"
#include "platform/OptionsFile.h"
#include "shell/LanguageMenu.h"
#include "shell/WindowCodes.h"
#include "gui_common/FindWidget.h"
#include "pages/AfrUnits.h"
#include "pages/ReadingIds.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"
#include "ui/ElidedLabel.h"
#include "ui/GridCells.h"
#include "ui/WrappingHeader.h"

namespace {

using languages_test::kAllLanguages;
using TextFit = languages_test::LanguageSession;

using gui_test::kDefaultWindow;

TEST_F(TextFit, EveryTextFitsItsControlInEveryLanguage) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    window.resize(kDefaultWindow);
    for (const int language : kAllLanguages) {
        Choose(window, language);
        ASSERT_NO_FATAL_FAILURE(Reconnect(window));
        std::set<QString> reported;
        const std::set<QString> own = TextsOf(language);
        std::set<QString> others;
        for (const int other : kAllLanguages)
            if (other != language) others.merge(TextsOf(other));
        OpenEverything(window, [&](const std::vector<QWidget*>& windows) {
            std::vector<gui_test::CutText> found = gui_test::CutTexts(windows);
            for (gui_test::CutText& foreign : gui_test::ForeignCaptions(windows, own, others))
                found.push_back(std::move(foreign));
            for (const gui_test::CutText& cut : found)
                if (reported.insert(cut.where + cut.text).second && reported.size() <= 60)
                    ADD_FAILURE() << "language " << language << ": " << cut.where.toStdString() << " \""
                                  << cut.text.toStdString() << "\" " << cut.why.toStdString();
        });
        CloseOthers(window);
    }
}

// The same on the 800 x 600 screen, in English: every page of the
// connected window, its lists with their rows, the map chart's headings.
TEST_F(TextFit, EveryTextFitsItsControlInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    const QSize small = gui_test::SmallScreenWindow(window);
    window.resize(small);
    std::set<QString> reported;
    OpenEverything(window, [&](const std::vector<QWidget*>& windows) {
        EXPECT_EQ(window.size(), small);
        for (const gui_test::CutText& cut : gui_test::CutTexts(windows))
            if (reported.insert(cut.where + cut.text).second && reported.size() <= 60)
                ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
    });
    CloseOthers(window);
}

// What the status line tells of a device (the OBD module that does not answer, a controller, a module or a panel whose
// answers are never whole) reads whole on the 800 x 600 screen, connected, in every language: in the tab view and
// beside the connection's state in a page alone.
TEST_F(TextFit, TheDeviceNoticesShowWholeOnTheStatusLineInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idOk;
    const QSize small = gui_test::SmallScreenWindow(window);
    const auto* statusLine = gui_test::Find<ui::ElidedLabel>(window, "edtpnlDolnyInfo");
    const TControllerEvent notices[] = {ceObdModuleUnanswered, ceControllerAnswersCut, ceObdModuleAnswersCut,
                                        ceSwitchPanelAnswersCut};
    for (const int language : kAllLanguages) {
        Choose(window, language);
        const std::set<QString> own = TextsOf(language);
        for (const bool alone : {false, true}) {
            if (alone) {
                window.btMenuB02Click();
                window.ShowTab(PageIndex(TPageId::Obd), true);
            } else {
                window.RestoreTabSheets();
            }
            window.resize(small);
            for (int round = 0; round < languages_test::kLayoutRounds; ++round)
                QApplication::processEvents();
            ASSERT_EQ(window.size(), small);
            for (const TControllerEvent notice : notices) {
                window.OnControllerEvent(notice, nullptr, 0);
                const QString text = statusLine->text();
                EXPECT_TRUE(own.count(text)) << "language " << language << ", notice " << notice << ": \""
                                             << text.toStdString() << "\" is not the language's";
                const int needs = statusLine->fontMetrics().horizontalAdvance(text.simplified());
                EXPECT_EQ(statusLine->shownText(), text.simplified())
                    << "language " << language << (alone ? ", a page alone" : ", the tab view") << ", notice " << notice
                    << ": needs " << needs << " px, has " << statusLine->contentsRect().width() << " px";
            }
            QApplication::processEvents();  // the boxes of the notices that have one
        }
    }
}

// The first start on an 800 x 600 screen in the language the last run chose,
// connected: as the first show fits the window to the screen's work area,
// frame and all, every page the controller offers reads whole, before any
// language is chosen: in the tab view beside the readings and alone from the
// start view (the calibration page with its slider shown, the switch panel's
// page once the panel's information came), and the start view's buttons.
struct FirstStart : TextFit, testing::WithParamInterface<int> {};

TEST_P(FirstStart, EveryPageReadsOnASmallScreen) {
    platform::OptionsFile((std::filesystem::path(paths.OptionsFolder) / "options.ini").string())
        .WriteInteger(kLanguageOption, GetParam());
    TFrmGui window(paths, "");
    // Connected as in ConnectThroughTheLine, the connection panel in the window's language.
    portName = "COM" + std::to_string(window.AddPortPath(line.string()));
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(ChoosePort(window, portName));
    ASSERT_TRUE(PumpUntil([&] { return window.PolaczenieGotowe && window.Sterownik->GetLinkStatus() == csConnected; }));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    ASSERT_EQ(window.size(), gui_test::SmallScreenWindow(window));
    const auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    // The switch panel's page comes with the panel's information, which the connection reads last.
    ASSERT_TRUE(PumpUntil([&] { return pages->isTabVisible(PageIndex(TPageId::SwitchPanel)); }));
    std::set<QString> reported;
    const auto read = [&](const char* view, int page) {
        for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            if (reported.insert(cut.where + cut.text).second && reported.size() <= 30)
                ADD_FAILURE() << view << " page " << page << ": " << cut.where.toStdString() << " \""
                              << cut.text.toStdString() << "\" " << cut.why.toStdString();
    };
    window.btMenuB02Click();
    read("the start view,", -1);
    for (const bool alone : {false, true})
        for (int page = 0; page < kPageCount; ++page) {
            if (!pages->isTabVisible(page)) continue;
            if (alone) window.btMenuB02Click();
            else window.RestoreTabSheets();
            window.ShowTab(page, true);
            const bool calibration = TPageId(page) == TPageId::Calibration;
            if (calibration) {
                window.Sterownik->GetTransmission().calibration.sliderVisible = 1;
                window.OnControllerEvent(ceCalibrationStage, nullptr, 0);
            }
            read(alone ? "alone," : "the tab view,", page);
            if (calibration) window.Sterownik->GetTransmission().calibration.sliderVisible = 0;
        }
}

INSTANTIATE_TEST_SUITE_P(InTheLastRunsLanguage, FirstStart, testing::Values(ljEnglish, ljRussian, ljGreek),
                         [](const testing::TestParamInfo<int>& language) {
                             return std::string(language.param == ljEnglish ? "English"
                                                : language.param == ljRussian ? "Russian" : "Greek");
                         });

// The vehicle page's controller values at the longest each field's format
// gives (the longest model's name, a version of four three-digit numbers,
// a serial filling its 32 characters, the working times' largest hours, a
// one-byte count of emergency starts), connected, at 1024 x 700 and 800 x
// 600, in the tab view and alone, in every language: each shows whole.
TEST_F(TextFit, TheControllersLongestValuesShowWholeOnTheVehiclePage) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    TInformacjeSterownik& info = window.Sterownik->ControllerInfo();
    info.fullName = "Halvane Sequent 25";
    info.versionText = "255.255.255.255";
    info.productionDate = "2099-12-31";
    info.serial = "HLV-PRO7-2026-01-15-000000012345";
    const int petrolAndGas[] = {65535, 59, 59, 65535, 59, 59};  // numbers 1-6: hours, minutes, seconds of each
    std::copy(std::begin(petrolAndGas), std::end(petrolAndGas), info.numbers + 1);
    window.ShowControllerIdentity();
    window.Sterownik->StoreSettingValue(kEmergencyStartsSetting, 255);
    window.ShowServiceSettings();
    const std::pair<const char*, const char*> shown[] = {
        {"edtInfoNazwaSterownika", "Halvane Sequent 25"},
        {"edtInfWersjaFirmware", "255.255.255.255  (2099-12-31)"},
        {"edtInfoNumerSeryjny", "HLV-PRO7-2026-01-15-000000012345"},
        {"edtInfoCzasPracyBenzyna", "65535-59-59      50 %"},
        {"edtLicznikAwaryjnych", "255"},
    };
    for (const QSize size : {kDefaultWindow, gui_test::SmallScreenWindow(window)}) {
        window.resize(size);
        for (const int language : kAllLanguages) {
            Choose(window, language);
            for (const bool alone : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", language " << language
                                                << (alone ? ", alone" : ", in the tab view"));
                if (alone) window.btMenuB02Click();
                else window.RestoreTabSheets();
                window.ShowTab(PageIndex(TPageId::Vehicle), true);
                for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
                for (const auto& [name, text] : shown)
                    ASSERT_EQ(gui_test::Find<QLineEdit>(window, name)->text().toStdString(), text);
                for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
                    ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" "
                                  << cut.why.toStdString();
            }
        }
    }
    Choose(window, ljEnglish);
}

// The oscilloscope with the US units chosen, live from the controller, at
// 1024 x 700 and 800 x 600: its traces' labels (the gas pressure in psi, the
// temperatures in degrees Fahrenheit) stand whole inside the scope.
TEST_F(TextFit, TheScopesLabelsFitInUsUnitsInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    window.SetUnits(TAfrUnits::Us);
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    for (const QSize size : {kDefaultWindow, gui_test::SmallScreenWindow(window)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window.resize(size);
        window.ShowTab(PageIndex(TPageId::Scope), true);
        const auto psi = [&] {
            for (const gui_test::DrawnText& drawn :
                 gui_test::DrawnTexts(*scope, [scope](QPaintDevice& device) { scope->DrawPictureOn(device); }))
                if (drawn.text.contains(QStringLiteral("[psi]"))) return true;
            return false;
        };
        ASSERT_TRUE(PumpUntil(psi)) << "the gas pressure's label in psi";
        for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
        EXPECT_EQ(window.size(), size);
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
    }
    window.SetUnits(TAfrUnits::Standard);
}

// The page tabs of the tab view at 1024 x 700 and 800 x 600, connected (the
// OBD and switch-panel tabs shown too), in every language: every tab stands
// inside the bar, without scroll arrows, in a readable font, every caption
// whole.
TEST_F(TextFit, EveryPageTabShowsWithoutScrollArrowsInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    auto* pages = gui_test::Find<QTabWidget>(window, "PageControlMain");
    QTabBar* tabs = pages->tabBar();
    for (const QSize size : {kDefaultWindow, gui_test::SmallScreenWindow(window)}) {
        window.resize(size);
        for (const int language : kAllLanguages) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", language " << language);
            Choose(window, language);
            window.RestoreTabSheets();
            window.ShowTab(PageIndex(TPageId::Settings), true);
            for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
            ASSERT_TRUE(tabs->isVisible());
            EXPECT_EQ(window.size(), size);
            for (const QToolButton* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
            EXPECT_GE(QFontMetrics(tabs->font()).height(), gui_test::kReadableLineHeight);
            const QRect bar(tabs->mapTo(pages, QPoint()), tabs->size());
            int shown = 0;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i)) continue;
                ++shown;
                const QRect tab = tabs->tabRect(i);
                EXPECT_TRUE(tabs->rect().contains(tab) && pages->rect().contains(tab.translated(bar.topLeft())))
                    << tabs->tabText(i).toStdString() << " stands outside the bar";
            }
            EXPECT_GE(shown, kPageCount - 3) << "every page but the wizard, the digital switch panel's and the OBD module's";
            for (const gui_test::CutText& cut : gui_test::CutTexts({tabs}))
                ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
        }
    }
    Choose(window, ljEnglish);
}

// The maps page's 2-D chart on the 800 x 600 screen, connected to a controller on the PRO algorithm with
// the idle slider (left of the plot): in English and in Russian, whose idle caption is the longest, no
// caption drawn over another (the caption over the load scale's "100"), past the chart's edge or shortened.
TEST_F(TextFit, TheTwoDimensionalChartsCaptionsStandApartInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    ASSERT_EQ(window.Sterownik->GetSetting(63).value, 1) << "the PRO algorithm, whose sliders the chart shows";
    auto* chart = gui_test::Find<TWykres3D>(window, "Wykres3D");
    const QSize small = gui_test::SmallScreenWindow(window);
    for (const int language : {ljEnglish, ljRussian}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        Choose(window, language);
        window.resize(small);
        window.RestoreTabSheets();
        window.ShowTab(PageIndex(TPageId::Map), true);
        gui_test::Find<QTabBar>(window, "pgctrlMapyZakladki")->setCurrentIndex(mv2DMap);
        for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
        ASSERT_EQ(window.size(), small);
        ASSERT_TRUE(chart->isVisible());
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            if (cut.where.endsWith(QStringLiteral("/Wykres3D")))
                ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
        const auto drawn = gui_test::DrawnTexts(*chart, [chart](QPaintDevice& device) { chart->DrawFrameOn(device); });
        for (const gui_test::DrawnText& text : drawn)
            EXPECT_FALSE(text.text.contains(QChar(0x2026))) << text.text.toStdString() << " is shortened";
    }
    Choose(window, ljEnglish);
}

// A settings file shown on the 800 x 600 screen, with the OBD fuel trims it holds among the readings: in
// English and in Russian, in the tab view and in a page alone, every reading's name reads whole in the side
// column and in the bottom panel (the Russian trims' names needed 195 px of 147).
TEST_F(TextFit, TheFuelTrimNamesOfASettingsFileReadWholeInASmallWindow) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    answer = ui::idNo;
    const QSize small = gui_test::SmallScreenWindow(window);
    for (const int language : {ljEnglish, ljRussian}) {
        Choose(window, language);
        window.resize(small);
        // The window's follow-up of a file's settings that hold the fuel trims.
        window.SetFileViewMode(true);
        window.ShowObdFuelTrimReadings();
        for (const bool alone : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << language << (alone ? ", a page alone" : ", the tab view"));
            if (alone) window.btMenuB02Click();
            else window.RestoreTabSheets();
            window.ShowTab(PageIndex(TPageId::Settings), true);
            for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
            ASSERT_EQ(window.size(), small);
            int trims = 0;
            for (const auto* item : window.findChildren<Vcl::Ixenctrls::TKontrolkaPB*>())
                if (IsObdFuelTrimReading(item->ReadingId) && item->isVisible()) ++trims;
            if (!alone) {
                EXPECT_EQ(trims, 4) << "the four fuel trims among the side column's readings";
            }
            for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
                if (cut.where.endsWith(QStringLiteral("TKontrolkaPB/name")) ||
                    cut.where.endsWith(QStringLiteral("pnlReadingItemName")))
                    ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" "
                                  << cut.why.toStdString();
        }
        window.SetFileViewMode(false);
    }
    Choose(window, ljEnglish);
}

// The start view's buttons at 1024 x 700 and 800 x 600, connected (a button
// for every page the controller offers), in every language: every caption
// shows whole beside its page's picture, in a readable font.
TEST_F(TextFit, EveryStartViewButtonShowsItsCaptionWholeInEveryLanguage) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    auto* buttons = gui_test::Find<QWidget>(window, "grdTabButtons");
    for (const QSize size : {kDefaultWindow, gui_test::SmallScreenWindow(window)}) {
        window.resize(size);
        for (const int language : kAllLanguages) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", language " << language);
            Choose(window, language);
            window.btMenuB02Click();
            for (int round = 0; round < languages_test::kLayoutRounds; ++round) QApplication::processEvents();
            ASSERT_TRUE(buttons->isVisible());
            EXPECT_EQ(window.size(), size);
            int shown = 0;
            for (const QToolButton* button : buttons->findChildren<QToolButton*>())
                if (button->isVisible() && !button->icon().isNull()) ++shown;
            EXPECT_GE(shown, kPageCount - 3) << "every page but the wizard, the digital switch panel's and the OBD module's";
            for (const gui_test::CutText& cut : gui_test::CutTexts({buttons}))
                ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
        }
    }
    Choose(window, ljEnglish);
}

// The finder finds each kind of cut text: a control a little too small for
// its text is reported, the same control with room for it is not.
TEST(TextFitFinder, FindsEachKindOfCutText) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("A caption of some length"), &window);
    auto* wrapped = new QLabel(QStringLiteral("A long text that wraps over several lines of the label"), &window);
    wrapped->setWordWrap(true);
    auto* button = new QPushButton(QStringLiteral("Start configuration"), &window);
    auto* check = new QCheckBox(QStringLiteral("Sound for detected errors"), &window);
    auto* group = new QGroupBox(QStringLiteral("Service inspection"), &window);
    auto* tabs = new QTabBar(&window);
    tabs->addTab(QStringLiteral("Corrections"));
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
    auto* grid = new QTableWidget(0, 1, &window);
    grid->setHorizontalHeaderLabels({QStringLiteral("Oscilloscope time")});
    grid->horizontalHeader()->setStretchLastSection(true);  // the column takes the grid's width
    // A value shown in a read-only edit: its text inside the frame and the edit's margins.
    auto* value = new QLineEdit(QStringLiteral("1.4.83.2  (2026-01-15)"), &window);
    value->setReadOnly(true);
    const int valueText = QFontMetrics(value->font()).horizontalAdvance(value->text());
    // A caption on two lines needs its wider line's width and both lines' height.
    auto* twoLines = new QToolButton(&window);
    twoLines->setText(QStringLiteral("Vehicle\ndata"));
    const QFontMetrics twoLinesFont(twoLines->font());
    const QSize twoLinesRoomy(twoLinesFont.horizontalAdvance(QStringLiteral("Vehicle")) + 12,
                              twoLinesFont.height() + twoLinesFont.lineSpacing());
    struct {
        QWidget* control;
        QSize roomy, tight;
    } cases[] = {
        {label, label->sizeHint(), label->sizeHint() - QSize(3, 0)},
        {wrapped, {120, wrapped->heightForWidth(120)}, {120, wrapped->heightForWidth(120) - 3}},
        {button, button->sizeHint() + QSize(20, 0), {QFontMetrics(button->font()).horizontalAdvance("Start"), 30}},
        {check, check->sizeHint(), check->sizeHint() - QSize(5, 0)},
        {group, {300, 60}, {40, 60}},
        {tabs, tabs->sizeHint(), {tabs->sizeHint().width() / 2, tabs->sizeHint().height()}},
        {grid, {300, 160}, {70, 160}},
        {twoLines, twoLinesRoomy, twoLinesRoomy - QSize(0, 3)},
        {value, {valueText + 20, value->sizeHint().height()}, {valueText, value->sizeHint().height()}},
    };
    // One under another, apart: controls standing on each other would be a finding of their own.
    int top = 0;
    for (const auto& c : cases) {
        c.control->move(0, top);
        top += c.roomy.height() + 10;
    }
    window.resize(400, top);
    for (const auto& c : cases) {
        for (const auto& other : cases) other.control->resize(other.roomy);
        window.show();
        EXPECT_TRUE(gui_test::CutTexts({&window}).empty()) << c.control->metaObject()->className();
        c.control->resize(c.tight);
        const std::vector<gui_test::CutText> cut = gui_test::CutTexts({&window});
        EXPECT_EQ(cut.size(), 1u) << c.control->metaObject()->className();
    }
}

// A caption in another language, one with a letter the language never
// writes, a caption the language gives shown empty and a push button without
// text or picture are each found; the language's own captions are not.
TEST(TextFitFinder, FindsCaptionsInAnotherLanguageOrEmpty) {
    const std::set<QString> english = {QStringLiteral("Brightness"), QStringLiteral("Save ..")};
    const std::set<QString> others = {QStringLiteral("Ustawienia"), QStringLiteral("Jasność")};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Brightness")));
    column->addWidget(new QPushButton(QStringLiteral("Save ..")));
    column->addWidget(new QLabel(QString()));  // a value shown later: no caption of the language's
    auto* polish = new QGroupBox(QStringLiteral("Ustawienia"));
    auto* letters = new QCheckBox(QStringLiteral("Łącz"));
    auto* empty = ui::Tagged(new QLabel(QString()), 523);
    auto* bare = new QPushButton(QString());
    for (QWidget* w : std::initializer_list<QWidget*>{polish, letters, empty, bare}) column->addWidget(w);
    window.show();
    std::vector<const QWidget*> found;
    for (const gui_test::CutText& c : gui_test::ForeignCaptions({&window}, english, others)) {
        for (QWidget* w : std::initializer_list<QWidget*>{polish, letters, empty, bare})
            if (gui_test::PathOf(w) == c.where) found.push_back(w);
    }
    EXPECT_EQ(found, (std::vector<const QWidget*>{polish, letters, empty, bare}));
}

// A list lower than a few rows under its captions, and two captions whose
// controls stand on each other, are found; the list a row taller and the
// captions apart are not.
TEST(TextFitFinder, FindsAListOfTooFewRowsAndCaptionsOverEachOther) {
    QWidget window;
    auto* list = new QTableWidget(5, 1, &window);
    list->setHorizontalHeaderLabels({QStringLiteral("Event name")});
    auto* first = new QLabel(QStringLiteral("ERASE"), &window);
    auto* second = new QPushButton(QStringLiteral("Table [ms]"), &window);
    first->setGeometry(0, 300, first->sizeHint().width(), first->sizeHint().height());
    second->setGeometry(200, 300, second->sizeHint().width() + 20, second->sizeHint().height());
    window.resize(400, 400);
    list->move(0, 0);
    list->resize(300, ui::ListMinimumHeight(*list));
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(gui_test::CutTexts({&window}).empty());
    list->resize(300, ui::ListMinimumHeight(*list) - ui::ListRowHeight(*list));
    std::vector<gui_test::CutText> cut = gui_test::CutTexts({&window});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut.front().why.contains(QStringLiteral("rows"))) << cut.front().why.toStdString();
    list->resize(300, ui::ListMinimumHeight(*list));
    second->move(first->width() / 2, 300 + first->height() / 2);
    cut = gui_test::CutTexts({&window});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut.front().text, QStringLiteral("ERASE"));
}

// Controls that show nothing of what they hold are found, each with room
// enough not: notes lower than their first line, a control collapsed to no
// height (its own parts not found again), and a page scrolled sideways. A
// value typed into an edit may scroll in it, and so may a folder's path.
TEST(TextFitFinder, FindsNotesWithoutALineCollapsedControlsAndASidewaysPage) {
    QWidget window;
    auto* notes = new QPlainTextEdit(&window);
    notes->setPlainText(QStringLiteral("New firmware for connected device is available."));
    const int line = QFontMetrics(notes->font()).height() + 2 * int(notes->document()->documentMargin());
    auto* list = new QComboBox(&window);
    list->addItem(QStringLiteral("Switched off"));
    auto* page = new QScrollArea(&window);
    page->setWidgetResizable(true);
    auto* rows = new QWidget;
    rows->setMinimumWidth(300);
    page->setWidget(rows);
    auto* typed = new QLineEdit(QStringLiteral("A name typed longer than its edit is wide"), &window);
    auto* folder = new QLineEdit(QStringLiteral("/home/installer/Documents/Halvane System/Oscilloscope"), &window);
    folder->setReadOnly(true);
    window.resize(400, 600);
    notes->setGeometry(0, 0, 300, line + 2 * notes->frameWidth());
    list->setGeometry(0, 100, 200, list->sizeHint().height());
    page->setGeometry(0, 200, 320, 200);
    typed->setGeometry(0, 450, 60, typed->sizeHint().height());
    folder->setGeometry(0, 500, 60, folder->sizeHint().height());
    window.show();
    QApplication::processEvents();
    for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
        ADD_FAILURE() << "with room: " << cut.where.toStdString() << " " << cut.why.toStdString();

    const auto foundOn = [&window](const QWidget* control) {
        std::vector<std::string> why;
        for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
            if (cut.where.startsWith(gui_test::PathOf(control))) why.push_back(cut.why.toStdString());
        return why;
    };
    notes->resize(300, line + 2 * notes->frameWidth() - 1);
    EXPECT_EQ(foundOn(notes), std::vector<std::string>{"shows " + std::to_string(line - 1) + " px of its lines, one line needs " +
                                                      std::to_string(line)});
    notes->resize(300, 0);
    EXPECT_EQ(foundOn(notes), std::vector<std::string>{"collapsed to 300 x 0"});
    notes->resize(300, line + 2 * notes->frameWidth());
    list->resize(200, 0);
    EXPECT_EQ(foundOn(list), std::vector<std::string>{"collapsed to 200 x 0"});
    list->resize(200, list->sizeHint().height());
    page->resize(280, 200);
    QApplication::processEvents();
    const int hidden = 300 - page->viewport()->width();
    EXPECT_EQ(foundOn(page), std::vector<std::string>{"scrolls " + std::to_string(hidden) + " px sideways"});
}

// A column narrower than its caption: cut on one line, shown whole by a
// header that wraps it, but cut again when that header is held lower than
// its lines.
TEST(TextFitFinder, AWrappingHeaderShowsANarrowColumnsCaptionWhole) {
    QWidget window;
    const auto grid = [&window](int top, const char* name) {
        auto* g = new QTableWidget(0, 2, &window);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(0, top, 400, 160);  // several rows under a two-line header
        g->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Oscilloscope time")});
        return g;
    };
    QTableWidget* plain = grid(0, "plain");
    QTableWidget* wrapping = grid(200, "wrapping");
    ui::WrapHeaderCaptions(*wrapping);
    window.show();
    const int narrow = QFontMetrics(window.font()).horizontalAdvance(QStringLiteral("Oscilloscope")) + 20;
    for (QTableWidget* g : {plain, wrapping}) g->setColumnWidth(1, narrow);
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    std::vector<gui_test::CutText> cut = gui_test::CutTexts({&window});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut.front().where.startsWith(QStringLiteral("plain/"))) << cut.front().where.toStdString();
    wrapping->horizontalHeader()->setFixedHeight(QFontMetrics(window.font()).height());
    wrapping->resize(wrapping->width() + 1, wrapping->height());  // the grid lays its header out again
    QApplication::processEvents();
    cut = gui_test::CutTexts({&window});
    EXPECT_TRUE(std::any_of(cut.begin(), cut.end(), [](const gui_test::CutText& c) {
        return c.where.startsWith(QStringLiteral("wrapping/")) && c.text == QStringLiteral("Oscilloscope time");
    })) << "held at one line's height";
}

// The menus a narrow menu bar folds behind its extension button are out of
// sight, not cut: the toolkit's way with a bar too short for them all.
TEST(TextFitFinder, MenusFoldedBehindTheExtensionButtonAreNotCut) {
    QMainWindow window;
    for (const char* title : {"Connection", "Language", "Work mode", "Gauges", "Controller", "Program", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    window.resize(220, 100);
    window.show();
    QApplication::processEvents();
    const auto* extension = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_TRUE(extension && extension->isVisible()) << "the bar folds its last menus";
    for (const gui_test::CutText& cut : gui_test::CutTexts({&window}))
        ADD_FAILURE() << cut.where.toStdString() << " \"" << cut.text.toStdString() << "\" " << cut.why.toStdString();
}

// A text in a font too small to read is reported however much room it has;
// the same text at the readable height is not.
TEST(TextFitFinder, FindsTextTooSmallToRead) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Engine load"), &window);
    window.show();
    for (const int line : {gui_test::kReadableLineHeight - 4, gui_test::kReadableLineHeight - 1,
                           gui_test::kReadableLineHeight, gui_test::kReadableLineHeight + 6}) {
        QFont font = label->font();
        for (int pixels = 1; QFontMetrics(font).height() < line; ++pixels) font.setPixelSize(pixels);
        label->setFont(font);
        label->resize(label->sizeHint() + QSize(40, 40));
        const bool small = QFontMetrics(font).height() < gui_test::kReadableLineHeight;
        EXPECT_EQ(gui_test::CutTexts({&window}).size(), small ? 1u : 0u) << "line " << QFontMetrics(font).height();
    }
}

// Texts a control paints itself: one past the control's edge is cut, one
// inside it is not, and neither is one its painter clipped away whole or
// one clipped to a box of the control's own; the recorder sees texts drawn
// under a transform where they land.
TEST(TextFitFinder, FindsADrawnTextPastTheControlsEdge) {
    QWidget chart;
    chart.resize(200, 100);
    const auto paint = [](QPaintDevice& device) {
        QPainter p(&device);
        p.drawText(QPointF(10, 20), QStringLiteral("Inside"));
        p.drawText(QPointF(170, 40), QStringLiteral("Mixture composition"));
        p.save();
        p.translate(0, 99);
        p.drawText(QPointF(10, 0), QStringLiteral("Moved below"));
        p.restore();
        p.setClipRect(QRect(0, 0, 200, 50));
        p.drawText(QPointF(10, 98), QStringLiteral("Clipped away"));
        p.setClipRect(QRect(10, 60, 50, 5));
        p.drawText(QPointF(10, 70), QStringLiteral("In its cell"));
    };
    const std::vector<gui_test::DrawnText> drawn = gui_test::DrawnTexts(chart, paint);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_NEAR(drawn[2].at.bottom(), 99 + QFontMetricsF(chart.font()).descent(), 1) << "drawn under its transform";
    std::vector<std::string> cut;
    for (const gui_test::DrawnText& d : gui_test::PastTheEdge(chart, drawn)) cut.push_back(d.text.toStdString());
    EXPECT_EQ(cut, (std::vector<std::string>{"Mixture composition", "Moved below"}));
}

}  // namespace


