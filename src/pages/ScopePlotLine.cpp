// The oscilloscope tab's plot-line settings window: one trace's look edited
// on the main view, kept in the options with every change.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

#include "controls/Scope.h"
#include "dialogs/FrmUstawieniaWykresu.h"
#include "pages/ScopePage.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace {

constexpr int kManualLayout = 0;

}  // namespace

wykres* TScopePage::selectedTrace() { return scope_->FindTrace(selected_); }

void TScopePage::fillPlotLineWindow(const wykres& trace) {
    TFrmUstawieniaWykresu& w = *plotLine_;
    auto onChange = std::move(w.OnChange);
    w.OnChange = nullptr;
    w.edtNazwa->setText(QString::fromStdString(language_.ParameterName(unsigned(trace.id))));
    w.SetColour(std::uint32_t(trace.colour));
    w.edtPoyzcjaY->setValue(trace.verticalPosition);
    w.edtWzmocnienie->setValue(int(std::lround(trace.gain)));
    // The lambda-1 trace shows its own choice, whatever model option 42 makes of it.
    w.CheckBox1->setChecked(trace.id == 7 ? lambda1Visible_ : trace.visible);
    w.OnChange = std::move(onChange);
}

void TScopePage::ShowPlotLineSettings(int id) {
    if (busy() || (Hooks.ConnectingLock && Hooks.ConnectingLock())) return;
    TFrmUstawieniaWykresu& w = *plotLine_;
    const bool wasOpen = w.isVisible();
    if (wasOpen && id == selected_) {
        w.close();
        return;
    }
    // A reading without a trace on the view has no look to edit.
    const wykres* trace = scope_->FindTrace(id);
    if (!trace) return;
    selected_ = id;
    w.OnChange = nullptr;
    fillPlotLineWindow(*trace);
    w.OnChange = [this](int kind, int value) { OnPlotLineSettingChange(kind, value); };
    if (wasOpen) return;
    w.edtPoyzcjaY->setEnabled(options_.ReadIntegerDef(kLayoutOption, 1) == kManualLayout);
    language_.TranslateForm(&w);
    if (Hooks.ShowAuxiliary) Hooks.ShowAuxiliary(w);
}

void TScopePage::OnPlotLineSettingChange(int kind, int value) {
    wykres* t = selectedTrace();
    if (!t) return;
    switch (kind) {
    case TFrmUstawieniaWykresu::YPosition: t->verticalPosition = value; break;
    case TFrmUstawieniaWykresu::Gain: t->gain = value; break;
    case TFrmUstawieniaWykresu::ColourChange: t->colour = ui::TColor(std::uint32_t(value)); break;
    case TFrmUstawieniaWykresu::Visible: t->visible = lambdaTraceVisible(t->id, value != 0); break;
    default: return;
    }
    scope_->Redraw();
    if (Hooks.LayoutReadingsPanel) Hooks.LayoutReadingsPanel();
    if (Hooks.RepaintReadingBar) Hooks.RepaintReadingBar(t->id);
    SaveParameterDisplaySettings();
}

void TScopePage::RestorePlotLineDefaults() {
    if (!Hooks.Ask || !Hooks.Ask(language_.GetText("11", "035"), plotLine_.get())) return;
    wykres* t = selectedTrace();
    if (!t) return;
    // Shown and drawn only: the options keep the stored look until the next change.
    applyDefaultLook(*t);
    fillPlotLineWindow(*t);
    scope_->Redraw();
    if (Hooks.LayoutReadingsPanel) Hooks.LayoutReadingsPanel();
    if (Hooks.RepaintReadingBar) Hooks.RepaintReadingBar(t->id);
}
