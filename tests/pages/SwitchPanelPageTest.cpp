// The switch panel page and its settings dialog against the simulated
// controller and panel, in process on virtual time, with an RGB and with a
// classic panel: what the installer does in the dialog reaches the panel's
// memory in the writes it should, the model's copy of the block stays the
// one the dialog shows, files are taken or refused whole, and the status
// picture follows the live level and fuel.
#include "pages/SwitchPanelPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QUrl>
#include <fstream>

#include "common/SevenZip.h"
#include "controls/Spinner.h"
#include "dialogs/RGBSwitchForm.h"
#include "dialogs/RGBSwitchFormParts.h"
#include "gui_common/GuiEvents.h"
#include "gui_common/ReferenceImage.h"
#include "model/ControllerEvent.h"
#include "model/SwitchSettingsFile.h"
#include "pages/SwitchPicture.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "sim/SwitchPanel.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace {

namespace sb = model::switchblock;
using sim::Bytes;
// The status pictures are compared as drawn: a colour channel may round by a few steps.
constexpr gui_test::ImageTolerance kExactPicture{4, 0};

struct PanelWrite {
    std::uint8_t message;
    Bytes data;
};

sim::BusConfig WithPanel(sim::PanelKind kind) {
    sim::BusConfig config = InProcessSession::Config();
    config.panel = kind;
    return config;
}

struct SwitchPage : InProcessSession {
    explicit SwitchPage(sim::PanelKind kind) : InProcessSession(WithPanel(kind)) {
        language.LoadLanguage(ljEnglish);
        page.Build(sheet);
        page.Hooks.SwitchPageShown = [this] { return switchPageShown; };
        page.Hooks.CheckConnected = [this] { return model.GetTransmission().liveData != 0; };
        page.Hooks.ShowSwitchSettings = [this] { ++settingsOpened; };
        page.Hooks.EnableSwitchPage = [this](bool on) { switchPageEnabled = on; };
        model.SetEventHandler(TControllerEventHandler(this, &SwitchPage::OnModelEvent));
        previousBoxes = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
    }
    ~SwitchPage() override {
        ui::SetMessageBoxHook(previousBoxes);
        ui::SetFileDialogHook(nullptr);
    }

    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceSwitchInfo) page.ShowSwitchInfo();
        if (code == ceSwitchSettings) page.ShowSwitchSettings();
        if (code == ceWriteReachChanged) page.WriteReach();
        if (code == ceLiveFrame) {
            const TTransmisjaBiezaca& t = model.GetTransmission();
            page.UpdateSwitchPanelPicture(t.buttonLampPhase, t.indicatorLevel + 1);
        }
    }

    // Connected and live, the panel's information read through the tab's button.
    void Connect() {
        ASSERT_TRUE(ConnectToLive());
        Run(3000);
        Find<QPushButton>(sheet, "btnCzytajInfoCentralki")->click();
        ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 0; }));
        // The switch page's preview timer runs now; the tests that count writes keep it quiet.
        EXPECT_TRUE(page.SwitchTimerRunning());
        switchPageShown = false;
        page.UpdateSwitchTimer();
        switchPageShown = true;
        Run(300);
        from = bus.log().size();
    }
    // The panel's requests since the last call.
    std::vector<PanelWrite> PanelRequests() {
        std::vector<PanelWrite> out;
        for (; from < bus.log().size(); ++from) {
            const sim::Request& r = bus.log()[from].request;
            if (r.format == 2 && r.destination == sim::SwitchPanel::kDevice) out.push_back({r.message, r.data});
        }
        return out;
    }
    std::vector<PanelWrite> Settle() {
        Run(1500);
        return PanelRequests();
    }
    Bytes ModelBlock() { return Bytes(model.images().switchRgb, model.images().switchRgb + sb::kSize); }
    Bytes DialogBlock() { return Bytes(dialog().WorkingBlock().begin(), dialog().WorkingBlock().end()); }
    Bytes& PanelBlock() { return bus.panel()->settings(); }
    TRGBSwitchForm& dialog() { return page.Dialog(); }
    // The dialog on screen, laid out, so its bars can be clicked where they are drawn.
    void ShowDialog() {
        dialog().resize(1100, 640);
        dialog().show();
        QCoreApplication::processEvents();
    }

    template <typename T>
    static T* Find(QWidget& parent, const char* name) {
        T* w = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    template <typename T>
    T* InDialog(const char* name) {
        return Find<T>(dialog(), name);
    }

    TModulJezyka language;
    TOpcjeProgramuRejestr options;
    QWidget window;
    QWidget sheet;
    TSwitchPanelPage page{window, model, language, options};
    bool switchPageShown = true;
    bool switchPageEnabled = false;
    int settingsOpened = 0;
    std::vector<std::string> boxes;
    int answer = ui::idYes;
    ui::MessageBoxHook previousBoxes;
    std::size_t from = 0;
};

