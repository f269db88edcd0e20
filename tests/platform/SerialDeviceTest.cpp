#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ComPortAliases.h"
#include "platform/CommApi.h"
#include "platform/Event.h"
#include "platform/SerialDevice.h"
#include "platform/PtyPair.h"
#include "platform/WinError.h"

using namespace platform;
using testing_pty::Pattern;
using testing_pty::PtyPair;

namespace {

constexpr DWORD kGenerousMs = 5000;

DCB Line19200_8O1() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = 19200;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.ByteSize = 8;
    dcb.Parity = ODDPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.EvtChar = 0x14;
    return dcb;
}

struct Overlapped {
    OVERLAPPED ov{};
    Overlapped() { ov.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr); }
    ~Overlapped() { CloseHandle(ov.hEvent); }
    bool signalled(DWORD ms = kGenerousMs) const { return WaitForSingleObject(ov.hEvent, ms) == WAIT_OBJECT_0; }
};

struct SerialDeviceFixture : ::testing::Test {
    PtyPair pty;
    HANDLE h = INVALID_HANDLE_VALUE;

    void SetUp() override {
        ASSERT_FALSE(pty.path.empty());
        h = CreateFile(pty.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                       nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        const DCB dcb = Line19200_8O1();
        ASSERT_TRUE(SetCommState(h, &dcb));
        const COMMTIMEOUTS t{6, 1, 5, 1, 5};  // what the port computes for 19200 8-O-1
        ASSERT_TRUE(SetCommTimeouts(h, &t));
        ASSERT_TRUE(SetCommMask(h, EV_RXCHAR | EV_RXFLAG | EV_TXEMPTY | EV_BREAK | EV_ERR));
    }
    void TearDown() override {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }

    // Waits for comm events until the input queue holds n bytes.
    DWORD waitForQueued(DWORD n) {
        COMSTAT st{};
        DWORD errors = 0;
        for (int turns = 0; turns < 100; ++turns) {
            if (!ClearCommError(h, &errors, &st)) return 0;
            if (st.cbInQue >= n) return st.cbInQue;
            Overlapped ev;
            DWORD mask = 0;
            if (!WaitCommEvent(h, &mask, &ev.ov) && GetLastError() == ERROR_IO_PENDING && !ev.signalled()) return 0;
        }
        return 0;
    }

    std::vector<unsigned char> readAll(DWORD n) {
        std::vector<unsigned char> got;
        while (got.size() < n) {
            if (waitForQueued(1) == 0) break;
            std::vector<unsigned char> buf(n - got.size());
            Overlapped rd;
            DWORD count = 0;
            if (!ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &count, &rd.ov)) {
                if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(h, &rd.ov, &count, TRUE)) break;
            }
            got.insert(got.end(), buf.begin(), buf.begin() + count);
        }
        return got;
    }
};

}  // namespace

TEST_F(SerialDeviceFixture, LineSettingsReallyReachTheTerminal) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_EQ(cfgetispeed(&tio), B19200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & PARODD);  // a pseudo-terminal keeps no PARENB (it has no line); a UART does
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_iflag & INPCK);
    EXPECT_TRUE(tio.c_iflag & PARMRK);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    DCB back{};
    ASSERT_TRUE(GetCommState(h, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    EXPECT_EQ(back.Parity, ODDPARITY);
}

TEST_F(SerialDeviceFixture, BurstsAndSpecialBytesTravelBothWaysUnchanged) {
    for (std::size_t size : {std::size_t{300}, std::size_t{512}}) {
        auto bytes = Pattern(size);
        bytes[0] = 0x00, bytes[1] = 0x11, bytes[2] = 0x13, bytes[3] = 0xFF, bytes[4] = 0xFF, bytes[size - 1] = 0xFF;
        ASSERT_TRUE(pty.send(bytes));
        EXPECT_EQ(readAll(static_cast<DWORD>(size)), bytes) << size << " bytes in";

        Overlapped wr;
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), static_cast<DWORD>(size), &written, &wr.ov)) {
            ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
            ASSERT_TRUE(GetOverlappedResult(h, &wr.ov, &written, TRUE));
        }
        EXPECT_EQ(written, size);
        EXPECT_EQ(pty.receive(size), bytes) << size << " bytes out";
    }
}

