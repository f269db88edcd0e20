// The port logic over a scripted device, on virtual time: event order, the
// comm thread's open, set-up, waits and modem checks, closing from every
// state, transfers and the receive-speed report.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <stdexcept>
#include <utility>

#include "link/CommThread.h"
#include "link/FakeComm.h"
#include "link/PortFixture.h"
#include "platform/ExceptionDisplay.h"
#include "platform/VirtualTime.h"
#include "platform/WinError.h"

using namespace platform;
using port_test::Only;
using port_test::Recorder;
using Log = std::vector<std::string>;

namespace {

class FakePort : public TCommPort {
public:
    FakePort() : TCommPort(nullptr, 19200, sParityOdd, 8, sStopBits1) {}
    boost::shared_ptr<VCommPportInterface> CreateCommInterface() const override { return fake; }
    boost::shared_ptr<FakeComm> fake{new FakeComm};
    DWORD lastInQue() const { return LastInQue; }
    bool threadFinished() const { return CommThread && CommThread->Finished(); }
};

struct FakePortTest : ::testing::Test {
    ScopedVirtualTime vt;
    InstalledDispatcher dispatcher;
    Log log;
    Recorder rec{&log, ""};
    std::unique_ptr<FakePort> port = std::make_unique<FakePort>();
    boost::shared_ptr<FakeComm> fake = port->fake;

    FakePortTest() {
        rec.AttachPublished(*port);
    }
    ~FakePortTest() override {
        port.reset();
        // A thread that finishes a close by itself holds the interface until it ends.
        EXPECT_TRUE(pumpUntil([&] { return fake.use_count() == 1; }));
    }
    bool pumpUntil(const std::function<bool()>& pred) { return port_test::PumpUntil(dispatcher, pred); }
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Open and wait until the comm thread waits for comm events.
    void openIdle() {
        ASSERT_TRUE(port->Open("COM3")) << GetLastError();
        ASSERT_TRUE(pumpUntil([&] { return fake->WaitPending(); }));
    }
    // Moves virtual time in steps whenever a thread waits on it, until pred holds.
    bool advanceUntil(const std::function<bool()>& pred, DWORD stepMs) {
        for (int steps = 0; steps < 100000; ++steps) {
            if (!pumpUntil([&] { return pred() || vt.time.armedTimers() > 0; })) return false;
            if (pred()) return true;
            vt.time.advanceMs(stepMs);
        }
        return false;
    }
};

}  // namespace

TEST_F(FakePortTest, ASynchronousOpenSetsUpTheDeviceAndFiresPublishedHandlersBeforeSubscribers) {
    Recorder sub{&log, "list:"};
    sub.Subscribe(*port);
    ASSERT_TRUE(port->Open("COM3"));
    EXPECT_EQ(port->GetPortStatus(), 2);
    EXPECT_EQ(Only(log, {"Opening", "Open", "Opened", "list:Opening", "list:Open", "list:Opened"}),
              (Log{"Opening 0", "list:Opening 0", "Open 0", "list:Open 0", "Opened 0", "list:Opened 0"}));
    EXPECT_EQ(log.front(), "Status 0,0");  // the open starts from a zeroed status
    const auto calls = fake->Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"CreateFile COM3", "SetCommMask 8191", "SetCommTimeouts 6,1,5,1,5",
                                        "SetCommState 19200"}));
    EXPECT_TRUE(port->IsValid());

    log.clear();
    EXPECT_TRUE(port->Close());
    EXPECT_EQ(Only(log, {"Closing", "Closed", "list:Closing", "list:Closed"}),
              (Log{"Closing 0,0", "list:Closing 0,0", "Closed 0,0", "list:Closed 0,0"}));
    EXPECT_EQ(port->GetPortStatus(), 0);
    EXPECT_TRUE(port->GetActiveFileName().empty());
    EXPECT_TRUE(fake->Called("CloseHandle"));
}

