#pragma once
// The oscilloscope's traces as the window's tests look them up.
#include "controls/Scope.h"

namespace mainwindow_test {

// The trace of a live value, or null while the scope does not show it.
inline const wykres* Trace(TScope& scope, int id) {
    for (const wykres& t : scope.Traces())
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace mainwindow_test
