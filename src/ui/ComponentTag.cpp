/*
 * Stores tags and an owned-elsewhere mark as dynamic properties on any QObject; reading an unset
 * property gives an invalid QVariant, which converts to 0 or false.
 */
#include "ui/ComponentTag.h"

#include <QObject>
#include <QVariant>

namespace ui {

namespace {
constexpr const char* kTagProperty = "halvaneTag";
constexpr const char* kOwnedElsewhereProperty = "halvaneOwnedElsewhere";
}

void SetOwnedElsewhere(QObject* object) {
    if (object) object->setProperty(kOwnedElsewhereProperty, true);
}

bool IsOwnedElsewhere(const QObject* object) { return object && object->property(kOwnedElsewhereProperty).toBool(); }

void SetNameAndTag(QObject* object, const char* name, std::intptr_t tag) {
    object->setObjectName(QString::fromLatin1(name));
    // A zero tag leaves any tag already set untouched.
    if (tag) SetTag(object, tag);
}

void SetTag(QObject* object, std::intptr_t tag) {
    // Kept as a qlonglong so an intptr_t round-trips through the QVariant.
    if (object) object->setProperty(kTagProperty, QVariant::fromValue<qlonglong>(tag));
}

std::intptr_t Tag(const QObject* object) {
    if (!object) return 0;
    return static_cast<std::intptr_t>(object->property(kTagProperty).toLongLong());
}

}  // namespace ui
