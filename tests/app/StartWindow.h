#pragma once
// The window the program opens until the main window is built: the product
// caption over the program's own controls (settings editors, readings, the
// injection-time items, a list and the value slider), not yet bound to a
// controller. The last applied value shows in the status bar.
#include <QMainWindow>

namespace app {

class StartWindow : public QMainWindow {
public:
    StartWindow();
};

}  // namespace app