struct RgbPage : SwitchPage {
    RgbPage() : SwitchPage(sim::PanelKind::Rgb) {}
};
struct ClassicPage : SwitchPage {
    ClassicPage() : SwitchPage(sim::PanelKind::Classic) {}
};

// The write of a settings packet: offset, then the bytes.
void ExpectWrite(const PanelWrite& w, unsigned offset, const Bytes& bytes) {
    EXPECT_EQ(w.message, 8);
    ASSERT_EQ(w.data.size(), bytes.size() + 2);
    EXPECT_EQ(unsigned(w.data[0] | w.data[1] << 8), offset);
    EXPECT_EQ(Bytes(w.data.begin() + 2, w.data.end()), bytes);
}

constexpr std::uint8_t kLedTest = 129;

// The ways an installer moves a scroll bar down, each one whole gesture.
enum class Gesture { Arrow, Trough, Drag, Key, Wheel };
constexpr Gesture kGestures[] = {Gesture::Arrow, Gesture::Trough, Gesture::Drag, Gesture::Key, Gesture::Wheel};
const char* GestureName(Gesture g) {
    switch (g) {
    case Gesture::Arrow: return "arrow";
    case Gesture::Trough: return "trough";
    case Gesture::Drag: return "drag";
    case Gesture::Key: return "key";
    case Gesture::Wheel: return "wheel";
    }
    return "";
}

// Where the bar's style draws one of its parts.
QRect BarPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.orientation = bar->orientation();
    if (o.orientation == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, part, bar);
}

void MoveDown(QScrollBar* bar, Gesture g) {
    const QPoint thumb = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
    switch (g) {
    case Gesture::Arrow: {
        const QRect arrow = BarPart(bar, QStyle::SC_ScrollBarSubLine);
        ASSERT_FALSE(arrow.isEmpty());
        gui_test::Click(bar, arrow.center());
        break;
    }
    case Gesture::Trough: {
        const QRect trough = BarPart(bar, QStyle::SC_ScrollBarSubPage);
        ASSERT_FALSE(trough.isEmpty());
        gui_test::Click(bar, trough.center());
        break;
    }
    case Gesture::Drag: {
        const QPoint to = thumb - QPoint(BarPart(bar, QStyle::SC_ScrollBarGroove).width() / 3, 0);
        gui_test::MousePress(bar, thumb, Qt::LeftButton, Qt::LeftButton);
        gui_test::MouseMove(bar, (thumb + to) / 2, Qt::LeftButton);
        gui_test::MouseMove(bar, to, Qt::LeftButton);
        gui_test::MouseRelease(bar, to, Qt::LeftButton, Qt::NoButton);
        break;
    }
    case Gesture::Key: gui_test::KeyPress(bar, Qt::Key_Left); break;
    case Gesture::Wheel: gui_test::Wheel(bar, thumb, -120); break;
    }
}

TEST_F(RgbPage, TheTabShowsThePanelAndTheDialogItsBlock) {
    Connect();
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiNazwa")->text(), "RGB");
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiWersja")->text(), "2.3.1.0 (2024-05-17)");
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiNumerSeryjny")->text(), "SIM-PANEL-0042");
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiStanProgramu")->text().trimmed(), "OK");
    EXPECT_TRUE(switchPageEnabled);
    EXPECT_EQ(dialog().PanelKind(), 1);
    EXPECT_EQ(DialogBlock(), PanelBlock());
    EXPECT_EQ(ModelBlock(), PanelBlock());
    EXPECT_TRUE(InDialog<QCheckBox>("CheckBox41")->isVisibleTo(&dialog())) << "software 3.1 knows the intro";
    for (const char* sounds : {"Panel102", "Panel103"})
        EXPECT_TRUE(InDialog<QWidget>(sounds)->isVisibleTo(&dialog())) << "software 3.1 knows sounds: " << sounds;
    EXPECT_FALSE(InDialog<QWidget>("GridPanel33")->isVisibleTo(&dialog()));
    EXPECT_EQ(InDialog<QTabBar>("TabSet1")->tabText(1).toStdString(), language.GetText("5", "12"))
        << "the dialog's own tabs in the page's language";
}