TEST_F(FakePortTest, FailedOpensReportTheErrorThroughOpenClosingAndClosed) {
    struct Case {
        DWORD openError, setupError, closedResult;
    };
    for (const Case c : {Case{ERROR_BAD_DEVICE, 0, ERROR_BAD_DEVICE}, Case{0, ERROR_INVALID_PARAMETER, 0}}) {
        log.clear();
        fake->OpenResult = [c](const UnicodeString&) { return c.openError; };
        fake->SetupFailure = c.setupError;
        const DWORD error = c.openError ? c.openError : c.setupError;
        const int opensBefore = fake->Opens();
        EXPECT_FALSE(port->Open("COM3"));
        EXPECT_EQ(fake->Opens() - opensBefore, 1);  // neither error is retried
        EXPECT_EQ(GetLastError(), error);
        ASSERT_TRUE(pumpUntil([&] { return port->GetPortStatus() == 0 && logged("Closed " + std::to_string(c.closedResult) + ",2"); }));
        EXPECT_EQ(Only(log, {"Open", "Opened", "Closing", "Closed"}),
                  (Log{"Open " + std::to_string(error), "Closing " + std::to_string(error) + ",2",
                       "Closed " + std::to_string(c.closedResult) + ",2"}));
        fake->SetupFailure = 0;
    }
}

TEST_F(FakePortTest, AnAbsentDeviceIsRetriedForTheOpenTimeOut) {
    port->SynchronousOpen = false;
    for (DWORD appearsAtMs : {2000u, 0xFFFFFFFFu}) {
        log.clear();
        const DWORD start = GetTickCount();
        fake->OpenResult = [=](const UnicodeString&) {
            return GetTickCount() - start >= appearsAtMs ? DWORD{0} : ERROR_FILE_NOT_FOUND;
        };
        ASSERT_TRUE(port->Open("COM3"));  // started; the outcome comes as an event
        ASSERT_TRUE(advanceUntil([&] { return !Only(log, {"Open"}).empty(); }, 5));
        if (appearsAtMs == 2000u) {
            EXPECT_EQ(Only(log, {"Open", "Opened", "Closing"}), (Log{"Open 0", "Opened 0"}));
            EXPECT_EQ(GetTickCount() - start, 2000u);
        } else {
            EXPECT_EQ(Only(log, {"Open", "Closing"}), (Log{"Open 2", "Closing 2,2"}));
            EXPECT_GT(GetTickCount() - start, TCommPort::OpenTimeOut);
            EXPECT_LE(GetTickCount() - start, TCommPort::OpenTimeOut + 10);
            ASSERT_TRUE(pumpUntil([&] { return logged("Closed 2,2"); }));
        }
        EXPECT_EQ(port->Close(), appearsAtMs == 2000u);  // a failed open has left already
    }
}

TEST_F(FakePortTest, ClosingWhileTheOpenIsStillRetryingStopsItWith995) {
    port->SynchronousOpen = false;
    fake->OpenResult = [](const UnicodeString&) { return ERROR_FILE_NOT_FOUND; };
    ASSERT_TRUE(port->Open("COM3"));
    ASSERT_TRUE(pumpUntil([&] { return fake->Opens() > 0; }));
    EXPECT_TRUE(port->Close());
    EXPECT_EQ(Only(log, {"Open", "Closing", "Closed"}), (Log{"Open 995", "Closing 995,0", "Closed 0,0"}));
    EXPECT_EQ(port->GetPortStatus(), 0);
    ASSERT_TRUE(pumpUntil([&] { return fake.use_count() == 3; }));  // the port, its fake and this test: the thread has ended
    EXPECT_EQ(Only(log, {"Open", "Closing", "Closed"}).size(), 3u);  // nothing more from the thread
}

TEST_F(FakePortTest, OpeningAnOpenPortClosesItForReOpenFirst) {
    openIdle();
    log.clear();
    ASSERT_TRUE(port->Open("COM4"));
    EXPECT_EQ(Only(log, {"Opening", "Open", "Opened", "Closing", "Closed"}),
              (Log{"Closing 0,1", "Closed 0,1", "Opening 0", "Open 0", "Opened 0"}));
    EXPECT_EQ(port->GetActiveFileName(), "COM4");
    ASSERT_TRUE(port->ReOpen());
    EXPECT_EQ(port->GetActiveFileName(), "COM4");
}

