/*
 * Creates the non-modal upload-progress window: a single progress bar in a vertical layout, at the
 * designed size. The caption is tagged, and the owner drives the bar through Bar().
 */
#include "dialogs/FrmWgrywanieUstawienPostep.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

TFrmWgrywanieUstawienPostep::TFrmWgrywanieUstawienPostep(QWidget* owner)
    : QDialog(owner), pbarWgrywanie(new QProgressBar(this)) {
    setObjectName(QStringLiteral("TFrmWgrywanieUstawienPostep"));
    ui::SetTag(this, kCaptionTag);
    setModal(false);
    resize(kDesignedSize);
    pbarWgrywanie->setObjectName(QStringLiteral("pbarWgrywanie"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(pbarWgrywanie);
}
