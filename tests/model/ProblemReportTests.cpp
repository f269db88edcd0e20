// The problem report below the window: the recording's file name and save,
// the mail's text, and the whole road from the model's recording to the mail
// a real SMTP server receives (read back with Python's email package; the
// attachment opened by 7-Zip with the archive password).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "common/PumpUntil.h"
#include "common/SmtpServer.h"
#include "model/ArchiveFixtures.h"
#include "model/ArchiveImage.h"
#include "model/ModelFakes.h"
#include "model/ProblemReport.h"
#include "platform/Dispatcher.h"
#include "platform/MailSender.h"

namespace {

using namespace model_test;
using test_common::ScratchDir;

// A live model whose message service is this fixture's RecordedMessages, so warnings from a failed
// save can be counted. The Services value sets only the messages member.
struct ReportModel : LiveModel {
    ReportModel() {
        model::Services s;
        s.messages = &messages;
        model.SetServices(s);
    }
    RecordedMessages messages;
};

// Fills records * 512 bytes with a pattern driven by position, seed and record number, so records
// differ and two seeds give different recordings. With seed 3: byte 0 is 3, byte 1 is 10, and byte
// 512 is (3584 + 3 + 1) mod 256 = 4.
std::vector<std::uint8_t> Recording(std::size_t records, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(records * 512);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + seed + i / 512);
    return bytes;
}

// Empty make and model become "Mark" and "Model". Slashes, backslashes and line breaks become '_'.
// A dot between other characters stays ("a.b", "1.6 TDI"), but leading dots, trailing dots and
// runs of dots become '_'. No row can climb out of the data folder.
TEST(ProblemReport, TheFileNameStaysInTheDataFolderWhateverIsTyped) {
    // These fields give the stamp 20240307_090504; the third and last fields do not appear in the
    // name.
    const platform::SystemTimeFields now{2024, 3, 0, 7, 9, 5, 4, 0};
    const struct {
        const char* make;
        const char* model;
        const char* name;
    } cases[] = {
        {"", "", "Mark_Model_20240307_090504.wScope"},
        {"Škoda", "Octavia II", "Škoda_Octavia II_20240307_090504.wScope"},
        {"../../etc", "x", "______etc_x_20240307_090504.wScope"},
        {"..", "..", "______20240307_090504.wScope"},
        {"a/b\\c", "d\ne", "a_b_c_d_e_20240307_090504.wScope"},
        {".hidden", "m", "_hidden_m_20240307_090504.wScope"},
        {"VW...", "Golf", "VW____Golf_20240307_090504.wScope"},
        {"a.b", "1.6 TDI", "a.b_1.6 TDI_20240307_090504.wScope"},
    };
    for (const auto& c : cases) {
        // The space in the folder name is kept as it is, and the folder and the name are joined
        // with a single '/'.
        const std::string path = model::ReportFileName("/home/u/Halvane System", c.make, c.model, now);
        EXPECT_EQ(path, std::string("/home/u/Halvane System/") + c.name) << c.make << " / " << c.model;
    }
    // A trailing '/' on the folder is not doubled. An empty folder yields an empty path, not a
    // bare file name.
    EXPECT_EQ(model::ReportFileName("/data/", "", "", now), "/data/Mark_Model_20240307_090504.wScope");
    EXPECT_EQ(model::ReportFileName("", "a", "b", now), "");
}

