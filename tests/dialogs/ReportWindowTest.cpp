// The problem report window, offscreen, sending to a real SMTP server
// (aiosmtpd with STARTTLS and a login check): the window stays responsive
// with its send button off while the mail goes, it stays with everything
// typed until the server accepted the mail, and every refusal or failure
// says why.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>

#include "common/PumpUntil.h"
#include "common/SmtpServer.h"
#include "dialogs/FrmWysylanieZgloszenia.h"
#include "gui_common/ReferenceImage.h"
#include "platform/Dispatcher.h"
#include "platform/OptionsFile.h"

namespace {

using test_common::SmtpServer;

struct ReportWindow : ::testing::Test {
    ReportWindow() {
        platform::SetMainDispatcher(&dispatcher);
        window.Hooks.Checks.Text = [](const char* section, const char* key) {
            return std::string("[") + section + "]" + key;
        };
        window.Hooks.Checks.NetworkConnected = [this](const std::string&) { return network; };
        window.Hooks.Checks.OptionsFile = dir / "options.ini";
        window.Hooks.Account = [this] { return account; };
        window.Hooks.Warn = [this](QWidget& owner, const std::string& text) {
            warnings.push_back(text);
            EXPECT_EQ(&owner, &window);  // owned by the report window
        };
        window.Hooks.Status = [this](const std::string& text) { statuses.push_back(text); };
        window.Hooks.Sent = [this] { ++sent; };
        test_common::WriteFile(attachment, std::vector<std::uint8_t>(5000, 0x5A));
    }
    ~ReportWindow() override { platform::SetMainDispatcher(nullptr); }

    void UseServer(const SmtpServer& server) {
        account.endpoint = {"127.0.0.1", server.port(), SmtpServer::kUser, SmtpServer::kPassword, false,
                            server.caFile(), 20};
        account.supportAddress = "support@maker.test";
    }

    void FillAndShow(const std::string& description) {
        window.Fill("Jan Nowak", "600 100 200", "jan@warsztat.test", attachment);
        window.show();
        window.memOpis->setPlainText(QString::fromStdString(description));
    }

    // Runs the main thread (Qt's events and the dispatcher) until the send is over.
    bool WaitForTheOutcome() {
        return test_common::PumpUntil(
            dispatcher,
            [&] {
                QCoreApplication::processEvents();
                return !window.Sending();
            },
            std::chrono::seconds(60));
    }

    platform::Dispatcher dispatcher;
    test_common::ScratchDir dir;
    const std::string attachment = dir / "Mark_Model_20240307_090504.wScope";
    TFrmWysylanieZgloszenia window{nullptr};
    // As an options file without the account gives it.
    platform::MailAccount account = platform::ReadMailAccount(platform::OptionsFile(dir / "options.ini"));
    bool network = true;
    std::vector<std::string> warnings, statuses;
    int sent = 0;
};

TEST_F(ReportWindow, AReportGoesOnAWorkerAndTheWindowClosesOnlyWhenTheServerHasIt) {
    SmtpServer server;
    UseServer(server);
    FillAndShow("Szarpie na gazie.");
    EXPECT_EQ(window.focusWidget(), window.memOpis);  // the description takes the focus
    window.btnWyslijZgloszenie->click();
    // The window stays, its send button is off and the status line says so.
    EXPECT_TRUE(window.Sending());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.btnWyslijZgloszenie->isEnabled());
    EXPECT_EQ(statuses, std::vector<std::string>{"[10]083"});
    window.SendReport();  // a second press while it goes sends nothing more
    ASSERT_TRUE(WaitForTheOutcome());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(sent, 1);
    // The status line says how it ended.
    EXPECT_EQ(statuses, (std::vector<std::string>{"[10]083", "[11]042"}));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.btnWyslijZgloszenie->isEnabled());
    ASSERT_EQ(server.Mails().size(), 1u);
    const test_common::ReceivedMail mail(server.Mails()[0]);
    EXPECT_NE(mail["body"].find("Szarpie na gazie."), std::string::npos);
    EXPECT_EQ(mail["attachment"], std::string(5000, 'Z'));

    // The next report starts empty: nothing of the first one's description.
    FillAndShow("");
    EXPECT_EQ(window.memOpis->toPlainText(), QString());
}

