#pragma once
// A named single-shot timer owned by its page or window: a step that must wait
// until the handler that asked for it has returned, or until a window shows.
// Its object name lets a test find it; start() arms it, stop() drops it.
#include <QObject>
#include <QString>
#include <QTimer>

namespace ui {

inline QTimer* OneShotTimer(QObject* owner, const char* name, int ms) {
    auto* timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

}  // namespace ui