TEST_F(SerialDeviceFixture, ATransferThatCompletesAtOnceStillSetsItsEvent) {
    ASSERT_TRUE(pty.send({1, 2, 3}));
    ASSERT_EQ(waitForQueued(3), 3u);
    Overlapped rd;
    unsigned char buf[3] = {};
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(h, buf, 3, &n, &rd.ov));
    EXPECT_EQ(n, 3u);
    EXPECT_TRUE(rd.signalled(0));

    Overlapped wr;
    ASSERT_TRUE(WriteFile(h, buf, 3, &n, &wr.ov));
    EXPECT_TRUE(wr.signalled(0));
}

TEST_F(SerialDeviceFixture, SetCommMaskWakesAPendingWaitWithAnEmptyMask) {
    Overlapped ev;
    DWORD mask = 0xDEAD;
    ASSERT_FALSE(WaitCommEvent(h, &mask, &ev.ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD n = 0;
    EXPECT_FALSE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    ASSERT_TRUE(ev.signalled());
    EXPECT_TRUE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
    EXPECT_EQ(mask, 0u);
}

TEST_F(SerialDeviceFixture, TheReceiveEventReportsNewBytesOnlyButLosesNoneBetweenWaits) {
    ASSERT_TRUE(pty.send({0x14, 0x42}));  // 0x14 is the event character
    Overlapped ev;
    DWORD mask = 0, n = 0;
    if (!WaitCommEvent(h, &mask, &ev.ov)) {
        ASSERT_TRUE(ev.signalled());
        ASSERT_TRUE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
    }
    EXPECT_TRUE(mask & EV_RXCHAR);
    EXPECT_TRUE(mask & EV_RXFLAG);
    ASSERT_EQ(waitForQueued(2), 2u);

    // The two bytes are reported: a new wait stays pending although they are still queued.
    Overlapped again;
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    ASSERT_FALSE(WaitCommEvent(h, &mask, &again.ov));
    EXPECT_FALSE(again.signalled(50));

    ASSERT_TRUE(pty.send({0x43}));
    ASSERT_TRUE(again.signalled());
    ASSERT_TRUE(GetOverlappedResult(h, &again.ov, &n, FALSE));
    EXPECT_EQ(mask, EV_RXCHAR);

    // Bytes that arrive while no wait is pending are reported by the next one at once.
    ASSERT_TRUE(pty.send({0x44}));
    COMSTAT st{};
    for (int ms = 0; ms < 5000 && st.cbInQue < 4; ++ms) {  // watch the queue without a wait taking the event
        ASSERT_TRUE(ClearCommError(h, nullptr, &st));
        if (st.cbInQue < 4) ::usleep(1000);
    }
    ASSERT_EQ(st.cbInQue, 4u);
    Overlapped late;
    EXPECT_TRUE(WaitCommEvent(h, &mask, &late.ov));
    EXPECT_EQ(mask, EV_RXCHAR);
}

TEST_F(SerialDeviceFixture, ReadTimeOutsEndAReadWithWhatCame) {
    const COMMTIMEOUTS atOnce{0xFFFFFFFFu, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(h, &atOnce));
    unsigned char buf[10];
    DWORD n = 99;
    Overlapped rd;
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, &rd.ov));
    EXPECT_EQ(n, 0u);

    const COMMTIMEOUTS total{0, 0, 30, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(h, &total));
    ASSERT_TRUE(pty.send({7, 8, 9}));
    ASSERT_EQ(waitForQueued(3), 3u);
    Overlapped rd2;
    ASSERT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rd2.ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_TRUE(GetOverlappedResult(h, &rd2.ov, &n, TRUE));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buf[2], 9);
}

namespace {

// The far end sending bytes one by one, `gap` apart, as a line delivers them.
// `longestGap`, when given, gets the longest time between two writes as they
// happened: a loaded machine can hold the sender up for far longer.
std::thread SendPaced(const PtyPair& pty, std::vector<unsigned char> bytes, std::chrono::microseconds gap,
                      std::chrono::steady_clock::duration* longestGap = nullptr) {
    return std::thread([&pty, bytes = std::move(bytes), gap, longestGap] {
        std::optional<std::chrono::steady_clock::time_point> last;
        for (unsigned char b : bytes) {
            pty.send({b});
            const auto now = std::chrono::steady_clock::now();
            if (longestGap && last) *longestGap = std::max(*longestGap, now - *last);
            last = now;
            std::this_thread::sleep_for(gap);
        }
    });
}

constexpr std::chrono::microseconds kByteAt19200{573};

}  // namespace