// The model opens a port again after each failed open: by its own name, as the failed open has
// cleared the active one.
TEST_F(FakePortTest, AReOpenAfterAFailedOpenOpensThePortByItsName) {
    port->SetPortName("COM5");
    fake->OpenResult = [](const UnicodeString&) { return DWORD(ERROR_BAD_DEVICE); };
    EXPECT_FALSE(port->Open());
    ASSERT_TRUE(pumpUntil([&] { return port->GetPortStatus() == 0; }));
    EXPECT_TRUE(port->GetActiveFileName().empty());
    fake->OpenResult = [](const UnicodeString&) { return DWORD(0); };
    ASSERT_TRUE(port->ReOpen());
    EXPECT_EQ(port->GetActiveFileName(), "COM5");
    const std::vector<std::string> calls = fake->Calls();
    for (const std::string& call : calls) EXPECT_NE(call, "CreateFile ") << "an open of no name";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("CreateFile COM5")), 2);
}

TEST_F(FakePortTest, CloseWithoutAnOpenPortFailsWith6AndFiresNothing) {
    SetLastError(0);
    EXPECT_FALSE(port->Close());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(log.empty());
    char buf[4];
    SetLastError(1234);
    EXPECT_EQ(port->Write(buf, 4), 0u);  // no thread: nothing, the last error untouched
    EXPECT_EQ(port->Read(buf, 4), 0u);
    EXPECT_EQ(GetLastError(), 1234u);
    std::vector<unsigned char> v{1, 2};
    EXPECT_EQ(port->ReadExisting(v, true), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FakePortTest, CloseFromInsideAnEventReturns21AndTheThreadFinishesQuietly) {
    port->AutoReceive = true;
    openIdle();
    bool closed = true;
    DWORD closeError = 0;
    bool once = false;
    rec.hook = [&](const char* name) {
        if (std::string(name) != "Read" || std::exchange(once, true)) return;
        closed = port->Close();
        closeError = GetLastError();
    };
    log.clear();
    fake->Receive({1, 2, 3});
    ASSERT_TRUE(pumpUntil([&] { return fake->Called("CloseHandle"); }));
    EXPECT_FALSE(closed);
    EXPECT_EQ(closeError, ERROR_NOT_READY);
    EXPECT_EQ(Only(log, {"Read", "Closing", "Closed"}), (Log{"Read 3,0", "Closing 0,0", "Closed 21,0"}));
    ASSERT_TRUE(pumpUntil([&] { return fake.use_count() == 3; }));  // the thread has ended and let the interface go
    EXPECT_EQ(Only(log, {"Event", "Read", "Closing", "Closed", "ModemLost"}),
              (Log{"Event 1,0", "Read 3,0", "Closing 0,0", "Closed 21,0"}));  // nothing came from the thread
}

TEST_F(FakePortTest, WritesCompleteInTheCallOrLaterFromTheCommThread) {
    openIdle();
    const unsigned char a[3] = {1, 2, 3}, b[2] = {4, 5};
    EXPECT_EQ(port->Write(a, 3), 3u);  // synchronous: reported before it returns
    EXPECT_EQ(Only(log, {"Write"}), (Log{"Write 3,3,0"}));

    port->SynchronousIO = false;
    fake->HoldTransfers = true;
    log.clear();
    EXPECT_EQ(port->Write(a, 3), 0u);
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_TRUE(port->GetWriteBufferBusy(a));
    fake->CompleteWrite();
    ASSERT_TRUE(pumpUntil([&] { return !Only(log, {"Write"}).empty(); }));
    EXPECT_EQ(Only(log, {"Write"}), (Log{"Write 3,3,0"}));
    EXPECT_FALSE(port->GetWritePending());

    // A second write first completes the first: its report comes inside the second call.
    log.clear();
    EXPECT_EQ(port->Write(a, 3), 0u);
    EXPECT_EQ(port->Write(b, 2), 0u);
    EXPECT_EQ(Only(log, {"Write"}), (Log{"Write 3,3,0"}));
    EXPECT_TRUE(port->GetWriteBufferBusy(b));
    fake->CompleteWrite();
    ASSERT_TRUE(pumpUntil([&] { return Only(log, {"Write"}).size() == 2; }));
    EXPECT_EQ(fake->Written(), (std::vector<unsigned char>{1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5}));

    // A transfer still running at close is reported with error 6.
    log.clear();
    EXPECT_EQ(port->Write(a, 3), 0u);
    EXPECT_TRUE(port->Close());
    EXPECT_EQ(Only(log, {"Write", "Closing", "Closed"}), (Log{"Closing 0,0", "Write 3,0,6", "Closed 0,0"}));
}

// Each write's record is finished by whichever thread comes first: the caller
// (in the call, or by the next write), or the comm thread on the device's
// signal, which also comes for writes already finished in the call. Every
// write is reported exactly once, in order, with its own bytes.
TEST_F(FakePortTest, BackToBackWritesFinishedByEitherThreadAreEachReportedOnceInOrder) {
    openIdle();
    port->SynchronousIO = false;
    constexpr int kWrites = 300;
    unsigned char bytes[2 * kWrites];
    for (int i = 0; i < 2 * kWrites; ++i) bytes[i] = static_cast<unsigned char>(i);
    const auto writesReported = [&] { return Only(log, {"Write"}).size(); };
    log.clear();
    // Finished in the call; the device's completion signal still wakes the comm thread.
    for (int i = 0; i < kWrites; ++i) port->Write(&bytes[i], 1);
    ASSERT_TRUE(pumpUntil([&] { return writesReported() >= std::size_t(kWrites); }));

    // Left pending: the line finishes them at any moment, the next write or the comm thread reports them.
    fake->HoldTransfers = true;
    std::atomic<bool> stop{false};
    std::thread line([&] {
        while (!stop) {
            fake->CompleteWrite();
            std::this_thread::yield();
        }
    });
    for (int i = kWrites; i < 2 * kWrites; ++i) {
        port->Write(&bytes[i], 1);
        dispatcher.pump();
    }
    const bool allReported = pumpUntil([&] { return writesReported() >= std::size_t(2 * kWrites); });
    stop = true;
    line.join();
    ASSERT_TRUE(allReported);
    dispatcher.pump();
    const Log writes = Only(log, {"Write"});
    EXPECT_EQ(writes.size(), std::size_t(2 * kWrites));
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "Write 1,1,0"), 2 * kWrites);
    const std::vector<unsigned char> written = fake->Written();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), std::begin(bytes), std::end(bytes)))
        << written.size() << " bytes written";
}

