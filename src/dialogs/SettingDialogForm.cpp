/*
 * Builds a setting dialog as one vertical column. The column holds the message label, then a
 * heading on small dialogs, one empty named panel per entry, and a close button on small dialogs.
 * Whether a dialog is small comes from its registry entry. The protected calls rearrange that
 * column afterwards. AddHeading inserts a heading. AddGroup and ScrollPanels move panels into a
 * new widget placed where the first of them stood. PutMessageUnderPanels and AddUnderPanels insert
 * parts above the close button. Translate applies Tags and the registry's message text. Each
 * program-driven show resizes the window and restarts the close-focus timer.
 */
#include "dialogs/SettingDialogForm.h"
#include "dialogs/SharedTextTags.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/LimitedScrollArea.h"
#include "ui/OneShotTimer.h"

namespace {

using dialogs::kCloseTag;

// [6]001900 "Close" and [6]017900 "Settings".
constexpr std::intptr_t kSettingsHeadingTag = 179;
// Long enough for the window to stand and a settings control to have taken the focus.
constexpr int kFocusDelayMs = 100;

// A bold centred heading over a group of settings, translated by its Tag.
QLabel* Heading(QWidget& form, const char* name, std::intptr_t tag) {
    // The heading is parented to the form but not laid out; callers place it in a column.
    auto* heading = new QLabel(&form);
    heading->setObjectName(QString::fromLatin1(name));
    ui::SetTag(heading, tag);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    return heading;
}

}  // namespace

TSettingDialogForm::TSettingDialogForm(TDialogForm form, QWidget* owner, std::initializer_list<const char*> panels,
                                       const char* settingsHeading)
    : QWidget(owner, Qt::Tool), form_(form) {
    const TDialogFormEntry& entry = DialogFormEntry(form);
    setObjectName(QString::fromLatin1(DialogClassName(form)));
    auto* column = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("rchedtKomunikat"));
    message_->setWordWrap(true);
    column->addWidget(message_);
    // A nonzero caption Tag in the registry marks a small dialog. Only small dialogs get the
    // caption, the optional stay-on-top flag, the settings heading and the close button.
    const bool small = entry.captionTag != 0;
    if (small) {
        ui::SetTag(this, entry.captionTag);
        if (entry.staysOnTop) setWindowFlag(Qt::WindowStaysOnTopHint);
        column->addWidget(Heading(*this, settingsHeading, kSettingsHeadingTag));
    }
    for (const char* name : panels) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(name));
        auto* panelColumn = new QVBoxLayout(panel);
        panelColumn->setContentsMargins(0, 0, 0, 0);
        column->addWidget(panel);
        panels_.push_back(panel);
    }
    // Other forms stop here, so close_ stays null: Esc is not intercepted, and AddUnderPanels
    // appends at the end of the column.
    if (!small) return;
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("btnZamknijOkno"));
    ui::SetTag(close_, kCloseTag);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(close_, 0, Qt::AlignRight);
    // The focus timer exists only when the registry asks for it; showEvent starts it.
    if (entry.focusClose) focusTimer_ = CloseFocusTimer(*this, *close_);
}

QTimer* CloseFocusTimer(QWidget& window, QWidget& close) {
    QTimer* timer = ui::OneShotTimer(&window, "tmrFocus", kFocusDelayMs);
    // The connection's context is the close button, so the connection goes away with it.
    QObject::connect(timer, &QTimer::timeout, &close, [&close] { close.setFocus(); });
    return timer;
}

void TSettingDialogForm::AddHeading(const char* name, std::intptr_t tag, const char* panel) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The heading goes just above the named part. The part must be a direct item of the form's
    // column: any other gives index -1, which insertWidget treats as the end.
    column->insertWidget(column->indexOf(Container(panel)), Heading(*this, name, tag));
}

QWidget* TSettingDialogForm::AddGroup(const char* name, const char* heading, std::intptr_t tag,
                                      std::initializer_list<const char*> panels) {
    auto* group = new QWidget(this);
    group->setObjectName(QString::fromLatin1(name));
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->addWidget(Heading(*this, heading, tag));
    std::vector<QWidget*> moved;
    // Container finds panels by object name anywhere among the form's children.
    for (const char* panel : panels) moved.push_back(Container(panel));
    movePanels(*groupColumn, moved, *group);
    return group;
}

void TSettingDialogForm::ScrollPanels(const char* name) {
    auto* area = new ui::LimitedScrollArea(this);
    area->setObjectName(QString::fromLatin1(name));
    auto* group = new QWidget(area);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    // All of the form's panels move into the area's inner widget, and the area takes the first
    // panel's place in the form's column.
    movePanels(*groupColumn, panels_, *area);
    area->setWidget(group);
}

void TSettingDialogForm::movePanels(QBoxLayout& column, const std::vector<QWidget*>& panels, QWidget& inTheirPlace) {
    auto* formColumn = static_cast<QVBoxLayout*>(layout());
    // The index must be read before the loop, because adding a panel to another layout takes it
    // out of the form's column. The list must not be empty.
    const int at = formColumn->indexOf(panels.front());
    for (QWidget* panel : panels) column.addWidget(panel);  // leaves the form's column
    formColumn->insertWidget(at, &inTheirPlace);
}

void TSettingDialogForm::PutMessageUnderPanels() {
    // The label is removed and inserted again, so it moves rather than appearing twice.
    layout()->removeWidget(message_);
    AddUnderPanels(message_);
}

void TSettingDialogForm::AddUnderPanels(QWidget* part) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // A new part goes above the close button when there is one; otherwise it goes at the bottom.
    column->insertWidget(close_ ? column->indexOf(close_) : column->count(), part);
}

QWidget* TSettingDialogForm::Container(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name));
}

void TSettingDialogForm::SetMessage(const std::string& text) { message_->setText(QString::fromStdString(text)); }

void TSettingDialogForm::Translate(TModulJezyka& language) {
    language.TranslateForm(this);
    const TDialogFormEntry& entry = DialogFormEntry(form_);
    // TranslateForm covers the texts set by Tag. The message is set only when the registry names a
    // section for it.
    if (entry.messageSection) SetMessage(language.GetText(entry.messageSection, entry.messageKey));
}

void TSettingDialogForm::keyPressEvent(QKeyEvent* event) {
    // Esc closes only dialogs that have a close button. Other forms pass it to QWidget.
    if (close_ && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSettingDialogForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What a closed dialog shows can change before it opens again (the groups of an engine type, the
    // settings a firmware offers): each show sizes it to what it shows now, as its first show did, rather
    // than squash what came or keep the room of what went. Only here, with its parts shown, do the
    // panels' layouts hold what they show.
    if (!event->spontaneous()) adjustSize();
    // The timer restarts on every show, so the close button takes the focus again after each
    // opening.
    if (focusTimer_) focusTimer_->start();
}
