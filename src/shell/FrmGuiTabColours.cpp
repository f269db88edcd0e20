// The colours of the page tabs: the active page white, the errors page red
// while the controller holds errors and yellow while it holds only messages,
// the OBD page by its link: yellow while it searches, lime while values flow,
// red after an OBD error.
#include <QTabWidget>

#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/WindowCodes.h"

namespace {

const QColor kErrorsRed(251, 66, 70);
const QColor kMessagesYellow(255, 255, 0);
const QColor kObdSearching(255, 255, 0);
const QColor kObdValuesFlow(0, 255, 0);
const QColor kObdLost(255, 0, 0);

}  // namespace

QColor TFrmGui::PageTabColour(int page) const {
    if (page == PageControlMain->currentIndex()) return Qt::white;
    if (page == PageIndex(TPageId::Errors)) {
        if (LiczbaBledow != 0) return kErrorsRed;
        if (LiczbaKomunikatow != 0) return kMessagesYellow;
    }
    if (page == PageIndex(TPageId::Obd)) {
        switch (Sterownik->GetTransmission().obdLinkState) {
        case olsSearching: return kObdSearching;
        case olsValuesFlow: return kObdValuesFlow;
        case olsLost: return kObdLost;
        default: break;
        }
    }
    return PageControlMain->palette().color(QPalette::Button);
}
