/*
 * Keeps one gauge window per slot id, made by Toggle on first use and kept after that. The
 * window's close handler routes back into Close without freeing, so a window the user closes only
 * hides and stays in its slot. Refresh pushes names and dial, RefreshValues and ShowNotLive push
 * the live state, and live_ remembers that state so a window made later starts in it. The hooks
 * supply refusals, showing and the menu check marks.
 */
#include "pages/GaugeWindows.h"

#include <QScreen>
#include <vector>

#include "model/Sterownik.h"
#include "pages/GaugeRefresh.h"
#include "pages/GaugeWindow.h"
#include "pages/ReadingNames.h"
#include "platform/Dispatcher.h"

TGaugeWindows::TGaugeWindows(QWidget* owner, TSterownik& model, const TReadingNames& names)
    : owner_(owner), model_(model), names_(names) {}

TGaugeWindows::~TGaugeWindows() { FreeAll(); }

void TGaugeWindows::Check(int id, bool on) {
    if (Hooks.CheckMenuItem) Hooks.CheckMenuItem(id, on);
}

void TGaugeWindows::Toggle(int id) {
    // Off the main thread, when refused, or for an id outside the slots, nothing changes, not even
    // the check mark.
    if (!platform::OnMainThread()) return;
    if (Hooks.Refused && Hooks.Refused()) return;
    if (!IsGaugeSlot(id)) return;
    // A window already made is only hidden or shown again; the check mark then follows what is
    // actually visible.
    if (TForm1* window = slots_[id]) {
        if (window->isVisible()) window->hide();
        else if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(*window);
        else window->show();
        Check(id, window->isVisible());
        return;
    }
    std::unique_ptr<TForm1> made = TForm1::Create(id, owner_);
    if (!made) {
        Check(id, false);
        return;
    }
    // From here slots_ holds the raw pointer.
    TForm1* window = made.release();  // the owner frees it with itself, or FreeAll does
    // A window closed by the user is hidden and unchecked but kept, so the next Toggle shows the
    // same one.
    window->OnClosed = [this](TForm1* closing) { Close(closing, false); };
    Refresh(*window);
    slots_[id] = window;
    // A window opened after the link ended starts grey, as the others are.
    window->SetLive(live_);
    if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(*window);
    else window->show();
    // Shown the first time, it takes a place beside the gauges already open, not on top of one.
    std::vector<QRect> open;
    for (const TForm1* other : slots_)
        if (other && other != window && other->isVisible()) open.push_back(other->geometry());
    // Without a screen an empty area is passed, and the placing goes only by the other open
    // windows.
    const QScreen* screen = window->screen();
    window->move(PlaceClearOf(window->geometry(), open, screen ? screen->availableGeometry() : QRect()).topLeft());
    Check(id, window->isVisible());
}

void TGaugeWindows::Close(TForm1* window, bool free) {
    if (!window) return;
    const int id = window->Id();
    TForm1* slot = At(id);
    // Another window holding this id's slot is closed with the given one, and freed with it when
    // freeing.
    if (slot && slot != window) {
        slot->CloseQuietly();
        if (free) delete slot;
    }
    window->CloseQuietly();
    if (free) {
        delete window;
        // The slot is emptied only when freed; a hidden window stays in its slot.
        if (slot) slots_[id] = nullptr;
    }
    Check(id, false);
}

void TGaugeWindows::CloseAll() {
    for (TForm1* window : slots_)
        if (window) Close(window, false);
}

void TGaugeWindows::FreeAll() {
    // Deletes without Close, so the menu check marks are left as they are.
    for (TForm1*& window : slots_) {
        delete window;
        window = nullptr;
    }
}

void TGaugeWindows::Refresh(TForm1& window) {
    const int id = window.Id();
    window.setWindowTitle(QString::fromStdString(names_.Name(id, false)));
    RefreshGaugeDial(window, model_.GetLiveParameter(id), names_.Name(id, true), names_.Unit(id));
}

void TGaugeWindows::RefreshAll() {
    for (TForm1* window : slots_)
        if (window) Refresh(*window);
}

void TGaugeWindows::RefreshValues() {
    // live_ is set first so windows made after this start live; hidden windows become live but
    // keep their old value.
    live_ = true;
    for (TForm1* window : slots_) {
        if (!window) continue;
        window->SetLive(true);
        if (window->isVisible()) window->SetValue(GaugeValue(window->Id(), model_.GetLiveParameter(window->Id())));
    }
}

void TGaugeWindows::ShowNotLive() {
    live_ = false;
    for (TForm1* window : slots_)
        if (window) window->SetLive(false);
}
