/*
 * Runs the gas switch panel page: its information rows and buttons, a status picture whose clicks
 * switch the car to petrol or open the settings, and every hook of the panel settings dialog. The
 * model holds the one copy of the panel's block: the dialog's edits reach it through
 * SwitchPanelUpdateSettings. A settings file replaces it only when the link can write it, and a
 * refused change reloads the dialog from it. The model reports back through ShowSwitchInfo and
 * ShowSwitchSettings, which fill the rows, pick the panel kind and enable the settings. A
 * repeating timer resends the dialog's preview to a digital panel while the switch page is shown;
 * commands pause it and fresh previews restart it.
 */
#include "pages/SwitchPanelPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "dialogs/ChangeRefused.h"
#include "dialogs/RGBSwitchForm.h"
#include "dialogs/SharedTextTags.h"
#include "model/ImageReads.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "model/SwitchPanelInfo.h"
#include "pages/InfoRows.h"
#include "pages/SwitchPicture.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/SwitchThemes.h"
#include "ui/ComponentTag.h"
#include "ui/FileDialog.h"
#include "ui/GridCells.h"
#include "ui/MessageBox.h"

namespace sb = model::switchblock;
namespace si = model::switchinfo;

namespace {

// Period of the repeating preview timer; restartTimer pushes the next tick a full period after a
// preview or an information read.
constexpr platform::DWORD kPreviewIntervalMs = 2000;
constexpr const char* kJoinOption = "RGBSwSelJn";
constexpr const char* kCustomColoursOption = "RGBSwColours";
constexpr const char* kFileFilter = "Text files (*.ini)|*.ini|All files |*.*";
constexpr const char* kFileExtension = ".ini";
// A classic panel's dialog needs software 3.0.0; an RGB panel's sounds 1.1 (0x101), its intro 1.7 (0x107).
constexpr unsigned kClassicSettingsVersion = 0x300, kSoundsVersion = 0x101, kIntroVersion = 0x107;
// Values of the layout's pictureSum(): classic panels use the fixed picture and RGB panels use the
// composed one.
constexpr int kFixedPicture = pages::kFixedSwitchPicture, kComposedPicture = pages::kComposedSwitchPicture;
// Margins in setContentsMargins order: left, top, right, bottom.
constexpr int kPanelMargins[] = {8, 2, 8, 2};
// [5]54 "Show/hide switch panel".
constexpr std::intptr_t kShowHideMenuTag = 54;
// Arguments of the SendDeviceCommandShort call in ButtonSwitchFactorySettings.
constexpr int kFactorySettingsCommand = 4, kPanelDevice = 4, kFactoryTimeOutMs = 250;
// The information rows' captions by their Tags ([6] Tag x 100), in the rows' order, as the
// controller's information has them: "Gas switch", "Software version", "Serial number", "Program state".
constexpr std::int32_t kInfoCaptionTags[] = {484, 519, 520, 521};

// An invalid colour turns off auto-fill and resets the palette entry, so the label shows through
// to its parent's background again.
void SetPanelColour(QLabel* label, const QColor& colour) {
    label->setAutoFillBackground(colour.isValid());
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour.isValid() ? colour : QColor());
    label->setPalette(p);
}

// Joins the 16 colours' hex texts with single spaces; wireDialog reads them back at a 7-character
// stride.
std::string ColoursText(const std::array<std::uint32_t, 16>& colours) {
    std::string text;
    for (auto c : colours) text += (text.empty() ? "" : " ") + model::ColorToHexText(c);
    return text;
}

}  // namespace

// Mouse messages of the two status pictures.
class TSwitchPanelPage::StatusFilter : public QObject {
public:
    explicit StatusFilter(TSwitchPanelPage& page) : page_(page) {}
    // Every event of a watched picture goes to the page; statusMouse always returns false, so the
    // labels still get every event.
    bool eventFilter(QObject* watched, QEvent* event) override { return page_.statusMouse(watched, event); }

private:
    TSwitchPanelPage& page_;
};