TEST_F(ReportWindow, AFailedSendKeepsTheWindowAndItsTextAndTheNextTryGoes) {
    SmtpServer refusing({.refuseLogin = true});
    UseServer(refusing);
    FillAndShow("Opis, który nie może zginąć.");
    window.SendReport();
    ASSERT_TRUE(WaitForTheOutcome());
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[11]105\n", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("535"), std::string::npos) << warnings[0];
    // So does the status line, on one line.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].rfind("[11]105 ", 0), 0u) << statuses[1];
    EXPECT_NE(statuses[1].find("535"), std::string::npos) << statuses[1];
    EXPECT_EQ(statuses[1].find('\n'), std::string::npos) << statuses[1];
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.btnWyslijZgloszenie->isEnabled());
    EXPECT_EQ(window.memOpis->toPlainText(), QString::fromUtf8("Opis, który nie może zginąć."));

    // Closed while the mail went and then failed: it comes back with the text.
    SmtpServer down({.silent = true});
    UseServer(down);
    account.endpoint.timeoutSeconds = 1;
    window.SendReport();
    window.close();
    ASSERT_TRUE(WaitForTheOutcome());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.memOpis->toPlainText(), QString::fromUtf8("Opis, który nie może zginąć."));

    SmtpServer server;
    UseServer(server);
    window.SendReport();
    ASSERT_TRUE(WaitForTheOutcome());
    EXPECT_EQ(sent, 1);
    ASSERT_EQ(server.Mails().size(), 1u);
    const test_common::ReceivedMail mail(server.Mails()[0]);
    EXPECT_NE(mail["body"].find("Opis, który nie może zginąć."), std::string::npos);
}

TEST_F(ReportWindow, WithoutAnAccountOrANetworkTheReportRefusesAndSaysWhy) {
    FillAndShow("x");
    window.SendReport();
    ASSERT_EQ(warnings.size(), 1u);
    // The file, its section and an example line of each option missing.
    EXPECT_EQ(warnings[0], "[11]104\n"
                           "MailHost=sz:smtp.example.com\n"
                           "MailUser=sz:reports@example.com\n"
                           "MailPassword=sz:your-password\n"
                           "MailSupportAddress=sz:support@example.com\n"
                           "[11]185\n" +
                               (dir / "options.ini") + "\n[Software\\Halvane\\Halvane System]");
    EXPECT_FALSE(window.Sending());

    SmtpServer server;
    UseServer(server);
    network = false;
    window.SendReport();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "[11]041");
    EXPECT_FALSE(window.Sending());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(ReportWindow, TheWindowLooksAsDesigned) {
    // The description's caret stays drawn instead of blinking, whenever the picture is taken.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    window.Fill("Jan Nowak", "600 100 200", "jan@warsztat.test", "/home/jan/Halvane System/Mark_Model_20240307.wScope");
    window.show();
    window.memOpis->setPlainText(QStringLiteral("Szarpie na gazie przy 2000 obr/min."));
    QCoreApplication::processEvents();
    // Every pixel, within the painter's rounding: one caption missing fails, and so does the
    // faintest text left out.
    const gui_test::ImageTolerance everyPixel{16, 0};
    const gui_test::ReferenceFolders folders = gui_test::TestReferenceFolders();
    EXPECT_TRUE(gui_test::MatchesReference(gui_test::Render(&window), "report-window", folders, everyPixel));

    // Proven on a copy of the reference, so that refreshing the references never writes this picture.
    test_common::ScratchDir copy;
    ASSERT_TRUE(QFile::copy(QString::fromStdString(folders.reference + "/report-window.png"),
                            QString::fromStdString(copy / "report-window.png")));
    // The faintest element, the disabled attachment's grey path (at most 49 from its background).
    auto* attachmentPath = window.findChild<QLineEdit*>(QStringLiteral("edtZalacznik1"));
    const QString path = attachmentPath->text();
    attachmentPath->setText(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(gui_test::MatchesReference(gui_test::Render(&window), "report-window",
                                            {copy.path().string(), copy.path().string()}, everyPixel))
        << "the attachment's path left out";
    attachmentPath->setText(path);
    window.findChild<QLabel*>(QStringLiteral("lblTelefon"))->setText(QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(gui_test::MatchesReference(gui_test::Render(&window), "report-window",
                                            {copy.path().string(), copy.path().string()}, everyPixel));
    QApplication::setCursorFlashTime(flashTime);
}

}  // namespace
