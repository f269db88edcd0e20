#pragma once
// Live frames built by hand from the frame layout: header, session byte, then
// the status block and every later block, each behind its own length byte.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ModelFakes.h"

namespace model_test {

using Bytes = std::vector<std::uint8_t>;

struct LiveFrameSpec {
    Bytes header{0x11, 0x22, 0x33, 0x44, 0x26, 0x0A};  // bytes 0-5, as received
    std::uint8_t session = 0x5A;
    // mode, state, work-state code and data, speed low and high, load, map row and column
    Bytes status{0x00, 0x01, 0, 0, 80, 0, 25, 3, 4};
    Bytes sensors = Bytes(32, 0);
    Bytes times = Bytes(16, 0);
    Bytes obd;
    Bytes mapRow;
    std::optional<Bytes> calibration;
    // Bytes after the last block (so that a calibration block is not the last byte).
    Bytes tail;

    LiveFrameSpec& mode(std::uint8_t b) { return status[0] = b, *this; }
    LiveFrameSpec& state(std::uint8_t b) { return status[1] = b, *this; }
    LiveFrameSpec& work(std::uint8_t code, std::uint8_t data = 0) {
        status[2] = code;
        status[3] = data;
        return *this;
    }
    LiveFrameSpec& rpm(unsigned raw) {
        status[4] = static_cast<std::uint8_t>(raw);
        status[5] = static_cast<std::uint8_t>(raw >> 8);
        return *this;
    }
    LiveFrameSpec& level(std::uint8_t b) { return sensors[9] = b, *this; }  // position 10 of the block

    Bytes build() const {
        Bytes f = header;
        f.push_back(session);
        const auto block = [&f](const Bytes& b) {
            f.push_back(static_cast<std::uint8_t>(b.size()));
            f.insert(f.end(), b.begin(), b.end());
        };
        block(status);
        block(sensors);
        block(times);
        block(obd);
        block(mapRow);
        if (calibration) block(*calibration);
        f.insert(f.end(), tail.begin(), tail.end());
        return f;
    }
};

// A model with a recording link; live frames go through the dispatcher's steps.
struct LiveFixture : LiveModel {
    // Store, decode and stamp, as the dispatcher does; returns the record.
    const std::uint8_t* feed(const Bytes& frame) {
        model.StoreLiveFrame(frame.data(), frame.size());
        model.ProcessLiveFrame(model.LiveRecord(), frame.size());
        model.StampLiveRecord();
        return model.LiveRecord();
    }
    const std::uint8_t* feed(const LiveFrameSpec& spec) { return feed(spec.build()); }
    TTransmisjaBiezaca& t() { return model.GetTransmission(); }
    TParametrBiezacy& p(int id) { return model.GetLiveParameter(id); }
};

// Collects the administration log.
struct LogRecorder {
    void OnLog(const std::string& text, std::uint32_t colour) { lines.push_back({text, colour}); }
    TControllerLogHandler handler() { return TControllerLogHandler(this, &LogRecorder::OnLog); }
    std::vector<std::pair<std::string, std::uint32_t>> lines;
};

}  // namespace model_test
