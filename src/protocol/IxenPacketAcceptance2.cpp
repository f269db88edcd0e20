// Packet format 2: which frames are well formed, and the reply a request awaits.
#include "protocol/IxenPacketHeader2.h"

namespace {

// Any frame naming a device at or above this number is rejected: each accepting branch of
// IsPacketExpected tests the larger of source and destination against it, so both stay below it.
constexpr unsigned kDeviceLimit = 12;  // device numbers of 12 and above never occur

// Length and mode rules for a frame going from a lower to a higher device number, chosen by
// message. Example: message 8 to device 4 in mode 1 passes with length 10 or with 12 to 1024, and
// fails at 11.
bool requestAccepted(unsigned message, unsigned D, unsigned len, bool N, bool B) {
    switch (message) {
        case 0: return N && len == 10;
        case 1: case 4: case 6: case 7: return B && len == 10;
        case 2: return N && len <= 1024;
        case 5: return len == 10;
        case 8: return B && (len == 10 || (len >= 12 && len <= 1024));
        case 127: return B && ((D == 4 && len == 17) || (D == 8 && len == 10));
        case 128: return B && D == 4 && len == 11;
        case 129: return B && D == 4 && len == 13;
        default: return false;
    }
}

// Rules for a frame going from a higher device number to a lower nonzero one. For message 7 the
// length depends on the source: 20 bytes from device 9, or 11 to 1024 from a device without its
// own case.
bool replyAccepted(unsigned message, unsigned S, unsigned len, bool N, bool B) {
    switch (message) {
        case 0: case 2: return N && len == 10;
        case 1: case 4: return B && len == 10;
        case 5: return len == 65;
        case 6: return B && len == 53;
        case 7:
            if (!B) return false;
            switch (S) {
                case 4: return len == 11;
                case 8: return len == 10;
                case 9: return len == 20;
                default: return len >= 11 && len <= 1024;
            }
        case 8: return B && len >= 11 && len <= 1024;
        case 127: return B && (S == 4 || S == 8) && len == 10;
        case 128: return B && S == 4 && len == 10;
        case 129: return B && S == 4 && len == 11;
        default: return false;
    }
}

}  // namespace

bool IxenPacketHeader2_t_::IsPacketExpected(unsigned* PacketLength, IxenPacketReply2_t_* Reply, unsigned ReceivedLength,
                                            TProgMode2 Mode) const {
    // The reply is cleared first, but the two request branches fill it before the message test, so
    // it can hold an entry even when false is returned.
    if (Reply) Reply->Clear();
    if (ReceivedLength < DataOffset) {  // not even a header to read
        if (PacketLength) *PacketLength = 0;
        return false;
    }
    const unsigned len = GetLength();
    // The stated length is reported even when the start byte or the rules below reject the frame.
    if (PacketLength) *PacketLength = len;
    if (!IsValid()) return false;

    // Mode 0 sets only N, mode 255 sets both flags, and any other nonzero mode sets only B.
    const bool N = Mode == 0 || Mode == 255;
    const bool B = Mode != 0;
    const unsigned S = Source, D = Destination, Q = SubIndex;

    // Frames are sorted into three directions by device number: lower to higher, nonzero to device
    // 0, and higher to lower nonzero. Equal numbers fall through to false. The sub-index must be 0
    // except in the last direction, which allows 0 to 2.
    if (S < D) {
        if (Q != 0 || S == 0 || D >= kDeviceLimit) return false;
        if (Reply) Reply->Initialize(TDevType2(D), Message);
        return requestAccepted(Message, D, len, N, B);
    }
    if (S > 0 && D == 0) {
        if (Q != 0 || S >= kDeviceLimit) return false;
        if (Reply) Reply->Initialize(0, Message);
        // A frame to device 0 passes only as message 5, 6 or 7 with no data, whatever the mode.
        return (Message == 5 || Message == 6 || Message == 7) && len == 10;
    }
    if (S > D && D > 0) {
        if (Q > 2 || S >= kDeviceLimit) return false;
        return replyAccepted(Message, S, len, N, B);
    }
    return false;  // S = D
}
