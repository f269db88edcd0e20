#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <linux/major.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/DiagnosticLog.h"
#include "platform/Event.h"
#include "platform/TermiosSettings.h"
#include "platform/WinError.h"

namespace platform {

namespace {

// A failure keeps its cause: the errno goes to the diagnostic log beside the
// Windows code the callers see, which becomes the last error. (A failed open
// is told by the port with the device's name.)
void FailWithErrno(const char* step, int err, DWORD code) {
    DiagnosticLog(std::string("serial device: ") + step + " failed: " + std::strerror(err) + " (errno " +
                  std::to_string(err) + ", Windows error " + std::to_string(code) + ")");
    SetLastError(code);
}

constexpr DWORD MAXDWORD = 0xFFFFFFFFu;

// A terminal without modem lines or error counters (a pseudo-terminal) refuses
// their ioctls with one of these; that is not a fault of the device.
bool refusedByTerminalKind(int err) { return err == ENOTTY || err == EINVAL; }

// A pseudo-terminal hands what is written to its peer's input at once: its
// output queue is always empty. Any other terminal drains at the line's pace.
bool queuesOutput(dev_t device) {
    const unsigned m = major(device);
    return m < UNIX98_PTY_SLAVE_MAJOR || m >= UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

std::chrono::milliseconds ms(std::uint64_t n) { return std::chrono::milliseconds(n); }

DCB defaultDcb() {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 9600;
    dcb.fBinary = 1;
    dcb.ByteSize = 8;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

}  // namespace

std::shared_ptr<SerialDevice> SerialDevice::Open(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    if (!S_ISCHR(st.st_mode)) {  // checked before opening: opening a FIFO or a file has effects of its own
        SetLastError(ERROR_BAD_DEVICE);
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        SetLastError(ERROR_BAD_DEVICE);
        return nullptr;
    }
    // No sharing, as a COM port: a second opener (of this program or another) is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    // A COM port opens with empty queues. A terminal that another process holds open (a pseudo-terminal's
    // far end, a line bridge) keeps what came while nobody here had it open: the replies to a connection
    // that was closed before they were read, which the next connection would take for its own.
    ::tcflush(fd, TCIOFLUSH);
    std::shared_ptr<SerialDevice> device(new SerialDevice(fd, queuesOutput(st.st_rdev)));
    if (!device->SetState(defaultDcb())) return nullptr;
    return device;
}

SerialDevice::SerialDevice(int fd, bool queuesOutput)
    : fd_(fd), wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), queuesOutput_(queuesOutput) {
    thread_ = std::thread([this] { ioThread(); });
}

SerialDevice::~SerialDevice() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        completeRead(ERROR_OPERATION_ABORTED);
        completeWrite(ERROR_OPERATION_ABORTED);
        completeWait(0, ERROR_OPERATION_ABORTED);
    }
    wake();
    thread_.join();
    ::ioctl(fd_, TIOCNXCL);  // the exclusive mark outlives us while another descriptor holds the terminal
    ::close(fd_);
    ::close(wakeFd_);
}

void SerialDevice::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

void SerialDevice::ioThread() {
    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, 0, 0}};
        nfds_t count = 1;
        std::optional<Clock::time_point> due;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            if (!lost_) {
                // Hang-up is reported whatever is asked; input wakes the thread
                // between bursts only (within one the quiet check looks), and
                // only while the queue has room.
                if (!quietCheck_ && roomLeft() > 0) fds[1].events |= POLLIN;
                if (write_) fds[1].events |= POLLOUT;
                count = 2;
            }
            due = nextDeadline();
        }
        timespec timeout{};
        if (due) {
            const auto left = std::clamp<Clock::duration>(*due - Clock::now(), Clock::duration::zero(),
                                                          std::chrono::seconds(60));
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        const int ready = ::ppoll(fds, count, due ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            std::uint64_t drained;
            [[maybe_unused]] auto n = ::read(wakeFd_, &drained, sizeof drained);
        }
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            serveLine(count == 2 ? fds[1].revents : 0);
        }
        // Told once the lock is free: the waiter an event wakes (the comm
        // thread) asks for its result at once, and on a shared core it runs
        // before this thread returns from the set, so it would only sleep
        // again on the lock.
        for (const HANDLE event : signalsDue_) SetEvent(event);
        signalsDue_.clear();
    }
}

