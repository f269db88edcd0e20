/*
 * Runs one outgoing TCP connection on a worker thread that the TTCPConnection owns. The
 * main-thread calls TCPConnect and TCPDisconnect store a request under the shared mutex, advance
 * the generation and wake the worker through an eventfd. The worker then connects, or polls the
 * socket together with the eventfd. It hands its connect, read and closed reports back through
 * MainThreadCalls, or runs them on itself when ThreadedEvent is set. A report runs only while the
 * generation it was made under is still current, and status changes pass through SetStatus, which
 * fires OnTCPStatus only when the atomic status really changes.
 */
#include "ports/TcpConnection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/Dispatcher.h"
#include "platform/MainThreadCalls.h"
#include "platform/TcpSocket.h"
#include "platform/Thread.h"
#include "platform/WinError.h"

// The worker. A generation number names each connect request; a disconnect
// or a newer request moves it on, so a report of an abandoned connection
// finds its generation gone and does nothing.
class TTCPConnection::TTCPThread : public platform::TThread {
public:
    // The eventfd is non-blocking, so Drain returns at once when nothing is pending. A failure to
    // make it throws, and Create turns that throw into false.
    explicit TTCPThread(TTCPConnection& owner)
        : TThread(true), shared_(std::make_unique<Shared>()), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (wake_ < 0) throw std::runtime_error("no wake event for the TCP worker");
        shared_->owner = &owner;
    }
    // The owner is cleared first, so a report that runs later finds nullptr and skips its handler.
    // The wake descriptor is closed only after WaitFor, because the worker polls it until it ends.
    ~TTCPThread() override {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->owner = nullptr;
        }
        calls_.Close();  // a report still queued is dropped, a worker waiting for one goes on
        Terminate();
        WaitFor();
        ::close(wake_);
    }

    std::atomic<TIdStatus> Status{hsDisconnected};
    platform::TcpSocket Socket;
    std::atomic<bool> Threaded{false};

    void RequestConnect(const UnicodeString& host, TIdIPVersion version, std::uint16_t port, int timeOutMs) {
        {
            std::lock_guard lock(shared_->mutex);
            // Advancing the generation makes every report of an earlier request stale before the
            // new request is visible to the worker.
            ++shared_->generation;
            connectPending_ = true;
            host_ = host;
            version_ = version;
            port_ = port;
            timeOutMs_ = timeOutMs;
        }
        Start();
        Wake();
    }
    void RequestDisconnect() {
        {
            std::lock_guard lock(shared_->mutex);
            ++shared_->generation;
            connectPending_ = false;
        }
        // The worker closes its socket itself on its next pass, when it sees that its connection's
        // generation is no longer current.
        Socket.Shutdown();
        Wake();
    }

protected:
    // Without this wake, a worker blocked in poll with no socket traffic would never notice
    // Terminate.
    void TerminatedSet() override { Wake(); }

    void Execute() override {
        // The first request advances the generation from 0 to 1, so at the start no open socket
        // can match a request.
        std::uint64_t connection = 0;  // the generation of the open socket
        for (;;) {
            // Terminated is read after the drain: a Terminate whose wake the
            // drain took is seen here, never lost in the poll below.
            Drain();
            if (Terminated()) break;
            std::uint64_t generation;
            bool connect;
            UnicodeString host;
            TIdIPVersion version;
            std::uint16_t port;
            int timeOut;
            {
                std::lock_guard lock(shared_->mutex);
                generation = shared_->generation;
                connect = connectPending_;
                // The pending flag is taken once, so each connect request leads to at most one
                // connect attempt.
                connectPending_ = false;
                host = host_;
                version = version_;
                port = port_;
                timeOut = timeOutMs_;
            }
            // For example, a connect made under generation 1 is followed by a disconnect that
            // advances the generation to 2; on the next pass 1 no longer equals 2 and the socket
            // is closed.
            if (Socket.Fd() >= 0 && connection != generation) Socket.Close();  // dropped by the main thread
            if (connect) {
                // A wake during the connect may be the late one of this very
                // request: only a newer request or the end cuts it short.
                const DWORD error = Socket.Connect(host, port, version, wake_, timeOut, [this, generation] {
                    Drain();
                    if (Terminated()) return true;
                    std::lock_guard lock(shared_->mutex);
                    return shared_->generation != generation;
                });
                // The connection is recorded even when the connect fails, so that the closed or
                // read reports that follow carry this generation.
                connection = generation;
                const UnicodeString peer = error == 0 ? Socket.PeerHost() : UnicodeString();
                Report(generation, [error, peer](TTCPConnection& o) { o.ConnectReport(error == 0, peer); });
                // The loop goes back to the top so that a request or Terminate that arrived during
                // the connect is read before the next poll.
                continue;
            }
            const int fd = Socket.Fd();
            pollfd fds[2] = {{wake_, POLLIN, 0}, {fd, POLLIN, 0}};
            // Without a socket only the wake descriptor is polled (count 1). A failed poll is
            // simply retried.
            if (::poll(fds, fd >= 0 ? 2 : 1, -1) < 0) continue;  // EINTR
            // A wake takes precedence over data: the loop drains it and re-reads the request
            // first, so a socket dropped meanwhile is closed before anything is read from it.
            if (fds[0].revents || fd < 0 || !fds[1].revents) continue;
            TByteString data;
            const auto state = Socket.ReadWaiting(data);
            if (state == platform::TcpSocket::ReadState::Data) {
                // The report carries the connection's generation, not the current one, so bytes
                // from a dropped connection never reach ReadReport.
                Report(connection, [&data](TTCPConnection& o) { o.ReadReport(data); });
            } else if (state == platform::TcpSocket::ReadState::Closed) {
                Socket.Close();
                // The worker closes the socket first; the owner's ClosedReport then runs the full
                // TCPDisconnect path with its events.
                Report(connection, [](TTCPConnection& o) { o.ClosedReport(); });
            }
        }
        Socket.Close();
    }

