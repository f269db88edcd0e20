#pragma once
// Freezes a window's drawing during a bulk change (locks, layout, grid
// refills), as the Windows window-update lock does: one window at a time; a
// second freeze while one holds does nothing. The window repaints once when
// the guard ends.
class QWidget;

namespace ui {

class WindowUpdateFreeze {
public:
    // Main thread.
    explicit WindowUpdateFreeze(QWidget* window);
    ~WindowUpdateFreeze();
    WindowUpdateFreeze(const WindowUpdateFreeze&) = delete;
    WindowUpdateFreeze& operator=(const WindowUpdateFreeze&) = delete;

    // This guard froze its window (false: another freeze held, or no window).
    bool holds() const { return holds_; }
    // The window frozen now, or null.
    static QWidget* Frozen();

private:
    bool holds_ = false;
};

}  // namespace ui