void SerialDevice::serveLine(short revents) {
    struct Deferring {  // completions signal their events after the lock (see ioThread)
        bool& on;
        explicit Deferring(bool& flag) : on(flag) { on = true; }
        ~Deferring() { on = false; }
    } deferring(deferSignals_);
    const auto now = Clock::now();
    if (revents != 0 && !lost_) {
        if (revents & POLLIN) gather(now);
        if (!lost_ && (revents & (POLLHUP | POLLERR | POLLNVAL))) {
            drain();  // what the peer sent before it went is handed over first
            if (!lost_) {
                handOver(now);
                hangUp();
            }
        }
    }
    if (!lost_ && quietCheck_ && (now >= *quietCheck_ || readDue(now))) gather(now);
    serveRead(now);
    serveWrite(now);
}

std::optional<SerialDevice::Clock::time_point> SerialDevice::nextDeadline() const {
    std::optional<Clock::time_point> due;
    auto consider = [&](const std::optional<Clock::time_point>& t) {
        if (t && (!due || *t < *due)) due = t;
    };
    if (read_) {
        consider(read_->totalDeadline);
        consider(read_->intervalDeadline);
    }
    if (write_) consider(write_->deadline);
    consider(quietCheck_);
    return due;
}

bool SerialDevice::failIfLost() {
    if (!lost_) return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

void SerialDevice::hangUp() {
    lost_ = true;
    completeRead(ERROR_ACCESS_DENIED);
    completeWrite(ERROR_ACCESS_DENIED);
    completeWait(0, ERROR_ACCESS_DENIED);
}

std::size_t SerialDevice::roomLeft() const {
    return kInputQueueSize - std::min(kInputQueueSize, input_.size() + fifo_.size());
}

SerialDevice::Clock::duration SerialDevice::characterTime() const {
    // One character on the line: start bit, data bits, parity bit, stop bits; in half bits.
    const unsigned stopHalfBits = dcb_.StopBits == ONE5STOPBITS ? 3 : dcb_.StopBits == TWOSTOPBITS ? 4 : 2;
    const unsigned halfBits = 2 * (1 + dcb_.ByteSize + (dcb_.Parity != NOPARITY ? 1 : 0)) + stopHalfBits;
    const std::uint64_t baud = std::max<DWORD>(dcb_.BaudRate, 1);
    return std::chrono::nanoseconds(std::max<std::uint64_t>(std::uint64_t{halfBits} * 1'000'000'000 / (2 * baud), 1));
}

bool SerialDevice::readDue(Clock::time_point now) const {
    return read_ && ((read_->totalDeadline && now >= *read_->totalDeadline) ||
                     (read_->intervalDeadline && now >= *read_->intervalDeadline));
}

std::size_t SerialDevice::drain() {
    unsigned char raw[4096];
    std::size_t came = 0;
    for (;;) {
        const std::size_t room = roomLeft();
        if (room == 0) return came;
        const std::size_t asked = std::min(sizeof raw, room);
        const ssize_t n = ::read(fd_, raw, asked);
        if (n > 0) {
            decoded_.clear();
            const bool parityChecked = dcb_.fParity && dcb_.Parity != NOPARITY;
            const DWORD errors = decoder_.decode(raw, static_cast<std::size_t>(n), decoded_,
                                                 parityChecked ? CE_RXPARITY : CE_FRAME);
            if (std::find(decoded_.begin(), decoded_.end(), static_cast<unsigned char>(dcb_.EvtChar)) !=
                decoded_.end())
                fifoEvents_ |= EV_RXFLAG;
            fifo_.insert(fifo_.end(), decoded_.begin(), decoded_.end());
            if (errors & CE_BREAK) fifoEvents_ |= EV_BREAK;
            if (errors & ~CE_BREAK) fifoEvents_ |= EV_ERR;
            fifoErrors_ |= errors;
            came += static_cast<std::size_t>(n);
            // A terminal gives all it holds, up to the size asked, in one read:
            // a short read emptied it, and what comes next is for the next look.
            if (static_cast<std::size_t>(n) < asked) return came;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return came;
        // End of file (hung up) or EIO (the other side of a pseudo-terminal closed).
        handOver(Clock::now());
        hangUp();
        return 0;
    }
}

void SerialDevice::gather(Clock::time_point now) {
    const std::size_t came = drain();
    if (lost_) return;
    const bool burstGoesOn = quietCheck_.has_value();
    // A line busy all the time since the last look delivered one character per
    // character time: fewer by the quiet time, and it went quiet in between.
    const bool quiet =
        came == 0 || (burstGoesOn && came + kQuietCharacters <= std::size_t((now - lastLook_) / characterTime()));
    if (!burstGoesOn) {
        heldSince_ = now;
        firstBatch_ = now - lastHandOver_ > kPortQuietTime - kLongestHold;
    }
    lastLook_ = now;
    const auto hold = firstBatch_ ? kLongestFirstHold : kLongestHold;
    if (quiet || now - heldSince_ >= hold || roomLeft() == 0 || readDue(now)) {
        handOver(now);
        heldSince_ = now;
        firstBatch_ = false;
    }
    if (quiet) quietCheck_.reset();
    else quietCheck_ = now + kLookPeriod;
}

void SerialDevice::handOver(Clock::time_point now) {
    DWORD events = fifoEvents_;
    if (!fifo_.empty()) {
        lastHandOver_ = now;
        events |= EV_RXCHAR;
        input_.insert(input_.end(), fifo_.begin(), fifo_.end());
        fifo_.clear();
        if (input_.size() >= kInputQueueSize * 8 / 10) events |= EV_RX80FULL;
    }
    errors_ |= fifoErrors_;
    fifoEvents_ = fifoErrors_ = 0;
    if (events) signalEvents(events);
    serveRead(now);
}

void SerialDevice::signalEvents(DWORD events) {
    history_ |= events & mask_;
    if (wait_ && history_) {
        const DWORD report = history_;
        history_ = 0;
        completeWait(report, 0);
    }
}

void SerialDevice::complete(OVERLAPPED* overlapped, DWORD transferred, DWORD error) {
    overlapped->InternalHigh = transferred;
    overlapped->Internal = error;
    if (overlapped->hEvent) {
        if (deferSignals_) signalsDue_.push_back(overlapped->hEvent);
        else SetEvent(overlapped->hEvent);
    }
    if (completionWaiters_ > 0) completed_.notify_all();
}

void SerialDevice::completeRead(DWORD error) {
    if (!read_) return;
    complete(read_->overlapped, read_->done, error);
    read_.reset();
}

void SerialDevice::completeWrite(DWORD error) {
    if (!write_) return;
    complete(write_->overlapped, write_->done, error);
    write_.reset();
}

void SerialDevice::completeWait(DWORD events, DWORD error) {
    if (!wait_) return;
    *wait_->eventMask = events;
    complete(wait_->overlapped, 0, error);
    wait_.reset();
}

DWORD SerialDevice::takeQueued(unsigned char* out, DWORD max) {
    if (roomLeft() == 0) wake();  // the I/O thread stopped reading the terminal; room again
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(max, input_.size()));
    std::copy_n(input_.begin(), n, out);
    input_.erase(input_.begin(), input_.begin() + n);
    return n;
}

void SerialDevice::serveRead(Clock::time_point now) {
    if (!read_) return;
    ReadRequest& r = *read_;
    const DWORD got = takeQueued(r.buffer + r.done, r.size - r.done);
    r.done += got;
    if (got && r.interval.count() > 0) r.intervalDeadline = now + r.interval;
    const bool timedOut = (r.totalDeadline && now >= *r.totalDeadline) || (r.intervalDeadline && now >= *r.intervalDeadline);
    if (r.done == r.size || timedOut || (r.returnOnAny && r.done > 0)) completeRead(0);
}

bool SerialDevice::writeWhatFits(const unsigned char* bytes, DWORD size, DWORD& done) {
    while (done < size) {
        const ssize_t n = ::write(fd_, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            outputMayHold_ = queuesOutput_;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        hangUp();
        return false;
    }
    return true;
}

void SerialDevice::serveWrite(Clock::time_point now) {
    if (!write_) return;
    WriteRequest& w = *write_;
    if (!writeWhatFits(w.data.data(), static_cast<DWORD>(w.data.size()), w.done)) return;
    if (w.done == w.data.size()) {
        completeWrite(0);
        signalEvents(EV_TXEMPTY);
    } else if (w.deadline && now >= *w.deadline) {
        completeWrite(0);  // a write time-out ends the transfer with what went out, as a COM port does
    }
}

bool SerialDevice::mayStartTransfer(const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped,
                                    bool busy) {
    if (transferred) *transferred = 0;
    if (failIfLost()) return false;
    if (!overlapped || (!buffer && size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (busy) {
        SetLastError(ERROR_BUSY);
        return false;
    }
    return true;
}

BOOL SerialDevice::doneAtOnce(DWORD done, DWORD* transferred) {
    if (transferred) *transferred = done;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SerialDevice::leftPending(std::unique_lock<std::mutex>& lock, OVERLAPPED* overlapped, DWORD done) {
    overlapped->Internal = STATUS_PENDING;
    overlapped->InternalHigh = done;
    lock.unlock();
    wake();  // the I/O thread takes the request and its deadline
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL SerialDevice::Read(void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    std::unique_lock lock(mutex_);
    if (!mayStartTransfer(buffer, size, transferred, overlapped, read_.has_value())) return FALSE;
    const auto now = Clock::now();
    const COMMTIMEOUTS t = timeouts_;
    ReadRequest r{overlapped, static_cast<unsigned char*>(buffer), size, 0, std::nullopt, std::nullopt,
                  ms(t.ReadIntervalTimeout), false};
    r.done = takeQueued(r.buffer, size);
    bool finished = r.done == size;
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        finished = true;  // return at once with what is there
    } else if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
               t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD) {
        finished = r.done > 0;  // return as soon as any byte is there
        r.interval = Clock::duration(0);
        r.returnOnAny = true;
        r.totalDeadline = now + ms(t.ReadTotalTimeoutConstant);
    } else {
        if (t.ReadIntervalTimeout == MAXDWORD) r.interval = Clock::duration(0);
        if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant)
            r.totalDeadline = now + ms(std::uint64_t{t.ReadTotalTimeoutMultiplier} * size + t.ReadTotalTimeoutConstant);
        if (r.done && r.interval.count() > 0) r.intervalDeadline = now + r.interval;
    }
    if (finished) {
        complete(overlapped, r.done, 0);
        return doneAtOnce(r.done, transferred);
    }
    read_ = r;
    return leftPending(lock, overlapped, 0);
}

BOOL SerialDevice::Write(const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped) {
    std::unique_lock lock(mutex_);
    if (!mayStartTransfer(buffer, size, transferred, overlapped, write_.has_value())) return FALSE;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    DWORD done = 0;
    if (!writeWhatFits(bytes, size, done)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (done == size) {
        complete(overlapped, done, 0);
        signalEvents(EV_TXEMPTY);
        return doneAtOnce(done, transferred);
    }
    WriteRequest w{overlapped, std::vector<unsigned char>(bytes, bytes + size), done, std::nullopt};
    const COMMTIMEOUTS& t = timeouts_;
    if (t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant)
        w.deadline = Clock::now() + ms(std::uint64_t{t.WriteTotalTimeoutMultiplier} * size + t.WriteTotalTimeoutConstant);
    write_ = std::move(w);
    return leftPending(lock, overlapped, done);
}

BOOL SerialDevice::WaitEvent(DWORD* eventMask, OVERLAPPED* overlapped) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    if (!eventMask || !overlapped || mask_ == 0 || wait_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (history_) {
        *eventMask = history_;
        history_ = 0;
        complete(overlapped, 0, 0);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    *eventMask = 0;
    overlapped->Internal = STATUS_PENDING;
    wait_ = WaitRequest{overlapped, eventMask};
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL SerialDevice::OverlappedResult(OVERLAPPED* overlapped, DWORD* transferred, bool wait) {
    std::unique_lock lock(mutex_);
    if (!overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (overlapped->Internal == STATUS_PENDING) {
        if (!wait) {
            if (transferred) *transferred = static_cast<DWORD>(overlapped->InternalHigh);
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        ++completionWaiters_;
        completed_.wait(lock, [&] { return overlapped->Internal != STATUS_PENDING || stop_; });
        --completionWaiters_;
    }
    if (transferred) *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    const DWORD error = static_cast<DWORD>(overlapped->Internal);
    SetLastError(error);
    return error == 0 ? TRUE : FALSE;
}

BOOL SerialDevice::Cancel() {
    std::lock_guard lock(mutex_);
    completeRead(ERROR_OPERATION_ABORTED);
    completeWrite(ERROR_OPERATION_ABORTED);
    completeWait(0, ERROR_OPERATION_ABORTED);
    return TRUE;
}

BOOL SerialDevice::SetMask(DWORD mask) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    completeWait(0, 0);  // a pending wait returns with an empty mask
    mask_ = mask;
    history_ &= mask;  // bytes that came meanwhile still count as new for the next wait
    return TRUE;
}

BOOL SerialDevice::GetMask(DWORD* mask) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    if (mask) *mask = mask_;
    return TRUE;
}

BOOL SerialDevice::lineIoctlTolerated(unsigned long request, void* arg) {
    if (::ioctl(fd_, request, arg) == 0 || refusedByTerminalKind(errno)) return TRUE;
    const int err = errno;
    if (err == EIO || err == ENODEV) {
        hangUp();
        FailWithErrno("line control (hung up)", err, ERROR_ACCESS_DENIED);
    } else {
        FailWithErrno("line control", err, ErrorFromErrno(err));
    }
    return FALSE;
}

BOOL SerialDevice::SetState(const DCB& dcb) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0 && errno == EIO) {
        hangUp();
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!DcbToTermios(dcb, tio)) return FALSE;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        const int err = errno;
        if (err == EIO) hangUp();
        FailWithErrno("line settings", err, lost_ ? ERROR_ACCESS_DENIED : ErrorFromErrno(err));
        return FALSE;
    }
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    if (!lineIoctlTolerated(dcb.fDtrControl != DTR_CONTROL_DISABLE ? TIOCMBIS : TIOCMBIC, &dtr)) return FALSE;
    const bool rtsOn = dcb.fRtsControl == RTS_CONTROL_ENABLE || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
    if (!lineIoctlTolerated(rtsOn ? TIOCMBIS : TIOCMBIC, &rts)) return FALSE;
    dcb_ = dcb;
    dcb_.DCBlength = sizeof(DCB);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SerialDevice::GetState(DCB* dcb) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    if (dcb) *dcb = dcb_;
    return TRUE;
}

BOOL SerialDevice::SetTimeouts(const COMMTIMEOUTS& timeouts) {
    {
        std::lock_guard lock(mutex_);
        if (failIfLost()) return FALSE;
        timeouts_ = timeouts;
    }
    return TRUE;
}

BOOL SerialDevice::GetTimeouts(COMMTIMEOUTS* timeouts) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    if (timeouts) *timeouts = timeouts_;
    return TRUE;
}

DWORD SerialDevice::outputQueue() {
    // The terminal's output queue only grows by our writes: once seen empty it
    // is not asked again until the next write (every transfer and event asks),
    // and a pseudo-terminal's is never asked.
    int queued = 0;
    if (outputMayHold_ && (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0)) {
        queued = 0;
        outputMayHold_ = false;
    }
    const std::size_t pending = write_ ? write_->data.size() - write_->done : 0;
    return static_cast<DWORD>(pending + static_cast<std::size_t>(queued));
}

BOOL SerialDevice::ClearError(DWORD* errors, COMSTAT* status) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    // Overruns happen below the line discipline; only a real UART counts them.
    serial_icounter_struct ic{};
    if (!countsRefused_ && ::ioctl(fd_, TIOCGICOUNT, &ic) == 0) {
        if (counts_) {
            if (ic.overrun != counts_->overrun) errors_ |= CE_OVERRUN;
            if (ic.buf_overrun != counts_->bufOverrun) errors_ |= CE_RXOVER;
        }
        counts_ = Counts{ic.overrun, ic.buf_overrun};
    } else if (!countsRefused_ && errno == EIO) {
        hangUp();
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    } else if (!countsRefused_) {
        countsRefused_ = refusedByTerminalKind(errno);
    }
    if (errors) *errors = errors_;
    errors_ = 0;
    if (status) *status = COMSTAT{0, static_cast<DWORD>(input_.size()), outputQueue()};
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SerialDevice::Purge(DWORD flags) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    if (flags & PURGE_TXABORT) completeWrite(ERROR_OPERATION_ABORTED);
    if (flags & PURGE_RXABORT) completeRead(ERROR_OPERATION_ABORTED);
    if (flags & PURGE_TXCLEAR) ::tcflush(fd_, TCOFLUSH);
    if (flags & PURGE_RXCLEAR) {
        ::tcflush(fd_, TCIFLUSH);
        if (roomLeft() == 0) wake();
        input_.clear();
        fifo_.clear();
        fifoEvents_ &= EV_ERR | EV_BREAK;  // the line errors are not purged, the bytes are
        decoder_.reset();
        history_ &= ~(EV_RXCHAR | EV_RXFLAG | EV_RX80FULL);  // purged bytes are no news
    }
    return TRUE;
}

BOOL SerialDevice::ModemStatus(DWORD* status) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    int lines = 0;
    // A terminal without modem lines never grows them: asked once (every transfer asks).
    if (!modemRefused_) {
        if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
            if (!refusedByTerminalKind(errno)) return lineIoctlTolerated(TIOCMGET, &lines);
            modemRefused_ = true;
            lines = 0;
        }
    }
    DWORD s = 0;
    if (lines & TIOCM_CTS) s |= MS_CTS_ON;
    if (lines & TIOCM_DSR) s |= MS_DSR_ON;
    if (lines & TIOCM_RI) s |= MS_RING_ON;
    if (lines & TIOCM_CD) s |= MS_RLSD_ON;
    if (status) *status = s;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SerialDevice::Break(bool on) {
    std::lock_guard lock(mutex_);
    if (failIfLost()) return FALSE;
    return lineIoctlTolerated(on ? TIOCSBRK : TIOCCBRK, nullptr);
}

}  // namespace platform
