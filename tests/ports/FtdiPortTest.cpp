// The FTDI device list on a fixture sysfs tree, the names it gives, and the
// FTDI port opening a device whose tty is a pseudo-terminal: raw bytes, the
// simulated controller to live data, and the failures an installer meets.
#include <grp.h>
#include <sys/wait.h>
#include <pty.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "common/PumpUntil.h"
#include "common/SysfsFixture.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/ComPortAliases.h"
#include "platform/DeviceAccess.h"
#include "platform/DiagnosticLog.h"
#include "platform/Dispatcher.h"
#include "link/SerialPort.h"
#include "ports/FTDSerialPort.h"
#include "protocol/TIxenConnection.h"
#include "sim/Bus.h"
#include "session/PtySessionFixture.h"
#include "sim/PtyServer.h"

using namespace platform;

namespace {

// The upper 16 bits are the USB vendor id and the lower 16 the product id. CreatePortName below
// turns this one into "VID_0403&PID_6001".
constexpr DWORD kFt232rId = 0x04036001;
constexpr DWORD kFt2232hId = 0x04036010;

// An FT232R on bus 1 port 2, an FT2232H (two interfaces) behind a hub at
// bus 1 port 4.3, and a Prolific adapter that the FTDI list leaves out.
struct FtdiFixture : ::testing::Test {
    // The fixture sysfs tree, the settings store for COM numbers and the log lines are per test.
    // The destructor unhooks each global the constructor set, so one test's tree cannot reach the
    // next.
    test_common::SysfsFixture fixture;
    MemorySettingsStore store;
    InstalledDispatcher dispatcher;
    std::vector<std::string> logged;

    FtdiFixture() {
        // COM numbers are kept in this in-memory store and stable links are looked for in the
        // fixture's by-id folder.
        SetComPortStore(&store, fixture.ById());
        SetFtdiRoot(fixture.RootText());
        SetDiagnosticLogSink([this](const std::string& line) { logged.push_back(line); });
        // With all defaults this is the FT232R at bus 1 port 2 with serial A1B2C3, whose tty is
        // ttyUSB0.
        fixture.AddUsb({}, {{.byId = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"}});
        fixture.AddUsb({.port = "1-4.3", .product = "6010", .bcdDevice = "0700", .productText = "Dual RS232-HS",
                        .serial = "FT7Q"},
                       {{.tty = "ttyUSB1", .minor = 1}, {.number = 1, .tty = "ttyUSB2", .minor = 2}});
        // A Prolific vendor and driver: the FTDI list must not include this device, so three
        // entries remain.
        fixture.AddUsb({.port = "1-3", .vendor = "067b", .product = "2303", .serial = ""},
                       {{.driver = "pl2303", .tty = "ttyUSB3", .minor = 3}});
    }
    ~FtdiFixture() override {
        SetDiagnosticLogSink({});
        SetFtdiRoot("/");
        SetComPortStore(nullptr);
    }
    static std::vector<TFTDevInfo> List() {
        std::vector<TFTDevInfo> list;
        TFTDSerialPort::GetPortList(list);
        return list;
    }
    // Pumps the installed dispatcher until done() holds or the limit runs out, so port callbacks
    // run on this thread.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000) {
        return test_common::PumpUntil(dispatcher, done, std::chrono::milliseconds(limitMs));
    }
};

// LocId holds the location in hex digits: 0x12 is bus 1 port 2, and 0x1431 and 0x1432 are bus 1
// port 4.3 with interface 1 or 2. Listing must not open any device: Flags stay 0 and every handle
// stays null.
TEST_F(FtdiFixture, TheDeviceListDescribesEveryFtdiInterfaceWithoutOpeningIt) {
    struct Expected {
        DWORD type, id, loc;
        std::string serial, description;
    };
    const std::vector<Expected> expected = {
        {FT_DEVICE_232R, kFt232rId, 0x12, "A1B2C3", "FT232R USB UART"},
        {FT_DEVICE_2232H, kFt2232hId, 0x1431, "FT7QA", "Dual RS232-HS A"},
        {FT_DEVICE_2232H, kFt2232hId, 0x1432, "FT7QB", "Dual RS232-HS B"},
    };
    const auto list = List();
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].serial);
        EXPECT_EQ(list[i].Type, expected[i].type);
        EXPECT_EQ(list[i].ID, expected[i].id);
        EXPECT_EQ(list[i].LocId, expected[i].loc);
        EXPECT_STREQ(list[i].SerialNumber, expected[i].serial.c_str());
        EXPECT_STREQ(list[i].Description, expected[i].description.c_str());
        EXPECT_EQ(list[i].Flags, 0u);
        EXPECT_EQ(list[i].ftHandle, nullptr);
    }
}

