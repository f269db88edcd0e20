// The COM port on the real serial driver, with a pseudo-terminal as the far
// end. Real threads and real time: every wait is for an event, with a
// generous limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "link/PortFixture.h"
#include "link/SerialPort.h"
#include "platform/ComPortAliases.h"
#include "platform/PtyPair.h"
#include "platform/WinError.h"

using namespace platform;
using port_test::Only;
using port_test::Recorder;
using testing_pty::Pattern;
using testing_pty::PtyPair;
using Log = std::vector<std::string>;

namespace {

// The port's name COM7 maps, through the alias table, to the pseudo-terminal's path. The settings
// store is installed for the test and removed again.
struct PtyPortTest : ::testing::Test {
    InstalledDispatcher dispatcher;
    MemorySettingsStore store;
    // Held by pointer so a test can replace the far end with a fresh terminal.
    std::unique_ptr<PtyPair> peer = std::make_unique<PtyPair>();
    Log log;
    Recorder rec{&log, ""};
    std::unique_ptr<TSerialPort> port;
    // The process id in the name keeps concurrent runs from sharing one directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("halvane-pty-port-" + std::to_string(::getpid()));

    PtyPortTest() {
        SetComPortStore(&store);
        std::filesystem::create_directories(dir);
        ComPortTable().SetAlias(7, peer->path);
        // 19200 baud, odd parity, 8 data bits and one stop bit, which the first test reads back
        // from the terminal.
        port = std::make_unique<TSerialPort>(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port->SetSerPortName("COM7");
        port->AutoReceive = true;
        rec.AttachPublished(*port);
    }
    ~PtyPortTest() override {
        // The port is destroyed first, so it closes before its alias target and the store go away.
        port.reset();
        std::filesystem::remove_all(dir);
        SetComPortStore(nullptr);
    }
    bool pumpUntil(const std::function<bool()>& pred) { return port_test::PumpUntil(dispatcher, pred); }
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

std::vector<unsigned char> WithSpecialBytes(std::size_t n) {
    auto bytes = Pattern(n);
    const unsigned char special[] = {0x00, 0x11, 0x13, 0xFF, 0xFF, 0x00, 0xFF};
    // The seven values are spread evenly: for n=300 the step is 42, giving indexes 0, 42, ... 252,
    // and the last byte is forced as well. Any of them being altered or dropped shows in the
    // comparison.
    for (std::size_t i = 0; i < sizeof special; ++i) bytes[i * (n / sizeof special)] = special[i];
    bytes.back() = 0xFF;
    return bytes;
}

}  // namespace

TEST_F(PtyPortTest, BytesTravelBothWaysOnTheLineSettingsOfTheController) {
    ASSERT_TRUE(port->Open()) << GetLastError();
    EXPECT_EQ(port->GetActivePortName(), "COM7");
    termios tio{};
    ASSERT_EQ(::tcgetattr(peer->slave, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    // The terminal must have 8 data bits, odd parity and no second stop bit, and input parity
    // checking must be on.
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARODD | CSTOPB), static_cast<tcflag_t>(CS8 | PARODD));
    EXPECT_TRUE(tio.c_iflag & INPCK);

    // A pseudo-terminal refuses the modem ioctls: present, with no lines.
    TCommModemStatus lines = 0xFF;
    EXPECT_TRUE(port->Validate());
    EXPECT_TRUE(port->GetModemStatus(&lines));
    EXPECT_EQ(lines, 0u);

    std::vector<unsigned char> expected;
    // expected grows across both sizes because rec.bytes is never cleared here.
    for (std::size_t size : {std::size_t{300}, std::size_t{512}}) {
        const auto bytes = WithSpecialBytes(size);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        ASSERT_TRUE(peer->send(bytes));
        ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() >= expected.size(); })) << rec.bytes.size();
        EXPECT_EQ(rec.bytes, expected) << size << " bytes in";

        EXPECT_EQ(port->Write(bytes.data(), static_cast<DWORD>(size)), size);
        EXPECT_EQ(peer->receive(size), bytes) << size << " bytes out";
    }
    // At least one speed report, and neither a modem loss nor an error, over the whole exchange.
    EXPECT_FALSE(Only(log, {"RxSpeed"}).empty());
    EXPECT_TRUE(Only(log, {"ModemLost", "Error"}).empty());
}

TEST_F(PtyPortTest, QuickRequestAndReplyExchangesLoseNoReply) {
    ASSERT_TRUE(port->Open()) << GetLastError();
    // The 12-byte request is 0x5A followed by zeros.
    const unsigned char request[12] = {0x5A};
    const std::vector<unsigned char> reply(20, 0xA5);
    for (int i = 0; i < 1000; ++i) {  // many, because a lost completion hides in rare interleavings
        rec.bytes.clear();
        ASSERT_EQ(port->Write(request, sizeof request), sizeof request);
        ASSERT_EQ(peer->receive(sizeof request).size(), sizeof request);
        ASSERT_TRUE(peer->send(reply));
        // bytes is cleared each round, so this waits for exactly the 20 reply bytes of this
        // exchange.
        ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() == reply.size(); })) << "exchange " << i;
    }
}

