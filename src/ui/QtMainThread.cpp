#include "ui/QtMainThread.h"

#include <QMetaObject>

namespace ui {

QtMainThread::QtMainThread() {
    dispatcher_.setWakeHook([this] { schedulePump(); });
    platform::SetMainDispatcher(&dispatcher_);
}

QtMainThread::~QtMainThread() {
    platform::SetMainDispatcher(nullptr);
    dispatcher_.setWakeHook(nullptr);
}

void QtMainThread::schedulePump() {
    if (pumpScheduled_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            // Cleared before pumping: a call posted during the pump schedules the next one.
            pumpScheduled_.store(false);
            dispatcher_.pump();
        },
        Qt::QueuedConnection);
}

}  // namespace ui
