// Settings, line-setting arithmetic and names, without a device.
#include <gtest/gtest.h>

#include "link/FakeComm.h"
#include "link/SerialPort.h"

namespace {

// Builds a line state with only speed, data bits, parity and stop bits set and every other field
// zero, which is enough for the static timing functions below.
TCommState Line(DWORD baud, unsigned char bits, TSerialParity parity, TSerialStopBits stop) {
    TCommState s{};
    s.BaudRate = baud;
    s.ByteSize = bits;
    s.Parity = static_cast<platform::BYTE>(parity);
    s.StopBits = static_cast<platform::BYTE>(stop);
    return s;
}

// Flattens the five time-out fields in declaration order so a whole set compares against one
// vector literal: read interval, read multiplier, read constant, write multiplier, write constant.
std::vector<DWORD> Values(const COMMTIMEOUTS& t) {
    return {t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
            t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
}

// Port whose CreateCommInterface hands out the test's FakeComm, so every device call the port
// makes can be read back through fake.
class RecordingPort : public TCommPort {
public:
    RecordingPort() : TCommPort(nullptr) {}
    boost::shared_ptr<VCommPportInterface> CreateCommInterface() const override { return fake; }
    boost::shared_ptr<FakeComm> fake{new FakeComm};
};

}  // namespace

TEST(CommPortSettings, ANewPortHasTheDefaultLineAndFlags) {
    TCommPort port(nullptr);
    EXPECT_EQ(port.GetBaudRate(), 9600u);
    EXPECT_EQ(port.GetDataBits(), 8);
    EXPECT_EQ(port.GetParity(), sParityNone);
    EXPECT_EQ(port.GetStopBits(), sStopBits1);
    EXPECT_EQ(port.GetCommEvents(), 8191u);
    EXPECT_TRUE(port.SynchronousIO && port.SynchronousOpen && port.SynchronousClose);
    EXPECT_FALSE(port.AutoReceive || port.GetThreadedEvent());
    EXPECT_EQ(Values(port.GetTimeOuts()), (std::vector<DWORD>{7, 2, 5, 2, 5}));
    const TCommState& s = port.GetCommState();
    EXPECT_EQ(s.DCBlength, 28u);
    EXPECT_TRUE(s.fBinary && s.fParity && s.fTXContinueOnXoff);
    EXPECT_FALSE(s.fOutX || s.fInX || s.fOutxCtsFlow || s.fOutxDsrFlow || s.fNull || s.fErrorChar);
    EXPECT_EQ(s.XoffLim, 1);
    EXPECT_EQ(s.EofChar, static_cast<char>(0xFF));
    EXPECT_EQ(s.EvtChar, 0x14);
    EXPECT_EQ(port.GetPortStatus(), 0);
    EXPECT_EQ(port.GetCommHandle(), platform::INVALID_HANDLE_VALUE);
}

TEST(CommPortSettings, ChangingTheLineWhileClosedRecomputesTimeOutsAndTouchesNoDevice) {
    RecordingPort port;
    port.SetBaudRate(19200);
    port.SetParity(sParityOdd);
    EXPECT_EQ(Values(port.GetTimeOuts()), (std::vector<DWORD>{6, 1, 5, 1, 5}));
    // The port has no handle yet, so each SetCommState or SetCommTimeouts it issued reached the
    // fake with an invalid handle, which the fake logs with this marker.
    for (const auto& call : port.fake->Calls()) EXPECT_NE(call.find("(no device)"), std::string::npos) << call;
    const auto calls = port.fake->Calls().size();
    port.SetBaudRate(19200);  // equal: nothing
    port.SetParity(sParityOdd);
    port.SetBaudRate(0);  // no line speed: refused
    // Setting equal values again or a zero speed added no call to the fake.
    EXPECT_EQ(port.fake->Calls().size(), calls);
    EXPECT_EQ(port.GetBaudRate(), 19200u);
    EXPECT_FALSE(port.Open("COM1", 0));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);

    // Time-outs set by hand hold until the next change of a line setting.
    const COMMTIMEOUTS mine{1, 2, 3, 4, 5};
    port.SetTimeOuts(mine);
    EXPECT_EQ(Values(port.GetTimeOuts()), (std::vector<DWORD>{1, 2, 3, 4, 5}));
    EXPECT_EQ(port.GetCommTimeOuts()->ReadTotalConstant(), 3u);
    port.GetCommTimeOuts()->SetValue(TCommTimeOuts::WriteTotalConstantIndex, 9);  // the published object reaches TimeOuts
    EXPECT_EQ(port.GetTimeOuts().WriteTotalTimeoutConstant, 9u);
    // Changing the data bits recomputes all five values from the line, dropping both the hand-set
    // values and the 9 written through the published object.
    port.SetDataBits(7);
    EXPECT_EQ(Values(port.GetTimeOuts()), (std::vector<DWORD>{6, 1, 5, 1, 5}));
}

