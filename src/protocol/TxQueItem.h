#pragma once
// One request of the transport's transmit queue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "protocol/IxenPacketSet.h"

// The bytes of a request: one or more complete frames, ready for the line.
// Copies share one array until one of them is made private, so queuing and
// re-queuing an item copies no bytes; Edit never changes the bytes that
// another copy sees.
class TTxBytes {
public:
    TTxBytes() = default;
    TTxBytes(std::vector<unsigned char> bytes)
        : data_(bytes.empty() ? nullptr : std::make_shared<std::vector<unsigned char>>(std::move(bytes))) {}
    TTxBytes(const void* data, std::size_t size)
        : TTxBytes(size && data ? std::vector<unsigned char>(static_cast<const unsigned char*>(data),
                                                             static_cast<const unsigned char*>(data) + size)
                                : std::vector<unsigned char>()) {}
    explicit TTxBytes(std::string_view bytes) : TTxBytes(bytes.data(), bytes.size()) {}

    const unsigned char* data() const { return data_ ? data_->data() : nullptr; }
    std::size_t size() const { return data_ ? data_->size() : 0; }
    bool empty() const { return size() == 0; }
    const unsigned char* begin() const { return data(); }
    const unsigned char* end() const { return data() + size(); }
    unsigned char operator[](std::size_t i) const { return (*data_)[i]; }

    // Whether another copy shares these bytes.
    bool Shared() const { return data_ && data_.use_count() > 1; }
    // Gives this copy its own array when it shares one.
    void MakePrivate() {
        if (Shared()) data_ = std::make_shared<std::vector<unsigned char>>(*data_);
    }
    // The bytes for changing in place (made private first).
    std::vector<unsigned char>& Edit() {
        if (!data_) data_ = std::make_shared<std::vector<unsigned char>>();
        MakePrivate();
        return *data_;
    }
    void clear() { data_.reset(); }

private:
    std::shared_ptr<std::vector<unsigned char>> data_;
};

struct TTxQueItem {
    static constexpr std::uint32_t TimeOutFromLength = 0xFFFFFFFFu;  // time-out computed when sent
    static constexpr std::uint64_t NoTime = ~std::uint64_t{0};

    TTxBytes Bytes;
    std::uint32_t TimeOut = TimeOutFromLength;  // ms
    std::uint64_t Time = NoTime;                // system time when queued, then when sent (100 ns)
    TIxenPacketsMsg Awaited = TIxenPacketsMsg::None();
    std::uint32_t ReplyPos = 0;  // position in Bytes of the frame whose replies are awaited
    std::uint32_t Retries = 0;   // further attempts after a reply loss
    std::int32_t Tag = 0;        // the caller's, carried unchanged

    bool AwaitsNothing() const { return Bytes.empty() || Awaited.Reply.IsEmpty(); }
    bool NeedsNoRetry() const { return Retries == 0 || AwaitsNothing(); }
    // Empties the bytes and forgets the awaited reply; time-out, time and tag stay.
    void Reset() {
        Bytes.clear();
        Awaited = TIxenPacketsMsg::None();
        ReplyPos = 0;
        Retries = 0;
    }
};

using TxQueItem_t_ = TTxQueItem;