// The panel's information captioned as the controller's is: each value in a row of its own beside the
// row's caption, from the middle of the row on, in the page's language; a picture of the rows as the
// simulated panel fills them shows every caption and value.
TEST_F(RgbPage, EachInformationValueStandsBesideItsCaption) {
    Connect();
    const struct {
        const char* row;
        const char* value;
        std::intptr_t tag;
        const char* english;
        const char* polish;
    } rows[] = {
        {"pnlInfoCentralkiNazwa", "infoCentralkiNazwa", 484, "Gas switch", "Przełącznik"},
        {"pnlInfoCentralkiWersja", "infoCentralkiWersja", 519, "Software version", "Wersja oprogramowania"},
        {"pnlInfoCentralkiSerial", "infoCentralkiNumerSeryjny", 520, "Serial number", "Numer seryjny"},
        {"pnlInfoCentralkiStanProgramu", "infoCentralkiStanProgramu", 521, "Program state", "Stan programu"},
    };
    sheet.resize(720, 420);
    sheet.show();
    QApplication::processEvents();
    page.ScaleLayout();
    QApplication::processEvents();
    QRect shown;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        auto* row = Find<QLabel>(sheet, r.row);
        auto* value = Find<QLabel>(sheet, r.value);
        ASSERT_TRUE(row && value);
        EXPECT_EQ(row->text().toStdString(), r.english);
        EXPECT_EQ(ui::Tag(row), r.tag);
        EXPECT_TRUE(row->isAncestorOf(value));
        EXPECT_EQ(value->mapTo(row, QPoint()).x(), row->contentsRect().x() + row->width() / 2) << "mid-row";
        EXPECT_FALSE(value->text().isEmpty());
        shown |= QRect(row->mapTo(&sheet, QPoint()), row->size());
    }
    // The rows in the order of the controller's; the picture shows each caption, value and the state's colour.
    for (std::size_t i = 1; i < std::size(rows); ++i)
        EXPECT_LT(Find<QLabel>(sheet, rows[i - 1].row)->y(), Find<QLabel>(sheet, rows[i].row)->y());
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&sheet).copy(shown), "switch-panel-information");
    auto* serial = Find<QLabel>(sheet, "pnlInfoCentralkiSerial");
    serial->setText({});
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&sheet).copy(shown), "switch-panel-information");

    language.LoadLanguage(ljPolish);
    page.Translate();
    for (const auto& r : rows) EXPECT_EQ(Find<QLabel>(sheet, r.row)->text().toStdString(), r.polish) << r.row;
}

// A serial number that fills its 32 characters is shown whole, from its first character to its last,
// with the date that follows it; opening the page shows it again from the model.
TEST_F(RgbPage, ASerialThatFillsItsFieldIsShownWhole) {
    const std::string serial = "HSP-RGB-2024-0517-000000000042AZ";
    ASSERT_EQ(serial.size(), 32u);
    bus.panel()->setSerial(serial);
    Connect();
    auto* shown = Find<QLabel>(sheet, "infoCentralkiNumerSeryjny");
    EXPECT_EQ(shown->text().toStdString(), serial);
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiWersja")->text(), "2.3.1.0 (2024-05-17)");
    shown->clear();
    page.Activate(TPageId::SwitchPanel);
    EXPECT_EQ(shown->text().toStdString(), serial);
}

