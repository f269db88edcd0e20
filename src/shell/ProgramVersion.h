#pragma once
// The program's file version, as the title and the About box show it.
#include <string_view>

namespace shell {

inline constexpr std::string_view kFileVersion = "1.0.0.0";

}  // namespace shell
