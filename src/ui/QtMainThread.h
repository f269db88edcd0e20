#pragma once
// The main-thread dispatcher bound to Qt's event loop: a call posted by a
// worker thread (Synchronize, Queue) wakes the loop, which pumps the
// dispatcher on the GUI thread. Tests keep pumping their own dispatcher by
// hand; the program creates one of these right after its QApplication.
#include <atomic>
#include <memory>

#include <QObject>

#include "platform/Dispatcher.h"

namespace ui {

class QtMainThread {
public:
    // Main thread, with the QApplication existing. Installs itself as the
    // process's main dispatcher until destroyed.
    QtMainThread();
    ~QtMainThread();
    QtMainThread(const QtMainThread&) = delete;
    QtMainThread& operator=(const QtMainThread&) = delete;

    platform::Dispatcher& dispatcher() { return dispatcher_; }

private:
    void schedulePump();

    platform::Dispatcher dispatcher_;
    QObject receiver_;  // lives on the GUI thread: queued pumps run there
    // One pump waits in the event loop at a time, however many calls are posted.
    std::atomic<bool> pumpScheduled_{false};
};

}  // namespace ui