TEST(CommPortSettings, FlowControlSetsHandshakeBitsAndRefusesUnknownKinds) {
    TCommPort port(nullptr);
    // Only kinds 1 to 3 are accepted; 0 and 4 return false.
    EXPECT_FALSE(port.SetFlowControl(0));
    EXPECT_FALSE(port.SetFlowControl(4));
    TCommState s = port.GetCommState();
    // The static overload edits a copy of the state and touches no port; kind 2 turns on the
    // DTR/RTS handshake and CTS/DSR output flow, with XON/XOFF off.
    TCommPort::SetFlowControl(s, 2);
    EXPECT_EQ(s.fDtrControl, platform::DTR_CONTROL_HANDSHAKE);
    EXPECT_EQ(s.fRtsControl, platform::RTS_CONTROL_HANDSHAKE);
    EXPECT_TRUE(s.fOutxCtsFlow && s.fOutxDsrFlow);
    EXPECT_FALSE(s.fOutX || s.fInX);
    // Kind 3 switches to XON/XOFF in both directions and clears every hardware handshake bit that
    // kind 2 set.
    TCommPort::SetFlowControl(s, 3);
    EXPECT_TRUE(s.fOutX && s.fInX);
    EXPECT_FALSE(s.fOutxCtsFlow || s.fOutxDsrFlow || s.fDtrControl || s.fRtsControl);
    // Kind 1 clears both software and hardware flow control.
    TCommPort::SetFlowControl(s, 1);
    EXPECT_FALSE(s.fOutX || s.fInX || s.fOutxCtsFlow || s.fOutxDsrFlow || s.fDtrControl || s.fRtsControl);
}

TEST(CommPortTiming, CharacterTimesCapacitiesAndTimeOutsAreExact) {
    const TCommState link = Line(19200, 8, sParityOdd, sStopBits1), plain = Line(9600, 8, sParityNone, sStopBits1);
    // The expected half-bit counts match one start bit, the data bits, one parity bit unless
    // parity is none, and the stop bits: 1+8+1+1 = 11 bits gives 22, 1+8+1 = 10 gives 20, and 1.5
    // stop bits give the odd 21.
    EXPECT_EQ(TCommPort::SymbolBitHalves(link), 22);
    EXPECT_EQ(TCommPort::SymbolBitHalves(plain), 20);
    EXPECT_EQ(TCommPort::SymbolBitHalves(Line(9600, 7, sParityEven, sStopBits2)), 22);
    EXPECT_EQ(TCommPort::SymbolBitHalves(Line(9600, 8, sParityNone, sStopBits1_5)), 21);
    // Ten 11-bit characters at 19200 take 110/19200 s, about 5.73 ms, which the millisecond result
    // rounds up to 6; the 64-bit overload gives 57292 in 100-ns units, 57291.7 rounded up.
    EXPECT_EQ(TCommPort::CalculateTime(10, link), 6u);
    DWORDLONG t = 0;
    TCommPort::CalculateTime(t, 10, link);
    EXPECT_EQ(t, 57292u);
    EXPECT_EQ(TCommPort::CalculateTime(0, link), 0u);
    // The largest count at 300 baud would overflow 32 bits, so the expected result is the DWORD
    // maximum.
    EXPECT_EQ(TCommPort::CalculateTime(0xFFFFFFFFu, Line(300, 8, sParityNone, sStopBits1)), 0xFFFFFFFFu);
    // 100 ms at 19200 carries 1920 bits, 174.5 characters of 11 bits, truncated to 174; at 9600
    // with 10-bit characters, 960 bits give exactly 96. The 64-bit overload takes 100-ns units, so
    // 1,000,000 is the same 100 ms.
    EXPECT_EQ(TCommPort::BytesInTime(DWORD{100}, link), 174u);
    EXPECT_EQ(TCommPort::BytesInTime(DWORD{100}, plain), 96u);
    EXPECT_EQ(TCommPort::BytesInTime(DWORDLONG{1'000'000}, link), 174u);
    COMMTIMEOUTS out{};
    TCommPort::CalculateTimeOuts(out, link);
    EXPECT_EQ(Values(out), (std::vector<DWORD>{6, 1, 5, 1, 5}));
    TCommPort::CalculateTimeOuts(out, plain);
    EXPECT_EQ(Values(out), (std::vector<DWORD>{7, 2, 5, 2, 5}));
    TCommPort::CalculateTimeOuts(out, Line(0, 8, sParityNone, sStopBits1));  // defined, not a division by zero
    EXPECT_GT(out.ReadIntervalTimeout, 5u);
}