TEST_F(FakePortTest, AutoReceiveDeliversEveryByteInOrder) {
    port->AutoReceive = true;
    openIdle();
    std::vector<unsigned char> sent;
    DWORD chunk = 1;
    while (sent.size() < 300) {
        std::vector<unsigned char> part;
        for (DWORD i = 0; i < chunk && sent.size() + part.size() < 300; ++i)
            part.push_back(static_cast<unsigned char>(sent.size() + part.size()));
        sent.insert(sent.end(), part.begin(), part.end());
        fake->Receive(part);
        ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() == sent.size(); }));
        EXPECT_EQ(port->GetReceiveBuffer(), part);  // what the last Receive read
        chunk = chunk * 3 + 1;
    }
    EXPECT_EQ(rec.bytes, sent);
    EXPECT_EQ(port->GetQueLength(false), 0u);
}

TEST_F(FakePortTest, CommEventsSeenWhileTheMainThreadIsBusyWaitInOneCallAndAreToldInOrder) {
    port->AutoReceive = true;
    openIdle();
    log.clear();
    // The main thread takes no call meanwhile: the comm thread must not wait for it.
    const auto waitsAgain = [&] {
        for (int i = 0; i < 2000 && !fake->WaitPending(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fake->WaitPending();
    };
    for (unsigned char b : {1, 2, 3}) {
        fake->Receive({b});
        ASSERT_TRUE(waitsAgain()) << "the comm thread waits for the main thread";
    }
    fake->LineErrors(CE_FRAME, EV_ERR);
    ASSERT_TRUE(waitsAgain());
    EXPECT_TRUE(log.empty());
    // One call tells them, as one event (as a wait issued late reports all that came), with the queue as it is now.
    EXPECT_EQ(dispatcher.pump(), 1u);
    EXPECT_EQ(Only(log, {"Event", "Read"}), (Log{"Event " + std::to_string(EV_RXCHAR | EV_ERR) + ",0", "Read 3,0"}));
    const Log statuses = Only(log, {"Status"});
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), "Status 3," + std::to_string(CE_FRAME));
    EXPECT_EQ(rec.bytes, (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(FakePortTest, TheReceiveSpeedIsReportedWhileBytesArriveAndZeroOnceAfterTheyStop) {
    port->AutoReceive = true;
    openIdle();
    log.clear();
    fake->Receive(std::vector<unsigned char>(512, 0x55));
    ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() == 512; }));
    EXPECT_EQ(Only(log, {"RxSpeed"}), (Log{"RxSpeed 19200"}));
    EXPECT_EQ(port->GetRxSpeed(), 19200u);
    // 512 characters at 19200 8-O-1: 6/5 of their time less 65 ms is 287 ms.
    vt.time.advanceMs(286);
    EXPECT_EQ(Only(log, {"RxSpeed"}).size(), 1u);
    vt.time.advanceMs(1);
    EXPECT_EQ(Only(log, {"RxSpeed"}), (Log{"RxSpeed 19200", "RxSpeed 0"}));
    vt.time.advanceMs(2000);
    port->ResetRxSpeed();
    EXPECT_EQ(Only(log, {"RxSpeed"}).size(), 2u);  // never a second 0 in a row
    EXPECT_EQ(port->GetRxSpeed(), 0u);
}

