// The switch settings dialog: its controls, what each edits in the working
// block, the previews, the themes and dropped files.
#include "dialogs/RGBSwitchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/Spinner.h"
#include "dialogs/RGBSwitchFormParts.h"
#include "ui/ComponentTag.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

using Vcl::Ixenctrls::TScrollCode;
using Vcl::Ixenctrls::TSpinner;
using Vcl::Ixenctrls::scEndScroll;
namespace sb = model::switchblock;
namespace sc = dialogs::switchcolours;

namespace {

// Brightness is a 7-bit level, 0-127. The bar's page step moves it about a fifth of the range per
// click in the trough.
constexpr int kBrightnessMax = 127, kBrightnessPage = 26;
// Loudness has five steps, 0-4. Its spinner multiplies by 25, so step 4 shows as 100 %.
constexpr int kLoudnessMax = 4;
// Index of the last item of comboBox1_. PreviewLevel maps it to level 0, and PreviewActive maps it
// to 0.
constexpr int kPreviewPetrolItem = 5;
constexpr int kReserveRow = 5;  // the grid view's row of block level 0
// Passed unchanged to Hooks.SoundTest by the loudness row's Test button, whatever event is chosen.
constexpr int kButtonSoundTest = 3;  // the sound the loudness test plays
// The event list's items 0-3 stand for events 0, 1, 3 and 4 (2 is not used).
constexpr int kEventOfItem[] = {0, 1, 3, 4};

// The captions' Tags: section 6, key Tag x 100. The form keeps its Polish design captions until it is translated.
constexpr std::intptr_t kFactoryTag = 16, kSettingsTag = 25, kButtonRowTag = 315, kChooseTag = 346;
constexpr std::intptr_t kPreviewTag = 522, kTestTag = 523, kThemesTag = 524, kApplyTag = 525, kBrightnessTag = 526,
                        kLoudnessTag = 527, kChangeTag = 528, kSaveTag = 529, kLoadTag = 530, kPaletteTag = 531,
                        kSetTag = 532, kSelectionTag = 533, kAllTag = 534, kInvertTag = 535, kNoneTag = 536,
                        kJoinTag = 537, kEditTag = 538, kSaturationTag = 539, kHueTag = 540, kIntroTag = 541,
                        kAutoTag = 542;

// comboBox5_'s fifteen items. signalChanged stores item + 1 in the event byte's high nibble, so
// item 0 becomes 1 and item 14 becomes 15, which still fits four bits.
const char* const kSignals[] = {
    "Przycisk (Domyślny)", "Krótki sygnał", "Błąd (Domyślny)", "Pusty zbiornik (Domyślny)", "Długi sygnał",
    // The panel's ten melodies go by their numbers in every language.
    "M1.", "M2.", "M3.", "M4.", "M5.", "M6.", "M7.", "M8.", "M9.", "M10.",
};
// comboCentralkaMelodia_'s items. The chosen index, 0-15, is what ClassicSoundTest receives.
const char* const kClassicSounds[] = {
    "0: (N/O)", "1: C6.", "2: C7-", "3: C7--", "4: G7- G6-", "5: (N/D)", "6: (N/D)", "7: (N/D)",
    "8: (N/D)", "9: (N/D)", "10: (N/D)", "11: (N/D)", "12: (N/D)", "13: Fanfara", "14: Kurant", "15: Dzwony",
};

// Builds a push button whose UTF-8 caption is read as given, then names and tags it through
// ui::SetNameAndTag.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, std::intptr_t tag) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    ui::SetNameAndTag(b, name, tag);
    return b;
}

QLabel* Caption(QWidget* parent, const char* caption, std::intptr_t tag) {
    return ui::Tagged(new QLabel(QString::fromUtf8(caption), parent), tag);
}

// Builds a group box that is named and tagged like Button, so the language code can find it.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption, std::intptr_t tag) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    ui::SetNameAndTag(g, name, tag);
    return g;
}

// Builds a combo box whose items are added in list order, so each item's index is its position in
// the list.
QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    return c;
}

// Builds a spinner that displays position × multiplier with the given format. With 100/127,
// position 127 shows 100.0 %. With 0.5 and a maximum of 719, the hue tops out at 359.5°.
TSpinner* PercentSpinner(QWidget* parent, const char* name, int max, long double multiplier, const char* format) {
    auto* s = new TSpinner(parent);
    s->setObjectName(name);
    // Greyed (nothing chosen to edit, no panel to write to), its value still reads.
    ui::SetValueTextColor(s, ui::ToQColor(ui::clWindowText));
    s->SetMin(0);
    s->SetMax(max);
    s->SetValueMultiplier(multiplier);
    s->SetFormat(format);
    return s;
}

}  // namespace

// Every group must be built before the grid layout places it and before setDefaultBlock runs.
// LoadBlock and refreshSignalGroup touch widgets from all the groups.
TRGBSwitchForm::TRGBSwitchForm(QWidget* parent) : QWidget(parent) {
    setObjectName("TRGBSwitchForm");
    setWindowTitle(QString::fromUtf8("Ustawienia Centralki"));
    auto* main = new QGridLayout(this);
    buildPreviewGroup();
    buildCompositionsGroup();
    buildSettingsGroup();
    buildSoundGroup();
    buildClassicGroup();
    buildFileButtons();
    buildPaletteGroups();
    main->addWidget(groupBox6_, 0, 0);
    main->addWidget(groupBox1_, 1, 0);
    main->addWidget(gridPanel18_, 2, 0);
    // Settings span rows 0-1 of column 1. The classic and palette columns span all three rows.
    main->addWidget(groupBox3_, 0, 1, 2, 1);
    main->addWidget(gridPanel22_, 2, 1);
    main->addWidget(gridPanel33_, 0, 2, 3, 1);
    main->addWidget(gridPanel23_, 0, 3, 3, 1);
    // The classic panel stays hidden until SetPanelKind is called with a kind other than 1.
    gridPanel33_->hide();
    // Fills working_ with defaults and loads them into the controls before the first tab is shown.
    setDefaultBlock();
    switchTab(0);
    showCells(working_, false);
    refreshSignalGroup();
}

