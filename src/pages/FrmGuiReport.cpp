// The problem report, the main window's side: the report button saves the
// current recording for it (the model then raises ceReportArchiveSaved), the
// report window is filled and shown, and its send button sends. The window
// (src/dialogs/FrmWysylanieZgloszenia.h) does the sending.
#include <QMenuBar>

#include "dialogs/FrmWysylanieZgloszenia.h"
#include "model/ProblemReport.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "platform/MailAccount.h"
#include "platform/Time.h"
#include "shell/ComponentTagKey.h"
#include "shell/DialogForms.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

// The menu item is captioned like the report window ([4]26): a Tag encoding
// section 4, key 26 in plain decimal, so every translation of the window
// (a language chosen included) captions it again.
constexpr std::int32_t kReportMenuTag = -static_cast<std::int32_t>(4 * kTagSectionFactor + 26);

}  // namespace

void TFrmGui::createReportWindow() {
    auto& report = pages_->report;
    report = std::make_unique<TFrmWysylanieZgloszenia>(this);
    report->setObjectName(QString::fromLatin1(DialogClassName(TDialogForm::ProblemReport)));
    TReportWindowHooks& h = report->Hooks;
    h.Checks = reportChecks();
    h.Account = [this] { return platform::ReadMailAccount(*Opcje().File()); };
    h.Warn = [](QWidget& owner, const std::string& text) {
        ui::ShowMessageBox(&owner, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    h.Status = [this](const std::string& text) { ShowStatusMessage(text); };
    h.Sent = [this] {
        ui::ShowMessageBox(this, ModulJezyka->GetText("11", "042"), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    menuWyslijZgloszenie = menuBar()->addAction(QStringLiteral("Send to Technical Department"));
    ui::SetTag(menuWyslijZgloszenie, kReportMenuTag);
    menuWyslijZgloszenie->setObjectName(QStringLiteral("menuWyslijZgloszenie"));
    connect(menuWyslijZgloszenie, &QAction::triggered, this, [this] { menuWyslijZgloszenieClick(); });
}

TReportChecks TFrmGui::reportChecks() const {
    TReportChecks checks;
    checks.Text = [this](const char* section, const char* key) { return ModulJezyka->GetText(section, key); };
    checks.OptionsFile = opcje_->File()->Path();
    return checks;
}

void TFrmGui::menuWyslijZgloszenieClick() { spdbtnWyslijZgloszenieClick(); }

void TFrmGui::spdbtnWyslijZgloszenieClick() {
    const auto warn = [this](const std::string& text) {
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    // Refused before anything is saved: a report that cannot go makes no file.
    const std::string refusal = ReportRefusal(platform::ReadMailAccount(*Opcje().File()), reportChecks());
    if (!refusal.empty()) return warn(refusal);
    const model::ArchiveFiles& archive = Sterownik->ArchiveState();
    const std::string file = model::ReportFileName(UstawieniaSystemowe.FolderDanych, archive.vehicleMake,
                                                   archive.vehicleModel, platform::Time().localTime());
    if (file.empty()) return warn(ModulJezyka->GetText("11", "106"));
    const std::vector<std::uint8_t> recording = ScopeRecording();
    Sterownik->SaveReportRecording(recording.data(), recording.size(), file);
}

void TFrmGui::ShowReportWindow() {
    TFrmWysylanieZgloszenia& report = *pages_->report;
    report.Fill(ImieNazwisko, Telefon, Email, Sterownik->ArchiveState().reportFileName);
    ShowSubWindow(&report, true, TPlacement::OwnerCentre, true);
}

void TFrmGui::SendReport() { pages_->report->SendReport(); }

TFrmWysylanieZgloszenia* TFrmGui::ReportWindow() const { return pages_->report.get(); }