TEST_F(FakePortTest, ALostDeviceRaisesModemLostAndAgainAtEveryIdleCheckWhileThePortStaysOpen) {
    openIdle();
    log.clear();
    fake->Lose();
    ASSERT_TRUE(pumpUntil([&] { return Only(log, {"ModemLost"}).size() == 2; }));
    EXPECT_EQ(Only(log, {"Event", "ModemLost"}), (Log{"Event 0,5", "ModemLost 5", "ModemLost 5"}));
    const DWORD lostAt = GetTickCount();
    ASSERT_TRUE(advanceUntil([&] { return Only(log, {"ModemLost"}).size() == 3; }, TCommPort::ModemTimeOut));
    EXPECT_EQ(GetTickCount() - lostAt, TCommPort::ModemTimeOut);
    ASSERT_TRUE(advanceUntil([&] { return Only(log, {"ModemLost"}).size() == 4; }, TCommPort::ModemTimeOut));
    EXPECT_EQ(port->GetPortStatus(), 2);

    const unsigned char b[1] = {1};
    log.clear();
    EXPECT_EQ(port->Write(b, 1), 0u);  // the modem check before a transfer fails
    EXPECT_EQ(Only(log, {"ModemLost", "Write"}), (Log{"ModemLost 5"}));
    EXPECT_TRUE(port->Close());
}

TEST_F(FakePortTest, AnExceptionFromAHandlerIsShownAndThePortClosesWithErrorReason) {
    port->AutoReceive = true;
    openIdle();
    std::vector<std::string> shown;
    auto previous = SetExceptionDisplay([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            shown.push_back(x.what());
        }
    });
    bool once = false;
    rec.hook = [&](const char* name) {
        if (std::string(name) != "Read" || std::exchange(once, true)) return;
        throw std::runtime_error("handler failed");
    };
    log.clear();
    fake->Receive({9});
    ASSERT_TRUE(pumpUntil([&] { return logged("Closed 0,2"); }));
    EXPECT_EQ(Only(log, {"Read", "Closing", "Closed"}), (Log{"Read 1,0", "Closing 0,2", "Closed 0,2"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"handler failed"}));
    SetExceptionDisplay(std::move(previous));
}

