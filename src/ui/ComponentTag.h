#pragma once
// The class library's component Tag on Qt objects (widgets, actions): one
// integer per object that the language module translates by and that handlers
// branch on. Kept as a dynamic property, so any QObject carries one; 0 when unset.
#include <cstdint>

class QObject;

namespace ui {

void SetTag(QObject* object, std::intptr_t tag);
std::intptr_t Tag(const QObject* object);

// Gives an object its name and, when one is given, its Tag; Named and Tagged return the object, for use
// where a form makes it.
void SetNameAndTag(QObject* object, const char* name, std::intptr_t tag = 0);
template <class Object>
Object* Named(Object* object, const char* name, std::intptr_t tag = 0) {
    SetNameAndTag(object, name, tag);
    return object;
}
template <class Object>
Object* Tagged(Object* object, std::intptr_t tag) {
    SetTag(object, tag);
    return object;
}

// Objects the form does not own as the class library counts its components:
// items made at run time whose Tag carries data (a port number, a language
// id) and the inner parts of a control (a settings editor's detail button).
// Translation by Tag leaves them alone.
void SetOwnedElsewhere(QObject* object);
bool IsOwnedElsewhere(const QObject* object);

}  // namespace ui
