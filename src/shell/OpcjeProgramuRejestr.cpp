/*
 * Keeps the program's options in an options file under the root folder. OpenKey makes the file
 * object for one key path. Each ReadXDef returns the stored value, or writes and returns the
 * default when the name does not exist. Before OpenKey, reads give their defaults and writes are
 * dropped. RestoreWindow binds a window and the names of its six placement values, reads the two
 * remember flags and applies the stored position and size. The destructor writes the placement
 * back through storeWindowPlacement.
 */
#include "shell/OpcjeProgramuRejestr.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr const char* kOptionsFileName = "/options.ini";

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// A stored position is used only while some screen still shows the window's
// title bar there (a monitor that was unplugged would hide it).
bool onSomeScreen(const QPoint& topLeft, const QSize& size) {
    // The title bar is taken as a 24-pixel strip across the window's top, at least 1 pixel wide,
    // so a zero-width size still gives a non-empty rectangle to test.
    constexpr int kTitleBarHeight = 24;
    const QRect titleBar(topLeft, QSize(std::max(size.width(), 1), kTitleBarHeight));
    // availableGeometry leaves out task bars, so a title bar wholly under one does not count as
    // shown.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(titleBar)) return true;
    return false;
}

}  // namespace

TOpcjeProgramuRejestr::TOpcjeProgramuRejestr() : root_(platform::UserConfigDir()) {}

TOpcjeProgramuRejestr::~TOpcjeProgramuRejestr() { storeWindowPlacement(); }

void TOpcjeProgramuRejestr::SetRootKey(const std::string& folder) { root_ = folder; }

void TOpcjeProgramuRejestr::OpenKey(const std::string& keyPath) {
    // The path is joined from root_ here, so SetRootKey must come before OpenKey to take effect on
    // this key.
    file_ = std::make_unique<platform::OptionsFile>(root_ + kOptionsFileName, keyPath);
}

std::int32_t TOpcjeProgramuRejestr::ReadIntegerDef(const std::string& name, std::int32_t def) {
    if (!file_) return def;
    if (const auto value = file_->ReadInteger(name)) return *value;
    // Example: "Lang" missing with def 2 writes Lang=2 and returns 2; the next run reads the
    // stored 2.
    if (!file_->Exists(name)) file_->WriteInteger(name, def);
    return def;
}

bool TOpcjeProgramuRejestr::ReadBoolDef(const std::string& name, bool def) {
    // Booleans are integers in the key, as the registry keeps them.
    return ReadIntegerDef(name, def ? 1 : 0) != 0;
}

std::string TOpcjeProgramuRejestr::ReadStringDef(const std::string& name, const std::string& def) {
    if (!file_) return def;
    if (auto value = file_->ReadText(name)) return *value;
    if (!file_->Exists(name)) file_->WriteText(name, def);
    return def;
}

double TOpcjeProgramuRejestr::ReadFloatDef(const std::string& name, double def) {
    if (!file_) return def;
    if (const auto value = file_->ReadFloat(name)) return *value;
    if (!file_->Exists(name)) file_->WriteFloat(name, def);
    return def;
}

void TOpcjeProgramuRejestr::WriteInteger(const std::string& name, std::int32_t value) {
    if (file_) file_->WriteInteger(name, value);
}

void TOpcjeProgramuRejestr::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TOpcjeProgramuRejestr::WriteString(const std::string& name, const std::string& value) {
    if (file_) file_->WriteText(name, value);
}

void TOpcjeProgramuRejestr::WriteFloat(const std::string& name, double value) {
    if (file_) file_->WriteFloat(name, value);
}

void TOpcjeProgramuRejestr::DeleteValue(const std::string& name) {
    if (file_) file_->DeleteValue(name);
}

bool TOpcjeProgramuRejestr::ValueExists(const std::string& name) const { return file_ && file_->Exists(name); }

void TOpcjeProgramuRejestr::SetRememberPosition(bool on) {
    rememberPosition_ = on;
    // Written under the name RestoreWindow bound, so RestoreWindow has to come first.
    WriteBool(posName_, on);
}

void TOpcjeProgramuRejestr::SetRememberSize(bool on) {
    rememberSize_ = on;
    WriteBool(sizeName_, on);
}

void TOpcjeProgramuRejestr::RestoreWindow(QWidget* form, const std::string& posName, const std::string& sizeName,
                                          const std::string& leftName, const std::string& topName,
                                          const std::string& widthName, const std::string& heightName) {
    form_ = form;
    posName_ = posName;
    sizeName_ = sizeName;
    leftName_ = leftName;
    topName_ = topName;
    widthName_ = widthName;
    heightName_ = heightName;
    // The current flags are the defaults, so a missing flag is written as false or as whatever was
    // set before.
    rememberPosition_ = ReadBoolDef(posName_, rememberPosition_);
    rememberSize_ = ReadBoolDef(sizeName_, rememberSize_);
    if (!form) return;
    // A maximized window keeps its state, and both coordinates must exist, so ReadIntegerDef's
    // defaults are not used here.
    if (rememberPosition_ && file_ && file_->Exists(leftName_) && file_->Exists(topName_) &&
        !(form->windowState() & Qt::WindowMaximized)) {
        const QPoint topLeft(ReadIntegerDef(leftName_, form->x()), ReadIntegerDef(topName_, form->y()));
        if (onSomeScreen(topLeft, form->size())) form->move(topLeft);
    }
    if (rememberSize_ && file_ && file_->Exists(widthName_) && file_->Exists(heightName_)) {
        const int width = ReadIntegerDef(widthName_, form->width());
        const int height = ReadIntegerDef(heightName_, form->height());
        // A stored size equal to the primary screen's marks a maximized window, since
        // storeWindowPlacement writes the screen size then. Example: 1920x1080 stored on a
        // 1920x1080 screen maximizes, and 1280x800 resizes.
        if (QSize(width, height) == screenSize())
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
        else if (width > 0 && height > 0)
            form->resize(width, height);
    }
}

void TOpcjeProgramuRejestr::storeWindowPlacement() {
    // form_ is a QPointer, so a window already destroyed reads as null and nothing is written.
    if (!form_) return;
    if (rememberPosition_) {
        WriteInteger(leftName_, form_->x());
        WriteInteger(topName_, form_->y());
    }
    if (rememberSize_) {
        const bool maximized = form_->windowState() & Qt::WindowMaximized;
        // The screen size stands for maximized, as RestoreWindow expects.
        const QSize size = maximized ? screenSize() : form_->size();
        WriteInteger(widthName_, size.width());
        WriteInteger(heightName_, size.height());
    }
}

void TOpcjeProgramuRejestr::ResetAll() {
    // Emptied in place: the file object stays, as the COM port name table holds it.
    if (file_) file_->DeleteAll(kComPortNamesPrefix);
}
