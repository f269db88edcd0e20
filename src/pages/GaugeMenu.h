#pragma once
// The gauges menu: one checkable item per live parameter, filled by the
// controller model after identification, then a separator and "Close all".
// An item's Tag is its parameter id; its click goes back to the model, which
// calls its parameter-menu handler (the main window's gauge toggle). GUI thread only.
#include <functional>

#include "model/ModelServices.h"

class QMenu;
class TModulJezyka;
class TSterownik;

class TGaugeMenu : public model::ParameterMenu {
public:
    // The Tag of "Close all".
    static constexpr int kCloseAllTag = 37;

    TGaugeMenu(QMenu& menu, TSterownik& model, TModulJezyka& language);

    void Clear() override;
    void AddItem(int tag) override;
    // The separator and "Close all" after the model's items.
    void AddCloseAll(std::function<void()> closeAll);
    // The check mark of the first item of a parameter id.
    void Check(int id, bool on);

private:
    QMenu& menu_;
    TSterownik& model_;
    TModulJezyka& language_;
};