TRGBSwitchForm::~TRGBSwitchForm() = default;

void TRGBSwitchForm::buildPreviewGroup() {
    groupBox6_ = Group(this, "GroupBox6", "Podgląd", kPreviewTag);
    auto* l = new QVBoxLayout(groupBox6_);
    image1_ = new QLabel(groupBox6_);
    image1_->setObjectName("Image1");
    image1_->setAlignment(Qt::AlignCenter);
    image1_->setMinimumSize(96, 96);
    comboBox1_ = Combo(groupBox6_, "ComboBox1", {"4", "3", "2", "1", "Rezerwa", "Benzyna"});
    button8_ = Button(groupBox6_, "Button8", "Test", kTestTag);
    l->addWidget(image1_);
    l->addWidget(comboBox1_);
    l->addWidget(button8_);
    // activated fires only on a user choice, so setCurrentIndex from viewChanged does not re-enter
    // here. viewChanged calls previewLevelChanged itself.
    connect(comboBox1_, &QComboBox::activated, this, [this] { previewLevelChanged(); });
    // The Test button redraws with send set to true. SetPanelKind redraws with false.
    connect(button8_, &QPushButton::clicked, this, [this] { RedrawSmallPreview(true); });
}

void TRGBSwitchForm::buildCompositionsGroup() {
    groupBox1_ = Group(this, "GroupBox1", "Kompozycje", kThemesTag);
    auto* l = new QVBoxLayout(groupBox1_);
    listView1_ = new QListWidget(groupBox1_);
    listView1_->setObjectName("ListView1");
    button1_ = Button(groupBox1_, "Button1", "Użyj", kApplyTag);
    button1_->setEnabled(false);
    l->addWidget(listView1_);
    l->addWidget(button1_);
    // The Use button follows the list's current row, so it is enabled only while a theme is
    // selected. Row −1 means nothing is current.
    connect(listView1_, &QListWidget::currentRowChanged, this, [this](int row) { button1_->setEnabled(row >= 0); });
    connect(button1_, &QPushButton::clicked, this, [this] { applyTheme(); });
    connect(listView1_, &QListWidget::itemDoubleClicked, this, [this] { applyTheme(); });
}

void TRGBSwitchForm::buildSettingsGroup() {
    groupBox3_ = Group(this, "GroupBox3", "Ustawienia", kSettingsTag);
    auto* l = new QVBoxLayout(groupBox3_);
    tabSet1_ = new QTabBar(groupBox3_);
    tabSet1_->setObjectName("TabSet1");
    tabSet1_->addTab(QString::fromUtf8("Podstawowy"));
    tabSet1_->addTab(QString::fromUtf8("Zaawansowany"));
    // The picture view is added first and the grid second. switchTab relies on these stack indices
    // 0 and 1.
    views_ = new QStackedWidget(groupBox3_);

    panel101_ = new QWidget(views_);
    panel101_->setObjectName("Panel101");
    panel101_->setFocusPolicy(Qt::StrongFocus);
    auto* pl = new QVBoxLayout(panel101_);
    image2_ = new dialogs::TSwitchPictureView(panel101_);
    image2_->setObjectName("Image2");
    image2_->setMinimumSize(256, 256);
    // The form filters the picture's events, as it does for the grid, its labels and its cells, so
    // it can react to the mouse over them.
    image2_->installEventFilter(this);
    comboBox2_ = Combo(panel101_, "ComboBox2", {"Benzyna", "Gaz"});
    comboBox3_ = Combo(panel101_, "ComboBox3", {"Widok połączony", "4", "3", "2", "1", "Rezerwa"});
    // The picture opens in its second state and in the combined view.
    comboBox2_->setCurrentIndex(1);
    comboBox3_->setCurrentIndex(0);
    pl->addWidget(image2_, 1);
    auto* combos = new QHBoxLayout;
    combos->addWidget(comboBox2_);
    combos->addWidget(comboBox3_);
    pl->addLayout(combos);
    // comboBox2_ picks the state and comboBox3_ picks the level. viewChanged is told which one
    // moved so it can sync the small preview's level.
    connect(comboBox2_, &QComboBox::activated, this, [this] { viewChanged(false); });
    connect(comboBox3_, &QComboBox::activated, this, [this] { viewChanged(true); });

    gridPanel7_ = new QWidget(views_);
    gridPanel7_->setObjectName("GridPanel7");
    gridPanel7_->setFocusPolicy(Qt::StrongFocus);
    gridPanel7_->installEventFilter(this);
    auto* grid = new QGridLayout(gridPanel7_);
    const char* const labels[] = {"Przycisk", "4", "3", "2", "1", "0"};
    // Row labels take rows 0 to kRows−1. Row 0 is the button row and gets its own Tag. The other
    // rows show level numbers.
    for (int r = 0; r < sc::kRows; ++r) {
        auto* label = new QLabel(QString::fromUtf8(labels[r]), gridPanel7_);
        // The reserve level's row takes the reserve's name with the language.
        label->setObjectName(r == kReserveRow ? QString("Panel97") : QString("RowLabel%1").arg(r));
        if (r == 0) ui::SetTag(label, kButtonRowTag);
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
        label->installEventFilter(this);
        rowLabels_[std::size_t(r)] = label;
        grid->addWidget(label, r, 0);
    }
    // One cell for every column from 1 and every row from 1. Each cell is given its (column, row)
    // and sits at the same place in the grid.
    for (int r = 1; r < sc::kRows; ++r)
        for (int c = 1; c < sc::kColumns; ++c) {
            auto* cell = new dialogs::TSwitchCell(gridPanel7_, c, r);
            cell->setObjectName(QString("Cell%1%2").arg(c).arg(r));
            cell->installEventFilter(this);
            cells_.push_back(cell);
            grid->addWidget(cell, r, c);
        }
    // The button row holds only two colour cells, at columns 2 and 4. Both go into cells_ after
    // the level cells.
    auto* petrol = new dialogs::TSwitchCell(gridPanel7_, 2, 0);
    petrol->setObjectName("Panel24");
    petrol->setToolTip(QString::fromUtf8("Benzyna"));
    auto* gas = new dialogs::TSwitchCell(gridPanel7_, 4, 0);
    gas->setObjectName("Panel25");
    gas->setToolTip(QString::fromUtf8("Gaz"));
    for (auto* cell : {petrol, gas}) {
        cell->installEventFilter(this);
        cells_.push_back(cell);
    }
    grid->addWidget(petrol, 0, 2);
    grid->addWidget(gas, 0, 4);
    // The button row's slots left of each button colour stand for no colour (selection bits 20 and 22).
    const std::pair<const char*, int> slots[] = {{"Panel23", 1}, {"Panel89", 3}};
    // The two disabled "no colour" slots fill columns 1 and 3 of row 0, just left of the petrol
    // and gas cells.
    for (std::size_t i = 0; i < std::size(slots); ++i) {
        auto* slot = new QLabel(QString::fromUtf8("Rezerwa"), gridPanel7_);
        slot->setObjectName(slots[i].first);
        slot->setAlignment(Qt::AlignCenter);
        slot->setEnabled(false);
        grid->addWidget(slot, 0, slots[i].second);
        reservePanels_[i] = slot;
    }
    // The third reserve panel is the reserve level's row label itself, so all three reserve-named
    // widgets sit in one array.
    reservePanels_[2] = rowLabels_[kReserveRow];

    views_->addWidget(panel101_);
    views_->addWidget(gridPanel7_);
    l->addWidget(tabSet1_);
    l->addWidget(views_, 1);
    connect(tabSet1_, &QTabBar::currentChanged, this, [this](int tab) { switchTab(tab); });
}