TSwitchPanelPage::TSwitchPanelPage(QWidget& window, TSterownik& model, TModulJezyka& language,
                                   TOpcjeProgramuRejestr& options)
    : window_(window), model_(model), language_(language), options_(options),
      dialog_(std::make_unique<TRGBSwitchForm>()), statusFilter_(std::make_unique<StatusFilter>(*this)) {
    // The status panel has no parent, so the destructor deletes it; it exists before Build has
    // run.
    statusPanel_ = new QWidget;
    statusPanel_->setObjectName("pnlCentralkaStanPolaczenia");
    auto* l = new QVBoxLayout(statusPanel_);
    l->setContentsMargins(kPanelMargins[0], kPanelMargins[1], kPanelMargins[2], kPanelMargins[3]);
    fixedPicture_ = new QLabel(statusPanel_);
    fixedPicture_->setObjectName("imgCentralka2");
    composedPicture_ = new QLabel(statusPanel_);
    composedPicture_->setObjectName("imgCentralka3");
    for (QLabel* picture : {fixedPicture_, composedPicture_}) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setMouseTracking(true);
        picture->installEventFilter(statusFilter_.get());
        picture->hide();
        l->addWidget(picture);
    }
    // The panel stays hidden until ShowSwitchStatusPanel or the show/hide menu item reveals it.
    statusPanel_->hide();
    // The composed picture starts with every LED off.
    composedPicture_->setPixmap(
        QPixmap::fromImage(pages::ComposeSwitchPicture(pages::SwitchLayers::Small(), nullptr, nullptr, 0, 0)));
    // Loads the dialog's options and installs all its hooks before anything can open it.
    wireDialog();
}

TSwitchPanelPage::~TSwitchPanelPage() {
    // Stopping the timer first means no tick can call SwitchTimerTimer during destruction.
    stopTimer();
    // A picture sends Leave and Hide events as it dies; none may reach a half-destroyed page.
    for (QLabel* picture : {fixedPicture_, composedPicture_}) picture->removeEventFilter(statusFilter_.get());
    delete statusPanel_;
}

sb::Block& TSwitchPanelPage::modelBlock() {
    // Views the model's switch image as the block the dialog edits; assigning through this
    // reference (applySettingsFile) changes the model's own copy.
    return *reinterpret_cast<Block*>(model_.images().switchRgb);
}

