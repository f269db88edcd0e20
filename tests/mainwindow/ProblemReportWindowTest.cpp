// The problem report from the main window, offscreen: the report refused
// until the mail account is set, then the recording saved in the data folder,
// the report window filled and shown, and the mail with the recording
// received by a real SMTP server (aiosmtpd, STARTTLS, login).
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <memory>
#include <tuple>

#include "common/SevenZip.h"
#include "common/SmtpServer.h"
#include "dialogs/FrmWysylanieZgloszenia.h"
#include "gui_common/FindWidget.h"
#include "gui_common/FrmGuiProbe.h"
#include "gui_common/GuiEvents.h"
#include "mainwindow/MainWindowFixture.h"
#include "model/ArchiveImage.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "ui/ComponentTag.h"

namespace mainwindow_test {
namespace {

// The window with a recording where its oscilloscope page will give one.
class RecordingWindow : public TFrmGui {
public:
    using TFrmGui::TFrmGui;
    std::vector<std::uint8_t> ScopeRecording() const override { return recording; }
    std::vector<std::uint8_t> recording;
};

// The report window the window made.
TFrmWysylanieZgloszenia* ReportWindow(const TFrmGui& window) {
    return gui_test::Find<TFrmWysylanieZgloszenia>(window, "TFrmWysylanieZgloszenia");
}

// The mail account of the test server, as the installer writes it into the options.
void SetMailAccount(TOpcjeProgramuRejestr& o, const test_common::SmtpServer& server) {
    o.WriteString("MailHost", "127.0.0.1");
    o.WriteInteger("MailPort", server.port());
    o.WriteString("MailUser", test_common::SmtpServer::kUser);
    o.WriteString("MailPassword", test_common::SmtpServer::kPassword);
    o.WriteString("MailSupportAddress", "support@maker.test");
    o.WriteString("MailCaFile", server.caFile());
}

std::vector<fs::path> ReportFiles(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().extension() == ".wScope") files.push_back(entry.path());
    return files;
}

TEST_F(MainWindowSession, AProblemReportSavesTheRecordingAndMailsItOnceTheAccountIsSet) {
    RecordingWindow window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    const std::string dataFolder = window.UstawieniaSystemowe.FolderDanych;
    ASSERT_FALSE(dataFolder.empty());

    // No account: refused, naming what is missing, and nothing saved.
    gui_test::Find<QAction>(window, "menuWyslijZgloszenie")->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    // The box says where and how: the options file, its section and a line of each option missing.
    const std::string optionsFile = TFrmGuiProbe(window).Opcje().File()->Path();
    for (const std::string part : {"MailHost=sz:smtp.example.com\n", "MailUser=sz:reports@example.com\n",
                                   "MailPassword=sz:your-password\n", "MailSupportAddress=sz:support@example.com\n",
                                   "Put these lines into the options file, under its section heading:\n"})
        EXPECT_NE(boxes[0].find(part), std::string::npos) << part << " in " << boxes[0];
    EXPECT_NE(boxes[0].find("\n" + optionsFile + "\n[Software\\Halvane\\Halvane System]"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("MailPort"), std::string::npos) << boxes[0];  // not missing: it has its default
    EXPECT_TRUE(ReportFiles(dataFolder).empty());
    EXPECT_FALSE(ReportWindow(window)->isVisible());
    boxes.clear();

    test_common::SmtpServer mailServer;
    SetMailAccount(TFrmGuiProbe(window).Opcje(), mailServer);
    window.ImieNazwisko = "Jan Nowak";
    window.Telefon = "600 100 200";
    window.Email = "jan@warsztat.test";
    window.Sterownik->ArchiveState().vehicleMake = "../Audi";
    window.recording.assign(512 * 100, 0);
    for (std::size_t i = 0; i < window.recording.size(); ++i) window.recording[i] = std::uint8_t(i % 251);

    gui_test::Find<QAction>(window, "menuWyslijZgloszenie")->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<fs::path> files = ReportFiles(dataFolder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("___Audi_Model_", 0), 0u) << files[0];
    TFrmWysylanieZgloszenia& report = *ReportWindow(window);
    ASSERT_TRUE(report.isVisible());
    EXPECT_EQ(report.edtImieNazwisko->text(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(report.edtTelefon->text(), QStringLiteral("600 100 200"));
    EXPECT_EQ(report.edtEmail->text(), QStringLiteral("jan@warsztat.test"));
    EXPECT_EQ(report.edtZalacznik1->text().toStdString(), files[0].string());

    report.memOpis->setPlainText(QStringLiteral("Szarpie na gazie."));
    window.SendReport();
    EXPECT_EQ(window.ZdarzeniaPG.back().Tekst, "Sending of application in progress");
    ASSERT_TRUE(PumpUntil([&] { return !report.Sending(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"Application has been sent"});
    EXPECT_FALSE(report.isVisible());
    // The status line and the message history say how the send ended.
    EXPECT_EQ(gui_test::Find<QLabel>(window, "edtpnlDolnyInfo")->text(), QStringLiteral("Application has been sent"));
    EXPECT_EQ(std::count_if(window.ZdarzeniaPG.begin(), window.ZdarzeniaPG.end(),
                            [](const auto& e) { return e.Tekst == "Application has been sent"; }),
              1);

    ASSERT_EQ(mailServer.Mails().size(), 1u);
    const test_common::ReceivedMail mail(mailServer.Mails()[0]);
    EXPECT_EQ(mail["subject"], "Jan Nowak");
    EXPECT_NE(mail["body"].find("Szarpie na gazie."), std::string::npos);
    const std::vector<std::uint8_t> saved = test_common::ReadFile(files[0].string());
    EXPECT_TRUE(mail["attachment"] == std::string(saved.begin(), saved.end()));
    test_common::ScratchDir dir;
    EXPECT_EQ(test_common::SevenZipExtract(files[0].string(), window.Sterownik->ArchivePassword(),
                                           model::kRecordingEntry, dir),
              window.recording);
}

// The session's end (SIGTERM) while the report goes to a server that took the
// mail and answers no more: the window closes and the program's end does not
// wait for the server, neither for its reply nor for one to QUIT.
TEST_F(MainWindowSession, TheSessionsEndDuringASendEndsTheProgramAtOnce) {
    test_common::SmtpServer mailServer({.stallAfterData = true});
    // Longer than the end may take below: an end that waited for the server would take it.
    constexpr int kMailTimeoutSeconds = 45;
    auto window = std::make_unique<RecordingWindow>(paths, "");
    window->show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    TOpcjeProgramuRejestr& o = TFrmGuiProbe(*window).Opcje();
    SetMailAccount(o, mailServer);
    o.WriteInteger("MailTimeout", kMailTimeoutSeconds);
    window->recording.assign(512 * 10, 7);
    gui_test::Find<QAction>(*window, "menuWyslijZgloszenie")->trigger();
    TFrmWysylanieZgloszenia& report = *ReportWindow(*window);
    ASSERT_TRUE(report.isVisible());
    window->SendReport();
    ASSERT_TRUE(report.Sending());
    ASSERT_TRUE(PumpUntil([&] { return mailServer.Stalled(); }));

    std::raise(SIGTERM);
    ASSERT_TRUE(PumpUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(boxes.empty());  // no close question at the session's end
    // main() ends the window once its event loop is over, and the send with it.
    const Clock::time_point ending = Clock::now();
    window.reset();
    EXPECT_LT(Clock::now() - ending, std::chrono::seconds(kMailTimeoutSeconds / 2));
}

// The oscilloscope tab's report button, beside the menu item: captioned and hinted in the window's
// language, and its click starts the report the item starts: refused the same way while the account
// is missing, then the recording saved and the report window shown with it.
TEST_F(MainWindowSession, TheScopeTabsReportButtonStartsTheReportTheMenuItemStarts) {
    RecordingWindow window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    boxes.clear();
    window.ShowTab(PageIndex(TPageId::Scope), true);
    QWidget* sheet = gui_test::Find<QTabWidget>(window, "PageControlMain")->widget(PageIndex(TPageId::Scope));
    auto* button = sheet->findChild<QToolButton*>("spdbtnWyslijZgloszenie");
    ASSERT_NE(button, nullptr) << "on the oscilloscope tab";
    EXPECT_TRUE(gui_test::Find<QWidget>(window, "pnlOscyloskop")->isAncestorOf(button)) << "in the tool bar";
    EXPECT_EQ(ui::Tag(button), 505);
    EXPECT_EQ(button->text(), "Report");
    EXPECT_EQ(button->toolTip(), "Send to Technical Department");
    EXPECT_TRUE(button->isVisible());

    gui_test::Find<QAction>(window, "menuWyslijZgloszenie")->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    const std::vector<std::string> itemRefusal = boxes;
    boxes.clear();
    gui_test::Click(button, button->rect().center());
    EXPECT_EQ(boxes, itemRefusal);
    const std::string dataFolder = window.UstawieniaSystemowe.FolderDanych;
    EXPECT_TRUE(ReportFiles(dataFolder).empty());
    boxes.clear();

    test_common::SmtpServer mailServer;
    SetMailAccount(TFrmGuiProbe(window).Opcje(), mailServer);
    window.ImieNazwisko = "Jan Nowak";
    window.recording.assign(512 * 10, 0x5A);
    gui_test::Click(button, button->rect().center());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<fs::path> files = ReportFiles(dataFolder);
    ASSERT_EQ(files.size(), 1u);
    TFrmWysylanieZgloszenia& report = *ReportWindow(window);
    ASSERT_TRUE(report.isVisible());
    EXPECT_EQ(report.edtImieNazwisko->text(), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(report.edtZalacznik1->text().toStdString(), files[0].string());
    test_common::ScratchDir dir;
    EXPECT_EQ(test_common::SevenZipExtract(files[0].string(), window.Sterownik->ArchivePassword(),
                                           model::kRecordingEntry, dir),
              window.recording);
    report.close();

    // A language chosen captions and hints it again.
    for (const auto& [language, caption, hint] :
         {std::tuple{ljPolish, "Zgłoszenie", "Wyślij do Działu Technicznego"},
          std::tuple{ljEnglish, "Report", "Send to Technical Department"}}) {
        QAction item;
        ui::SetTag(&item, language);
        window.SelectLanguage(&item);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
    }
}

TEST_F(MainWindowSession, TheReportItemIsCaptionedByEachLanguagePassAndGoesWithTheControllerFeatures) {
    TFrmGui window(paths, "");
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));  // no stored port yet
    QAction* item = gui_test::Find<QAction>(window, "menuWyslijZgloszenie");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Send to Technical Department");

    // A language chosen captions the item again, with the rest of the window.
    item->setText(QStringLiteral("stale"));
    QAction english;
    ui::SetTag(&english, ljEnglish);
    window.SelectLanguage(&english);
    EXPECT_EQ(item->text(), "Send to Technical Department");

    // An OBD module alone hides it with the other controller features.
    window.ApplyWorkModeVisibility(false);
    EXPECT_FALSE(item->isVisible());
    window.ApplyWorkModeVisibility(true);
    EXPECT_TRUE(item->isVisible());

    // A new connection closes the report window with the other auxiliary windows.
    window.ShowReportWindow();
    ASSERT_TRUE(ReportWindow(window)->isVisible());
    window.CloseAuxiliaryWindows();
    EXPECT_FALSE(ReportWindow(window)->isVisible());
}

}  // namespace
}  // namespace mainwindow_test