TEST_F(RgbPage, BrightnessIsOneByteAtOffset66AndAPreviewLoudnessOnlyTheByte) {
    Connect();
    const int before = PanelBlock()[sb::kBrightness] & 0x7F;
    gui_test::KeyPress(InDialog<QScrollBar>("ScrollBar1"), Qt::Key_Up);
    std::vector<PanelWrite> got = Settle();
    ASSERT_EQ(got.size(), 2u);
    ExpectWrite(got[0], sb::kBrightness, {std::uint8_t(before + 1)});
    EXPECT_EQ(got[1].message, kLedTest);
    EXPECT_EQ(got[1].data[0], dialog().PreviewLevel());

    gui_test::KeyPress(InDialog<QScrollBar>("ScrollBar2"), Qt::Key_Down);
    got = Settle();
    ASSERT_EQ(got.size(), 1u);
    ExpectWrite(got[0], sb::kLoudness, {std::uint8_t(PanelBlock()[sb::kLoudness])});
    EXPECT_EQ(PanelBlock()[sb::kLoudness] & 0x07, 2) << "3 down by one";
    EXPECT_EQ(PanelBlock(), DialogBlock());
    EXPECT_EQ(ModelBlock(), DialogBlock());

    // Without the switch page open the brightness goes alone.
    switchPageShown = false;
    gui_test::KeyPress(InDialog<QScrollBar>("ScrollBar1"), Qt::Key_Up);
    got = Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, 8);
}

TEST_F(RgbPage, IntroAndLoudnessKeepEachOther) {
    Connect();
    ASSERT_EQ(PanelBlock()[sb::kLoudness], 0x83);
    InDialog<QCheckBox>("CheckBox41")->click();  // intro off
    std::vector<PanelWrite> got = Settle();
    ASSERT_EQ(got.size(), 1u);
    ExpectWrite(got[0], sb::kLoudness, {0x03});
    // The next loudness change keeps the intro as the installer left it, and the other way round.
    gui_test::KeyPress(InDialog<QScrollBar>("ScrollBar2"), Qt::Key_Up);
    got = Settle();
    ASSERT_EQ(got.size(), 1u);
    ExpectWrite(got[0], sb::kLoudness, {0x04});
    InDialog<QCheckBox>("CheckBox41")->click();  // intro on again
    got = Settle();
    ASSERT_EQ(got.size(), 1u);
    ExpectWrite(got[0], sb::kLoudness, {0x84});
    EXPECT_EQ(ModelBlock(), PanelBlock());
    EXPECT_EQ(DialogBlock(), PanelBlock());
}

TEST_F(RgbPage, AThemeIsOneWriteOfItsBytes) {
    Connect();
    auto* list = InDialog<QListWidget>("ListView1");
    list->setCurrentRow(2);
    InDialog<QPushButton>("Button1")->click();
    std::vector<PanelWrite> got = Settle();
    std::vector<PanelWrite> writes;
    for (const auto& w : got)
        if (w.message == 8) writes.push_back(w);
    ASSERT_EQ(writes.size(), 1u);
    const TThemeRecord& theme = SwitchPanelThemes()[2];
    ExpectWrite(writes[0], 0, Bytes(theme.Bytes.begin(), theme.Bytes.end()));
    EXPECT_EQ(PanelBlock(), DialogBlock());
    EXPECT_EQ(ModelBlock(), DialogBlock());
}

TEST_F(RgbPage, AColourEditWritesOnlyTheChangedBytes) {
    Connect();
    dialog().Hooks.ChooseColour = [](std::uint32_t, std::array<std::uint32_t, 16>&) {
        return std::optional<std::uint32_t>(0x3C2814);  // (20, 40, 60)
    };
    InDialog<QTabBar>("TabSet1")->setCurrentIndex(1);
    // Level 3, LED 1: row 2, column 2 of the grid.
    gui_test::Click(InDialog<QWidget>("Cell22"), QPoint(4, 12));
    std::vector<PanelWrite> got = Settle();
    std::vector<PanelWrite> writes;
    for (const auto& w : got)
        if (w.message == 8) writes.push_back(w);
    ASSERT_EQ(writes.size(), 1u);
    ExpectWrite(writes[0], sb::LevelColour(3, 1), {20, 40, 60});
    EXPECT_EQ(PanelBlock(), DialogBlock());
    EXPECT_EQ(ModelBlock(), DialogBlock());
}