TEST_F(FtdiFixture, ADeviceHeldByAnotherProgramIsNeitherDescribedNorOpenedToAskItsComNumber) {
    ASSERT_EQ(ComPortTable().Assign(fixture.Dev("ttyUSB0")), 1u);
    UnicodeString fileName;
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber("COM1", fileName, true, nullptr), "A1B2C3");
    EXPECT_EQ(fileName, "\\\\.\\USB#VID_0403&PID_6001#A1B2C3");

    // A lock file naming a process marks ttyUSB0 as held. The entry is then listed as opened, with
    // unknown type, empty serial and no handle. FT_Open refuses it, and the COM lookup gives ""
    // and leaves fileName untouched.
    fixture.write("run/lock/LCK..ttyUSB0", "  4711\n");  // a terminal program holds it
    const auto list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Flags, FT_FLAGS_OPENED);
    EXPECT_EQ(list[0].Type, FT_DEVICE_UNKNOWN);
    EXPECT_STREQ(list[0].SerialNumber, "");
    EXPECT_EQ(list[0].ftHandle, nullptr);
    FT_HANDLE h = nullptr;
    EXPECT_EQ(FT_Open(0, &h), FT_DEVICE_NOT_OPENED);
    fileName = "kept";
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber("COM1", fileName, true, nullptr), "");
    EXPECT_EQ(fileName, "kept");

    // A lock on the node itself tells the same.
    std::filesystem::remove(fixture.Root() / "run/lock/LCK..ttyUSB0");
    struct stat st{};
    ASSERT_EQ(::stat(fixture.Dev("ttyUSB1").c_str(), &st), 0);
    char line[128];
    // A /proc/locks line for an flock on ttyUSB1's node, matched by device major:minor and inode.
    // The lock-file case is removed first, so only entry 1 is marked opened.
    std::snprintf(line, sizeof line, "1: FLOCK  ADVISORY  WRITE 4711 %02x:%02x:%lu 0 EOF\n", major(st.st_dev),
                  minor(st.st_dev), static_cast<unsigned long>(st.st_ino));
    fixture.write("proc/locks", line);
    const auto locked = List();
    EXPECT_EQ(locked[0].Flags, 0u);
    EXPECT_EQ(locked[1].Flags, FT_FLAGS_OPENED);
}

TEST(FtdiNames, SerialNumbersFromFileNames) {
    struct Case {
        std::string name, serial;
    };
    // The "USB#VID_…&PID_…#" part is matched without regard to case and may follow other text. An
    // empty serial or a VID with a non-hex digit gives "", and so does a plain COM name.
    for (const Case& c : std::vector<Case>{{"\\\\.\\USB#VID_0403&PID_6015#A1B2C3", "A1B2C3"},
                                           {"usb#vid_0403&pid_6015#a1", "a1"},
                                           {"USB#VID_0403&PID_6015#", ""},
                                           {"USB#VID_04G3&PID_6015#A1", ""},
                                           {"x:USB#VID_abcd&PID_EF01#S", "S"},
                                           {"COM4", ""}})
        EXPECT_EQ(TFTDSerialPort::FileNameToSerialNumber(c.name), c.serial) << c.name;
    EXPECT_EQ(TFTDSerialPort::CreatePortName(kFt232rId, "A1B2C3"), "USB#VID_0403&PID_6001#A1B2C3");
    // The serial ends at an embedded NUL. An empty serial gives no file name at all, and an
    // invalid handle gives no port name.
    EXPECT_EQ(TFTDSerialPort::CreatePortName(kFt232rId, std::string("A1\0zz", 5)), "USB#VID_0403&PID_6001#A1");
    EXPECT_EQ(TFTDSerialPort::CreateFileName(kFt232rId, ""), "");
    EXPECT_EQ(TFTDSerialPort::CreatePortName(INVALID_HANDLE_VALUE), "");
}

