#pragma once
// Sends one mail at a time on a worker thread: reads the attachment, composes
// the mail and runs the SMTP exchange there, so the main thread's event loop
// never waits for the file, the encoding or the network. The outcome comes
// back on the main thread through the dispatcher.
//
// Main thread only. Destroying the sender ends a running exchange (at curl's
// next progress call) and waits for the worker; its outcome is then dropped.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/MailMessage.h"
#include "platform/SmtpClient.h"

namespace platform {

class MailSender {
public:
    using Done = std::function<void(const MailOutcome&)>;

    MailSender() = default;
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // Starts sending; false (nothing started) while a mail is on its way.
    // done runs on the main thread once the server accepted the mail or the
    // exchange failed.
    bool Start(const SmtpEndpoint& endpoint, const MailMessage& message, Done done);
    bool Busy() const { return busy_; }

private:
    struct Shared {
        std::atomic<bool> cancel{false};
        bool ownerAlive = true;  // main thread only
    };

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    bool busy_ = false;
};

// What the worker does: the attachment read, the mail composed and sent.
MailOutcome ComposeAndSend(const SmtpEndpoint& endpoint, const MailMessage& message, const std::atomic<bool>& cancel);

}  // namespace platform
