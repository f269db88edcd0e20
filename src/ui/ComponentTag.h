#pragma once
// The class library's component Tag on Qt objects (widgets, actions): one
// integer per object that the language module translates by and that handlers
// branch on. Kept as a dynamic property, so any QObject carries one; 0 when unset.
#include <cstdint>

class QObject;

namespace ui {

void SetTag(QObject* object, std::intptr_t tag);
std::intptr_t Tag(const QObject* object);

// Items made at run time whose Tag carries data (a port number, a language id)
// are not the form's designed components: translation by Tag leaves them alone.
void SetRunTimeItem(QObject* object);
bool IsRunTimeItem(const QObject* object);

}  // namespace ui
