/*
 * Builds the OBD source choice dialog: a read-only message above two tagged buttons. Both buttons'
 * clicks reach OnChoice with the clicked button, so one handler tells the sources apart by
 * pointer. While closeRefused_ is set, both Esc and the window's close are blocked, and each new
 * showing gives the focus back to the message.
 */
#include "dialogs/FrmSposobObslugiObd.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

namespace {

// "Controller with OBD" and "IXEN-OBD Scanner".
constexpr std::int32_t kControllerTag = 258;
constexpr std::int32_t kModuleTag = 245;

}  // namespace

TFrmSposobObslugiObd::TFrmSposobObslugiObd(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmSposobObslugiObd"));
    ui::SetTag(this, kFormTag);
    setModal(true);
    resize(kDesignedSize);
    auto* column = new QVBoxLayout(this);
    rchedtKomunikat = new QTextEdit(this);
    rchedtKomunikat->setObjectName(QStringLiteral("rchedtKomunikat"));
    rchedtKomunikat->setReadOnly(true);
    column->addWidget(rchedtKomunikat, 1);
    auto* buttons = new QHBoxLayout;
    btnWyborSterownik = new QPushButton(this);
    btnWyborSterownik->setObjectName(QStringLiteral("btnWyborSterownik"));
    ui::SetTag(btnWyborSterownik, kControllerTag);
    btnWyborModul = new QPushButton(this);
    btnWyborModul->setObjectName(QStringLiteral("btnWyborModul"));
    ui::SetTag(btnWyborModul, kModuleTag);
    buttons->addWidget(btnWyborSterownik);
    buttons->addWidget(btnWyborModul);
    column->addLayout(buttons);
    for (QPushButton* button : {btnWyborSterownik, btnWyborModul})
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (OnChoice) OnChoice(button);
        });
}

// The dialog keeps its focus while hidden: shown again at a new connection, the installer's same keys would
// pick the source after the one they picked before.
void TFrmSposobObslugiObd::setVisible(bool visible) {
    // The focus moves only when the dialog goes from hidden to shown, before the base shows it, so
    // a repeated show of a visible dialog keeps the installer's focus.
    if (visible && !isVisible()) rchedtKomunikat->setFocus();
    QDialog::setVisible(visible);
}

void TFrmSposobObslugiObd::reject() {
    // Esc calls reject directly, not closeEvent, so the refusal is checked here too.
    if (!closeRefused_) QDialog::reject();
}

void TFrmSposobObslugiObd::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open against the close box and Alt+F4.
    if (closeRefused_) event->ignore();
    else QDialog::closeEvent(event);
}
