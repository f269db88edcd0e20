#pragma once
// A failed pairing of the Bluetooth device dialog in the installer's words:
// BlueZ's error name chooses the text that says what failed and what to
// check; BlueZ's own reason follows it, so that nothing of the cause is lost.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bluetooth_devices {

// The heading of a failed pairing, [6]062500 "Pairing failed"; alone for an error of no known kind.
inline constexpr std::int32_t kPairingFailedTag = 625;

// The Tag of the text that explains BlueZ's error; 0 for an error of no known kind.
std::int32_t PairingFailureTag(std::string_view errorName);

// The status line of a failed pairing: the heading with the device, the explanation (when the
// error is of a known kind), the options file's path after a refusal (its explanation names the
// PIN's value there), and BlueZ's reason in brackets, one line each. The PIN itself is never shown.
std::string PairingFailedStatus(const std::function<std::string(std::int32_t tag)>& text, const std::string& device,
                                std::string_view errorName, const std::string& reason, const std::string& optionsFile);

}  // namespace bluetooth_devices
