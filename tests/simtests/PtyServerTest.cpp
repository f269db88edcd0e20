// The simulator behind a real pseudo-terminal. Real time by nature: few, short
// cases, and only lower bounds on time.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "SimClient.h"
#include "sim/PtyServer.h"

namespace {

using namespace simtest;
using Clock = std::chrono::steady_clock;

// Opens the slave side of the pseudo-terminal as a test-side PC would. O_NOCTTY keeps it from
// becoming the test process's controlling terminal. fd_ stays negative when the open fails, which
// ok() reports.
class Terminal {
public:
    explicit Terminal(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            // Raw mode turns off echo, line buffering and character translation. Otherwise binary
            // frame bytes could be changed or held back by the line discipline.
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // On a short write the ASSERT returns from this method only. The test goes on, marked as
    // failed.
    void write(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Reads until n bytes came, the line ended, or the generous limit passed.
    Bytes read(std::size_t n, bool* ended = nullptr) {
        Bytes out;
        // One five-second limit covers the whole read, however many pieces the bytes come in.
        const auto limit = Clock::now() + std::chrono::seconds(5);
        while (out.size() < n && Clock::now() < limit) {
            pollfd p{fd_, POLLIN, 0};
            // A timeout or poll error simply loops, so the limit is checked again at least every
            // 100 ms.
            if (::poll(&p, 1, 100) <= 0) continue;
            std::uint8_t buffer[512];
            // A single read may bring more than n bytes. Everything read is kept, so the result
            // can exceed n.
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // A read of zero or an error ends the wait: this is what the slave side sees once the
            // server has hung up.
            if (got <= 0) {
                if (ended) *ended = true;
                break;
            }
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }

private:
    int fd_;
};

// Reads until n whole format-1 frames have come (or the limit passed).
std::vector<Frame> readFrames(Terminal& terminal, std::size_t n) {
    Bytes bytes;
    for (;;) {
        std::size_t at = 0, whole = 0;
        // Walks header by header over the complete frames collected so far. For example, with a
        // 70-byte frame and then a 100-byte frame, at goes 0, 70, 170 and whole reaches 2.
        while (at + 6 <= bytes.size() && at + sim::f1::packetLength(ByteView(bytes).subspan(at)) <= bytes.size()) {
            at += sim::f1::packetLength(ByteView(bytes).subspan(at));
            ++whole;
        }
        // Everything read is split, including any bytes past the n-th frame.
        if (whole >= n) return splitFrames(bytes);
        // Waits for at least one more byte, up to the five-second limit.
        const Bytes more = terminal.read(1);
        // After the limit only the complete prefix is split, so a cut trailing frame does not fail
        // the split.
        if (more.empty()) return splitFrames(ByteView(bytes).first(at));
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
}

TEST(PtyServer, AnswersTheIdentificationAndLogsTheRequest) {
    sim::Bus bus(quietBus());
    sim::PtyServer server(bus);
    ASSERT_TRUE(server.start());
    // rfind from position 0 only matches at the start, so this checks that the path begins with
    // /dev/pts/.
    EXPECT_EQ(server.path().rfind("/dev/pts/", 0), 0u);
    Terminal terminal(server.path());
    ASSERT_TRUE(terminal.ok());
    terminal.write(request1(0, 0, Bytes{0x42}));
    const auto frames = splitFrames(terminal.read(100));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].device(), 0x20);
    EXPECT_EQ(frames[0].size(), 100u);
    // The bus is inspected through the server rather than through the local bus object.
    server.withBus([](sim::Bus& b) {
        ASSERT_EQ(b.log().size(), 1u);
        EXPECT_EQ(b.log()[0].text, "identify session 0x42");
        EXPECT_EQ(b.master().session(), 0x42);
    });
}

TEST(PtyServer, ConnectProcedureAndLivePolling) {
    sim::BusConfig config;  // master, OBD module and switch panel
    sim::Bus bus(config);
    sim::PtyServer server(bus);
    ASSERT_TRUE(server.start());
    Terminal terminal(server.path());
    // Both the talk request and the identification go out in one write. The first frame read back
    // must be the identification's 100-byte answer.
    terminal.write(request1(6, 241, Bytes{9}));
    EXPECT_EQ(readFrames(terminal, 1).at(0).size(), 70u);
    Bytes identify = request1(1, 0xF1);
    const Bytes ident = request1(0, 0, Bytes{0x66});
    identify.insert(identify.end(), ident.begin(), ident.end());
    terminal.write(identify);
    EXPECT_EQ(readFrames(terminal, 1).at(0).size(), 100u);
    // With the OBD module on, each page read is followed by a second frame of message 129.
    for (unsigned page = 0; page < 4; ++page) {
        terminal.write(readRequest(6, page));
        const auto frames = readFrames(terminal, 2);  // the page and the OBD values behind it
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].message(), 0x60 + page);
        EXPECT_EQ(frames[1].message(), 129);
    }
    for (int poll = 0; poll < 5; ++poll) {
        terminal.write(request1(3, 10));
        const auto frames = readFrames(terminal, 2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].device(), 0x26);
        // 0x66 is the session just set by the identification.
        EXPECT_EQ(frames[0].data[0], 0x66);
    }
    // The log holds 12 requests: the first request, the identification, the four page reads and
    // the five polls (1 + 2 + 4 + 5).
    server.withBus([](sim::Bus& b) { EXPECT_EQ(b.log().size(), 12u); });
}