void TRGBSwitchForm::buildSoundGroup() {
    gridPanel22_ = new QWidget(this);
    gridPanel22_->setObjectName("GridPanel22");
    auto* g = new QGridLayout(gridPanel22_);

    g->addWidget(Caption(gridPanel22_, "Jasność", kBrightnessTag), 0, 0);
    auto* bar1 = new dialogs::TSwitchScrollBar(gridPanel22_);
    // Two pointers are kept: bar1 for its OnScroll callback, and scrollBar1_ as the plain scroll
    // bar the other methods use.
    scrollBar1_ = bar1;
    scrollBar1_->setObjectName("ScrollBar1");
    scrollBar1_->setRange(0, kBrightnessMax);
    scrollBar1_->setPageStep(kBrightnessPage);
    // Raw 0-127 is shown as a percentage. For example, 64 × 100/127 shows as 50.4 %.
    spinner4_ = PercentSpinner(gridPanel22_, "Spinner4", kBrightnessMax, 100.0L / kBrightnessMax, "0.0' %'");
    checkBox40_ = new QCheckBox("Auto", gridPanel22_);
    ui::SetNameAndTag(checkBox40_, "CheckBox40", kAutoTag);
    g->addWidget(scrollBar1_, 0, 1);
    g->addWidget(spinner4_, 0, 2);
    g->addWidget(checkBox40_, 0, 3);
    bar1->OnScroll = [this](int p, bool final) { brightnessScrolled(p, final); };
    // The spinner reports every step. Only scEndScroll counts as final, so the block is written
    // once, when scrolling ends.
    spinner4_->OnScroll = [this](TSpinner*, TScrollCode code, int& p) { brightnessScrolled(p, code == scEndScroll); };
    connect(checkBox40_, &QCheckBox::clicked, this, [this](bool on) {
        // Only the auto flag changes. The level bits are kept, so turning Auto on leaves the
        // stored brightness intact.
        working_[sb::kBrightness] = std::uint8_t((working_[sb::kBrightness] & sb::kBrightnessMask) |
                                                 (on ? sb::kAutoBrightness : 0));
        report(sb::kBrightness, 1);
    });

    // Loudness and the event signal: panels whose software knows sounds (and the service).
    panel102_ = new QWidget(gridPanel22_);
    panel102_->setObjectName("Panel102");
    auto* loud = new QGridLayout(panel102_);
    loud->setContentsMargins(0, 0, 0, 0);
    loud->addWidget(Caption(panel102_, "Głośność", kLoudnessTag), 0, 0);
    // The bar, spinner, test button and indicators have gridPanel22_ as parent. Adding them to
    // panel102_'s layout moves them into panel102_, so they hide and show with it.
    auto* bar2 = new dialogs::TSwitchScrollBar(gridPanel22_);
    scrollBar2_ = bar2;
    scrollBar2_->setObjectName("ScrollBar2");
    scrollBar2_->setRange(0, kLoudnessMax);
    scrollBar2_->setPageStep(1);
    // Five steps times 25 give 0, 25, 50, 75 and 100 %.
    spinner5_ = PercentSpinner(gridPanel22_, "Spinner5", kLoudnessMax, 25, "0' %'");
    button11_ = Button(gridPanel22_, "Button11", "Test", kTestTag);
    panel104_ = new QLabel(gridPanel22_);
    panel104_->setObjectName("Panel104");
    // This "0 %" label is visible only while the loudness is 0 (see refreshSignalGroup).
    label6_ = new QLabel(QString::fromUtf8("0 %"), gridPanel22_);
    label6_->setObjectName("Label6");
    loud->addWidget(scrollBar2_, 0, 1);
    loud->addWidget(spinner5_, 0, 2);
    loud->addWidget(button11_, 0, 3);
    loud->addWidget(panel104_, 0, 4);
    loud->addWidget(label6_, 0, 5);
    loud->setColumnStretch(1, 1);
    g->addWidget(panel102_, 1, 0, 1, 6);
    bar2->OnScroll = [this](int p, bool final) { loudnessScrolled(p, final); };
    spinner5_->OnScroll = [this](TSpinner*, TScrollCode code, int& p) { loudnessScrolled(p, code == scEndScroll); };
    connect(button11_, &QPushButton::clicked, this, [this] {
        if (Hooks.SoundTest) Hooks.SoundTest(kButtonSoundTest);
    });

    comboBox4_ = Combo(gridPanel22_, "ComboBox4", {"Wyłączone", "Przycisk", "Błąd", "Brak LPG"});
    // Its items take each language's texts after the first showing: it widens with them.
    comboBox4_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    button12_ = Button(gridPanel22_, "Button12", "Test", kTestTag);
    gridPanel36_ = new QWidget(gridPanel22_);
    gridPanel36_->setObjectName("GridPanel36");
    auto* signalRow = new QHBoxLayout(gridPanel36_);
    signalRow->setContentsMargins(0, 0, 0, 0);
    comboBox5_ = new QComboBox(gridPanel36_);
    comboBox5_->setObjectName("ComboBox5");
    // Item order must match kSignals, because the stored signal number is item + 1.
    for (const char* s : kSignals) comboBox5_->addItem(QString::fromUtf8(s));
    button13_ = Button(gridPanel36_, "Button13", "Zmień ..", kChangeTag);
    signalRow->addWidget(comboBox5_);
    signalRow->addWidget(button13_);
    panel103_ = new QWidget(gridPanel22_);
    panel103_->setObjectName("Panel103");
    auto* signal = new QHBoxLayout(panel103_);
    signal->setContentsMargins(0, 0, 0, 0);
    signal->addWidget(comboBox4_);
    signal->addWidget(button12_);
    signal->addWidget(gridPanel36_, 1);
    g->addWidget(panel103_, 2, 0, 1, 6);
    // The signal row also starts hidden until ShowSoundPanels.
    panel102_->hide();
    panel103_->hide();
    connect(comboBox4_, &QComboBox::activated, this, [this] { eventChanged(); });
    connect(comboBox5_, &QComboBox::activated, this, [this] { signalChanged(); });
    connect(button12_, &QPushButton::clicked, this, [this] {
        // Plays the sound of the chosen event, not the item number. For example, item 2 plays
        // sound 3.
        if (Hooks.SoundTest) Hooks.SoundTest(SelectedEventSound());
    });
    connect(button13_, &QPushButton::clicked, this, [this] {
        // The melody editor is not made yet.
        QDialog editor(this);
        editor.setObjectName("TRGBSwitchMelodyEditor");
        auto* text = new QLabel("UNDER CONSTRUCTION!", &editor);
        (new QVBoxLayout(&editor))->addWidget(text);
        editor.exec();
    });

    checkBox41_ = new QCheckBox("Intro", gridPanel22_);
    ui::SetNameAndTag(checkBox41_, "CheckBox41", kIntroTag);
    checkBox41_->setToolTip("Plays an intro, when powered on.");
    g->addWidget(checkBox41_, 3, 0);
    connect(checkBox41_, &QCheckBox::clicked, this, [this](bool on) {
        // Sets or clears only the intro bit. The loudness level in the same byte is preserved, and
        // the single byte is reported.
        working_[sb::kLoudness] = std::uint8_t(on ? working_[sb::kLoudness] | sb::kIntro
                                                  : working_[sb::kLoudness] & ~sb::kIntro);
        report(sb::kLoudness, 1);
    });
}

