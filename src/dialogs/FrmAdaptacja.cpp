#include "dialogs/FrmAdaptacja.h"

#include <cstdint>

namespace {
// [6]007700 "Adaptation operation results": the read-only results apart from the adaptation's settings.
constexpr std::intptr_t kResultsHeadingTag = 77;
}  // namespace

TFrmAdaptacja::TFrmAdaptacja(QWidget* owner)
    : TSettingDialogForm(TDialogForm::Adaptation, owner, {"grdpnl", "grdpnlWynikiDzialaniaAdaptacji"}) {
    AddHeading("Panel1", kResultsHeadingTag, "grdpnlWynikiDzialaniaAdaptacji");
}
