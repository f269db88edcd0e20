#pragma once
// What both port benchmarks share: a COM port on a pseudo-terminal, a main
// thread that pumps the dispatcher as the GUI's event loop would.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>

#include "link/SerialPort.h"
#include "platform/ComPortAliases.h"
#include "platform/Dispatcher.h"
#include "platform/PtyPair.h"

namespace bench_port {

struct PortOnPty {
    platform::Dispatcher dispatcher;
    platform::MemorySettingsStore store;
    testing_pty::PtyPair peer;
    std::unique_ptr<TSerialPort> port;

    PortOnPty() {
        platform::SetMainDispatcher(&dispatcher);
        platform::SetComPortStore(&store);
        platform::ComPortTable().SetAlias(1, peer.path);
        port = std::make_unique<TSerialPort>(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port->SetSerPortName("COM1");
        port->AutoReceive = true;
    }
    ~PortOnPty() {
        port.reset();
        platform::SetComPortStore(nullptr);
        platform::SetMainDispatcher(nullptr);
    }
    // The main thread's loop: sleeps until a call is posted, runs it, until done() or the time is up.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            dispatcher.pump();
            if (done()) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{dispatcher.wakeFd(), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
        }
    }
};

}  // namespace bench_port