TEST_F(RgbPage, ADroppedFileGoesOverWhatTheDialogShows) {
    Connect();
    test_common::ScratchDir dir;
    sb::Block file{};
    for (std::size_t i = 0; i < sb::kColourBytes; ++i) file[i] = std::uint8_t(200 - i);
    file[sb::kBrightness] = 99;
    ASSERT_TRUE(model::SaveSwitchSettingsFile(dir / "good.ini", file).ok());
    std::ofstream(dir / "bad.ini") << "Device=GasSwitch (4)\r\nVersion=2\r\n";

    // The dialog shows a signal the panel has too; the file does not carry it.
    const std::uint8_t signal = PanelBlock()[sb::kEventSignal];
    const auto drop = [&](std::initializer_list<std::string> paths) {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        mime->setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog(), &event);
        delete mime;
    };
    // Only the first of two files counts.
    drop({dir / "good.ini", dir / "bad.ini"});
    Run(2000);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DialogBlock()[sb::kBrightness], 99);
    EXPECT_EQ(DialogBlock()[sb::kEventSignal], signal);
    EXPECT_EQ(PanelBlock(), DialogBlock());
    EXPECT_EQ(ModelBlock(), DialogBlock());
    PanelRequests();

    // An invalid file is refused with the reason and changes nothing.
    const Bytes before = DialogBlock();
    drop({dir / "bad.ini"});
    EXPECT_EQ(Settle().size(), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(language.GetText("11", "034")), std::string::npos);
    EXPECT_NE(boxes[0].find("Version=2"), std::string::npos);
    EXPECT_EQ(DialogBlock(), before);
    EXPECT_EQ(ModelBlock(), before);
}

// After another panel on the port, the settings stay off until this panel's block came on this link, a file dropped
// meanwhile is refused and writes nothing; this panel's block answered short is asked again, never taken; then a
// file goes over this panel's own block.
TEST_F(RgbPage, TheSettingsWaitForThisPanelsWholeBlockOfThisLink) {
    Connect();
    ASSERT_TRUE(switchPageEnabled);
    test_common::ScratchDir dir;
    sb::Block file{};
    for (std::size_t i = 0; i < sb::kColourBytes; ++i)
        file[i] = std::uint8_t(200 - i);
    ASSERT_TRUE(model::SaveSwitchSettingsFile(dir / "colours.ini", file).ok());

    model.Disconnect();
    Run(500);
    for (std::size_t i = 0; i < PanelBlock().size(); ++i)
        PanelBlock()[i] = std::uint8_t(101 + i % 19);
    const Bytes panel = PanelBlock();
    ASSERT_TRUE(ConnectToLive());
    Run(1000);
    EXPECT_FALSE(switchPageEnabled) << "off until this panel's block came";
    PanelRequests();
    page.OnSwitchSettingsFileDropped(dir / "colours.ini", 0);
    EXPECT_EQ(boxes, std::vector<std::string>{language.MessageText(197)});
    EXPECT_EQ(Settle().size(), 0u) << "nothing written";
    EXPECT_EQ(PanelBlock(), panel);

    // Its first piece answered short: asked again.
    bus.faults().shortFrames = {sim::SwitchPanel::kDevice, 8, 2 + 40, 1, 2};
    Find<QPushButton>(sheet, "btnCzytajInfoCentralki")->click();
    ASSERT_TRUE(RunUntil([&] { return switchPageEnabled; }));
    EXPECT_EQ(bus.faults().shortFrames.count, 0u) << "the piece was cut";
    EXPECT_EQ(ModelBlock(), panel);
    EXPECT_EQ(DialogBlock(), panel);

    boxes.clear();
    page.OnSwitchSettingsFileDropped(dir / "colours.ini", 0);
    Run(2000);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    sb::Block expected;
    std::copy(panel.begin(), panel.end(), expected.begin());
    ASSERT_TRUE(model::LoadSwitchSettingsFile(dir / "colours.ini", expected).ok());
    EXPECT_EQ(PanelBlock(), Bytes(expected.begin(), expected.end())) << "the file over this panel's block";
}

