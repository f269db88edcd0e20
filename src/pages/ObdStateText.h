#pragma once
// The OBD state panel's text and colour for an OBD link state, and the
// protocol panel's text, without widgets.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pages {

struct TObdStateLook {
    std::string text;
    std::uint32_t colour = 0;  // red in the low byte
};
// connectionText(n): the connection-state text n. nullopt: a state the panel
// does not show (it stays as it is).
std::optional<TObdStateLook> ObdStateLook(int state, int errorCode,
                                          const std::function<std::string(int)>& connectionText);
// An OBD error code, a blank and its name ("3 INIT_ERROR"; "7 " for a code without a name).
std::string ObdErrorCodeText(int code);
// listText(v): the OBD protocol setting's list text of v; "-" for no protocol (-1).
std::string ObdProtocolText(int value, const std::function<std::string(int)>& listText);

}  // namespace pages
