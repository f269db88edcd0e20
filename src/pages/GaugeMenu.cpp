/*
 * Fills a Qt menu with one checkable action per parameter, each tagged with its id, through the
 * model's parameter-menu interface. A click calls the model back with the tag. Clear deletes every
 * action, separators included, and "Close all" is appended after the items.
 */
#include "pages/GaugeMenu.h"

#include <QAction>
#include <QMenu>

#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"

TGaugeMenu::TGaugeMenu(QMenu& menu, TSterownik& model, TModulJezyka& language)
    : menu_(menu), model_(model), language_(language) {}

void TGaugeMenu::Clear() {
    const QList<QAction*> actions = menu_.actions();
    // Each action has the menu as parent. It is removed from the menu before it is deleted.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        menu_.removeAction(*it);
        delete *it;
    }
}

void TGaugeMenu::AddItem(int tag) {
    auto* item = new QAction(QString::fromStdString(language_.ParameterName(unsigned(tag))), &menu_);
    item->setCheckable(true);
    ui::SetTag(item, tag);
    ui::SetOwnedElsewhere(item);  // the Tag names the parameter; the gauges menu's own pass captions it
    // The menu is the connection's context, so the slot goes with the menu. The captured this must
    // stay valid for as long as the menu's items can be clicked.
    QObject::connect(item, &QAction::triggered, &menu_, [this, tag] {
        model_.OnParameterMenuClick(tag);
    });
    menu_.addAction(item);
}

void TGaugeMenu::AddCloseAll(std::function<void()> closeAll) {
    menu_.addSeparator();
    auto* item = new QAction(QString::fromStdString(language_.MenuText(kCloseAllTag)), &menu_);
    ui::SetTag(item, kCloseAllTag);
    QObject::connect(item, &QAction::triggered, &menu_, [closeAll = std::move(closeAll)] { closeAll(); });
    menu_.addAction(item);
}

void TGaugeMenu::Check(int id, bool on) {
    for (QAction* item : menu_.actions())
        if (!item->isSeparator() && item->isCheckable() && ui::Tag(item) == id) {
            item->setChecked(on);
            return;
        }
}
