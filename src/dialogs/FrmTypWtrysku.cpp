#include "dialogs/FrmTypWtrysku.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/ComponentTag.h"

namespace {
// [6]005900 "Detected injection type".
constexpr std::int32_t kDetectedTypeTag = 59;
}  // namespace

TFrmTypWtrysku::TFrmTypWtrysku(QWidget* owner) : TSettingDialogForm(TDialogForm::PetrolInjection, owner, {"grdpnl"}) {
    auto* row = new QFormLayout;
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblWykrytyTypWtrysku"));
    ui::SetTag(caption, kDetectedTypeTag);
    pnlWykrytyTypWtrysku = new QLabel(this);
    pnlWykrytyTypWtrysku->setObjectName(QStringLiteral("pnlWykrytyTypWtrysku"));
    pnlWykrytyTypWtrysku->setFrameShape(QFrame::StyledPanel);
    pnlWykrytyTypWtrysku->setAlignment(Qt::AlignCenter);
    row->addRow(caption, pnlWykrytyTypWtrysku);
    // Under the detection message, over the settings.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
}

void TFrmTypWtrysku::ShowDetectedType(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (pnlWykrytyTypWtrysku->text() != shown) pnlWykrytyTypWtrysku->setText(shown);
}
