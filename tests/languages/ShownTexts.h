#pragma once
// Every text a set of windows shows or offers, wherever it sits: captions of
// labels, buttons, group boxes, tabs, menus and actions, list and grid items
// and headers, window titles, tool tips and hints, and the captions of the
// program's own setting controls. Each text comes with the object it sits on,
// so a test that rejects a text can say where it is.
#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace gui_test {

struct ShownText {
    QString where;  // object name path, for the failure message
    QString text;
};

// An object's path of names (the class name where it has none), for failure messages.
QString PathOf(const QObject* object);

// The texts of these windows and of every widget under them that they show (and of every menu they offer).
std::vector<ShownText> ShownTexts(const std::vector<QWidget*>& windows);

}  // namespace gui_test
