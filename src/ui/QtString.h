#pragma once
// The program keeps its texts as UTF-8 std::string; Qt shows QString.
#include <QString>
#include <string>

namespace ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace ui