TEST_F(RgbPage, SaveLoadAndFactorySettings) {
    Connect();
    test_common::ScratchDir dir;
    // A name typed without an extension is saved as a settings file.
    std::string chosen = dir / "saved";
    ui::SetFileDialogHook([&](const ui::FileRequest&) { return std::optional<std::string>(chosen); });
    InDialog<QPushButton>("Button4")->click();
    chosen += ".ini";
    sb::Block saved{};
    ASSERT_TRUE(model::LoadSwitchSettingsFile(chosen, saved).ok());
    EXPECT_EQ(model::SwitchSettingsText(saved), model::SwitchSettingsText(dialog().WorkingBlock()));

    // The factory settings come back from the panel into the dialog.
    PanelBlock()[5] = 0xEE;
    answer = ui::idYes;
    InDialog<QPushButton>("Button7")->click();
    ASSERT_TRUE(RunUntil([&] { return Count(ceSwitchSettings) > 1; }));
    EXPECT_NE(PanelBlock()[5], 0xEE);
    EXPECT_EQ(DialogBlock(), PanelBlock());
    EXPECT_EQ(ModelBlock(), PanelBlock());

    // Loading the saved file writes the whole block.
    PanelRequests();
    InDialog<QPushButton>("Button3")->click();
    Run(3000);
    EXPECT_EQ(model::SwitchSettingsText(*reinterpret_cast<const sb::Block*>(PanelBlock().data())),
              model::SwitchSettingsText(saved));
    EXPECT_EQ(ModelBlock(), PanelBlock());
    EXPECT_EQ(DialogBlock(), PanelBlock());
}

TEST_F(RgbPage, ThePreviewRepeatsEveryTwoSecondsWhileTheSwitchPageShows) {
    Connect();
    page.UpdateSwitchTimer();
    ASSERT_TRUE(page.SwitchTimerRunning());
    PanelRequests();
    Run(4100);
    int previews = 0;
    for (const auto& r : PanelRequests()) previews += r.message == kLedTest;
    EXPECT_EQ(previews, 2);
    switchPageShown = false;
    page.UpdateSwitchTimer();
    EXPECT_FALSE(page.SwitchTimerRunning());
}

TEST_F(RgbPage, TheStatusPictureFollowsTheLiveLevelAndFuel) {
    Connect();
    page.ShowSwitchPanelState(true, false);
    EXPECT_FALSE(page.StatusPanel()->isHidden());
    const sb::Block& block = *reinterpret_cast<const sb::Block*>(model.images().switchRgb);
    sim::EngineState& engine = bus.master().engine();
    engine.mode = sim::WorkMode::Gas;
    engine.levelIndicator = 0x08;  // level 3
    Run(1000);
    const gui_test::ReferenceFolders folders = gui_test::TestReferenceFolders();
    EXPECT_TRUE(gui_test::MatchesReference(page.StatusPicture(), "switch-status-rgb-gas", folders, kExactPicture));
    // One LED of the lit level (picture level 4 shows the block's level 3) in another colour is seen.
    sb::Block changed = block;
    changed[sb::LevelColour(3, 2) + 1] ^= 0xFF;
    EXPECT_TRUE(gui_test::DiffersFromReference(
        pages::ComposeSwitchPicture(pages::SwitchLayers::Small(), nullptr, &changed, 4, 1), "switch-status-rgb-gas",
        folders, kExactPicture));
    engine.mode = sim::WorkMode::Petrol;
    engine.levelIndicator = 0x01;
    Run(1000);
    EXPECT_TRUE(gui_test::MatchesReference(page.StatusPicture(), "switch-status-rgb-petrol", folders, kExactPicture));
}

TEST_F(ClassicPage, TheTabShowsTheClassicPanelAndItsBarsWriteItsBlock) {
    Connect();
    EXPECT_EQ(Find<QLabel>(sheet, "infoCentralkiNazwa")->text(), "LED");
    EXPECT_EQ(dialog().PanelKind(), 0);
    EXPECT_TRUE(InDialog<QWidget>("GridPanel33")->isVisibleTo(&dialog()));
    EXPECT_FALSE(InDialog<QWidget>("GridPanel23")->isVisibleTo(&dialog()));
    // The factory settings, save and load buttons serve the classic panel too.
    for (const char* file : {"Button7", "Button4", "Button3"})
        EXPECT_TRUE(InDialog<QWidget>(file)->isVisibleTo(&dialog())) << file;
    EXPECT_EQ(InDialog<QScrollBar>("SpinCentralkaJasnosc")->value(), 4) << "brightness 8 of the panel beyond the bar's 0-4";

    gui_test::KeyPress(InDialog<QScrollBar>("SpinCentralkaGlosnosc"), Qt::Key_Down);
    std::vector<PanelWrite> got = Settle();
    ASSERT_EQ(got.size(), 1u);
    ExpectWrite(got[0], 1, {3});
    EXPECT_EQ(PanelBlock()[1], 3);

    InDialog<QPushButton>("btnCentralkaJasnoscTest")->click();
    got = Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, 127);
}