void TRGBSwitchForm::buildClassicGroup() {
    gridPanel33_ = new QWidget(this);
    gridPanel33_->setObjectName("GridPanel33");
    auto* g = new QGridLayout(gridPanel33_);
    auto* brightness = new dialogs::TSwitchScrollBar(gridPanel33_);
    auto* volume = new dialogs::TSwitchScrollBar(gridPanel33_);
    spinCentralkaJasnosc_ = brightness;
    spinCentralkaGlosnosc_ = volume;
    spinCentralkaJasnosc_->setObjectName("SpinCentralkaJasnosc");
    spinCentralkaGlosnosc_->setObjectName("SpinCentralkaGlosnosc");
    // Both classic bars run 0-4, the same range as the RGB loudness.
    for (QScrollBar* bar : {spinCentralkaJasnosc_, spinCentralkaGlosnosc_}) bar->setRange(0, kLoudnessMax);
    btnCentralkaJasnoscTest_ = Button(gridPanel33_, "btnCentralkaJasnoscTest", "Test", kTestTag);
    btnCentralkaGlosnoscTest_ = Button(gridPanel33_, "btnCentralkaGlosnoscTest", "Test", kTestTag);
    comboCentralkaMelodia_ = new QComboBox(gridPanel33_);
    comboCentralkaMelodia_->setObjectName("ComboCentralkaMelodia");
    for (const char* s : kClassicSounds) comboCentralkaMelodia_->addItem(QString::fromUtf8(s));
    g->addWidget(Caption(gridPanel33_, "Jasność", kBrightnessTag), 0, 0);
    g->addWidget(spinCentralkaJasnosc_, 0, 1);
    g->addWidget(btnCentralkaJasnoscTest_, 0, 2);
    g->addWidget(Caption(gridPanel33_, "Głośność", kLoudnessTag), 1, 0);
    g->addWidget(spinCentralkaGlosnosc_, 1, 1);
    g->addWidget(btnCentralkaGlosnoscTest_, 1, 2);
    // The sound the volume test plays: a service choice.
    pnlCentralkaMelodia_ = new QWidget(gridPanel33_);
    pnlCentralkaMelodia_->setObjectName("pnlCentralkaMelodia");
    auto* melody = new QHBoxLayout(pnlCentralkaMelodia_);
    melody->setContentsMargins(0, 0, 0, 0);
    melody->addWidget(comboCentralkaMelodia_);
    g->addWidget(pnlCentralkaMelodia_, 2, 0, 1, 3);
    pnlCentralkaMelodia_->hide();
    // The classic controls are not kept in working_. Their values go straight to the hooks, and
    // only when scrolling ends.
    brightness->OnScroll = [this](int p, bool final) {
        if (final && Hooks.ClassicBrightness) Hooks.ClassicBrightness(p);
    };
    volume->OnScroll = [this](int p, bool final) {
        if (final && Hooks.ClassicVolume) Hooks.ClassicVolume(p);
    };
    connect(btnCentralkaJasnoscTest_, &QPushButton::clicked, this, [this] {
        if (Hooks.ClassicPatternTest) Hooks.ClassicPatternTest();
    });
    connect(btnCentralkaGlosnoscTest_, &QPushButton::clicked, this, [this] {
        // Plays the sound chosen in the hidden melody combo. Its index is passed as is.
        if (Hooks.ClassicSoundTest) Hooks.ClassicSoundTest(comboCentralkaMelodia_->currentIndex());
    });
}

