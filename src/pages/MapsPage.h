#pragma once
// The maps tab: the map chart under the page tabs that choose its view, the
// chart's commands carried out on the controller (asked and checked first
// where they erase or copy), the control-algorithm change, the chart's
// colours kept in the options, and the chart's operating point fed from the
// live frames or from the record under the oscilloscope's cursor. The page
// owns its widgets and reaches the window only through its hooks. GUI
// thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/SettingsWriteLoss.h"
#include "shell/Page.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TPageTabBar;
class TSterownik;
class TWykres3D;

enum class TMapAnswer { Yes, No, Cancel };

struct TMapsPageHooks {
    // The connecting lock holds: the chart takes no edit, and a write command is refused.
    std::function<bool()> ConnectingLock;
    // Controller firmware is written or the firmware-update lock holds (the colour items are refused).
    std::function<bool()> FirmwareBusy;
    // Maps are erased without asking (KasujMapyBezPytania).
    std::function<bool()> EraseWithoutAsking;
    // The controller is connected; otherwise the installer is told and false comes back.
    std::function<bool()> CheckConnected;
    // A Yes/No question (question or warning icon); true for Yes.
    std::function<bool(const std::string& text, bool questionIcon)> Ask;
    // The control-algorithm question (Yes/No/Cancel, warning icon).
    std::function<TMapAnswer(const std::string& text)> AskYesNoCancel;
    // The settings saved to a file first (the algorithm question's Yes).
    std::function<void()> SaveSettingsFile;
    // Every settings control shows the model's values again.
    std::function<void()> RefreshSettingControls;
    // The calibration start button's action, and the adaptation window (their pages).
    std::function<void()> StartCalibration;
    std::function<void(int mode)> ShowAdaptationWindow;
    // The maps tab shown (before a colour dialog opens over it).
    std::function<void()> ShowMapTab;
    // The colour dialog with a start colour (red in the low byte); nothing when cancelled.
    std::function<std::optional<std::uint32_t>(std::uint32_t initial)> ChooseColour;
    // The administration window's offline map cursor is ticked.
    std::function<bool()> OfflineMapCursor;
    // The calibration page shows: the chart follows the live frames as on its own tab.
    std::function<bool()> CalibrationShowing;
};

// The chart's colours the colour items set (each kept in its option). The RPM-correction mark's is
// kept and offered like the others, though the chart draws nothing in it.
enum class TMapColour { Petrol, Gas, Difference, Grid, RpmCorrectionMark };

class TMapsPage : public TPage {
public:
    // The pages of the view tabs, in order; a page's index is the chart's view mode.
    struct TViewPage {
        const char* sheet;    // the page's component name (the tab's data), from the page registry
        const char* caption;  // the tab's text
        // Its text in the language texts (section, key); null: the caption is the same in every language.
        const char* textSection;
        const char* textKey;
    };
    static constexpr TViewPage kViewPages[] = {
        {SubSheetName(TSubSheetId::MapBars), "Bars", "6", "049600"},
        {SubSheetName(TSubSheetId::MapTimes), "Times", "6", "049700"},
        {SubSheetName(TSubSheetId::Map2D), "2D", nullptr, nullptr},
        {SubSheetName(TSubSheetId::Map3D), "3D", nullptr, nullptr},
        {SubSheetName(TSubSheetId::MapTable), "Table", "19", "47"},
        {SubSheetName(TSubSheetId::MapCorrections), "Corrections", "6", "049800"},
        {SubSheetName(TSubSheetId::MapObd), "OBD", nullptr, nullptr},
        {SubSheetName(TSubSheetId::MapPower), "Power", "6", "014500"}};
    static constexpr int kTimesPage = 1;
    static constexpr int kTablePage = 4;  // the view the tab opens on
    static constexpr int kCorrectionsPage = 5;
    static constexpr int kObdPage = 6;
    static constexpr int kPowerPage = 7;

    TMapsPage(QWidget& window, TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options);
    ~TMapsPage() override;
    TMapsPage(const TMapsPage&) = delete;
    TMapsPage& operator=(const TMapsPage&) = delete;

    void Build(QWidget& sheet);
    // The colour menu (menuKolorystyka) on the window's menu bar: the colour items, then the table details.
    void BuildMenu(QMenuBar& bar);
    QMenu* ColourMenu() const { return menu_; }
    TWykres3D& Chart() { return *chart_; }
    TPageTabBar& Tabs() { return *tabs_; }

    // The chart's owner command (the window installs its forward as the chart's callback): false when it was not
    // carried out (refused and told, not asked, or declined).
    bool OnMapCommand(TWykres3D* sender, int command, int first, int second);
    void ChangeControlAlgorithm(int value);
    // The maps read or changed: the chart recomputed and redrawn, the tabs as the settings say.
    void RedrawMapChart();
    // One live frame while the tab or the calibration page shows (the chart's operating point).
    void FeedLiveFrame(const std::uint8_t* frame, std::int32_t length);
    // A record under the oscilloscope's cursor, while the offline map cursor is ticked.
    void OnScopeRecordToMap(const std::uint8_t* record, int size);
    bool Showing() const;

    void pgctrlMapyZakladkiChange(int index);
    void ChooseChartColour(TMapColour which);  // the colour menu items
    void menuSzczegolyTabeliClick();

    void Translate() override;
    void Activate(TPageId shown) override;
    void Lock(TBusyLock lock, bool on) override;
    void ShowControllerFeatures(bool on) override;
    // A settings file shown: the chart shows its maps read-only.
    void FileView(bool on) override;
    // The chart takes edits only while the controller can take their writes.
    void WriteReach() override;
    // A loss took the chart's setting bytes unconfirmed: its notice tells the edit, not a refusal of its table.
    void WritesLost() override;
    // Settings read or loaded: the chart shows the banks of the controller (its RPM correction and OBD maps).
    void SettingsRead(bool fromFile) override;
    // The OBD map view's tab shown or hidden; hiding the tab shown moves the chart to the next view.
    void ShowObdTab(bool visible);

    TMapsPageHooks Hooks;

private:
    void feed(const std::uint8_t* bytes, std::size_t size, bool live);
    void updateTabs();
    bool ask(const char* key, bool questionIcon);
    // A change the controller cannot take now (the link cannot carry it, or the controller refused it): the
    // installer is told over the window, and the chart shows what the model holds, greyed if unreachable.
    void refuseUnwritten(TWykres3D* = nullptr);
    // The same with a message of its own (a chart edit's table refused after its setting bytes went), or none
    // (the notice of a loss told the edit already); false.
    bool tellRefused(std::optional<unsigned> message);
    void applyWritable();
    void askCurvePage();

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    TOpcjeProgramuRejestr& options_;
    QWidget* sheet_ = nullptr;
    TPageTabBar* tabs_ = nullptr;  // pgctrlMapyZakladki
    TWykres3D* chart_ = nullptr;
    bool fileView_ = false;
    // The chart's setting bytes the command before wrote, and whether a loss took them unconfirmed since.
    std::optional<model::UnconfirmedWrite> settingsSent_;
    bool settingsLost_ = false;
    std::uint32_t colours_[5] = {};  // as TMapColour
    QMenu* menu_ = nullptr;           // menuKolorystyka
    QAction* tableDetails_ = nullptr;  // menuSzczegolyTabeli
};
