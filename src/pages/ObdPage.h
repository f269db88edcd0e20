#pragma once
// The OBD page of the main window (tbsOBD): the OBD state, protocol and ECU
// panels over the sub-tabs pgctrlObd: the PID grid (tbsObdUstawienia) with
// the values window, the trouble codes read from the car (tbsObdBledy), the
// list of codes the OBD source erases by itself (tbsKasowanieBledowObd) and
// the OBD module's firmware (tbsModulOBD, filled by the firmware page, shown
// while the module is the OBD source).
// The model's OBD source decides what reaches the car: the controller's
// built-in OBD or the OBD module. The page reaches the window only through
// its hooks. GUI thread only.
//
// Files: ObdPage.cpp (build, texts, state panels, controls on and off),
// ObdPidGrid.cpp (PID grid, readings, values window), ObdCodeList.cpp
// (code list, auto-erase slots), ObdHandling.cpp (the choice of the source),
// ObdAdvanced.cpp (the protocol dialog's ECU address and user PIDs).
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Obd.h"
#include "pages/ObdEraseSlots.h"
#include "shell/Page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTabWidget;
class QWidget;
class TFrmWartosciOBD;
class TFrmSposobObslugiObd;
class TFrmKontrolkaBleduObd;
class TFrmProtokolOBD;
class TModulJezyka;
class TReadingsPanel;
class TSterownik;

struct TObdPageHooks {
    // A warning box (OK) over its owner (null: the window) and a Yes/No question with the warning icon;
    // true for Yes.
    std::function<void(QWidget* owner, const std::string& text)> Warn;
    std::function<bool(const std::string& text)> Ask;
    // Shows an auxiliary window of the page (the values window).
    std::function<void(QWidget& window)> ShowWindow;
    // The window's OBD menu on or off with the OBD controls.
    std::function<void(bool on)> EnableMenu;
    // The OBD page shows now; the window's page control is repainted (a tab colour changed).
    std::function<bool()> PageShowing;
    std::function<void()> RepaintPages;
    // A layout pass of the window.
    std::function<void()> RequestLayout;
    // The OBD handling check's steps that belong to other topics.
    std::function<bool()> FirmwareWriting;
    std::function<bool()> LinkReady;  // the link set up and not closed since (none: always)
    std::function<void(const std::string& text, std::uint32_t colour)> AdminLog;
    std::function<void()> RefreshSettingControls;
    std::function<void(const char* sheet, bool visible)> SetSheetVisible;
    // The maps page's OBD map tab shown or hidden.
    std::function<void(bool visible)> ShowObdMapTab;
    std::function<void()> UpdateTabButtons;
    std::function<void()> SetupScopeChannels;  // when the oscilloscope channels must be set up again
    std::function<void(bool visible)> ShowFuelTrimTraces;
    std::function<void()> AddObdTraces;
    std::function<void(int state)> ShowConnectionState;
    // Opens the chooser (window-modal; its buttons go on with the check); tests answer it instead.
    std::function<void(TFrmSposobObslugiObd& chooser)> OpenChooser;
    // The module's firmware sheet came on top: its catalog is built again.
    std::function<void()> ModuleFirmwareShown;
};

class TObdPage : public QObject, public TPage {
public:
    TObdPage(TSterownik& model, TModulJezyka& language, TReadingsPanel& readings, QWidget* window);
    ~TObdPage() override;
    TObdPage(const TObdPage&) = delete;
    TObdPage& operator=(const TObdPage&) = delete;

    void Build(QWidget& sheet);
    TObdPageHooks Hooks;

    // --- the PID grid, the readings of the chosen PIDs and the values window (ObdPidGrid.cpp) ---
    void FillObdPidGrid();
    void RefreshObdPidSelection();
    void SetObdReading(int pid, bool show);
    void RemoveObdReadings();
    // The fuel trims' readings of a file or a scanner recording, set up again.
    void ShowObdFuelTrimReadings();
    int CountCheckedObdPids() const;
    void FillObdValuesWindow();
    void RefreshObdValues();
    void sgridObdPidyCheckBoxChange(int row);
    void menuBiezaceWartosciOBDClick();
    TFrmWartosciOBD& ValuesWindow() { return *valuesWindow_; }

