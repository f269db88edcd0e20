#pragma once
// The serial device driver: a terminal device with the Windows comm semantics
// the port logic relies on. One I/O thread per open device reads the terminal
// into the driver's input queue (so the queue count, comm events and line
// errors are known at once), finishes overlapped reads and writes by their
// COMMTIMEOUTS, and completes WaitCommEvent. It sleeps in poll() while nothing
// happens.
//
// Received bytes reach the input queue in batches, as a UART's receive FIFO or
// a USB interface hands them to a driver: within a burst the thread looks at
// the terminal now and then instead of waking for every byte, and a reply
// costs its readers one receive event and one read completion per batch, not
// per byte (see kLookPeriod). Read time-outs keep their meaning: before a
// read's time-out is judged, the bytes that arrived are handed over.
//
// Windows behaviours kept: a transfer that completes at once still sets its
// OVERLAPPED event; SetCommMask completes a pending WaitCommEvent with mask 0;
// EV_RXCHAR reports bytes that arrived since the last reported event (bytes
// already reported do not fire it again, bytes that came between two waits
// are not lost); once the terminal hangs up, every call fails with error 5
// until the handle is closed. A pseudo-terminal refuses the modem and error
// ioctls: that reads as "present, lines 0, no errors".
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CommApi.h"
#include "platform/ParityMarkDecoder.h"

namespace platform {

class SerialDevice : public KernelObject {
public:
    // Opens a terminal device path (O_NOCTTY, non-blocking, exclusive). Null
    // with the last error set: 2 when the path does not exist, 5 when it is in
    // use or not permitted, ERROR_BAD_DEVICE when it is not a terminal.
    static std::shared_ptr<SerialDevice> Open(const std::string& path);
    ~SerialDevice() override;

    // A device handle is not waited on.
    int waitFd() const override { return -1; }
    bool acquire() override { return false; }
    static constexpr Kind kKind = Kind::SerialDevice;
    Kind kind() const final { return kKind; }

    BOOL Read(void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped);
    BOOL Write(const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped);
    BOOL WaitEvent(DWORD* eventMask, OVERLAPPED* overlapped);
    BOOL OverlappedResult(OVERLAPPED* overlapped, DWORD* transferred, bool wait);
    BOOL Cancel();
    BOOL SetMask(DWORD mask);
    BOOL GetMask(DWORD* mask);
    BOOL SetState(const DCB& dcb);
    BOOL GetState(DCB* dcb);
    BOOL SetTimeouts(const COMMTIMEOUTS& timeouts);
    BOOL GetTimeouts(COMMTIMEOUTS* timeouts);
    BOOL ClearError(DWORD* errors, COMSTAT* status);
    BOOL Purge(DWORD flags);
    BOOL ModemStatus(DWORD* status);
    BOOL Break(bool on);

    // Size of the driver's input queue; beyond it the terminal keeps the bytes.
    static constexpr std::size_t kInputQueueSize = 16384;
    // While bytes keep coming, the terminal is looked at every 16 ms (the
    // default latency timer of an FTDI interface, which hands its bytes over
    // no more often either). What came is handed over once the line went
    // quiet: four character times (a PC UART's character time-out) fewer
    // than the line could have carried since the last look. A burst that goes
    // on is handed over every 32 ms, so that the port above, which takes a
    // line without news for 40 ms as quiet, sees it busy throughout.
    static constexpr std::chrono::milliseconds kLookPeriod{16};
    static constexpr std::chrono::milliseconds kLongestHold{32};
    static constexpr std::size_t kQuietCharacters = 4;
    // The port's quiet-line time: news older than this no longer keeps the line busy for it.
    static constexpr std::chrono::milliseconds kPortQuietTime{40};
    // A burst that begins so soon after the last batch that its first batch,
    // held 32 ms, still reaches the port within its quiet-line time is handed
    // over so: the port sees the line busy throughout, as a packet paused
    // within needs. Any other burst finds the port's verdict on the last batch
    // due before that anyway, and its first batch is held for up to 64 ms: a
    // reply up to 64 ms long (110 characters at 19200 baud; a live frame's 85
    // take 49 ms) then arrives whole, in one receive event, its last byte as
    // early as before (when the line goes quiet). A longer burst goes on
    // every 32 ms.
    static constexpr std::chrono::milliseconds kLongestFirstHold{64};

private:
    using Clock = std::chrono::steady_clock;
    struct ReadRequest {
        OVERLAPPED* overlapped;
        unsigned char* buffer;
        DWORD size;
        DWORD done;
        std::optional<Clock::time_point> totalDeadline;
        std::optional<Clock::time_point> intervalDeadline;
        Clock::duration interval;  // 0: none
        bool returnOnAny;          // complete as soon as any byte is there
    };
    struct WriteRequest {
        OVERLAPPED* overlapped;
        std::vector<unsigned char> data;
        DWORD done;
        std::optional<Clock::time_point> deadline;
    };
    struct WaitRequest {
        OVERLAPPED* overlapped;
        DWORD* eventMask;
    };

