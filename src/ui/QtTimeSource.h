#pragma once
// The program's time source: the real clocks and waitable timers, with the
// main-thread timers (the class library's TTimer) on Qt timers, so they fire
// from the GUI event loop like every other window event.
#include <map>
#include <memory>

#include "platform/RealTime.h"

class QTimer;

namespace ui {

// The real source's timer thread never starts: its main-thread timers are replaced.
class QtTimeSource : public platform::RealTime {
public:
    QtTimeSource();
    ~QtTimeSource() override;

    // Main thread only (checked): timers live on the GUI thread's event loop.
    TimerId startTimer(platform::DWORD intervalMs, bool periodic, std::function<void()> fn) override;
    void stopTimer(TimerId id) override;

private:
    void fire(TimerId id);

    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    TimerId nextId_ = 0;
};

}  // namespace ui
