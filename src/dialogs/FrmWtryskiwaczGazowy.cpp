#include "dialogs/FrmWtryskiwaczGazowy.h"

TFrmWtryskiwaczGazowy::TFrmWtryskiwaczGazowy(QWidget* owner)
    : TSettingDialogForm(TDialogForm::GasInjector, owner,
                         {"pnlWtryskiwacz",
                          "pnlBlokadaDotryskow",
                          "pnlMinCzasWtryskuGazu",
                          "pnlMinCzasWtryskuWartosc",
                          "pnlKOW1",
                          "pnlKOW2",
                          "pnlKOW3",
                          "pnlKOW4",
                          "pnlKOW5",
                          "pnlKOW6",
                          "pnlKOW7",
                          "pnlKOW8",
                          "pnlKP1",
                          "pnlKP2",
                          "pnlKP3",
                          "pnlKP4",
                          "pnlKP5",
                          "pnlKP6",
                          "pnlKP7",
                          "pnlKP8"}) {}
