// Page reads (class 1) and block writes (class 2) of the memory areas.
#include "sim/Controller.h"

namespace sim {

namespace {

// Whole-page writes: the pages that may be written this way.
unsigned writablePages(unsigned area) {
    switch (area) {
    case 3: return 4;
    case 9: return 8;
    case 11: return 2;
    case 4: case 7: case 8: case 10: case 12: case 13: case 14: return 1;
    default: return 0;
    }
}

// The multiplier table is read whole (512 bytes) but written in 256-byte pages.
unsigned writePageSize(unsigned area) { return area == 11 ? 256 : Memory::layout(area).pageSize; }

// Writes with an offset and a length in front of the data.
bool offsetWriteAllowed(unsigned area, unsigned offset, unsigned length) {
    switch (area) {
    case 4: case 10: return length > 0 && offset + length <= 500;
    case 8: return length > 0 && offset + length <= 256;
    case 11: return length > 0 && offset + length <= 512;
    case 5: return length == 32 && offset % 32 == 0 && offset + 32 <= 512;
    default: return false;
    }
}

}  // namespace

void Controller::onReadPage(const Request& r, Answer& a) {
    const unsigned area = r.message >> 4, page = r.message & 15;
    // Of its settings table (area 6) only the pages its identification declares.
    const unsigned pages = area == 6 ? identity_.settingsTablePages : Memory::layout(area).pages;
    if (!r.data.empty() || page >= pages) return;
    const auto bytes = memory_.page(area, page);
    if (!bytes) return;
    reply(a, r, *bytes);
}

void Controller::onWrite(const Request& r, Answer& a) {
    const unsigned area = r.message >> 4, low = r.message & 15;
    if (low == 15) {
        if (r.data.size() < 4) return;
        const unsigned offset = le16(r.data, 0), length = le16(r.data, 2);
        if (!offsetWriteAllowed(area, offset, length) || r.data.size() != 4 + length) return;
        if (!memory_.write(area, offset, ByteView(r.data).subspan(4))) return;
        // The acknowledgement repeats where the bytes went.
        reply(a, r, ByteView(r.data.data(), 4));
        return;
    }
    const unsigned pageSize = writePageSize(area);
    if (low >= writablePages(area) || r.data.size() != pageSize) return;
    if (!memory_.write(area, low * pageSize, r.data)) return;
    reply(a, r, {});
}

}  // namespace sim
