/*
 * Gives a form and every QObject beneath it their texts from the language module by Tag. QActions
 * get a menu item caption, and the program's own controls go to translateControl. A tab page names
 * its tab, and a tool button gets only a hint. Any other widget takes its caption and hints from
 * keys 0, 1 and 2 of its decoded section. TranslateForm freezes drawing for the whole pass and
 * calls OnTranslated afterwards. Translating the main form empties the widest label and list texts
 * so the pass measures them again.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/Hint.h"
#include "ui/QtString.h"
#include "ui/WindowUpdateFreeze.h"

namespace {

constexpr const char* kFormCaptionSection = "4";

using ui::Q;

// The tab widget and index of a page, when the widget is one.
QTabWidget* tabOfPage(QWidget* widget, int& index) {
    // A QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the tab
    // widget; indexOf gives -1 for a widget that is not one of its pages, and null is then
    // returned.
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(widget) : -1;
    return index >= 0 ? tabs : nullptr;
}

// Sets the caption or text of the controls that have one.
bool setCaption(QWidget* widget, const QString& text) {
    // The first matching class wins; tool buttons are QAbstractButtons, but translateComponent
    // deals with them before any caption is set.
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(widget)) menu->setTitle(text);
    else return false;
    return true;
}

}  // namespace

void TModulJezyka::SetMainForm(QWidget* form) { mainForm_ = form; }

void TModulJezyka::measureLabel(const std::string& text, const QWidget* on) {
    const QFontMetrics metrics(on->font());
    // The stored text is measured in the same widget's font, so both widths come from one font.
    if (metrics.horizontalAdvance(Q(text)) > metrics.horizontalAdvance(Q(LongestLabelText))) LongestLabelText = text;
}

void TModulJezyka::translateComponent(QObject* component) {
    const auto tag = static_cast<std::int32_t>(ui::Tag(component));
    // Tag 0 names no text, and components IsOwnedElsewhere reports are left as they are.
    if (tag == 0 || ui::IsOwnedElsewhere(component)) return;
    const TTagKey at = DecodeComponentTag(tag);
    const std::string section = at.Section();

    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setText(Q(MenuItemText(tag)));
        return;
    }
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget) return;  // dialogs, timers and the like carry no text
    if (translateControl(widget, tag)) return;
    int page = -1;
    if (QTabWidget* tabs = tabOfPage(widget, page)) {
        tabs->setTabText(page, Q(GetText(section, at.Key())));
        return;
    }
    if (qobject_cast<QToolButton*>(widget)) {  // speed buttons: a hint only
        // With allowEmpty, a missing or empty hint gives "" rather than the missing-text
        // placeholder, and the hint is then turned off.
        const std::string hint = GetText(section, at.Key(1), true);
        ui::SetHint(widget, Q(hint));
        ui::SetShowHint(widget, !hint.empty());
        return;
    }
    std::string caption, hint, second;
    // TryGetText leaves no entries behind, so a widget whose keys the language lacks keeps its
    // designer texts.
    const bool hasCaption = TryGetText(section, at.Key(), caption);
    const bool hasHint = TryGetText(section, at.Key(1), hint);
    const bool hasSecond = TryGetText(section, at.Key(2), second);
    if (hasCaption) setCaption(widget, Q(caption));
    // Key 2 replaces key 1 as the hint unless it is empty: key 1 "Save" with key 2 "" gives
    // "Save", and with key 2 "Save all" gives "Save all".
    if (hasHint && (!hasSecond || second.empty()))
        ui::SetHint(widget, Q(hint));
    else if (hasSecond)
        ui::SetHint(widget, Q(second));
    if (hasHint || hasSecond)
        ui::SetShowHint(widget, !ui::Hint(widget).isEmpty());
    else if (hasCaption && ui::ShowHint(widget))
        ui::SetHint(widget, Q(caption));
}

void TModulJezyka::TranslateForm(QWidget* form) {
    if (!form) return;
    {
        ui::WindowUpdateFreeze freeze(form);  // one repaint at the end, not one per text
        if (form == mainForm_) {
            LongestLabelText.clear();
            LongestListText.clear();
        } else if (const auto tag = static_cast<std::int32_t>(ui::Tag(form)); tag != 0) {
            // A form without a Tag keeps the caption it has: no language captions Tag 0.
            if (tag > 0)
                form->setWindowTitle(Q(GetText(kFormCaptionSection, std::to_string(tag))));
            else
                form->setWindowTitle(Q(GetText(DecodeComponentTag(tag).Section(), DecodeComponentTag(tag).Key())));
        }
        // findChildren searches recursively, so controls on every page and nested container are
        // reached; the form itself is not among them.
        for (QObject* component : form->findChildren<QObject*>()) translateComponent(component);
    }
    // Called after the freeze has ended, so a handler works on the finished, redrawn form.
    if (OnTranslated) OnTranslated(form);
}
