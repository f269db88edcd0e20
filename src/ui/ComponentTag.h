#pragma once
// The class library's component Tag on Qt objects (widgets, actions): one
// integer per object that the language module translates by and that handlers
// branch on. Kept as a dynamic property, so any QObject carries one; 0 when unset.
#include <cstdint>

class QObject;

namespace ui {

void SetTag(QObject* object, std::intptr_t tag);
std::intptr_t Tag(const QObject* object);

}  // namespace ui
