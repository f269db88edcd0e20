/*
 * Passes open and run requests to QDesktopServices and QProcess or, when a hook is installed, only
 * to the hook, which then answers even an empty target.
 */
#include "ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <utility>

namespace ui {

namespace {

DesktopHook& DesktopHookSlot() {
    static DesktopHook hook;
    return hook;
}

// A URL with a scheme stays as it is; anything else is a local path.
QUrl UrlOf(const std::string& target) {
    const QString text = QString::fromStdString(target);
    const QUrl url(text, QUrl::StrictMode);
    // A URL needs a valid strict parse and a scheme of two or more letters; a one-letter scheme,
    // as in "C:/x", is taken for a path.
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(QDir::cleanPath(text));
}

}  // namespace

bool OpenWithDesktop(const std::string& target) {
    if (DesktopHookSlot()) return DesktopHookSlot()(DesktopRequest{DesktopRequest::Kind::Open, target, {}});
    if (target.empty()) return false;
    return QDesktopServices::openUrl(UrlOf(target));
}

bool RunDetached(const std::string& program, const std::string& workingFolder) {
    if (DesktopHookSlot()) return DesktopHookSlot()(DesktopRequest{DesktopRequest::Kind::Run, program, workingFolder});
    // No arguments are passed, so the program text names the executable alone.
    return QProcess::startDetached(QString::fromStdString(program), {}, QString::fromStdString(workingFolder));
}

DesktopHook SetDesktopHook(DesktopHook hook) { return std::exchange(DesktopHookSlot(), std::move(hook)); }

}  // namespace ui