    // --- trouble codes and the auto-erase list (ObdTroubleCodes.cpp) ---
    // The model's codes, stored, pending and permanent, in place of those listed.
    void ShowObdErrors();
    void RebuildObdEraseSlots();
    void ShowObdEraseList();
    void ObdEraseSlotChanged(TFrmKontrolkaBleduObd& slot);
    void DeleteObdEraseSlot(TFrmKontrolkaBleduObd& slot);
    void MoveObdErrorToEraseList(TFrmKontrolkaBleduObd& item);
    void SetObdEraseSlotsEnabled(bool on);
    // Saves the slots' codes; false when nothing was saved (refused, or a slot holds no code).
    bool btnZapiszListeBledowOBDClick();
    void CheckBox17Click();
    void btnKasujListeBledowClick();
    void Button1Click();
    void btnBledyBiezaceClick();
    void btnObdKasujBledyClick();
    void ShowObdEraseCounter();
    // The slots in list order (the highest number first).
    const std::vector<TFrmKontrolkaBleduObd*>& EraseSlots() const { return slots_; }
    const std::vector<TFrmKontrolkaBleduObd*>& CodeItems() const { return codeItems_; }

    // --- OBD handling, protocol and state (ObdPage.cpp, ObdHandling.cpp) ---
    void tmrObslugaOBDTimer();
    void ObdModeChosen(QObject* button);
    // A new identification closes an open chooser; the model is left in a defined source.
    void CloseChooser();
    // The administration window's choice of the source: the page and the protocol dialog show the new
    // source's settings once they come, and nothing is saved from the source before's.
    void ChangeSource(int source);
    void ShowObdProtocol(int value);
    void ShowObdState(int state);
    void ShowObdEcu();
    void EnableObdControls(bool on);
    // A connection being set up turns the OBD controls and menu off; the new link's OBD live frames
    // turn them on again.
    void Lock(TBusyLock lock, bool on) override;
    // A settings file shown (on) or left: the protocol dialog's values, the auto-erase list, its
    // erase-all box and the counter's reset are only looked at while it shows (ObdCodeList.cpp).
    void FileView(bool on) override;
    // What reaches the car and the source's settings (the PID grid, the codes' reading and erasing, the
    // auto-erase list) is off while the link cannot carry a write to the OBD source.
    void WriteReach() override;
    // The OBD module's information: its serial number and software version, the
    // erase-all box of a module with the OBD extension, the state (its loader or the link's).
    void ShowObdModuleInfo();
    // Every OBD live frame: state, controls, protocol, values.
    void ShowObdLive();
    TFrmSposobObslugiObd& Chooser() { return *chooser_; }
    // Only the OBD module answers: the PID sheet shows, the auto-erase sheet is hidden.
    void ShowModuleOnlySheets();
    // A normal controller identified: the auto-erase sheet shows for the model types that have the list.
    void ShowControllerSheets();
    // Whether the OBD source the handling check settled on has the OBD page: the module always, the
    // controller's own OBD with its fuel trims, no source none.
    bool SourceHasPage() const;
    // The sheet of the OBD module's firmware (its catalog is the firmware page's).
    QWidget& ModuleFirmwareSheet() { return *tbsModulOBD_; }

    // --- the protocol dialog's ECU address and user PIDs (ObdAdvanced.cpp) ---
    void AttachProtocolDialog(TFrmProtokolOBD& dialog);
    void SaveObdUserPids();
    void SaveEcuAddress();
    // At every settings refresh: the dialog shows the controller's values, or the file's, but in the edits
    // the installer typed in and has not saved.
    void ShowAdvancedObd();
    // A connection starts: whatever controller answers, its settings replace what was typed for the link
    // before.
    void ForgetAdvancedEdits();
    // The MAF source was set: the fourth user PID asks for the MAF (PID 04) or for nothing.
    void MafSourceChanged(int position);

