#pragma once
// What the program hands to the desktop: a folder, document or link opened
// with the desktop's default application (the Windows shell's "open"), and a
// program started on its own. Neither reports the desktop's own failures to
// the installer; the callers decide whether a refusal is worth a message.
// Tests install a hook, which sees every request and answers it instead.
#include <functional>
#include <string>

namespace ui {

struct DesktopRequest {
    enum class Kind { Open, Run };
    Kind kind = Kind::Open;
    std::string target;         // a path or a URL ("mailto:...", "https://...")
    std::string workingFolder;  // Run: the program's working folder
};

// Main thread. Opens a path or URL with the desktop; false when the desktop refused.
bool OpenWithDesktop(const std::string& target);
// Starts a program detached from this one, in the given working folder; false when it could not start.
bool RunDetached(const std::string& program, const std::string& workingFolder);

using DesktopHook = std::function<bool(const DesktopRequest&)>;
// Installs the answer hook (null: requests reach the desktop again); returns the previous one.
DesktopHook SetDesktopHook(DesktopHook hook);

}  // namespace ui