void TRGBSwitchForm::buildFileButtons() {
    gridPanel18_ = new QWidget(this);
    gridPanel18_->setObjectName("GridPanel18");
    auto* l = new QVBoxLayout(gridPanel18_);
    auto* factory = Button(gridPanel18_, "Button7", "Ustawienia fabryczne", kFactoryTag);
    auto* save = Button(gridPanel18_, "Button4", "Zapisz ..", kSaveTag);
    auto* load = Button(gridPanel18_, "Button3", "Wczytaj ..", kLoadTag);
    for (auto* b : {factory, save, load}) l->addWidget(b);
    // Each file button only forwards to its hook, and does nothing when the hook is unset.
    connect(factory, &QPushButton::clicked, this, [this] {
        if (Hooks.FactorySettings) Hooks.FactorySettings();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        if (Hooks.SaveSettings) Hooks.SaveSettings();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        if (Hooks.LoadSettings) Hooks.LoadSettings();
    });
}

void TRGBSwitchForm::buildPaletteGroups() {
    gridPanel23_ = new QWidget(this);
    gridPanel23_->setObjectName("GridPanel23");
    auto* column = new QVBoxLayout(gridPanel23_);

    auto* groupBox2 = Group(gridPanel23_, "GroupBox2", "Paleta", kPaletteTag);
    auto* pl = new QVBoxLayout(groupBox2);
    gridPanel2_ = new QWidget(groupBox2);
    gridPanel2_->setObjectName("GridPanel2");
    gridPanel2_->setFocusPolicy(Qt::StrongFocus);
    gridPanel2_->installEventFilter(this);
    auto* grid = new QGridLayout(gridPanel2_);
    // Cell i is placed at row i / kColumns and column i % kColumns, filling the grid row by row.
    // Its (−1, −1) position marks it as a palette cell rather than a switch cell.
    for (int i = 0; i < sc::Palette::kCells; ++i) {
        auto* cell = new dialogs::TSwitchCell(gridPanel2_, -1, -1, i);
        cell->setObjectName(i == sc::Palette::kOff ? QString("Panel4")
                                                   : i == sc::Palette::kCells - 1 ? QString("Panel5")
                                                                                  : QString("PaletteCell%1").arg(i));
        if (i == sc::Palette::kOff) cell->setToolTip(QString::fromUtf8("Zgaś"));
        cell->installEventFilter(this);
        paletteCells_.push_back(cell);
        grid->addWidget(cell, i / sc::Palette::kColumns, i % sc::Palette::kColumns);
    }
    button2_ = Button(groupBox2, "Button2", "Wybierz ..", kChooseTag);
    button6_ = Button(groupBox2, "Button6", "Ustaw", kSetTag);
    pl->addWidget(gridPanel2_);
    pl->addWidget(button2_);
    pl->addWidget(button6_);
    connect(button2_, &QPushButton::clicked, this, [this] {
        // Edits a copy of the cursor cell's colour. The palette changes only if chooseColour
        // returns true.
        Colour c = palette_.colours[std::size_t(palette_.cursor())];
        if (chooseColour(c)) colourPaletteCell(palette_.cursor(), c, std::nullopt);
    });
    connect(button6_, &QPushButton::clicked, this,
            [this] { applyColour(selection_.mask, palette_.colours[std::size_t(palette_.cursor())]); });

    groupBox5_ = Group(gridPanel23_, "GroupBox5", "Zaznaczenie", kSelectionTag);
    auto* sl = new QGridLayout(groupBox5_);
    auto* all = Button(groupBox5_, "Button10", "Wszystkie", kAllTag);
    auto* invert = Button(groupBox5_, "Button5", "Odwróć", kInvertTag);
    auto* none = Button(groupBox5_, "Button9", "Żaden", kNoneTag);
    checkBox39_ = new QCheckBox(QString::fromUtf8("Łącz zaznaczenia"), groupBox5_);
    ui::SetNameAndTag(checkBox39_, "CheckBox39", kJoinTag);
    sl->addWidget(all, 0, 0);
    sl->addWidget(invert, 0, 1);
    sl->addWidget(none, 0, 2);
    sl->addWidget(checkBox39_, 1, 0, 1, 3);
    // The three selection buttons share selectionButton and differ only in the CellSelection
    // member they pass.
    connect(all, &QPushButton::clicked, this, [this] { selectionButton(&sc::CellSelection::SelectAll); });
    connect(invert, &QPushButton::clicked, this, [this] { selectionButton(&sc::CellSelection::Invert); });
    connect(none, &QPushButton::clicked, this, [this] { selectionButton(&sc::CellSelection::SelectNone); });
    connect(checkBox39_, &QCheckBox::clicked, this, [this](bool on) {
        if (Hooks.JoinOptionChanged) Hooks.JoinOptionChanged(on);
    });

    groupBox4_ = Group(gridPanel23_, "GroupBox4", "Edycja", kEditTag);
    auto* el = new QGridLayout(groupBox4_);
    // Brightness and saturation run 0-255 and are shown as percentages, so 255 reads 100.0 %.
    spinner1_ = PercentSpinner(groupBox4_, "Spinner1", 255, 100.0L / 255, "0.0' %'");
    spinner2_ = PercentSpinner(groupBox4_, "Spinner2", 255, 100.0L / 255, "0.0' %'");
    // Hue runs 0-719 in half-degree steps and wraps. One step above 719 returns to 0, so the dial
    // turns continuously.
    spinner3_ = PercentSpinner(groupBox4_, "Spinner3", 719, 0.5L, "0.0' °'");
    spinner3_->SetWrap(true);
    const struct {
        const char* caption;
        std::intptr_t tag;
    } names[] = {{"Jasność", kBrightnessTag}, {"Nasycenie", kSaturationTag}, {"Barwa", kHueTag}};
    int row = 0;
    // names[] follows the same order as this list, so row indexes both the captions and the grid
    // rows.
    for (TSpinner* s : {spinner1_, spinner2_, spinner3_}) {
        // Brightness and saturation reset to 200, and hue resets to 0.
        s->SetDefaultPosition(s == spinner3_ ? 0 : 200);
        s->SetPosition(s->DefaultPosition());
        el->addWidget(Caption(groupBox4_, names[row].caption, names[row].tag), row, 0);
        el->addWidget(s, row++, 1);
        s->OnScroll = [this](TSpinner* sender, TScrollCode code, int& p) { editScrolled(sender, code, p); };
    }

    column->addWidget(groupBox2);
    column->addWidget(groupBox5_);
    column->addWidget(groupBox4_);
    column->addStretch(1);
    // Called once the palette cells exist, so the cells show the palette's colours from the start.
    syncPaletteCells();
}

