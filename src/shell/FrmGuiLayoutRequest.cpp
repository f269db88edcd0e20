// Layout requests: whatever changes what the window shows asks for a layout
// pass; the requests made before the event loop is idle again make one pass.
#include <QResizeEvent>
#include <QTimer>

#include "shell/FrmGui.h"

void TFrmGui::RequestLayout() {
    UkladDoPrzeliczenia = true;
    if (layoutPassQueued_) return;
    layoutPassQueued_ = true;
    QTimer::singleShot(0, this, [this] { applicationIdle(); });
}

void TFrmGui::applicationIdle() {
    layoutPassQueued_ = false;
    if (UkladDoPrzeliczenia) ScaleLayout();
}

void TFrmGui::ScaleLayout() {
    if (layoutPassRunning_) return;
    layoutPassRunning_ = true;
    UkladDoPrzeliczenia = false;
    // The fonts and panels fitted to the window's size come with their own topic.
    layoutPassRunning_ = false;
}

void TFrmGui::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RequestLayout();
}
