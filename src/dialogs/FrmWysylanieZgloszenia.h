#pragma once
// The problem report window: the installer's name, telephone, e-mail and a
// description, with the saved recording as attachment. Send mails it on a
// worker thread (platform/MailSender.h): the window stays responsive, its
// send button is off while the mail is on its way, and the window and its
// text stay until the server has accepted the mail, so a failure loses
// nothing: the reason is shown and the installer can send again. Each send
// composes a mail of its own.
#include <QSize>
#include <QDialog>

#include <functional>
#include <string>

#include "dialogs/ReportRefusal.h"
#include "platform/MailSender.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

struct TReportWindowHooks {
    TReportChecks Checks;
    // The mail account, read at each send (the workshop may have just set it).
    std::function<platform::MailAccount()> Account;
    // A warning box owned by the given window.
    std::function<void(QWidget& owner, const std::string& text)> Warn;
    // The main window's status line.
    std::function<void(const std::string& text)> Status;
    // The server has accepted the mail: the main window's notice.
    std::function<void()> Sent;
};

class TFrmWysylanieZgloszenia : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWysylanieZgloszenia(QWidget* owner);

    // A new report: the installer's details, the recording's file, no description.
    void Fill(const std::string& name, const std::string& phone, const std::string& email,
              const std::string& attachment);
    // The send button.
    void SendReport();
    bool Sending() const { return sender_.Busy(); }

    TReportWindowHooks Hooks;

    QLineEdit* edtImieNazwisko = nullptr;
    QLineEdit* edtTelefon = nullptr;
    QLineEdit* edtEmail = nullptr;
    QPlainTextEdit* memOpis = nullptr;
    QLineEdit* edtZalacznik1 = nullptr;
    QToolButton* spdbtnZalacznik = nullptr;
    QPushButton* btnWyslijZgloszenie = nullptr;
    QPushButton* btnZamknij = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Esc closes
    void showEvent(QShowEvent* event) override;     // the description takes the focus

private:
    void finished(const platform::MailOutcome& outcome);

    platform::MailSender sender_;

private:
    // Caption "Send to Technical Department" ([4]26).
    static constexpr std::int32_t kFormTag = 26;
    static constexpr QSize kDesignedSize{480, 440};
};
