/*
 * Runs one mail per worker thread. ComposeAndSend reads the attachment, builds the text with a
 * fresh token and passes it to SendMail; MailSender::Start runs that on a thread and queues the
 * outcome back to the main thread. Owner and worker share a Shared block through shared_ptr, so
 * the queued call can check that the sender still exists before touching it.
 */
#include "platform/MailSender.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "platform/Dispatcher.h"

namespace platform {
namespace {

// A token no other mail of this or another program shares: Message-ID and MIME boundary.
std::string UniqueToken() {
    std::random_device device;
    char text[48];
    // Three random 32-bit values as eight hex digits each, then a dot and the seconds since the
    // epoch.
    std::snprintf(text, sizeof text, "%08x%08x%08x.%lld", device(), device(), device(), static_cast<long long>(std::time(nullptr)));
    return text;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The attachment " + path + " could not be read (" + std::strerror(errno) + ").";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

MailOutcome ComposeAndSend(const SmtpEndpoint& endpoint, const MailMessage& message, const std::atomic<bool>& cancel) {
    std::vector<std::uint8_t> attachment;
    MailOutcome outcome;
    // A failed read returns with only the reason set, and no SMTP exchange starts.
    if (!message.attachmentPath.empty() && !ReadWholeFile(message.attachmentPath, attachment, outcome.reason))
        return outcome;
    const std::string text = FormatMail(message, attachment, std::time(nullptr), UniqueToken());
    return SendMail(endpoint, message.fromAddress, message.toAddress, text, cancel);
}

MailSender::~MailSender() {
    if (shared_) {
        shared_->cancel = true;
        shared_->ownerAlive = false;
    }
    if (worker_.joinable()) worker_.join();
}

bool MailSender::Start(const SmtpEndpoint& endpoint, const MailMessage& message, Done done) {
    if (busy_) return false;
    // busy_ turns false only after the last outcome was handed over, so this join waits at most
    // for that worker to exit.
    if (worker_.joinable()) worker_.join();  // the last worker has handed its outcome over
    busy_ = true;
    shared_ = std::make_shared<Shared>();
    worker_ = std::thread([this, endpoint, message, done = std::move(done), shared = shared_]() mutable {
        const MailOutcome outcome = ComposeAndSend(endpoint, message, shared->cancel);
        Queue([this, outcome, done = std::move(done), shared] {
            // The destructor clears ownerAlive before this queued call can run on the main thread,
            // so a late outcome never reaches a destroyed sender.
            if (!shared->ownerAlive) return;
            busy_ = false;
            if (done) done(outcome);
        });
    });
    return true;
}

}  // namespace platform
