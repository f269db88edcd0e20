#pragma once
// The oscilloscope's own window: the oscilloscope panel moves into it and
// back. It stays on top of the main window, and closing it by the user gives
// the panel back (the close callback) unless the window itself docks it.
#include <QWidget>
#include <cstdint>
#include <functional>

class TFrmOscyloskop : public QWidget {
public:
    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 400;
    // Its caption, [4]12 "Oscilloscope".
    static constexpr std::int32_t kFormTag = 12;

    explicit TFrmOscyloskop(QWidget* owner);

    void SetOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    // Closes without the callback (the owner docks the panel itself).
    void CloseQuietly();
    // Keys pressed while the window shows (the view's key commands).
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKey;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onClose_;
    bool quiet_ = false;
};
