// Sending a mail to a real SMTP server on loopback (aiosmtpd with STARTTLS on
// a self-signed certificate and a login check), through the worker that the
// problem report uses, and reading what arrived with Python's email package.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "common/PumpUntil.h"
#include "common/SmtpServer.h"
#include "platform/Dispatcher.h"
#include "platform/MailSender.h"

using namespace platform;
using test_common::SmtpServer;
using test_common::SmtpServerMode;

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
    std::mt19937 engine(42);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = std::uint8_t(engine());
    return bytes;
}

struct MailSendTest : ::testing::Test {
    Dispatcher dispatcher;
    test_common::ScratchDir dir;
    MailSendTest() { SetMainDispatcher(&dispatcher); }
    ~MailSendTest() override { SetMainDispatcher(nullptr); }

    static SmtpEndpoint Endpoint(const SmtpServer& server) {
        SmtpEndpoint e;
        e.host = "127.0.0.1";
        e.port = server.port();
        e.user = SmtpServer::kUser;
        e.password = SmtpServer::kPassword;
        e.caFile = server.caFile();
        e.timeoutSeconds = 20;
        return e;
    }

    MailMessage Message(const std::vector<std::uint8_t>& attachment) {
        MailMessage m;
        m.fromName = "HALVANE System";
        m.fromAddress = SmtpServer::kUser;
        m.toAddress = "support@maker.test";
        m.subject = "Zażółć gęślą jaźń — warsztat\r\nBcc: intruder@evil.test";
        m.body = "Imię: Jan\n\nOpis:\r\nline two\rline three\n";
        m.attachmentPath = dir / "Mark_Model_20240101_120000.wScope";
        m.attachmentName = "Mark_Model_20240101_120000.wScope";
        test_common::WriteFile(m.attachmentPath, attachment);
        return m;
    }

    // Sends on the worker and pumps the main thread until the outcome arrives.
    MailOutcome Send(const SmtpEndpoint& endpoint, const MailMessage& message) {
        MailSender sender;
        std::optional<MailOutcome> outcome;
        EXPECT_TRUE(sender.Start(endpoint, message, [&](const MailOutcome& o) { outcome = o; }));
        EXPECT_TRUE(sender.Busy());
        EXPECT_TRUE(test_common::PumpUntil(dispatcher, [&] { return outcome.has_value(); }, std::chrono::seconds(90)));
        EXPECT_FALSE(sender.Busy());
        return outcome.value_or(MailOutcome{});
    }
};

}  // namespace

TEST_F(MailSendTest, AMailSentThroughStartTlsWithLoginArrivesAsComposed) {
    SmtpServer server;
    const std::vector<std::uint8_t> attachment = RandomBytes(300000);
    const MailMessage message = Message(attachment);
    const MailOutcome outcome = Send(Endpoint(server), message);
    ASSERT_TRUE(outcome.sent) << outcome.reason;
    ASSERT_EQ(server.Mails().size(), 1u);

    // The envelope: the login went through the LOGIN mechanism, after STARTTLS
    // (the server allows no login before it).
    const std::vector<std::string> envelope = server.Envelope(1);
    ASSERT_EQ(envelope.size(), 4u);
    EXPECT_EQ(envelope[0], SmtpServer::kUser);
    EXPECT_EQ(envelope[1], "LOGIN");
    EXPECT_EQ(envelope[2], SmtpServer::kUser);
    EXPECT_EQ(envelope[3], "support@maker.test");

    const test_common::ReceivedMail mail(server.Mails()[0]);
    EXPECT_EQ(mail["defects"], "");
    EXPECT_EQ(mail["parts"], "multipart/mixed\ntext/plain\napplication/octet-stream\n");
    EXPECT_EQ(mail["from_name"], "HALVANE System");
    EXPECT_EQ(mail["from_address"], SmtpServer::kUser);
    EXPECT_EQ(mail["to"], "support@maker.test");
    // The typed line break cannot add a header: it is dropped.
    EXPECT_EQ(mail["subject"], "Zażółć gęślą jaźń — warsztatBcc: intruder@evil.test");
    EXPECT_EQ(mail["subject_raw"].rfind("=?utf-8?B?", 0), 0u) << mail["subject_raw"];
    EXPECT_EQ(mail.raw().find("\nBcc:"), std::string::npos);
    EXPECT_EQ(mail["body"], "Imię: Jan\r\n\r\nOpis:\r\nline two\r\nline three\r\n");
    EXPECT_EQ(mail["body_charset"], "utf-8");
    EXPECT_EQ(mail["attachment_name"], message.attachmentName);
    const std::string received = mail["attachment"];
    EXPECT_TRUE(received == std::string(attachment.begin(), attachment.end())) << "the attachment differs";

    // On the wire every line ends in CR LF and none is longer than SMTP allows.
    const std::string& raw = mail.raw();
    std::size_t start = 0;
    for (std::size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1) {
        ASSERT_GT(end, 0u);
        ASSERT_EQ(raw[end - 1], '\r') << "a bare line feed at " << end;
        ASSERT_LE(end - start, 999u);
    }
}

