// Random switch settings files through the reader: no crash; a refused file
// leaves the block as it was; a taken one changes only what the file carries
// (colours, brightness, the loudness bits); and what the writer makes of the
// result reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "model/SwitchSettingsFile.h"

namespace {

namespace sb = model::switchblock;

sb::Block Start() {
    sb::Block b{};
    for (std::size_t i = 0; i < sb::kSize; ++i) b[i] = std::uint8_t(i * 7 + 1);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sb::Block start = Start();
    sb::Block block = start;
    const model::SwitchFileResult result = model::ApplySwitchSettings(std::span(data, size), block);
    if (!result.ok()) {
        if (block != start) std::abort();
        return 0;
    }
    if ((block[sb::kLoudness] & ~sb::kLoudnessMask) != (start[sb::kLoudness] & ~sb::kLoudnessMask)) std::abort();
    for (std::size_t i = sb::kEventSignal; i < sb::kSize; ++i)
        if (block[i] != start[i]) std::abort();

    const std::string text = model::SwitchSettingsText(block);
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127) std::abort();
    sb::Block again{};
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!model::ApplySwitchSettings(bytes, again).ok()) std::abort();
    for (std::size_t i = 0; i <= sb::kBrightness; ++i)
        if (again[i] != block[i]) std::abort();
    if ((again[sb::kLoudness] & sb::kLoudnessMask) != (block[sb::kLoudness] & sb::kLoudnessMask)) std::abort();
    return 0;
}