private:
    void Wake() {
        const std::uint64_t one = 1;
        // This adds 1 to the eventfd counter, and several wakes before one Drain merge into one.
        // The result of the write is ignored.
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    }
    void Drain() {
        std::uint64_t count;
        // Reading resets the counter to zero; when nothing is pending the non-blocking read fails,
        // and that result is ignored too.
        [[maybe_unused]] auto n = ::read(wake_, &count, sizeof count);
    }
    // Runs fn on the owner, on the main thread (unless ThreadedEvent), when
    // the report's generation is still current.
    template <class F>
    void Report(std::uint64_t generation, F fn) {
        const auto run = [this, generation, &fn] {
            TTCPConnection* owner;
            {
                std::lock_guard lock(shared_->mutex);
                // A generation mismatch, or an owner already cleared by the destructor, leaves
                // owner null, and fn is skipped.
                owner = generation == shared_->generation ? shared_->owner : nullptr;
            }
            if (owner) fn(*owner);
        };
        // Threaded is read anew for each report, so SetThreadedEvent takes effect from the next
        // report on.
        if (!Threaded.load()) {
            calls_.Run(run);
            return;
        }
        // With ThreadedEvent the handler runs on the worker; its exceptions are swallowed so that
        // the loop keeps serving the connection.
        try {
            run();
        } catch (...) {
            // a handler's exception ends nothing here
        }
    }

    // The mutex guards owner and generation, and also the request fields below that the main
    // thread writes and Execute reads.
    struct Shared {
        std::mutex mutex;
        TTCPConnection* owner = nullptr;
        std::uint64_t generation = 0;
    };
    const std::unique_ptr<Shared> shared_;
    platform::MainThreadCalls calls_;
    const int wake_;
    // connectPending_ and the host, version, port and timeout fields are read and written only
    // under shared_->mutex.
    bool connectPending_ = false;
    UnicodeString host_;
    TIdIPVersion version_ = Id_IPv4;
    std::uint16_t port_ = 0;
    int timeOutMs_ = 0;
};

TTCPConnection::TTCPConnection(TComponent* Owner) : TComponent(Owner) {}

TTCPConnection::TTCPConnection(TComponent* Owner, const UnicodeString& Host, TIdIPVersion IPVersion,
                               std::uint16_t Port)
    : TComponent(Owner), Host_(Host), IPVersion_(IPVersion), Port_(Port) {}

TTCPConnection::~TTCPConnection() {
    // The handlers are emptied before the worker stops. RequestDisconnect advances the generation
    // so that pending reports are dropped, and the reset joins the worker.
    OnTCPDisconnecting = {};
    OnTCPDisconnected = {};
    OnTCPConnect = {};
    OnTCPRead = {};
    OnTCPWrite = {};
    OnTCPStatus = {};
    if (Thread_) Thread_->RequestDisconnect();
    Thread_.reset();
}

bool TTCPConnection::IsIPValid(const UnicodeString& Text) { return platform::IsIpAddress(Text); }

// A construction failure, such as a missing eventfd, is caught here and returned as false; the
// next call tries again.
bool TTCPConnection::Create() {
    if (!Thread_) {
        try {
            Thread_ = std::make_unique<TTCPThread>(*this);
            Thread_->Threaded = ThreadedEvent;
        } catch (...) {
            return false;
        }
    }
    return true;
}

// Connects with the stored Host_, IPVersion_ and Port_.
bool TTCPConnection::TCPConnect() { return TCPConnect(Host_, IPVersion_, Port_); }

bool TTCPConnection::TCPConnect(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port) {
    Host_ = Host;
    IPVersion_ = IPVersion;
    if (!Create()) return false;
    // Dropping the previous connection first fires its disconnect events and advances the
    // generation before the status becomes hsConnecting.
    TCPDisconnect();
    SetStatus(hsConnecting);
    // This counter lets ConnectReport tell whether a handler started a new connect while
    // OnTCPConnect was running.
    ++ConnectRequests_;
    CurrentHost_ = Host;
    CurrentIPVersion_ = IPVersion;
    CurrentPort_ = Port;
    CurrentPeer_.clear();
    Thread_->RequestConnect(Host, IPVersion, Port, ConnectTimeOut);
    return true;
}