    SerialDevice(int fd, bool queuesOutput);
    void ioThread();
    void wake();

    // All below with mutex_ held.
    // The I/O thread's turn after a wake-up: takes in what the terminal
    // signalled (its poll revents, 0 for none) and serves the transfers.
    void serveLine(short revents);
    bool failIfLost();
    void hangUp();
    // Reads what the terminal holds into the FIFO; the count of bytes that
    // came (0 too when it hung up meanwhile).
    std::size_t drain();
    // Takes in what came since the last look and hands the FIFO over once the
    // line is quiet, when it was held for long, and before a read's time-out
    // is judged.
    void gather(Clock::time_point now);
    void handOver(Clock::time_point now);
    bool readDue(Clock::time_point now) const;
    std::size_t roomLeft() const;
    Clock::duration characterTime() const;
    void signalEvents(DWORD events);
    void serveRead(Clock::time_point now);
    void serveWrite(Clock::time_point now);
    void completeRead(DWORD error);
    void completeWrite(DWORD error);
    void completeWait(DWORD events, DWORD error);
    void complete(OVERLAPPED* overlapped, DWORD transferred, DWORD error);
    DWORD takeQueued(unsigned char* out, DWORD max);
    // Writes what the terminal takes now, from `done` on; false when the line
    // is gone (hung up by then).
    bool writeWhatFits(const unsigned char* bytes, DWORD size, DWORD& done);
    // The checks a read or write starts with; false (error set) when it may not start.
    bool mayStartTransfer(const void* buffer, DWORD size, DWORD* transferred, OVERLAPPED* overlapped, bool busy);
    // A transfer done at once / left to the I/O thread (which is woken, after the lock is let go).
    BOOL doneAtOnce(DWORD done, DWORD* transferred);
    BOOL leftPending(std::unique_lock<std::mutex>& lock, OVERLAPPED* overlapped, DWORD done);
    DWORD outputQueue();
    std::optional<Clock::time_point> nextDeadline() const;
    BOOL lineIoctlTolerated(unsigned long request, void* arg);

    const int fd_;
    const int wakeFd_;
    const bool queuesOutput_;  // false for a pseudo-terminal (see outputQueue)
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable completed_;
    bool deferSignals_ = false;         // set in the I/O thread's turn: its completions signal after the lock
    std::vector<HANDLE> signalsDue_;    // those events; the I/O thread's own
    int completionWaiters_ = 0;  // callers asleep on completed_: most transfers finish with nobody waiting
    bool stop_ = false;
    bool lost_ = false;
    DCB dcb_{};
    COMMTIMEOUTS timeouts_{};
    DWORD mask_ = 0;
    DWORD history_ = 0;  // events seen since the last report, within mask_
    DWORD errors_ = 0;   // line errors since the last ClearCommError
    std::deque<unsigned char> input_;
    std::vector<unsigned char> fifo_;  // received, not yet handed over
    DWORD fifoEvents_ = 0;             // the events and line errors of what the FIFO holds
    DWORD fifoErrors_ = 0;
    std::optional<Clock::time_point> quietCheck_;  // during a burst: the next look at the line
    Clock::time_point lastLook_{};
    Clock::time_point heldSince_{};  // the FIFO's oldest byte came then
    Clock::time_point lastHandOver_{};  // bytes last reached the queue then
    bool firstBatch_ = false;           // nothing of this burst has reached the queue yet
    std::vector<unsigned char> decoded_;
    ParityMarkDecoder decoder_;
    std::optional<ReadRequest> read_;
    std::optional<WriteRequest> write_;
    std::optional<WaitRequest> wait_;
    struct Counts {
        int overrun = 0, bufOverrun = 0;
    };
    std::optional<Counts> counts_;  // last kernel error counters
    bool countsRefused_ = false;     // a pseudo-terminal has none
    bool modemRefused_ = false;      // nor modem lines
    bool outputMayHold_ = false;     // written to since the output queue was last seen empty
};

}  // namespace platform