// DeviceOpenFailureText advises joining the group with usermod only when the group may read and
// write the node and the group is not root's (gid 0). Otherwise the text says the permissions must
// change.
TEST(FtdiNames, ANodeTheUserMayNotOpenNamesItsGroupOnlyWhereJoiningItHelps) {
    group* dialout = ::getgrnam("dialout");
    // Without a dialout group the text is expected to name gid 20 by number.
    const gid_t dialoutGid = dialout ? dialout->gr_gid : 20;
    const std::string dialoutName = dialout ? "dialout" : "20";
    struct Case {
        gid_t gid;
        mode_t mode;
        bool adviseJoining;  // else: the permissions must change
    };
    const Case cases[] = {
        {dialoutGid, 0660, true},   // a tty as udev makes it
        {dialoutGid, 0600, false},  // the group may not open it: joining does not help
        {0, 0660, false},           // the superuser's group is no group to join
    };
    for (const Case& c : cases) {
        char path[] = "/tmp/halvane-node-XXXXXX";
        const int fd = ::mkstemp(path);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // Giving a file to a group the user is not in needs privilege, so such cases are skipped
        // rather than failed.
        if (::chown(path, ::geteuid(), c.gid) != 0 || ::chmod(path, c.mode) != 0) {
            ::unlink(path);
            GTEST_SKIP() << "cannot give the node group " << c.gid;
        }
        const std::string text = DeviceOpenFailureText(path, EACCES);
        ::unlink(path);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_EQ(text.find("usermod") != std::string::npos, c.adviseJoining) << text;
        if (c.adviseJoining) EXPECT_NE(text.find("group " + dialoutName), std::string::npos) << text;
        else EXPECT_NE(text.find("permissions have to be changed"), std::string::npos) << text;
        EXPECT_EQ(text.find("-aG root"), std::string::npos) << text;
    }
    // ENOENT says the device is gone, and error 0 gives no text.
    EXPECT_NE(DeviceOpenFailureText("/dev/ttyUSB9", ENOENT).find("gone"), std::string::npos);
    EXPECT_EQ(DeviceOpenFailureText("/dev/ttyUSB9", 0), "");
}

// What the model does with a failed open: it asks the port to open again.
struct ReOpenOnFailure {
    // The model's view of a port: only the first failed open asks for a reopen, and a later open
    // event does nothing. reopened starts true, so if no failing OnOpen ever runs, the check in
    // OpenAsAnotherUser still fails.
    TCommPort* port;
    int opening = 0;
    bool reopened = true;
    DWORD reopenError = 0;
    void OnOpening(TComponent*, const UnicodeString&, DWORD) { ++opening; }
    void OnOpen(TComponent*, const UnicodeString&, DWORD result) {
        if (result == 0 || opening > 1) return;
        reopened = port->ReOpen();
        reopenError = GetLastError();
    }
};

// In a child process that runs as a user outside the group of the tty:
// opens the port and returns a bit for each thing that went wrong: 1 opened,
// 2 not the code callers know, 4 the cause names no group, 8 opened again on
// its own, 16 nothing logged.
template <class Port>
int OpenAsAnotherUser(const std::function<bool(Port&)>& open, DWORD code, const std::string& group,
                      const std::vector<std::string>& logged) {
    // Groups, gid and uid are dropped in that order, since after setuid the process could no
    // longer change its groups. 100 cannot be made from the five failure bits, so it stands out
    // from them.
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 100;
    Port port{nullptr};
    ReOpenOnFailure model{&port};
    port.OnOpening = TCommOpenEvent(&model, &ReOpenOnFailure::OnOpening);
    port.OnOpen = TCommOpenEvent(&model, &ReOpenOnFailure::OnOpen);
    int failed = 0;
    if (open(port)) failed |= 1;
    if (GetLastError() != code) failed |= 2;
    const std::string& cause = port.OpenFailureCause();
    if (cause.find("group " + group) == std::string::npos || cause.find("usermod") == std::string::npos) failed |= 4;
    // The reopen asked for by the model must itself fail with access denied, and only one open may
    // have been reported.
    if (model.reopened || model.reopenError != ERROR_ACCESS_DENIED || model.opening != 1) failed |= 8;
    if (logged.size() != 1 || logged.back().find(group) == std::string::npos) failed |= 16;
    return failed;
}