void TRGBSwitchForm::setDefaultBlock() {
    // Colours are stored as single integers for sc::PutColour. The trailing note gives the gas
    // button's components.
    constexpr Colour kGreen = 0x00FF00, kRed = 0x0000FF, kGasButton = 0xFFB450;  // (80, 180, 255)
    working_.fill(0);
    // Level n lights its first n LEDs. Level 1 gets one LED and the highest level gets all of
    // them.
    for (int level = 1; level < sb::kLevels; ++level)
        for (int led = 0; led < level; ++led) sc::PutColour(working_, sb::LevelColour(level, led), kGreen);
    // Level 0 (the reserve) gets only its first LED.
    sc::PutColour(working_, sb::LevelColour(0, 0), kRed);
    sc::PutColour(working_, sb::kButtonGas, kGasButton);
    // Full brightness with Auto off, and full loudness with no intro. The event byte stays 0, so
    // no event is chosen.
    working_[sb::kBrightness] = kBrightnessMax;
    working_[sb::kLoudness] = kLoudnessMax;
    // LoadBlock only shows the defaults. Nothing is sent through Hooks.Change.
    LoadBlock(working_);
}

// ---- the block's settings ----

void TRGBSwitchForm::report(unsigned offset, unsigned length) {
    // The hook gets the whole block plus the range that changed, so it can write just those bytes.
    if (Hooks.Change) Hooks.Change(working_, offset, length);
}

void TRGBSwitchForm::reportChangedColours(const Block& before) {
    // first starts past the end. If no byte differs it stays there and nothing is reported.
    unsigned first = sb::kColourBytes, last = 0;
    for (unsigned i = 0; i < sb::kColourBytes; ++i)
        if (before[i] != working_[i]) first = std::min(first, i), last = i;
    // Only the bytes that changed go to the panel, in one write.
    if (first < sb::kColourBytes) report(first, last - first + 1);
}

void TRGBSwitchForm::brightnessScrolled(int position, bool final) {
    {
        // The bar's signals are blocked while it follows the spinner, so the new value does not
        // come back as another scroll.
        const QSignalBlocker blockBar(scrollBar1_);
        scrollBar1_->setValue(position);
    }
    spinner4_->SetPosition(position);
    // While dragging, the controls follow the position, but the block and the panel change only on
    // the final position.
    if (!final) return;
    working_[sb::kBrightness] =
        std::uint8_t((working_[sb::kBrightness] & sb::kAutoBrightness) | (position & sb::kBrightnessMask));
    report(sb::kBrightness, 1);
}

void TRGBSwitchForm::loudnessScrolled(int position, bool final) {
    {
        const QSignalBlocker blockBar(scrollBar2_);
        scrollBar2_->setValue(position);
    }
    spinner5_->SetPosition(position);
    // refreshSignalGroup reads scrollBar2_, so the bar must be set first. Otherwise the test
    // buttons would follow the old loudness.
    refreshSignalGroup();
    if (!final) return;
    working_[sb::kLoudness] =
        std::uint8_t((working_[sb::kLoudness] & ~sb::kLoudnessMask) | (position & sb::kLoudnessMask));
    report(sb::kLoudness, 1);
}

