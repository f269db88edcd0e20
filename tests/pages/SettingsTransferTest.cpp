// Settings files in the main window: the selection dialog's rules by
// synthetic clicks, and an upload end to end against the simulated
// controller in process on virtual time, chosen in the dialog the model
// shows, with the progress window's maximum the writes queued; a controller
// that never acknowledges ends the window with an error, not a hang.
#include "pages/SettingsTransfer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "dialogs/FrmOdczytWgrywanieUstawien.h"
#include "dialogs/FrmWgrywanieUstawienPostep.h"
#include "gui_common/GuiEvents.h"
#include "model/ControllerEvent.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"
#include "ui/MessageBox.h"

namespace {

namespace fs = std::filesystem;
using TBox = model::SettingsTransferWindow::Box;

// The open dialog answered with one path.
struct ChosenFile : model::FileDialog {
    // The path every Execute hands back; the upload tests set it just before opening the menu, so
    // the model opens the archive they have just saved.
    std::string path;
    // The request is ignored and success is always reported, so the model never sees a cancelled
    // open dialog.
    bool Execute(const model::FileDialogRequest&, std::string& chosen) override {
        chosen = path;
        return true;
    }
};

// Each test gets its own window, language, transfer page and temporary directory. The constructor
// wires the model's services and events to them, and the destructor puts the previous message box
// hook back and deletes the directory.
struct Transfer : InProcessSession {
    QWidget window;
    TModulJezyka language;
    TSettingsTransfer transfer{window, model, language};
    // This must stay declared after transfer, because members are initialised in declaration order
    // and the reference is taken from it.
    TFrmOdczytWgrywanieUstawien& dialog = transfer.SelectionDialog();
    std::vector<std::string> boxes, statuses;
    ui::MessageBoxHook previous;
    ChosenFile open;
    // The process id keeps test processes running in parallel from sharing, or deleting, each
    // other's directory.
    fs::path dir = fs::temp_directory_path() / ("halvane-transfer-" + std::to_string(::getpid()));

    Transfer() {
        language.LoadLanguage(ljEnglish);
        fs::create_directories(dir);
        // Item 0 is the readout and item 1 the upload, and ChooseMode(0) and ChooseMode(1) rely on
        // this order.
        model.SetTransferFormItems({"Settings readout", "Settings upload"});
        // The window is shown without blocking, so the test body keeps control once a window
        // opens.
        transfer.Hooks.ShowWindow = [](QWidget& w) { w.show(); };
        transfer.Hooks.ShowStatusMessage = [this](const std::string& text) { statuses.push_back(text); };
        model::Services services;
        services.openDialog = &open;
        // The selection dialog also serves as the model's transfer window, so what the tests click
        // is what the model reads.
        services.transferWindow = &dialog;
        model.SetServices(services);
        model.SetEventHandler(TControllerEventHandler(this, &Transfer::OnModelEvent));
        // Every message box is recorded and answered OK at once, so none waits for a person; the
        // hook it replaces is kept so it can be restored.
        previous = ui::SetMessageBoxHook([this](const ui::MessageRequest& r) {
            boxes.push_back(r.text);
            return int(ui::idOk);
        });
    }
    ~Transfer() override {
        ui::SetMessageBoxHook(previous);
        fs::remove_all(dir);
    }
    // Each event is recorded first so Count sees it, then drives the progress window: a start
    // opens it, each step advances it, and a refusal or a failure ends it.
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code == ceUploadStarted) transfer.ShowUploadProgress(true);
        if (code == ceUploadStep) transfer.ShowUploadProgress(false);
        if (code == ceUploadRefused) transfer.RefuseUpload();
        if (code == ceUploadFailed) transfer.CloseUploadProgress();
    }
    QCheckBox* Box(TBox b) { return dialog.Box(b); }
    // Clicked where a person clicks: a check box on its box at the left, a button in its middle.
    void Click(QCheckBox* box) { gui_test::Click(box, QPoint(box->height() / 2, box->height() / 2)); }
    void Click(QPushButton* button) { gui_test::Click(button, button->rect().center()); }
    // Setting the index emits the combo box's change signal, which runs the dialog's mode rules
    // without a click.
    void ChooseMode(int index) { dialog.ModeList()->setCurrentIndex(index); }
};

TEST_F(Transfer, CorrectionsTakeTheSettingsAlongAndNextNeedsAPart) {
    // Petrol allows an upload to be chosen; on gas the next test shows it is refused.
    model.GetTransmission().workMode = wmPetrol;
    dialog.show();
    ChooseMode(0);
    EXPECT_TRUE(dialog.NextButton()->isEnabled());  // a readout needs no part
    EXPECT_FALSE(Box(TBox::chbxMB)->isEnabled());
    ChooseMode(1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dialog.Upload());
    EXPECT_FALSE(dialog.NextButton()->isEnabled());  // nothing chosen yet
    // Checking a correction forces the settings box on and locks it; unchecking unlocks it but
    // leaves it checked.
    Click(Box(TBox::chbxKTempGazu));
    EXPECT_TRUE(Box(TBox::chbxNastawy)->isChecked());
    EXPECT_FALSE(Box(TBox::chbxNastawy)->isEnabled());
    EXPECT_TRUE(dialog.NextButton()->isEnabled());
    Click(Box(TBox::chbxKTempGazu));
    EXPECT_TRUE(Box(TBox::chbxNastawy)->isEnabled());
    EXPECT_TRUE(Box(TBox::chbxNastawy)->isChecked());  // stays checked
    EXPECT_TRUE(dialog.NextButton()->isEnabled());
    Click(Box(TBox::chbxNastawy));
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
    // A map clears the settings box, yet Next stays enabled because the map alone is a part.
    Click(Box(TBox::chbxMG));
    EXPECT_TRUE(dialog.NextButton()->isEnabled());
    EXPECT_FALSE(Box(TBox::chbxNastawy)->isChecked());  // a map goes alone

    // Esc closes without a result; Next confirms.
    gui_test::KeyPress(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Confirmed());
}

