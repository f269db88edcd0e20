#pragma once
// The English text of the box that tells a change refused because the link cannot carry it to its device, as
// every test of such a refusal expects it word for word.
namespace gui_test {

inline constexpr const char* kNotWritten =
    "The change has not been written: the device it goes to cannot be reached now (no connection, the connection "
    "is still being set up, or no OBD source is chosen). The value the device holds is shown again.";

}  // namespace gui_test
