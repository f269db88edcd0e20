#include "shell/UnwrittenChange.h"

#include "shell/ModulJezyka.h"

namespace shell {

namespace {
// [11] "The change has not been written: ..."
constexpr unsigned kUnwrittenChangeText = 197;
}  // namespace

std::string UnwrittenChangeText(TModulJezyka& language) { return language.MessageText(kUnwrittenChangeText); }

}  // namespace shell