// Forked children turn into an unprivileged user and open a tty owned by root and the group, with
// mode 0660. Both port kinds must fail with the code their callers know, name the group with
// usermod advice, log once and not open again by themselves.
TEST_F(FtdiFixture, ATtyTheUserMayNotOpenNamesItsGroupAndIsNotOpenedAgainOnItsOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to become another user";
    group* dialout = ::getgrnam("dialout");
    const gid_t gid = dialout ? dialout->gr_gid : 20;
    const std::string groupName = dialout ? "dialout" : "20";
    // The adapter's tty is a pseudo-terminal that only root and the group may open.
    int master = -1, slave = -1;
    char tty[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, tty, nullptr, nullptr), 0);
    ::close(slave);
    ASSERT_EQ(::chown(tty, 0, gid), 0);
    ASSERT_EQ(::chmod(tty, 0660), 0);
    // The unprivileged child must be able to traverse the fixture root to reach the node.
    ASSERT_EQ(::chmod(fixture.RootText().c_str(), 0755), 0);
    fixture.PointNode("ttyUSB0", tty);
    ComPortTable().SetAlias(5, fixture.Dev("ttyUSB0"));

    // Through the FTDI port (every failed open is code 6) and through the COM port (code 5).
    const std::function<int()> cases[] = {
        [&] {
            return OpenAsAnotherUser<TFTDSerialPort>([](TFTDSerialPort& p) { return p.OpenBySerial("A1B2C3"); },
                                                     ERROR_INVALID_HANDLE, groupName, logged);
        },
        [&] {
            return OpenAsAnotherUser<TSerialPort>([](TSerialPort& p) { return p.Open("\\\\.\\COM5"); },
                                                  ERROR_ACCESS_DENIED, groupName, logged);
        },
    };
    for (const auto& run : cases) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // gtest assertions inside the child would not reach the parent, so the child reports
        // through its exit status: 0 when no failure bit was set.
        if (child == 0) ::_exit(run());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::close(master);
}

// The FTDI adapter's tty is a pseudo-terminal whose far end the test plays.
struct FtdiPty : FtdiFixture {
    // The test holds the master end. The port opens the slave through the fixture node named
    // ttyUSB0.
    int master = -1;
    TFTDSerialPort port{nullptr, 19200, sParityNone, 8, sStopBits1};

