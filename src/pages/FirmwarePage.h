#pragma once
// The firmware page: the catalogs of images for the controller, the OBD
// module and the switch panel, and the road from the installer's choice of
// an image to the model's block transfer (questions, checks, the start on
// petrol, progress and the end). An armed transfer belongs to the link it was
// armed on: it is dropped, and the page says so, when that link ends or
// another controller is identified. The page reaches the window only through
// its hooks. GUI thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/FirmwareCatalog.h"
#include "shell/Page.h"
#include "shell/WindowCodes.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TModulJezyka;
class TSterownik;

struct TFirmwarePageHooks {
    // The controller is connected; otherwise the installer is told and false comes back.
    std::function<bool()> CheckConnected;
    // A second controller answers (the master/slave menu shows).
    std::function<bool()> MasterSlavePresent;
    // Controller firmware is being written (the controller firmware lock).
    std::function<bool()> ControllerFirmwareWritten;
    std::function<void(bool on)> SetFirmwareUpdateLock;
    std::function<void(const std::string& text)> ShowStatusMessage;
    // Shows the firmware tab or the switch panel's tab (the firmware tab with activation).
    std::function<void()> ShowFirmwareTab, ShowSwitchTab;
    // The switch panel page's side of an exchange.
    std::function<void()> BeginSwitchFirmwareExchange;
    std::function<void(bool readInfo)> EndSwitchFirmwareExchange;
    std::function<void(bool on)> EnableSwitchExchange;  // btnWymianaFirmwareCentralka
    // The folders the firmware folders are looked up in, in order.
    std::function<std::vector<std::string>()> FolderRoots;
};

class TFirmwarePage : public TPage {
public:
    // window: the owner of message boxes and the file dialog.
    TFirmwarePage(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TFirmwarePage() override;
    TFirmwarePage(const TFirmwarePage&) = delete;
    TFirmwarePage& operator=(const TFirmwarePage&) = delete;

    // The controller's catalog on the firmware sheet, the OBD module's in
    // obdArea (the OBD page's module sheet), the switch panel's in switchArea.
    void Build(QWidget& sheet, QWidget& obdArea, QWidget& switchArea);

    TFirmwarePageHooks Hooks;

    // The images of a ZIP resource of the program (none when it is missing or empty).
    void ListResourceFirmware(long resourceId);
    const std::vector<pages::ProgFileInfo_t_>& PlikiFirmware() const { return catalog_; }

    // Catalogs. showTab: a newer image may show the firmware tab (not on a language change).
    void ScanFirmwareFiles(bool showTab);
    void ScanObdModuleFirmwareFiles();
    void ScanSwitchPanelFirmwareFiles();
    void chbxFirmwareMasterSlaveClick();
    void ShowControllerProgramState();
    void ShowObdModuleProgramState();

    // The upload dispatcher of the three grids, and their buttons.
    void AdvStringGrid1DblClickCell(QTableWidget* grid, int row);
    void btnWgrajFirmwareClick();
    void btnWgrajFirmwareOBDClick();
    void btnWymianaFirmwareCentralkaClick();
    void Button11Click();  // the switch panel: an image file of the installer's choice

    std::vector<std::uint8_t> LoadFirmwareImage(QTableWidget* grid, int row);
    bool UploadControllerFirmware(std::vector<std::uint8_t> image);
    bool ShowFirmwareUploadStarted();
    bool UploadObdModuleFirmware(std::vector<std::uint8_t> image);
    bool StartObdModuleFirmwareUpload();
    bool UploadSwitchFirmware(int row);
    bool UploadSwitchFirmwareFile(const std::string& path);
    bool StartSwitchFirmwareUpload(std::vector<std::uint8_t> image);

    // The model's news.
    void ShowFirmwareProgress(TTransferStep step);
    void ShowObdFirmwareProgress(TTransferStep step);
    void ShowSwitchFirmwareProgress(TTransferStep step);
    // A controller identified: the bar back, the notes cleared, the controller's
    // information shown; a transfer armed on the controller before is dropped.
    void ControllerIdentified();
    // A controller this program cannot serve (it needs a newer program or
    // newer firmware): the note stays in red over the catalog's own note
    // until the next identification.
    void ShowControllerLockNote(const std::string& text);
    // The link ended: the bar back, the controller's information cleared.
    void LinkClosed();
    // Every live frame: a controller transfer armed and not started starts on the next frame on petrol.
    void LiveFrame(const std::uint8_t* record, std::size_t size);
    // A controller transfer is armed and not started: it waits for petrol (or
    // the switch-over), or for another try after a start that failed.
    bool WaitingForPetrol() const;

    void Translate() override;
    void ScaleLayout() override;

private:
    pages::TControllerFilter filter() const;
    pages::TFirmwareSources sources(const std::vector<pages::TFirmwareFile>& files) const;
    void fillGrid(QTableWidget* grid, const pages::TFirmwareListing& listing);
    void selectRow(QTableWidget* grid, int number);  // the row the listing numbered so, if any
    int ask(const std::string& section, const std::string& key);
    int askGuard(const std::string& section, const std::string& key);
    void warn(const std::string& section, const std::string& key);
    std::string text(const std::string& section, const std::string& key) const;
    void dropArmedTransfer();
    void showControllerNote(const std::string& catalogNote);
    void buildControllerInfo(QWidget& sheet, QGridLayout& layout);
    void showControllerInfo();

    QWidget& window_;
    TSterownik& model_;
    TModulJezyka& language_;
    std::vector<pages::ProgFileInfo_t_> catalog_;
    bool started_ = false;  // the reset into the loader went out for the armed transfer
    bool dropping_ = false;  // an armed transfer being dropped: its end says so
    std::string lockNote_;   // why the controller is locked, empty when it is not

    // The controller's information: a caption row each, its value in the row's right half.
    QLabel* pnlInfoBSterownik = nullptr;
    QLabel* pnlInfoBWersjaOprogramowania = nullptr;
    QLabel* pnlInfoBNumerSeryjny = nullptr;
    QLabel* pnlInfoBStanProgramu = nullptr;
    QLineEdit* edtInfoBSterownik = nullptr;
    QLineEdit* edtInfoBWersjaOprogramowania = nullptr;
    QLineEdit* edtInfoBNumerSeryjny = nullptr;
    QRadioButton* rdbtnZwykle = nullptr;
    QRadioButton* rdbtnMasterSlave = nullptr;
    QRadioButton* rdbtnSumowanieWtryskow = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QTableWidget* asgridFirmware = nullptr;
    QPlainTextEdit* memoInfoBoot = nullptr;
    QProgressBar* pbarAktualizacja = nullptr;
    QLabel* pnlStanProgramu = nullptr;
    QPushButton* btnWgrajFirmware = nullptr;
    QTableWidget* asgridFirmwareModulObd = nullptr;
    QProgressBar* pbarAktualizacjaObd = nullptr;
    QLabel* pnlModulObdStanProgramu = nullptr;
    QPushButton* btnWgrajFirmwareOBD = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* pBarWymianaFirmwareCentralka = nullptr;
};
