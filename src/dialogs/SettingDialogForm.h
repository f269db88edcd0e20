#pragma once
// What the setting dialogs share: a tool window named after its form class,
// the form's message text at the top (or under the panels, where the form
// puts it) and the named panels its setting
// controls go in, in the order the form lays them out. The small setting
// dialogs (a caption Tag in the forms' registry) add the settings heading
// over the panels and the close button under them; Esc closes them, and
// the close button takes the focus once the window shows, so that no
// settings control holds it. Each form is a class of its own (Frm*.h) that
// fills itself; the main window creates and shows it. GUI thread only.
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/DialogForms.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class TModulJezyka;

// A dialog's timer that gives close the focus when it runs out: started from the window's showEvent,
// it lets the window stand and a settings control take the focus first, which close then takes over.
QTimer* CloseFocusTimer(QWidget& window, QWidget& close);

class TSettingDialogForm : public QWidget {
public:
    TDialogForm Form() const { return form_; }
    // A panel of the form by object name (also one inside a group), or null.
    QWidget* Container(const char* name) const;
    // The form's message text.
    void SetMessage(const std::string& text);
    // The form's texts by Tag and its message in the current language.
    void Translate(TModulJezyka& language);
    // The small dialogs' close button (null for the forms of their own shape).
    QPushButton* CloseButton() const { return close_; }

protected:
    // owner: the main window; panels: the form's panels for setting controls, top to bottom;
    // settingsHeading: the object name of the small dialogs' settings heading.
    TSettingDialogForm(TDialogForm form, QWidget* owner, std::initializer_list<const char*> panels,
                       const char* settingsHeading = "Panel3");
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A heading with its Tag (section 6) over one of the form's panels, for a group of its own.
    // panel: a panel, a group or another part of the form's column, as Container finds it.
    void AddHeading(const char* name, std::intptr_t tag, const char* panel);
    // Panels that show or hide as one, under a heading with its Tag, in a group of their own where the
    // first of them stood.
    QWidget* AddGroup(const char* name, const char* heading, std::intptr_t tag,
                      std::initializer_list<const char*> panels);
    // The form's panels in a scrolling area of their own where the first of them stood, for a form
    // taller than a small monitor has room for: the area shows all of them while the monitor has room,
    // and scrolls within what it leaves.
    void ScrollPanels(const char* name);
    // The message under the panels, for a message that speaks of the settings above it.
    void PutMessageUnderPanels();
    // A part of the form's own under the panels and the message, over the close button.
    void AddUnderPanels(QWidget* part);

private:
    // The panels, in order, into `column` of the part that takes the place of the first of them.
    void movePanels(QBoxLayout& column, const std::vector<QWidget*>& panels, QWidget& inTheirPlace);

    TDialogForm form_;
    std::vector<QWidget*> panels_;  // the form's panels for setting controls, top to bottom
    QLabel* message_ = nullptr;
    QPushButton* close_ = nullptr;
    QTimer* focusTimer_ = nullptr;
};