TEST(CommPortTiming, TheSpeedTimerDelayIsSixFifthsOfTheTransferLess65msWithin40To500) {
    TCommPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    struct Case {
        DWORD bytes;
        std::int64_t due;
    };
    // For 512 bytes: 512 × 11 bits / 19200 = 293.3 ms, × 6/5 = 352 ms, less 65 = 287 ms, returned
    // negative in 100-ns units as -2,870,000. One byte falls below 40 ms and is raised to 40,
    // while 2000 bytes (1310 ms) are capped at 500.
    for (const Case c : {Case{512, -2'870'000}, Case{1, -400'000}, Case{2000, -5'000'000}}) {
        std::int64_t due = 0;
        // With the last flag true, the return is the configured 19200.
        EXPECT_EQ(port.CalculateRxSpeed(c.bytes, 0, true, due), 19200u);
        EXPECT_EQ(due, c.due) << c.bytes;
    }
    // Bytes that came faster than the line carries them measure above the baud rate.
    std::int64_t due = 0;
    // 100 characters take 572,916 units of 100 ns on this line, so 286,458 units is half that time
    // and doubles the measured speed.
    EXPECT_EQ(port.CalculateRxSpeed(100, 286458, false, due), 38400u);  // half the line time of 100 characters
    // A zero in either argument yields the configured baud rate.
    EXPECT_EQ(port.CalcSpeed(0, 5), 19200u);
    EXPECT_EQ(port.CalcSpeed(5, 0), 19200u);
}

TEST(CommPortNames, ComPortIdsAndSerialPortNameMapping) {
    // As these cases show, the id comes from the digits after an upper-case "COM", with a prefix
    // before it allowed; lower case, no digits or a letter instead of digits give -1.
    for (const auto& [name, id] : std::initializer_list<std::pair<const char*, int>>{
             {"COM12", 12}, {"\\\\.\\COM12", 12}, {"COM0", 0}, {"com3", -1}, {"COM", -1}, {"LPT1", -1}, {"COMx", -1},
             {"x:COM7", 7}})
        EXPECT_EQ(TCommPort::GetCommPortID(name), id) << name;

    TSerialPort port(nullptr);
    EXPECT_TRUE(port.GetPortName().empty() && port.GetFileName().empty());
    // A bare name gets the device-namespace prefix for the file name, and a prefixed one is
    // stripped back for the port name.
    port.SetSerPortName("COM7");
    EXPECT_EQ(port.GetFileName(), "\\\\.\\COM7");
    port.SetSerPortName("\\\\.\\COM7");
    EXPECT_EQ(port.GetPortName(), "COM7");
    EXPECT_EQ(port.GetFileName(), "\\\\.\\COM7");
    port.SetFileName("\\\\.\\COM9");
    EXPECT_EQ(port.GetPortName(), "COM9");
    port.SetFileName("COM2");  // stored as given
    EXPECT_EQ(port.GetFileName(), "COM2");
    EXPECT_EQ(port.GetPortName(), "COM2");
    // An empty port name clears the file name too.
    port.SetSerPortName("");
    EXPECT_TRUE(port.GetFileName().empty());
    EXPECT_EQ(port.ResolvePortName("COM10"), "\\\\.\\COM10");
    EXPECT_EQ(port.ResolvePortName("\\\\.\\COM10"), "\\\\.\\COM10");

    // Loading a stored form sets both names as stored.
    port.BeginLoading();
    port.SetFileName("\\\\.\\COM4");
    port.SetSerPortName("COM5");
    // Between BeginLoading and Loaded neither setter derives the other name, so the two can
    // disagree, COM4 against COM5.
    port.Loaded();
    EXPECT_EQ(port.GetFileName(), "\\\\.\\COM4");
    EXPECT_EQ(port.GetPortName(), "COM5");
}

TEST(CommTimeOuts, TheChangeNotificationFiresOnRealChangesOnly) {
    struct Counter {
        int changes = 0;
        void Changed(TCommTimeOuts*) { ++changes; }
    } counter;
    TCommTimeOuts t;
    t.OnChange = Closure<void(TCommTimeOuts*)>(&counter, &Counter::Changed);
    // Setting the value the field already holds does not notify; the zero matches a new object's
    // read interval.
    t.SetValue(TCommTimeOuts::ReadIntervalIndex, 0);
    EXPECT_EQ(counter.changes, 0);
    t.SetValue(TCommTimeOuts::ReadIntervalIndex, 6);
    // SetValues, which changes all five fields, notifies once, making two notifications in total.
    t.SetValues(COMMTIMEOUTS{1, 2, 3, 4, 5});
    EXPECT_EQ(counter.changes, 2);
    // The copy and AssignTo both carry the values over.
    TCommTimeOuts copy(t);
    EXPECT_EQ(copy.WriteTotalConstant(), 5u);
    TCommTimeOuts other;
    t.AssignTo(other);
    EXPECT_EQ(other.ReadTotalMultiplier(), 2u);
}
