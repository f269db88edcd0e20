#include "dialogs/FrmSzybkiStart.h"

#include "dialogs/SharedTextTags.h"

TFrmSzybkiStart::TFrmSzybkiStart(QWidget* owner) : TSettingDialogForm(TDialogForm::FastStart, owner, {"grdpnl"}) {
    // The caution about low fast-start temperatures, under the settings it is about.
    PutMessageUnderPanels();
    AddHeading("pnlInfo", dialogs::kAdditionalInformationTag, "rchedtKomunikat");
}