TEST_F(FakePortTest, ABreakStaysInTheErrorsUntilAnotherErrorIsReported) {
    openIdle();
    fake->LineErrors(CE_BREAK, EV_BREAK);
    ASSERT_TRUE(pumpUntil([&] { return logged("Error 16"); }));
    EXPECT_TRUE(port->SelectedErrors(CE_BREAK));
    ASSERT_TRUE(port->ClearError(nullptr, nullptr));  // an update without errors
    EXPECT_TRUE(port->SelectedErrors(CE_BREAK));
    fake->LineErrors(CE_RXPARITY, 0);
    TCommErrorFlags errors = 0;
    ASSERT_TRUE(port->ClearError(&errors, nullptr));
    EXPECT_EQ(errors, CE_RXPARITY);
    EXPECT_FALSE(port->SelectedErrors(CE_BREAK));
    EXPECT_TRUE(port->SelectedErrors(CE_RXPARITY));
}

TEST_F(FakePortTest, ReadingWhatWaitsAndPurgingTheInputQueue) {
    openIdle();
    fake->Receive({1, 2, 3, 4});
    ASSERT_TRUE(pumpUntil([&] { return logged("Event 1,0"); }));
    EXPECT_EQ(port->GetQueLength(false), 4u);
    std::vector<unsigned char> buf{9};
    EXPECT_EQ(port->ReadExisting(buf, true), 5u);
    EXPECT_EQ(buf, (std::vector<unsigned char>{9, 1, 2, 3, 4}));
    EXPECT_EQ(port->ReadExisting(buf, true), 5u);  // nothing waits: the old length
    EXPECT_EQ(port->ReadExisting(buf, false), 0u);
    EXPECT_TRUE(buf.empty());

    std::string text;
    fake->Receive({'o', 'k'});
    ASSERT_TRUE(pumpUntil([&] { return port->GetQueLength(false) == 2; }));
    EXPECT_EQ(port->ReadExisting(text, false), 2u);
    EXPECT_EQ(text, "ok");

    fake->Receive({5, 6});
    ASSERT_TRUE(pumpUntil([&] { return port->GetQueLength(false) == 2; }));
    EXPECT_TRUE(port->Purge(PURGE_RXCLEAR));
    EXPECT_EQ(port->lastInQue(), 0u);
    EXPECT_EQ(port->Receive().size(), 0u);
}

TEST_F(FakePortTest, TheInterfaceOutlivesAPortWhoseThreadFinishesTheCloseByItself) {
    port->SynchronousClose = false;
    openIdle();
    EXPECT_FALSE(port->Close());
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    port.reset();  // the fixture then waits until the thread lets the interface go
    EXPECT_TRUE(fake->Called("CloseHandle") || fake.use_count() > 1);
}

TEST_F(FakePortTest, APortKindWithoutADeviceFailsEveryDeviceCallWith127) {
    TCommPort plain(nullptr);
    EXPECT_FALSE(plain.GetCommInterface()->CheckModem(FakeComm::Device));
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_FALSE(plain.Open("anything"));
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

TEST_F(FakePortTest, WithThreadedEventHandlersRunOnTheCommThreadAndTheIdleSpeedStillReachesTheMainThread) {
    port->AutoReceive = true;
    port->SetThreadedEvent(true);
    openIdle();
    std::atomic<bool> read{false};
    std::thread::id readOn;
    rec.hook = [&](const char* name) {
        if (std::string(name) != "Read") return;
        readOn = std::this_thread::get_id();
        read = true;
    };
    fake->Receive(std::vector<unsigned char>(10, 1));
    ASSERT_TRUE(pumpUntil([&] { return read && fake->WaitPending(); }));  // the thread is back in its wait
    EXPECT_NE(readOn, std::this_thread::get_id());
    rec.hook = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return vt.time.armedTimers() == 2; }));  // the thread's idle wait and the speed timer
    vt.time.advanceMs(40);
    EXPECT_EQ(Only(log, {"RxSpeed"}), (Log{"RxSpeed 19200", "RxSpeed 0"}));
}

