#pragma once
// Sending one mail over SMTP with libcurl: STARTTLS (required unless the
// account allows plain SMTP), the server's certificate checked, login
// authentication. Blocking: it runs on a worker thread (MailSender.h).
//
// The password goes to the server only; it is never logged, and the reasons
// given back hold curl's and the server's texts, never the commands sent.
#include <atomic>
#include <string>

namespace platform {

struct SmtpEndpoint {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    // Plain SMTP is accepted only when set (a test server, a relay on this
    // machine); otherwise a server without STARTTLS is refused.
    bool plainAllowed = false;
    // Certificates to trust besides the system's (a workshop's own server); empty: the system's.
    std::string caFile;
    // How long the server may keep the program waiting: connecting, each
    // reply, and a transfer that moves no byte.
    int timeoutSeconds = 0;
};

struct MailOutcome {
    bool sent = false;   // the server accepted the data
    std::string reason;  // why not: curl's text, and the server's last refusal when there was one
};

// Sends text (a whole mail, CR LF lines) from envelopeFrom to envelopeTo.
// A set cancel flag ends the exchange at curl's next progress call.
MailOutcome SendMail(const SmtpEndpoint& endpoint, const std::string& envelopeFrom, const std::string& envelopeTo,
                     const std::string& text, const std::atomic<bool>& cancel);

}  // namespace platform
