// The vehicle page's share of the layout pass: its captions and edits a point
// above the fitted settings font, the controller's values whole (two pairs to
// a row where the page is wide enough), each caption and edit pair split as
// the rule has it, the inspection button square beside its list and the
// largest padlock the lock button has room for. The grids centre each edit in
// its row.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

#include "controls/KontrolkaNastaw.h"
#include "pages/CaptionPairs.h"
#include "pages/VehiclePage.h"
#include "shell/LayoutScaling.h"

namespace {

constexpr int kSerialFontStep = 2;
// Room between a settings row's caption and its editor.
constexpr int kCaptionGap = 5;
// A line edit draws its text this far inside its frame on either side (the toolkit's own margin,
// which it does not publish).
constexpr int kEditTextMargin = 2;

// The width an edit needs to show its whole text in its font, frame and margins included.
int WholeTextWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QFontMetrics metrics(edit.font());
    const QMargins margins = edit.textMargins();
    const QSize text(metrics.horizontalAdvance(edit.text()) + 2 * kEditTextMargin + margins.left() + margins.right(),
                     metrics.height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &edit).width();
}

// The captions and edits of a group take the panels' font, the one named
// smaller two points less; its buttons keep theirs.
void SetPanelFont(QGroupBox& group, int pointSize, const QWidget* smaller) {
    for (QWidget* w : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QAbstractButton*>(w)) continue;
        const int size = w == smaller ? pointSize - kSerialFontStep : pointSize;
        QFont font = w->font();
        if (font.pointSize() == size) continue;
        font.setPointSize(size);
        w->setFont(font);
    }
}

}  // namespace

void TVehiclePage::ScaleLayout() {
    if (!cbxInfoCzasDoPrzegladu) return;
    // The serial number is long: it takes two points less.
    if (const auto settingFont = Hooks.SettingFontSize ? Hooks.SettingFontSize() : std::nullopt) {
        const int panelFont = shell::layout::PanelFontSize(*settingFont);
        for (const CaptionGroup& g : captionGroups_) SetPanelFont(*g.group, panelFont, edtInfoNumerSeryjny);
        // The vehicle's settings controls match the data around them, captions as wide as the settings'.
        // The settings' width is measured on the settings page, which may not have been laid out while
        // this page shows: the rows' captions are never narrower than their own texts.
        if (settingsGrid_) {
            using Vcl::Ixenctrls::TKontrolkaNastaw;
            const QList<TKontrolkaNastaw*> controls = settingsGrid_->findChildren<TKontrolkaNastaw*>();
            int captionWidth = Hooks.SettingCaptionWidth ? Hooks.SettingCaptionWidth() : 0;
            for (const TKontrolkaNastaw* control : controls) {
                QFont font = control->font();
                font.setPointSize(panelFont);
                captionWidth = std::max(captionWidth, TKontrolkaNastaw::kCaptionLeftMargin + kCaptionGap +
                                                          QFontMetrics(font).horizontalAdvance(control->Caption()));
            }
            for (TKontrolkaNastaw* control : controls) {
                control->FontSize = panelFont;
                control->Indent = captionWidth;
                control->SetFontAndMargin(panelFont, captionWidth);
            }
        }
    }
    arrangeController();
    for (const CaptionGroup& g : captionGroups_) shareCaptions(*g.group, g.pairs);
    // The list never narrower than its longest entry ("Switched off", in the language's words) at the page's
    // font (its own hint is taken once, at the first font); the button as tall as the list, and square.
    int longest = 0;
    for (int item = 0; item < cbxInfoCzasDoPrzegladu->count(); ++item)
        longest = std::max(longest, cbxInfoCzasDoPrzegladu->fontMetrics().horizontalAdvance(cbxInfoCzasDoPrzegladu->itemText(item)));
    QStyleOptionComboBox option;
    option.initFrom(cbxInfoCzasDoPrzegladu);
    const int listWidth = cbxInfoCzasDoPrzegladu->style()
                              ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                 QSize(longest, cbxInfoCzasDoPrzegladu->fontMetrics().height()),
                                                 cbxInfoCzasDoPrzegladu)
                              .width();
    if (cbxInfoCzasDoPrzegladu->minimumWidth() != listWidth) cbxInfoCzasDoPrzegladu->setMinimumWidth(listWidth);
    const int side = cbxInfoCzasDoPrzegladu->sizeHint().height();
    if (spdbtnUstawieniePrzegladu->size() != QSize(side, side)) spdbtnUstawieniePrzegladu->setFixedSize(side, side);
    fitLockIcon();
}

