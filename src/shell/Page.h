#pragma once
// A page of the main window as the window's broadcasts see it. The language
// pass, the busy locks and page activation walk the window's pages in
// registry order and call these; a page overrides what it reacts to. Pages
// join the broadcasts by being pages: the window keeps no other list.
#include "shell/PageRegistry.h"

// The locks that take the window over. The controller firmware lock (a
// controller this program cannot serve until its firmware is replaced) is
// never released on its own: the connecting lock's release at the end of the
// next connection set-up gives the controls back.
enum class TBusyLock { Connecting, FirmwareUpdate, ControllerFirmware };

class TPage {
public:
    virtual ~TPage() = default;
    // After the window's translation by Tag: the texts the page builds at run time.
    virtual void Translate() {}
    // A busy lock taken (on) or released: the page's own controls follow it.
    virtual void Lock(TBusyLock /*lock*/, bool /*on*/) {}
    // A page was shown with activation (OnPageActivated); every page hears which one.
    virtual void Activate(TPageId /*shown*/) {}
    // File view entered (on) or left: the page's edits are read-only while it shows a file.
    virtual void FileView(bool /*on*/) {}
    // The controller's settings read, or a settings file's loaded: the page's own steps.
    virtual void SettingsRead(bool /*fromFile*/) {}
    // What the link can carry to the devices changed (TSterownik::CanWriteController, CanWriteObdModule,
    // CanWriteObdSource): the page greys what writes to a device it cannot reach now.
    virtual void WriteReach() {}
    // A loss took writes their device had not confirmed (TSterownik::LostWrites), told by the window's notice: a
    // page that would say how far one of them went leaves it to the notice.
    virtual void WritesLost() {}
    // The controller's own features shown (a controller answers) or hidden (an OBD module alone).
    virtual void ShowControllerFeatures(bool /*on*/) {}
    // The layout pass, with the window's drawing frozen: the page's fonts that follow its size.
    virtual void ScaleLayout() {}
};
