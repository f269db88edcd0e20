#pragma once
// Tags of the language module's texts that many forms share. Named once here,
// so that a form's own file holds only its own tags.
#include <cstdint>

namespace dialogs {

inline constexpr std::int32_t kCloseTag = 19;      // "Close"
inline constexpr std::int32_t kAdditionalInformationTag = 60;  // "Additional information"
inline constexpr std::int32_t kDefaultTag = 372;   // "Default"
inline constexpr std::int32_t kCancelTag = 7133;   // "Cancel"
inline constexpr std::int32_t kStartCalibrationTag = 7450;  // "Start calibration"
inline constexpr unsigned kNoConnectionText = 25;  // message: no connection to the controller
// Message: a change refused because the link could not carry it to its device (no link, a link being set up,
// no OBD source chosen): nothing was written, and the control shows the device's value again.
inline constexpr unsigned kUnwrittenChangeText = 197;
// Message: an OBD setting's change refused, the OBD source's own settings still being read.
inline constexpr unsigned kObdSettingsAwaitedText = 198;
// Message: a map chart edit whose setting bytes the controller confirmed and whose table was refused: the chart
// shows the table the controller holds.
inline constexpr unsigned kTablePartUnwrittenText = 199;

}  // namespace dialogs