    void SetUp() override {
        char name[128] = {};
        int slave = -1;
        // The slave descriptor is closed at once, since the port opens the slave again by name.
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        // Raw mode on the master so bytes the test writes and reads pass through unchanged.
        termios raw{};
        ::tcgetattr(master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
        fixture.PointNode("ttyUSB0", name);
    }
    void TearDown() override {
        port.Close();
        if (master >= 0) ::close(master);
    }
};

TEST_F(FtdiPty, OpensBySerialNumberAndCarriesBytesThroughTheTty) {
    ASSERT_TRUE(port.OpenBySerial("A1B2C3")) << port.OpenFailureCause();
    EXPECT_TRUE(port.IsValid());
    EXPECT_EQ(port.GetCurrentFileName(), "\\\\.\\USB#VID_0403&PID_6001#A1B2C3");
    EXPECT_EQ(TFTDSerialPort::CreatePortName(port.GetCommHandle()), "USB#VID_0403&PID_6001#A1B2C3");
    const auto list = List();
    // While this process holds the port, the list marks the device opened and carries the very
    // handle the port uses. A device held by another program is marked opened but has a null
    // handle.
    EXPECT_EQ(list[0].Flags, FT_FLAGS_OPENED);  // open here: listed with its handle
    EXPECT_EQ(list[0].ftHandle, port.GetCommHandle());
    UnicodeString fileName;
    ASSERT_EQ(ComPortTable().Assign(fixture.Dev("ttyUSB0")), 1u);
    EXPECT_EQ(TFTDSerialPort::CommPortNameToSerialNumber("COM1", fileName, false, nullptr), "A1B2C3");
    EXPECT_EQ(fileName, "USB#VID_0403&PID_6001#A1B2C3");

    const char out[] = "ping";
    EXPECT_EQ(port.Write(out, 4), 4u);
    char got[8] = {};
    // Each pass both pumps the dispatcher and tries the master, so the port's write gets to run
    // before the read is checked.
    ASSERT_TRUE(PumpUntil([&] { return ::read(master, got, sizeof got) > 0; }, 5000));
    EXPECT_STREQ(got, "ping");
    ASSERT_EQ(::write(master, "pong", 4), 4);
    std::vector<unsigned char> in;
    ASSERT_TRUE(PumpUntil([&] {
        port.ReadExisting(in, true);
        return in.size() >= 4;
    }, 5000));
    EXPECT_EQ(std::string(in.begin(), in.end()), "pong");
    port.Close();
    EXPECT_FALSE(port.IsValid());
    EXPECT_EQ(port.GetCommHandle(), INVALID_HANDLE_VALUE);
    // After Close the list shows the device free again.
    EXPECT_EQ(List()[0].Flags, 0u);
}

TEST_F(FtdiPty, OpensByDescriptionAndByLocation) {
    ASSERT_TRUE(port.OpenByDesc("FT232R USB UART")) << port.OpenFailureCause();
    EXPECT_EQ(port.GetCurrentFileName(), "\\\\.\\USB#VID_0403&PID_6001#A1B2C3");
    port.Close();
    ASSERT_TRUE(port.OpenByLocID(0x12)) << port.OpenFailureCause();
    EXPECT_TRUE(port.IsValid());
    port.Close();
    // Open with no argument reuses what the last successful open was given, here the location id.
    ASSERT_TRUE(port.Open()) << port.OpenFailureCause();  // the stored open information again
    EXPECT_TRUE(port.ReOpen());
    EXPECT_TRUE(port.IsValid());
}

TEST_F(FtdiPty, FailedOpensKeepTheirCodeAndTellTheRealCause) {
    // Opens run synchronously, so each call has failed or succeeded by the time it returns and
    // GetLastError is read right after.
    port.SynchronousOpen = true;
    // Location 0 matches no device, so the port fails at once with path-not-found, without
    // waiting.
    EXPECT_FALSE(port.OpenByLocID(0));  // nothing names a device: no attempt
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.Open("COM9"));  // no FTDI device serves COM9: taken as a serial number
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A serial number that no device has is retried until the open timeout, so the failure comes
    // no sooner than OpenTimeOut.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(TFTDSerialPort::OpenTimeOut));
    EXPECT_NE(port.OpenFailureCause().find("no FTDI device with serial number COM9"), std::string::npos);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("COM9"), std::string::npos);

    // The tty held by another program: still code 6, the cause says so.
    const HANDLE other = CreateFile(fixture.Dev("ttyUSB0"), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(port.OpenBySerial("A1B2C3"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_NE(port.OpenFailureCause().find("in use"), std::string::npos) << port.OpenFailureCause();
    CloseHandle(other);
}

// The session's end-to-end fixture with the FTDI port: the simulated
// controller's pseudo-terminal is the tty of an FTDI adapter in the fixture tree.
struct FtdiSession : session_test::PtySessionFixture<TFTDSerialPort> {
    test_common::SysfsFixture tree;
    FtdiSession() {
        // This fixture builds its own tree and points the FTDI root and the COM store at it, with
        // the same default FT232R as in FtdiFixture.
        SetComPortStore(&store, tree.ById());
        SetFtdiRoot(tree.RootText());
        tree.AddUsb({}, {{.byId = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"}});
        // The session's line is the FTDI adapter's ttyUSB0 node, so the simulated controller is
        // reached through the FTDI path.
        line = tree.Dev("ttyUSB0");
        port.SetPortName("A1B2C3");  // the main window names the FTDI port by its serial number
        conn.SetPortName("A1B2C3");
    }
    ~FtdiSession() override { SetFtdiRoot("/"); }
};

TEST_F(FtdiSession, TheModelReachesLiveDataAndWritesASetting) {
    ASSERT_TRUE(ConnectToLive()) << port.OpenFailureCause();
    EXPECT_EQ(port.GetCurrentFileName(), "\\\\.\\USB#VID_0403&PID_6001#A1B2C3");
    // The live frame count is taken only after the first reads are done. More than three further
    // frames must then arrive to show data keeps flowing.
    ASSERT_TRUE(PumpUntil([&] { return FirstReadsDone(); }));
    const int frames = Count(ceLiveFrame);
    EXPECT_TRUE(PumpUntil([&] { return Count(ceLiveFrame) > frames + 3; }));
    // Setting 32 set to 150 through the model must show up at index 32 of area 8 in the simulated
    // master's memory.
    model.SetSettingValue(32, 150);
    EXPECT_TRUE(PumpUntil([&] { return Sim([](sim::Bus& b) { return b.master().memory().area(8)[32] == 150; }); }));
}

TEST_F(FtdiSession, AnAdapterPulledAndPluggedBackReconnects) {
    ASSERT_TRUE(ConnectToLive()) << port.OpenFailureCause();
    const int started = Count(ceConnectStarted);
    // Hanging up the simulated server stands for pulling the adapter. The link must close or
    // become invalid before it is plugged back in.
    server->hangUp();
    ASSERT_TRUE(PumpUntil([&] { return Count(ceLinkClosed) > 0 || !conn.IsValid(); }));
    ASSERT_TRUE(PlugIn());
    // Reconnecting is accepted only as a new connect start that reaches live data, within 30 s.
    EXPECT_TRUE(PumpUntil([&] { return Count(ceConnectStarted) > started && Live(); }, 30000));
}

}  // namespace
