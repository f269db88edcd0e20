// Auxiliary windows: the one way to show, place and close them, so that each
// opens where the installer can see all of it and none stays open over a
// connection being set up; and "Close all open windows", which closes every
// window beside the main one.
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/FrmGui.h"
#include "shell/FrmPGKomunikaty.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowFit.h"

namespace {

// Every window beside the main one, in the order they close; a window its topic has not made yet is
// skipped. The setting dialogs are the windows of their form classes ("T" + name). The auxiliary ones
// close also over a connection being set up and before the close question; the others (the program's
// own dialogs, the service, Bluetooth and nozzle windows, the freeze frames, the calibration notice and
// the windows a step of the model or the OBD check holds open) close only when the installer asks for
// all. The OBD source chooser refuses while it waits for the installer's choice, as it refuses any
// close (it is window-modal then, so the item cannot be reached anyway).
struct TOwnWindow {
    const char* name;
    bool auxiliary;
};
constexpr TOwnWindow kOwnWindows[] = {
    {"FrmFiltrObrotow", true},
    {"FrmTypWtrysku", true},
    {"FrmWtryskiwaczGazowy", true},
    {"FrmWskaznikPoziomuGazu", true},
    {"FrmDzwiekPrzelaczenia", true},
    {"FrmOpoznieniePrzelaczenia", true},
    {"FrmSzybkiStart", true},
    {"FrmAdaptacja", true},
    {"FrmHistoriaZmianSterownik", true},
    {"FrmPGKomunikaty", true},
    {"FrmKalibracjaStart", true},
    {"FrmTypSilnika", true},
    {"FrmOscyloskop", true},
    {"FrmUstawieniaWykresu", true},
    {"FrmNastawaPomoc", true},
    {"FrmWysylanieZgloszenia", true},
    {"FrmPodrzewanieWtryskiwaczy", true},
    {"FrmRejestrStanuPracy", true},
    {"FrmOpcjePrzyspieszenia", true},
    {"FrmWgrywanieUstawienPostep", true},
    {"FrmProtokolOBD", true},
    {"FrmWartosciOBD", true},
    {"FrmDotryskiBenzynowe", true},
    {"FrmStartyAwaryjne", true},
    {"WndNozzleCalc", false},
    {"FrmRamkiZamrozone", false},
    {"FrmKalibracjaPomijanie", false},
    {"FrmSposobObslugiObd", false},
    {"FrmOdczytWgrywanieUstawien", false},
    {"WndPasswordLock", false},
    {"FrmBluetoothDevices", false},
    {"FrmAdministracja", false},
    {"FrmUstawieniaAFR", false},
    {"FrmAbout", false},
    {"FrmUstawieniaProgramu", false},
};

// A window that sizes itself to what it shows (its layout fixes its size) can grow while it is
// open, past the work area's edge: each of its resizes keeps it inside again.
class TSelfSizedWindowGuard : public QObject {
public:
    TSelfSizedWindowGuard(QWidget& form, std::function<void(QWidget*)> keepInside)
        : QObject(&form), keepInside_(std::move(keepInside)) {
        setObjectName(QString::fromLatin1(kName));
        form.installEventFilter(this);
    }
    static bool Wanted(const QWidget& form) {
        return form.layout() && form.layout()->sizeConstraint() == QLayout::SetFixedSize &&
               !form.findChild<TSelfSizedWindowGuard*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* form = static_cast<QWidget*>(watched); form->isVisible()) keepInside_(form);
        return false;
    }

private:
    static constexpr const char* kName = "SelfSizedWindowGuard";
    std::function<void(QWidget*)> keepInside_;
};

}  // namespace

void TFrmGui::ShowSubWindow(QWidget* form, bool show, TPlacement placement, bool translate) {
    if (!form) return;
    if (!show) {
        form->close();
        return;
    }
    // Translated first: the texts decide the size the window is centred and kept inside with.
    if (translate) ModulJezyka->TranslateForm(form);
    const bool opening = !form->isVisible();
    // Centred on the owner (or on the owner's monitor) with the size it has.
    const auto centre = [&] {
        const QRect around = placement == TPlacement::OwnerCentre ? frameGeometry() : screen()->availableGeometry();
        form->move(shell::FrameCentredOn(form->frameGeometry().size(), around));
    };
    // Larger than the work area of the monitor it opens on, frame and all: it takes the area's size as
    // far as its minimum allows (what it shows then scrolls or gives way).
    const auto fit = [form] {
        const QScreen* monitor = QGuiApplication::screenAt(form->frameGeometry().center());
        if (!monitor) monitor = form->screen();
        if (!monitor) return;
        const QSize fitted = shell::ClientFittedInside(form->frameGeometry(), form->size(), monitor->availableGeometry());
        if (fitted != form->size()) form->resize(fitted);
    };
    if (TSelfSizedWindowGuard::Wanted(*form))
        new TSelfSizedWindowGuard(*form, [owner = QPointer<TFrmGui>(this)](QWidget* grown) {
            if (owner) owner->PlaceOnOwnerMonitor(grown);
        });
    if (opening) {
        // The size it will show with: until first shown, a window holds a placeholder size that
        // showing replaces with its layout's.
        form->ensurePolished();
        // A hidden window's parts keep the sizes they were last laid out with, and what changed in them
        // since (rows shown or hidden for another controller) reaches the window one turn of the loop a
        // level: every layout in it asks again now, before the size it opens with is taken.
        const QList<QLayout*> layouts = form->findChildren<QLayout*>();
        for (QLayout* part : layouts) part->invalidate();
        if (QLayout* layout = form->layout()) layout->activate();
        if (!form->testAttribute(Qt::WA_Resized)) form->adjustSize();
        centre();
        fit();
        centre();
    }
    PlaceOnOwnerMonitor(form);
    form->show();
    // Shown, it has its frame: fitted, centred and kept inside with that too. Showing may have asked its
    // layout for another size (a scroll area limited to the monitor it now knows): taken now, not on a
    // later turn of the loop that would keep the corner and move the centre.
    if (opening) {
        if (QLayout* layout = form->layout()) layout->activate();
        fit();
        centre();
    }
    PlaceOnOwnerMonitor(form);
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
    const QRect bounds = form->frameGeometry();
    const QPoint inside = shell::FrameMovedInside(bounds, screen->availableGeometry());
    if (inside != bounds.topLeft()) form->move(inside);
}

void TFrmGui::CloseAuxiliaryWindows() { closeOwnWindows(false); }

void TFrmGui::CloseAllWindows() { closeOwnWindows(true); }

void TFrmGui::closeOwnWindows(bool all) {
    for (const auto& [name, auxiliary] : kOwnWindows) {
        if (!auxiliary && !all) continue;
        const std::string formClass = std::string("T") + name;
        QWidget* form = std::string_view(name) == "FrmPGKomunikaty" ? FrmPGKomunikaty : SettingDialogWindow(formClass);
        // A dialog with a class of its own is the window's child named after its class, or after its form
        // alone: the core closes the windows the pages make without their headers.
        if (!form) form = findChild<QWidget*>(QString::fromStdString(formClass), Qt::FindDirectChildrenOnly);
        if (!form) form = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (form && form->isVisible()) form->close();
    }
    CloseIndicatorWindows(false);
}