void TRGBSwitchForm::refreshSignalGroup() {
    // Loudness 0 counts as muted. The muted icon and the "0 %" label show, and both test buttons
    // are disabled.
    const bool audible = scrollBar2_->value() > 0;
    panel104_->setText(audible ? QString::fromUtf8("◀)))") : QString::fromUtf8("◀ ×"));
    panel104_->setAlignment(audible ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    label6_->setVisible(!audible);
    button11_->setEnabled(audible);
    const bool eventChosen = comboBox4_->currentIndex() != 0;
    // The event test needs both sound and a chosen event. The signal choice needs only a chosen
    // event.
    button12_->setEnabled(audible && eventChosen);
    comboBox5_->setEnabled(eventChosen);
    gridPanel36_->setEnabled(eventChosen);
}

int TRGBSwitchForm::SelectedEventSound() const {
    const int item = comboBox4_->currentIndex();
    // Maps combo items to event numbers, skipping event 2: items 0 and 1 stay 0 and 1, item 2
    // becomes 3, and item 3 becomes 4. This is the inverse of kEventOfItem.
    return item > 1 ? item + 1 : item;
}

void TRGBSwitchForm::eventChanged() {
    // The event number goes in the low nibble. The chosen signal in the high nibble is kept.
    working_[sb::kEventSignal] = std::uint8_t((working_[sb::kEventSignal] & 0xF0) | (SelectedEventSound() & 0x0F));
    report(sb::kEventSignal, 1);
    refreshSignalGroup();
}

void TRGBSwitchForm::signalChanged() {
    working_[sb::kEventSignal] =
        std::uint8_t((working_[sb::kEventSignal] & 0x0F) | ((comboBox5_->currentIndex() + 1) & 0x0F) << 4);
    report(sb::kEventSignal, 1);
    refreshSignalGroup();
}

int TRGBSwitchForm::PreviewLevel() const {
    const int item = comboBox1_->currentIndex();
    // Items 0-5 give levels 5-0, so "4" gives 5, "Rezerwa" gives 1 and the petrol item gives 0. No
    // selection (−1) also gives 0.
    return item >= 0 && item <= kPreviewPetrolItem ? kPreviewPetrolItem - item : 0;
}

int TRGBSwitchForm::PreviewActive() const {
    const int item = comboBox1_->currentIndex();
    // Every level item is active. The petrol item and no selection are not.
    return item >= 0 && item < kPreviewPetrolItem ? 1 : 0;
}

void TRGBSwitchForm::RedrawSmallPreview(bool send) {
    // Without a SmallPicture hook the old image stays. send is passed through to the hook
    // unchanged.
    if (Hooks.SmallPicture)
        image1_->setPixmap(QPixmap::fromImage(Hooks.SmallPicture(working_, PreviewLevel(), PreviewActive(), send)));
}

void TRGBSwitchForm::previewLevelChanged() {
    RedrawSmallPreview(true);
    const int item = comboBox1_->currentIndex();
    // Marks the grid row that matches the preview. Item 0 ("4") marks row 1, "Rezerwa" marks row
    // 5, and the petrol item marks the button row 0.
    const int marked = item == kPreviewPetrolItem ? 0 : item + 1;
    for (int r = 0; r < sc::kRows; ++r) {
        QLabel* label = rowLabels_[std::size_t(r)];
        QPalette p = label->palette();
        // The marked row takes the form's highlight colour, and every other row takes the grid's
        // background.
        p.setColor(QPalette::Window, r == marked ? palette().color(QPalette::Highlight)
                                                 : gridPanel7_->palette().color(QPalette::Window));
        label->setPalette(p);
    }
}

void TRGBSwitchForm::viewChanged(bool fromViewLevel) {
    // In the combined view the small preview is left alone. Otherwise comboBox1_ follows whichever
    // combo moved.
    if (comboBox3_->currentIndex() != 0) {
        const int index = fromViewLevel ? comboBox3_->currentIndex() : comboBox2_->currentIndex();
        // Level items map one down, so comboBox3_ item 1 ("4") gives 0. From the state combo, 0
        // (petrol) gives the petrol item and 1 gives item 0.
        comboBox1_->setCurrentIndex(index == 0 ? kPreviewPetrolItem : index - 1);
        previewLevelChanged();
    }
    image2_->setToolTip(QString());
    redrawLargePreview();
}

void TRGBSwitchForm::redrawLargePreview() {
    if (!Hooks.LargePicture) return;
    const int item = comboBox3_->currentIndex();
    // A state of −1 (nothing chosen) is drawn as state 0.
    const int state = std::max(0, comboBox2_->currentIndex());
    if (item >= 1) {
        // Level items 1-5 give levels 5-1, matching PreviewLevel: "4" gives 5 and "Rezerwa" gives
        // 1.
        image2_->setPicture(Hooks.LargePicture(working_, 6 - item, state, ledUnderMouse_));
        return;
    }
    // The combined view: a full tank's colours with the reserve's colour on LED 1.
    Block combined{};
    std::copy_n(working_.begin(), sb::kColourBytes, combined.begin());
    // Only the colour bytes are copied. The settings bytes stay 0 in this drawing-only block.
    std::copy_n(working_.begin() + sb::LevelColour(0, 0), 3, combined.begin() + sb::LevelColour(4, 0));
    image2_->setPicture(Hooks.LargePicture(combined, 5, state, ledUnderMouse_));
}

void TRGBSwitchForm::LoadBlock(const Block& block) {
    working_ = block;
    {
        // Signals are blocked while the controls are set from the block, so the handlers do not
        // write back into working_ or report to the panel.
        const QSignalBlocker b1(checkBox40_), b2(comboBox4_), b3(comboBox5_), b4(checkBox41_), b5(scrollBar1_),
            b6(scrollBar2_);
        checkBox40_->setChecked(block[sb::kBrightness] & sb::kAutoBrightness);
        spinner4_->SetPosition(block[sb::kBrightness] & sb::kBrightnessMask);
        scrollBar1_->setValue(block[sb::kBrightness] & sb::kBrightnessMask);
        spinner5_->SetPosition(block[sb::kLoudness] & sb::kLoudnessMask);
        scrollBar2_->setValue(block[sb::kLoudness] & sb::kLoudnessMask);
        const int event = block[sb::kEventSignal] & 0x0F;
        const auto* item = std::find(std::begin(kEventOfItem), std::end(kEventOfItem), event);
        // An event nibble with no item, such as 2 or anything above 4, leaves the combo empty
        // (−1).
        comboBox4_->setCurrentIndex(item == std::end(kEventOfItem) ? -1 : int(item - std::begin(kEventOfItem)));
        // The high nibble stores item + 1. A nibble of 0 leaves the combo empty, and 5 selects
        // item 4.
        comboBox5_->setCurrentIndex((block[sb::kEventSignal] >> 4) - 1);
        checkBox41_->setChecked(block[sb::kLoudness] & sb::kIntro);
    }
    refreshSignalGroup();
    // The whole block is shown after the controls are set, and both picture paths are redrawn.
    showCells(working_, true);
    redrawLargePreview();
}

void TRGBSwitchForm::LoadClassicBlock(int brightness, int volume) {
    // The classic bars are set without emitting their signals.
    const QSignalBlocker b1(spinCentralkaJasnosc_), b2(spinCentralkaGlosnosc_);
    spinCentralkaJasnosc_->setValue(brightness);
    spinCentralkaGlosnosc_->setValue(volume);
}

void TRGBSwitchForm::SetPanelKind(int kind) {
    // Repeating the same kind does nothing, so the palette is not resynced and the preview is not
    // redrawn.
    if (kind == panelKind_) return;
    panelKind_ = kind;
    // Kind 1 shows the RGB groups. Any other kind shows only the classic panel.
    const bool rgb = kind == 1;
    gridPanel33_->setVisible(!rgb);
    // The file buttons serve both kinds.
    for (QWidget* w : {static_cast<QWidget*>(groupBox3_), gridPanel22_, static_cast<QWidget*>(groupBox1_), gridPanel23_})
        w->setVisible(rgb);
    // With RGB, the small preview shows only on the grid tab, as switchTab does.
    groupBox6_->setVisible(!rgb || tabSet1_->currentIndex() == 1);
    if (rgb) syncPaletteCells();
    RedrawSmallPreview(false);
}

void TRGBSwitchForm::FillCompositions(const std::vector<TThemeRecord>& themes) {
    // The list keeps its own copy, so each row index matches an entry in themes_.
    themes_ = themes;
    listView1_->clear();
    for (const auto& theme : themes_) listView1_->addItem(QString::fromStdString(theme.Name));
    button1_->setEnabled(false);
}

void TRGBSwitchForm::applyTheme() {
    const int row = listView1_->currentRow();
    // A stale or missing row is ignored.
    if (row < 0 || row >= int(themes_.size())) return;
    ApplyTheme(themes_[std::size_t(row)], working_);
    // A theme may change any colour, so the whole colour area is reported from offset 0.
    report(0, sb::kColourBytes);
    showCells(working_, true);
    redrawLargePreview();
}

void TRGBSwitchForm::switchTab(int tab) {
    if (tabSet1_->currentIndex() != tab) {
        // The tab bar's signals are blocked while it is set, so switchTab is not called a second
        // time through currentChanged.
        const QSignalBlocker block(tabSet1_);
        tabSet1_->setCurrentIndex(tab);
    }
    views_->setCurrentIndex(tab == sc::kGridTab ? 1 : 0);
    const bool grid = tab == sc::kGridTab;
    // The edit, selection and Set controls work only on the grid, so they are shown only there.
    groupBox4_->setVisible(grid);
    groupBox5_->setVisible(grid);
    button6_->setVisible(grid);
    groupBox6_->setVisible(grid || panelKind_ == 0);
    computeEditValues();
    refreshCellFrames();
    // The large picture is redrawn only on the picture tab, where it can be seen.
    if (!grid) redrawLargePreview();
}

void TRGBSwitchForm::SetIntroAvailable(bool on) { checkBox41_->setVisible(on); }

void TRGBSwitchForm::ShowSoundPanels() {
    panel102_->show();
    panel103_->show();
}

void TRGBSwitchForm::SetAcceptsFiles(bool on) {
    acceptsFiles_ = on;
    setAcceptDrops(on);
}

void TRGBSwitchForm::SetHintTexts(const QString& led1, const QString& leds2to4) {
    hintLed1_ = led1;
    hintLeds2to4_ = leds2to4;
}

void TRGBSwitchForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncPaletteCells();
    // Reapplies the current tab, which redoes the visibility and the edit values.
    switchTab(tabSet1_->currentIndex());
}

void TRGBSwitchForm::dragEnterEvent(QDragEnterEvent* event) {
    // Drops are taken only when SetAcceptsFiles allowed them and the data carries URLs.
    if (acceptsFiles_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TRGBSwitchForm::dropEvent(QDropEvent* event) {
    if (!acceptsFiles_ || !event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    // index is the URL's position in the drop, and it counts skipped entries too. Dropping a web
    // link and then a file passes the file with index 1.
    for (int index = 0; index < urls.size(); ++index) {
        const std::string path = urls[index].toLocalFile().toStdString();
        // A URL that is not a local file gives an empty path and is skipped.
        if (!path.empty() && Hooks.DroppedFile) Hooks.DroppedFile(path, index);
    }
}
