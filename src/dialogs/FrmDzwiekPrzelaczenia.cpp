/*
 * Switch-over sound settings form on TSettingDialogForm, with a buzzer-test button added below its
 * grdpnl panel.
 */
#include "dialogs/FrmDzwiekPrzelaczenia.h"

#include <QLayout>
#include <QPushButton>

#include "ui/ComponentTag.h"

namespace {

// [6]047000 "Buzzer test".
constexpr std::intptr_t kBuzzerTestTag = 470;

}  // namespace

TFrmDzwiekPrzelaczenia::TFrmDzwiekPrzelaczenia(QWidget* owner)
    : TSettingDialogForm(TDialogForm::SwitchSound, owner, {"grdpnl"}) {
    test_ = new QPushButton(this);
    test_->setObjectName(QStringLiteral("btnTestBuzzera"));
    ui::SetTag(test_, kBuzzerTestTag);
    // Under the settings panel, above the close button.
    auto* column = static_cast<QBoxLayout*>(layout());
    // Inserting at grdpnl's index plus one puts the button directly below that panel.
    column->insertWidget(column->indexOf(Container("grdpnl")) + 1, test_, 0, Qt::AlignLeft);
}
