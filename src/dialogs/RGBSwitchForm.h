#pragma once
// TRGBSwitchForm: the switch panel's settings (its own widget, so that the
// gas level window can host it on its switch page). For an RGB panel the LED
// colours of every level and of the button, brightness, loudness, intro,
// event signal and the themes; for a classic panel its brightness and
// volume. It edits a working copy of the settings block and reports every
// change through its hooks; it never talks to the controller model. The
// colour editing rules are dialogs/SwitchColourRules.h. GUI thread only.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/ScrollCode.h"
#include "dialogs/SwitchColourRules.h"
#include "shell/SwitchThemes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabBar;
namespace Vcl::Ixenctrls {
class TSpinner;
}

namespace dialogs {
class TSwitchScrollBar;
class TSwitchCell;
class TSwitchPictureView;
}  // namespace dialogs

struct TRGBSwitchFormHooks {
    using Block = model::switchblock::Block;
    using Colour = dialogs::switchcolours::Colour;
    // Bytes [offset, offset + length) of the working block changed.
    std::function<void(const Block& block, unsigned offset, unsigned length)> Change;
    // The small preview at a level (0 petrol, 1 reserve, 2-5) and fuel state;
    // with send the panel is to show it too.
    std::function<QImage(const Block& block, int level, int fuelState, bool send)> SmallPicture;
    // The large preview; ledUnderMouse is highlighted (-1 none).
    std::function<QImage(const Block& block, int level, int fuelState, int ledUnderMouse)> LargePicture;
    // The LED under a point of the large picture (fractions), -1 none.
    std::function<int(double x, double y)> HitTest;
    // Files dropped on the dialog, in drop order.
    std::function<void(const std::string& path, int index)> DroppedFile;
    std::function<void()> SaveSettings, LoadSettings, FactorySettings;
    std::function<void(int sound)> SoundTest;
    // The classic panel: its test pattern, a sound, brightness and volume (0-4).
    std::function<void()> ClassicPatternTest;
    std::function<void(int sound)> ClassicSoundTest;
    std::function<void(int position)> ClassicBrightness, ClassicVolume;
    // The options behind the dialog: the custom colours and the join option.
    std::function<void(const std::array<Colour, 16>& colours)> CustomColoursChanged;
    std::function<void(bool on)> JoinOptionChanged;
    // The colour dialog: the chosen colour, nothing when cancelled; the custom
    // colours come back edited. Unset: the system's colour dialog.
    std::function<std::optional<Colour>(Colour initial, std::array<Colour, 16>& custom)> ChooseColour;
};

class TRGBSwitchForm : public QWidget {
    Q_OBJECT

public:
    using Block = model::switchblock::Block;
    using Colour = dialogs::switchcolours::Colour;

    explicit TRGBSwitchForm(QWidget* parent = nullptr);
    ~TRGBSwitchForm() override;

    TRGBSwitchFormHooks Hooks;

    // A block from the panel or a file: every control shows it (no change
    // is reported), and the small preview is sent.
    void LoadBlock(const Block& block);
    const Block& WorkingBlock() const { return working_; }
    // 0 classic, 1 RGB; the groups of the other kind hide.
    void SetPanelKind(int kind);
    int PanelKind() const { return panelKind_; }
    void FillCompositions(const std::vector<TThemeRecord>& themes);
    // The tabs and list items the program writes itself, in the window's
    // language: lookup gives a text by section and key, empty when the
    // language lacks it, and such an item keeps its text (the gas level's hint
    // goes empty). The lists keep their choice and report nothing.
    using TTextLookup = std::function<std::string(const char* section, const char* key)>;
    void TranslateItems(const TTextLookup& lookup);
    // The preview list's level (5 "4" ... 1 reserve, 0 petrol) and fuel state.
    int PreviewLevel() const;
    int PreviewActive() const;
    // The event of the event list: 0, 1, 3 or 4.
    int SelectedEventSound() const;
    // The intro box, for panels whose software knows the intro.
    void SetIntroAvailable(bool on);
    // The loudness and event-signal panels (Panel102, Panel103), for panels whose software knows
    // sounds; hidden until then, and nothing hides them again.
    void ShowSoundPanels();
    // Whether dropped files are taken (an RGB panel).
    void SetAcceptsFiles(bool on);
    void SetCustomColours(const std::array<Colour, 16>& colours);
    void SetJoinOption(bool on);
    // The classic panel's block (brightness, volume) into its two bars.
    void LoadClassicBlock(int brightness, int volume);
    // Redraws the small preview; with send the panel shows it too.
    void RedrawSmallPreview(bool send);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Construction (RGBSwitchForm.cpp).
    void buildPreviewGroup();
    void buildCompositionsGroup();
    void buildSettingsGroup();
    void buildSoundGroup();
    void buildClassicGroup();
    void buildFileButtons();
    void buildPaletteGroups();
    void setDefaultBlock();
    // The hints of the large picture for LED 1 and for LEDs 2-4 (combined view).
    void SetHintTexts(const QString& led1, const QString& leds2to4);

