/*
 * Builds a window whose title and only label are the product caption, above empty stretch, at 800
 * by 600 pixels.
 */
#include "app/StartWindow.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/MessageBox.h"

namespace app {

StartWindow::StartWindow() {
    setObjectName(QStringLiteral("StartWindow"));
    setWindowTitle(QString::fromUtf8(ui::kProductCaption.data(), ui::kProductCaption.size()));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(windowTitle(), central));
    layout->addStretch();
    setCentralWidget(central);
    resize(800, 600);
}

}  // namespace app
