/*
 * One template serves both frame formats and is instantiated for each below. An object's frame
 * lives in Buffer, whose start is read as the Header. The constructors leave at least DataOffset
 * bytes there, and every header call gets size(), the bytes actually owned, so a stated length
 * never takes it past Buffer. Buffer can still be emptied through GetPacketBuffer, so each method
 * tests it first.
 */
#include "protocol/IxenPacket.h"

#include <algorithm>
#include <cstring>

namespace {

void setEmptyHeader(IxenPacketHeader1_t_* h) { h->Initialize(); }
void setEmptyHeader(IxenPacketHeader2_t_* h) { h->Initialize(0, 0, 255, IxenPacketHeader2_t_::PacketLength_MIN); }

unsigned statedLength(const IxenPacketHeader1_t_* h) { return h->GetPacketLength(); }
unsigned statedLength(const IxenPacketHeader2_t_* h) { return h->GetLength(); }

}  // namespace

template <class Header>
TIxenPacketOf<Header>::TIxenPacketOf() : TIxenPacket() {
    // Sized before the header is written, because header() points into Buffer's storage.
    Buffer.resize(Header::DataOffset);
    setEmptyHeader(header());
}

template <class Header>
TIxenPacketOf<Header>::TIxenPacketOf(const Header& h, const void* data, unsigned n) : TIxenPacketOf(h) {
    if (n > Header::DataLength_MAX) return;
    Buffer.resize(Header::DataOffset + n);
    header()->SetDataLength(std::uint16_t(n));
    // With null data the n data bytes stay zero from the resize.
    if (n && data) std::memcpy(Buffer.data() + Header::DataOffset, data, n);
}

template <class Header>
TIxenPacketOf<Header>::TIxenPacketOf(const Header& h) : TIxenPacket() {
    Buffer.resize(Header::DataOffset);
    std::memcpy(Buffer.data(), &h, Header::DataOffset);
}

template <class Header>
TIxenPacketOf<Header>::TIxenPacketOf(const void* p, unsigned n) : TIxenPacketOf() {
    // The header at p is read only once n covers it. A frame cut shorter than its stated length
    // keeps the empty header; bytes beyond the stated length are kept.
    if (p == nullptr || n < Header::DataOffset || n < statedLength(static_cast<const Header*>(p))) return;
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    Buffer.assign(bytes, bytes + n);
}

template <class Header>
bool TIxenPacketOf<Header>::IsCheckSumValid() const {
    // An empty buffer passes this test but never IsValid.
    return Buffer.empty() || header()->IsCheckSumValid(size());
}

template <class Header>
bool TIxenPacketOf<Header>::IsValid() const {
    return !Buffer.empty() && header()->IsValid() && header()->IsCheckSumValid(size());
}

template <class Header>
void TIxenPacketOf<Header>::CheckSumNegCalc() {
    if (!Buffer.empty()) header()->CheckSumNegCalc(size());
}

template <class Header>
void TIxenPacketOf<Header>::CreateKey() {
    if (!Buffer.empty()) header()->CreateKey();
}

template <class Header>
bool TIxenPacketOf<Header>::PrepareSend() {
    if (Buffer.empty()) return false;
    header()->PrepareSend(size(), true);
    return true;
}

template <class Header>
bool TIxenPacketOf<Header>::PrepareSend(std::vector<std::uint8_t>& out) const {
    // The header is prepared on the copy, so this object's bytes stay as they were.
    out = Buffer;
    if (out.empty()) return false;
    reinterpret_cast<Header*>(out.data())->PrepareSend(unsigned(out.size()), true);
    return true;
}

template <class Header>
bool TIxenPacketOf<Header>::RetreiveData() {
    return !Buffer.empty() && header()->RetreiveData(size());
}

template <class Header>
bool TIxenPacketOf<Header>::RetreiveData(void* out, unsigned outSize) {
    return !Buffer.empty() && header()->RetreiveData(size(), out, outSize);
}

template class TIxenPacketOf<IxenPacketHeader1_t_>;
template class TIxenPacketOf<IxenPacketHeader2_t_>;

const TIxenPacketGetMethod IxenPacketsGetMethod[2] = {&TIxenPacket1::RetreivePacket, &TIxenPacket2::RetreivePacket};
