/*
 * Answers OBD requests from one ObdVehicle, either for the controller (context 5) or for the OBD
 * module. A shared answer template does the work and each serveObd wraps its reply in that
 * source's frame. The vehicle's live OBD block, supported-PID bitmap and selection reply are built
 * here from its fields. The module side also serves its settings copy, read whole and written by
 * offset.
 */
#include "sim/ObdVehicle.h"

#include <algorithm>

#include "sim/Controller.h"
#include "sim/ObdModule.h"

namespace sim {

namespace {

constexpr std::uint8_t kStored = 3, kErase = 4, kPending = 7, kPermanent = 10, kSelection = 133, kSelect = 134,
                       kSupported = 135, kModuleSettings = 139, kWriteSettings = 140;

// Codes are concatenated two bytes each with no count, e.g. P0301 and P0420 give 03 01 04 20.
Bytes codeList(const std::vector<ObdVehicle::Code>& codes) {
    Bytes out;
    for (const ObdVehicle::Code& c : codes) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Most significant byte first: 0x18DAF110 becomes 18 DA F1 10.
void putBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One OBD request, answered from the car; reply(message, data) sends the source's frame.
template <typename Reply>
void answer(ObdVehicle& car, const Request& r, Reply reply) {
    switch (r.message) {
    case kStored: reply(codeList(car.stored)); break;
    case kPending: reply(codeList(car.pending)); break;
    case kPermanent: reply(codeList(car.permanent)); break;
    // Erasing clears stored and pending codes but keeps permanent ones, and counts the erasure.
    case kErase:
        car.stored.clear();
        car.pending.clear();
        ++car.erasures;
        reply({});
        break;
    case kSelection: reply(car.selectionReply()); break;
    // Unless byte 0 equals the number of bytes after it, the request gets no reply; byte 1 is not
    // read, and every PID from byte 2 on is treated as one list.
    case kSelect: {
        // The byte count, the count of the first list, then the PIDs of both lists.
        if (r.data.size() < 2 || r.data[0] != r.data.size() - 1) return;
        car.selected.clear();
        // A PID is kept only when it is not already required and the total stays under 10; with 3
        // required, only the first 7 new ones are kept.
        for (std::size_t i = 2; i < r.data.size(); ++i)
            if (car.required.size() + car.selected.size() < ObdVehicle::kMaxPids &&
                std::find(car.required.begin(), car.required.end(), r.data[i]) == car.required.end())
                car.selected.push_back(r.data[i]);
        reply({});
        break;
    }
    case kSupported: reply(car.supportedReply()); break;
    default: break;
    }
}

}  // namespace

Bytes ObdVehicle::unpluggedBlock() {
    return {0, 0, 0, 0, 0};  // link state 0 (down), no protocol, no values
}

Bytes ObdVehicle::block() const {
    // First byte: link state in the high nibble, protocol in the low, so the defaults 12 and 6
    // give 0xC6; only two bits of the mode value are kept.
    Bytes b{static_cast<std::uint8_t>(linkState << 4 | (protocol & 15)), errorBits,
            static_cast<std::uint8_t>(modeValue & 3), number4, number5};
    const std::size_t head = b.size();
    auto add = [&](std::uint8_t pid) {
        const auto v = values.find(pid);
        if (v == values.end()) return;
        b.push_back(pid);
        b.insert(b.end(), v->second.begin(), v->second.end());
    };
    for (std::uint8_t pid : required) add(pid);
    for (std::uint8_t pid : selected) add(pid);
    // Bit 2 of the mode byte announces PID entries; PIDs missing from values are skipped, so the
    // flag stays clear when none have values.
    if (b.size() > head) b[2] |= 0x04;  // PID values follow
    return b;
}

// Eight words of 32 PIDs (most significant bit first), the ECU byte and four addresses.
Bytes ObdVehicle::supportedReply() const {
    std::uint32_t words[8] = {};
    for (std::uint8_t pid : supported)
        if (pid >= 1) words[(pid - 1) / 32] |= 0x80000000u >> ((pid - 1) % 32);
    Bytes out;
    for (std::uint32_t w : words) putBe32(out, w);
    const std::size_t count = std::min<std::size_t>(ecus.size(), 4);
    // The selected ECU goes in the high nibble and the count, at most 4, in the low; the defaults
    // give 0x11, and unused address slots are zero.
    out.push_back(static_cast<std::uint8_t>(selectedEcu << 4 | count));
    for (std::size_t i = 0; i < 4; ++i) putBe32(out, i < count ? ecus[i] : 0);
    return out;
}

Bytes ObdVehicle::selectionReply() const {
    // The required count, then the total count, then both lists.
    Bytes out{static_cast<std::uint8_t>(required.size()), static_cast<std::uint8_t>(required.size() + selected.size())};
    out.insert(out.end(), required.begin(), required.end());
    out.insert(out.end(), selected.begin(), selected.end());
    return out;
}

void serveObd(ObdVehicle& vehicle, Controller& controller) {
    for (std::uint8_t message : {kStored, kErase, kPending, kPermanent, kSelection, kSelect, kSupported})
        controller.on(5, message, message, [&vehicle, &controller](const Request& r, Answer& a) {
            answer(vehicle, r, [&](const Bytes& data) { controller.reply(a, r, data); });
        });
}

void serveObd(ObdVehicle& vehicle, ObdModule& module) {
    for (std::uint8_t message : {kStored, kErase, kPending, kPermanent, kSelection, kSelect, kSupported})
        module.on(message, message, [&vehicle](const Request& r, Answer& a) {
            // Module replies use the module's own frame with the request's message number.
            answer(vehicle, r, [&](const Bytes& data) { a.frame1(ObdModule::kDeviceByte, r.message, data); });
        });
    // The module's settings copy, one byte per setting id.
    module.on(kModuleSettings, kModuleSettings, [&module](const Request& r, Answer& a) {
        // A settings read with any data gets no reply.
        if (!r.data.empty()) return;
        a.frame1(ObdModule::kDeviceByte, kModuleSettings, module.settings);
    });
    module.on(kWriteSettings, kWriteSettings, [&module](const Request& r, Answer& a) {
        if (r.data.size() < 5) return;
        // Offset and length are little-endian; exactly length bytes must follow the four-byte head
        // and fit inside settings, e.g. 05 00 02 00 AA BB writes ids 5 and 6.
        const std::size_t offset = r.data[0] | r.data[1] << 8, length = r.data[2] | r.data[3] << 8;
        if (length == 0 || length != r.data.size() - 4 || offset + length > module.settings.size()) return;
        std::copy(r.data.begin() + 4, r.data.end(), module.settings.begin() + static_cast<std::ptrdiff_t>(offset));
        a.frame1(ObdModule::kDeviceByte, kWriteSettings, {});
    });
    // The loader (240, 242, 243) is the module's own (ObdModuleLoader.cpp).
}

}  // namespace sim