TEST_F(SerialDeviceFixture, BytesArrivingOneByOneReachTheQueueInBatchesNotOneEventEach) {
    constexpr DWORD kBurst = 120;  // about 70 ms of line
    const auto bytes = Pattern(kBurst);
    std::thread peer = SendPaced(pty, bytes, kByteAt19200);
    int events = 0;
    std::vector<unsigned char> got;
    while (got.size() < kBurst) {
        Overlapped ev;
        DWORD mask = 0, n = 0;
        if (!WaitCommEvent(h, &mask, &ev.ov)) {
            ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
            ASSERT_TRUE(ev.signalled()) << got.size() << " bytes came";
            ASSERT_TRUE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
        }
        if (!(mask & EV_RXCHAR)) continue;
        ++events;
        COMSTAT st{};
        ASSERT_TRUE(ClearCommError(h, nullptr, &st));
        std::vector<unsigned char> buf(st.cbInQue);
        Overlapped rd;
        ASSERT_TRUE(ReadFile(h, buf.data(), st.cbInQue, &n, &rd.ov));
        got.insert(got.end(), buf.begin(), buf.begin() + n);
    }
    peer.join();
    EXPECT_EQ(got, bytes);
    // One event per byte before; a batch per look at the line now. The bound
    // leaves room for a far end that a busy machine keeps waiting.
    EXPECT_LE(events, 30);
}

TEST_F(SerialDeviceFixture, ABurstOfUpTo64MsAfterAQuietSpellReachesTheQueueInOneBatch) {
    // 160 bytes in 40 ms, twice as fast as 19200 baud carries them, so that no
    // look finds the line quiet before the end; held by the 32 ms rule alone
    // they would arrive in two batches. A far end that a busy machine stalls
    // for a look's worth looks quiet early: one of three replies must come whole.
    constexpr DWORD kReply = 160;
    constexpr DWORD kChunk = 16;
    int wholeReplies = 0;
    for (int attempt = 0; attempt < 3 && wholeReplies == 0; ++attempt) {
        std::this_thread::sleep_for(platform::SerialDevice::kPortQuietTime);  // no batch for the port's quiet-line time
        std::thread peer([&] {
            const auto bytes = Pattern(kReply);
            for (DWORD at = 0; at < kReply; at += kChunk) {
                pty.send(std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + kChunk));
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
        Overlapped ev;
        DWORD mask = 0, n = 0;
        if (!WaitCommEvent(h, &mask, &ev.ov)) {
            ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
            ASSERT_TRUE(ev.signalled());
            ASSERT_TRUE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
        }
        COMSTAT st{};
        ASSERT_TRUE(ClearCommError(h, nullptr, &st));
        wholeReplies += st.cbInQue == kReply;
        peer.join();
        ASSERT_EQ(waitForQueued(kReply), kReply);
        ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    }
    EXPECT_EQ(wholeReplies, 1);
}

TEST_F(SerialDeviceFixture, ReadTimeOutsJudgeEveryByteThatCameAlthoughBytesComeInBatches) {
    // Each case is judged on a run whose far end kept to the time it was
    // given (a loaded machine can hold a sender up past a time-out, and then
    // the read rightly ends early): a run that did not is left, its bytes
    // cleared, and tried again.
    constexpr int kTries = 20;
    const auto clearLine = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the last bytes handed over
        ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    };
    // An interval time-out shorter than the driver's look at the line: bytes
    // 2 ms apart keep the read going until it is full.
    {
        constexpr auto kInterval = std::chrono::milliseconds(8);
        const COMMTIMEOUTS interval{DWORD(kInterval.count()), 0, 0, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(h, &interval));
        bool judged = false;
        for (int attempt = 0; attempt < kTries && !judged; ++attempt) {
            unsigned char buf[40];
            DWORD n = 0;
            Overlapped rd;
            ASSERT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rd.ov));
            ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
            std::chrono::steady_clock::duration longestGap{};
            std::thread peer = SendPaced(pty, Pattern(sizeof buf), std::chrono::microseconds(2000), &longestGap);
            ASSERT_TRUE(GetOverlappedResult(h, &rd.ov, &n, TRUE));
            peer.join();
            if (longestGap >= kInterval) {
                clearLine();
                continue;
            }
            judged = true;
            EXPECT_EQ(n, sizeof buf);
            EXPECT_EQ(std::vector<unsigned char>(buf, buf + n), Pattern(sizeof buf));
        }
        if (!judged) GTEST_SKIP() << "the machine never kept a 2 ms pace in " << kTries << " tries";
    }
    // A total time-out shorter than the look ends the read with the bytes
    // that came before it, not without them.
    {
        constexpr auto kTotal = std::chrono::milliseconds(10);
        const COMMTIMEOUTS total{0, 0, DWORD(kTotal.count()), 0, 0};
        ASSERT_TRUE(SetCommTimeouts(h, &total));
        bool judged = false;
        for (int attempt = 0; attempt < kTries && !judged; ++attempt) {
            unsigned char buf[10];
            DWORD n = 0;
            Overlapped rd;
            const auto asked = std::chrono::steady_clock::now();
            ASSERT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rd.ov));
            ASSERT_TRUE(pty.send({5, 6, 7}));
            const bool inTime = std::chrono::steady_clock::now() - asked < kTotal;
            ASSERT_TRUE(GetOverlappedResult(h, &rd.ov, &n, TRUE));
            if (!inTime) {
                clearLine();
                continue;
            }
            judged = true;
            EXPECT_EQ(n, 3u);
            EXPECT_EQ(buf[2], 7);
        }
        if (!judged) GTEST_SKIP() << "the bytes never came within " << kTotal.count() << " ms in " << kTries << " tries";
    }
}

