// Auxiliary windows: the one way to show, place and close them, so that each
// opens where the installer can see all of it and none stays open over a
// connection being set up.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string_view>

#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/ModulJezyka.h"

void TFrmGui::ShowSubWindow(QWidget* form, bool show, TPlacement placement, bool translate) {
    if (!form) return;
    if (!show) {
        form->close();
        return;
    }
    if (!form->isVisible()) {
        const QRect around =
            placement == TPlacement::OwnerCentre ? frameGeometry() : form->screen()->availableGeometry();
        form->move(around.center() - form->rect().center());
    }
    if (translate) ModulJezyka->TranslateForm(form);
    PlaceOnOwnerMonitor(form);
    form->show();
    form->raise();
    form->activateWindow();
}

void TFrmGui::PlaceOnOwnerMonitor(QWidget* form) {
    if (!form) return;
    const QScreen* screen = QGuiApplication::screenAt(form->frameGeometry().center());
    if (!screen) screen = form->screen();
    if (!screen) {
        form->move(frameGeometry().center() - form->rect().center());
        return;
    }
    const QRect work = screen->availableGeometry();
    const QRect bounds = form->frameGeometry();
    // A window sticking out to the right or bottom moves back in; when it is larger
    // than the work area its left and top edges win.
    int left = bounds.left() + std::min(work.right() - bounds.right(), 0);
    int top = bounds.top() + std::min(work.bottom() - bounds.bottom(), 0);
    left = std::max(left, work.left());
    top = std::max(top, work.top());
    if (left != bounds.left() || top != bounds.top()) form->move(left, top);
}

void TFrmGui::CloseAuxiliaryWindows() {
    // In this order; a window its topic has not made yet is skipped. The
    // setting dialogs are the windows of their form classes ("T" + name).
    static constexpr const char* kAuxiliaryWindows[] = {
        "FrmFiltrObrotow", "FrmTypWtrysku", "FrmWtryskiwaczGazowy", "FrmWskaznikPoziomuGazu",
        "FrmDzwiekPrzelaczenia", "FrmOpoznieniePrzelaczenia", "FrmSzybkiStart", "FrmAdaptacja",
        "FrmHistoriaZmianSterownik", "FrmPGKomunikaty", "FrmKalibracjaStart", "FrmTypSilnika", "FrmOscyloskop",
        "FrmUstawieniaWykresu", "FrmNastawaPomoc", "FrmWysylanieZgloszenia", "FrmPodrzewanieWtryskiwaczy",
        "FrmRejestrStanuPracy", "FrmOpcjePrzyspieszenia", "FrmWgrywanieUstawienPostep", "FrmProtokolOBD",
        "FrmWartosciOBD", "FrmDotryskiBenzynowe"};
    for (const char* name : kAuxiliaryWindows) {
        const std::string formClass = std::string("T") + name;
        QWidget* form = std::string_view(name) == "FrmPGKomunikaty" ? FrmPGKomunikaty : SettingDialogWindow(formClass);
        // A dialog with a class of its own is the window's child named after its class, or after its
        // form alone (the windows of the pages: gas level, gas injectors, oscilloscope, plot line, OBD values).
        if (!form) form = findChild<QWidget*>(QString::fromStdString(formClass), Qt::FindDirectChildrenOnly);
        if (!form) form = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (form && form->isVisible()) form->close();
    }
    CloseIndicatorWindows(false);
}
