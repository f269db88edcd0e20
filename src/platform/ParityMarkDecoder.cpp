/*
 * Runs each byte through a three-state machine whose state_ lasts across calls, so a marker whose
 * bytes arrive in separate reads still decodes. Unmarked bytes go to out unchanged, and the errors
 * found are ORed into the returned value.
 */
#include "platform/ParityMarkDecoder.h"

#include "platform/CommApi.h"

namespace platform {

DWORD ParityMarkDecoder::decode(const unsigned char* in, std::size_t n, std::vector<unsigned char>& out,
                                DWORD errorBit) {
    DWORD errors = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        switch (state_) {
            case State::Data:
                if (c == 0xFF) state_ = State::Marker;
                else out.push_back(c);
                break;
            case State::Marker:
                if (c == 0xFF) {
                    out.push_back(0xFF);
                    state_ = State::Data;
                } else if (c == 0) {
                    state_ = State::MarkerZero;
                } else {  // not a marker the terminal writes; keep both bytes rather than lose one
                    out.push_back(0xFF);
                    out.push_back(c);
                    state_ = State::Data;
                }
                break;
            // The byte after 0xFF 0x00 decides: a 0 is a break and adds no data byte, while any
            // other byte is kept and flagged. For example, FF 00 41 gives 'A' plus errorBit.
            case State::MarkerZero:
                if (c == 0) {
                    errors |= CE_BREAK;
                } else {
                    errors |= errorBit;
                    out.push_back(c);
                }
                state_ = State::Data;
                break;
        }
    }
    return errors;
}

}  // namespace platform