TEST_F(SerialDeviceFixture, PurgeEmptiesTheInputQueueAndCancelIoEndsPendingTransfers) {
    ASSERT_TRUE(pty.send({1, 2, 3, 4}));
    ASSERT_EQ(waitForQueued(4), 4u);
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    COMSTAT st{};
    DWORD errors = 0;
    ASSERT_TRUE(ClearCommError(h, &errors, &st));
    EXPECT_EQ(st.cbInQue, 0u);

    const COMMTIMEOUTS never{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(h, &never));
    unsigned char buf[4];
    DWORD n = 0, mask = 0;
    Overlapped rd, ev;
    ASSERT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rd.ov));
    ASSERT_FALSE(WaitCommEvent(h, &mask, &ev.ov));
    ASSERT_TRUE(CancelIo(h));
    EXPECT_FALSE(GetOverlappedResult(h, &rd.ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    EXPECT_FALSE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
}

// What reached the terminal while no port had it open (the answers to a link already closed) is not read
// by the next opening, as a COM port opens with empty queues; what comes after the open is.
TEST_F(SerialDeviceFixture, AnOpeningReadsNothingThatCameBeforeIt) {
    ASSERT_TRUE(pty.send({1, 2, 3}));
    ASSERT_EQ(waitForQueued(3), 3u);
    ASSERT_TRUE(CloseHandle(h));
    ASSERT_TRUE(pty.send({4, 5, 6, 7}));  // the far end answers on after the close
    h = CreateFile(pty.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    const COMMTIMEOUTS t{6, 1, 5, 1, 5};
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    ASSERT_TRUE(pty.send({8, 9}));
    ASSERT_EQ(waitForQueued(2), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // anything held back would be queued by now
    unsigned char buf[16] = {};
    DWORD n = 0;
    Overlapped rd;
    if (!ReadFile(h, buf, sizeof buf, &n, &rd.ov)) {
        ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
        ASSERT_TRUE(GetOverlappedResult(h, &rd.ov, &n, TRUE));
    }
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + n), (std::vector<unsigned char>{8, 9}));
}

// Threads asleep on transfers are woken by completions from any thread: the
// I/O thread's (bytes, a time-out) and another caller's (CancelIo, here),
// while completions nobody waits for wake nobody.
TEST_F(SerialDeviceFixture, CallersAsleepOnTransfersWakeWhenAnotherThreadEndsThem) {
    const COMMTIMEOUTS never{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(h, &never));
    unsigned char first[2], second[4];
    DWORD n = 0;
    Overlapped done, rd;
    ASSERT_TRUE(pty.send({5, 6}));
    ASSERT_EQ(waitForQueued(2), 2u);
    ASSERT_TRUE(ReadFile(h, first, sizeof first, &n, &done.ov));  // at once, with nobody waiting
    EXPECT_EQ(n, 2u);
    ASSERT_FALSE(ReadFile(h, second, sizeof second, &n, &rd.ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD error = 0, got = 99;
    std::thread sleeper([&] {
        if (!GetOverlappedResult(h, &rd.ov, &got, TRUE)) error = GetLastError();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // asleep by then, most likely
    ASSERT_TRUE(CancelIo(h));
    sleeper.join();
    EXPECT_EQ(error, DWORD(ERROR_OPERATION_ABORTED));
    EXPECT_EQ(got, 0u);
}

TEST_F(SerialDeviceFixture, APseudoTerminalReadsAsPresentWithNoLinesAndNoErrors) {
    DWORD lines = 0xFF, errors = 0xFF;
    COMSTAT st{};
    EXPECT_TRUE(GetCommModemStatus(h, &lines));
    EXPECT_EQ(lines, 0u);
    EXPECT_TRUE(ClearCommError(h, &errors, &st));
    EXPECT_EQ(errors, 0u);
    EXPECT_TRUE(SetCommBreak(h));
    EXPECT_TRUE(ClearCommBreak(h));
}

TEST_F(SerialDeviceFixture, AfterAHangUpEveryCallFailsWithAccessDenied) {
    Overlapped ev;
    DWORD mask = 0, n = 0;
    ASSERT_FALSE(WaitCommEvent(h, &mask, &ev.ov));
    pty.closeMaster();
    ASSERT_TRUE(ev.signalled());
    EXPECT_FALSE(GetOverlappedResult(h, &ev.ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    unsigned char buf[4] = {};
    COMSTAT st{};
    DWORD errors = 0;
    const DCB dcb = Line19200_8O1();
    Overlapped rd, wr, ev2;
    const std::vector<std::pair<const char*, std::function<BOOL()>>> calls = {
        {"ReadFile", [&] { return ReadFile(h, buf, 4, &n, &rd.ov); }},
        {"WriteFile", [&] { return WriteFile(h, buf, 4, &n, &wr.ov); }},
        {"WaitCommEvent", [&] { return WaitCommEvent(h, &mask, &ev2.ov); }},
        {"SetCommMask", [&] { return SetCommMask(h, EV_RXCHAR); }},
        {"SetCommState", [&] { return SetCommState(h, &dcb); }},
        {"ClearCommError", [&] { return ClearCommError(h, &errors, &st); }},
        {"GetCommModemStatus", [&] { return GetCommModemStatus(h, &mask); }},
        {"PurgeComm", [&] { return PurgeComm(h, PURGE_RXCLEAR); }},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, call] : calls) {
            SetLastError(0);
            EXPECT_FALSE(call()) << name;
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << name;
        }
}

TEST(SerialDeviceOpen, OnlyTerminalsOpenAndNamesResolveThroughTheComTable) {
    MemorySettingsStore store;
    SetComPortStore(&store);
    PtyPair pty;
    const auto file = std::filesystem::temp_directory_path() / ("halvane-not-a-tty-" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    ComPortTable().SetAlias(7, pty.path);
    ComPortTable().SetAlias(8, file.string());

    struct Case {
        std::string name;
        DWORD error;  // 0: opens
    };
    const Case cases[] = {
        {"", ERROR_PATH_NOT_FOUND},
        {"\\\\.\\", ERROR_PATH_NOT_FOUND},
        {"/dev/no-such-serial-device", ERROR_FILE_NOT_FOUND},
        {"\\\\.\\COM9", ERROR_FILE_NOT_FOUND},  // no alias: may be plugged in later
        {"/dev/null", ERROR_BAD_DEVICE},        // a character device, but no terminal
        {file.string(), ERROR_BAD_DEVICE},
        {"\\\\.\\COM8", ERROR_BAD_DEVICE},
        {"/tmp", ERROR_BAD_DEVICE},
        {"\\\\.\\COM7", 0},
        {pty.path, 0},
    };
    for (const auto& c : cases) {
        SetLastError(12345);
        HANDLE h = CreateFile(c.name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                              nullptr);
        if (c.error == 0) {
            EXPECT_NE(h, INVALID_HANDLE_VALUE) << c.name << " " << GetLastError();
            EXPECT_EQ(GetFileType(h), FILE_TYPE_CHAR);
            // Not shared: a second open is refused as "in use" while the first holds it.
            HANDLE second = CreateFile(pty.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_EQ(second, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
            CloseHandle(h);
        } else {
            EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.name;
            EXPECT_EQ(GetLastError(), c.error) << c.name;
        }
    }
    std::filesystem::remove(file);
    SetComPortStore(nullptr);
}
