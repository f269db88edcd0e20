#pragma once
// A window's widgets found as the installer and the Parts name them: by their
// object names (component names), never through the window's members.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace gui_test {

// The descendant of root with this object name and type, or null.
template <class T>
T* FindOrNull(const QObject& root, const QString& name) {
    return root.findChild<T*>(name);
}

// The descendant of root with this object name and type; a test failure (and null) when there is none.
template <class T>
T* Find(const QObject& root, const QString& name) {
    T* found = FindOrNull<T>(root, name);
    if (!found) ADD_FAILURE() << "no " << name.toStdString() << " in " << root.objectName().toStdString();
    return found;
}
template <class T>
T* Find(const QObject& root, const char* name) {
    return Find<T>(root, QString::fromLatin1(name));
}

}  // namespace gui_test
