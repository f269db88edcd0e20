/*
 * Builds the emergency-starts window on the base setting form. Each of the two named containers
 * gets an empty, tagged heading. The second container also gets a read-only edit, which SetCounter
 * fills with the counter's text.
 */
#include "dialogs/FrmStartyAwaryjne.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "ui/ComponentTag.h"

namespace {

// [6]017700 "Blocking of emergency start", [6]017800 "Emergency starts number".
constexpr std::intptr_t kBlockingTag = 177;
constexpr std::intptr_t kCounterTag = 178;

// Appends to the panel's existing layout, so the panel must already have one. The label starts
// empty and is identified only by its object name and Tag.
QLabel* heading(QWidget* panel, const char* name, std::intptr_t tag) {
    auto* label = new QLabel(panel);
    label->setObjectName(QString::fromLatin1(name));
    ui::SetTag(label, tag);
    panel->layout()->addWidget(label);
    return label;
}

}  // namespace

TFrmStartyAwaryjne::TFrmStartyAwaryjne(QWidget* owner)
    : TSettingDialogForm(TDialogForm::EmergencyStarts, owner, {"Panel1", "Panel2"}) {
    heading(Container("Panel1"), "lblBlokadaStartow", kBlockingTag);
    QWidget* counterPanel = Container("Panel2");
    heading(counterPanel, "lblLicznikAwaryjnych", kCounterTag);
    counter_ = new QLineEdit(counterPanel);
    counter_->setObjectName(QStringLiteral("edtLicznikAwaryjnych"));
    // Read-only: the user cannot edit the counter, and only SetCounter changes its text.
    counter_->setReadOnly(true);
    counterPanel->layout()->addWidget(counter_);
}

// Replaces the whole text on every call, even when it is unchanged.
void TFrmStartyAwaryjne::SetCounter(const QString& text) { counter_->setText(text); }