// Each caption is followed by ": " and its value, and the blocks are separated by a blank line.
// The description comes after its own caption and one more blank line, with its line breaks kept.
TEST(ProblemReport, TheMailTextHoldsEachDetailUnderItsCaption) {
    EXPECT_EQ(model::ReportBody({"Jan Nowak", "+48 600 100 200", "jan@warsztat.test", "Szarpie na gazie.\nOd rana."}),
              "Imię i nazwisko zgłaszającego: Jan Nowak\n\nTelefon: +48 600 100 200\n\nE-mail: jan@warsztat.test"
              "\n\nOpis zgłoszenia: \n\nSzarpie na gazie.\nOd rana.");
    // An empty description still sends its caption.
    EXPECT_EQ(model::ReportBody({}), "Imię i nazwisko zgłaszającego: \n\nTelefon: \n\nE-mail: \n\nOpis zgłoszenia: \n\n");

    platform::MailAccount account;
    account.endpoint.user = "reports@maker.test";
    account.supportAddress = "support@maker.test";
    // The subject is the reporter's name. The sender is the account's login user, and the
    // recipient is the support address. The attachment name is the path's last component.
    const platform::MailMessage m = model::ComposeReport({"Jan", "", "", ""}, account, "/data/Mark_Model_1.wScope");
    EXPECT_EQ(m.fromName, "HALVANE System");
    EXPECT_EQ(m.fromAddress, "reports@maker.test");
    EXPECT_EQ(m.toAddress, "support@maker.test");
    EXPECT_EQ(m.subject, "Jan");
    EXPECT_EQ(m.attachmentPath, "/data/Mark_Model_1.wScope");
    EXPECT_EQ(m.attachmentName, "Mark_Model_1.wScope");
}

// A report save raises ceArchiveSaved and then ceReportArchiveSaved, remembers the file and clears
// reportFlag. The file is a password archive whose kRecordingEntry gives back the recording byte
// for byte.
TEST(ProblemReport, ASavedRecordingRaisesTheReportEventAndAFailedSaveEndsTheReport) {
    ScratchDir dir;
    ReportModel f;
    const std::vector<std::uint8_t> recording = Recording(40, 3);
    const std::string file = dir / "Mark_Model_20240307_090504.wScope";
    f.model.SaveReportRecording(recording.data(), recording.size(), file);
    EXPECT_EQ(f.events.codes, (std::vector<std::int32_t>{ceArchiveSaved, ceReportArchiveSaved}));
    EXPECT_EQ(f.model.ArchiveState().reportFileName, file);
    EXPECT_EQ(f.model.ArchiveState().reportFlag, 0);
    EXPECT_EQ(test_common::SevenZipExtract(file, f.model.ArchivePassword(), model::kRecordingEntry, dir), recording);

    // A save that fails says why and leaves no report waiting: the next save
    // made by hand is not taken for a report.
    f.events.codes.clear();
    // The folder does not exist in the scratch directory, so this save fails and one warning is
    // recorded.
    f.model.SaveReportRecording(recording.data(), recording.size(), dir / "missing-folder/r.wScope");
    EXPECT_EQ(f.messages.warnings.size(), 1u);
    EXPECT_EQ(f.model.ArchiveState().reportFlag, 0);
    // With no report pending, a save made by hand raises only ceArchiveSaved.
    f.model.SaveArchive(akScope, dir / "by-hand.wScope");
    EXPECT_EQ(f.events.codes, std::vector<std::int32_t>{ceArchiveSaved});
}

// Installs its own dispatcher as the main dispatcher for the test's life. It clears the dispatcher
// on teardown, so no later test reaches a destroyed one.
struct ReportMailTest : ::testing::Test {
    platform::Dispatcher dispatcher;
    ReportMailTest() { platform::SetMainDispatcher(&dispatcher); }
    ~ReportMailTest() override { platform::SetMainDispatcher(nullptr); }

    // Starts the sender and pumps the dispatcher for up to 90 seconds until the completion
    // callback fills outcome. If no outcome arrives, it returns a default MailOutcome, whose
    // failure the caller's assertion reports.
    platform::MailOutcome Send(const platform::MailAccount& account, const platform::MailMessage& message) {
        platform::MailSender sender;
        std::optional<platform::MailOutcome> outcome;
        EXPECT_TRUE(sender.Start(account.endpoint, message, [&](const platform::MailOutcome& o) { outcome = o; }));
        EXPECT_TRUE(test_common::PumpUntil(dispatcher, [&] { return outcome.has_value(); }, std::chrono::seconds(90)));
        return outcome.value_or(platform::MailOutcome{});
    }
};

