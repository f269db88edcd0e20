#pragma once
// Open and save dialogs as the program shows them: a title, a filter in the
// class library's "Name (*.ext)|*.ext" form, a start folder and a proposed
// name. Tests install a hook, which sees every request and answers it
// instead of a shown dialog.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace ui {

struct FileRequest {
    QWidget* owner = nullptr;
    bool save = false;
    std::string title;
    std::string filter;  // "Settings files (*.wSet)|*.wSet|..."
    std::string folder;
    std::string fileName;
    // When set, takes the filter the installer left the dialog on: 1 for the
    // first, as the class library counts (0: none of them).
    int* chosenFilter = nullptr;
};

// Main thread. The chosen path, or nothing when the dialog was cancelled.
// A save dialog does not ask about an existing file: its caller does.
std::optional<std::string> AskFileName(const FileRequest& request);

using FileDialogHook = std::function<std::optional<std::string>(const FileRequest&)>;
// Installs the answer hook (null: dialogs are shown again); returns the previous one.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// The class library's filter as Qt's: pairs of name and pattern separated by
// "|" become "name (pattern)" entries separated by ";;" (a name that already
// shows its pattern in parentheses is kept as it is).
std::string QtFileFilter(std::string_view filter);

// The extension the index-th filter (1 for the first) gives a name typed
// without one: ".bmp" for the pattern "*.bmp"; empty for "*", "*.*" and an
// index outside the list.
std::string FilterExtension(std::string_view filter, int index);

}  // namespace ui
