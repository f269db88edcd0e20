// Whatever arrives on the line, the simulator neither crashes nor reads past
// what it was given (this runs under the sanitizers in CI).
#include <gtest/gtest.h>

#include <random>

#include "SimClient.h"

namespace {

using namespace simtest;

TEST(Robustness, RandomFramesOfEveryKindAndRandomNoise) {
    sim::BusConfig config;
    config.slave = config.master;
    Client client(config);
    std::mt19937 random(20260115);
    auto bytes = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        return b;
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes out;
        switch (random() % 4) {
        case 0:  // any format-1 request with short data
            out = request1(static_cast<std::uint8_t>(random() % 8), static_cast<std::uint8_t>(random()),
                           bytes(random() % 12), random() % 2);
            break;
        case 1:  // a write with any address words
            out = request1(2, static_cast<std::uint8_t>(random()), bytes(random() % 40));
            break;
        case 2: {  // the panel, mostly its own messages, any data
            static constexpr std::uint8_t kPanel[] = {4, 5, 6, 8, 127, 128, 129};
            const auto message = random() % 2 ? kPanel[random() % 7] : static_cast<std::uint8_t>(random());
            out = request2(message, 4, bytes(random() % 8));
            break;
        }
        default:  // noise, with start bytes among it
            out = bytes(random() % 30);
            for (auto& b : out)
                if (random() % 5 == 0) b = 0x55;
        }
        client.link.write(out);
        client.link.advanceBy(static_cast<Micros>(random() % 80) * kMs);
        client.link.takeReceived();
    }
    EXPECT_GT(client.bus.log().size(), 1000u);
}

}  // namespace
