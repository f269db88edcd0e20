/*
 * Sets up the oscilloscope's floating window and passes its close and key events to the owner's
 * callbacks. CloseQuietly skips the close callback for one close.
 */
#include "dialogs/FrmOscyloskop.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

TFrmOscyloskop::TFrmOscyloskop(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmOscyloskop"));
    ui::SetTag(this, kFormTag);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TFrmOscyloskop::CloseQuietly() {
    // The flag is raised only around close(), so the closeEvent that runs inside that call skips
    // onClose_, while any later close reports again.
    quiet_ = true;
    close();
    quiet_ = false;
}

void TFrmOscyloskop::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!quiet_ && onClose_) onClose_();
}

void TFrmOscyloskop::keyPressEvent(QKeyEvent* event) {
    if (OnKey && isVisible()) OnKey(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}
