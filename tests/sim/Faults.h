#pragma once
// Faults that a test switches on to see how the program copes with a bad line.
// "Answer" means everything a device sends in reply to one request (the reply
// and the follow-ups of other devices on the bus).
#include <cstddef>
#include <functional>

#include "sim/Bytes.h"
#include "sim/Request.h"

namespace sim {

// Frames of one kind (device byte and message of format 1; the source device and message of format 2) that carry
// only the first bytes of their data, as a device that answers short.
struct ShortFrames {
    std::uint8_t deviceByte = 0, message = 0;
    std::size_t dataBytes = 20;  // the data each keeps
    unsigned count = 0;          // how many of the next such frames sent
    int format = 1;
};

struct Faults {
    Micros delay = 0;              // added before every answer
    bool silent = false;           // answer nothing at all
    // The line falls silent at the first request this picks: the device takes that request, but its answer
    // and every one after it are not sent (as a line that died between the request and its answer).
    std::function<bool(const Request&)> silentFrom;
    unsigned dropAnswers = 0;      // the next n answers are not sent (requests still take effect)
    // Requests this picks reach their device garbled: failing its check, such a frame is neither taken, answered
    // nor logged.
    std::function<bool(const Request&)> garbled;
    // The answers to the requests this picks are lost on their way back (the requests still take effect).
    std::function<bool(const Request&)> answerLost;
    unsigned badChecksum = 0;      // the next n answers carry a wrong checksum in their first frame
    int truncateAfter = -1;        // the next answer stops after this many bytes
    Bytes garbage;                 // sent before the next answer
    unsigned splitInto = 0;        // every answer goes out in pieces of this many bytes
    Micros splitGap = 1'000;       // pause between the pieces
    bool wrongSession = false;     // live frames carry another session byte
    bool echo = false;             // every request comes back before its answer
    unsigned hangUpAfter = 0;      // the line hangs up when the n-th next request arrives
    ShortFrames shortFrames;       // the next frames of one kind are sent short
    bool controllersGone = false;  // the controllers answer nothing, and the OBD module sees none
    bool obdModuleGone = false;    // the OBD module answers nothing and sends nothing, as one unplugged
};

}  // namespace sim
