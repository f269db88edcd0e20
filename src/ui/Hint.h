#pragma once
// The class library's hint and show-hint pair on Qt widgets: a widget keeps
// its hint text even while hints are off, and shows it as its tool tip only
// while they are on.
#include <QString>

class QWidget;

namespace ui {

void SetHint(QWidget* widget, const QString& hint);
QString Hint(const QWidget* widget);
void SetShowHint(QWidget* widget, bool show);
bool ShowHint(const QWidget* widget);

}  // namespace ui