TEST(PtyServer, PacedAnswersTakeTheLineTimeOfTheirBytes) {
    sim::BusConfig config = quietBus();
    config.bytePeriod = sim::kBytePeriod19200;
    sim::Bus bus(config);
    sim::PtyServer server(bus);
    ASSERT_TRUE(server.start());
    Terminal terminal(server.path());
    const auto start = Clock::now();
    terminal.write(readRequest(8, 0));
    const Bytes got = terminal.read(262);
    const auto took = Clock::now() - start;
    ASSERT_EQ(got.size(), 262u);
    EXPECT_EQ(sim::byteSum(got), 0);
    // This is only a lower bound: 262 bytes at one byte period each. Machine load can only make it
    // longer.
    EXPECT_GE(took, std::chrono::microseconds(262 * sim::kBytePeriod19200));
}

TEST(PtyServer, HangUpEndsTheLine) {
    sim::Bus bus(quietBus());
    sim::PtyServer server(bus);
    ASSERT_TRUE(server.start());
    Terminal terminal(server.path());
    terminal.write(readRequest(8, 0));
    EXPECT_EQ(terminal.read(262).size(), 262u);
    server.hangUp();
    bool ended = false;
    // The return value is ignored. Only the end-of-line signal matters.
    terminal.read(1, &ended);
    EXPECT_TRUE(ended);
}

// A program that keeps re-opening a pulled line's path must find nothing
// there, not the next pseudo-terminal made on the machine under that number.
TEST(PtyServer, AHungUpLinesPathIsNotHandedToTheNextPseudoTerminal) {
    sim::Bus bus(quietBus());
    sim::PtyServer server(bus);
    ASSERT_TRUE(server.start());
    const std::string path = server.path();
    server.hangUp();
    // Waits up to five seconds for the path to disappear after the hang-up.
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while (::access(path.c_str(), F_OK) == 0 && Clock::now() < limit) ::usleep(1000);
    ASSERT_NE(::access(path.c_str(), F_OK), 0) << path << " is still there";

    // A fresh pseudo-terminal is opened only to read the name it gets, and is closed straight
    // away.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    char name[128] = {};
    EXPECT_EQ(::ptsname_r(master, name, sizeof name), 0);
    ::close(master);
    EXPECT_NE(std::string(name), path);
}

}  // namespace
