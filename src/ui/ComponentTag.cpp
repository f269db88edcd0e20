#include "ui/ComponentTag.h"

#include <QObject>
#include <QVariant>

namespace ui {

namespace {
constexpr const char* kTagProperty = "halvaneTag";
constexpr const char* kRunTimeProperty = "halvaneRunTimeItem";
}

void SetRunTimeItem(QObject* object) {
    if (object) object->setProperty(kRunTimeProperty, true);
}

bool IsRunTimeItem(const QObject* object) { return object && object->property(kRunTimeProperty).toBool(); }

void SetTag(QObject* object, std::intptr_t tag) {
    if (object) object->setProperty(kTagProperty, QVariant::fromValue<qlonglong>(tag));
}

std::intptr_t Tag(const QObject* object) {
    if (!object) return 0;
    return static_cast<std::intptr_t>(object->property(kTagProperty).toLongLong());
}

}  // namespace ui