// Builds a grid of the four information rows spanning both columns, two rows of button pairs, and
// the firmware area, which takes all the remaining height.
void TSwitchPanelPage::Build(QWidget& sheet) {
    // The page scrolls where the window is too low for its rows (its catalog stands several rows high).
    auto* grid = new QGridLayout;
    ui::ScrollingColumn(sheet)->addLayout(grid);
    const auto label = [&sheet](const char* name) {
        auto* l = new QLabel(&sheet);
        l->setObjectName(name);
        return l;
    };
    infoName_ = label("infoCentralkiNazwa");
    infoVersion_ = label("infoCentralkiWersja");
    infoSerial_ = label("infoCentralkiNumerSeryjny");
    infoState_ = pages::MakeStatePanel(&sheet, "infoCentralkiStanProgramu");
    infoRows_ = {pages::MakeInfoRow(&sheet, "pnlInfoCentralkiNazwa", infoName_),
                 pages::MakeInfoRow(&sheet, "pnlInfoCentralkiWersja", infoVersion_),
                 pages::MakeInfoRow(&sheet, "pnlInfoCentralkiSerial", infoSerial_),
                 pages::MakeStateRow(&sheet, "pnlInfoCentralkiStanProgramu", infoState_)};
    // kInfoCaptionTags follows infoRows_ order, and Translate reads each row's caption back
    // through its tag.
    for (std::size_t i = 0; i < infoRows_.size(); ++i) ui::SetTag(infoRows_[i], kInfoCaptionTags[i]);
    const auto button = [&sheet](const char* name, std::int32_t tag) {
        auto* b = new QPushButton(&sheet);
        b->setObjectName(name);
        b->setProperty("Tag", tag);
        return b;
    };
    button9_ = button("Button9", 350);
    readInfo_ = button("btnCzytajInfoCentralki", 303);
    exchange_ = button("btnWymianaFirmwareCentralka", 274);
    button11_ = button("Button11", 346);
    int row = 0;
    for (QLabel* info : infoRows_) grid->addWidget(info, row++, 0, 1, 2);
    grid->addWidget(readInfo_, row, 0);
    grid->addWidget(button9_, row++, 1);
    grid->addWidget(button11_, row, 0);
    grid->addWidget(exchange_, row++, 1);
    firmwareArea_ = new QWidget(&sheet);
    firmwareArea_->setObjectName("pnlCentralkaFirmware");
    grid->addWidget(firmwareArea_, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    QObject::connect(button9_, &QPushButton::clicked, [this] {
        if (Hooks.ShowSwitchSettings) Hooks.ShowSwitchSettings();
    });
    QObject::connect(readInfo_, &QPushButton::clicked, [this] { btnCzytajInfoCentralkiClick(); });
    QObject::connect(button11_, &QPushButton::clicked, [this] {
        if (Hooks.ChooseFirmware) Hooks.ChooseFirmware();
    });
    QObject::connect(exchange_, &QPushButton::clicked, [this] {
        if (Hooks.ExchangeFirmware) Hooks.ExchangeFirmware();
    });
    // Translate returns early until button9_ exists, so it has to run here at the end of Build.
    Translate();
}

void TSwitchPanelPage::ScaleLayout() {
    // The switch's information follows the height of the pages (the firmware page's, which every page shares).
    pages::ScaleInfoRows(infoRows_, std::array<QWidget*, kInfoRows>{infoName_, infoVersion_, infoSerial_, infoState_});
}

void TSwitchPanelPage::Activate(TPageId shown) {
    if (shown != TPageId::SwitchPanel) return;
    // The serial number from the model's last information shows before the new read comes back.
    if (infoSerial_) infoSerial_->setText(QString::fromStdString(si::SerialText(model_.GetSwitchPanelInfo())));
    stopTimer();
    // The timer has just stopped, so the restart inside this read does nothing; the preview stays
    // off until UpdateSwitchTimer or SetSwitchTimer starts it again.
    btnCzytajInfoCentralkiClick();
}

void TSwitchPanelPage::Translate() {
    // Translate can be called before Build; a null button9_ means there are no widgets to
    // translate yet.
    if (!button9_) return;
    button9_->setText(QString::fromStdString(language_.GetText("6", "035000")));
    readInfo_->setText(QString::fromStdString(language_.GetText("6", "030300")));
    exchange_->setText(QString::fromStdString(language_.GetText("6", "027400")));
    button11_->setText(QString::fromStdString(language_.GetText("6", "034600")));
    for (QLabel* caption : infoRows_) caption->setText(QString::fromStdString(language_.TextByTag(ui::Tag(caption))));
    // A panel's state shown in words ("OK") follows the language too.
    if (stateShowsOk_) infoState_->setText(QString::fromStdString(language_.GetText("10", "039")));
    // The dialog translates its own item lists, looking up each section and key through FindText.
    dialog_->TranslateItems([this](const char* section, const char* key) { return language_.FindText(section, key); });
}

// ---- the dialog's hooks ----

void TSwitchPanelPage::wireDialog() {
    TRGBSwitchForm& d = *dialog_;
    d.FillCompositions(SwitchPanelThemes());
    // With no stored option, the join option starts on.
    d.SetJoinOption(options_.ReadBoolDef(kJoinOption, true));
    // Our own option: the custom colours of the palette and the colour dialog.
    std::array<std::uint32_t, 16> custom{};
    const dialogs::switchcolours::Palette initial;
    // The default custom colours are the first 16 of a fresh palette, and their text is the
    // fallback when the option is missing.
    std::copy_n(initial.colours.begin(), custom.size(), custom.begin());
    const std::string stored = options_.ReadStringDef(kCustomColoursOption, ColoursText(custom));
    // Each colour takes 6 characters plus a separator, so colour i starts at i*7; for example, i =
    // 2 reads characters 14 to 19 and needs a text of at least 20 characters, and a shorter text
    // leaves the later colours at their defaults.
    for (std::size_t i = 0; i < custom.size() && i * 7 + 6 <= stored.size(); ++i) {
        const auto colour = model::HexTextToColor(std::string_view(stored).substr(i * 7, 6));
        // Text that does not parse as a colour keeps the default for that slot.
        if (colour != model::kNoSwitchColour) custom[i] = colour;
    }
    d.SetCustomColours(custom);

    TRGBSwitchFormHooks& h = d.Hooks;
    // The dialog reports the block first, and onSettingsChange takes it last.
    h.Change = [this](const Block& block, unsigned offset, unsigned length) { onSettingsChange(offset, length, block); };
    h.SmallPicture = [this](const Block& block, int level, int state, bool send) {
        return smallPicture(block, level, state, send);
    };
    h.LargePicture = [this](const Block& block, int level, int state, int led) {
        // Panels below the composed picture get an empty large picture.
        if (model_.GetSwitchPanelLayout().pictureSum() < kComposedPicture) return QImage();
        pages::SwitchHighlights highlights{};
        // A LED index outside the highlight array, such as -1, leaves every LED unhighlighted.
        if (led >= 0 && led < int(highlights.size())) highlights[std::size_t(led)] = pages::kLedUnderMouseHighlight;
        return pages::ComposeSwitchPicture(pages::SwitchLayers::Large(), &highlights, &block, level, state);
    };
    h.HitTest = [](double x, double y) { return pages::SwitchPictureHitTest(pages::SwitchLayers::Large(), x, y); };
    h.DroppedFile = [this](const std::string& path, int index) { OnSwitchSettingsFileDropped(path, index); };
    h.SaveSettings = [this] { ButtonSwitchSaveSettings(); };
    h.LoadSettings = [this] { ButtonSwitchLoadSettings(); };
    h.FactorySettings = [this] { ButtonSwitchFactorySettings(); };
    h.SoundTest = [this](int sound) { model_.SwitchPanelSoundTest(std::uint8_t(sound)); };
    // The classic panel's commands keep the preview timer quiet while they go.
    const auto quietly = [this](const std::function<void()>& send) {
        // The timer is restarted only if it was running, so a command never turns the preview on.
        const bool running = SwitchTimerRunning();
        stopTimer();
        send();
        if (running) startTimer();
    };
    h.ClassicPatternTest = [this, quietly] { quietly([this] { model_.SwitchPanelTest(); }); };
    h.ClassicSoundTest = [this, quietly](int sound) {
        quietly([this, sound] { model_.SwitchPanelSoundTest(std::uint8_t(sound)); });
    };
    h.ClassicBrightness = [this, quietly](int p) {
        quietly([this, p] {
            // A value the model could not write sends the dialog back to the panel's stored
            // values.
            if (!model_.SwitchPanelSetBrightness(std::uint8_t(p))) refuseUnwritten();
        });
    };
    h.ClassicVolume = [this, quietly](int p) {
        quietly([this, p] {
            if (!model_.SwitchPanelSetVolume(std::uint8_t(p))) refuseUnwritten();
        });
    };
    h.CustomColoursChanged = [this](const std::array<std::uint32_t, 16>& colours) {
        // Colours are saved in the same spaced hex text that wireDialog parses.
        options_.WriteString(kCustomColoursOption, ColoursText(colours));
    };
    h.JoinOptionChanged = [this](bool on) { options_.WriteBool(kJoinOption, on); };
}

// The panel's settings are edited while the dialog knows the panel, its block came on this link, and the link
// carries a write to the controller it answers behind. The settings button, which opens them, is greyed with them
// while the link cannot carry the write; a panel not known yet leaves it on, as opening the settings reads the
// panel anew.
void TSwitchPanelPage::enableSettings(bool known) {
    // panelKnown_ is kept so WriteReach can recompute the state when only the link's reach
    // changes.
    panelKnown_ = known;
    if (Hooks.EnableSwitchPage) Hooks.EnableSwitchPage(known && blockWritable());
    // During a firmware exchange, button9_ keeps the disabled state set by
    // BeginSwitchFirmwareExchange.
    if (button9_ && !exchanging_) button9_->setEnabled(model_.CanWrite(model::TWriter::SwitchPanelSettings));
}

bool TSwitchPanelPage::blockWritable() const {
    return model_.CanWrite(model::TWriter::SwitchPanelSettings, model::TImage::SwitchPanelBlock);
}

void TSwitchPanelPage::WriteReach() { enableSettings(panelKnown_); }

// A change the link could not carry (made before the dialog was greyed): the panel's values again, and the
// installer told over the window.
void TSwitchPanelPage::refuseUnwritten() {
    const TSwitchPanelLayout& layout = model_.GetSwitchPanelLayout();
    // A classic panel reloads its two classic images; other panels reload the whole block.
    if (layout.pictureSum() == kFixedPicture)
        dialog_->LoadClassicBlock(model_.images().switchClassic[0], model_.images().switchClassic[1]);
    else
        dialog_->LoadBlock(modelBlock());
    dialogs::TellChangeRefused(&window_, language_);
}

void TSwitchPanelPage::onSettingsChange(unsigned offset, unsigned length, const Block& block) {
    // The model's copy first: the page, the dialog and the panel share it.
    if (!model_.SwitchPanelUpdateSettings(offset, block.data() + offset, length)) return refuseUnwritten();
    // A new brightness shows on the panel at once.
    if (offset == sb::kBrightness && length == 1 && Hooks.SwitchPageShown && Hooks.SwitchPageShown())
        model_.SwitchPanelLedTest(std::uint8_t(dialog_->PreviewLevel()), dialog_->PreviewActive(), 0);
}

QImage TSwitchPanelPage::smallPicture(const Block& block, int level, int fuelState, bool send) {
    const TSwitchPanelLayout& layout = model_.GetSwitchPanelLayout();
    // Composed panels are built from layers; every other layout is drawn from the layout itself.
    QImage picture = layout.pictureSum() >= kComposedPicture
                         ? pages::ComposeSwitchPicture(pages::SwitchLayers::Small(), nullptr, &block, level, fuelState)
                         : pages::DrawSwitchPanelPicture(layout, &block, level, fuelState);
    // The dialog's send flag takes effect only while the switch page is shown.
    if (send && Hooks.SwitchPageShown && Hooks.SwitchPageShown()) sendPreview(level, fuelState);
    return picture;
}

void TSwitchPanelPage::sendPreview(int level, int fuelState) {
    // The next timer preview comes a full interval after this one.
    restartTimer();
    model_.SwitchPanelLedTest(std::uint8_t(level), fuelState, 0);
}

// ---- settings files ----

void TSwitchPanelPage::fileRefused(const model::SwitchFileResult& result) {
    using model::SwitchFileFault;
    // A missing file gets its own message, with no reason appended.
    if (result.fault == SwitchFileFault::Missing) {
        ui::ShowMessageBox(&window_, language_.GetText("11", "046"), ui::MessageIcon::Error);
        return;
    }
    // The general text, and what is wrong with this file.
    std::string reason;
    switch (result.fault) {
    case SwitchFileFault::Unreadable:
    // Reading and writing faults show the system's text for the stored errno value.
    case SwitchFileFault::NotWritten: reason = std::strerror(result.error); break;
    case SwitchFileFault::NoDeviceMark: reason = "Device=GasSwitch (4)?"; break;
    case SwitchFileFault::WrongVersion: reason = "Version=" + std::to_string(result.version); break;
    case SwitchFileFault::IncompleteColours:
        // With four of the six colour lines complete, the reason reads "Level0-4, Button: 4/6".
        reason = "Level0-4, Button: " + std::to_string(result.completeLines) + "/6";
        break;
    default: break;
    }
    ui::ShowMessageBox(&window_, language_.GetText("11", "034") + "\n\n" + reason, ui::MessageIcon::Error);
}

bool TSwitchPanelPage::applySettingsFile(const std::string& path) {
    // Over what the dialog shows (the model's copy once the panel's block came).
    Block block = dialog_->WorkingBlock();
    const model::SwitchFileResult result = model::LoadSwitchSettingsFile(path, block);
    if (!result.ok()) {
        fileRefused(result);
        return false;
    }
    // Writability is checked after parsing, so a refused write reloads the dialog and no
    // half-applied file is left.
    if (!blockWritable()) {
        refuseUnwritten();
        return false;
    }
    // The order matters: the model's block first, then the write to the panel, then the dialog
    // shows the same block.
    modelBlock() = block;
    model_.SwitchPanelWriteSettings();
    dialog_->LoadBlock(block);
    return true;
}

void TSwitchPanelPage::ButtonSwitchSaveSettings() {
    ui::FileRequest request;
    request.owner = &window_;
    request.save = true;
    request.filter = kFileFilter;
    request.folder = settingsFolder_;
    request.fileName = "*.ini";
    std::optional<std::string> path = ui::AskFileName(request);
    if (!path) return;
    // A name typed without an extension takes the settings files' own.
    if (std::filesystem::path(*path).extension().empty()) *path += kFileExtension;
    const model::SwitchFileResult result = model::SaveSwitchSettingsFile(*path, dialog_->WorkingBlock());
    if (!result.ok()) fileRefused(result);
}

void TSwitchPanelPage::ButtonSwitchLoadSettings() {
    ui::FileRequest request;
    request.owner = &window_;
    request.filter = kFileFilter;
    request.folder = settingsFolder_;
    request.fileName = "*.ini";
    // The result is ignored here, because applySettingsFile has already reported any failure.
    if (const auto path = ui::AskFileName(request)) applySettingsFile(*path);
}

void TSwitchPanelPage::OnSwitchSettingsFileDropped(const std::string& path, int index) {
    // Of several files only the first is loaded.
    if (index == 0) applySettingsFile(path);
}

void TSwitchPanelPage::ButtonSwitchFactorySettings() {
    // Anything but a Yes answer leaves the panel unchanged.
    if (ui::ShowMessageBox(&window_, language_.GetText("11", "010"), ui::MessageIcon::Question,
                           ui::MessageButtons::YesNo) != ui::idYes)
        return;
    // The block the panel sends back reaches the dialog as the panel's news.
    if (model_.SendDeviceCommandShort(kPanelDevice, kFactorySettingsCommand, kFactoryTimeOutMs, 1, true))
        model_.SwitchPanelReadSettings();
}

// ---- the model's news ----

void TSwitchPanelPage::ShowSwitchInfo() {
    const std::uint8_t* info = model_.GetSwitchPanelInfo();
    const std::string serial = si::SerialText(info);
    const std::string date = si::DateText(info);
    // The version byte is shown as a plain decimal number.
    const std::string version = std::to_string(info[si::kVersion]);
    if (infoState_) {
        // Program state 1 shows green OK with the full version, 0 shows magenta "Firmware" with
        // the bare version, and any other value leaves the state panel as it was.
        switch (info[si::kProgramState]) {
        case 1:
            SetPanelColour(infoState_, QColor(0, 255, 0));
            infoState_->setText(QString::fromStdString(language_.GetText("10", "039")));
            stateShowsOk_ = true;
            infoVersion_->setText(QString::fromStdString(
                version + "." + std::to_string(info[si::kSoftware]) + "." + std::to_string(info[si::kSoftware + 1]) +
                "." + std::to_string(info[si::kSoftware + 2]) + " (" + date + ")"));
            break;
        case 0:
            SetPanelColour(infoState_, QColor(255, 0, 255));
            infoState_->setText("Firmware");
            stateShowsOk_ = false;
            infoVersion_->setText(QString::fromStdString(version));
            break;
        default: infoVersion_->setText(QString::fromStdString(version)); break;
        }
        infoSerial_->setText(QString::fromStdString(serial));
    }
    // The status picture is redrawn even when the page's widgets are not built.
    RefreshSwitchStatusPanel();
}

void TSwitchPanelPage::ShowSwitchSettings() {
    const std::uint8_t* info = model_.GetSwitchPanelInfo();
    const std::uint8_t* id = model_.GetSwitchPanelFirmwareId();
    // The information counts as valid only if the program state is not 0xFF and at least one of
    // the 43 firmware-id bytes is non-zero.
    const bool valid = info[si::kProgramState] != 0xFF && std::any_of(id, id + 43, [](std::uint8_t b) { return b; });
    std::string name = "-";
    // The exchange button stays off until EnableFirmwareExchange turns it on.
    if (exchange_) exchange_->setEnabled(false);
    bool ok = false;
    if (valid) {
        // The three software bytes are packed high to low: 0, 3, 0 gives 0x300, which meets
        // kClassicSettingsVersion, and 0, 1, 7 gives 0x107, which meets both RGB thresholds.
        const unsigned version = unsigned(info[si::kSoftware]) << 16 | unsigned(info[si::kSoftware + 1]) << 8 |
                                 info[si::kSoftware + 2];
        const int kind = model_.GetSwitchPanelLayout().pictureSum();
        // A classic panel needs the minimum software version; a composed panel is accepted at any
        // version.
        ok = (kind == kFixedPicture && version >= kClassicSettingsVersion) || kind == kComposedPicture;
        // Only composed panels accept dropped or loaded settings files.
        dialog_->SetAcceptsFiles(ok && kind == kComposedPicture);
        if (ok) {
            dialog_->SetPanelKind(kind - 1);
            if (kind == kFixedPicture) {
                dialog_->LoadClassicBlock(model_.images().switchClassic[0], model_.images().switchClassic[1]);
                name = "LED";
            } else {
                if (version >= kSoundsVersion) dialog_->ShowSoundPanels();
                dialog_->SetIntroAvailable(version >= kIntroVersion);
                dialog_->LoadBlock(modelBlock());
                name = "RGB";
            }
        }
    } else if (infoState_) {
        // When the information is not valid, the state, serial and version rows are cleared.
        SetPanelColour(infoState_, QColor());
        infoState_->clear();
        stateShowsOk_ = false;
        infoSerial_->clear();
        infoVersion_->clear();
    }
    // Firmware choice depends only on valid information; settings also need a supported panel.
    if (button11_) button11_->setEnabled(valid);
    enableSettings(ok);
    // The timer is re-evaluated because enableSettings may have changed whether the switch page is
    // shown.
    UpdateSwitchTimer();
    if (infoName_) infoName_->setText(QString::fromStdString(name));
    RefreshSwitchStatusPanel();
}

// ---- the status picture ----

void TSwitchPanelPage::ShowSwitchStatusPanel(bool visible, bool redraw) {
    // Visibility is applied even without a redraw; pictures are only chosen and redrawn when the
    // panel is visible.
    statusPanel_->setVisible(visible);
    if (visible && redraw) {
        const TSwitchPanelLayout& layout = model_.GetSwitchPanelLayout();
        const int index = layout.pictureSum();
        fixedPicture_->setVisible(index == kFixedPicture);
        composedPicture_->setVisible(index == kComposedPicture);
        TTransmisjaBiezaca& t = model_.GetTransmission();
        // The transmission's indicator level is passed one higher as the picture's level.
        UpdateSwitchPanelPicture(t.buttonLampPhase, t.indicatorLevel + 1);
    }
    if (Hooks.RequestLayout) Hooks.RequestLayout();
}

void TSwitchPanelPage::ShowSwitchPanelState(bool connected, bool connectingLock) {
    // While the connecting lock is set, a connected report is ignored and the panel keeps its
    // state; a disconnected report still hides it.
    if (connectingLock && connected) return;
    ShowSwitchStatusPanel(connected, true);
}

// Keeps the current visibility and forces a redraw.
void TSwitchPanelPage::RefreshSwitchStatusPanel() { ShowSwitchStatusPanel(!statusPanel_->isHidden(), true); }

void TSwitchPanelPage::BuildMenuItem(QMenu& menu) {
    menu.addSeparator();
    auto* item = menu.addAction(QString::fromStdString(language_.MenuText(int(kShowHideMenuTag))));
    item->setObjectName(QStringLiteral("menuPokazUkryjCentralke"));
    item->setShortcut(QKeySequence(Qt::Key_F3));
    ui::SetTag(item, kShowHideMenuTag);
    // With the menu as the context, the connection is removed together with the menu.
    QObject::connect(item, &QAction::triggered, &menu, [this] { menuPokazUkryjCentralkeClick(); });
}

void TSwitchPanelPage::menuPokazUkryjCentralkeClick() {
    // Showing or hiding needs a CheckConnected hook that reports a connection.
    if (!Hooks.CheckConnected || !Hooks.CheckConnected()) return;
    statusPanel_->setVisible(statusPanel_->isHidden());
    if (Hooks.RequestLayout) Hooks.RequestLayout();
}

void TSwitchPanelPage::SwitchToPetrol() {
    // A busy window or a missing connection drops the request silently.
    if (Hooks.Busy && Hooks.Busy()) return;
    if (!Hooks.CheckConnected || !Hooks.CheckConnected()) return;
    model_.RequestSwitchToPetrol();
}

void TSwitchPanelPage::UpdateSwitchPanelPicture(int fuelState, int level) {
    const TSwitchPanelLayout& layout = model_.GetSwitchPanelLayout();
    // When Update reports false, the label keeps its current pixmap.
    if (!status_.Update(layout, modelBlock(), fuelState, level)) return;
    QLabel* target = layout.pictureSum() == kComposedPicture ? composedPicture_ : fixedPicture_;
    target->setPixmap(QPixmap::fromImage(status_.Picture()));
}

TSwitchPanelPage::StatusPlace TSwitchPanelPage::statusPlace(const QLabel& picture, QPoint pos) {
    if (&picture == fixedPicture_) {
        const TSwitchPanelLayout& l = model_.GetSwitchPanelLayout();
        // Mouse to picture coordinates: the picture is centred in the control.
        fixedMouse_ = QPoint(int((l.pictureWidth() - picture.width()) * 0.5 + pos.x()),
                             int((l.pictureHeight() - picture.height()) * 0.5 + pos.y()));
        // The button test includes its edges: x from buttonLeft to buttonLeft + buttonWidth.
        overButton_ = fixedMouse_.x() >= l.buttonLeft() && fixedMouse_.x() <= l.buttonLeft() + l.buttonWidth() &&
                      fixedMouse_.y() >= l.buttonTop() && fixedMouse_.y() <= l.buttonTop() + l.buttonHeight();
    }
    // A release the grab brings from beyond the control is over no place of it.
    if (!picture.rect().contains(pos)) return StatusPlace::None;
    if (&picture == fixedPicture_) {
        if (overButton_) return StatusPlace::Button;
        const TSwitchPanelLayout& l = model_.GetSwitchPanelLayout();
        const bool onPicture =
            fixedMouse_.x() > 0 && fixedMouse_.x() <= l.pictureWidth() && fixedMouse_.y() <= l.pictureHeight();
        return onPicture ? StatusPlace::Picture : StatusPlace::None;
    }
    // The composed picture: a round button at its centre.
    const QSize size = picture.pixmap().size();
    const int W = size.width(), H = size.height(), cw = picture.width(), ch = picture.height();
    if (!size.isEmpty()) {
        // The radius is H*480/2048 rounded; for example, H = 200 gives (96000 + 1024) >> 11 = 47.
        const int r = (H * 480 + 1024) >> 11;
        // For W = 100, ((100*1025 + 512) >> 10) = 100, so cx = (cw + 1) >> 1; for H = 400, cy's
        // term is 402, so cy = (ch + 3) >> 1.
        const int cx = (cw - W + ((W * 1025 + 512) >> 10) + 1) >> 1;
        const int cy = (ch - H + ((H * 1029 + 512) >> 10) + 1) >> 1;
        if ((pos.x() - cx) * (pos.x() - cx) + (pos.y() - cy) * (pos.y() - cy) <= r * r) return StatusPlace::Button;
    }
    // On the composed picture, any point outside the round button counts as the picture, even with
    // an empty pixmap.
    return StatusPlace::Picture;
}

bool TSwitchPanelPage::statusMouse(QObject* watched, QEvent* event) {
    auto* picture = qobject_cast<QLabel*>(watched);
    if (!picture) return false;
    // Only the composed picture sets its own cursor; the fixed picture sets its cursor on
    // statusPanel_, so Leave needs nothing for it.
    if (event->type() == QEvent::Leave && picture == composedPicture_) {
        picture->unsetCursor();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the left button acts: another button must neither switch the car to petrol nor open a window.
    if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton) return false;
    const StatusPlace place = statusPlace(*picture, mouse->position().toPoint());
    if (type == QEvent::MouseMove) {
        const bool hand = place == StatusPlace::Button;
        // The cursor shows a hand only over the button.
        if (picture == fixedPicture_) statusPanel_->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        else if (hand) picture->setCursor(Qt::PointingHandCursor);
        else picture->unsetCursor();
    } else if (type == QEvent::MouseButtonPress) {
        pressedAt_ = place;
    } else if (std::exchange(pressedAt_, StatusPlace::None) == place) {
        if (place == StatusPlace::Button) SwitchToPetrol();
        else if (place == StatusPlace::Picture && Hooks.ShowSwitchSettings) Hooks.ShowSwitchSettings();
    }
    // Returning false lets the labels handle every event as usual.
    return false;
}

// ---- the tab, the firmware exchange and the preview timer ----

void TSwitchPanelPage::btnCzytajInfoCentralkiClick() {
    // The next preview tick comes a full period after the read.
    restartTimer();
    model_.ReadSwitchPanelInfo();
}

void TSwitchPanelPage::SwitchTypeChanged(int previousType) {
    // Types up to 2 are classic panels, above 2 digital ones.
    constexpr int kLastClassicType = 2;
    RefreshSwitchStatusPanel();
    ForceSwitchPictureRedraw();
    const bool digital = model_.HasDigitalSwitchPanel();
    // Returns when the panel kind is unchanged; previousType above 2 means the previous panel was
    // digital.
    if (digital == (previousType > kLastClassicType)) return;
    // Another kind of panel: its settings page waits for what the new panel says of itself.
    enableSettings(false);
    // A new digital panel reads its information; for a classic panel UpdateSwitchTimer stops the
    // timer.
    if (digital)
        btnCzytajInfoCentralkiClick();
    else
        UpdateSwitchTimer();
}

void TSwitchPanelPage::BeginSwitchFirmwareExchange() {
    // exchanging_ keeps enableSettings from re-enabling button9_ during the exchange.
    exchanging_ = true;
    stopTimer();
    for (QPushButton* b : {button9_, button11_, exchange_, readInfo_})
        if (b) b->setEnabled(false);
    if (Hooks.CloseGasLevelWindow) Hooks.CloseGasLevelWindow();
    enableSettings(false);
}

void TSwitchPanelPage::EnableFirmwareExchange(bool on) {
    if (exchange_) exchange_->setEnabled(on);
}

void TSwitchPanelPage::EndSwitchFirmwareExchange(bool readInfo) {
    // button9_ is re-enabled by enableSettings, button11_ by ShowSwitchSettings, and exchange_ by
    // EnableFirmwareExchange.
    exchanging_ = false;
    if (readInfo_) readInfo_->setEnabled(true);
    // Stopping before updating restarts any preview with a full interval.
    stopTimer();
    UpdateSwitchTimer();
    // The panel's information enables the switch page again when it arrives.
    enableSettings(false);
    if (readInfo) btnCzytajInfoCentralkiClick();
}

void TSwitchPanelPage::SwitchTimerTimer() {
    // A tick sends the dialog's preview only to a digital panel while its page is shown.
    if (model_.HasDigitalSwitchPanel() && Hooks.SwitchPageShown && Hooks.SwitchPageShown())
        model_.SwitchPanelLedTest(std::uint8_t(dialog_->PreviewLevel()), dialog_->PreviewActive(), 0);
}

void TSwitchPanelPage::SwitchTabSetChange() {
    // Stop, then update, so a page change starts the timer with a fresh period or leaves it
    // stopped.
    stopTimer();
    UpdateSwitchTimer();
}

void TSwitchPanelPage::UpdateSwitchTimer() {
    if (model_.HasDigitalSwitchPanel() && Hooks.SwitchPageShown && Hooks.SwitchPageShown()) startTimer();
    else stopTimer();
}

void TSwitchPanelPage::SetSwitchTimer(bool on) {
    // Unlike UpdateSwitchTimer, this does not check whether the switch page is shown.
    if (on && model_.HasDigitalSwitchPanel()) startTimer();
    else stopTimer();
}

void TSwitchPanelPage::SendSwitchPreview() {
    // Sends only to a digital panel, and the call also restarts a running timer.
    if (model_.HasDigitalSwitchPanel()) sendPreview(dialog_->PreviewLevel(), dialog_->PreviewActive());
}

void TSwitchPanelPage::startTimer() {
    // Starting an already running timer does nothing, so there is never more than one.
    if (timer_) return;
    // The time source is kept so that stopTimer stops the timer on the source that started it.
    timeSource_ = &platform::Time();
    timer_ = timeSource_->startTimer(kPreviewIntervalMs, true, [this] { SwitchTimerTimer(); });
}

void TSwitchPanelPage::stopTimer() {
    if (!timer_) return;
    timeSource_->stopTimer(timer_);
    // Zero marks the timer as stopped for startTimer, stopTimer and restartTimer.
    timer_ = 0;
}

void TSwitchPanelPage::restartTimer() {
    // Only a running timer is restarted; a stopped one stays stopped.
    if (!timer_) return;
    stopTimer();
    startTimer();
}
