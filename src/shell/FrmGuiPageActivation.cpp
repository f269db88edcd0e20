// The work that follows the page the installer looks at: the reading bars beside
// the oscilloscope, the controller's automatic error reading while the errors page
// is open, and calibration data in the live frames only for the calibration page
// and the injection-type dialog.
#include <QTabBar>
#include <QTabWidget>

#include "model/Sterownik.h"
#include "shell/FrmGui.h"

void TFrmGui::OnPageActivated(int pageIndex) {
    if (pageIndex >= 0 && pageIndex < kPageCount)
        forEachPage([shown = kPages[pageIndex].id](TPage& page) { page.Activate(shown); });
    // A recording being viewed has no controller to ask.
    if (!TrybPodgladuPliku) {
        Sterownik->SetAutoRead(pageIndex == PageIndex(TPageId::Errors));
        Sterownik->SetCalibrationDataRequest(pageIndex == PageIndex(TPageId::Calibration) || CalibrationDataWanted());
    }
    RequestLayout();
}

void TFrmGui::connectPageActivation() {
    // A tab chosen by the installer; the change itself follows the click.
    connect(
        PageControlMain->tabBar(), &QTabBar::tabBarClicked, this,
        [this](int index) {
            if (index >= 0 && index == PageControlMain->currentIndex()) OnPageActivated(index);
        },
        Qt::QueuedConnection);
}
