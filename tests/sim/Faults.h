#pragma once
// Faults that a test switches on to see how the program copes with a bad line.
// "Answer" means everything a device sends in reply to one request (the reply
// and the follow-ups of other devices on the bus).
#include "sim/Bytes.h"

namespace sim {

struct Faults {
    Micros delay = 0;              // added before every answer
    bool silent = false;           // answer nothing at all
    unsigned dropAnswers = 0;      // the next n answers are not sent (requests still take effect)
    unsigned badChecksum = 0;      // the next n answers carry a wrong checksum in their first frame
    int truncateAfter = -1;        // the next answer stops after this many bytes
    Bytes garbage;                 // sent before the next answer
    unsigned splitInto = 0;        // every answer goes out in pieces of this many bytes
    Micros splitGap = 1'000;       // pause between the pieces
    bool wrongSession = false;     // live frames carry another session byte
    bool echo = false;             // every request comes back before its answer
    unsigned hangUpAfter = 0;      // the line hangs up when the n-th next request arrives
    bool controllersGone = false;  // the controllers answer nothing, and the OBD module sees none
};

}  // namespace sim