TEST_F(PtyPortTest, AHangUpGivesModemLostAndThePortOpensAgainWhenThePeerReturns) {
    const auto link = dir / "ttyLINK";
    std::filesystem::create_symlink(peer->path, link);
    ComPortTable().SetAlias(7, link.string());  // a stable name, as /dev/serial/by-id gives
    ASSERT_TRUE(port->Open()) << GetLastError();

    // Closing the master end is the hang-up the port must notice.
    peer->closeMaster();
    ASSERT_TRUE(pumpUntil([&] { return logged("ModemLost 5"); }));
    EXPECT_EQ(port->GetPortStatus(), 2);  // open until a caller closes it
    const unsigned char b[1] = {7};
    // A write after the hang-up moves no bytes.
    EXPECT_EQ(port->Write(b, 1), 0u);
    EXPECT_TRUE(port->Close());
    EXPECT_TRUE(port->GetActivePortName().empty());

    // The peer comes back as a new terminal behind the same name.
    peer = std::make_unique<PtyPair>();
    std::filesystem::remove(link);
    // The same link now points at the new terminal, so reopening by COM7 reaches it.
    std::filesystem::create_symlink(peer->path, link);
    log.clear();
    rec.bytes.clear();
    ASSERT_TRUE(port->Open()) << GetLastError();
    // The reopen logs both entries with 0 and no failure in between.
    EXPECT_EQ(Only(log, {"Open", "Opened"}), (Log{"Open 0", "Opened 0"}));
    ASSERT_TRUE(peer->send({0x13, 0xFF, 0x11}));
    ASSERT_TRUE(pumpUntil([&] { return rec.bytes.size() == 3; }));
    EXPECT_EQ(rec.bytes, (std::vector<unsigned char>{0x13, 0xFF, 0x11}));
}

TEST_F(PtyPortTest, ADeviceThatAppearsWithinTheOpenTimeOutOpensWithoutAnError) {
    const auto link = dir / "ttyLATE";
    ComPortTable().SetAlias(7, link.string());
    port->SynchronousOpen = false;
    // With SynchronousOpen false, Open succeeds before anything exists under the name.
    ASSERT_TRUE(port->Open());
    std::filesystem::create_symlink(peer->path, link);
    ASSERT_TRUE(pumpUntil([&] { return !Only(log, {"Open"}).empty(); }));
    // "Open" matches only "Open 0", not "Opening"; the log must also show no Closing before the
    // device appeared.
    EXPECT_EQ(Only(log, {"Open", "Opened", "Closing"}), (Log{"Open 0", "Opened 0"}));

    // A path that is not a terminal fails at once, with its own error.
    const auto file = dir / "plain-file";
    std::ofstream(file) << "x";
    ComPortTable().SetAlias(8, file.string());
    port->SynchronousOpen = true;
    // This overload opens the name it is given, here COM8, not the one set on the port.
    EXPECT_FALSE(port->Open("COM8"));
    EXPECT_EQ(GetLastError(), ERROR_BAD_DEVICE);
    EXPECT_TRUE(port->GetActivePortName().empty());

    // No name at all fails at once, too: nothing will ever appear under it.
    port->SetSerPortName("");
    EXPECT_FALSE(port->Open());
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(PtyPortTest, WithThreadedEventTheIdleSpeedReportStillArrives) {
    struct Speeds {
        // The counters are atomic because the handler may run on the comm thread while the main
        // thread reads them.
        std::atomic<int> zeros{0}, nonZero{0};
        void Speed(TComponent*, DWORD speed, const DWORDLONG&) { ++(speed ? nonZero : zeros); }
    } speeds;
    // Only the speed handler is kept; the others are cleared so just speed reports reach this
    // test.
    port->OnRxSpeed = TCommSpeedEvent(&speeds, &Speeds::Speed);
    port->OnRead = {};
    port->OnStatusUpdate = {};
    port->OnEvent = {};
    port->SetThreadedEvent(true);
    ASSERT_TRUE(port->Open()) << GetLastError();
    ASSERT_TRUE(peer->send({1, 2, 3, 4, 5}));
    // The comm thread reports the speed; the timer that ends it runs on the main thread.
    ASSERT_TRUE(pumpUntil([&] { return speeds.zeros == 1; }));
    // Besides the one zero report, at least one report with a real speed must have come first.
    EXPECT_GE(speeds.nonZero.load(), 1);
}
