// What the system tells the window: sleep and wake (logind), the end of the
// session, and files dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/SessionEndSignals.h"
#include "shell/SleepMonitor.h"
#include "ui/MessageBox.h"

void TFrmGui::startSystemEvents(const TStartupPaths& paths) {
    shell::SleepMonitor::Handlers handlers;
    handlers.sleeping = [this](bool start) {
        if (start) SystemSuspending();
        else SystemResumed();
    };
    handlers.shuttingDown = [this] { SessionEnding(); };
    sleepMonitor_ = std::make_unique<shell::SleepMonitor>(paths.LogindBusAddress, std::move(handlers));
    sessionEnd_ = std::make_unique<shell::SessionEndSignals>([this] { SessionEnding(); });
    bluetoothBus_ = paths.BluetoothBusAddress;
    bluetoothBind_ = paths.BluetoothBind;
    setAcceptDrops(true);
}

void TFrmGui::SystemSuspending() {
    ZakladkaPrzedUspieniem = PageControlMain->currentIndex();
    ShowStatusMessage(ModulJezyka->GetText("10", "065"));
    linkUpAtSuspend_ = Sterownik->Transport && Sterownik->Transport->IsValid();
    sleeping_ = true;
    Sterownik->Disconnect();
    // With the link closed already (or never open) the system may sleep now;
    // otherwise the link's closing lets it.
    if (!(Sterownik->Transport && Sterownik->Transport->IsValid())) linkClosedForSleep();
}

void TFrmGui::linkClosedForSleep() {
    if (!sleeping_) return;  // the delay then held is for the next sleep
    sleeping_ = false;
    if (sleepMonitor_) sleepMonitor_->ReleaseDelay();
}

void TFrmGui::SystemResumed() {
    sleeping_ = false;
    ShowStatusMessage(ModulJezyka->GetText("10", "066"));
    if (linkUpAtSuspend_) {
        ResetAndConnect();  // the page of before the sleep comes back once the link is live
    } else {
        ZakladkaPrzedUspieniem = -1;  // nothing to come back to
    }
    linkUpAtSuspend_ = false;
}

void TFrmGui::SessionEnding() {
    sessionEnding_ = true;  // no close question may hold up the end of the session
    close();
}

bool TFrmGui::OpenFileByExtension(const std::string& path) {
    if (path.empty()) return false;
    const QString extension =
        QString::fromStdString(std::filesystem::path(path).extension().string()).toLower();
    const bool archive = extension == QStringLiteral(".wscope") || extension == QStringLiteral(".wset");
    if (std::error_code error; archive && !std::filesystem::exists(path, error)) {
        // The model would call it a file that may be corrupted; it is one that is not there.
        const std::string text = path + ": file not found.";
        ShowStatusMessage(text);
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
        return true;  // a file was named: nothing connects instead
    }
    if (extension == QStringLiteral(".wscope")) {
        Sterownik->LoadArchive(akScope, path, false);
    } else if (extension == QStringLiteral(".wset")) {
        Sterownik->LoadArchive(akSettings, path, false);
    } else {
        return false;
    }
    return true;  // the load's outcome arrives as the model's events
}

void TFrmGui::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFrmGui::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    if (urls.size() != 1) return;  // two or more files open nothing
    const QString file = urls.front().toLocalFile();
    if (!file.isEmpty()) OpenFileByExtension(file.toStdString());
}