TEST_F(FakePortTest, AReOpenWhileThePreviousCloseGoesOnInTheBackgroundRetriesForTenSeconds) {
    port->SynchronousClose = false;
    openIdle();
    port->SynchronousOpen = false;
    fake->OpenResult = [](const UnicodeString&) { return ERROR_FILE_NOT_FOUND; };
    log.clear();
    const DWORD start = GetTickCount();
    ASSERT_TRUE(port->Open("COM3"));
    EXPECT_EQ(Only(log, {"Closing", "Closed"}), (Log{"Closing 0,1", "Closed 21,1"}));
    // Let the old thread end first, so that only the new one waits on the clock.
    ASSERT_TRUE(pumpUntil([&] { return fake.use_count() == 4; }));
    ASSERT_TRUE(advanceUntil([&] { return !Only(log, {"Open"}).empty(); }, 5));
    EXPECT_EQ(Only(log, {"Open"}), (Log{"Open 2"}));
    EXPECT_GT(GetTickCount() - start, TCommPort::OpenTimeOut + TCommPort::CloseTimeOut);
    EXPECT_LE(GetTickCount() - start, TCommPort::OpenTimeOut + TCommPort::CloseTimeOut + 10);
    ASSERT_TRUE(pumpUntil([&] { return logged("Closed 2,2"); }));
}

TEST_F(FakePortTest, OpeningAgainFromInsideAnEventClosesTheDeviceAtOnceAndOpensAnew) {
    port->AutoReceive = true;
    openIdle();
    bool once = false, reopened = false;
    rec.hook = [&](const char* name) {
        if (std::string(name) != "Read" || std::exchange(once, true)) return;
        reopened = port->Open("COM4");
    };
    log.clear();
    fake->Receive({1});
    ASSERT_TRUE(pumpUntil([&] { return reopened && fake->WaitPending(); }));
    EXPECT_EQ(Only(log, {"Read", "Closing", "Closed", "Opening", "Open", "Opened"}),
              (Log{"Read 1,0", "Closing 0,1", "Closed 0,1", "Opening 0", "Open 0", "Opened 0"}));
    EXPECT_EQ(port->GetPortStatus(), 2);
    EXPECT_EQ(port->GetActiveFileName(), "COM4");
    // The old thread ends without a word; the new one works.
    ASSERT_TRUE(pumpUntil([&] { return fake.use_count() == 4; }));
    log.clear();
    fake->Receive({2, 3});
    ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() == 3; }));
    EXPECT_EQ(Only(log, {"Closing", "Closed", "ModemLost"}), Log{});
}

TEST_F(FakePortTest, AnExceptionThatEndsTheThreadIsShownAndTheDeviceIsLetGo) {
    port->AutoReceive = true;
    port->SetThreadedEvent(true);  // handlers on the comm thread: an exception leaves its loop
    openIdle();
    std::atomic<int> shown{0};
    auto previous = SetExceptionDisplay([&](std::exception_ptr) { ++shown; });
    std::atomic<bool> once{false};
    rec.hook = [&](const char* name) {
        if (std::string(name) == "Read" && !once.exchange(true)) throw std::runtime_error("handler failed");
    };
    fake->Receive({1});
    ASSERT_TRUE(pumpUntil([&] { return shown == 1 && fake.use_count() == 3; }));
    EXPECT_TRUE(fake->Called("CloseHandle"));
    EXPECT_EQ(port->GetPortStatus(), 2);  // the port is told nothing more
    EXPECT_FALSE(port->IsValid());
    rec.hook = nullptr;
    port->SetThreadedEvent(false);
    EXPECT_TRUE(port->Open("COM3"));
    SetExceptionDisplay(std::move(previous));
}

// No main thread takes the comm thread's calls (no dispatcher installed, as in a widget test, or one going
// away): a thread that ends by itself after a failed open cannot tell the port. The port still holds it and
// frees it once, whichever way it closes.
TEST(PortWithoutMainThread, AThreadWhoseEndNeverReachedThePortIsFreedByThePortOnce) {
    for (const bool synchronousClose : {true, false}) {
        SCOPED_TRACE(synchronousClose ? "waiting close" : "background close");
        auto port = std::make_unique<FakePort>();
        const boost::shared_ptr<FakeComm> fake = port->fake;
        port->SynchronousOpen = false;
        port->SynchronousClose = synchronousClose;
        fake->OpenResult = [](const UnicodeString&) { return DWORD{ERROR_BAD_DEVICE}; };
        ASSERT_TRUE(port->Open("COM3"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!port->threadFinished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(port->threadFinished());
        port.reset();
        EXPECT_EQ(fake.use_count(), 1);  // the thread went with the port and let the interface go
    }
}
