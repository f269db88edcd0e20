/*
 * Builds the petrol-injection window. Under the base form's settings grid come the message and its
 * additional-information heading, then a centred, framed label for the detected type with its own
 * heading. ShowDetectedType writes the type's text into that label.
 */
#include "dialogs/FrmTypWtrysku.h"

#include <QLabel>

#include "dialogs/SharedTextTags.h"

namespace {
// [6]005900 "Detected injection type".
constexpr std::int32_t kDetectedTypeTag = 59;
}  // namespace

TFrmTypWtrysku::TFrmTypWtrysku(QWidget* owner) : TSettingDialogForm(TDialogForm::PetrolInjection, owner, {"grdpnl"}) {
    // Under the settings: how to run the engine for the detection, then what it detects.
    PutMessageUnderPanels();
    AddHeading("Panel1", dialogs::kAdditionalInformationTag, "rchedtKomunikat");
    pnlWykrytyTypWtrysku = new QLabel(this);
    pnlWykrytyTypWtrysku->setObjectName(QStringLiteral("pnlWykrytyTypWtrysku"));
    pnlWykrytyTypWtrysku->setFrameShape(QFrame::StyledPanel);
    pnlWykrytyTypWtrysku->setAlignment(Qt::AlignCenter);
    // Added after the message, so the detected type shows below the detection instructions.
    AddUnderPanels(pnlWykrytyTypWtrysku);
    AddHeading("Panel2", kDetectedTypeTag, "pnlWykrytyTypWtrysku");
}

void TFrmTypWtrysku::ShowDetectedType(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Live frames keep repeating the same type, so comparing first spares a setText and its
    // relayout on each of them.
    if (pnlWykrytyTypWtrysku->text() != shown) pnlWykrytyTypWtrysku->setText(shown);
}