TEST_F(ClassicPage, TheStatusPictureIsTheFixedOneOfTheLevelAndFuel) {
    Connect();
    page.ShowSwitchPanelState(true, false);
    sim::EngineState& engine = bus.master().engine();
    engine.mode = sim::WorkMode::Gas;
    engine.levelIndicator = 0x04;  // level 2
    Run(1000);
    const gui_test::ReferenceFolders folders = gui_test::TestReferenceFolders();
    EXPECT_TRUE(gui_test::MatchesReference(page.StatusPicture(), "switch-status-classic-gas", folders, kExactPicture));
    // One level less, one LED fewer lit, is seen.
    const sb::Block& block = *reinterpret_cast<const sb::Block*>(model.images().switchRgb);
    EXPECT_TRUE(gui_test::DiffersFromReference(pages::DrawSwitchPanelPicture(model.GetSwitchPanelLayout(), &block, 2, 1),
                                               "switch-status-classic-gas", folders, kExactPicture));
}

// However the installer moves a bar, what it then shows is written to the panel once, and the
// spinner beside it, the dialog's block and a saved file say the same.
TEST_F(RgbPage, EveryWayOfMovingABarWritesWhatItShowsOnce) {
    Connect();
    switchPageShown = false;  // no previews between the writes
    ShowDialog();
    test_common::ScratchDir dir;
    const std::string saved = dir / "saved.ini";
    ui::SetFileDialogHook([&](const ui::FileRequest&) { return std::optional<std::string>(saved); });
    struct Bar {
        const char* bar;
        const char* spinner;
        unsigned offset;
        std::uint8_t mask;
    };
    const Bar bars[] = {{"ScrollBar1", "Spinner4", sb::kBrightness, sb::kBrightnessMask},
                        {"ScrollBar2", "Spinner5", sb::kLoudness, sb::kLoudnessMask}};
    const sb::Block shownFirst = dialog().WorkingBlock();
    for (const Bar& b : bars)
        for (const Gesture g : kGestures) {
            SCOPED_TRACE(std::string(b.bar) + " by " + GestureName(g));
            dialog().LoadBlock(shownFirst);
            auto* bar = InDialog<QScrollBar>(b.bar);
            const int before = bar->value();
            MoveDown(bar, g);
            const int shown = bar->value();
            ASSERT_LT(shown, before);
            const std::vector<PanelWrite> got = Settle();
            ASSERT_EQ(got.size(), 1u);
            ExpectWrite(got[0], b.offset, {std::uint8_t((shownFirst[b.offset] & ~b.mask) | shown)});
            EXPECT_EQ(PanelBlock()[b.offset] & b.mask, shown);
            EXPECT_EQ(InDialog<Vcl::Ixenctrls::TSpinner>(b.spinner)->Position(), shown);
            EXPECT_EQ(DialogBlock()[b.offset] & b.mask, shown);
            InDialog<QPushButton>("Button4")->click();
            sb::Block file{};
            ASSERT_TRUE(model::LoadSwitchSettingsFile(saved, file).ok());
            EXPECT_EQ(file[b.offset] & b.mask, shown);
        }
}

TEST_F(ClassicPage, EveryWayOfMovingABarWritesWhatItShowsOnce) {
    Connect();
    switchPageShown = false;
    ShowDialog();
    const std::pair<const char*, unsigned> bars[] = {{"SpinCentralkaJasnosc", 0}, {"SpinCentralkaGlosnosc", 1}};
    for (const auto& [name, offset] : bars)
        for (const Gesture g : kGestures) {
            SCOPED_TRACE(std::string(name) + " by " + GestureName(g));
            dialog().LoadClassicBlock(4, 4);
            auto* bar = InDialog<QScrollBar>(name);
            MoveDown(bar, g);
            const int shown = bar->value();
            ASSERT_LT(shown, 4);
            const std::vector<PanelWrite> got = Settle();
            ASSERT_EQ(got.size(), 1u);
            ExpectWrite(got[0], offset, {std::uint8_t(shown)});
            EXPECT_EQ(PanelBlock()[offset], shown);
        }
}

