/*
 * Checks three serial-port pieces against fixed inputs: the decoder that undoes a terminal's
 * parity and break marking, the mapping from a DCB to termios settings, and the table that gives
 * device paths COM numbers. The decoder is fed each input in pieces, so a mark cut across two
 * reads must still come out whole. The alias table is built twice over the same options file,
 * which shows that numbers, aliases and removals survive a restart. It also shows that a device
 * reached through a by-id link is stored under that link.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <map>

#include <filesystem>
#include <string>

#include "platform/ComPortAliases.h"
#include "platform/OptionsFile.h"
#include "platform/CommApi.h"
#include "platform/ParityMarkDecoder.h"
#include "platform/TermiosSettings.h"

using namespace platform;

// The cases follow the termios parity-marking convention: a doubled 0xFF is one literal 0xFF, 0xFF
// 0 0 is a break, and 0xFF 0 before a byte marks a parity error on that byte, which is kept. For
// example, "a\xFF" then "\xFF" "b" must give "a\xFF" "b": the decoder holds the lone trailing 0xFF
// until the next read decides what it was.
TEST(ParityMarkDecoder, UndoesTheTerminalsMarkingAcrossReadBoundaries) {
    struct Case {
        std::string in;  // split at '|' into separate reads
        std::string out;
        DWORD errors;
    };
    const Case cases[] = {
        {"ab", "ab", 0},
        {std::string("\xFF\xFF", 2), "\xFF", 0},
        {std::string("a\xFF|\xFF" "b", 5), "a\xFF" "b", 0},
        {std::string("\xFF\0\0", 3), "", CE_BREAK},
        {std::string("\xFF|\0|\0x", 6), "x", CE_BREAK},
        {std::string("\xFF\0A\x11\x13", 5), "A\x11\x13", CE_RXPARITY},
        {std::string("\0\xFF\xFF\xFF\xFF", 5), std::string("\0\xFF\xFF", 3), 0},
    };
    for (const auto& c : cases) {
        // A fresh decoder for every case, so a byte held back at the end of one case cannot change
        // the next.
        ParityMarkDecoder decoder;
        std::vector<unsigned char> out;
        DWORD errors = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = c.in.find('|', start);
            const std::string part = c.in.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            // The error bits of all the pieces are OR'd together. The last argument is the bit the
            // decoder reports for a marked parity error, and the sixth case expects exactly that
            // bit back.
            errors |= decoder.decode(reinterpret_cast<const unsigned char*>(part.data()), part.size(), out, CE_RXPARITY);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        EXPECT_EQ(std::string(out.begin(), out.end()), c.out);
        EXPECT_EQ(errors, c.errors);
    }
}

// Only the size, parity and stop bits of c_cflag are compared. 1.5 stop bits with 5 data bits must
// map to CSTOPB. Mark parity is PARENB|PARODD|CMSPAR and space parity is PARENB|CMSPAR, the Linux
// way of fixing the parity bit.
TEST(TermiosSettings, MapsEveryLineSettingAndRefusesWhatATerminalCannotTake) {
    struct Case {
        BYTE size, parity, stop;
        tcflag_t expect;  // CSIZE, parity and stop bits of c_cflag
    };
    const Case cases[] = {
        {8, NOPARITY, ONESTOPBIT, CS8},
        {8, ODDPARITY, ONESTOPBIT, CS8 | PARENB | PARODD},
        {7, EVENPARITY, TWOSTOPBITS, CS7 | PARENB | CSTOPB},
        {5, MARKPARITY, ONE5STOPBITS, CS5 | PARENB | PARODD | CMSPAR | CSTOPB},
        {6, SPACEPARITY, ONESTOPBIT, CS6 | PARENB | CMSPAR},
    };
    for (const auto& c : cases) {
        DCB dcb{};
        dcb.BaudRate = 19200;
        dcb.ByteSize = c.size;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stop;
        termios tio{};
        ASSERT_TRUE(DcbToTermios(dcb, tio));
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.expect);
        EXPECT_EQ(cfgetospeed(&tio), B19200);
    }
    auto dcbOf = [](DWORD baud, BYTE size, BYTE parity = NOPARITY, BYTE stop = ONESTOPBIT) {
        DCB dcb{};
        dcb.BaudRate = baud, dcb.ByteSize = size, dcb.Parity = parity, dcb.StopBits = stop;
        return dcb;
    };
    DCB flow = dcbOf(9600, 8);
    flow.fOutX = 1, flow.fInX = 1, flow.fOutxCtsFlow = 1;
    termios tio{};
    ASSERT_TRUE(DcbToTermios(flow, tio));
    EXPECT_TRUE(tio.c_iflag & IXON);
    EXPECT_TRUE(tio.c_iflag & IXOFF);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);

    // Every one of these is refused: a baud rate with no termios speed (12345), a zero rate, 9 or
    // 4 data bits, a parity code of 5, and stop bits of 3.
    for (DCB bad : {dcbOf(12345, 8), dcbOf(0, 8), dcbOf(9600, 9), dcbOf(9600, 4), dcbOf(9600, 8, 5),
                    dcbOf(9600, 8, NOPARITY, 3)})
        EXPECT_FALSE(DcbToTermios(bad, tio));
}

// The folder name carries the process id, so parallel test runs do not share aliases. The device
// node is an empty regular file that a by-id symlink points to, which is enough for the table to
// find the stable link.
TEST(ComPortAliases, NumbersFromOneLastAcrossRestartsAndPreferStableLinks) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("halvane-aliases-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "by-id");
    const fs::path device = dir / "ttyUSB3";
    std::ofstream(device) << "";
    fs::create_symlink(device, dir / "by-id" / "usb-Maker_Adapter_1234-if00-port0");
    // The conf folder does not exist beforehand, so the table's saves must create it for the
    // reload below to find anything.
    const std::string file = (dir / "conf" / "options.ini").string();
    {
        OptionsFile store(file);
        ComPortAliases table(store, (dir / "by-id").string());
        EXPECT_EQ(table.Assign("/dev/ttyS0"), 1u);
        EXPECT_EQ(table.Assign(device.string()), 2u);
        EXPECT_EQ(table.Assign("/dev/ttyS0"), 1u);  // a path keeps its number
        // The device was assigned by its plain path, but the table stores the by-id link that
        // points at it. NumberOf still finds it by the plain path.
        EXPECT_EQ(*table.PathOf(2), (dir / "by-id" / "usb-Maker_Adapter_1234-if00-port0").string());
        EXPECT_EQ(table.NumberOf(device.string()), 2u);
        EXPECT_TRUE(table.SetAlias(5, "/dev/pts/9"));
        EXPECT_FALSE(table.SetAlias(0, "/dev/pts/9"));
        EXPECT_TRUE(table.Remove(1));
        EXPECT_EQ(table.Assign("/dev/ttyACM0"), 1u);  // the lowest free number again
    }
    OptionsFile reloaded(file);
    ComPortAliases table(reloaded, (dir / "by-id").string());
    EXPECT_EQ(table.All(), (std::map<unsigned, std::string>{{1, "/dev/ttyACM0"},
                                                            {2, (dir / "by-id" / "usb-Maker_Adapter_1234-if00-port0").string()},
                                                            {5, "/dev/pts/9"}}));
    fs::remove_all(dir);

    // Only upper-case "COM" followed by digits alone parses. Number 0, lower case, no digits,
    // trailing letters and other prefixes all give 0.
    for (const auto& [name, n] : std::initializer_list<std::pair<const char*, unsigned>>{
             {"COM1", 1}, {"COM12", 12}, {"COM0", 0}, {"com3", 0}, {"COM", 0}, {"COMx", 0}, {"COM1a", 0}, {"LPT1", 0}})
        EXPECT_EQ(ComPortAliases::ParseComName(name), n) << name;
}
