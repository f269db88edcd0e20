#include "ui/QtTimeSource.h"

#include <QTimer>
#include <algorithm>

#include "platform/MainThreadCheck.h"

namespace ui {

QtTimeSource::QtTimeSource() = default;

QtTimeSource::~QtTimeSource() = default;

QtTimeSource::TimerId QtTimeSource::startTimer(platform::DWORD intervalMs, bool periodic, std::function<void()> fn) {
    platform::CheckMainThread();
    const TimerId id = ++nextId_;
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!periodic);
    timer->setInterval(static_cast<int>(std::min<platform::DWORD>(intervalMs, 0x7FFFFFFF)));
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, fn = std::move(fn)] {
        fire(id);
        fn();
    });
    timer->start();
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtTimeSource::fire(TimerId id) {
    // A one-shot timer is over once it fired; its QTimer goes after this event.
    const auto it = timers_.find(id);
    if (it == timers_.end() || !it->second->isSingleShot()) return;
    it->second.release()->deleteLater();
    timers_.erase(it);
}

void QtTimeSource::stopTimer(TimerId id) {
    platform::CheckMainThread();
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    // Stopping from the timer's own handler must not free the QTimer under it.
    it->second.release()->deleteLater();
    timers_.erase(it);
}

}  // namespace ui