// A left click on the status picture's button switches to petrol and one beside it opens the switch
// settings, a double click as often as a click. A right or a middle click does neither, and so does a
// press released over another place: the other part of the picture, or off the picture.
void ClickTheStatusPicture(SwitchPage& t, QLabel* picture, QPoint onButton, QPoint beside) {
    enum class Place { Button, Beside, Off };
    struct Case {
        Place press, release;
        Qt::MouseButton button;
        bool twice;  // a double click
        int petrol, settings;
    };
    constexpr Place B = Place::Button, S = Place::Beside, O = Place::Off;
    const Case cases[] = {
        {B, B, Qt::LeftButton, false, 1, 0}, {B, B, Qt::RightButton, false, 0, 0}, {B, B, Qt::MiddleButton, false, 0, 0},
        {S, S, Qt::LeftButton, false, 0, 1}, {S, S, Qt::RightButton, false, 0, 0}, {S, S, Qt::MiddleButton, false, 0, 0},
        {B, B, Qt::LeftButton, true, 1, 0},  {S, S, Qt::LeftButton, true, 0, 1},
        {B, O, Qt::LeftButton, false, 0, 0}, {S, O, Qt::LeftButton, false, 0, 0},
        {B, S, Qt::LeftButton, false, 0, 0}, {S, B, Qt::LeftButton, false, 0, 0},
    };
    const QPoint off(picture->width() + 5, picture->height() / 2);
    const auto at = [&](Place p) { return p == B ? onButton : p == S ? beside : off; };
    const auto name = [](Place p) { return p == B ? "the button" : p == S ? "beside it" : "off the picture"; };
    const auto petrolRequests = [&t] {
        int n = 0;
        for (const sim::LoggedRequest& r : t.bus.log()) n += r.text.rfind("command 1 arg", 0) == 0;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.twice ? "double click" : "click") + " of button " + std::to_string(int(c.button)) +
                     " pressed on " + name(c.press) + ", released on " + name(c.release));
        const int petrolBefore = petrolRequests(), settingsBefore = t.settingsOpened;
        gui_test::MouseMove(picture, at(c.press), Qt::NoButton);
        if (c.twice) {
            gui_test::DoubleClick(picture, at(c.press), c.button);
        } else {
            gui_test::MousePress(picture, at(c.press), c.button, c.button);
            gui_test::MouseMove(picture, at(c.release), c.button);
            gui_test::MouseRelease(picture, at(c.release), c.button, Qt::NoButton);
        }
        t.Run(500);
        EXPECT_EQ(petrolRequests() - petrolBefore, c.petrol);
        EXPECT_EQ(t.settingsOpened - settingsBefore, c.settings);
    }
}

TEST_F(RgbPage, TheComposedStatusPictureActsOnOneLeftClickOverOnePlace) {
    Connect();
    page.ShowSwitchPanelState(true, false);
    auto* picture = Find<QLabel>(*page.StatusPanel(), "imgCentralka3");
    ASSERT_TRUE(picture->isVisible());
    const QPoint centre((picture->width() + 1) / 2, (picture->height() + 1) / 2);
    ClickTheStatusPicture(*this, picture, centre, QPoint(1, 1));
}

TEST_F(ClassicPage, TheFixedStatusPictureActsOnOneLeftClickOverOnePlace) {
    Connect();
    page.ShowSwitchPanelState(true, false);
    auto* picture = Find<QLabel>(*page.StatusPanel(), "imgCentralka2");
    ASSERT_TRUE(picture->isVisible());
    // Picture coordinates: the 81 x 81 picture centred in the control, its button at 23, 24, 34 x 34.
    const QPoint offset((picture->width() - 81) / 2, (picture->height() - 81) / 2);
    ClickTheStatusPicture(*this, picture, offset + QPoint(40, 41), offset + QPoint(8, 8));
}

}  // namespace
