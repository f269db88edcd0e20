// Packet format 1: which frames are well formed, and which replies a frame
// awaits. The table is the reference of what the controller, its slave and the
// OBD module send; it reads data bytes only inside Length.
//
// Extensions beyond the controller's reference table, so that requests this
// program sends await their replies:
//  - area 6 (settings table) has up to four pages: page 3 is read like pages 0-2;
//  - the area-11 page reply carries either 256 or the full 512 bytes of the
//    multiplier table;
//  - the petrol and gas maps (areas 12, 13) may be written as whole 256-byte
//    pages 0-3 (codes 0xC0-0xC3, 0xD0-0xD3), acknowledged like the 500-byte form.
#include "protocol/IxenPacketHeader1.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kDataOffset = IxenPacketHeader1_t_::DataOffset;

// Little-endian: the low byte comes first.
unsigned word(const std::uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

IxenPacketMsg1_t_ msgId(TDevType1 type, bool first, TDevContext1 context, std::uint8_t message) {
    IxenPacketMsg1_t_ id;
    id.Initialize(type, first, context, message);
    return id;
}

bool oneOf(unsigned v, std::initializer_list<unsigned> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Everything one call needs, worked out once from the header.
struct Frame {
    // The bytes from the header on; reads must stay below A.
    const std::uint8_t* bytes;
    // P is the packet length the header states; A is the Length argument, the bytes present.
    unsigned P, A;
    // Type, context and message of the header; hi and lo are the message's high and low nibbles,
    // its area and page.
    unsigned T, C, M, hi, lo;
    // F1 and F2 are the header's First and Second flags; N is true unless Mode is 1, and B when
    // Mode is 1 or 255, so Mode 255 sets both.
    bool F1, F2, N, B;
    // The word at bytes 4-5, capped at 513; a type-1 frame with P below it awaits obd.
    unsigned L;
    // R is the reply awaited in the frame's own context and message, of type 2 when F1 is set,
    // else type 1; obd is type 4, context 6, message 129.
    IxenPacketMsg1_t_ R, obd;
    // True for a frame of type 1 without F1 or of type 2 with F1.
    bool ownSide;

    std::uint8_t d(unsigned offset) const { return bytes[offset]; }  // callers test A first
    unsigned w(unsigned offset) const { return word(bytes + offset); }
};

struct Outcome {
    IxenPacketReply1_t_* reply;
    unsigned* packetLength;
    // Writes only when the caller passed a Reply, so the contexts record awaited replies without
    // testing for one.
    void slot(int i, const IxenPacketMsg1_t_& id) const {
        if (reply) reply->Slot[i] = id;
    }
};

// Pages that may be read, per area (message = area x 16 + page).
bool isReadablePage(unsigned hi, unsigned lo) {
    // Example: message 0x63 is area 6, page 3 and readable; 0x64 is not.
    switch (hi) {
        case 1: case 9: return lo <= 7;
        case 3: case 6: return lo <= 3;
        case 4: case 2: case 5: case 7: case 8: case 10: case 11: case 12: case 13: case 14: return lo == 0;
        default: return false;
    }
}

// Packet lengths of the answers whose length identifies them (header and data).
constexpr unsigned kIdentificationShort = 99, kIdentificationWhole = 100;             // the application's
constexpr unsigned kLoaderIdentificationShort = 49, kLoaderIdentificationWhole = 50;  // a loader's
constexpr unsigned kModuleSettingsReply = 261;                                        // ids 0-254
constexpr unsigned kModuleInformationReply = 70, kModuleLoaderInformationReply = 56;
constexpr std::uint8_t kModuleSettingsMessage = 139, kModuleInformationMessage = 241;
constexpr std::uint8_t kPidSelectionMessage = 133, kSupportedPidsMessage = 135;
// The trouble code lists (stored, pending, permanent): two bytes a code.
constexpr std::uint8_t kStoredCodesMessage = 3, kPendingCodesMessage = 7, kPermanentCodesMessage = 10;
constexpr unsigned kTroubleCodeBytes = 2;

// Area 11 has two lengths, for its 256- and 512-byte forms, so message 0xB0 counts at P 262 or
// 518.
bool isPageReplyLength(unsigned hi, unsigned lo, unsigned P) {
    switch (hi) {
        case 1: case 9: return lo <= 7 && P == 262;
        case 2: return lo == 0 && P == 81;
        case 3: return lo <= 3 && P == 506;
        case 4: case 10: case 12: case 13: case 14: return lo == 0 && P == 506;
        case 5: return lo == 0 && P == 518;
        case 6: return lo <= 3 && P == 262;
        case 7: case 8: return lo == 0 && P == 262;
        case 11: return lo == 0 && (P == 262 || P == 518);
        default: return false;
    }
}

// aside holds the Reply as it was before this call, because Reply itself has been cleared.
bool context0(const Frame& f, const Outcome& out, const IxenPacketReply1_t_& aside) {
    if (f.F2) return false;
    if (f.T == 0) {
        // Type 0, message 0, stated length 7: accepted in normal mode, or with B set and no F1,
        // and awaits R.
        if (f.M == 0 && f.P == 7 && (f.N || (f.B && !f.F1))) return out.slot(0, f.R), true;
        if (f.M == 2 && f.N && f.P == 6) return out.slot(0, f.R), true;
        return false;
    }
    if (f.T != 1 && f.T != 2) return false;
    if (f.M == 0) {
        if (f.T == 1) {
            // A type-1 frame stated shorter than 32 bytes awaits obd even when it is refused
            // below.
            if (f.P < 32) out.slot(0, f.obd);
            return !f.F1 && ((f.N && (f.P == kIdentificationShort || f.P == kIdentificationWhole)) ||
                             (f.B && (f.P == kLoaderIdentificationShort || f.P == kLoaderIdentificationWhole)));
        }
        return f.F1 && f.N && (f.P == kIdentificationShort || f.P == kIdentificationWhole);
    }
    if (f.M == 1) {
        if (f.T == 1) {
            // Below 522 bytes, a type-1 frame without F1 awaits message 1 from type 2 with F1,
            // context 0.
            if (!f.F1 && f.P < 522) out.slot(0, msgId(2, 1, 0, 1));
            if (f.F1 && f.P < 289) out.slot(0, f.obd);
            return f.N && !f.F1 && f.P == 13;
        }
        const bool ok = f.N && f.F1 && f.P == 13;
        // When the earlier record's first slot equals the word at bytes 4-5, its second slot is
        // carried over as the reply still awaited.
        if (ok && aside.Slot[0].Value() == word(f.bytes + 4)) out.slot(0, aside.Slot[1]);
        return ok;
    }
    if (f.T == 1 && f.P < 513) out.slot(0, f.obd);
    // Any other message is accepted only as message 2 in normal mode, with P over 7 and with F1
    // set exactly when the type is 2.
    return f.N && f.M == 2 && f.P > 7 && f.F1 == (f.T == 2);
}

bool context1(const Frame& f, const Outcome& out) {
    if (f.F2) return false;
    if (f.T == 0) {
        if (!(f.N && f.P < 522)) return false;
        // A read of a readable page must have stated length 6, and awaits R, the page reply.
        if (f.hi != 0 && isReadablePage(f.hi, f.lo)) {
            if (f.P != 6) return false;
            out.slot(0, f.R);
            return true;
        }
        switch (f.M) {
            case 0x41:  // answered in context 2
                out.slot(0, msgId(f.F1 ? 2 : 1, f.F1, 2, 0x41));
                return false;
            case 0xF0: {
                // n counts the bytes present past offset 6, at most four, so a frame still
                // arriving can match: with A 8 two bytes are compared. The stated length is then
                // replaced by the header plus the whole gap value.
                if (f.P != 6 || f.A <= 6) return false;
                const unsigned n = std::min(f.A - 6, 4u);
                if (std::memcmp(f.bytes + kDataOffset, IxenPacketGap12_Value, n) != 0) return false;
                if (out.packetLength) *out.packetLength = kDataOffset + sizeof IxenPacketGap12_Value;
                return true;
            }
            case 0xF1: return f.P == 6;
            case 0xF3: return f.P == 9;
            default: return false;
        }
    }
    if (f.T != 1 && f.T != 2) return false;
    if (f.T == 1 && f.P < f.L) out.slot(0, f.obd);
    // A reply is accepted only from the frame's own side, in normal mode and at its page's reply
    // length.
    return f.N && f.ownSide && isPageReplyLength(f.hi, f.lo, f.P);
}

// Offset and length words of a block write, restored from the write coding.
void decodedAddress(const Frame& f, unsigned& w6, unsigned& w8) {
    // Decodes the first four data bytes into a local copy with header byte 1; the frame is left as
    // it is, and the callers test A >= 10 first.
    std::uint8_t plain[4];
    IxenPacketHeader1_t_::WriteDecode(plain, f.bytes + kDataOffset, 4, f.bytes[1]);
    w6 = word(plain);
    w8 = word(plain + 2);
}

bool context2Request(const Frame& f, const Outcome& out) {
    // Requests stated longer than 521 bytes are refused before any table.
    if (f.P > 521) return false;
    if (f.B && !f.F1 && f.hi == 15) {
        // Area 15, page 15 with B and no F1: a 263-byte frame with first data byte below 240, or a
        // 264-byte frame with the word at bytes 6-7 below 496.
        const bool ok = f.lo == 15 && ((f.P == 263 && f.A > 6 && f.d(6) < 240) || (f.P == 264 && f.A > 7 && f.w(6) < 496));
        if (ok) out.slot(0, f.R);
        return ok;
    }
    // Outside normal mode the reply is still awaited, but the request is refused.
    if (!f.N) return out.slot(0, f.R), false;

    auto blockWrite = [&](unsigned limit) {  // lo 15: offset and length in front of the data
        out.slot(0, f.R);
        // P over 10 and A of 10 make the four coded bytes present. The decoded length must be
        // nonzero and offset plus length within the limit: with 500, offset 480 and length 20
        // pass, and length 21 fails.
        if (f.P <= 10 || f.A < 10) return false;
        unsigned w6, w8;
        decodedAddress(f, w6, w8);
        return w8 > 0 && w6 + w8 <= limit;
    };
    // The stated length must equal the page's length before the reply is awaited.
    auto wholePage = [&](unsigned length) {
        if (f.P != length) return false;
        out.slot(0, f.R);
        return true;
    };
    switch (f.hi) {
        case 3:
            // Area 3, pages 0-3, is accepted at any stated length up to 521.
            if (f.lo > 3) return false;
            out.slot(0, f.R);
            return true;
        case 4:
            // Page 1 of area 4 awaits its reply but is refused.
            if (f.lo == 1) return out.slot(0, f.R), false;
            [[fallthrough]];
        case 10:
            if (f.lo == 15) return blockWrite(500);
            return f.lo == 0 && wholePage(506);
        case 5: {
            if (f.lo != 15 || f.P != 42) return false;
            out.slot(0, f.R);
            if (f.A < 10) return false;
            unsigned w6, w8;
            decodedAddress(f, w6, w8);
            // Exactly 32 bytes on a 32-byte boundary within 512: offset 480 passes, and 496 and
            // 512 are refused.
            return w8 == 32 && (w6 & 31) == 0 && w6 + 32 <= 512;
        }
        case 8:
        case 11:
            if (f.lo == 15) return blockWrite(256);
            return f.lo == 0 && wholePage(262);
        case 7: return f.lo == 0 && wholePage(262);
        case 9: return f.lo <= 7 && wholePage(262);
        case 12:
        case 13:
            // Page 0 at 506 is the 500-byte form. It is tested first because the next line would
            // refuse P 506.
            if (f.lo == 0 && f.P == 506) return wholePage(506);
            return f.lo <= 3 && wholePage(262);
        case 14: return f.lo == 0 && wholePage(506);
        default: return false;
    }
}

// Replies mirror the request table: a page write is acknowledged at length 6, and a block write at
// length 10 with its offset and length words.
bool context2Reply(const Frame& f, const Outcome& out) {
    if (f.T == 1 && f.P < f.L) out.slot(0, f.obd);
    // Type 1 answers area 15 only with an 8-byte frame, page 15, B set and no F1.
    if (f.T == 1 && f.hi == 15) return f.B && !f.F1 && f.lo == 15 && f.P == 8;
    if (!f.ownSide || !f.N) return false;
    auto address = [&](unsigned limit) {
        // Unlike the request, the reply's words at bytes 6 and 8 are read without decoding; A of
        // 10 makes both present.
        return f.P == 10 && f.A >= 10 && f.w(8) > 0 && f.w(6) + f.w(8) <= limit;
    };
    switch (f.hi) {
        case 3: return f.lo <= 3 && f.P == 6;
        case 4:
        case 10: return f.lo == 15 ? address(500) : f.lo == 0 && f.P == 6;
        case 5:
            return f.lo == 15 && f.P == 10 && f.A >= 10 && f.w(8) == 32 && (f.w(6) & 31) == 0 && f.w(6) + 32 <= 512;
        case 8:
        case 11: return f.lo == 15 ? address(256) : f.lo == 0 && f.P == 6;
        case 12:
        case 13: return f.lo <= 3 && f.P == 6;
        case 7:
        case 14: return f.lo == 0 && f.P == 6;
        case 9: return f.lo <= 7 && f.P == 6;
        default: return false;
    }
}

bool context3(const Frame& f, const Outcome& out) {
    if (f.F2) return false;
    switch (f.T) {
        case 0: {
            // A type-0 request of length 6 is accepted in normal mode, or with B set and no F1.
            const bool ok = f.P == 6 && (f.N || (f.B && !f.F1));
            if (ok) out.slot(0, f.R);
            return ok;
        }
        case 1: {
            int next = 0;
            // A type-1 frame can fill two slots, message 1 of type 2 and then obd, each under its
            // own length bound.
            if (!f.F1 && f.P < 522) out.slot(next++, msgId(2, 1, 0, 1));
            if (f.P < f.L) out.slot(next, f.obd);
            return !f.F1 && f.P > 6;
        }
        case 2:
            // A type-2 frame with F1 awaits message 1 of type 1, context 0.
            if (f.F1 && f.P < 522) out.slot(0, msgId(1, 0, 0, 1));
            return f.N && f.F1 && f.P > 6;
        default: return false;
    }
}

bool context4(const Frame& f, const Outcome& out) {
    if (f.F2) return false;
    if (f.T == 0) {
        if (f.P != 7) return false;
        // With B set and no F1, message 12 is accepted without awaiting anything.
        if (f.B && !f.F1 && f.M == 12) return true;
        // Message 5 is accepted in normal mode but awaits no reply.
        if (f.N && f.M != 5) out.slot(0, f.R);
        return f.N;
    }
    if (f.T != 1 && f.T != 2) return false;
    if (f.T == 1 && f.P < f.L) out.slot(0, f.obd);
    return f.N && f.ownSide && f.P == 7;
}

// Requests and replies of the OBD services, shared by contexts 5 and 6.
bool obdRequest133to135(const Frame& f) {
    switch (f.M) {
        case 133: case 135: return f.P == 6;
        // A count byte, then that many bytes: at P 10 the first data byte must be 3, and A of 7
        // makes it present.
        case 134: return f.P >= 7 && f.P <= 17 && f.A >= 7 && f.d(6) == f.P - 7;
        default: return false;
    }
}
// The PID selection: the count of its first list, the count of all, then the PIDs; the supported PIDs: their
// bitmap words, the ECU byte and the ECUs' addresses.
constexpr unsigned kPidSelectionHead = kDataOffset + 2, kPidSelectionLimit = kPidSelectionHead + 10;
constexpr unsigned kSupportedPidsReply = 55;
// Example: at P equal to the head plus 4, the total count must be 4 and the first list's count at
// most 4; the limit allows ten PIDs.
bool isPidSelection(const std::uint8_t* bytes, unsigned P, unsigned A) {
    return P >= kPidSelectionHead && P <= kPidSelectionLimit && A >= kPidSelectionHead &&
           bytes[kDataOffset] <= bytes[kDataOffset + 1] && bytes[kDataOffset + 1] == P - kPidSelectionHead;
}

bool obdReply133to135(const Frame& f) {
    switch (f.M) {
    case 133: return isPidSelection(f.bytes, f.P, f.A);
    case 134: return f.P == 6;
    case 135: return f.P == kSupportedPidsReply;
    default: return false;
    }
}

bool context5(const Frame& f, const Outcome& out) {
    if (!f.N || f.F2) return false;
    if (f.T == 0) {
        // Only the PID requests, 133-135, await a reply; message 4 is accepted at any length.
        if (f.P < 522 && (f.M == 133 || f.M == 134 || f.M == 135)) out.slot(0, f.R);
        switch (f.M) {
            case 3: case 7: case 10: return f.P == 6;
            case 4: return true;
            default: return obdRequest133to135(f);
        }
    }
    if (f.T == 1 && f.P < f.L) out.slot(0, f.obd);
    // Replies come only from the own side. Code lists and message 4 are accepted at any length;
    // IsWholeAnswer judges whether they are complete.
    if (!f.ownSide) return false;
    switch (f.M) {
        case 3: case 4: case 7: case 10: return true;
        default: return obdReply133to135(f);
    }
}

bool context6(const Frame& f, const Outcome& out) {
    // While P is below L, a type-1 frame with F1 in normal mode awaits obd. Any other frame
    // without F1, except type 4, awaits type 4's answer to the same message, in normal mode or for
    // messages 241 and 242. This happens before the refusal tests below.
    if (f.P < f.L) {
        if (f.T == 1 && f.N && f.F1 && !f.F2) {
            out.slot(0, f.obd);
        } else if (f.T != 4 && !f.F1) {
            if (f.N && oneOf(f.M, {4, 133, 134, 135, 139, 140, 144, 145}))
                out.slot(0, msgId(4, 0, 6, std::uint8_t(f.M)));
            else if (f.M == 241 || f.M == 242)  // a loader block awaits its acknowledgement too
                out.slot(0, msgId(4, 0, 6, std::uint8_t(f.M)));
        }
    }
    // Any of bits 0x71 set in byte 4 refuses the frame, after the slot above has been recorded.
    if ((f.bytes[4] & 0x71) != 0) return false;
    if (f.T == 0) {
        switch (f.M) {
            case 3: case 7: case 10: case 4: case 144: case 145: case 250:
            case 133: case 135: case 139: case 240: case 253: case 254:
                // Message 240 carries one byte more, so its length is 7; the others have length 6.
                return f.N && f.P == (f.M == 240 ? 7u : 6u);
            case 134: return f.N && obdRequest133to135(f);
            // The words at bytes 6 and 8 give an offset and a nonzero length ending within 255; A
            // of 11 makes both present.
            case 140: return f.N && f.P >= 11 && f.A >= 11 && f.w(8) > 0 && f.w(6) + f.w(8) <= 255;
            case 241: return f.P == 7;
            case 242: return f.B && f.P == 263;
            case 243: return f.B && f.P == 7;
            default: return false;
        }
    }
    // Any other frame is read as a type-4 reply, identified by its length where that length is
    // fixed.
    switch (f.M) {  // device type 4
        case 3: case 7: case 10: return f.N;
        case 4: case 144: case 145: case 250: return f.N && f.P == 6;
        case 129: return f.N && f.P >= 11;
        case 133: case 134: case 135: return f.N && obdReply133to135(f);
        case kModuleSettingsMessage: return f.N && f.P == kModuleSettingsReply;
        case 140: return f.N && f.P == 6;
        case 240: return f.N && f.P == 7;
        case kModuleInformationMessage:
            return (f.N && f.P == kModuleInformationReply) || (f.B && f.P == kModuleLoaderInformationReply);
        case 242: return f.B && f.P == 8;
        case 253: return f.N && f.P == 24;
        case 254: return f.N && f.P == 41;
        default: return false;
    }
}

// Contexts above 6 accept nothing, yet a type-1 frame below L still awaits obd.
bool context7(const Frame& f, const Outcome& out) {
    if (f.T == 1 && !f.F2 && f.P < f.L) out.slot(0, f.obd);
    return false;
}

}  // namespace

// Tells whether the Length bytes present hold a frame the tables accept, and fills Reply with the
// replies it awaits. Once a header is present, PacketLength gets its stated length even when the
// frame is refused; the 0xF0 request in context 1 gets a fixed length instead.
bool IxenPacketHeader1_t_::IsPacketExpected(unsigned* PacketLength, IxenPacketReply1_t_* Reply, unsigned Length,
                                            TProgMode1 Mode) const {
    // The Reply passed in is saved before it is cleared, because context 0 reads the earlier
    // record.
    IxenPacketReply1_t_ aside;
    aside.Clear();
    if (Reply) {
        aside = *Reply;
        Reply->Clear();
    }
    // Here PacketLength is 0 and nothing is read.
    if (Length < DataOffset) {  // not even a header to read
        if (PacketLength) *PacketLength = 0;
        return false;
    }
    Frame f{};
    f.bytes = Bytes();
    f.P = GetPacketLength();
    f.A = Length;
    if (PacketLength) *PacketLength = f.P;
    if (!IsValid()) return false;

    f.T = Dev.Type();
    f.C = Dev.Context();
    f.F1 = Dev.First();
    f.F2 = Dev.Second();
    f.M = Message;
    f.hi = Message >> 4;
    f.lo = Message & 15;
    f.N = Mode != 1;
    f.B = Mode == 1 || Mode == 255;
    // Capped at 513, so the tests against L pass only for P of at most 512.
    f.L = std::min(word(f.bytes + 4), 513u);
    f.R = msgId(f.F1 ? 2 : 1, f.F1, TDevContext1(f.C), Message);
    f.obd = msgId(4, 0, 6, 129);
    f.ownSide = (f.T == 1 && !f.F1) || (f.T == 2 && f.F1);
    const Outcome out{Reply, PacketLength};

    // Each context accepts device types 0, 1 and 2 only (4 only in context 6).
    switch (f.C) {
        case 0: return context0(f, out, aside);
        case 1: return context1(f, out);
        case 2:
            if (f.F2) return false;
            if (f.T == 0) return context2Request(f, out);
            return context2Reply(f, out);
        case 3: return context3(f, out);
        case 4: return context4(f, out);
        case 5: return context5(f, out);
        case 6: return context6(f, out);
        default: return context7(f, out);
    }
}

// False only where the bytes present show the answer cut short: identification, module and page
// answers must have their fixed lengths, and PID and code lists their own layout; every other
// answer counts as whole.
bool IxenPacketHeader1_t_::IsWholeAnswer(unsigned Length) const {
    if (Length < DataOffset) return false;
    const unsigned P = GetPacketLength(), type = Dev.Type(), context = Dev.Context();
    // A loader says so in its first data byte.
    const bool loader = Length > DataOffset && P > DataOffset && Bytes()[DataOffset] == 1;
    // The OBD source's answers: the controller's built-in OBD, or the module.
    const bool obdSource = ((type == 1 || type == 2) && context == 5) || (type == 4 && context == 6);
    if (obdSource && Message == kPidSelectionMessage) return isPidSelection(Bytes(), P, Length);
    if (obdSource && Message == kSupportedPidsMessage) return P == kSupportedPidsReply;
    // A code list of an odd length lost its last code's second byte.
    if (obdSource && oneOf(Message, {kStoredCodesMessage, kPendingCodesMessage, kPermanentCodesMessage}))
        return DataBytesWithin(Length) % kTroubleCodeBytes == 0;
    if (type == 1 || type == 2) {
        if (context == 0 && Message == 0)
            return loader ? P == kLoaderIdentificationShort || P == kLoaderIdentificationWhole
                          : P == kIdentificationShort || P == kIdentificationWhole;
        const unsigned hi = Message >> 4, lo = Message & 15;
        // Example: message 0x17, area 1, page 7, is whole only at P 262; message 0x52 is no
        // readable page and counts as whole.
        if (context == 1 && isReadablePage(hi, lo)) return isPageReplyLength(hi, lo, P);
        return true;
    }
    if (type == 4 && context == 6) {
        if (Message == kModuleSettingsMessage) return P == kModuleSettingsReply;
        if (Message == kModuleInformationMessage)
            return P == (loader ? kModuleLoaderInformationReply : kModuleInformationReply);
    }
    // Every other type, context and message counts as whole.
    return true;
}
