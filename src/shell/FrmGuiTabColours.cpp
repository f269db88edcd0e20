// The colours of the page tabs: the active page white, the errors page red
// while the controller holds errors and yellow while it holds only messages.
#include <QTabWidget>

#include "shell/FrmGui.h"

namespace {

const QColor kErrorsRed(251, 66, 70);
const QColor kMessagesYellow(255, 255, 0);

}  // namespace

QColor TFrmGui::PageTabColour(int page) const {
    if (page == PageControlMain->currentIndex()) return Qt::white;
    if (page == PageIndex(TPageId::Errors)) {
        if (LiczbaBledow != 0) return kErrorsRed;
        if (LiczbaKomunikatow != 0) return kMessagesYellow;
    }
    return PageControlMain->palette().color(QPalette::Button);
}
