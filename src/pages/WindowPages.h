#pragma once
// The main window's page objects: the one private structure of the window
// that holds them, made by createPages (FrmGuiPageSet.cpp) and read by the
// window's one-line forwards in each page's own FrmGui<Page>.cpp.
#include <memory>

#include "controls/Afr.h"
#include "pages/InjectorSwitchOff.h"
#include "pages/ReadingsPage.h"
#include "pages/SettingsPage.h"
#include "shell/FrmGui.h"

struct TFrmGui::TPages {
    TAfr Afr;
    std::unique_ptr<TSettingsPage> settings;
    std::unique_ptr<TReadingsPage> readings;
    // The injector switch-off edits a setting and shows on the readings.
    std::unique_ptr<TInjectorSwitchOff> switchOff;
};