// Each pair's edit starts at the rule's margin from the pair's left edge. The columns take their widths
// as stretch factors, not as minimums: the grid gives them exactly those widths at the width measured and
// the same shares at any other, so a narrower page is never held at the old width until the next pass; a
// caption longer than its share keeps its own width (the grid never cuts it).
void TVehiclePage::shareCaptions(QGroupBox& group, int pairs) const {
    auto* grid = static_cast<QGridLayout*>(group.layout());
    const int spacing = grid->horizontalSpacing();
    const int row = (grid->contentsRect().width() - (pairs - 1) * spacing) / pairs;
    if (row <= 0) return;  // not laid out yet
    const int margin = shell::layout::VehicleEditMargin(row);
    // Columns after the last pair's edit (the inspection button) keep their own width, out of its edit's.
    int after = 0;
    for (int column = 2 * pairs; column < grid->columnCount(); ++column)
        if (const int width = grid->cellRect(0, column).width(); width > 0) after += width + spacing;
    for (int pair = 0; pair < pairs; ++pair) {
        grid->setColumnStretch(2 * pair, std::max(1, margin - spacing));
        grid->setColumnStretch(2 * pair + 1, std::max(1, row - margin - (pair == pairs - 1 ? after : 0)));
    }
}

void TVehiclePage::arrangeController() {
    if (!view_) return;
    QGroupBox& group = *captionGroups_[kControllerGroup].group;
    auto* grid = static_cast<QGridLayout*>(group.layout());
    std::array<pages::TPairWidths, std::tuple_size_v<decltype(controllerCells_)>> widths;
    for (std::size_t cell = 0; cell < controllerCells_.size(); ++cell) {
        const auto& [caption, value] = controllerCells_[cell];
        // The grid never gives a value less than its text needs.
        const int whole = WholeTextWidth(*value);
        if (value->minimumWidth() != whole) value->setMinimumWidth(whole);
        widths[cell] = {caption->minimumSizeHint().width(), whole};
    }
    // The room across the page, less what the column and the group take around the grid's cells (the
    // group itself may stand wider, held by the values of the last arrangement).
    const QMargins column = group.parentWidget()->layout()->contentsMargins();
    const int room = view_->width() - column.left() - column.right() - (group.width() - grid->contentsRect().width());
    if (room <= 0) return;  // not laid out yet
    placeControllerCells(pages::PairsPerRow(room, grid->horizontalSpacing(), kControllerPairs, widths));
}

void TVehiclePage::placeControllerCells(int pairs) {
    CaptionGroup& controller = captionGroups_[kControllerGroup];
    auto* grid = static_cast<QGridLayout*>(controller.group->layout());
    if (pairs == controller.pairs && grid->count() > 0) return;  // placed so already
    for (const auto& [caption, value] : controllerCells_) {
        grid->removeWidget(caption);
        grid->removeWidget(value);
    }
    for (int column = 0; column < grid->columnCount(); ++column) grid->setColumnStretch(column, 0);
    for (std::size_t cell = 0; cell < controllerCells_.size(); ++cell) {
        const int row = int(cell) / pairs, column = 2 * (int(cell) % pairs);
        grid->addWidget(controllerCells_[cell].caption, row, column);
        grid->addWidget(controllerCells_[cell].value, row, column + 1);
        grid->setColumnStretch(column + 1, 1);
    }
    controller.pairs = pairs;
}

void TVehiclePage::fitLockIcon() {
    // The style's margin and frame around a button's contents, above and below the icon.
    const QStyle* style = Button10->style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button10) / 2 +
                       style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button10);
    const int size = shell::layout::LockButtonIconSize(Button10->height(), Button10->width(), margin, margin);
    if (Button10->iconSize() != QSize(size, size)) Button10->setIconSize(QSize(size, size));
}
