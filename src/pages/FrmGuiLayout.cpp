// The settings controls' share of the layout pass: the largest font at which
// the language's longest setting caption and value text fit the first
// control, applied to the groups that follow the window (0, 2 and 5).
#include <QFontMetrics>

#include "pages/SettingsPage.h"
#include "pages/WindowPages.h"
#include "shell/LayoutScaling.h"

namespace {

int TextWidth(const QWidget& on, int pointSize, const QString& text) {
    QFont font = on.font();
    font.setPointSize(pointSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

void TFrmGui::FitSettingControls() {
    using namespace shell::layout;
    const auto& controls = SettingsControls().Controls();
    if (controls.empty()) return;
    TSettingsControls::Control& first = *controls.front();
    const QString caption = QString::fromStdString(ModulJezyka->GetLongestLabelText());
    // The longest caption is measured when the settings page is translated while it shows; until then
    // the controls keep their fonts rather than fit nothing and lose their captions.
    if (caption.isEmpty()) return;
    const QString list = QString::fromStdString(ModulJezyka->GetLongestListText());
    const auto editor = [&first]() -> QWidget& {
        return first.Spinner()->isHidden() ? static_cast<QWidget&>(*first.ComboBox()) : *first.Spinner();
    };
    TSettingFitProbe probe;
    probe.Apply = [&first](int size, int width) { first.SetFontAndMargin(size, width); };
    probe.Width = [&first] { return first.width(); };
    const int row = SettingRowHeight(pages_->settings->ViewHeight());
    probe.Height = [row] { return row; };
    probe.EditorWidth = [&] { return editor().width(); };
    // The editor's own height at the size tried (its geometry is clipped to the row of the last pass).
    probe.EditorHeight = [&first] { return first.minimumSizeHint().height(); };
    probe.CaptionTextWidth = [&](int size) { return TextWidth(first, size, caption); };
    probe.ListTextWidth = [&](int size) { return TextWidth(editor(), size, list); };
    const TSettingFit fit = FitSettingFont(probe);
    RozmiarCzcionkiNastaw = fit.fontSize;
    SzerokoscOpisowNastaw = fit.captionWidth;

    const auto apply = [&] {
        for (TSettingsControls::Control* c : controls) {
            const auto group = SettingGroupFit(c->Group, SzerokoscOpisowNastaw);
            if (!group) continue;
            c->FontSize = RozmiarCzcionkiNastaw;
            c->Indent = group->captionWidth;
            c->SetFontAndMargin(RozmiarCzcionkiNastaw, group->captionWidth);
        }
    };
    apply();
    // A list asks for its longest item beside its caption and detail button, and the fit above counts
    // a list as at most half a row: where the settings page is narrower than its widest row then asks
    // for, it would scroll sideways and hide the rows' ends, so the font goes down a point at a time
    // until its rows fit the page.
    while (RozmiarCzcionkiNastaw > kSettingFontMin && pages_->settings->ExcessWidth() > 0) {
        --RozmiarCzcionkiNastaw;
        SzerokoscOpisowNastaw = TextWidth(first, RozmiarCzcionkiNastaw, caption);
        apply();
    }
}
