// Acceptance of format-1 frames and the replies they await, as one table over
// (device type, flags, context, message, packet length, data, bytes present,
// mode). It holds every request this program sends, the replies it receives,
// the refusals and the extensions for the program's own requests.
#include "Frames.h"
#include "protocol/IxenPacketHeader1.h"

#include <gtest/gtest.h>

namespace {

using testing_frames::Bytes;
using testing_frames::Id1;
using testing_frames::kNoId;

// One case for IsPacketExpected: the header fields, the data behind the header, how many bytes are
// present, the mode, and the expected verdict, slots and length.
struct Format1Row {
    std::string what;
    // Passed to Initialize as device type, first flag, second flag, context and message byte; all
    // default to 0.
    int T = 0, F1 = 0, F2 = 0, C = 0, M = 0;
    // Whole packet length including the 6-byte header; Initialize gets P - 6 and the frame holds
    // at least P bytes, so the default 6 is a header with no data.
    unsigned P = 6;
    Bytes data{};       // plain data from offset 6 (may run past P: bytes behind the packet)
    // Lets a row hand in fewer bytes than the frame holds: the row with only the settings-write
    // header present builds 11 bytes but passes 9.
    unsigned A = 0;     // bytes present; 0 = all of the buffer
    // Handed in as TProgMode1; some rows set 0 or 1 where the verdict depends on it, e.g. the
    // bootloader identification is accepted with mode 1 and refused with 0.
    int mode = 255;
    // Expected result, both for the call with outputs and for the call with both outputs null.
    bool accepted = false;
    // Expected contents of Slot[0] and Slot[1] after the call; most rows expect kNoId to remain in
    // slot 1.
    std::uint16_t slot0 = kNoId, slot1 = kNoId;
    // Seeded into the slots before the call. The two slave work-state rows show the result depends
    // on them: with Id1(2, 1, 0, 1) and R(0, 0, 2) handed in, slot 0 is expected to end as R(0, 0,
    // 2); handed in swapped, both slots are expected to end as kNoId.
    std::uint16_t aside0 = kNoId, aside1 = kNoId;  // the record handed in
    // When 0 the expected length is P, or 0 if fewer than 6 bytes are present; rows with bytes
    // behind the packet set it, e.g. the silence request with its mark has P 6 and 4 data bytes, a
    // 10-byte frame, and expects 10.
    unsigned reportedLength = 0;                    // 0 = P
};

// A nonzero F1 gives device type 2 with the flag set, otherwise type 1 with it clear, so R(1, 0,
// 2) equals Id1(2, 1, 0, 2).
std::uint16_t R(int F1, int C, int M) { return Id1(TDevType1(F1 ? 2 : 1), TBool8(F1), TDevContext1(C), std::uint8_t(M)); }
// Same type, context and message as the module live values row; several reply rows, accepted and
// refused, expect it in slot 0.
const std::uint16_t kObd = Id1(4, 0, 6, 129);
// Low byte first: Word(495) gives {0xEF, 0x01}.
Bytes Word(unsigned v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
// Offset word then length word, as rows put it right behind the header: Address(20, 1) gives {20,
// 0, 1, 0}.
Bytes Address(unsigned offset, unsigned length) { return testing_frames::Concat({Word(offset), Word(length)}); }

// Hand-written rows first, then generated page reads, commands and OBD map pages appended, all run
// by the single test below.
std::vector<Format1Row> Table() {
    std::vector<Format1Row> t = {
        // --- requests of the program (mode 255) ---
        {.what = "identify master", .C = 0, .M = 0, .P = 7, .data = {42}, .accepted = true, .slot0 = R(0, 0, 0)},
        {.what = "identify slave", .F1 = 1, .C = 0, .M = 0, .P = 7, .data = {42}, .accepted = true, .slot0 = R(1, 0, 0)},
        {.what = "identify, no session byte", .C = 0, .M = 0, .P = 6},
        {.what = "error block", .C = 0, .M = 2, .accepted = true, .slot0 = R(0, 0, 2)},
        {.what = "error block of the slave", .F1 = 1, .C = 0, .M = 2, .accepted = true, .slot0 = R(1, 0, 2)},
        {.what = "silence request without its mark", .C = 1, .M = 0xF0},
        {.what = "silence request with its mark", .C = 1, .M = 0xF0, .data = {'I', 'X', 'E', 'N'}, .accepted = true, .reportedLength = 10},
        {.what = "silence request, 2 mark bytes present", .C = 1, .M = 0xF0, .data = {'I', 'X', 'E', 'N'}, .A = 8, .accepted = true, .reportedLength = 10},
        {.what = "silence request, wrong mark", .C = 1, .M = 0xF0, .data = {'I', 'Y'}, .A = 8},
        {.what = "talk request", .C = 1, .M = 0xF1, .accepted = true},
        {.what = "lock code", .C = 1, .M = 0xF3, .P = 9, .data = {1, 2, 3}, .accepted = true},
        {.what = "settings write, one byte", .C = 2, .M = 0x8F, .P = 11, .data = testing_frames::Concat({Address(20, 1), {7}}), .accepted = true, .slot0 = R(0, 2, 0x8F)},
        {.what = "lock settings write", .C = 2, .M = 0x8F, .P = 14, .data = testing_frames::Concat({Address(252, 4), {1, 2, 3, 0xAA}}), .accepted = true, .slot0 = R(0, 2, 0x8F)},
        {.what = "settings write past the area", .C = 2, .M = 0x8F, .P = 14, .data = Address(254, 4), .slot0 = R(0, 2, 0x8F)},
        {.what = "settings write, only the header present", .C = 2, .M = 0x8F, .P = 11, .data = Address(20, 1), .A = 9, .slot0 = R(0, 2, 0x8F)},
        {.what = "all settings", .C = 2, .M = 0x80, .P = 262, .accepted = true, .slot0 = R(0, 2, 0x80)},
        {.what = "settings of the slave", .F1 = 1, .C = 2, .M = 0x80, .P = 262, .accepted = true, .slot0 = R(1, 2, 0x80)},
        {.what = "vehicle block", .C = 2, .M = 0x70, .P = 262, .accepted = true, .slot0 = R(0, 2, 0x70)},
        {.what = "history slot", .C = 2, .M = 0x5F, .P = 42, .data = Address(480, 32), .accepted = true, .slot0 = R(0, 2, 0x5F)},
        {.what = "history slot past the area", .C = 2, .M = 0x5F, .P = 42, .data = Address(496, 32), .slot0 = R(0, 2, 0x5F)},
        {.what = "history slot not aligned", .C = 2, .M = 0x5F, .P = 42, .data = Address(16, 32), .slot0 = R(0, 2, 0x5F)},
        {.what = "history write of another size", .C = 2, .M = 0x5F, .P = 43, .data = Address(0, 33)},
        {.what = "petrol map", .C = 2, .M = 0xC0, .P = 506, .accepted = true, .slot0 = R(0, 2, 0xC0)},
        {.what = "gas map", .C = 2, .M = 0xD0, .P = 506, .accepted = true, .slot0 = R(0, 2, 0xD0)},
        {.what = "petrol map page 3 of 256 bytes (extension)", .C = 2, .M = 0xC3, .P = 262, .accepted = true, .slot0 = R(0, 2, 0xC3)},
        {.what = "gas map page 0 of 256 bytes (extension)", .C = 2, .M = 0xD0, .P = 262, .accepted = true, .slot0 = R(0, 2, 0xD0)},
        {.what = "petrol map page 4 of 256 bytes", .C = 2, .M = 0xC4, .P = 262},
        {.what = "petrol map page 3 of 500 bytes", .C = 2, .M = 0xC3, .P = 506},
        {.what = "correction map 1", .C = 2, .M = 0xA0, .P = 506, .accepted = true, .slot0 = R(0, 2, 0xA0)},
        {.what = "correction map 1 window", .C = 2, .M = 0xAF, .P = 74, .data = Address(32, 64), .accepted = true, .slot0 = R(0, 2, 0xAF)},
        {.what = "correction map 2 window past 500", .C = 2, .M = 0x4F, .P = 74, .data = Address(450, 64), .slot0 = R(0, 2, 0x4F)},
        {.what = "correction map 2", .C = 2, .M = 0x40, .P = 506, .accepted = true, .slot0 = R(0, 2, 0x40)},
        {.what = "area 4 page 1 write", .C = 2, .M = 0x41, .P = 262, .slot0 = R(0, 2, 0x41)},
        {.what = "multiplier table", .C = 2, .M = 0xB0, .P = 262, .accepted = true, .slot0 = R(0, 2, 0xB0)},
        {.what = "curve page 2", .C = 2, .M = 0x92, .P = 262, .accepted = true, .slot0 = R(0, 2, 0x92)},
        {.what = "controller firmware block, 8-bit page", .C = 2, .M = 0xFF, .P = 263, .data = {239}, .accepted = true, .slot0 = R(0, 2, 0xFF)},
        {.what = "controller firmware block, page 240", .C = 2, .M = 0xFF, .P = 263, .data = {240}},
        {.what = "controller firmware block, 16-bit page", .C = 2, .M = 0xFF, .P = 264, .data = Word(495), .accepted = true, .slot0 = R(0, 2, 0xFF)},
        {.what = "write of area 6", .C = 2, .M = 0x6F, .P = 14, .data = Address(0, 4)},
        {.what = "live frame request", .C = 3, .M = 10, .accepted = true, .slot0 = R(0, 3, 10)},
        {.what = "live frame request with gas level", .C = 3, .M = 0x4A, .accepted = true, .slot0 = R(0, 3, 0x4A)},
        {.what = "live frame request of the slave", .F1 = 1, .C = 3, .M = 10, .accepted = true, .slot0 = R(1, 3, 10)},
        {.what = "reset", .C = 4, .M = 5, .P = 7, .data = {9}, .accepted = true},
        {.what = "restart after upload", .C = 4, .M = 12, .P = 7, .data = {9}, .accepted = true},
        {.what = "restart after upload, normal mode", .C = 4, .M = 12, .P = 7, .data = {9}, .mode = 0, .accepted = true, .slot0 = R(0, 4, 12)},
        {.what = "command without argument", .C = 4, .M = 9, .P = 6},
        {.what = "OBD supported PIDs", .C = 5, .M = 135, .accepted = true, .slot0 = R(0, 5, 135)},
        {.what = "OBD PID selection", .C = 5, .M = 133, .accepted = true, .slot0 = R(0, 5, 133)},
        {.what = "OBD select PIDs", .C = 5, .M = 134, .P = 10, .data = {3, 0x0C, 0x0D, 0x05}, .accepted = true, .slot0 = R(0, 5, 134)},
        {.what = "OBD select 11 PIDs", .C = 5, .M = 134, .P = 18, .data = {11}, .slot0 = R(0, 5, 134)},
        {.what = "OBD select PIDs, wrong count", .C = 5, .M = 134, .P = 10, .data = {4}, .slot0 = R(0, 5, 134)},
        {.what = "OBD stored codes", .C = 5, .M = 3, .accepted = true},
        {.what = "OBD pending codes", .C = 5, .M = 7, .accepted = true},
        {.what = "OBD clear codes", .C = 5, .M = 4, .accepted = true},
        {.what = "OBD request in boot mode", .C = 5, .M = 135, .mode = 1},
        {.what = "module settings", .C = 6, .M = 139, .accepted = true, .slot0 = Id1(4, 0, 6, 139)},
        {.what = "module supported PIDs", .C = 6, .M = 135, .accepted = true, .slot0 = Id1(4, 0, 6, 135)},
        {.what = "module PID selection", .C = 6, .M = 133, .accepted = true, .slot0 = Id1(4, 0, 6, 133)},
        {.what = "module select PIDs", .C = 6, .M = 134, .P = 9, .data = {2, 1, 2}, .accepted = true, .slot0 = Id1(4, 0, 6, 134)},
        {.what = "module stored codes", .C = 6, .M = 3, .accepted = true},
        {.what = "module clear codes", .C = 6, .M = 4, .accepted = true, .slot0 = Id1(4, 0, 6, 4)},
        {.what = "module settings write", .C = 6, .M = 140, .P = 50, .data = Address(192, 40), .accepted = true, .slot0 = Id1(4, 0, 6, 140)},
        {.what = "module settings write past 255", .C = 6, .M = 140, .P = 50, .data = Address(230, 40), .slot0 = Id1(4, 0, 6, 140)},
        {.what = "module loader on", .C = 6, .M = 240, .P = 7, .data = {0}, .accepted = true},
        {.what = "module information", .C = 6, .M = 241, .P = 7, .data = {77}, .accepted = true, .slot0 = Id1(4, 0, 6, 241)},
        {.what = "module loader off", .C = 6, .M = 243, .P = 7, .data = {0}, .accepted = true},
        {.what = "module firmware block (awaits its acknowledgement: extension)", .C = 6, .M = 242, .P = 263, .data = {0}, .accepted = true, .slot0 = Id1(4, 0, 6, 242)},
        {.what = "module request from the slave side", .F1 = 1, .C = 6, .M = 139},

        // --- replies ---
        {.what = "master identification", .T = 1, .C = 0, .M = 0, .P = 100, .accepted = true},
        {.what = "master identification, 99", .T = 1, .C = 0, .M = 0, .P = 99, .accepted = true},
        {.what = "bootloader identification", .T = 1, .C = 0, .M = 0, .P = 49, .mode = 1, .accepted = true},
        {.what = "bootloader identification in normal mode", .T = 1, .C = 0, .M = 0, .P = 49, .mode = 0},
        {.what = "short master identification", .T = 1, .C = 0, .M = 0, .P = 20, .slot0 = kObd},
        {.what = "slave identification", .T = 2, .F1 = 1, .C = 0, .M = 0, .P = 99, .accepted = true},
        {.what = "slave identification, boot size", .T = 2, .F1 = 1, .C = 0, .M = 0, .P = 49},
        {.what = "master work-state register", .T = 1, .C = 0, .M = 1, .P = 13, .accepted = true, .slot0 = Id1(2, 1, 0, 1)},
        {.what = "slave work-state register", .T = 2, .F1 = 1, .C = 0, .M = 1, .P = 13, .accepted = true, .slot0 = R(0, 0, 2), .aside0 = Id1(2, 1, 0, 1), .aside1 = R(0, 0, 2)},
        {.what = "slave work-state register, other record", .T = 2, .F1 = 1, .C = 0, .M = 1, .P = 13, .accepted = true, .aside0 = R(0, 0, 2), .aside1 = Id1(2, 1, 0, 1)},
        {.what = "error block reply", .T = 1, .C = 0, .M = 2, .P = 134, .accepted = true, .slot0 = kObd},
        {.what = "page reply", .T = 1, .C = 1, .M = 0x10, .P = 262, .accepted = true, .slot0 = kObd},
        {.what = "page reply of the slave", .T = 2, .F1 = 1, .C = 1, .M = 0x60, .P = 262, .accepted = true},
        {.what = "page reply, wrong side", .T = 2, .C = 1, .M = 0x60, .P = 262},
        {.what = "area 6 page 3 reply (extension)", .T = 1, .C = 1, .M = 0x63, .P = 262, .accepted = true, .slot0 = kObd},
        {.what = "multiplier table, 512 bytes (extension)", .T = 1, .C = 1, .M = 0xB0, .P = 518, .accepted = true},
        {.what = "multiplier table, 256 bytes", .T = 1, .C = 1, .M = 0xB0, .P = 262, .accepted = true, .slot0 = kObd},
        {.what = "history reply", .T = 1, .C = 1, .M = 0x50, .P = 518, .accepted = true},
        {.what = "petrol map reply", .T = 1, .C = 1, .M = 0xC0, .P = 506, .accepted = true, .slot0 = kObd},
        {.what = "settings write acknowledged", .T = 1, .C = 2, .M = 0x8F, .P = 10, .data = Address(20, 1), .accepted = true, .slot0 = kObd},
        {.what = "settings write acknowledged, 4 bytes short", .T = 1, .C = 2, .M = 0x8F, .P = 10, .data = Address(20, 1), .A = 9, .slot0 = kObd},
        {.what = "history write acknowledged", .T = 1, .C = 2, .M = 0x5F, .P = 10, .data = Address(64, 32), .accepted = true, .slot0 = kObd},
        {.what = "map write acknowledged", .T = 1, .C = 2, .M = 0xC0, .accepted = true, .slot0 = kObd},
        {.what = "map page write acknowledged (extension)", .T = 1, .C = 2, .M = 0xC3, .accepted = true, .slot0 = kObd},
        {.what = "firmware block acknowledged", .T = 1, .C = 2, .M = 0xFF, .P = 8, .data = Word(3), .accepted = true, .slot0 = kObd},
        {.what = "live frame of the master", .T = 1, .C = 3, .M = 0x10, .P = 300, .accepted = true, .slot0 = Id1(2, 1, 0, 1), .slot1 = kObd},
        {.what = "live frame, message 0", .T = 1, .C = 3, .M = 0, .P = 300, .accepted = true, .slot0 = Id1(2, 1, 0, 1)},
        {.what = "live frame of the slave", .T = 2, .F1 = 1, .C = 3, .M = 10, .P = 300, .accepted = true, .slot0 = Id1(1, 0, 0, 1)},
        {.what = "command acknowledged", .T = 1, .C = 4, .M = 12, .P = 7, .data = {1}, .accepted = true, .slot0 = kObd},
        {.what = "OBD PID selection reply", .T = 1, .C = 5, .M = 133, .P = 12, .data = {2, 4}, .accepted = true, .slot0 = kObd},
        {.what = "OBD PID selection reply, bad counts", .T = 1, .C = 5, .M = 133, .P = 12, .data = {5, 4}, .slot0 = kObd},
        {.what = "module live values", .T = 4, .C = 6, .M = 129, .P = 40, .accepted = true},
        {.what = "module information reply", .T = 4, .C = 6, .M = 241, .P = 70, .accepted = true},
        {.what = "module loader information", .T = 4, .C = 6, .M = 241, .P = 56, .mode = 1, .accepted = true},
        {.what = "module block acknowledged", .T = 4, .C = 6, .M = 242, .P = 8, .accepted = true},
        {.what = "slave OBD frame in context 6", .T = 1, .F1 = 1, .C = 6, .M = 129, .P = 20, .slot0 = kObd},
        {.what = "context 7", .T = 1, .C = 7, .M = 1, .P = 20, .slot0 = kObd},

        // --- refusals ---
        {.what = "page 8 of area 1", .C = 1, .M = 0x18},
        {.what = "area 0", .C = 1, .M = 0x00},
        {.what = "page 4 of area 6", .C = 1, .M = 0x64},
        {.what = "message 0x41 awaits context 2", .C = 1, .M = 0x41, .slot0 = Id1(1, 0, 2, 0x41)},
        {.what = "page read in boot mode", .C = 1, .M = 0x10, .mode = 1},
        {.what = "block write in boot mode", .C = 2, .M = 0x8F, .P = 11, .data = Address(20, 1), .mode = 1, .slot0 = R(0, 2, 0x8F)},
        {.what = "second flag", .F2 = 1, .C = 3, .M = 10},
        {.what = "second flag, context 6 writes first", .F2 = 1, .C = 6, .M = 139, .slot0 = Id1(4, 0, 6, 139)},
        {.what = "device type 3", .T = 3, .C = 1, .M = 0x10, .P = 262},
        {.what = "device type 4 outside context 6", .T = 4, .C = 1, .M = 0x10, .P = 262},
        {.what = "bad start byte", .C = 3, .M = 10},
        {.what = "header not even present", .C = 3, .M = 10, .A = 5, .reportedLength = 0},
    };
    // Every page the program reads, in normal form.
    auto read = [&](int area, int page) {
        // The message byte packs area and page as area * 16 + page, so area 9 page 7 is 151, 0x97;
        // every such read is expected to be accepted with R(0, 1, message) in slot 0.
        t.push_back({.what = "read area " + std::to_string(area) + " page " + std::to_string(page), .C = 1, .M = area * 16 + page,
                     .accepted = true, .slot0 = R(0, 1, area * 16 + page)});
    };
    // Areas 1 and 9 have pages 0 to 7; the comma operator adds both rows for each page.
    for (int page = 0; page < 8; ++page) read(1, page), read(9, page);
    for (int page = 0; page < 4; ++page) read(3, page), read(6, page);  // area 6 page 3: extension
    // Areas that are read as a single page 0.
    for (int area : {4, 5, 7, 8, 10, 11, 12, 13}) read(area, 0);
    // Every controller command (one argument byte).
    for (int command : {1, 2, 3, 6, 7, 9, 11, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 25})
        t.push_back({.what = "command " + std::to_string(command), .C = 4, .M = command, .P = 7, .data = {0},
                     .accepted = true, .slot0 = R(0, 4, command)});
    // Whole-page writes of OBD maps and curve pages.
    for (int page = 0; page < 4; ++page)
        t.push_back({.what = "OBD map page " + std::to_string(page), .C = 2, .M = 0x30 + page, .P = 506, .accepted = true,
                     .slot0 = R(0, 2, 0x30 + page)});
    return t;
}

// Builds each row's frame, runs IsPacketExpected on it once with outputs and once without, and
// checks verdict, length and both slots.
TEST(AcceptanceFormat1, Table) {
    for (const Format1Row& row : Table()) {
        SCOPED_TRACE(row.what);
        // Room for the packet and for every data byte, even past P: P 6 with 4 data bytes gives 10
        // bytes while the length field still says 0.
        Bytes frame(std::max<size_t>(row.P, 6 + row.data.size()), 0);
        // The header lies over the first 6 bytes of the same buffer, and PrepareSend and
        // IsPacketExpected are given sizes that cover the data behind it.
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(frame.data());
        h->Initialize(TDevType1(row.T), TBool8(row.F1), TBool8(row.F2), TDevContext1(row.C), std::uint8_t(row.M),
                      std::uint16_t(row.P - 6), 21);
        // The data go in after Initialize and before PrepareSend, so the coding step covers them.
        std::copy(row.data.begin(), row.data.end(), frame.begin() + 6);
        h->PrepareSend(unsigned(frame.size()), false);  // codes the data where the rules say
        // Applied after PrepareSend, so this row matches the live frame request row in every field
        // but the first byte, and only that byte turns the verdict into a refusal with slot 0 left
        // as kNoId.
        if (row.what == "bad start byte") frame[0] = 0x54;

        IxenPacketReply1_t_ reply;
        // Slots start from the row's aside values, kNoId unless the row sets them.
        reply.Slot[0].SetValue(row.aside0);
        reply.Slot[1].SetValue(row.aside1);
        // A value no row expects, so every row shows that the call wrote the length.
        unsigned length = 12345;
        // E.g. the row whose header is not even present passes 5 of the frame's 6 bytes.
        const unsigned present = row.A ? row.A : unsigned(frame.size());
        const bool accepted = h->IsPacketExpected(&length, &reply, present, TProgMode1(row.mode));

        EXPECT_EQ(accepted, row.accepted);
        // reportedLength if set, else 0 below 6 bytes present, else P; the acknowledgement handed
        // in with 9 of its 10 bytes is refused yet still expected to report 10.
        EXPECT_EQ(length, row.reportedLength ? row.reportedLength : (row.A && row.A < 6 ? 0 : row.P));
        EXPECT_EQ(reply.Slot[0].Value(), row.slot0) << std::hex;
        EXPECT_EQ(reply.Slot[1].Value(), row.slot1) << std::hex;

        // Null outputs are allowed and change nothing of the answer.
        EXPECT_EQ(h->IsPacketExpected(nullptr, nullptr, present, TProgMode1(row.mode)), row.accepted);
    }
}

}  // namespace