TEST_F(Transfer, AnUploadChosenOnGasFallsBackToReadout) {
    model.GetTransmission().workMode = wmGas;
    dialog.show();
    ChooseMode(1);
    // The text is compared exactly as the dialog words it.
    EXPECT_EQ(boxes, std::vector<std::string>{"Settings uploade can be carry on only on petrol !!"});
    EXPECT_EQ(dialog.WorkModeIndex(), 0);
    EXPECT_FALSE(dialog.Upload());
    // The box index is streamed so a failure names the box.
    for (int b = 0; b < model::SettingsTransferWindow::BoxCount; ++b) EXPECT_FALSE(Box(TBox(b))->isEnabled()) << b;
    EXPECT_TRUE(dialog.NextButton()->isEnabled());
}

TEST_F(Transfer, AnUploadChosenInTheDialogReachesTheControllerWithItsProgress) {
    ASSERT_TRUE(ConnectToLive());
    // Two seconds of virtual time let the live data report the work mode before it is checked.
    Run(2000);
    ASSERT_EQ(model.GetTransmission().workMode, wmPetrol);
    // The file: this controller's settings with other values and a lock of its own.
    TSterownik::Images& im = model.images();
    std::uint8_t lock[4];
    // The controller's lock is kept, two values are changed and the image's lock is overwritten,
    // so the saved file differs from the controller in both places.
    std::memcpy(lock, im.settingValues + 252, 4);
    im.settingValues[40] = std::uint8_t(im.settingValues[40] + 3);
    im.settingValues[41] = std::uint8_t(im.settingValues[41] + 1);
    std::memset(im.settingValues + 252, 0xAA, 4);
    // The first 252 bytes the controller should hold after the upload.
    const std::vector<std::uint8_t> values(im.settingValues, im.settingValues + 252);
    open.path = (dir / "upload.wSet").string();
    model.SaveArchive(akSettings, open.path);
    // The lock is restored in the images after saving, so only the file carries the other one.
    std::memcpy(im.settingValues + 252, lock, 4);

    // The installer opens it, chooses an upload of the settings and goes on.
    QTimer::singleShot(0, &dialog, [this] {
        ChooseMode(1);
        Click(Box(TBox::chbxNastawy));
        Click(dialog.NextButton());
    });
    // Only this upload's events are counted from here.
    events.clear();
    transfer.menuOdczytajUstawieniaClick();
    ASSERT_EQ(Count(ceUploadStarted), 1);
    QProgressBar* bar = transfer.ProgressWindow().Bar();
    EXPECT_TRUE(transfer.ProgressWindow().isVisible());
    EXPECT_EQ(bar->maximum(), int(model.GetUploadStepCount()));
    EXPECT_GE(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), 0);
    // This stops when the upload ends or once every queued write has stepped the bar.
    ASSERT_TRUE(RunUntil([&] { return !model.IsUploadRunning() || Count(ceUploadStep) == bar->maximum(); }));
    EXPECT_EQ(Count(ceUploadStep), bar->maximum());
    EXPECT_FALSE(transfer.ProgressWindow().isVisible());
    EXPECT_EQ(statuses, std::vector<std::string>{
                            "Settings have been upload successfully. Controller will be reconnected."});
    const sim::Bytes& memory = bus.master().memory().area(8);
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin(), memory.begin() + 252), values);
    EXPECT_EQ(0, std::memcmp(memory.data() + 252, lock, 4));  // the controller keeps its lock
    EXPECT_EQ(Count(ceUploadFailed), 0);
}

TEST_F(Transfer, AnUploadNeverAcknowledgedEndsTheWindowWithAnError) {
    ASSERT_TRUE(ConnectToLive());
    Run(2000);
    open.path = (dir / "silent.wSet").string();
    model.SaveArchive(akSettings, open.path);
    // The simulated bus answers nothing from here on, so no write is ever acknowledged.
    bus.faults().silent = true;
    QTimer::singleShot(0, &dialog, [this] {
        ChooseMode(1);
        Click(Box(TBox::chbxMB));
        Click(dialog.NextButton());
    });
    events.clear();
    transfer.menuOdczytajUstawieniaClick();
    ASSERT_EQ(Count(ceUploadStarted), 1);
    EXPECT_TRUE(transfer.ProgressWindow().isVisible());
    // Sixty seconds of virtual time leave room for the upload to give up on its own.
    ASSERT_TRUE(RunUntil([&] { return Count(ceUploadFailed) == 1; }, 60000));
    EXPECT_FALSE(transfer.ProgressWindow().isVisible());
    EXPECT_EQ(Count(ceUploadStep), 0);
    EXPECT_FALSE(model.IsUploadRunning());
}

}  // namespace
