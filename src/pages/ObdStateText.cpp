/*
 * Maps an OBD link state to the state panel's text and colour. Connection texts come from the
 * caller's function, and a lost link shows the error code with its name. It also gives the
 * protocol panel's text.
 */
#include "pages/ObdStateText.h"

#include <iterator>

#include "shell/WindowCodes.h"
#include "ui/VclColor.h"

namespace pages {

namespace {

constexpr const char* kErrorNames[] = {"BUS_ERROR", "CAN_ERROR", "INIT_ERROR", "NO_DATA", "DATA_ERROR", "MCP_ERROR"};
constexpr std::uint32_t kOrange = 33023;

}  // namespace

std::string ObdErrorCodeText(int code) {
    std::string text = std::to_string(code) + " ";
    // The code must fall within 1 to 6 (the size of kErrorNames) to pick a name, so 3 gives "3
    // INIT_ERROR" and 0 gives "0 ".
    if (code >= 1 && code <= int(std::size(kErrorNames))) text += kErrorNames[code - 1];
    return text;
}

std::optional<TObdStateLook> ObdStateLook(int state, int errorCode,
                                          const std::function<std::string(int)>& connectionText) {
    switch (state) {
    case olsNone: return TObdStateLook{connectionText(csNoConnection), ui::clRed};
    case olsSearching: return TObdStateLook{connectionText(csConnecting), ui::clSilver};
    case olsValuesFlow: return TObdStateLook{connectionText(csConnected), ui::clLime};
    case olsLost: return TObdStateLook{ObdErrorCodeText(errorCode), kOrange};
    case olsFirmware: return TObdStateLook{connectionText(csFirmware), ui::clFuchsia};
    // Any other state leaves the panel unchanged, since the caller receives nullopt.
    default: return std::nullopt;
    }
}

std::string ObdProtocolText(int value, const std::function<std::string(int)>& listText) {
    return value == -1 ? "-" : listText(value);
}

}  // namespace pages
