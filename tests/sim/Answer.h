#pragma once
// What a simulated device sends in reply to one request, and the table through
// which each device routes a request to the handler of its message kind.
#include <functional>
#include <random>
#include <vector>

#include "sim/Coding.h"
#include "sim/Request.h"

namespace sim {

// Keys of the frames a device sends; seeded, so a run is repeatable.
class KeySource {
public:
    explicit KeySource(std::uint32_t seed) : random_(seed) {}
    std::uint8_t key1() { return static_cast<std::uint8_t>(1 + random_() % 63); }
    std::uint8_t key2() { return static_cast<std::uint8_t>(1 + random_() % 255); }

private:
    std::mt19937 random_;
};

class Answer {
public:
    explicit Answer(KeySource& keys) : keys_(keys) {}

    void frame1(std::uint8_t deviceByte, std::uint8_t message, ByteView data) {
        frames_.push_back(f1::build(deviceByte, message, data, keys_.key1()));
    }
    void frame2(std::uint8_t message, std::uint8_t source, std::uint8_t destination, ByteView data) {
        frames_.push_back(f2::build(message, source, destination, data, keys_.key2()));
    }
    std::vector<Bytes>& frames() { return frames_; }
    bool empty() const { return frames_.empty(); }

private:
    KeySource& keys_;
    std::vector<Bytes> frames_;
};

// One handler per message kind; keys are the device's own numbering (context
// and message for a controller, message for the others). Later work adds or
// replaces handlers with on().
class HandlerTable {
public:
    using Handler = std::function<void(const Request&, Answer&)>;

    explicit HandlerTable(std::size_t keys) : handlers_(keys) {}
    void on(std::size_t first, std::size_t last, Handler handler) {
        for (std::size_t k = first; k <= last && k < handlers_.size(); ++k) handlers_[k] = handler;
    }
    // False when no handler takes this key.
    bool dispatch(std::size_t key, const Request& request, Answer& answer) const {
        if (key >= handlers_.size() || !handlers_[key]) return false;
        handlers_[key](request, answer);
        return true;
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace sim
