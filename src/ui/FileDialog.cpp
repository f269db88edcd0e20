/*
 * Translates the program's "|"-separated filters into Qt's form and shows the Qt file dialogs, or
 * hands the whole request to an installed hook instead.
 */
#include "ui/FileDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <vector>

namespace ui {

namespace {

FileDialogHook& FileDialogHookSlot() {
    static FileDialogHook hook;
    return hook;
}

// Keeps empty parts: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string QtFileFilter(std::string_view filter) {
    if (filter.empty()) return {};
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::string out;
    // Steps through the parts in pairs, adding a trailing name without a pattern bare: "Settings
    // (*.wSet)|*.wSet|All|*" becomes "Settings (*.wSet);;All (*)".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        const std::string_view name = parts[i];
        const std::string_view pattern = i + 1 < parts.size() ? parts[i + 1] : std::string_view();
        if (!out.empty()) out += ";;";
        out += name;
        if (!pattern.empty() && name.find('(') == std::string_view::npos) {
            out += " (";
            out += pattern;
            out += ')';
        }
    }
    return out;
}

std::string FilterExtension(std::string_view filter, int index) {
    const std::vector<std::string_view> parts = Split(filter, '|');
    // Index 1 reads parts[1], the first pattern; an index below 1 is refused by the check before
    // any read.
    const std::size_t at = std::size_t(index) * 2 - 1;
    if (index < 1 || at >= parts.size()) return {};
    std::string_view pattern = parts[at];
    pattern = pattern.substr(0, pattern.find(';'));  // the first of several patterns
    // "*.bmp" gives ".bmp"; "*" fails the prefix test, and "*.*" has a wildcard after the dot, so
    // both give empty.
    if (pattern.substr(0, 2) != "*." || pattern.find_first_of("*?", 2) != std::string_view::npos) return {};
    return std::string(pattern.substr(1));
}

std::optional<std::string> AskFileName(const FileRequest& request) {
    if (FileDialogHookSlot()) return FileDialogHookSlot()(request);
    QString start = Utf8(request.folder);
    // The folder and the name are joined with "/" only when a folder is given.
    if (!request.fileName.empty()) start += (start.isEmpty() ? QString() : QStringLiteral("/")) + Utf8(request.fileName);
    const QString filter = Utf8(QtFileFilter(request.filter));
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // Splitting an empty filter yields one empty entry, so front() always has an element.
    QString selected = filters.front();
    const QString title = Utf8(request.title);
    const QString chosen =
        request.save ? QFileDialog::getSaveFileName(request.owner, title, start, filter, &selected,
                                                    QFileDialog::DontConfirmOverwrite)
                     : QFileDialog::getOpenFileName(request.owner, title, start, filter, &selected);
    if (chosen.isEmpty()) return std::nullopt;
    // indexOf gives -1 for a filter not in the list, which becomes 0.
    if (request.chosenFilter) *request.chosenFilter = int(filters.indexOf(selected)) + 1;
    return chosen.toStdString();
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    auto previous = std::move(FileDialogHookSlot());
    FileDialogHookSlot() = std::move(hook);
    return previous;
}

}  // namespace ui
