#pragma once
// What a live frame costs the main thread on this machine with none of the
// program's work in it: the frame's system calls and wake-ups alone. The poll
// timer wakes the thread from its loop's time-out, the request's bytes are
// written to a pseudo-terminal and the reply time-out is armed on a timerfd;
// a far end reads the request and, as long after it as a live frame's reply
// takes, posts an empty call to the main dispatcher, which wakes the thread
// again and reads its wake-up. The live link's figure less this one is what
// the program's own code costs per frame.
#include <poll.h>
#include <pty.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "CpuTime.h"
#include "LoopTimeSource.h"
#include "platform/Dispatcher.h"

namespace bench {

struct FrameSkeletonTimings {
    std::chrono::milliseconds poll{100};       // the live poll's interval
    std::chrono::milliseconds replyAfter{55};  // a live frame's request and reply at 19200 baud
    std::chrono::milliseconds replyTimeOut{200};
    std::size_t requestBytes = 12;
};

// The main thread's CPU seconds per skeleton frame, over `frames` frames:
// runLoop(span) runs the main thread's loop, whose timers `time` holds.
// 0 when the terminal or the timer cannot be had.
template <class RunLoop>
double MainThreadSecondsPerSkeletonFrame(RunLoop runLoop, LoopTimeSource& time, int frames,
                                         FrameSkeletonTimings t = {}) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);  // as the serial driver sets its terminal
    ::tcsetattr(slave, TCSANOW, &raw);
    const int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        ::close(master);
        ::close(slave);
        return 0;
    }
    std::atomic<bool> done{false};
    std::thread farEnd([&] {
        std::vector<unsigned char> request(t.requestBytes);
        while (!done) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            if (::read(master, request.data(), request.size()) <= 0) continue;
            std::this_thread::sleep_for(t.replyAfter);
            platform::Queue([] {});
        }
    });
    const std::vector<unsigned char> request(t.requestBytes, 0x55);
    const auto timeOut = std::chrono::duration_cast<std::chrono::nanoseconds>(t.replyTimeOut).count();
    const itimerspec replyTimeOut{{0, 0}, {time_t(timeOut / 1'000'000'000), long(timeOut % 1'000'000'000)}};
    const auto pollTimer = time.startTimer(platform::DWORD(t.poll.count()), true, [&] {
        [[maybe_unused]] const ssize_t written = ::write(slave, request.data(), request.size());
        ::timerfd_settime(timer, 0, &replyTimeOut, nullptr);
    });
    runLoop(t.poll * 5);  // the far end and the caches settle
    const double before = ThreadCpuSeconds();
    runLoop(t.poll * frames);
    const double seconds = (ThreadCpuSeconds() - before) / frames;
    time.stopTimer(pollTimer);
    done = true;
    farEnd.join();
    ::close(timer);
    ::close(master);
    ::close(slave);
    return seconds;
}

}  // namespace bench
