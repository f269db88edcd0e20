// The Program menu's file items: a settings-file submenu and an
// oscilloscope-file submenu, each with "Open file" and "Save file". They are
// captioned from the file dialogs' own texts ([10]016-019), so every language
// names them. Their clicks are the settings transfer's and the oscilloscope
// page's (FrmGuiSettingsFiles.cpp, FrmGuiScope.cpp).
#include <QAction>
#include <QMenu>

#include "shell/ComponentTagKey.h"
#include "shell/FrmGui.h"
#include "ui/ComponentTag.h"

namespace {

// Section 10, keys written with three digits.
constexpr std::int32_t fileTextTag(int key) {
    return -static_cast<std::int32_t>(3 * kTagWidthFactor + 10 * kTagSectionFactor + key);
}
constexpr std::int32_t kSettingsFilesTag = fileTextTag(16);
constexpr std::int32_t kScopeFilesTag = fileTextTag(17);
constexpr std::int32_t kOpenFileTag = fileTextTag(18);
constexpr std::int32_t kSaveFileTag = fileTextTag(19);

}  // namespace

void TFrmGui::createFileMenus() {
    QAction* first = menuProgram->actions().value(0);
    const auto submenu = [&](const char* name, const char* caption, std::int32_t tag) {
        QMenu* menu = new QMenu(QString::fromLatin1(caption), menuProgram);
        menu->setObjectName(QString::fromLatin1(name));
        ui::SetTag(menu->menuAction(), tag);
        menuProgram->insertMenu(first, menu);
        return menu;
    };
    const auto item = [this](QMenu* menu, const char* name, const char* caption, std::int32_t tag, void (TFrmGui::*click)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        ui::SetTag(action, tag);
        connect(action, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return action;
    };
    menuPlikiUstawien = submenu("menuPlikiUstawien", "Settings files", kSettingsFilesTag);
    menuOdczytajUstawienia = item(menuPlikiUstawien, "menuOdczytajUstawienia", "Open file", kOpenFileTag,
                                  &TFrmGui::menuOdczytajUstawieniaClick);
    menuZapiszUstawienia = item(menuPlikiUstawien, "menuZapiszUstawienia", "Save file", kSaveFileTag,
                                &TFrmGui::menuZapiszUstawieniaClick);
    menuPlikiOscyloskopu = submenu("menuPlikiOscyloskopu", "Oscilloscope files", kScopeFilesTag);
    menuOdczytajOscyloskop = item(menuPlikiOscyloskopu, "menuOdczytajOscyloskop", "Open file", kOpenFileTag,
                                  &TFrmGui::menuOdczytajOscyloskopClick);
    menuZapiszOscyloskop = item(menuPlikiOscyloskopu, "menuZapiszOscyloskop", "Save file", kSaveFileTag,
                                &TFrmGui::menuZapiszOscyloskopClick);
    menuProgram->insertSeparator(first);
}

void TFrmGui::ShowFileMenus(bool on) {
    for (QMenu* menu : {menuPlikiUstawien, menuPlikiOscyloskopu}) {
        menu->menuAction()->setVisible(on);
        for (QAction* action : menu->actions()) action->setVisible(on);
    }
}