TEST_F(MailSendTest, EveryFailureIsReportedWithItsReasonAndNothingArrives) {
    const struct {
        const char* what;
        SmtpServerMode mode;
        bool serverDown;
        bool trustTheCertificate;
        const char* reason;  // a part of the reason given
    } cases[] = {
        {"server down", {}, true, true, "onnect"},
        {"refused login", {.refuseLogin = true}, false, true, "535"},
        {"refused recipient", {.refuseRecipient = true}, false, true, "550"},
        {"connection cut in the middle", {.cutAfter = 100000}, false, true, ""},
        {"time-out", {.silent = true}, false, true, "imeout"},
        {"certificate nobody vouches for", {}, false, false, "certificate"},
        {"server without STARTTLS", {.plain = true}, false, true, "STARTTLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpServer server(c.mode);
        SmtpEndpoint endpoint = Endpoint(server);
        if (c.serverDown) endpoint.port = test_common::ClosedLoopbackPort();
        if (!c.trustTheCertificate) endpoint.caFile.clear();  // the system's certificates only
        if (c.mode.silent) endpoint.timeoutSeconds = 1;
        const auto started = std::chrono::steady_clock::now();
        const MailOutcome outcome = Send(endpoint, Message(RandomBytes(400000)));
        EXPECT_FALSE(outcome.sent);
        EXPECT_FALSE(outcome.reason.empty());
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
        EXPECT_EQ(outcome.reason.find(SmtpServer::kPassword), std::string::npos) << outcome.reason;
        EXPECT_TRUE(server.Mails().empty());
        if (c.mode.silent) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        }
        std::printf("%s: %s\n", c.what, outcome.reason.c_str());
    }
}

TEST_F(MailSendTest, PlainSmtpIsUsedOnlyWhenTheAccountAllowsIt) {
    SmtpServer server({.plain = true});
    SmtpEndpoint endpoint = Endpoint(server);
    endpoint.plainAllowed = true;
    const MailOutcome outcome = Send(endpoint, Message(RandomBytes(1000)));
    EXPECT_TRUE(outcome.sent) << outcome.reason;
    EXPECT_EQ(server.Mails().size(), 1u);
}

TEST_F(MailSendTest, AnAttachmentThatCannotBeReadIsNamedAndNothingIsSent) {
    SmtpServer server;
    MailMessage message = Message({1, 2, 3});
    message.attachmentPath = dir / "gone.wScope";
    const MailOutcome outcome = Send(Endpoint(server), message);
    EXPECT_FALSE(outcome.sent);
    EXPECT_NE(outcome.reason.find("gone.wScope"), std::string::npos) << outcome.reason;
    EXPECT_TRUE(server.Mails().empty());
}

TEST_F(MailSendTest, OneMailAtATimeAndAnEndedSenderDropsItsExchangeAtOnce) {
    // The server waits with its greeting, or greets, takes the whole mail and
    // then answers no more: an ended sender waits for neither, nor for a reply
    // to QUIT as the connection closes.
    const struct {
        const char* what;
        SmtpServerMode mode;
    } cases[] = {
        {"no greeting", {.silent = true}},
        {"silent after the data", {.stallAfterData = true}},
    };
    // Longer than the wait allowed below: an end that waited for the server would take it.
    constexpr int kServerTimeoutSeconds = 45;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpServer server(c.mode);
        SmtpEndpoint endpoint = Endpoint(server);
        endpoint.timeoutSeconds = kServerTimeoutSeconds;
        bool called = false;
        std::chrono::steady_clock::time_point ended;
        {
            MailSender sender;
            ASSERT_TRUE(sender.Start(endpoint, Message({1}), [&](const MailOutcome&) { called = true; }));
            EXPECT_FALSE(sender.Start(endpoint, Message({2}), [&](const MailOutcome&) { called = true; }));
            // Let the worker reach the server and wait for it.
            if (c.mode.stallAfterData)
                ASSERT_TRUE(test_common::PumpUntil(dispatcher, [&] { return server.Stalled(); }, std::chrono::seconds(60)));
            else
                test_common::PumpUntil(dispatcher, [] { return false; }, std::chrono::milliseconds(300));
            ended = std::chrono::steady_clock::now();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(kServerTimeoutSeconds / 2));
        dispatcher.pump();
        EXPECT_FALSE(called);
    }
}

TEST_F(MailSendTest, AServerSilentAfterTheDataIsReportedAfterOneTimeOutNotTwo) {
    SmtpServer server({.stallAfterData = true});
    SmtpEndpoint endpoint = Endpoint(server);
    endpoint.timeoutSeconds = 10;
    const auto started = std::chrono::steady_clock::now();
    const MailOutcome outcome = Send(endpoint, Message(RandomBytes(1000)));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(server.Stalled());
    EXPECT_FALSE(outcome.sent);
    EXPECT_NE(outcome.reason.find("imeout"), std::string::npos) << outcome.reason;
    // One time-out for the reply to the data; none more for a reply to QUIT.
    EXPECT_GE(took, std::chrono::seconds(endpoint.timeoutSeconds));
    EXPECT_LT(took, std::chrono::seconds(2 * endpoint.timeoutSeconds));
}
