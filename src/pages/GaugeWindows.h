#pragma once
// The main window's gauge windows: one slot per live-parameter id, a window
// made on first use and kept (closing hides it), the gauges menu's check
// marks following what is visible. The main window owns one; what belongs to
// the window itself (its busy locks, the placement of auxiliary windows, the
// menu) comes in through the hooks. GUI thread only.
#include <array>
#include <functional>

#include "pages/GaugeLook.h"

class QWidget;
class TForm1;
class TReadingNames;
class TSterownik;

struct TGaugeWindowsHooks {
    // True while a gauge may not be opened or closed (busy locks, no live data).
    std::function<bool()> Refused;
    // The gauges menu's check mark of a reading.
    std::function<void(int id, bool on)> CheckMenuItem;
    // Shows a window with the main window's placement rules for auxiliary windows.
    std::function<void(QWidget& window)> ShowAuxiliary;
};

class TGaugeWindows {
public:
    // owner: the parent of every window (the main window); names: the readings' names and units.
    TGaugeWindows(QWidget* owner, TSterownik& model, const TReadingNames& names);
    ~TGaugeWindows();
    TGaugeWindows(const TGaugeWindows&) = delete;
    TGaugeWindows& operator=(const TGaugeWindows&) = delete;

    // Opens the gauge of a reading, or closes it when it is visible; ids
    // outside the slots are refused.
    void Toggle(int id);
    // Closes a window: hidden and kept in its slot, or freed and the slot emptied.
    void Close(TForm1* window, bool free);
    // Hides every window, keeping them.
    void CloseAll();
    // Frees every window (shut-down).
    void FreeAll();

    // The caption and the dial of one window, of every window.
    void Refresh(TForm1& window);
    void RefreshAll();
    // The values of the visible windows (every live frame); they are live again.
    void RefreshValues();
    // The link ended: every window shows that its value is not live.
    void ShowNotLive();

    TForm1* At(int id) const { return IsGaugeSlot(id) ? slots_[id] : nullptr; }

    TGaugeWindowsHooks Hooks;

private:
    void Check(int id, bool on);

    QWidget* owner_;
    TSterownik& model_;
    const TReadingNames& names_;
    std::array<TForm1*, kGaugeSlots> slots_{};
    bool live_ = true;  // false from the link's end to the next live frame
};
