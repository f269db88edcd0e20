/*
 * Stores a widget's hint and show-hint flag as dynamic properties and, whenever either changes,
 * rewrites its tool tip from both. A null widget is ignored; unset properties read as an empty
 * hint and false.
 */
#include "ui/Hint.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
constexpr const char* kHint = "halvaneHint";
constexpr const char* kShowHint = "halvaneShowHint";

// The tool tip is cleared while hints are off, but the hint property is kept for later.
void apply(QWidget* widget) { widget->setToolTip(ShowHint(widget) ? Hint(widget) : QString()); }
}  // namespace

void SetHint(QWidget* widget, const QString& hint) {
    if (!widget) return;
    widget->setProperty(kHint, hint);
    apply(widget);
}

QString Hint(const QWidget* widget) { return widget ? widget->property(kHint).toString() : QString(); }

void SetShowHint(QWidget* widget, bool show) {
    if (!widget) return;
    widget->setProperty(kShowHint, show);
    apply(widget);
}

bool ShowHint(const QWidget* widget) { return widget && widget->property(kShowHint).toBool(); }

}  // namespace ui
