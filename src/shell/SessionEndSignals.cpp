/*
 * Installs one handler for SIGTERM and SIGHUP that writes a byte into a non-blocking pipe. A
 * QSocketNotifier on the read end then empties the pipe on the main thread and calls ending_. The
 * handler finds the pipe through gWriteEnd: the newest instance swaps its write end in, and its
 * destructor restores the previous write end and the saved sigactions.
 */
#include "shell/SessionEndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/DiagnosticLog.h"

namespace shell {

namespace {

// The write end the handler uses; a plain int read once per signal.
std::atomic<int> gWriteEnd{-1};
// The handler reads gWriteEnd, and only a lock-free atomic may be used from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void SessionEndSignals::onSignal(int) {
    // write may change errno, so it is saved and restored for the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    const int fd = gWriteEnd.load();
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
        // a full pipe already carries the news
    }
    errno = saved;
}

SessionEndSignals::SessionEndSignals(std::function<void()> ending, QObject* parent)
    : QObject(parent), ending_(std::move(ending)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        platform::DiagnosticLog(std::string("session end: no signal pipe: ") + std::strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Several signals may have queued several bytes. Reading until the non-blocking read fails
        // empties the pipe, so ending_ runs once per wake-up.
        while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        if (ending_) ending_();
    });
    previousWriteEnd_ = gWriteEnd.exchange(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = &SessionEndSignals::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGHUP, &action, &previousHup_);
}

SessionEndSignals::~SessionEndSignals() {
    if (pipe_[0] < 0) return;
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGHUP, &previousHup_, nullptr);
    gWriteEnd.store(previousWriteEnd_);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace shell