    // The block's settings controls (RGBSwitchForm.cpp).
    void report(unsigned offset, unsigned length);
    void reportChangedColours(const Block& before);
    void brightnessScrolled(int position, bool final);
    void loudnessScrolled(int position, bool final);
    void refreshSignalGroup();
    void eventChanged();
    void signalChanged();
    void previewLevelChanged();
    void viewChanged(bool fromViewLevel);
    void redrawLargePreview();
    void applyTheme();
    void switchTab(int tab);
    void showCells(const Block& block, bool send);
    void refreshCellFrames();

    // Colour editing (RGBSwitchFormColours.cpp).
    dialogs::switchcolours::PictureView pictureView() const;
    std::uint32_t visibleSelection() const;
    void applyColour(std::uint32_t mask, Colour colour);
    void colourCell(dialogs::TSwitchCell* cell, Colour colour);
    void colourPictureLed(int led, Colour colour);
    void colourPaletteCell(int index, Colour colour, std::optional<int> source);
    bool chooseColour(Colour& colour);
    void computeEditValues();
    void editScrolled(Vcl::Ixenctrls::TSpinner* sender, Vcl::Ixenctrls::TScrollCode code, int position);
    void gridKey(QKeyEvent* event);
    void paletteKey(QKeyEvent* event);
    void afterSelectionMove(bool labelColumn);
    void selectionButton(void (dialogs::switchcolours::CellSelection::*op)());
    bool joining() const;
    void setLedUnderMouse(int led);
    int hitTestAt(QPoint pos) const;
    std::optional<Colour> colourOfSource(QObject* source) const;
    bool acceptsDrop(QObject* target, QPoint pos) const;
    void dropOn(QObject* target, QPoint pos, Colour colour);
    bool mouseOnSource(QObject* watched, QEvent* event);
    void cancelDrag();
    void paletteColoursChanged();
    void syncPaletteCells();

    Block working_{};
    Block scratch_{};
    bool editing_ = false;
    int panelKind_ = 255;
    int ledUnderMouse_ = -1;
    dialogs::switchcolours::CellSelection selection_;
    dialogs::switchcolours::Palette palette_;
    std::vector<TThemeRecord> themes_;
    QString hintLed1_, hintLeds2to4_;
    bool acceptsFiles_ = false;
    Qt::KeyboardModifiers lastShift_;

    // The drag of a colour from a cell, a palette cell or the large picture.
    struct Drag {
        QObject* source = nullptr;
        QPoint pressAt;
        bool started = false;
        Colour colour = 0;
        int ledAtStart = -1;
    };
    std::optional<Drag> drag_;
    QObject* hot_ = nullptr;      // the cell under the mouse
    QObject* pressed_ = nullptr;  // where the last press went

    // Controls (named as the form names them).
    QGroupBox* groupBox6_;  // preview
    QLabel* image1_;
    QComboBox* comboBox1_;
    QPushButton* button8_;
    QGroupBox* groupBox1_;  // compositions
    QListWidget* listView1_;
    QPushButton* button1_;
    QGroupBox* groupBox3_;  // settings
    QTabBar* tabSet1_;
    QStackedWidget* views_;
    QWidget* panel101_;  // picture view
    dialogs::TSwitchPictureView* image2_;
    QComboBox* comboBox2_;
    QComboBox* comboBox3_;
    QWidget* gridPanel7_;  // grid view
    std::array<QLabel*, 6> rowLabels_{};
    // Captioned with the reserve's text: the button row's two slots without a colour, the reserve's row label.
    std::array<QLabel*, 3> reservePanels_{};
    std::vector<dialogs::TSwitchCell*> cells_;  // levels 4..0 x LEDs 0..3, then petrol, gas
    QWidget* gridPanel22_;  // brightness, loudness, signal, intro
    QScrollBar* scrollBar1_;
    Vcl::Ixenctrls::TSpinner* spinner4_;
    QCheckBox* checkBox40_;
    QScrollBar* scrollBar2_;
    Vcl::Ixenctrls::TSpinner* spinner5_;
    QPushButton* button11_;
    QWidget* panel102_;  // loudness
    QWidget* panel103_;  // event signal
    QLabel* panel104_;
    QLabel* label6_;
    QComboBox* comboBox4_;
    QPushButton* button12_;
    QWidget* gridPanel36_;
    QComboBox* comboBox5_;
    QPushButton* button13_;
    QCheckBox* checkBox41_;
    QWidget* gridPanel33_;  // classic panel
    QScrollBar* spinCentralkaJasnosc_;
    QScrollBar* spinCentralkaGlosnosc_;
    QPushButton* btnCentralkaJasnoscTest_;
    QPushButton* btnCentralkaGlosnoscTest_;
    QComboBox* comboCentralkaMelodia_;
    QWidget* pnlCentralkaMelodia_;  // the classic panel's sound choice (service)
    QWidget* gridPanel18_;  // file buttons
    QWidget* gridPanel23_;  // palette, selection, edit
    QWidget* gridPanel2_;   // palette cells
    std::vector<dialogs::TSwitchCell*> paletteCells_;
    QPushButton* button2_;
    QPushButton* button6_;
    QGroupBox* groupBox5_;  // selection
    QCheckBox* checkBox39_;
    QGroupBox* groupBox4_;  // edit
    Vcl::Ixenctrls::TSpinner* spinner1_;
    Vcl::Ixenctrls::TSpinner* spinner2_;
    Vcl::Ixenctrls::TSpinner* spinner3_;
};