    void Translate() override;

private:
    QWidget* buildPidSheet();
    QWidget* buildCodesSheet();
    QWidget* buildEraseSheet();
    TFrmKontrolkaBleduObd* addObdErrorItem(const std::string& code, const std::string& kind,
                                           const std::string& description);
    TFrmKontrolkaBleduObd* addObdEraseSlot(int number);
    // The slots' delete hint and the descriptions of the codes they hold, in the window's language.
    void translateEraseSlots();
    void clearCodeItems();
    std::vector<std::string> slotTexts() const;
    void setEraseAllBox(bool on);
    bool eraseSlotBeingTyped() const;
    // A slot's five characters are no code: red, and said so.
    void showInvalidCode(TFrmKontrolkaBleduObd& slot);
    void refuseListChange(TFrmKontrolkaBleduObd* changed = nullptr);
    // The change was not written: told over the window.
    void warnUnwritten(unsigned text);
    void afterSourceChosen();
    // The chooser by Tag, and its message.
    void translateChooser();
    void finishHandlingCheck();
    bool linkReady() const;
    void adminLog(const std::string& text, std::uint32_t colour);
    void setSubSheetVisible(QWidget* sheet, bool visible);
    QWidget* eraseSheet() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A refused save of the protocol dialog (ObdAdvanced.cpp).
    void warnOverProtocolDialog(const std::string& text);
    bool refuseWhileSettingsAwaited();
    bool refuseWhileSourceUnreachable();

    TSterownik& model_;
    TModulJezyka& language_;
    TReadingsPanel& readings_;
    QWidget* window_;

    QLabel* pnlObdStanPolaczenia_ = nullptr;
    QLabel* pnlProtokolOBD_ = nullptr;
    QLabel* pnlObdECU_ = nullptr;
    QWidget* moduleRow_ = nullptr;
    QLabel* pnlModulObdNumerSeryjny_ = nullptr;
    QLabel* pnlModulObdWersjaOprogramowania_ = nullptr;
    QTabWidget* pgctrlObd_ = nullptr;
    QWidget* tbsModulOBD_ = nullptr;
    QTableWidget* sgridObdPidy_ = nullptr;
    std::unique_ptr<TFrmWartosciOBD> valuesWindow_;
    std::unique_ptr<TFrmSposobObslugiObd> chooser_;
    TFrmProtokolOBD* protocolDialog_ = nullptr;  // the window's setting dialog

    QWidget* sboxBledyOBD_ = nullptr;  // the code list's panels
    QLabel* Panel58_ = nullptr;        // "No OBD errors"
    QPushButton* btnBledyBiezace_ = nullptr;
    QPushButton* btnObdKasujBledy_ = nullptr;
    QWidget* sbxKasowanieBledowObd_ = nullptr;  // the slots' panels
    QCheckBox* CheckBox17_ = nullptr;
    QPushButton* btnZapiszListeBledowOBD_ = nullptr;  // hidden: every edit saves
    QPushButton* btnKasujListeBledow_ = nullptr;
    QPushButton* Button1_ = nullptr;
    QLabel* pnlLicznikKasowaniaObd_ = nullptr;
    std::vector<TFrmKontrolkaBleduObd*> codeItems_;  // ListaBledowObd
    std::vector<TFrmKontrolkaBleduObd*> slots_;      // ListaKasowaniaObd, the highest number first

    bool controlsOn_ = true;  // KontrolkiObdWlaczone
    // A settings file shown: its auto-erase list and erase counter are looked at, not changed.
    bool fileView_ = false;
    bool editable() const;
    // The auto-erase list, its erase-all box and its counter write the OBD source's settings: not from a file,
    // nor before the source's own settings came (the list shown is another's), nor while the link cannot
    // carry them.
    bool listWritable() const;
    // A change of the list reaches the source now, or once the source's own list came: a code being typed keeps
    // its text while that list is read.
    bool listReachable() const;
    void applyListControls();
    // The OBD module is the source and runs its loader (its information's loader flag, whatever the
    // loader's program state): it shows as "Firmware", without protocol or version.
    bool moduleInLoader() const;
    void showFuelTrimTraces(bool source);
    void applyControls();
    bool fillingGrid_ = false;
    bool awaitingChoice_ = false;  // the handling check waits for the chooser's answer
};
