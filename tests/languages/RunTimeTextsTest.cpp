// The texts the window puts together at run time follow each language chosen:
// the main window, connected to the simulated controller and with the freeze
// frames window open, goes through every language, and each text below must
// then read as the chosen language's file has it (English where the file
// lacks the key, as the language module loads it).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LanguageSession.h"
#include "controls/Scope.h"
#include "dialogs/FrmRamkiZamrozone.h"
#include "mainwindow/ScopeTraces.h"
#include "dialogs/FrmSposobObslugiObd.h"
#include "dialogs/FrmUstawieniaWykresu.h"
#include "model/Sterownik.h"
#include "shell/ComponentTagKey.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace {

using RunTimeTexts = languages_test::LanguageSession;

// A trace the main and the calibration oscilloscope both show (RPM), and a freeze frame's stored code.
constexpr int kRpmReading = 1;
constexpr std::uint8_t kFrozenCode = 5;
constexpr int kFreezeFrameBytes = 64;

// The text of a key in a language file, English's when the file lacks it.
std::string FileText(int language, const std::string& section, const std::string& key) {
    std::string at, found;
    const std::vector<std::string> lines = CarriedLanguageFile(language).value();
    for (const std::string& raw : lines) {
        const util::LanguageLine line = util::ParseLanguageLine(raw);
        if (line.kind == util::LanguageLine::Kind::Section) at = line.section;
        if (line.kind == util::LanguageLine::Kind::Text && at == section && line.key == key) found = line.text;
    }
    return found.empty() && language != ljEnglish ? FileText(ljEnglish, section, key) : found;
}

// A form's caption by its Tag: section 4 for a positive Tag, the encoded section and key for a negative one.
std::string CaptionText(int language, std::int32_t tag) {
    if (tag > 0) return FileText(language, "4", std::to_string(tag));
    const TTagKey key = DecodeComponentTag(tag);
    return FileText(language, key.Section(), key.Key());
}

QString HeaderText(QTableWidget* grid, int column) {
    const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

TEST_F(RunTimeTexts, EachStepShowsTheChosenLanguagesText) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    TSterownik& model = *window.Sterownik;
    auto* scope = gui_test::Find<TScope>(window, "Scope");
    auto* calibrationScope = gui_test::Find<TScope>(window, "ScopeKalibracja");
    ASSERT_NE(mainwindow_test::Trace(*scope, kRpmReading), nullptr);
    ASSERT_NE(mainwindow_test::Trace(*calibrationScope, kRpmReading), nullptr);
    // One freeze frame, its window open.
    std::uint8_t* frame = model.images().freezeFrames;
    frame[0] = kFrozenCode;
    frame[2] = 0x07, frame[3] = 0xE3, frame[4] = 3, frame[5] = 9;
    std::fill(frame + kFreezeFrameBytes, frame + 8 * kFreezeFrameBytes, std::uint8_t{0});
    model.BuildFreezeFrames();
    ASSERT_EQ(model.GetFreezeFrames().size(), 1u);
    window.FillFrozenFramesGrid(false);
    auto* frames = window.findChild<TFrmRamkiZamrozone*>();
    ASSERT_TRUE(frames && frames->isVisible());

    const std::string frozenCode = std::to_string(model.GetFreezeFrames().front().code);
    const std::string rpmUnit = std::to_string(model.GetLiveParameter(kRpmReading).unit);
    // The start view's button that stands for a page.
    const auto startButton = [&window](int page) {
        for (auto* button : gui_test::Find<QWidget>(window, "grdTabButtons")->findChildren<QToolButton*>())
            if (button->property("halvanePage").toInt() == page) return button->text();
        return QStringLiteral("no button");
    };
    const auto label = [&window](const char* name) {
        const auto* shown = window.findChild<QLabel*>(QString::fromLatin1(name));
        return shown ? shown->text() : QStringLiteral("no label");
    };
    const auto name = [](TScope* view) { return QString::fromStdString(mainwindow_test::Trace(*view, kRpmReading)->name); };
    const auto unit = [](TScope* view) { return QString::fromStdString(mainwindow_test::Trace(*view, kRpmReading)->unit); };
    const struct Step {
        const char* what;
        std::string section, key;
        std::function<QString()> shown;
    } steps[] = {
        {"main scope's trace name", "8", "00101", [&] { return name(scope); }},
        {"main scope's trace unit", "7", rpmUnit, [&] { return unit(scope); }},
        {"calibration scope's trace name", "8", "00101", [&] { return name(calibrationScope); }},
        {"calibration scope's trace unit", "7", rpmUnit, [&] { return unit(calibrationScope); }},
        {"time per division", "10", "075", [&] { return QString::fromStdString(scope->TimeSpanUnit); }},
        {"drawn time span", "10", "075",
         [&] {
             const QString span = QString::fromStdString(scope->TimeSpanText());
             return span.mid(span.indexOf('[') + 1).chopped(1);
         }},
        {"cursors' letter", "10", "076", [&] { return QString::fromStdString(calibrationScope->MarkerPrefix); }},
        {"time unit", "7", "8", [&] { return QString::fromStdString(calibrationScope->TimeUnit); }},
        {"current errors' name column", "10", "011",
         [&] { return HeaderText(gui_test::Find<QTableWidget>(window, "advsgridBledyBiezace"), 2); }},
        {"freeze frames' caption column", "10", "061", [&] { return frames->Grid()->item(0, 0)->text(); }},
        {"freeze frame's RPM row", "8", "00100", [&] { return frames->Grid()->item(3, 0)->text(); }},
        {"freeze frame's error text", "15", frozenCode, [&] { return frames->Caption()->text(); }},
        {"start view's settings button", "6", "014000", [&] { return startButton(PageIndex(TPageId::Settings)); }},
        {"start view's firmware button", "6", "048700", [&] { return startButton(PageIndex(TPageId::Firmware)); }},
        {"switch dialog's first reserve slot", "6", "033300", [&] { return label("Panel23"); }},
        {"switch dialog's second reserve slot", "6", "033300", [&] { return label("Panel89"); }},
        {"switch dialog's reserve row", "6", "033300", [&] { return label("Panel97"); }},
    };
    for (const int language : {ljPolish, ljRussian, ljSpanish, ljTurkish, ljSerbian, ljGreek, ljHungarian, ljCzech,
                               ljEnglish}) {
        Choose(window, language);
        ASSERT_TRUE(frames->isVisible());
        for (const Step& step : steps)
            EXPECT_EQ(step.shown().toStdString(), FileText(language, step.section, step.key))
                << "language " << language << ": " << step.what;
    }
}

