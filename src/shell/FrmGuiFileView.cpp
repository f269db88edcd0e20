// File-view mode: the window shows the controller of a settings or
// oscilloscope file instead of a live one, and says so in its title and
// connection panel.
#include "model/Sterownik.h"
#include "shell/FrmGui.h"
#include "shell/WindowCodes.h"

void TFrmGui::SetFileViewMode(bool on) {
    // An upload reads a file but goes on showing the controller it writes to.
    if (Sterownik->IsUploadRunning()) on = false;
    // The model's flag is the window's: the map chart reads it to offer the file's OBD maps.
    TrybPodgladuPliku = on;
    Sterownik->SetFileView(on);
    const std::string title = UpdateTitle(-1);
    setWindowTitle(QString::fromStdString(on ? title + " [" + Sterownik->GetLoadedFileName() + "]" : title));
    ShowConnectionState(on ? csFileReadout : csNoConnection);
    forEachPage([on](TPage& page) { page.FileView(on); });
}
