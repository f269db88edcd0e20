/*
 * Decodes one trace's value from a fixed-size record and keeps records in one fixed buffer.
 * DecodeScopeSample reads status bytes and the trace's own bytes. It returns the raw value when
 * height is 0, or else a deflection scaled by band height and gain; band traces set colours in
 * bands instead. TScopeRecordStore either records live or holds a loaded block: Start then Add per
 * record, or Load. Record and ShownRecords read both the same way.
 */
#include "controls/ScopeRecordStore.h"

#include <algorithm>
#include <cstring>

namespace {

// Record bytes read besides the traces' own.
constexpr int kStatusLength = 7;
constexpr int kModeByte = 8;
constexpr int kStateByte = 9;
constexpr int kWorkState = 10;
constexpr int kWorkData = 11;
// The lamp flags lie 18 bytes plus the status length (byte 7) into the record: with a status
// length of 5, byte 23.
constexpr int kLampFlagsAfterStatus = 8 + 10;  // 8 + L + 10

// Deflection scales of the decoding types, in counts per band height.
constexpr long double kNibbleStep = 0.25;
constexpr long double kByteRange = 256;
constexpr long double kWordRange = 1024;
constexpr long double kTenthScale = 0.1;
constexpr long double kPressureScale = 0.04;
constexpr long double kSignedByteScale = 0.8;

}  // namespace

long double DecodeScopeSample(std::span<const std::uint8_t> r, const wykres& t, int height,
                              std::optional<std::pair<int, int>> combinedWords, TScopeRecordStatus& status,
                              TScopeBands& bands) {
    const std::size_t size = r.size();
    // Byte i, or 0 outside the record, so a short record or an offset past its end decodes as
    // zeros.
    const auto at = [r, size](long i) -> int { return i >= 0 && std::size_t(i) < size ? r[std::size_t(i)] : 0; };

    const int statusLength = at(kStatusLength);
    status.mode = at(kModeByte) & 3;
    status.ignition = at(kStateByte) & 1;
    status.workState = at(kWorkState);
    status.workData = at(kWorkData);
    const int lampFlags = at(kLampFlagsAfterStatus + statusLength);
    // The highest set bit of the low five gives the lamp level: flags 0x0A give 3. With none set,
    // lampLevel keeps its earlier value.
    for (int bit = 4; bit >= 0; --bit)
        if (lampFlags >> bit & 1) {
            status.lampLevel = bit;
            break;
        }
    status.lastByte = at(long(size) - 1);
    status.secondLastByte = at(long(size) - 2);

    const int b = at(t.offset);
    const int b1 = at(long(t.offset) + 1);
    const int b0 = at(long(t.offset) - 1);
    const long double h = height;
    const long double gain = t.gain;
    const auto word = [&](int offset) { return at(offset) + 256 * at(long(offset) + 1); };
    // Types 0 to 7 pick that bit of the byte: type 3 on 0x08 gives 1, a full band height when
    // drawn.
    if (t.type >= 0 && t.type <= 7) {
        const int bit = b >> t.type & 1;
        return height == 0 ? bit : bit * h;
    }
    switch (t.type) {
    case 8: return height == 0 ? (b & 0x0F) : h * (b & 0x0F) * kNibbleStep * gain;
    case 9: return height == 0 ? (b >> 4) : h * (b >> 4) * kNibbleStep * gain;
    // With b 128, height 40 and gain 1: 40 * 128 / 256 = 20, half a band.
    case 10: return height == 0 ? b : h * b / kByteRange * gain;
    case 11: {
        long double value = b + 256 * b1;
        // A combined trace sums the little-endian words at the two given offsets instead of its
        // own.
        if (combinedWords) value = word(combinedWords->first) + word(combinedWords->second);
        return height == 0 ? value : h * value / kWordRange * gain;
    }
    // The change from the byte before the offset, so it can be negative.
    case 12: return height == 0 ? b - b0 : h * (b - b0) / kByteRange * gain;
    case 19: return height == 0 ? b + 256 * b1 : h * (b + 256 * b1) / kWordRange * gain * kTenthScale;
    case 110: return height == 0 ? b + 256 * b1 : h * (b + 256 * b1) / kWordRange * gain * kPressureScale;
    case 10000: return b;
    case -3: {
        // Centred on 128, with 0 read as 128 so it deflects nothing: b 228 gives 100 * 0.8 = 80.
        const long double value = ((b == 0 ? 128 : b) - 128) * kSignedByteScale;
        return height == 0 ? value : value * h / kByteRange * gain;
    }
    // Band traces give no deflection: the mode's low two bits pick the colour, and mode 3 with bit
    // 7 set takes a colour of its own.
    case -1: {
        static constexpr ui::TColor kModeColours[4] = {ui::Rgb(242, 121, 0), ui::Rgb(128, 0, 128),
                                                       ui::Rgb(255, 0, 255), ui::Rgb(0, 255, 255)};
        const int mode = b & 3;
        bands.colour1 = mode == 3 && (b & 0x80) ? ui::Rgb(252, 209, 131) : kModeColours[mode];
        return 0;
    }
    case -2:
        bands.flag = (b & 0x60) != 0;
        bands.colour2 = bands.flag ? ui::Rgb(255, 0, 0) : ui::Rgb(192, 220, 192);
        return 0;
    default: return 0;
    }
}

void TScopeRecordStore::Start(TSamplePeriodMs period, TRecordSize size) {
    loadedBytes_ = 0;
    period_ = period.value;
    recordSize_ = size.value;
    live_ = true;
    recordCount_ = 0;
    wrapped_ = false;
    store_.fill(0);
}

// The count goes up before the copy, so after Start the first record lands in slot 1. When a slot
// would pass the buffer's end, the count returns to 0, wrapped_ is set, and that record goes to
// slot 0.
bool TScopeRecordStore::Add(const std::uint8_t* record) {
    if (recordSize_ <= 0 || !record) return false;
    const std::size_t size = std::size_t(recordSize_);
    ++recordCount_;
    if (std::size_t(recordCount_) * size > kStoreSize - size) {
        recordCount_ = 0;
        wrapped_ = true;
    }
    std::memcpy(store_.data() + std::size_t(recordCount_) * size, record, size);
    return true;
}

bool TScopeRecordStore::Load(std::span<const std::uint8_t> block) {
    // An empty block, or one before any record size is set, is accepted but leaves the store and
    // mode unchanged.
    if (block.size() > kStoreSize) return false;
    if (block.empty() || recordSize_ == 0) return true;
    live_ = false;
    wrapped_ = false;
    loadedBytes_ = block.size();
    std::copy(block.begin(), block.end(), store_.begin());
    return true;
}

// Empty for a negative k, an unset size, or a slot past the buffer. The record count is not
// checked, so zeroed or older slots can be returned.
std::span<const std::uint8_t> TScopeRecordStore::Record(int k) const {
    if (k < 0 || recordSize_ <= 0) return {};
    const std::size_t size = std::size_t(recordSize_);
    const std::size_t start = std::size_t(k) * size;
    if (start + size > kStoreSize) return {};
    return {store_.data() + start, size};
}

int TScopeRecordStore::ShownRecords() const {
    // Loaded: the whole records in the block, 1000 bytes of 64-byte records giving 15. Live: the
    // records added since Start or the last wrap.
    if (!live_) return recordSize_ > 0 ? int(loadedBytes_ / std::size_t(recordSize_)) : 0;
    return recordCount_;
}
