#include "dialogs/BluetoothPairingRules.h"

#include <algorithm>
#include <iterator>

namespace bluetooth_devices {

namespace {

// Texts of section 6 (Tag x 100), each naming what to check.
constexpr std::int32_t kRefusedTag = 628;        // the PIN's value in the options file, the adapter ready to pair
constexpr std::int32_t kUnreachableTag = 629;    // the adapter powered, in reach, ready to pair
constexpr std::int32_t kAlreadyPairedTag = 630;  // its port in the Connection menu
constexpr std::int32_t kInProgressTag = 631;     // another pairing to wait for

struct TFailure {
    std::string_view errorName;
    std::int32_t tag;
};

// The errors BlueZ's Device1.Pair answers with, and D-Bus's own when no answer came in time.
constexpr TFailure kFailures[] = {
    {"org.bluez.Error.AuthenticationFailed", kRefusedTag},
    {"org.bluez.Error.AuthenticationRejected", kRefusedTag},
    {"org.bluez.Error.AuthenticationCanceled", kRefusedTag},
    {"org.bluez.Error.AuthenticationTimeout", kRefusedTag},
    {"org.bluez.Error.ConnectionAttemptFailed", kUnreachableTag},
    {"org.bluez.Error.Failed", kUnreachableTag},
    {"org.freedesktop.DBus.Error.NoReply", kUnreachableTag},
    {"org.freedesktop.DBus.Error.Timeout", kUnreachableTag},
    {"org.bluez.Error.AlreadyExists", kAlreadyPairedTag},
    {"org.bluez.Error.InProgress", kInProgressTag},
};

}  // namespace

std::int32_t PairingFailureTag(std::string_view errorName) {
    const auto found = std::find_if(std::begin(kFailures), std::end(kFailures),
                                    [&](const TFailure& f) { return f.errorName == errorName; });
    return found == std::end(kFailures) ? 0 : found->tag;
}

std::string PairingFailedStatus(const std::function<std::string(std::int32_t tag)>& text, const std::string& device,
                                std::string_view errorName, const std::string& reason, const std::string& optionsFile) {
    std::string status = text(kPairingFailedTag) + ": " + device;
    const std::int32_t tag = PairingFailureTag(errorName);
    if (tag) status += "\n" + text(tag);
    // The refusal's text ends with "The options file:", in the installer's language.
    if (tag == kRefusedTag) status += "\n" + optionsFile;
    return status + "\n(" + reason + ")";
}

}  // namespace bluetooth_devices
