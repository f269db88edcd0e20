/*
 * Gathers every non-empty text a set of windows shows or offers, each paired with a slash-joined
 * path of object names for failure messages. ShownTexts walks each window and its descendant
 * widgets, keeping those visible relative to the window or sitting inside a menu. Each kept widget
 * goes to AddWidget, which reads the text of each widget kind it recognises, plus its actions.
 * Item views and header views pass their models to AddModel for header and cell texts.
 */
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "controls/KontrolkaNastaw.h"
#include "ui/Hint.h"

namespace gui_test {

namespace {

// Empty strings are dropped here, so no caller ever receives a blank entry.
void Add(std::vector<ShownText>& texts, const QObject* on, const QString& text) {
    if (!text.isEmpty()) texts.push_back({PathOf(on), text});
}

// Reads horizontal header captions first, then each top-level cell row by row at display role; a
// null model adds nothing. A 3-row, 2-column model gives up to 2 header texts and 6 cell texts.
void AddModel(std::vector<ShownText>& texts, const QObject* on, const QAbstractItemModel* model) {
    if (!model) return;
    for (int c = 0; c < model->columnCount(); ++c)
        Add(texts, on, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            Add(texts, on, model->data(model->index(r, c), Qt::DisplayRole).toString());
}

// The casts are not exclusive: every branch a widget matches adds its text.
void AddWidget(std::vector<ShownText>& texts, QWidget* w) {
    if (w->isWindow()) Add(texts, w, w->windowTitle());
    Add(texts, w, w->toolTip());
    Add(texts, w, ui::Hint(w));
    if (auto* label = qobject_cast<QLabel*>(w)) Add(texts, w, label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) Add(texts, w, button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) Add(texts, w, group->title());
    if (auto* menu = qobject_cast<QMenu*>(w)) Add(texts, w, menu->title());
    if (auto* tabs = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i) {
            Add(texts, w, tabs->tabText(i));
            Add(texts, w, tabs->tabToolTip(i));
        }
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < tabs->count(); ++i) Add(texts, w, tabs->tabText(i));
    if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i) Add(texts, w, combo->itemText(i));
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) AddModel(texts, w, view->model());
    if (auto* header = qobject_cast<QHeaderView*>(w)) AddModel(texts, w, header->model());
    if (auto* setting = qobject_cast<Vcl::Ixenctrls::TKontrolkaNastaw*>(w)) Add(texts, w, setting->Caption());
    for (QAction* action : w->actions()) {
        Add(texts, action, action->text());
        // The tool tip counts only where it differs from the text, so the same text is not listed
        // twice for one action.
        Add(texts, action, action->toolTip() == action->text() ? QString() : action->toolTip());
    }
}

}  // namespace

// Unnamed ancestors are skipped: a label "ok" in an unnamed frame in window "Main" gives
// "Main/ok".
QString PathOf(const QObject* object) {
    QString path = object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                  : object->objectName();
    for (const QObject* up = object->parent(); up; up = up->parent())
        if (!up->objectName().isEmpty()) path = up->objectName() + "/" + path;
    return path;
}

std::vector<ShownText> ShownTexts(const std::vector<QWidget*>& windows) {
    std::vector<ShownText> texts;
    for (QWidget* window : windows) {
        AddWidget(texts, window);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // A menu is offered though hidden until it pops up; its entries count.
            bool offered = w->isVisibleTo(window);
            // A hidden widget still counts when it, or any ancestor below the window, is a menu.
            for (QWidget* up = w; up && up != window && !offered; up = up->parentWidget())
                offered = qobject_cast<QMenu*>(up) != nullptr;
            if (offered) AddWidget(texts, w);
        }
    }
    return texts;
}

}  // namespace gui_test
