/*
 * Builds the problem report dialog and runs at most one send at a time. SendReport checks the
 * account through ReportRefusal, composes a mail from the typed fields and the attachment path,
 * and hands it to the MailSender with finished as the callback. While a mail is under way, the
 * send button is disabled and further presses return at once. finished enables the button again
 * and then either reports success and closes, or shows the reason and brings the window back with
 * its text intact. Fill resets the fields for a new report, and Hooks supply the account,
 * warnings, status text and the success notice.
 */
#include "dialogs/FrmWysylanieZgloszenia.h"
#include "dialogs/SharedTextTags.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/ProblemReport.h"
#include "ui/ComponentTag.h"
#include "ui/QtString.h"

namespace {

using dialogs::kCloseTag;

// Texts of section 6 (Tag x 100): the groups, captions and buttons.
constexpr std::int32_t kReporterTag = 380;
constexpr std::int32_t kReporterNameTag = 381;
constexpr std::int32_t kTelephoneTag = 382;
constexpr std::int32_t kEmailTag = 383;
constexpr std::int32_t kDescriptionTag = 384;
constexpr std::int32_t kAttachmentTag = 385;
constexpr std::int32_t kSendTag = 386;

using ui::Named;
using ui::Q;

}  // namespace

TFrmWysylanieZgloszenia::TFrmWysylanieZgloszenia(QWidget* owner) : QDialog(owner) {
    ui::SetTag(this, kFormTag);
    // Non-modal and kept on top, so the main window stays usable while the report is written and
    // the dialog stays in view.
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);

    auto* reporter = Named(new QGroupBox(QStringLiteral("Reporter"), this), "grpZglaszajacy", kReporterTag);
    auto* fields = new QFormLayout(reporter);
    edtImieNazwisko = Named(new QLineEdit(reporter), "edtImieNazwisko");
    edtTelefon = Named(new QLineEdit(reporter), "edtTelefon");
    edtEmail = Named(new QLineEdit(reporter), "edtEmail");
    fields->addRow(Named(new QLabel(QStringLiteral("Name and surname"), reporter), "lblImieNazwisko", kReporterNameTag),
                   edtImieNazwisko);
    fields->addRow(Named(new QLabel(QStringLiteral("Telephone"), reporter), "lblTelefon", kTelephoneTag), edtTelefon);
    fields->addRow(Named(new QLabel(QStringLiteral("E-mail"), reporter), "lblEmail", kEmailTag), edtEmail);
    column->addWidget(reporter);

    auto* description = Named(new QGroupBox(QStringLiteral("Description"), this), "grpOpis", kDescriptionTag);
    memOpis = Named(new QPlainTextEdit(description), "memOpis");
    (new QVBoxLayout(description))->addWidget(memOpis);
    column->addWidget(description, 1);

    auto* attachment = Named(new QGroupBox(QStringLiteral("Attachment"), this), "grpZalacznik", kAttachmentTag);
    auto* attachmentRow = new QHBoxLayout(attachment);
    edtZalacznik1 = Named(new QLineEdit(attachment), "edtZalacznik1");
    // The attachment path comes only from Fill; with the field read-only and disabled and the
    // picker button hidden, it cannot be changed by hand.
    edtZalacznik1->setReadOnly(true);
    edtZalacznik1->setEnabled(false);
    spdbtnZalacznik = Named(new QToolButton(attachment), "spdbtnZalacznik");
    spdbtnZalacznik->setText(QStringLiteral("..."));
    spdbtnZalacznik->hide();
    attachmentRow->addWidget(edtZalacznik1);
    attachmentRow->addWidget(spdbtnZalacznik);
    column->addWidget(attachment);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnWyslijZgloszenie = Named(new QPushButton(QStringLiteral("Send"), this), "btnWyslijZgloszenie", kSendTag);
    btnZamknij = Named(new QPushButton(QStringLiteral("Close"), this), "btnZamknij", kCloseTag);
    // Neither button becomes the dialog's default, so Enter in a field neither sends nor closes.
    btnWyslijZgloszenie->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);
    buttons->addWidget(btnWyslijZgloszenie);
    buttons->addWidget(btnZamknij);
    column->addLayout(buttons);
    connect(btnWyslijZgloszenie, &QPushButton::clicked, this, [this] { SendReport(); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::close);
}

// Sets every field from the arguments, empties the description and hides the picker again, so
// nothing of an earlier report is left.
void TFrmWysylanieZgloszenia::Fill(const std::string& name, const std::string& phone, const std::string& email,
                                   const std::string& attachment) {
    edtEmail->setText(Q(email));
    edtImieNazwisko->setText(Q(name));
    edtTelefon->setText(Q(phone));
    spdbtnZalacznik->hide();
    edtZalacznik1->setText(Q(attachment));
    memOpis->clear();
}

void TFrmWysylanieZgloszenia::SendReport() {
    // A press while a mail is on its way changes nothing; this matches the disabled button.
    if (sender_.Busy()) return;
    // The account is read at each send rather than kept, so a setting made since the last send is
    // used.
    const platform::MailAccount account = Hooks.Account();
    // A non-empty refusal stops the send before anything is composed, with the warning owned by
    // this window.
    const std::string refusal = ReportRefusal(account, Hooks.Checks);
    if (!refusal.empty()) {
        Hooks.Warn(*this, refusal);
        return;
    }
    const model::ReportText text{edtImieNazwisko->text().toStdString(), edtTelefon->text().toStdString(),
                                 edtEmail->text().toStdString(), memOpis->toPlainText().toStdString()};
    // A new mail is composed for each send, from the fields as they are now.
    const platform::MailMessage mail = model::ComposeReport(text, account, edtZalacznik1->text().toStdString());
    // If the sender does not start, the button stays enabled and the status line is left as it
    // was.
    if (!sender_.Start(account.endpoint, mail, [this](const platform::MailOutcome& o) { finished(o); })) return;
    btnWyslijZgloszenie->setEnabled(false);
    // The under-way status stays until finished replaces it with the outcome.
    Hooks.Status(Hooks.Checks.Text("10", "083"));
}

void TFrmWysylanieZgloszenia::finished(const platform::MailOutcome& outcome) {
    btnWyslijZgloszenie->setEnabled(true);
    // The status line and its history tell how the send ended, not that it is under way.
    if (outcome.sent) {
        Hooks.Status(Hooks.Checks.Text("11", "042"));
        // Order on success: status first, then the dialog closes, then the main window's notice.
        close();
        Hooks.Sent();
        return;
    }
    const std::string failure = Hooks.Checks.Text("11", "105");
    // The failure text and the sender's reason go to the status line and, below, into the warning
    // on separate lines.
    Hooks.Status(failure + " " + outcome.reason);
    // Closed meanwhile: back, with everything typed, beside the reason.
    if (!isVisible()) show();
    Hooks.Warn(*this, failure + "\n" + outcome.reason);
}

void TFrmWysylanieZgloszenia::keyPressEvent(QKeyEvent* event) {
    // Esc goes through close(), the same path as the Close button, and is not passed on to
    // QDialog.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmWysylanieZgloszenia::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The description gets the focus only while it is enabled.
    if (memOpis->isEnabled()) memOpis->setFocus();
}
