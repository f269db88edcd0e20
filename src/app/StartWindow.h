#pragma once
// The window the program opens until the main window is built: the product
// caption over the program's own controls.
#include <QMainWindow>

namespace app {

class StartWindow : public QMainWindow {
public:
    StartWindow();
};

}  // namespace app
