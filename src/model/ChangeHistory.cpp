// The change history (area 5): slot 0 holds the first connection with a PC,
// slots 1 to 15 the days' changes in rotation.
#include "model/Sterownik.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "model/CalendarDate.h"
#include "model/SettingNumbers.h"
#include "platform/Time.h"

namespace {

constexpr int kHistorySlots = 16;
constexpr int kHistorySlotSize = 32;
constexpr int kIdentityFirst = 8;
constexpr int kIdentityWritten = 23;  // bytes 8 to 30
constexpr int kIdentityRead = 22;     // bytes 8 to 29
constexpr char kHex[] = "0123456789ABCDEF";

// The identity text of bytes as the history reads it back: bytes 0x00 and 0xFF are dropped.
std::string IdentityText(const std::uint8_t* bytes, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (bytes[i] == 0 || bytes[i] == 0xFF) continue;
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The identity bytes written for a text: each pair of digits one byte, a pair
// that is no hexadecimal number 0.
void IdentityBytes(const std::string& identity, std::uint8_t out[kIdentityWritten]) {
    std::memset(out, 0, kIdentityWritten);
    for (std::size_t i = 0, n = 0; i < identity.size() && n < kIdentityWritten; i += 2, ++n) {
        int value = 0;
        for (std::size_t k = i; k < std::min(i + 2, identity.size()); ++k) {
            const int d = HexDigit(identity[k]);
            if (d < 0) {
                value = 0;
                break;
            }
            value = value * 16 + d;
        }
        out[n] = static_cast<std::uint8_t>(value);
    }
}

bool SameIdentity(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void TSterownik::ParseHistory() {
    history_.clear();
    for (int slot = 0; slot < kHistorySlots; ++slot) {
        const std::uint8_t* b = images_->history + slot * kHistorySlotSize;
        if (b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF && b[3] == 0xFF) continue;
        double date = 0;
        if (!model::TryEncodeDate(b[0] | (b[1] << 8), b[2], b[3], date)) continue;
        TRekordZmiana r;
        r.sequence = b[5];
        r.date = date;
        r.identity = IdentityText(b + kIdentityFirst, kIdentityRead);
        if (b[4] == 0) {
            r.kind = hkFirstConnection;
            history_.push_back(r);
            continue;
        }
        for (int k = 1; k <= 7; ++k) {
            if (!(b[4] & (1 << k))) continue;
            r.kind = k;
            history_.push_back(r);
        }
    }
}

int TSterownik::NextHistorySlot() const {
    // The slot after the newest change; slots of the same newest day form one
    // run in rotation order, and the next slot follows the run's end.
    double newest = -1;
    bool newestDay[kHistorySlots] = {};
    for (const TRekordZmiana& r : history_)
        if (r.kind != hkFirstConnection && r.sequence >= 1 && r.sequence < kHistorySlots)
            newest = std::max(newest, r.date);
    if (newest < 0) return 1;
    for (const TRekordZmiana& r : history_)
        if (r.kind != hkFirstConnection && r.sequence >= 1 && r.sequence < kHistorySlots && r.date == newest)
            newestDay[r.sequence] = true;
    auto after = [](int slot) { return slot % (kHistorySlots - 1) + 1; };
    int last = kHistorySlots - 1;
    for (int slot = 1; slot < kHistorySlots; ++slot)
        if (newestDay[slot] && !newestDay[after(slot)]) last = slot;
    return after(last);
}

bool TSterownik::AddHistoryRecord(int kind) {
    if (kind < 0 || kind > 7) return false;
    const platform::SystemTimeFields now = platform::Time().localTime();
    double today = 0;
    model::TryEncodeDate(now.year, now.month, now.day, today);
    // Compared as the history reads an identity back, so that an identity with
    // bytes 0x00 or 0xFF, or longer than the slot keeps, still finds its records.
    std::uint8_t idBytes[kIdentityWritten];
    IdentityBytes(machineIdentity_, idBytes);
    const std::string pcRead = IdentityText(idBytes, kIdentityRead);

    std::uint8_t kinds = 0;
    int sequence = -1;
    for (const TRekordZmiana& r : history_) {
        if (r.date != today || !SameIdentity(r.identity, pcRead)) continue;
        if (r.kind == kind) return false;  // already recorded today
        if (r.kind != hkFirstConnection) {
            kinds |= std::uint8_t(1 << r.kind);
            sequence = r.sequence;
        }
    }

    std::uint8_t slot[kHistorySlotSize] = {};
    slot[0] = std::uint8_t(now.year & 0xFF);
    slot[1] = std::uint8_t(now.year >> 8);
    slot[2] = std::uint8_t(now.month);
    slot[3] = std::uint8_t(now.day);
    if (kind == hkFirstConnection) {
        sequence = 0;
        slot[6] = SoftwareIdentity();
    } else {
        kinds |= std::uint8_t(1 << kind);
        // A change never goes to slot 0, which keeps the first connection.
        if (sequence < 1 || sequence >= kHistorySlots) sequence = NextHistorySlot();
        slot[4] = kinds;
        slot[6] = 0x80;
    }
    slot[5] = std::uint8_t(sequence);
    std::memcpy(slot + kIdentityFirst, idBytes, kIdentityWritten);
    std::uint8_t sum = 0;
    for (int i = 0; i < kHistorySlotSize - 1; ++i)
        sum = std::uint8_t(sum + slot[i]);
    slot[kHistorySlotSize - 1] = std::uint8_t(0 - sum);

    const bool written = WriteHistoryRecord(slot, sequence);
    // The list follows the image, so a second change of the day finds this slot.
    ParseHistory();
    return written;
}

bool TSterownik::WriteHistoryRecord(const std::uint8_t* slotBytes, int slot) {
    if (slot < 0 || slot >= kHistorySlots) return false;
    std::memcpy(images_->history + slot * kHistorySlotSize, slotBytes, kHistorySlotSize);
    return WriteArea(5, images_->history, unsigned(slot * kHistorySlotSize), kHistorySlotSize, 512, 512);
}

std::uint8_t TSterownik::SoftwareIdentity() const {
    if (!services_.logo) return 0;
    std::uint32_t sum = 247;
    for (std::uint32_t colour : services_.logo->PixelColours()) sum += colour;
    constexpr std::string_view kCaption = model::kProductName;
    for (std::size_t i = 0; i + 1 < kCaption.size(); ++i) sum += static_cast<unsigned char>(kCaption[i]);
    return static_cast<std::uint8_t>(sum);
}