// The kept windows that show when a language is chosen take its captions at
// once, with their run-time texts; the nozzle calculator and the working-time
// lock window keep theirs between showings, so they take them hidden too.
TEST_F(RunTimeTexts, KeptWindowsTakeTheChosenLanguage) {
    TFrmGui window(paths, "");
    ASSERT_NO_FATAL_FAILURE(ConnectThroughTheLine(window));
    window.PotwierdzZamkniecie = false;
    const char* const shown[] = {"FrmWskaznikPoziomuGazu",     "FrmWtryskiwaczGazowy",  "TFrmWysylanieZgloszenia",
                                 "TFrmHistoriaZmianSterownik", "TFrmRejestrStanuPracy", "FrmSposobObslugiObd"};
    std::vector<QWidget*> windows;
    for (const char* name : shown) {
        auto* form = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(form, nullptr) << name;
        ASSERT_NE(ui::Tag(form), 0) << name;
        form->show();
        windows.push_back(form);
    }
    window.ShowPlotLineSettings(kRpmReading);
    auto* plotLine = window.findChild<TFrmUstawieniaWykresu*>();
    ASSERT_TRUE(plotLine && plotLine->isVisible());
    windows.push_back(plotLine);
    QWidget* hiddenOnes[] = {window.findChild<QWidget*>("WndNozzleCalc"), window.findChild<QWidget*>("TWndPasswordLock")};
    for (QWidget* form : hiddenOnes) {
        ASSERT_TRUE(form && !form->isVisible());
        windows.push_back(form);
    }
    auto* chooser = window.findChild<TFrmSposobObslugiObd*>();
    for (const int language : {ljPolish, ljGreek, ljEnglish}) {
        Choose(window, language);
        for (QWidget* form : windows)
            EXPECT_EQ(form->windowTitle().toStdString(), CaptionText(language, std::int32_t(ui::Tag(form))))
                << "language " << language << ": " << form->objectName().toStdString();
        EXPECT_EQ(chooser->rchedtKomunikat->toPlainText().toStdString(), FileText(language, "10", "090"));
        EXPECT_EQ(plotLine->edtNazwa->text().toStdString(), FileText(language, "8", "00100"));
    }
}

}  // namespace
