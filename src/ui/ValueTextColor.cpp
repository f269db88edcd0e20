/*
 * Sets the Text and WindowText roles of the editor's palette to one colour, in every colour group.
 */
#include "ui/ValueTextColor.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ui {

void SetValueTextColor(QWidget* editor, const QColor& colour) {
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::WindowText, colour);
    editor->setPalette(pal);
}

}  // namespace ui