void TTCPConnection::TCPDisconnect() {
    // A handler that calls TCPDisconnect from OnTCPDisconnecting or OnTCPDisconnected returns here
    // at once. The guard's destructor clears the flag on every way out.
    if (!Thread_ || Disconnecting_) return;  // the events below fire once per connection
    Disconnecting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{Disconnecting_};
    const TIdStatus before = GetStatus();
    // The comparison relies on the enum order that kTexts follows (resolving, connecting,
    // connected, disconnecting, disconnected). OnTCPDisconnecting fires only for the first three
    // states, and OnTCPDisconnected fires for any state other than disconnected.
    if (before < hsDisconnecting) {
        SetStatus(hsDisconnecting);
        DoOnTCPDisconnecting();
    }
    Thread_->RequestDisconnect();
    SetStatus(hsDisconnected);
    if (before != hsDisconnected) DoOnTCPDisconnected();
}

TIdStatus TTCPConnection::GetStatus() const { return Thread_ ? Thread_->Status.load() : hsDisconnected; }

void TTCPConnection::SetStatus(TIdStatus Status) {
    // exchange both sets the status and shows whether it changed; an unchanged status fires no
    // OnTCPStatus. The status value indexes kTexts.
    if (!Thread_ || Thread_->Status.exchange(Status) == Status) return;
    static const char* const kTexts[] = {"Resolving host name.", "Connecting.", "Connected.", "Disconnecting.",
                                         "Disconnected."};
    DoOnTCPStatus(Status, kTexts[Status]);
}

bool TTCPConnection::TCPWrite(const TByteString& Data) {
    if (!Thread_ || !IsConnected()) return false;
    // The write goes straight through the worker's socket on the calling thread, and OnTCPWrite
    // fires only after a successful write.
    if (!Thread_->Socket.Write(Data.data(), Data.size())) return false;
    DoOnTCPWrite(Data);
    return true;
}

bool TTCPConnection::TCPWrite(const void* Buffer, std::size_t Size) {
    // A null buffer or a zero size is refused before any copy is made.
    if (!Thread_ || !IsConnected() || !Buffer || Size == 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(Buffer);
    return TCPWrite(TByteString(bytes, bytes + Size));
}

void TTCPConnection::ResetCurrentValues() {
    CurrentPeer_.clear();
    CurrentHost_.clear();
    CurrentPort_ = 0;
}

void TTCPConnection::SetThreadedEvent(bool Value) {
    ThreadedEvent = Value;
    if (Thread_) Thread_->Threaded = Value;
}

void TTCPConnection::ConnectReport(bool Connected, const UnicodeString& Peer) {
    SetStatus(Connected ? hsConnected : hsDisconnected);
    if (Connected) CurrentPeer_ = Peer;
    // The snapshot is compared after the handler runs. If OnTCPConnect called TCPConnect,
    // ConnectRequests_ has grown and the new target's values are kept.
    const unsigned requests = ConnectRequests_;
    DoOnTCPConnect();
    // A failed connect forgets its target, unless a handler asked for a new one.
    if (!Connected && requests == ConnectRequests_) ResetCurrentValues();
}

void TTCPConnection::ReadReport(const TByteString& Data) {
    if (!IsConnected()) return;
    // A read handler may return before its turn in the queue ends, but it may also disconnect; the
    // copy keeps the peer it is passed valid.
    const UnicodeString peer = CurrentPeer_;  // a handler that closes the connection clears the member
    DoOnTCPRead(peer, CurrentIPVersion_, CurrentPort_, Data);
}

// A close by the peer is treated like a local disconnect, with both events and a status change.
void TTCPConnection::ClosedReport() { TCPDisconnect(); }

void TTCPConnection::DoOnTCPConnect() {
    if (OnTCPConnect) OnTCPConnect(this);
}
void TTCPConnection::DoOnTCPDisconnecting() {
    if (OnTCPDisconnecting) OnTCPDisconnecting(this);
}
void TTCPConnection::DoOnTCPDisconnected() {
    if (OnTCPDisconnected) OnTCPDisconnected(this);
    // The values are cleared after the handler, so OnTCPDisconnected can still read CurrentHost
    // and CurrentPeer.
    ResetCurrentValues();
}
void TTCPConnection::DoOnTCPRead(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port,
                                 const TByteString& Data) {
    if (OnTCPRead) OnTCPRead(this, Host, IPVersion, Port, Data);
}
void TTCPConnection::DoOnTCPWrite(const TByteString& Data) {
    if (OnTCPWrite) OnTCPWrite(this, Data);
}
void TTCPConnection::DoOnTCPStatus(TIdStatus Status, const UnicodeString& Text) {
    if (OnTCPStatus) OnTCPStatus(this, Status, Text);
}