// The first report carries 2000 records (1,024,000 bytes) and text with non-ASCII letters. The
// second has a name holding CR LF and an empty make. Both are sent, in order, to one local SMTP
// server.
TEST_F(ReportMailTest, EachReportArrivesWithItsOwnTextAndRecordingWhich7ZipOpens) {
    ScratchDir dir;
    test_common::SmtpServer server;
    platform::MailAccount account;
    account.endpoint = {"127.0.0.1", server.port(), test_common::SmtpServer::kUser,
                        test_common::SmtpServer::kPassword, false, server.caFile(), 20};
    account.supportAddress = "support@maker.test";
    ReportModel f;
    const platform::SystemTimeFields now{2024, 3, 0, 7, 9, 5, 4, 0};

    const struct {
        model::ReportText text;
        const char* make;
        std::vector<std::uint8_t> recording;
    } reports[] = {
        {{"Jan Nowak", "600 100 200", "jan@warsztat.test", "Szarpie na gazie.\nOd rana."}, "Škoda", Recording(2000, 1)},
        {{"Anna\r\nKowal", "", "", ""}, "", Recording(10, 2)},
    };
    for (std::size_t n = 0; n < std::size(reports); ++n) {
        const auto& r = reports[n];
        SCOPED_TRACE(r.text.name);
        // Both reports use the same time, but their makes differ, so their file names do not
        // collide.
        const std::string file = model::ReportFileName(dir.path().string(), r.make, "", now);
        f.model.SaveReportRecording(r.recording.data(), r.recording.size(), file);
        ASSERT_EQ(f.model.ArchiveState().reportFileName, file);
        const platform::MailOutcome outcome = Send(account, model::ComposeReport(r.text, account, file));
        ASSERT_TRUE(outcome.sent) << outcome.reason;
        // The server keeps every mail it received, so report n is found at index n.
        ASSERT_EQ(server.Mails().size(), n + 1);

        const test_common::ReceivedMail mail(server.Mails()[n]);
        // An empty "defects" entry means Python's email parser found no structural problems in the
        // message.
        EXPECT_EQ(mail["defects"], "");
        EXPECT_EQ(mail["from_name"], "HALVANE System");
        EXPECT_EQ(mail["to"], "support@maker.test");
        std::string subject = r.text.name;
        // Line breaks are dropped from the subject on the way, so "Anna\r\nKowal" arrives as
        // "AnnaKowal".
        std::erase_if(subject, [](char c) { return c == '\r' || c == '\n'; });
        EXPECT_EQ(mail["subject"], subject);
        // The body arrives with each LF turned into CR LF, so the expected text is converted the
        // same way.
        EXPECT_EQ(mail["body"], platform::WithCrLf(model::ReportBody(r.text)));
        // One attachment: this report's file, byte for byte.
        EXPECT_EQ(mail["parts"], "multipart/mixed\ntext/plain\napplication/octet-stream\n");
        EXPECT_EQ(mail["attachment_name"], file.substr(file.rfind('/') + 1));
        const std::vector<std::uint8_t> saved = test_common::ReadFile(file);
        const std::string attachment = mail["attachment"];
        // Compared with ASSERT_TRUE instead of EXPECT_EQ, so a mismatch does not print a megabyte
        // of bytes twice.
        ASSERT_TRUE(attachment == std::string(saved.begin(), saved.end())) << "the attachment is not the saved file";
        // The received bytes are written under a new name, so the archive is opened from what the
        // mail carried, not from the saved file.
        const std::string received = dir / ("received" + std::to_string(n) + ".wScope");
        test_common::WriteFile(received, saved);
        EXPECT_EQ(test_common::SevenZipExtract(received, f.model.ArchivePassword(), model::kRecordingEntry, dir),
                  r.recording);
    }
}

}  // namespace
